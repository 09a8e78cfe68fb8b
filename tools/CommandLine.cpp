/*
 * Turns the program's arguments into a TCommandLine without running anything. ParseCommandLine
 * settles the general forms itself, which are help, version and their options, and passes the rest
 * on to ParseCommandArguments once the command's name has been found. Wrong usage of any kind
 * leaves as an EUsageError, so a returned line is complete.
 */
#include "CommandLine.h"

#include "Commands.h"

#include <string_view>

namespace {

const TPanelDescCommand& CommandNamed(std::string_view name) {
    const TPanelDescCommand* command = FindPanelDescCommand(name);
    if (!command) throw EUsageError("unknown command '" + std::string(name) + "'");
    return *command;
}

bool IsHelpOption(std::string_view argument) { return argument == "--help" || argument == "-h"; }

// Arguments are taken from left to right. A help option ends the parsing at once, so mistakes
// after it go unnoticed, while those before it have already thrown.
TCommandLine ParseCommandArguments(const TPanelDescCommand& command, std::span<char* const> arguments) {
    TCommandLine line;
    line.Command = &command;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (options && IsHelpOption(argument)) {
            line.Action = TCommandLine::TAction::CommandHelp;
            return line;
        }
        if (options && argument == "--") {
            // From here on, arguments that begin with a dash are taken as a FILE, even a second
            // --.
            options = false;
        } else if (options && (argument == "-o" || argument == "--output")) {
            if (i + 1 == arguments.size()) throw EUsageError("option '" + std::string(argument) + "' needs a FILE");
            // The next argument is taken as it stands, even if it looks like an option. A repeated
            // option replaces the earlier value.
            line.Output = arguments[++i];
        } else if (options && argument.starts_with("--output=")) {
            line.Output = std::string(argument.substr(9));
        } else if (options && argument.starts_with("-o")) {
            // This is reached only when the argument is longer than -o, so -oout.bin gives
            // out.bin.
            line.Output = std::string(argument.substr(2));
        } else if (options && argument.size() > 1 && argument.starts_with("-")) {
            // A lone dash is let through by the size test and is taken as the input FILE.
            throw EUsageError("unknown option '" + std::string(argument) + "'");
        } else if (line.Input) {
            throw EUsageError("expected at most one FILE");
        } else {
            line.Input = std::string(argument);
        }
    }
    if (line.Output && line.Output->empty()) throw EUsageError("the output FILE is empty");
    // The dash is cleared only after the loop, so it still counts as the one FILE allowed: "-
    // a.txt" is refused.
    if (line.Input == "-") line.Input.reset();
    return line;
}

} // namespace

TCommandLine ParseCommandLine(std::span<char* const> arguments) {
    if (arguments.empty()) throw EUsageError("expected a command");
    const std::string_view first = arguments[0];
    const auto rest = arguments.subspan(1);
    TCommandLine line;
    if (IsHelpOption(first) || first == "--version") {
        if (!rest.empty()) throw EUsageError("unexpected '" + std::string(rest[0]) + "' after " + std::string(first));
        line.Action = first == "--version" ? TCommandLine::TAction::Version : TCommandLine::TAction::Help;
        return line;
    }
    if (first == "help") {
        if (rest.size() > 1) throw EUsageError("expected at most one COMMAND after help");
        line.Action = TCommandLine::TAction::Help;
        if (!rest.empty()) {
            line.Action = TCommandLine::TAction::CommandHelp;
            line.Command = &CommandNamed(rest[0]);
        }
        return line;
    }
    // Tested before the command lookup so that the message speaks of an option and not of an
    // unknown command.
    if (first.size() > 1 && first.starts_with("-")) throw EUsageError("unknown option '" + std::string(first) + "'");
    return ParseCommandArguments(CommandNamed(first), rest);
}
