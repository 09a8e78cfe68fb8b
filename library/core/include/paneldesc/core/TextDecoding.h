#pragma once
// Turns the bytes of a text file into the text that a memo shows, as the memo's lines load from a stream.

#include <string>
#include <string_view>

// Chooses the encoding by the byte-order mark (EF BB BF, FF FE, FE FF, in that order; the mark is dropped), else
// the system's ANSI code page. Never fails: UTF-8 after its mark is decoded strictly and gives the empty text when
// it is not valid throughout. Every line break becomes CR LF. The result is UTF-8.
std::string DecodeTextFile(std::string_view bytes);
