#pragma once
// The former conversion of decimal tokens, exact big-number arithmetic throughout, kept to check the fast one.

#include "description/Extended.h"

#include <cstdint>
#include <string_view>

namespace FloatParseReference {

TExtended ParseExtended(std::string_view text);
float ParseSingle(std::string_view text);
double ParseDouble(std::string_view text);
std::int64_t ParseCurrency(std::string_view text);

} // namespace FloatParseReference
