/*
 * Keeps the edits that can be undone and redone, and joins small ones into runs. Record adds to
 * FDone and drops what was undone; TakeUndo and TakeRedo move one edit between the two lists and
 * hand it to the caller to apply. FUnits is the total text size held in both lists, and the oldest
 * edits go when it exceeds MaxUnits.
 */
#include "paneldesc/qt/MemoHistory.h"

#include <utility>

namespace {

std::size_t UnitsOf(const TMemoEdit& edit) { return edit.Removed.size() + edit.Inserted.size(); }

bool EndsWord(const std::u16string& text) {
    return !text.empty() && (text.back() == u' ' || text.back() == u'\n' || text.back() == u'\t');
}

} // namespace

void TMemoHistory::Record(TMemoEdit edit, TMemoEditKind kind) {
    for (const TMemoEdit& undone : FUndone) FUnits -= UnitsOf(undone);
    FUndone.clear();
    // An edit that does not fit cannot be undone, and the positions in older edits hold only for
    // the text before it, so the whole history goes.
    if (!Fits(UnitsOf(edit))) {
        Clear();
        return;
    }
    // Counted before joining, as the units are the same whether the edit is merged or stands
    // alone.
    FUnits += UnitsOf(edit);
    if (!JoinRun(edit, kind)) FDone.push_back(std::move(edit));
    FRunKind = kind;
    FRunOpen = kind != TMemoEditKind::Other;
    while (FUnits > MaxUnits) DropOldest();
}

bool TMemoHistory::JoinRun(const TMemoEdit& edit, TMemoEditKind kind) {
    if (!FRunOpen || kind != FRunKind || FDone.empty()) return false;
    TMemoEdit& last = FDone.back();
    switch (kind) {
    case TMemoEditKind::Typing:
        // A word typed is one change: the run ends after a blank or a line break.
        if (!edit.Removed.empty() || EndsWord(last.Inserted) || last.Start + last.Inserted.size() != edit.Start ||
            last.CaretAfter != edit.Start)
            return false;
        // The new text must begin where the last one ended: after "ca" at 5, a "t" joins only at
        // 7.
        last.Inserted += edit.Inserted;
        break;
    case TMemoEditKind::DeletingBack:
        if (!edit.Inserted.empty() || !last.Inserted.empty() || edit.Start + edit.Removed.size() != last.Start)
            return false;
        // Backspace goes leftwards, so the text is put in front: "d" removed at 7 and then "c" at
        // 6 become "cd" at 6.
        last.Removed.insert(0, edit.Removed);
        last.Start = edit.Start;
        break;
    case TMemoEditKind::DeletingForward:
        // Deleting forward leaves the start where it is, as the following text moves up to it.
        if (!edit.Inserted.empty() || !last.Inserted.empty() || edit.Start != last.Start) return false;
        last.Removed += edit.Removed;
        break;
    case TMemoEditKind::Other: return false;
    }
    // A joined run ends with the caret of its latest edit.
    last.CaretAfter = edit.CaretAfter;
    return true;
}

void TMemoHistory::Clear() {
    FDone.clear();
    FUndone.clear();
    FUnits = 0;
    FRunOpen = false;
}

void TMemoHistory::DropOldest() {
    FUnits -= UnitsOf(FDone.front());
    FDone.pop_front();
}

// Needs an edit in FDone. The edit only changes lists, so FUnits stays as it is, and the closed
// run keeps later typing from joining an older edit.
const TMemoEdit& TMemoHistory::TakeUndo() {
    FRunOpen = false;
    FUndone.push_back(std::move(FDone.back()));
    FDone.pop_back();
    return FUndone.back();
}

const TMemoEdit& TMemoHistory::TakeRedo() {
    FRunOpen = false;
    FDone.push_back(std::move(FUndone.back()));
    FUndone.pop_back();
    return FDone.back();
}
