#pragma once
// The description text reader: turns a description text into a binary description.

class TStream;

// Reads a description text from the source's position (UTF-8 behind a byte-order mark, else the system's ANSI
// code page) and appends its binary description to the target at the target's position. Raises EParserError,
// with the line, for text that breaks the grammar and EConvertError for a number that cannot be converted; the
// target may then hold the first part of the binary description.
void ConvertTextToBinary(TStream& source, TStream& target);
