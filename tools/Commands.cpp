/*
 * Holds the constant table that ties a command's name to its help texts, its terminal rule and the
 * function that runs it. Callers either walk the whole table through a span, as the help listing
 * does, or look up one entry by name. Both hand out views of the same static storage, so a pointer
 * to an entry stays valid while commands run.
 */
#include "Commands.h"

#include "BinaryCommand.h"
#include "CheckCommand.h"
#include "RestoreCommand.h"
#include "TextCommand.h"

#include <array>

namespace {
// The help listing pads with 10 minus the name's length, an unsigned count, so a name must not
// exceed 10 characters. Summaries start in lower case without a full stop because the command's
// own help capitalises them and adds one.
const std::array<TPanelDescCommand, 4> Commands = {{
    {"text", "converts a binary description into its description text",
     "Reads one binary description (it begins with \"TPF0\") and writes its description\n"
     "text, byte for byte as the window's Save writes AAA.dat: CR LF line ends, two\n"
     "spaces of indentation per level, a UTF-8 byte-order mark only when a name holds\n"
     "a character outside ASCII. The whole output is kept in memory until it is\n"
     "written.\n",
     false, RunTextCommand},
    {"binary", "converts a description text into its binary description",
     "Reads a description text, as the window's Restore reads AAA.dat, and writes its\n"
     "binary description. A text without the UTF-8 byte-order mark is read in the code\n"
     "page of the locale. The input is read through a window of 4095 bytes, but the\n"
     "whole output is kept in memory until it is written. Binary output is not written\n"
     "to a terminal: give -o FILE or a pipe.\n",
     true, RunBinaryCommand},
    {"check", "checks a description text; prints nothing when it is valid",
     "Reads a description text as the binary command does and writes nothing; a refused\n"
     "text gives its error and line. Its memory use stays flat however long the text.\n",
     false, RunCheckCommand},
    {"restore", "applies a description text to a fresh panel of the window and writes the panel's text",
     "Applies a description text as the window's Restore applies AAA.dat: to a fresh\n"
     "panel of the window in its design state, placed last in the tab order; then\n"
     "writes that panel's description text, whatever name it got.\n",
     false, RunRestoreCommand},
}};
} // namespace

std::span<const TPanelDescCommand> PanelDescCommands() { return Commands; }

const TPanelDescCommand* FindPanelDescCommand(std::string_view name) {
    for (const auto& command : Commands)
        if (command.Name == name) return &command;
    // Names match exactly, case included; an unknown one gives null.
    return nullptr;
}
