#pragma once
// Which of the processor's vector instructions the library's block loops use. Each loop has a plain C++ form and,
// on x86-64, forms for SSE2, AVX2 and AVX-512; a conversion takes the level in force when it begins, so one process
// can run every form (the tests do).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class TVectorLevel : std::uint8_t { vlPortable, vlSse2, vlAvx2, vlAvx512 };

// The widest level that this build and this processor can run.
TVectorLevel SupportedVectorLevel();
// Every level up to that one, from the plainest.
std::vector<TVectorLevel> RunnableVectorLevels();
// The level in force: the supported one, unless PANELDESC_VECTOR_LEVEL in the environment (read once) or
// SetVectorLevel asks for a lower one.
TVectorLevel ActiveVectorLevel();
// Puts the level in force for the conversions that begin after it, lowered to the supported one; returns it.
TVectorLevel SetVectorLevel(TVectorLevel level);

// "portable", "sse2", "avx2", "avx512".
std::string_view VectorLevelName(TVectorLevel level);
std::optional<TVectorLevel> VectorLevelOfName(std::string_view name);
