#pragma once
// Rounding a decimal to a binary format with 128-bit arithmetic, when that suffices to be exact.

#include "paneldesc/numbers/DecimalExact.h"
#include "paneldesc/numbers/DecimalScan.h"

// Rounds a nonzero head to nearest, ties to even, and returns true when the result is certain and within the
// format's range; false leaves the decision to the exact big-number path.
bool RoundFast(const TDecimalHead& head, const TBinaryFormat& format, TRounded& rounded);
