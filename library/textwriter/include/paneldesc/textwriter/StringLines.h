#pragma once
// The lines of one string value: 64 units to a line, lines joined by " +" one level deeper.

#include "paneldesc/textwriter/TextLayout.h"

#include <cstring>

inline constexpr std::size_t UnitsPerLine = 64;
// The most that one unit of a string takes: "#" and five digits.
inline constexpr std::size_t MaxUnitText = 6;
// The most that one line of a string takes besides its indentation: 64 codes, " +" and CR LF.
inline constexpr std::size_t MaxLineText = UnitsPerLine * MaxUnitText + 4;

// Each line is given its room, lineRoom bytes and the indentation, at its start.
class TStringLines {
public:
    TStringLines(TTextBuffer& out, int level, std::size_t lineRoom)
        : FOut(out), FLevel(level + 1), FLineRoom(lineRoom), FLine(out.Room(lineRoom + 2 * IndentOf(FLevel) + 2)),
          FFirst(FLine) {}

    // Where the text of the line goes.
    char* Line() const { return FLine; }
    // Ends the full line, whose text ends at `end`, with " +" and begins the next one. A string of more than one
    // line begins on a line of its own, so the first break moves the first line below the property line.
    void Break(char* end) {
        if (FFirst) MoveFirstLine(end);
        end[0] = ' ';
        end[1] = '+';
        FOut.Commit(PutNewLine(end + 2, FLevel));
        FLine = FOut.Room(FLineRoom + IndentOf(FLevel));
    }
    void Finish(char* end) { FOut.Commit(end); }
    // Begins the first line on a line of its own before its text is there, for a string known to take more lines.
    void BeginOwnLine() {
        FLine = PutNewLine(FFirst, FLevel);
        FFirst = nullptr;
    }

private:
    void MoveFirstLine(char*& end) {
        const std::size_t shift = 2 + IndentOf(FLevel);
        std::memmove(FFirst + shift, FFirst, static_cast<std::size_t>(end - FFirst));
        FFirst[0] = '\r';
        FFirst[1] = '\n';
        std::memset(FFirst + 2, ' ', IndentOf(FLevel));
        end += shift;
        FFirst = nullptr;
    }

    TTextBuffer& FOut;
    const int FLevel;
    const std::size_t FLineRoom;
    char* FLine;
    char* FFirst;
};
