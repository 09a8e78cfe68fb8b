// panel-desc: converts, checks and restores panel descriptions from the command line.
#include "Commands.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Stream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

void PrintHelp(std::FILE* out) {
    std::fputs("Usage: panel-desc COMMAND [FILE]\n"
               "Reads FILE, or standard input when FILE is absent or \"-\", and writes the result to standard "
               "output.\n\nCommands:\n",
               out);
    for (const auto& command : PanelDescCommands())
        std::fprintf(out, "  %-10.*s %.*s\n", int(command.Name.size()), command.Name.data(), int(command.Summary.size()),
                     command.Summary.data());
    std::fputs("\nExit status: 0 on success; 1 when the input is refused, with one line \"<ErrorClass>: <message>\" "
               "on standard error; 2 for a usage error or an unreadable FILE.\n",
               out);
}

const TPanelDescCommand* FindCommand(std::string_view name) {
    for (const auto& command : PanelDescCommands())
        if (command.Name == name) return &command;
    return nullptr;
}

int Usage(const char* message) {
    std::fprintf(stderr, "panel-desc: %s\nTry 'panel-desc --help'.\n", message);
    return ExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp(stdout);
        return 0;
    }
    if (argc < 2 || argc > 3) return Usage("expected a command and at most one FILE");
    const TPanelDescCommand* command = FindCommand(argv[1]);
    if (!command) return Usage((std::string("unknown command '") + argv[1] + "'").c_str());

    int handle = STDIN_FILENO;
    if (argc == 3 && std::strcmp(argv[2], "-") != 0) {
        handle = ::open(argv[2], O_RDONLY | O_CLOEXEC);
        if (handle < 0) {
            std::fprintf(stderr, "panel-desc: cannot open '%s': %s\n", argv[2], std::strerror(errno));
            return ExitUsage;
        }
    }
    THandleStream input(handle);
    // The output is collected first, so that refused input leaves standard output empty.
    TMemoryStream output;
    try {
        command->Run(input, output);
    } catch (const Exception& e) {
        if (input.LastError() != 0) {
            std::fprintf(stderr, "panel-desc: cannot read the input: %s\n", std::strerror(input.LastError()));
            return ExitUsage;
        }
        std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.what());
        return ExitRefused;
    } catch (const std::bad_alloc&) {
        std::fputs("EOutOfMemory: out of memory\n", stderr);
        return ExitRefused;
    }
    if (handle != STDIN_FILENO) ::close(handle);
    THandleStream standardOutput(STDOUT_FILENO);
    try {
        standardOutput.WriteBuffer(output.Memory(), output.Size());
    } catch (const Exception&) {
        std::fprintf(stderr, "panel-desc: cannot write the output: %s\n", std::strerror(standardOutput.LastError()));
        return ExitUsage;
    }
    return 0;
}
