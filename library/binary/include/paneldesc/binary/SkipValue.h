#pragma once
// Skips one value of a binary description whose code byte has been read, lists and collections included,
// without recursion and without allocating for declared lengths.

#include "paneldesc/binary/ValueType.h"

class TBinaryReader;

void SkipValue(TBinaryReader& reader, TValueType kind);
