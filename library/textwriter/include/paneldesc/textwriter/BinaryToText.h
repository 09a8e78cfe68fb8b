#pragma once
// The description text writer: one binary description in, its canonical text out.

class TStream;

// Reads one binary description from source at its position and appends its description text to target in one
// piece, behind the UTF-8 byte-order mark when a name or identifier holds a character outside ASCII. Throws
// EReadError when the source holds no well-formed description; the target then receives nothing.
void ConvertBinaryToText(TStream& source, TStream& target);
