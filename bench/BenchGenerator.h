#pragma once
// Seeded generators of the benchmark documents: the same seed always gives the same content.

#include "BenchContent.h"

#include <cstdint>

// 200,000 properties of the common mix on one root object.
TBenchObject GenerateFlatDocument();
// A root with 20,000 children of 10 properties of the common mix each.
TBenchObject GenerateTreeDocument();
// What the text writer works hardest at: long strings full of characters outside ASCII, floating numbers of
// every kind, lists and collections.
TBenchObject GenerateRichDocument();

// A small, fast generator whose sequence does not depend on the standard library's implementation.
class TBenchRandom {
public:
    explicit TBenchRandom(std::uint64_t seed) : FState(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // Uniform in [0, 1).
    double Fraction() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t FState;
};
