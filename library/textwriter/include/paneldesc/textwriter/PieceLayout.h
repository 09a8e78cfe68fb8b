#pragma once
// The string layout piece by piece (the kernels of the portable and SSE2 levels, see TStringKernels).

#include "paneldesc/textwriter/TextBuffer.h"

#include <cstddef>

void LayoutUtf8Pieces(TTextBuffer& out, const unsigned char* s, const unsigned char* end, int level);
void LayoutUnitPieces(TTextBuffer& out, const char16_t* units, std::size_t count, int level);
