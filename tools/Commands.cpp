#include "Commands.h"

#include "BinaryCommand.h"
#include "CheckCommand.h"
#include "RestoreCommand.h"
#include "TextCommand.h"

#include <array>

namespace {
const std::array<TPanelDescCommand, 4> Commands = {{
    {"text", "converts a binary description into its description text", RunTextCommand},
    {"binary", "converts a description text into its binary description", RunBinaryCommand},
    {"check", "checks a description text; prints nothing when it is valid", RunCheckCommand},
    {"restore", "applies a description text to a fresh panel of the window and writes the panel's text",
     RunRestoreCommand},
}};
} // namespace

std::span<const TPanelDescCommand> PanelDescCommands() { return Commands; }
