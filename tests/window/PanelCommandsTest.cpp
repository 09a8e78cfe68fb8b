/*
 * Clicks the two buttons of a real TForm1 and checks the file AAA.dat, the memo, Panel1 and the
 * errors that result. Button1 saves Panel1's text; Button2 frees Panel1, repaints, pauses, places
 * a fresh panel, shows the file in the memo and then applies it to the panel. Both commands work
 * in the current directory, so the fixture moves each test into a temporary one. The form's Panel1
 * pointer is set when the fresh panel takes that name, so a failure before that leaves it null.
 */
#include "paneldesc/window/PanelCommands.h"

#include "paneldesc/components/Application.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Unicode.h"
#include "paneldesc/window/Unit1.h"

#include "FileSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Records the order of what happens to the window: repaints and the pause.
class TEventLog : public TControlObserver {
public:
    void Changed(TControl&, TChange change) override {
        // Other changes are left out, so that a whole event list can be compared at once.
        if (change == TChange::Repaint) Events.push_back("repaint");
    }
    std::vector<std::string> Events;
};

class PanelCommands : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/panel-commands-XXXXXX";
        // mkdtemp writes the name it made over the X characters, so the pattern has to be a
        // writable array.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        FDirectory = pattern;
        FPrevious = fs::current_path();
        fs::current_path(FDirectory);
        Form->AddObserver(Log);
        // The hook records the call instead of waiting, and captures the window's state halfway
        // through a restore.
        Form->Pause = [this](int milliseconds) {
            Log.Events.push_back("pause " + std::to_string(milliseconds));
            PanelDuringPause = Form->Panel1;
            ChildrenDuringPause = Form->ControlCount();
        };
    }
    void TearDown() override {
        // Log is destroyed before App, which owns the form, so the form has to let go of it here.
        Form->RemoveObserver(Log);
        // Leave the directory before deleting it; otherwise the process would stay in one that no
        // longer exists.
        fs::current_path(FPrevious);
        fs::remove_all(FDirectory);
    }

    std::string FilePath() const { return FDirectory + "/AAA.dat"; }
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // the call returns.
    void WriteFile(const std::string& bytes) const { std::ofstream(FilePath(), std::ios::binary) << bytes; }
    std::string ReadFile() const {
        std::ifstream in(FilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The panels in the window that Panel1 does not designate.
    int PanelsLeftBehind() const {
        int count = 0;
        for (TControl* control : Form->ChildControls())
            if (dynamic_cast<TPanel*>(control) && control != Form->Panel1) ++count;
        return count;
    }

    TApplication App;
    TForm1* Form = new TForm1(&App);
    TEventLog Log;
    // Starting values that a restore cannot produce tell a pause that never ran from one that saw
    // no panel. The pointer is only compared, never followed.
    TPanel* PanelDuringPause = reinterpret_cast<TPanel*>(1);
    int ChildrenDuringPause = -1;
    std::string FDirectory, FPrevious;
};

TEST_F(PanelCommands, SaveWritesTheDesignPanelsText) {
    // The old content is longer than the panel's text, so a save that did not truncate the file
    // would leave a tail of x characters.
    WriteFile(std::string(1000, 'x'));
    Form->Button1->Click();
    EXPECT_EQ(ReadFile(), std::string(DesignPanelText));
    Form->Button1->Click();
    EXPECT_EQ(ReadFile(), std::string(DesignPanelText));
    EXPECT_EQ(Form->Memo1->GetText(), u"Memo1\r\n");
}

TEST_F(PanelCommands, SaveRestoreSaveGivesTheSameTextButTheTabOrder) {
    Form->Button1->Click();
    std::string first = ReadFile();
    Form->Button2->Click();
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"repaint", "pause 1000"}));
    // At the pause the old panel is gone and the new one not yet placed, which leaves the two
    // buttons and the memo.
    EXPECT_EQ(PanelDuringPause, nullptr);
    EXPECT_EQ(ChildrenDuringPause, 3);
    ASSERT_NE(Form->Panel1, nullptr);
    EXPECT_EQ(Form->Panel1->BoundsRect(), (TRect{144, 16, 114, 89}));
    EXPECT_EQ(Form->Panel1->GetCaption(), u"Panel1");
    EXPECT_EQ(Form->Panel1->GetColor(), 16744448);
    EXPECT_EQ(Utf16ToUtf8(Form->Memo1->GetText()), first);
    Form->Button1->Click();
    std::string second = ReadFile();
    std::string expected = first;
    // The fresh panel is last in the tab order, and the stored 2 does not move it back.
    expected.replace(expected.find("TabOrder = 2"), 12, "TabOrder = 3");
    EXPECT_EQ(second, expected);
    // Another round changes nothing more, since the panel is already last.
    Form->Button2->Click();
    Form->Button1->Click();
    EXPECT_EQ(ReadFile(), second);
    EXPECT_EQ(PanelsLeftBehind(), 0);
}

TEST_F(PanelCommands, RestoreFailuresLeaveWhatTheyLeave) {
    struct Case {
        const char* name;
        const char* file; // null: no file
        const char* error;
        std::string message;
        // Whether the file's text had reached the memo before the error.
        bool memoShowsFile;
        // Whether the header had already named the fresh panel Panel1 before the error.
        bool named;
    };
    const std::string path = FDirectory + "/AAA.dat";
    // The cases follow the steps of a restore: opening fails before the memo is filled, converting
    // the text fails after that, and a refused entry fails only once the header has named the
    // panel.
    const Case cases[] = {
        {"no file", nullptr, "EFOpenError", "ファイル " + path + " は開けません。 No such file or directory ", false,
         false},
        {"no description", "object Panel1 TPanel\r\nend\r\n", "EParserError", "2 行で ''='' が必要です", true, false},
        {"empty file", "", "EParserError", "1 行で OBJECT が必要です", true, false},
        {"UTF-16 mark", "\xFF\xFEo\0", "EParserError", "1 行で ANSI または UTF8 エンコーディングが必要です", true,
         false},
        {"entry refused", "object Panel1: TPanel\r\n  Left = 'x'\r\nend\r\n", "EReadError",
         "Panel1.Left の読み取り中のエラー : プロパティ値が無効です", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(FilePath());
        // The explicit length 4 keeps the final NUL, which a conversion from a char pointer would
        // drop.
        if (c.file) WriteFile(c.name == std::string("UTF-16 mark") ? std::string(c.file, 4) : c.file);
        Form->Memo1->SetText(u"before");
        const std::u16string before = Form->Memo1->GetText();
        TPanel* old = Form->Panel1;
        int children = Form->ControlCount();
        try {
            Form->Button2->Click();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.error);
            EXPECT_EQ(e.what(), c.message);
        }
        // Trading the old panel for a fresh one keeps the count; when the previous case left
        // Panel1 null there is nothing to free, and the window gains a child.
        EXPECT_EQ(Form->ControlCount(), children + (old ? 0 : 1));
        TPanel* fresh = dynamic_cast<TPanel*>(Form->ChildControls().back());
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(Form->Panel1, c.named ? fresh : nullptr);
        if (!c.named) {
            EXPECT_EQ(fresh->GetName(), "");
            EXPECT_EQ(fresh->BoundsRect(), (TRect{0, 0, 185, 41}));
        }
        EXPECT_EQ(Form->Memo1->GetText() == before, !c.memoShowsFile);
        if (c.named) {
            delete Form->Panel1;
        }
    }
    // The four cases that failed before naming each left an unnamed panel in the window; the fifth
    // panel was deleted above.
    EXPECT_EQ(PanelsLeftBehind(), 4);
}

TEST_F(PanelCommands, TheMemoShowsTheFilesTextWithCrLfLineBreaks) {
    // One line ends in a bare LF and the next in a bare CR. The memo turns both into CR LF and
    // does not show the mark.
    WriteFile("\xEF\xBB\xBFobject Panel1: TPanel\nCaption = '\xE4\xBF\x9D'\rend\n");
    Form->Button2->Click();
    EXPECT_EQ(Form->Memo1->GetText(), u"object Panel1: TPanel\r\nCaption = '保'\r\nend\r\n");
    EXPECT_EQ(Form->Panel1->GetCaption(), u"保");
}

TEST_F(PanelCommands, TheMemoShowsIllFormedUtf8BehindTheMarkAsTheReaderReadsIt) {
    WriteFile("\xEF\xBB\xBFobject Panel1: TPanel\r\n  Caption = 'a\xFF\xE4\xBFz'\r\nend\r\n");
    Form->Button2->Click();
    ASSERT_NE(Form->Panel1, nullptr);
    // The expected memo text is built from the caption, so the test demands that both replace the
    // bad bytes alike without fixing how many U+FFFD there are.
    const std::u16string caption = Form->Panel1->GetCaption();
    EXPECT_NE(caption.find(u'\uFFFD'), std::u16string::npos);
    EXPECT_EQ(Form->Memo1->GetText(), u"object Panel1: TPanel\r\n  Caption = '" + caption + u"'\r\nend\r\n");
}

TEST_F(PanelCommands, TheMemoRefusesATextBeyondItsLimit) {
    WriteFile(std::string(DesignPanelText));
    // The design text is longer than 20 characters, so filling the memo fails. By then the fresh
    // panel is placed but still unnamed.
    Form->Memo1->SetMaxTextLength(20);
    EXPECT_THROW_MSG(Form->Button2->Click(), EInvalidOperation, "文字列の大きさがメモの制限を越えました");
    EXPECT_EQ(Form->Memo1->GetText(), u"Memo1\r\n");
    EXPECT_EQ(Form->Panel1, nullptr);
}

TEST_F(PanelCommands, SaveWithoutPanel1LeavesTheFileUntouched) {
    WriteFile("object Other: TPanel\r\nend\r\n");
    Form->Button2->Click();
    EXPECT_EQ(Form->Panel1, nullptr);
    EXPECT_EQ(Form->ChildControls().back()->GetName(), "Other");
    EXPECT_THROW_MSG(Form->Button1->Click(), EInvalidOperation, "保存するパネル Panel1 が見つかりません");
    EXPECT_EQ(ReadFile(), "object Other: TPanel\r\nend\r\n");
}

TEST_F(PanelCommands, SaveRefusedByAReadOnlyFile) {
    WriteFile("old");
    fs::permissions(FilePath(), fs::perms::owner_read);
    EXPECT_THROW_MSG(Form->Button1->Click(), EFCreateError,
                     "ファイル \"" + FilePath() + "\" を作成できません。Permission denied");
    // The refusal has to come before anything is truncated.
    EXPECT_EQ(ReadFile(), "old");
}

TEST_F(PanelCommands, SaveAndRestoreRefuseALinkThatAnotherUserPlantedInAStickyDirectory) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user is created by root only";
    const TTestUser other = SecondUser();
    const std::string victim = FDirectory + "/victim";
    // World-writable with the sticky bit, as /tmp usually is, so the other user can create a link
    // here.
    ASSERT_EQ(::chmod(FDirectory.c_str(), 01777), 0);
    std::ofstream(victim) << "secret";
    // Only the child process gives up root; the test itself goes on as root.
    std::string planted = RunInChild([&] {
        BecomeUser(other);
        return ::symlink(victim.c_str(), "AAA.dat") == 0 ? "ok" : "symlink failed";
    });
    ASSERT_EQ(planted, "ok");
    EXPECT_THROW_MSG(Form->Button1->Click(), EFCreateError,
                     "ファイル \"" + FilePath() + "\" を作成できません。Permission denied");
    EXPECT_THROW_MSG(Form->Button2->Click(), EFOpenError,
                     "ファイル " + FilePath() + " は開けません。 Permission denied ");
    EXPECT_EQ(Form->Memo1->GetText(), u"Memo1\r\n");
    // Read directly, to show that saving did not write through the link.
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
}

TEST_F(PanelCommands, SaveAndRestoreWorkInADirectoryDeeperThanPathMax) {
    const std::string step(200, 'd');
    std::string deep = FDirectory;
    // Computes the path that the child will reach: steps of 201 characters until it is longer than
    // 4200, past Linux's PATH_MAX of 4096.
    for (; deep.size() <= 4200; deep += "/" + step) {
    }
    std::string report = RunInChild([&] {
        // Goes down one short relative name at a time, because a single path of this length would
        // be refused. The child changes directory, so the test process stays in FDirectory.
        for (std::string path = FDirectory; path.size() <= 4200; path += "/" + step)
            if (::mkdir(step.c_str(), 0700) != 0 || ::chdir(step.c_str()) != 0) return std::string("mkdir failed");
        Form->Button1->Click();
        Form->Button2->Click();
        std::string restored = Form->Panel1 ? Utf16ToUtf8(Form->Panel1->GetCaption()) : "no Panel1";
        ::unlink("AAA.dat");
        // With the file gone, the error still has to name the full path.
        try {
            Form->Button2->Click();
        } catch (const Exception& e) {
            return restored + "; " + e.what();
        }
        return restored + "; no error";
    });
    EXPECT_EQ(report, "Panel1; ファイル " + deep + "/AAA.dat は開けません。 No such file or directory ");
    // Removing a tree this deep takes a tool that walks it by descriptors.
    EXPECT_EQ(std::system(("rm -rf " + FDirectory + "/" + step).c_str()), 0);
}

} // namespace
