#include "Commands.h"

#include <array>

namespace {
const std::array<TPanelDescCommand, 0> Commands = {};
} // namespace

std::span<const TPanelDescCommand> PanelDescCommands() { return Commands; }
