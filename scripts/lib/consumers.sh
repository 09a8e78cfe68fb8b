# Sourced: builds and runs the consumer projects of tests/consumers against the library, as a user of it would.
# Call from the repository's root; each function returns non-zero on a failure, with the reason on stderr.

consumer_build() { # consumer_build NAME BUILD_DIR [CMAKE_ARGUMENT...]
    local name=$1 dir=$2
    shift 2
    mkdir -p "$(dirname "$dir")"
    cmake -S "tests/consumers/$name" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >"$dir.log" 2>&1 &&
        cmake --build "$dir" -j "$PACKAGE_JOBS" >>"$dir.log" 2>&1 || { cat "$dir.log" >&2; return 1; }
}

# consumer_run BUILD_DIR: the consumer converts a text both ways and checks the bytes.
consumer_run() {
    local output
    output=$("$1/convert") && [ "$output" = "converted both ways" ] ||
        { echo "$1/convert failed: $output" >&2; return 1; }
}

# consumers_against PREFIX WORK: the find_package and the pkg-config consumer against an installed library.
consumers_against() {
    local prefix=$1 work=$2
    consumer_build find-package "$work/find-package" -DCMAKE_PREFIX_PATH="$prefix" || return 1
    consumer_run "$work/find-package" || return 1
    # The converters alone are linked: nothing of the component framework.
    ! grep -q paneldesc_components "$work/find-package/build.ninja" ||
        { echo "the find_package consumer links the components" >&2; return 1; }
    PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name paneldesc.pc | head -n 1)")" \
        consumer_build pkg-config "$work/pkg-config" && consumer_run "$work/pkg-config" || return 1
    echo "ok   consumers by find_package (converters only) and by pkg-config, against $prefix"
}

# consumer_subdirectory WORK: the library's source tree taken in; none of our tests, benchmarks, fuzz targets
# or programs come with it.
consumer_subdirectory() {
    local work=$1 dir=$1/subdirectory
    consumer_build subdirectory "$dir" -DPANELDESC_SOURCE_DIR="$PWD" && consumer_run "$dir" || return 1
    local tests targets
    tests=$(ctest --test-dir "$dir" -N | grep -o 'Test *#[0-9]*: .*' | sed 's/.*: //')
    [ "$tests" = consumer_converts ] || { echo "the subdirectory build has tests: $tests" >&2; return 1; }
    targets=$(cmake --build "$dir" --target help | grep -oE '^[A-Za-z0-9_.-]+' || true)
    local ours='_tests$|^fuzz|bench|^panel-desc$|^panel$|generate-decimal-powers|render-program-icon'
    if grep -qE "$ours" <<<"$targets"; then
        echo "the subdirectory build has targets of ours beyond the library:" >&2
        grep -E "$ours" <<<"$targets" >&2
        return 1
    fi
    echo "ok   consumer with the source tree taken in: its own test only, no targets of ours beyond the library"
}
