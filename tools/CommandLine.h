#pragma once
// The command line of panel-desc: `COMMAND [-o FILE] [FILE]`, `help [COMMAND]`, `COMMAND --help`, `--help`,
// `--version`.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

struct TPanelDescCommand;

// A command line that panel-desc does not take; the message says what is wrong with it.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TCommandLine {
    enum class TAction { Run, Help, CommandHelp, Version };
    TAction Action = TAction::Run;
    const TPanelDescCommand* Command = nullptr;
    // The input file; absent for standard input.
    std::optional<std::string> Input;
    // The output file of -o; absent for standard output.
    std::optional<std::string> Output;
};

// The arguments without the program's name. Throws EUsageError.
TCommandLine ParseCommandLine(std::span<char* const> arguments);
