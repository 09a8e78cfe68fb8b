/*
 * Moves a reader past one value whose kind byte has already been read, leaving it at the first
 * byte behind the value. Values that contain others are tracked on a vector of frames instead of
 * by recursion, so deep nesting costs no call stack and can be limited. SkipValue keeps serving
 * the innermost frame until none is left; unknown kinds and truncated data raise EReadError.
 */
#include "paneldesc/binary/SkipValue.h"

#include "paneldesc/binary/BinaryReader.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"

#include <vector>

namespace {

// The innermost open container decides how the next byte is read: as a value kind in List, as the
// start of an item in Items, as the length of a property name in ItemProperties. A zero byte
// closes the latter two, vaNull closes a List.
enum class TFrame : std::uint8_t { List, Items, ItemProperties };

// Skips by reading, so missing bytes are noticed. A count of 10000 is read as 4096, 4096 and 1808.
void SkipBytes(TBinaryReader& reader, std::uint64_t count) {
    char buffer[4096];
    while (count > 0) {
        std::size_t piece = count < sizeof buffer ? static_cast<std::size_t>(count) : sizeof buffer;
        reader.ReadBytes(buffer, piece);
        count -= piece;
    }
}

// Skips a value without inner values, or opens the frame of one that has them.
void SkipOrOpen(TBinaryReader& reader, TValueType kind, std::vector<TFrame>& frames) {
    switch (kind) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil: return;
    // Containers leave the switch with break to reach the depth test below; the other kinds
    // return.
    case TValueType::vaList: frames.push_back(TFrame::List); break;
    case TValueType::vaCollection: frames.push_back(TFrame::Items); break;
    case TValueType::vaInt8: SkipBytes(reader, 1); return;
    case TValueType::vaInt16: SkipBytes(reader, 2); return;
    case TValueType::vaInt32:
    case TValueType::vaSingle: SkipBytes(reader, 4); return;
    case TValueType::vaInt64:
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaDouble: SkipBytes(reader, 8); return;
    case TValueType::vaExtended: SkipBytes(reader, 10); return;
    case TValueType::vaString:
    case TValueType::vaIdent: SkipBytes(reader, reader.ReadByte()); return;
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String: SkipBytes(reader, reader.ReadUInt32()); return;
    // Doubled in 64 bits, since 0x80000000 units would wrap to 0 bytes in 32.
    case TValueType::vaWString: SkipBytes(reader, 2 * std::uint64_t(reader.ReadUInt32())); return;
    case TValueType::vaSet:
        while (std::uint8_t length = reader.ReadByte()) SkipBytes(reader, length);
        return;
    default: throw EReadError(Messages::SInvalidImage);
    }
    if (frames.size() > MaxNestingDepth) throw EReadError(Messages::SNestingTooDeep);
}

void SkipItemStart(TBinaryReader& reader, std::vector<TFrame>& frames) {
    auto kind = reader.ReadValueType();
    // An item may carry an integer before its property list; it is read and dropped.
    if (IsIntegerKind(kind)) {
        reader.ReadIntegerPayload(kind);
        kind = reader.ReadValueType();
    }
    if (kind != TValueType::vaList) throw EReadError(Messages::SInvalidImage);
    frames.push_back(TFrame::ItemProperties);
    if (frames.size() > MaxNestingDepth) throw EReadError(Messages::SNestingTooDeep);
}

} // namespace

void SkipValue(TBinaryReader& reader, TValueType kind) {
    std::vector<TFrame> frames;
    SkipOrOpen(reader, kind, frames);
    while (!frames.empty()) {
        switch (frames.back()) {
        case TFrame::List: {
            auto next = reader.ReadValueType();
            // Tested before SkipOrOpen, which would accept vaNull as a value and leave the list
            // open.
            if (next == TValueType::vaNull)
                frames.pop_back();
            else
                SkipOrOpen(reader, next, frames);
            break;
        }
        case TFrame::Items:
            // Only peeked at, because a byte other than zero belongs to the next item and
            // SkipItemStart has to read it.
            if (reader.PeekByte() == 0) {
                reader.ReadByte();
                frames.pop_back();
            } else {
                SkipItemStart(reader, frames);
            }
            break;
        case TFrame::ItemProperties:
            if (reader.PeekByte() == 0) {
                reader.ReadByte();
                frames.pop_back();
            } else {
                reader.ReadShortString();
                // A container opened here is finished first; the loop then returns to this frame
                // for the next property.
                SkipOrOpen(reader, reader.ReadValueType(), frames);
            }
            break;
        }
    }
}
