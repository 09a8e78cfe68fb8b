#pragma once
// The string layout in blocks (the kernels of the AVX-512 level, see TStringKernels): UTF-8 decoded 32 bytes at a
// time into units, and each line of units laid out at once.

#include "paneldesc/core/VectorTargets.h"
#include "paneldesc/textwriter/TextBuffer.h"

#include <cstddef>

#if defined(PANELDESC_X86_VECTORS)
void LayoutUtf8BlocksAvx512(TTextBuffer& out, const unsigned char* s, const unsigned char* end, int level);
void LayoutUnitLinesAvx512(TTextBuffer& out, const char16_t* units, std::size_t count, int level);
#endif
