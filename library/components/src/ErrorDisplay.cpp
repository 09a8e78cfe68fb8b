/*
 * Builds the startup error text: a formatted line with class, module and address, then the
 * message, closed with a full stop unless empty.
 */
#include "paneldesc/components/ErrorDisplay.h"

#include "paneldesc/core/Messages.h"

std::string StartupErrorText(std::string_view className, std::string_view moduleName, const void* address,
                             std::string_view message) {
    std::string text = Format(Messages::SExceptionMessage, {className, moduleName, TAddressArg{address}});
    text += '\n';
    text += message;
    if (!message.empty() && message.back() != '.') text += '.';
    text += '\n';
    return text;
}
