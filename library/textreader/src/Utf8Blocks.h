#pragma once
// The check of a string token's bytes as UTF-8 and their count of UTF-16 units in one pass, in blocks where the
// vector level has byte shuffles.

#include "paneldesc/core/VectorLevel.h"

#include <cstddef>

// The bytes behind a text that a check may read; it sets them to 0.
constexpr std::size_t Utf8CheckRoom = 80;

// Whether the count bytes at p are well-formed UTF-8; if so, their UTF-16 units go to units.
using TUtf8Checker = bool (*)(char* p, std::size_t count, std::size_t& units);

TUtf8Checker Utf8CheckerFor(TVectorLevel level);
