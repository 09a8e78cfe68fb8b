#include "BinaryCommand.h"

#include "description/TextToBinary.h"

void RunBinaryCommand(TStream& input, TStream& output) { ConvertTextToBinary(input, output); }
