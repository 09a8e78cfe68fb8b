// The libFuzzer entry point; FUZZ_CHECK names the check of Checks.h that this target runs.
#include "Checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        FuzzChecks::FUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::logic_error& e) {
        std::fprintf(stderr, "broken invariant: %s\n", e.what());
        std::abort();
    }
    return 0;
}
