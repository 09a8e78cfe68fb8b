/*
 * Passes both streams straight to the converter that restore also uses.
 */
#include "TextCommand.h"

#include "paneldesc/textwriter/BinaryToText.h"

void RunTextCommand(TStream& input, TStream& output) { ConvertBinaryToText(input, output); }
