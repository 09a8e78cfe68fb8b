// panel-desc: converts, checks and restores panel descriptions from the command line.
#include "CommandLine.h"
#include "Commands.h"
#include "EscapedText.h"
#include "Output.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Stream.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Also returned when memory runs out while a command runs.
constexpr int ExitRefused = 1;
// Shared by usage errors and by failures to read input or write output.
constexpr int ExitUsage = 2;

constexpr const char* UsageLines = "Usage: panel-desc COMMAND [-o FILE] [FILE]\n"
                                   "       panel-desc help [COMMAND]\n"
                                   "       panel-desc --version\n";

constexpr const char* ExitStatusText =
    "Exit status: 0 on success; 1 when the input is refused, with one line\n"
    "\"<ErrorClass>: <message>\" on standard error and nothing written; 2 for a usage\n"
    "error, an input that cannot be read or an output that cannot be written.\n";

std::string HelpText() {
    std::string text = UsageLines;
    text += "\nConverts, checks and restores panel descriptions. Reads FILE, or standard input\n"
            "when FILE is absent or \"-\", and writes the result to standard output.\n\nCommands:\n";
    for (const auto& command : PanelDescCommands())
        text += "  " + std::string(command.Name) + std::string(10 - command.Name.size(), ' ') +
                std::string(command.Summary) + "\n";
    text += "\nOptions:\n"
            "  -o, --output FILE  write to FILE instead: whole, or not at all\n"
            "  -h, --help         show this help, or a command's with COMMAND --help\n"
            "      --version      show the version\n\n";
    return text + ExitStatusText;
}

std::string CommandHelpText(const TPanelDescCommand& command) {
    std::string summary(command.Summary);
    // The cast keeps toupper's argument in its valid range where char is signed. The summary must
    // not be empty.
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    return "Usage: panel-desc " + std::string(command.Name) + " [-o FILE] [FILE]\n\n" + summary + ".\n\n" +
           std::string(command.Description) +
           "\nInput: FILE, or standard input when FILE is absent or \"-\".\n"
           "Output: standard output, or FILE given with -o.\n\n" +
           ExitStatusText;
}

// Escapes the whole message, which may quote an argument, so callers pass it raw.
int Usage(const std::string& message) {
    std::fprintf(stderr, "panel-desc: %s\n%sTry 'panel-desc --help'.\n", EscapedText(message).c_str(), UsageLines);
    return ExitUsage;
}

// Prints the message as it stands, unlike Usage: callers must escape any path or other outside
// text before passing it in.
int Failure(const std::string& message) {
    std::fprintf(stderr, "panel-desc: %s\n", message.c_str());
    return ExitUsage;
}

// The text may sit in the stdio buffer, so a full disk or closed output can show up only at the
// flush; its result decides the exit status.
int PrintText(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Failure(std::string("cannot write the output: ") + std::strerror(errno));
    return 0;
}

// Checks the output, opens the input, runs the command into memory and only then writes. Command
// must not be null. Failures to write leave as EOutputError, which main turns into exit status 2.
int Run(const TCommandLine& line) {
    const TPanelDescCommand& command = *line.Command;
    if (!line.Output) {
        // Both checks come before any input is opened or read, so a run whose result could go
        // nowhere ends without waiting on standard input.
        RequireStandardOutput();
        if (command.BinaryOutput && ::isatty(STDOUT_FILENO))
            return Failure("binary output is not written to a terminal; give -o FILE or a pipe");
    }
    int handle = STDIN_FILENO;
    if (line.Input) {
        handle = ::open(line.Input->c_str(), O_RDONLY | O_CLOEXEC);
        if (handle < 0) return Failure("cannot open '" + EscapedText(*line.Input) + "': " + std::strerror(errno));
    }
    THandleStream input(handle);
    // The output is collected first, so that refused input leaves standard output empty.
    TMemoryStream output;
    try {
        command.Run(input, output);
    } catch (const Exception& e) {
        // A failed read can surface as an exception from the command, which would look like
        // refused input. The stream's stored error number tells them apart: nonzero means exit
        // status 2, zero means the input itself was refused, status 1.
        if (input.LastError() != 0)
            return Failure(std::string("cannot read the input: ") + std::strerror(input.LastError()));
        std::fprintf(stderr, "%s: %s\n", EscapedText(e.ClassName()).c_str(), EscapedText(e.Message()).c_str());
        return ExitRefused;
    } catch (const std::bad_alloc&) {
        // A fixed string needs no further memory to build, unlike the messages above.
        std::fputs("EOutOfMemory: out of memory\n", stderr);
        return ExitRefused;
    }
    if (handle != STDIN_FILENO) ::close(handle);
    // A view into the stream's own memory, not a copy, so output must stay alive and unchanged
    // until the write is done.
    const std::string_view data(reinterpret_cast<const char*>(output.Memory()),
                                static_cast<std::size_t>(output.Size()));
    if (line.Output)
        WriteOutputFile(*line.Output, data);
    else
        WriteStandardOutput(data);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    TCommandLine line;
    try {
        // With argc at 0 the span is empty, so argv + 1 is not read.
        line = ParseCommandLine(std::span<char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    } catch (const EUsageError& e) {
        return Usage(e.what());
    }
    try {
        // Help and version texts go through PrintText, while Run reports write failures by
        // throwing; the handler below covers that case.
        switch (line.Action) {
        case TCommandLine::TAction::Help: return PrintText(HelpText());
        case TCommandLine::TAction::CommandHelp: return PrintText(CommandHelpText(*line.Command));
        case TCommandLine::TAction::Version: return PrintText("panel-desc " PANEL_VERSION "\n");
        case TCommandLine::TAction::Run: return Run(line);
        }
    } catch (const EOutputError& e) {
        return Failure(e.what());
    }
    // Each listed action returns above, so this is reached only if Action holds some other value.
    return ExitUsage;
}
