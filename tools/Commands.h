#pragma once
// The commands of panel-desc: each reads its whole input from one stream and writes its output to another.

#include <span>
#include <string_view>

class TStream;

struct TPanelDescCommand {
    std::string_view Name;
    std::string_view Summary;
    // What the command does, reads and writes, for `panel-desc help COMMAND`; English, lines of at most 80 columns.
    std::string_view Description;
    // Its output is binary, which is not written to a terminal.
    bool BinaryOutput;
    // Throws Exception (or a subclass) for input that the system refuses.
    void (*Run)(TStream& input, TStream& output);
};

std::span<const TPanelDescCommand> PanelDescCommands();
const TPanelDescCommand* FindPanelDescCommand(std::string_view name);
