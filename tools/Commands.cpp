#include "Commands.h"

#include <array>

void RunBinary(TStream& input, TStream& output);
void RunCheck(TStream& input, TStream& output);

namespace {
const std::array<TPanelDescCommand, 2> Commands = {{
    {"binary", "converts a description text into its binary description", RunBinary},
    {"check", "checks a description text; prints nothing when it is valid", RunCheck},
}};
} // namespace

std::span<const TPanelDescCommand> PanelDescCommands() { return Commands; }
