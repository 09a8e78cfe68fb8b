#!/usr/bin/env bash
# Runs the headless unit tests of the release build under valgrind's memcheck: any error or leak fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
# These tests take the host's 80-bit long double arithmetic as their oracle; valgrind emulates it with only
# double precision, so they run in the other builds only.
host_oracle_tests="FloatParse.SixteenDigitsSurviveTheExtendedRoundTrip:FloatParse.AgreesWithTheCLibraryOnRandomDecimals"
for program in build/release/tests/{core,components,numbers,binary,textreader,textwriter,roundtrip,streaming}_tests \
               build/release/tests/window_tests build/release/tests/fuzz_regression_tests; do
    [ -x "$program" ] || continue
    echo "-- memcheck $(basename "$program")"
    valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible --child-silent-after-fork=yes \
        "$program" --gtest_brief=1 --gtest_filter="-$host_oracle_tests" >"build/release/$(basename "$program").memcheck.log" 2>&1 \
        || { tail -n 80 "build/release/$(basename "$program").memcheck.log"; exit 1; }
done
