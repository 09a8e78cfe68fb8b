/*
 * Expands the placeholders of a message with typed arguments. Format scans the text once and
 * chooses an argument for each placeholder, either the next in turn or the one whose index stands
 * before a colon, and FormatOne turns it into text according to the conversion letter. Arguments
 * left over are ignored.
 */
#include "paneldesc/core/Messages.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

std::string FormatOne(char conversion, const TFormatArg& arg) {
    char buffer[32];
    switch (conversion) {
    case 's':
        if (auto s = std::get_if<std::string_view>(&arg)) return std::string(*s);
        if (auto i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
        break;
    case 'd':
        if (auto i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
        break;
    case 'x':
        if (auto i = std::get_if<std::int64_t>(&arg)) {
            // Negative values print as two's complement: 255 gives FF, -1 gives sixteen F digits.
            std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(*i));
            return buffer;
        }
        break;
    case 'p':
        if (auto p = std::get_if<TAddressArg>(&arg)) {
            std::snprintf(buffer, sizeof buffer, "%016llX",
                          static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p->Address)));
            return buffer;
        }
        break;
    }
    // An unknown letter ends up here too, as does an upper-case one such as 'D'.
    throw std::invalid_argument("format argument does not match its placeholder");
}

} // namespace

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args) {
    std::vector<TFormatArg> list(args);
    std::string result;
    result.reserve(format.size() + 32);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            result += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t index = next;
        std::size_t digitsStart = j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        if (j < format.size() && format[j] == ':' && j > digitsStart) {
            index = std::stoul(std::string(format.substr(digitsStart, j - digitsStart)));
            ++j;
        } else {
            // Digits without a colon are no index, and widths are not supported: in "%5d" the '5'
            // itself is taken as the conversion and FormatOne throws.
            j = digitsStart;
        }
        // A lone percent sign at the end of the text also throws here.
        if (j >= format.size() || index >= list.size())
            throw std::invalid_argument("format has more placeholders than arguments");
        result += FormatOne(format[j], list[index]);
        // An explicit index moves the running one: "%1:s %s" takes arguments 1 and 2, "%s %0:s %s"
        // takes 0, 0 and 1.
        next = index + 1;
        i = j;
    }
    return result;
}
