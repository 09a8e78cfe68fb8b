/*
 * Checks how components live together: who frees whom, who is told of a removal, which names are
 * accepted, how published references follow names, and how the application shows errors and
 * creates its windows. TProbe makes this visible through a log and through a pointer that it
 * clears when told of a removal. Components with an owner are left to it unless a test deletes
 * them first, which takes them off its list. A log is declared ahead of its probes, because their
 * destructors still write to it.
 */
#include "paneldesc/components/Component.h"
#include "paneldesc/components/Application.h"
#include "paneldesc/core/Errors.h"

#include "IllFormedUtf8.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its destruction and records what it was told.
class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, std::vector<std::string>* log = nullptr) : TComponent(owner), FLog(log) {}
    ~TProbe() override {
        if (FLog) FLog->push_back("freed " + GetName());
    }
    void Notification(TComponent& component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // Reads the name of the component that is going, so the notice has to come while that
        // component still has it.
        if (FLog && operation == TOperation::opRemove) FLog->push_back(GetName() + " told of " + component.GetName());
        // Compares addresses, so the removal of some other component leaves the reference alone.
        if (operation == TOperation::opRemove && Referenced == &component) Referenced = nullptr;
    }
    TComponent* Referenced = nullptr;

private:
    // Not owned, and null for a silent probe. It has to outlive the probe.
    std::vector<std::string>* FLog;
};

// Publishes its member under the name "Target", so that the member follows whichever owned
// component bears that name.
class TOwnerWithReference : public TComponent {
public:
    TOwnerWithReference() : TComponent(nullptr) { PublishReference("Target", Target); }
    // Frees the owned components while Target still exists. Left to the base destructor, this
    // would happen after the member's life, and clearing the reference would write to a member
    // that is gone.
    ~TOwnerWithReference() override { DestroyComponents(); }
    TProbe* Target = nullptr;
};

} // namespace

TEST(Component, OwnerListsAndFreesWhatItOwns) {
    std::vector<std::string> log;
    {
        // Has no log, so the log holds the owned components alone.
        TProbe owner(nullptr);
        auto* a = new TProbe(&owner, &log);
        auto* b = new TProbe(&owner, &log);
        a->SetName("A");
        b->SetName("B");
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(owner.Components(0), a);
        EXPECT_EQ(a->Owner(), &owner);
        EXPECT_EQ(owner.FindComponent("b"), b);
        EXPECT_EQ(owner.FindComponent(""), nullptr);
    }
    // Freed in reverse order of creation.
    EXPECT_EQ(log, (std::vector<std::string>{"freed B", "freed A"}));
}

TEST(Component, FreeingOneLeavesItsOwnersList) {
    TProbe owner(nullptr);
    auto* a = new TProbe(&owner);
    // The component must take itself off the owner's list, or the owner would free it a second
    // time at the end of the test.
    delete a;
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, ReferenceIsClearedBeforeTheComponentGoes) {
    std::vector<std::string> log;
    TProbe holder(nullptr, &log);
    holder.SetName("Holder");
    auto* target = new TProbe(nullptr);
    target->SetName("Target");
    holder.Referenced = target;
    // The two share no owner, so this request is what makes the target tell the holder.
    target->FreeNotification(holder);
    delete target;
    EXPECT_EQ(holder.Referenced, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Holder told of Target"}));
}

TEST(Component, HolderFreedFirstIsNotToldLater) {
    auto* holder = new TProbe(nullptr);
    TProbe target(nullptr);
    target.FreeNotification(*holder);
    // The holder has to withdraw from the target's list as it goes.
    delete holder;
    // Freeing the target now must not reach the freed holder (the sanitizer build checks it).
}

TEST(Component, NameRules) {
    struct Case {
        const char* name;
        std::string newName;
        const char* message;
    };
    const Case cases[] = {
        {"digit first", "1abc", "コンポーネント名に ''1abc'' は使えません"},
        {"blank inside", "a b", "コンポーネント名に ''a b'' は使えません"},
        {"full stop", "a.b", "コンポーネント名に ''a.b'' は使えません"},
        {"taken", "Other", "コンポーネント名 Other はすでに使われています"},
        {"taken in other case", "OTHER", "コンポーネント名 OTHER はすでに使われています"},
    };
    TProbe owner(nullptr);
    auto* other = new TProbe(&owner);
    other->SetName("Other");
    auto* subject = new TProbe(&owner);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(subject->SetName(c.newName), EComponentError, c.message);
        // A refused name leaves the old one in place, so the tests on a name come before the
        // change.
        EXPECT_EQ(subject->GetName(), "");
    }
}

TEST(Component, AcceptedNames) {
    // The last one is empty: a name may be taken away again, while a letter outside ASCII may
    // stand first.
    const char* names[] = {"_x", "Panel1", "パネル1", "Ωmega_2", ""};
    TProbe owner(nullptr);
    auto* subject = new TProbe(&owner);
    subject->SetName("Start");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        subject->SetName(name);
        EXPECT_EQ(subject->GetName(), name);
    }
}

TEST(Component, ChangeOfCaseOnlySkipsTheDuplicateTest) {
    TProbe owner(nullptr);
    auto* subject = new TProbe(&owner);
    subject->SetName("Panel1");
    // Names are compared without regard to case, so a duplicate test would find the component
    // itself and refuse the change.
    subject->SetName("PANEL1");
    EXPECT_EQ(subject->GetName(), "PANEL1");
}

TEST(Component, PublishedReferenceFollowsTheName) {
    TOwnerWithReference owner;
    // Still without a name, so the reference stays null until SetName makes a match.
    auto* probe = new TProbe(&owner);
    EXPECT_EQ(owner.Target, nullptr);
    probe->SetName("target");
    EXPECT_EQ(owner.Target, probe);
    // Moving away from the published name clears the reference even though the component lives on.
    probe->SetName("Elsewhere");
    EXPECT_EQ(owner.Target, nullptr);
    probe->SetName("Target");
    EXPECT_EQ(owner.Target, probe);
    delete probe;
    EXPECT_EQ(owner.Target, nullptr);
    ASSERT_NE(owner.FindPublishedReference("TARGET"), nullptr);
    EXPECT_EQ(owner.FindPublishedReference("Missing"), nullptr);
}

TEST(Component, NameLockIsOneProcessWideLock) {
    EXPECT_EQ(&GlobalNameLock(), &GlobalNameLock());
    std::unique_lock lock(GlobalNameLock());
    EXPECT_TRUE(lock.owns_lock());
}

TEST(Application, FindsItsTopLevelObjects) {
    // Construction alone makes this the object that Application() returns.
    TApplication application;
    EXPECT_EQ(Application(), &application);
    auto* window = new TProbe(&application);
    window->SetName("Form1");
    EXPECT_EQ(FindGlobalComponent("FORM1"), window);
    EXPECT_EQ(FindGlobalComponent("Form2"), nullptr);
}

TEST(Application, ErrorDisplayText) {
    struct Case {
        const char* name;
        std::string message;
        const char* shown;
    };
    // The last character decides. Behind a letter, a Japanese one included, comes an ASCII full
    // stop; a full stop or a closing parenthesis stays as it is, and an empty text has no last
    // character to judge.
    const Case cases[] = {
        {"Japanese letter gets a full stop", "プロパティ値が無効です", "プロパティ値が無効です."},
        {"full stop stays", "done.", "done."},
        {"parenthesis stays", "(x)", "(x)"},
        {"empty stays empty", "", ""},
        {"letter", "abc", "abc."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TApplication::ExceptionText(EReadError(c.message)), c.shown);
    }
}

TEST(Application, InnerErrorMessageIsShownWhenOuterIsEmpty) {
    try {
        try {
            throw EReadError("inner");
        } catch (...) {
            // Wraps the error being handled into one with an empty message, so the text has to be
            // dug out of the nested error. It then gets its full stop like an outer one.
            std::throw_with_nested(Exception(""));
        }
    } catch (const Exception& e) {
        EXPECT_EQ(TApplication::ExceptionText(e), "inner.");
    }
}

TEST(Application, HandleExceptionDropsAbort) {
    TApplication application;
    std::vector<std::string> shown;
    application.OnShowException = [&](const std::string& text) { shown.push_back(text); };
    application.HandleException(EAbort("quiet"));
    application.HandleException(EReadError("loud"));
    application.HandleException(std::runtime_error("other"));
    // EAbort leaves no entry, and the text of a std::runtime_error is shown as it is, without the
    // full stop that "loud" gets.
    EXPECT_EQ(shown, (std::vector<std::string>{"loud.", "other"}));
}

TEST(Application, TitleFromFileName) {
    struct Case {
        const char* path;
        const char* title;
    };
    // The folder goes, with either kind of slash, and the name ends at its first full stop:
    // PANEL.DEMO.EXE gives PANEL and then Panel. Capitals behind the first letter are lowered, but
    // a small first letter is not raised, so abc stays.
    const Case cases[] = {
        {"C:\\Tools\\PANEL.DEMO.EXE", "Panel"}, {"abc.exe", "abc"}, {"/usr/local/bin/PANEL", "Panel"},
        {"C:\\x\\ÉCOLE.EXE", "École"},          {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TApplication::TitleFromFileName(c.path), c.title);
    }
}

namespace {
class TFailingWindow : public TComponent {
public:
    // The base part is complete when this throws, so its destructor runs and takes the half-made
    // window off the owner's list.
    explicit TFailingWindow(TComponent* owner) : TComponent(owner) { throw EComponentError("layout"); }
};
class TWindow : public TComponent {
public:
    // What GlobalWindow held while the latest constructor ran.
    static TWindow* Seen;
    explicit TWindow(TComponent* owner);
};
TWindow* TWindow::Seen = nullptr;
TWindow* GlobalWindow = nullptr;
// Defined outside the class because it reads GlobalWindow, which can be declared only once the
// class is.
TWindow::TWindow(TComponent* owner) : TComponent(owner) { Seen = GlobalWindow; }
} // namespace

TEST(Application, CreateFormSetsTheReferenceFirst) {
    TApplication application;
    application.CreateForm(GlobalWindow);
    EXPECT_EQ(TWindow::Seen, GlobalWindow) << "set before the construction ran";
    EXPECT_EQ(application.MainForm(), GlobalWindow);
    TWindow* second = nullptr;
    application.CreateForm(second);
    // The first window stays the main one.
    EXPECT_EQ(application.MainForm(), GlobalWindow);
    // Starts as something other than null, to show that a failed creation resets the reference. It
    // is never used as a window.
    TFailingWindow* failing = reinterpret_cast<TFailingWindow*>(&application);
    EXPECT_THROW_MSG(application.CreateForm(failing), EComponentError, "layout");
    EXPECT_EQ(failing, nullptr);
    // The two windows that were made; the failed one has left no trace.
    EXPECT_EQ(application.ComponentCount(), 2);
}

// A name is checked on its characters after the replacement of ill-formed bytes, and U+FFFD is no letter.
TEST(ComponentNames, FollowTheComponentNameRule) {
    EXPECT_TRUE(IsValidIdent("_Panel1"));
    EXPECT_TRUE(IsValidIdent("\xC3\xA9t\xC3\xA9"));
    // An Arabic-Indic digit, U+0663, is accepted behind the first character.
    EXPECT_TRUE(IsValidIdent("x\xD9\xA3"));
    EXPECT_FALSE(IsValidIdent("1x"));
    EXPECT_FALSE(IsValidIdent(""));
    // A letter number, a combining mark and a zero-width joiner: the reader takes them into a name, a component not.
    EXPECT_FALSE(IsValidIdent("\xE2\x85\xAB"));
    EXPECT_FALSE(IsValidIdent("e\xCC\x81"));
    // The literal is split because the b would otherwise be read as one more hexadecimal digit of
    // the escape.
    EXPECT_FALSE(IsValidIdent("a\xE2\x80\x8D"
                              "b"));
    for (const auto& c : IllFormedUtf8Cases()) {
        SCOPED_TRACE(c.Name);
        // The ill-formed bytes follow a valid name, so they alone can cause the refusal.
        EXPECT_FALSE(IsValidIdent("Panel" + c.Bytes));
    }
}
