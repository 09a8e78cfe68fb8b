/*
 * Checks how error messages and program titles become the text a user sees. Two rules for ending a
 * message are pinned: ExceptionText compares the last character with the full stop, while
 * StartupErrorText looks only for a full stop already there. Chain builds nested errors as
 * exception pointers, and TextOf throws them again so that the text is taken from a live
 * exception.
 */
#include "paneldesc/components/ErrorDisplay.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/core/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

// Raises a chain of errors, outermost first, each carrying the next as its nested error, as handlers that
// wrap what they caught would.
std::exception_ptr Chain(const std::vector<std::string>& messages) {
    // The list is walked backwards because an error can only nest one that already exists: for
    // {"outer", "middle", ""} the empty EReadError comes first, "middle" wraps it, then "outer"
    // wraps both. An empty list gives a null pointer, which must not be rethrown.
    std::exception_ptr inner;
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        try {
            if (!inner) throw EReadError(*message);
            try {
                // std::throw_with_nested stores the exception being handled at that moment, so the
                // inner error must be thrown and caught again first.
                std::rethrow_exception(inner);
            } catch (...) {
                std::throw_with_nested(EConvertError(*message));
            }
        } catch (...) {
            inner = std::current_exception();
        }
    }
    return inner;
}

std::string TextOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return TApplication::ExceptionText(e);
    }
}

} // namespace

TEST(ExceptionText, AppendsPeriodAfterCharactersAboveFullStop) {
    struct Case {
        const char* name;
        const char* message;
        const char* expected;
    };
    // The last character decides: ':' (0x3A) and '/' (0x2F) lie above '.' (0x2E) and get a period,
    // ')' (0x29) and '-' (0x2D) lie below and get none.
    const Case cases[] = {
        {"Japanese letter", "ストリームからの読み取りエラー", "ストリームからの読み取りエラー."},
        {"Japanese full stop", "作成できません。", "作成できません。."},
        {"ASCII letter", "Abc", "Abc."},
        {"digit", "line 3", "line 3."},
        {"colon is above", "value:", "value:."},
        {"slash is above", "a/", "a/."},
        {"full stop", "done.", "done."},
        {"closing parenthesis", "(abc)", "(abc)"},
        {"opening parenthesis", "abc(", "abc("},
        {"space", "ファイル a は開けません。 b ", "ファイル a は開けません。 b "},
        {"exclamation mark", "no!", "no!"},
        {"asterisk", "a*", "a*"},
        {"plus", "a+", "a+"},
        {"comma", "a,", "a,"},
        {"minus", "a-", "a-"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TApplication::ExceptionText(EReadError(c.message)), c.expected);
    }
}

TEST(ExceptionText, FollowsNestedErrorsToTheInnermostNonEmptyMessage) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* expected;
    };
    // The deepest message that is not empty wins, and the period rule is applied to it alone, so
    // "inner)" stays without a period.
    const Case cases[] = {
        {"empty outer, inner with message", Chain({"", "内側"}), "内側."},
        {"inner replaces outer", Chain({"外側", "inner)"}), "inner)"},
        {"empty inner keeps outer", Chain({"外側", ""}), "外側."},
        {"empty innermost keeps the middle", Chain({"outer", "middle", ""}), "middle."},
        {"innermost of three", Chain({"", "middle", "最後"}), "最後."},
        {"all empty", Chain({"", "", ""}), ""},
        {"no nesting", Chain({"alone"}), "alone."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOf(c.error), c.expected);
    }
}

TEST(StartupErrorText, PlacesTheErrorThenItsMessageWithItsOwnPeriodRule) {
    struct Case {
        const char* name;
        const char* message;
        const char* expectedTail;
    };
    // Unlike ExceptionText, "(abc)" gains a period here; only a closing full stop or an empty
    // message prevents it.
    const Case cases[] = {
        {"Japanese letter", "TForm1 リソースが見つかりません", "\nTForm1 リソースが見つかりません.\n"},
        {"ends in full stop", "done.", "\ndone.\n"},
        {"ends in parenthesis", "(abc)", "\n(abc).\n"},
        {"ends in space", "abc ", "\nabc .\n"},
        {"empty", "", "\n\n"},
    };
    // The address appears as 16 upper-case hex digits, padded with zeros on the left.
    const void* address = reinterpret_cast<const void*>(std::uintptr_t{0x4A2B10});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartupErrorText("EResNotFound", "panel", address, c.message),
                  std::string("EResNotFound がモジュール panel の 00000000004A2B10 で発生しました。") + c.expectedTail);
    }
}

TEST(TitleFromFileName, TakesTheFileNameBeforeItsFirstDotInTitleCase) {
    struct Case {
        const char* name;
        const char* path;
        const char* expected;
    };
    // The folder is cut off before the first dot is sought, so "/opt/app.d/Tool" gives "Tool". The
    // first character keeps its case and the rest is lowered: "xYZ" gives "xyz", not "Xyz".
    const Case cases[] = {
        {"windows path with two dots", "C:\\Tools\\PANEL.DEMO.EXE", "Panel"},
        {"bare file name", "PANEL.DEMO.EXE", "Panel"},
        {"lower case with extension", "abc.exe", "abc"},
        {"no dot", "/usr/local/bin/MYTOOL", "Mytool"},
        {"lower-case program file keeps its first letter", "/work/build/release/window/panel", "panel"},
        {"this program's file", "/usr/local/bin/Panel", "Panel"},
        {"first character kept", "xYZ.exe", "xyz"},
        {"non-ASCII lowered", "/opt/ÉCOLE.bin", "École"},
        {"first non-ASCII kept", "/opt/éCOLE", "école"},
        {"dot in a folder name", "/opt/app.d/Tool", "Tool"},
        {"leading dot", "/home/u/.hidden", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TApplication::TitleFromFileName(c.path), c.expected);
    }
}
