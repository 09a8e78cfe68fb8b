#pragma once
// The two forms of a generated document: its binary description and the equivalent JSON text
// ({"class", "name", "properties": {...}, "children": [...]}, sets as arrays, binary data as hexadecimal strings).

#include "BenchContent.h"

#include <string>

std::string BinaryDescriptionOf(const TBenchObject& root);
std::string JsonOf(const TBenchObject& root);
