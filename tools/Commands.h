#pragma once
// The commands of panel-desc: each reads its whole input from one stream and writes its output to another.

#include <span>
#include <string_view>

class TStream;

struct TPanelDescCommand {
    std::string_view Name;
    std::string_view Summary;
    // Throws Exception (or a subclass) for input that the system refuses.
    void (*Run)(TStream& input, TStream& output);
};

std::span<const TPanelDescCommand> PanelDescCommands();
