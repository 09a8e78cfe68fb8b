// panel-desc binary: the binary description of a description text, byte for byte.
#include "Commands.h"

#include "description/TextToBinary.h"

void RunBinary(TStream& input, TStream& output) { ConvertTextToBinary(input, output); }
