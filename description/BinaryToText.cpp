/*
 * Converts one binary object description, nested objects included, to its text form. Convert
 * checks the signature, WriteObject recurses through the objects, and WriteValue picks the writer
 * for a value by its code byte. They share one forward-moving reader and one text buffer, so the
 * reads must follow the order of the bytes. The names of the current object and property are
 * shared fields too, overwritten as the nesting goes on and kept for the error message. The target
 * gets a single write at the end, so a conversion that fails leaves it untouched.
 */
#include "BinaryToText.h"

#include "BinaryReader.h"
#include "FloatFormat.h"
#include "TextLayout.h"
#include "platform/AnsiCodePage.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Stream.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace {
constexpr int GeneralPrecision = 15;
constexpr std::size_t BinaryBytesPerLine = 32;
constexpr std::size_t BinaryChunk = 64 * 1024;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Caps only the room reserved in advance; the text itself may grow beyond it.
constexpr std::size_t MaxReservedText = 64 * 1024 * 1024;

[[noreturn]] void ThrowInvalidValue() { throw EReadError(Messages::SInvalidPropertyValue); }

// to_chars writes no closing zero, so the length comes from result.ptr. The longest value,
// -9223372036854775808, takes 20 characters.
void AppendInteger(std::string& out, std::int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

class TTextWriter {
public:
    explicit TTextWriter(TStream& source) : FReader(source) {
        // Room in front for the byte-order mark, so that the text goes to the target in one write.
        FText.reserve(EstimatedTextSize(source));
        FText.assign(ByteOrderMark.size(), '\0');
    }

    void Convert(TStream& target) {
        FReader.ReadSignature();
        WriteObject(0);
        std::size_t start = ByteOrderMark.size();
        // Whether the mark is needed is known only after the last name. Without it the write
        // starts behind the three placeholder bytes.
        if (FNeedsByteOrderMark) {
            FText.replace(0, ByteOrderMark.size(), ByteOrderMark);
            start = 0;
        }
        target.WriteBuffer(FText.data() + start, static_cast<std::int64_t>(FText.size() - start));
    }

private:
    // Reckons two text bytes for each byte left, plus 256: 1000 bytes reserve 2256. A stream that
    // is not in memory gets a flat 4096.
    static std::size_t EstimatedTextSize(TStream& source) {
        auto* memory = dynamic_cast<TMemoryStream*>(&source);
        if (!memory) return 4096;
        std::int64_t remaining = std::max<std::int64_t>(memory->Size() - memory->Position(), 0);
        return std::min<std::size_t>(2 * static_cast<std::size_t>(remaining) + 256, MaxReservedText);
    }

    // Objects, lists and collection items share one count, so mixed nesting is bounded too and
    // ends in EReadError instead of exhausting the stack. Each Enter needs its Leave on the normal
    // way out; after an exception the count no longer matters, as the writer is discarded.
    void Enter() {
        if (++FDepth > MaxNestingDepth) throw EReadError(Messages::SNestingTooDeep);
    }
    void Leave() { --FDepth; }

    // Object names, class names, property names and identifiers are written as UTF-8.
    void AppendName(std::string_view name) {
        if (IsAscii(name)) {
            FText += name;
            return;
        }
        // Set for ill-formed names as well, since their replacement characters are not ASCII
        // either.
        FNeedsByteOrderMark = true;
        if (IsWellFormedUtf8(name)) {
            FText += name;
            return;
        }
        // Ill-formed UTF-8 becomes U+FFFD, so that the text is always well-formed.
        FText += Utf16ToUtf8(Utf8ToUtf16(name));
    }

    void ReadShortStringInto(std::string& out) {
        out.clear();
        FReader.AppendBytes(out, FReader.ReadByte());
    }

    void WriteObject(int level);
    void WriteProperties(int level);
    void WriteValue(TValueType kind, int level);
    void WriteList(int level);
    void WriteCollection(int level);
    void WriteCollectionItem(std::uint8_t first, int level);
    void WriteSet();
    void WriteBinary(int level);
    void WriteNarrowString(std::uint64_t length, bool utf8, int level);
    void WriteWideString(int level);
    [[noreturn]] void ThrowBadValueCode(TValueType kind) const;

    TBinaryReader FReader;
    std::string FText;
    bool FNeedsByteOrderMark = false;
    int FDepth = 0;
    // A child object overwrites both names, so WriteObject must be done with them before it
    // descends.
    std::string FClassName;
    std::string FObjectName;
    std::string FPropertyName;
    // Scratch for the payload in hand, reused by the next value or name; nothing may be kept here
    // across a call that reads.
    std::string FBytes;
    std::u16string FUnits;
};

void TTextWriter::WriteObject(int level) {
    Enter();
    std::uint8_t flags = 0;
    std::int64_t childPosition = 0;
    // A first byte of F0 hex or more is a prefix whose low four bits are the flags. A smaller one
    // is already the length of the class name and must stay unread, hence the peek.
    if (FReader.PeekByte() >= 0xF0) {
        flags = FReader.ReadByte() & 0x0F;
        if (flags & ffChildPos) {
            // The position has a code byte of its own; a 64-bit integer is refused like the kinds
            // that are no integers.
            TValueType kind = FReader.ReadValueType();
            if (kind != TValueType::vaInt8 && kind != TValueType::vaInt16 && kind != TValueType::vaInt32)
                ThrowInvalidValue();
            childPosition = FReader.ReadIntegerPayload(kind);
        }
    }
    ReadShortStringInto(FClassName);
    ReadShortStringInto(FObjectName);

    AppendIndent(FText, level);
    // When both flags are set, inherited wins.
    FText += (flags & ffInherited) ? "inherited " : (flags & ffInline) ? "inline " : "object ";
    if (!FObjectName.empty()) {
        AppendName(FObjectName);
        FText += ": ";
    }
    AppendName(FClassName);
    if (flags & ffChildPos) {
        FText += " [";
        AppendInteger(FText, childPosition);
        FText += ']';
    }
    FText += "\r\n";
    // The message about a bad value code names the object, or its class when it has no name.
    if (FObjectName.empty()) FObjectName = FClassName;

    // WriteProperties consumes the 0 that ends the properties. The children follow up to a second
    // 0, which the loop only peeks at, because any other byte belongs to the child; it is consumed
    // after the loop.
    WriteProperties(level + 1);
    while (FReader.PeekByte() != 0) WriteObject(level + 1);
    FReader.ReadByte();
    AppendIndent(FText, level);
    FText += "end\r\n";
    Leave();
}

// Property lines at `level` up to the closing byte 0.
void TTextWriter::WriteProperties(int level) {
    for (;;) {
        std::uint8_t length = FReader.ReadByte();
        if (length == 0) return;
        FPropertyName.clear();
        FReader.AppendBytes(FPropertyName, length);
        AppendIndent(FText, level);
        AppendName(FPropertyName);
        FText += " = ";
        // The code byte is consumed here, so WriteValue starts at the payload.
        WriteValue(FReader.ReadValueType(), level);
        FText += "\r\n";
    }
}

void TTextWriter::ThrowBadValueCode(TValueType kind) const {
    throw EReadError(Format(Messages::SPropertyException,
                            {FObjectName, ".", FPropertyName, std::to_string(static_cast<unsigned>(kind))}));
}

void TTextWriter::WriteValue(TValueType kind, int level) {
    // There is no default case: a code that is not listed leaves the switch and reaches the throw
    // below it.
    switch (kind) {
    case TValueType::vaList: WriteList(level); return;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: AppendInteger(FText, FReader.ReadIntegerPayload(kind)); return;
    // Extended and double values get no suffix, so the text does not tell them apart; single,
    // currency and date values are marked with s, c and d.
    case TValueType::vaExtended: AppendFixedFloat(FText, FReader.ReadExtended()); return;
    case TValueType::vaDouble: AppendFixedFloat(FText, TExtended::FromDouble(FReader.ReadDouble())); return;
    case TValueType::vaSingle:
        AppendGeneralFloat(FText, TExtended::FromDouble(FReader.ReadSingle()), GeneralPrecision);
        FText += 's';
        return;
    case TValueType::vaCurrency:
        AppendGeneralInteger(FText, FReader.ReadInt64(), GeneralPrecision);
        FText += 'c';
        return;
    case TValueType::vaDate:
        AppendGeneralFloat(FText, TExtended::FromDouble(FReader.ReadDouble()), GeneralPrecision);
        FText += 'd';
        return;
    // The length takes one byte for vaString and four for the next two kinds.
    case TValueType::vaString: WriteNarrowString(FReader.ReadByte(), false, level); return;
    case TValueType::vaLString: WriteNarrowString(FReader.ReadUInt32(), false, level); return;
    case TValueType::vaUTF8String: WriteNarrowString(FReader.ReadUInt32(), true, level); return;
    case TValueType::vaWString: WriteWideString(level); return;
    case TValueType::vaIdent:
        ReadShortStringInto(FBytes);
        AppendName(FBytes);
        return;
    // Reached only for the value of a property: in a list this code is the end mark, at which
    // WriteList stops.
    case TValueType::vaNull: FText += "Null"; return;
    case TValueType::vaFalse: FText += "False"; return;
    case TValueType::vaTrue: FText += "True"; return;
    case TValueType::vaNil: FText += "nil"; return;
    case TValueType::vaBinary: WriteBinary(level); return;
    case TValueType::vaSet: WriteSet(); return;
    case TValueType::vaCollection: WriteCollection(level); return;
    }
    ThrowBadValueCode(kind);
}

void TTextWriter::WriteList(int level) {
    Enter();
    FText += '(';
    // The list has no count in front; vaNull ends it. The bracket follows the last element
    // directly, and an empty list gives ().
    for (TValueType kind = FReader.ReadValueType(); kind != TValueType::vaNull; kind = FReader.ReadValueType()) {
        AppendNewLine(FText, level + 1);
        WriteValue(kind, level + 1);
    }
    FText += ')';
    Leave();
}

void TTextWriter::WriteCollection(int level) {
    FText += '<';
    // The message about a bad value code names the innermost property being written.
    std::string outerProperty = FPropertyName;
    // A 0 in place of an item ends the collection. Any other byte is already the first code of the
    // item, so it is handed on.
    for (std::uint8_t first = FReader.ReadByte(); first != 0; first = FReader.ReadByte()) {
        WriteCollectionItem(first, level + 1);
        FPropertyName = outerProperty;
    }
    FText += '>';
}

void TTextWriter::WriteCollectionItem(std::uint8_t first, int level) {
    Enter();
    AppendNewLine(FText, level);
    FText += "item";
    auto kind = static_cast<TValueType>(first);
    // An item may carry an index before its properties: vaInt8, 5, vaList gives "item [5]".
    // Without an index the first byte must itself be vaList.
    if (kind == TValueType::vaInt8 || kind == TValueType::vaInt16 || kind == TValueType::vaInt32) {
        FText += " [";
        AppendInteger(FText, FReader.ReadIntegerPayload(kind));
        FText += ']';
        kind = FReader.ReadValueType();
    }
    if (kind != TValueType::vaList) ThrowInvalidValue();
    FText += "\r\n";
    // Also consumes the 0 that ends the item, so WriteCollection goes on at the next item or at
    // its own closing 0.
    WriteProperties(level + 1);
    AppendIndent(FText, level);
    FText += "end";
    Leave();
}

// Set members are stored in the system's ANSI code page; the text holds them in UTF-8 like the other names, with
// the byte-order mark when one is not ASCII, and the reader turns them back into the code page.
void TTextWriter::WriteSet() {
    FText += '[';
    bool first = true;
    for (;;) {
        ReadShortStringInto(FBytes);
        // An empty name ends the set: "one", "two" and an empty name give [one, two].
        if (FBytes.empty()) break;
        if (!first) FText += ", ";
        if (IsAscii(FBytes))
            AppendName(FBytes);
        else
            AppendName(Utf16ToUtf8(AnsiToUtf16(FBytes)));
        first = false;
    }
    FText += ']';
}

void TTextWriter::WriteBinary(int level) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    std::uint64_t remaining = FReader.ReadUInt32();
    // Up to 31 bytes stay on the line of the property, as in {0A1B}; 40 bytes make a line of 32
    // and a line of 8.
    const bool ownLines = remaining >= BinaryBytesPerLine;
    // Starts out full, so that the first byte opens a line. The count runs on from chunk to chunk.
    std::size_t onLine = BinaryBytesPerLine;
    FText += '{';
    // In chunks, so that a length that the source does not hold allocates no more than the bytes that are there.
    while (remaining > 0) {
        std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, BinaryChunk));
        FBytes.clear();
        FReader.AppendBytes(FBytes, chunk);
        remaining -= chunk;
        for (char c : FBytes) {
            if (ownLines && onLine == BinaryBytesPerLine) {
                AppendNewLine(FText, level + 1);
                onLine = 0;
            }
            auto byte = static_cast<unsigned char>(c);
            char pair[2] = {HexDigits[byte >> 4], HexDigits[byte & 0x0F]};
            FText.append(pair, 2);
            ++onLine;
        }
    }
    FText += '}';
}

void TTextWriter::WriteNarrowString(std::uint64_t length, bool utf8, int level) {
    FBytes.clear();
    FReader.AppendBytes(FBytes, length);
    // Pure ASCII is passed on as it is, whichever encoding was declared, without the detour
    // through UTF-16.
    if (IsAscii(FBytes)) {
        AppendStringValue(FText, std::string_view(FBytes), level);
        return;
    }
    // AppendUtf8ToUtf16 appends, so the units of the previous string must go first.
    FUnits.clear();
    if (utf8)
        AppendUtf8ToUtf16(FUnits, FBytes);
    else
        FUnits = AnsiToUtf16(FBytes);
    AppendStringValue(FText, std::u16string_view(FUnits), level);
}

void TTextWriter::WriteWideString(int level) {
    // Counts UTF-16 units, not bytes, and is held in 64 bits so that 2 * count cannot overflow.
    std::uint64_t count = FReader.ReadUInt32();
    FBytes.clear();
    FReader.AppendBytes(FBytes, 2 * count);
    // Sized only after the bytes have arrived, so a count that the source does not hold fails
    // before this allocates. The units are stored low byte first: 42 30 becomes 3042 hex.
    FUnits.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        FUnits[i] = static_cast<char16_t>(static_cast<unsigned char>(FBytes[2 * i]) |
                                          (static_cast<unsigned char>(FBytes[2 * i + 1]) << 8));
    AppendStringValue(FText, std::u16string_view(FUnits), level);
}
} // namespace

// A writer holds the state of a single conversion, so each call makes its own.
void ConvertBinaryToText(TStream& source, TStream& target) {
    TTextWriter writer(source);
    writer.Convert(target);
}
