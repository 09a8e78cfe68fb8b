#include "TextCommand.h"

#include "description/BinaryToText.h"

void RunTextCommand(TStream& input, TStream& output) { ConvertBinaryToText(input, output); }
