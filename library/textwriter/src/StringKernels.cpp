#include "paneldesc/textwriter/StringKernels.h"

#include "paneldesc/textwriter/BlockLayout.h"
#include "paneldesc/textwriter/PieceLayout.h"

// The blocks pay only where the vectors pack the pieces of a line together; below AVX-512 each level takes the
// layout piece by piece, whose byte classes are those of the build (SSE2 or plain C++).
const TStringKernels& StringKernelsOf(TVectorLevel level) {
    static const TStringKernels pieces = {LayoutUtf8Pieces, LayoutUnitPieces};
#if defined(PANELDESC_X86_VECTORS)
    static const TStringKernels avx512 = {LayoutUtf8BlocksAvx512, LayoutUnitLinesAvx512};
    if (level == TVectorLevel::vlAvx512) return avx512;
#endif
    (void)level;
    return pieces;
}
