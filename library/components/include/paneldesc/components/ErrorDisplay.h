#pragma once
// The text of the start-up error box, which adds its "." by another rule than the error box of a handler.

#include <string>
#include <string_view>

// Where the error arose, then on the next line its message with a "." unless it is empty or already ends in
// one, then a final line break.
std::string StartupErrorText(std::string_view className, std::string_view moduleName, const void* address,
                             std::string_view message);
