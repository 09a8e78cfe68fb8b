#pragma once
// The texts of the error display: the box of an error that escaped a handler, the start-up error box, the title.

#include <exception>
#include <string>
#include <string_view>

// The message of the error or, following its nested errors to the innermost, the last non-empty one on the way;
// then a "." when the text's last character has a code above that of ".".
std::string ShowExceptionText(const std::exception& error);
// The "." rule of the error box alone: appended when the last Unicode character's code is above 2E.
std::string WithClosingPeriod(std::string text);
// The start-up error box: where the error arose, then its message with a "." unless it is empty or already
// ends in one, then a final line break.
std::string StartupErrorText(std::string_view className, std::string_view moduleName, const void* address,
                             std::string_view message);
// The file name of the path (after its last "/" or "\"), cut before its first ".", every character after the
// first in lower case.
std::string ApplicationTitleFromPath(std::string_view programPath);
