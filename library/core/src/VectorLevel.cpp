/*
 * Decides which vector instruction level the process uses. The processor is probed once and gives
 * the upper limit; the environment variable PANELDESC_VECTOR_LEVEL may lower the starting level,
 * and SetVectorLevel may change it later within that limit. The level in force is one atomic
 * shared by all threads.
 */
#include "paneldesc/core/VectorLevel.h"

#include "paneldesc/core/VectorTargets.h"

#include <array>
#include <atomic>
#include <cstdlib>

namespace {

// Indexed by the numeric value of TVectorLevel, so the order must follow the enumerators.
constexpr std::array<std::string_view, 4> LevelNames = {"portable", "sse2", "avx2", "avx512"};

TVectorLevel DetectLevel() {
#if defined(PANELDESC_X86_VECTORS)
    __builtin_cpu_init();
    // The processor's flags as the compiler's runtime reads them, the operating system's saving of the wide
    // registers included.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
                      __builtin_cpu_supports("pclmul");
    // Building on avx2 keeps the levels nested: a processor that runs one level also runs those
    // below it, which RunnableVectorLevels relies on.
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
                        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
    if (avx512) return TVectorLevel::vlAvx512;
    if (avx2) return TVectorLevel::vlAvx2;
    return TVectorLevel::vlSse2;
#else
    return TVectorLevel::vlPortable;
#endif
}

TVectorLevel Lower(TVectorLevel a, TVectorLevel b) { return a < b ? a : b; }

TVectorLevel LevelOfEnvironment() {
    const char* asked = std::getenv("PANELDESC_VECTOR_LEVEL");
    const TVectorLevel supported = SupportedVectorLevel();
    if (asked == nullptr) return supported;
    // An unknown name falls back to the supported level, and one too high is lowered: "avx512" on
    // an AVX2 processor gives avx2. Names match case-sensitively.
    return Lower(VectorLevelOfName(asked).value_or(supported), supported);
}

std::atomic<TVectorLevel>& LevelInForce() {
    // Initialized on first use, once even with several threads; changes to the environment
    // variable after that have no effect.
    static std::atomic<TVectorLevel> level{LevelOfEnvironment()};
    return level;
}

} // namespace

TVectorLevel SupportedVectorLevel() {
    static const TVectorLevel supported = DetectLevel();
    return supported;
}

std::vector<TVectorLevel> RunnableVectorLevels() {
    std::vector<TVectorLevel> levels;
    for (std::size_t level = 0; level <= static_cast<std::size_t>(SupportedVectorLevel()); ++level)
        levels.push_back(static_cast<TVectorLevel>(level));
    return levels;
}

// Relaxed order is enough because the level is a value by itself and publishes no other data.
TVectorLevel ActiveVectorLevel() { return LevelInForce().load(std::memory_order_relaxed); }

// Returns the level really put in force, which is lower than the one asked for when the processor
// cannot run that.
TVectorLevel SetVectorLevel(TVectorLevel level) {
    const TVectorLevel set = Lower(level, SupportedVectorLevel());
    LevelInForce().store(set, std::memory_order_relaxed);
    return set;
}

// The level is not range-checked; it must be one of the four enumerators.
std::string_view VectorLevelName(TVectorLevel level) { return LevelNames[static_cast<std::size_t>(level)]; }

std::optional<TVectorLevel> VectorLevelOfName(std::string_view name) {
    for (std::size_t i = 0; i < LevelNames.size(); ++i)
        if (LevelNames[i] == name) return static_cast<TVectorLevel>(i);
    return std::nullopt;
}
