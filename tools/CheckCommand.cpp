// panel-desc check: reads a description text and reports only whether it is refused.
#include "Commands.h"

#include "description/TextToBinary.h"
#include "platform/Stream.h"

void RunCheck(TStream& input, TStream&) {
    TMemoryStream discarded;
    ConvertTextToBinary(input, discarded);
}
