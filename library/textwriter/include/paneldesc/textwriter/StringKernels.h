#pragma once
// The string layout in one form for each vector level: a conversion picks the table of its level once, when it
// begins. Every form gives the same text.

#include "paneldesc/core/VectorLevel.h"
#include "paneldesc/textwriter/TextBuffer.h"

#include <cstddef>

struct TStringKernels {
    // The UTF-8 bytes from s to end, with StringReadSlack readable bytes behind end (see AppendStringValue).
    void (*LayoutUtf8)(TTextBuffer& out, const unsigned char* s, const unsigned char* end, int level);
    // count units (at least 1) in the host's order, which need not be aligned.
    void (*LayoutUnits)(TTextBuffer& out, const char16_t* units, std::size_t count, int level);
};

const TStringKernels& StringKernelsOf(TVectorLevel level);
