#pragma once
// What the memo's editor can undo and redo: the changes of the text, with the runs of typing and of deleting
// taken together as one change each, as far back as a bounded amount of text allows.

#include <cstddef>
#include <deque>
#include <string>

struct TMemoEdit {
    std::size_t Start = 0;
    std::u16string Removed, Inserted;
    std::size_t CaretBefore = 0, AnchorBefore = 0, CaretAfter = 0;
};

enum class TMemoEditKind { Typing, DeletingBack, DeletingForward, Other };

class TMemoHistory {
public:
    // The most code units of text that the history keeps, removed and inserted counted together.
    static constexpr std::size_t MaxUnits = std::size_t{16} << 20;

    // Whether a change of that many units may be recorded; a larger one empties the history instead.
    bool Fits(std::size_t units) const { return units <= MaxUnits; }
    void Record(TMemoEdit edit, TMemoEditKind kind);
    // The next change is recorded as one of its own, as after a move of the caret.
    void EndRun() { FRunOpen = false; }
    void Clear();
    bool CanUndo() const { return !FDone.empty(); }
    bool CanRedo() const { return !FUndone.empty(); }
    // The change to take back or to make again; it moves to the other list, and stays valid until the next
    // change of the history.
    const TMemoEdit& TakeUndo();
    const TMemoEdit& TakeRedo();

private:
    bool JoinRun(const TMemoEdit& edit, TMemoEditKind kind);
    void DropOldest();

    std::deque<TMemoEdit> FDone, FUndone;
    std::size_t FUnits = 0;
    TMemoEditKind FRunKind = TMemoEditKind::Other;
    bool FRunOpen = false;
};
