#include "Commands.h"

#include "TextCommand.h"

#include <array>

namespace {
const std::array<TPanelDescCommand, 1> Commands = {{
    {"text", "converts a binary description into its description text", RunTextCommand},
}};
} // namespace

std::span<const TPanelDescCommand> PanelDescCommands() { return Commands; }
