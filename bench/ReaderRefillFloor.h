#pragma once
// The work of the reader's refills by themselves, as the reader does them today (TTextTokenizer's FillWindow,
// ClassifyRead, SetUsableEnd and Refill): without tokenizing, the text goes through a window of 4095 bytes, and
// each refill counts the line feeds of the part used from its masks, moves the incomplete last line to the front,
// reads behind it, classifies the blocks read with the level's kernel, finds a byte 0 among them and the last line
// feed from the masks. When the reader's refill changes, this changes with it; the plain pull through the window
// (WindowBench.cpp) stays as it is.

#include "paneldesc/core/Stream.h"

#include <cstdint>

// Pulls the whole source through the window as the reader's refills do; returns the count of line feeds.
std::int64_t PullThroughReaderRefills(TStream& source);
