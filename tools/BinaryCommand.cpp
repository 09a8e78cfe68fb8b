/*
 * Passes both streams straight to ConvertTextToBinary, whose exceptions reach the caller.
 */
#include "BinaryCommand.h"

#include "paneldesc/textreader/TextToBinary.h"

void RunBinaryCommand(TStream& input, TStream& output) { ConvertTextToBinary(input, output); }
