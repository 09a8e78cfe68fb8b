/*
 * Runs argument lists through ParseCommandLine and compares the resulting action, command, input
 * and output, or the text of the usage error. Parse turns strings into the char pointers the
 * parser takes, and UsageErrorOf calls Parse and turns a thrown EUsageError into its message. The
 * last test walks the command table itself.
 */
#include "CommandLine.h"
#include "Commands.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TCommandLine Parse(std::vector<std::string> arguments) {
    std::vector<char*> pointers;
    // The pointers lead into the by-value strings, which end with this call, so a result that kept
    // such pointers would dangle.
    for (auto& argument : arguments) pointers.push_back(argument.data());
    return ParseCommandLine(pointers);
}

std::string UsageErrorOf(std::vector<std::string> arguments) {
    try {
        Parse(std::move(arguments));
    } catch (const EUsageError& e) {
        return e.what();
    }
    // A list that parses gives this text, so a missing error shows up as a failed comparison.
    return "no error";
}

} // namespace

TEST(CommandLine, ACommandTakesOneFileAndAnOutput) {
    TCommandLine line = Parse({"binary", "-o", "out.bin", "in.txt"});
    EXPECT_EQ(line.Action, TCommandLine::TAction::Run);
    EXPECT_EQ(line.Command->Name, "binary");
    EXPECT_EQ(line.Input, "in.txt");
    EXPECT_EQ(line.Output, "out.bin");
    EXPECT_EQ(Parse({"text", "--output=a", "b"}).Output, "a");
    EXPECT_EQ(Parse({"text", "-oa"}).Output, "a");
    EXPECT_EQ(Parse({"text", "--output", "a"}).Output, "a");
    EXPECT_FALSE(Parse({"check", "-"}).Input);
    EXPECT_FALSE(Parse({"check"}).Input);
    // Behind '--' even an argument that looks like an option is the FILE.
    EXPECT_EQ(Parse({"check", "--", "-o"}).Input, "-o");
}

TEST(CommandLine, HelpAndVersion) {
    EXPECT_EQ(Parse({"--help"}).Action, TCommandLine::TAction::Help);
    EXPECT_EQ(Parse({"-h"}).Action, TCommandLine::TAction::Help);
    EXPECT_EQ(Parse({"help"}).Action, TCommandLine::TAction::Help);
    EXPECT_EQ(Parse({"--version"}).Action, TCommandLine::TAction::Version);
    // Help for one command is reached by "help" before its name or by an option after it, even
    // behind a FILE.
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"help", "check"}, {"check", "--help"}, {"check", "file", "-h"}}) {
        const TCommandLine line = Parse(arguments);
        EXPECT_EQ(line.Action, TCommandLine::TAction::CommandHelp);
        EXPECT_EQ(line.Command->Name, "check");
    }
}

TEST(CommandLine, WhatItDoesNotTakeIsAUsageError) {
    EXPECT_EQ(UsageErrorOf({}), "expected a command");
    EXPECT_EQ(UsageErrorOf({"frobnicate"}), "unknown command 'frobnicate'");
    EXPECT_EQ(UsageErrorOf({"help", "frobnicate"}), "unknown command 'frobnicate'");
    EXPECT_EQ(UsageErrorOf({"-x"}), "unknown option '-x'");
    EXPECT_EQ(UsageErrorOf({"check", "--quiet"}), "unknown option '--quiet'");
    EXPECT_EQ(UsageErrorOf({"check", "a", "b"}), "expected at most one FILE");
    EXPECT_EQ(UsageErrorOf({"binary", "-o"}), "option '-o' needs a FILE");
    EXPECT_EQ(UsageErrorOf({"binary", "--output="}), "the output FILE is empty");
    EXPECT_EQ(UsageErrorOf({"--version", "text"}), "unexpected 'text' after --version");
}

TEST(CommandLine, EveryCommandHasItsHelp) {
    for (const auto& command : PanelDescCommands()) {
        SCOPED_TRACE(std::string(command.Name));
        EXPECT_FALSE(command.Description.empty());
        EXPECT_EQ(command.Description.back(), '\n');
        // Compared by address, so two commands with the same name would fail here.
        EXPECT_EQ(FindPanelDescCommand(command.Name), &command);
    }
    EXPECT_TRUE(FindPanelDescCommand("binary")->BinaryOutput);
    EXPECT_FALSE(FindPanelDescCommand("text")->BinaryOutput);
}
