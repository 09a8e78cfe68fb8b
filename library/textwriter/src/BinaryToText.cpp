#include "paneldesc/textwriter/BinaryToText.h"

#include "paneldesc/binary/BinaryReader.h"
#include "paneldesc/core/AnsiCodePage.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Stream.h"
#include "paneldesc/core/Unicode.h"
#include "paneldesc/core/VectorLevel.h"
#include "paneldesc/numbers/FloatFormat.h"
#include "paneldesc/textwriter/TextLayout.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <string>
#include <string_view>

namespace {
constexpr int GeneralPrecision = 15;
constexpr std::size_t BinaryBytesPerLine = 32;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t MaxReservedText = 64 * 1024 * 1024;
constexpr std::size_t MaxShortString = 255;

[[noreturn]] void ThrowInvalidValue() { throw EReadError(Messages::SInvalidPropertyValue); }

// A name that holds a control character could not read back as the same name: a line break within it would
// end its line, so the text would say something else.
void CheckName(std::string_view name) {
    if (HasControlByte(name.data(), name.size())) throw EReadError(Messages::SInvalidImage);
}

// Appends a literal with stores of a known size, without a call.
template <std::size_t N> void AppendLiteral(TTextBuffer& out, const char (&text)[N]) {
    char* p = out.Room(N - 1);
    std::memcpy(p, text, N - 1);
    out.Commit(p + (N - 1));
}

// The bytes of a piece of at most 8 bytes in a word, as a little-endian store lays them out.
constexpr std::uint64_t PackedWord(std::string_view piece) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < piece.size(); ++i)
        bits |= std::uint64_t(static_cast<unsigned char>(piece[i])) << (8 * i);
    return bits;
}

// Stores the word of a fixed kind as PutLiteral stores a literal, the word put together at compile time; may store
// up to 8 bytes in all.
template <TValueType Kind> char* PutFixedWord(char* p) {
    constexpr std::string_view word = FixedWordOf(Kind);
    static_assert(!word.empty() && word.size() <= 8);
    constexpr std::uint64_t packed = PackedWord(word);
    StoreWord(p, packed);
    return p + word.size();
}

template <TValueType Kind> void AppendFixedWord(TTextBuffer& out) {
    out.Commit(PutFixedWord<Kind>(out.Room(FixedWordOf(Kind).size())));
}

// Where a name stands in the text, for the message about a bad value code; a name that was not written as it
// stands keeps its own bytes.
struct TNameRef {
    std::size_t Offset = 0;
    std::size_t Length = 0;
    bool Kept = false;
    std::string Bytes;
};

// The bytes matter only for a name that was not written as it stands, so only such a name copies them.
void CopyNameRef(TNameRef& to, const TNameRef& from) {
    to.Offset = from.Offset;
    to.Length = from.Length;
    to.Kept = from.Kept;
    if (from.Kept) to.Bytes = from.Bytes;
}

class TTextWriter {
public:
    // The source is read in place unless the text goes into it too.
    TTextWriter(TStream& source, TStream& target)
        : FText(EstimatedTextSize(source), AppendTarget(target)), FReader(source, &source != &target) {
        // Room in front for the byte-order mark, so that the text goes to the target in one write.
        if (!FText.InPlace()) FText.Append(std::string_view("\0\0\0", ByteOrderMark.size()));
    }

    void Convert(TStream& target) {
        FReader.ReadSignature();
        WriteObject(0);
        if (FText.InPlace()) {
            // Only a name outside ASCII needs the mark, so moving the text for it is rare.
            if (FNeedsByteOrderMark) FText.Prepend(ByteOrderMark);
            FText.Settle();
            return;
        }
        char* text = FText.Data();
        std::size_t start = ByteOrderMark.size();
        if (FNeedsByteOrderMark) {
            std::copy(ByteOrderMark.begin(), ByteOrderMark.end(), text);
            start = 0;
        }
        target.WriteBuffer(text + start, static_cast<std::int64_t>(FText.Size() - start));
    }

private:
    // A memory stream whose text goes at its end is written in place; a target with content behind its position
    // gets the text in one write, so that a failure leaves that content as it was.
    static TMemoryStream* AppendTarget(TStream& target) {
        auto* memory = dynamic_cast<TMemoryStream*>(&target);
        return memory && memory->Position() == memory->Size() ? memory : nullptr;
    }

    static std::size_t EstimatedTextSize(TStream& source) {
        auto* memory = dynamic_cast<TMemoryStream*>(&source);
        if (!memory) return 4096;
        std::int64_t remaining = std::max<std::int64_t>(memory->Size() - memory->Position(), 0);
        return std::min<std::size_t>(2 * static_cast<std::size_t>(remaining) + 256, MaxReservedText);
    }

    void Enter() {
        if (++FDepth > MaxNestingDepth) throw EReadError(Messages::SNestingTooDeep);
    }
    void Leave() { --FDepth; }

    // Object names, class names, property names and identifiers are written as UTF-8; NameReadSlack readable
    // bytes follow the name. Returns the end.
    char* PutName(char* p, std::string_view name) {
        if (PutPaddedName(p, name.data(), name.size(), FVectors)) return p + name.size();
        return PutMarkedName(p, name);
    }
    // The same for a name that was not written as it stands.
    char* PutMarkedName(char* p, std::string_view name) {
        CheckName(name);
        FNeedsByteOrderMark = true;
        if (IsWellFormedUtf8(name)) return p + name.size();
        // Ill-formed UTF-8 becomes U+FFFD, so that the text is always well-formed.
        std::string repaired = Utf16ToUtf8(Utf8ToUtf16(name));
        FText.Commit(p);
        FText.Append(repaired);
        return FText.Room(0);
    }
    void AppendName(std::string_view name) {
        char* p = FText.Room(name.size());
        FText.Commit(PutName(p, name));
    }
    // A name in memory of its own, which no slack follows.
    void AppendUnpaddedName(std::string_view name) {
        char* p = FText.Room(name.size());
        std::uint64_t bits = 0;
        char* end = PutBytes(p, name.data(), name.size(), bits);
        FText.Commit(HasHighBit(bits) ? PutMarkedName(p, name) : end);
    }
    // Writes the name and records where it stands.
    void AppendNameRef(std::string_view name, TNameRef& ref) {
        ref.Offset = FText.Size();
        char* p = FText.Room(name.size());
        if (PutPaddedName(p, name.data(), name.size(), FVectors)) {
            FText.Commit(p + name.size());
            ref.Length = name.size();
            ref.Kept = false;
            return;
        }
        FText.Commit(PutMarkedName(p, name));
        ref.Length = FText.Size() - ref.Offset;
        ref.Kept = ref.Length != name.size() || std::string_view(FText.Data() + ref.Offset, ref.Length) != name;
        if (ref.Kept) ref.Bytes.assign(name);
    }
    std::string NameOf(const TNameRef& ref) {
        return ref.Kept ? ref.Bytes : std::string(FText.Data() + ref.Offset, ref.Length);
    }

    std::string_view ReadShortString() { return FReader.ReadView(FReader.ReadByte()); }

    void WriteObject(int level);
    void WriteProperties(int level);
    void WriteValue(TValueType kind, int level);
    [[gnu::noinline]] void WriteList(int level);
    [[gnu::noinline]] void WriteCollection(int level);
    void WriteCollectionItem(std::uint8_t first, int level);
    [[gnu::noinline]] void WriteSet();
    [[gnu::noinline]] void WriteBinary(int level);
    [[gnu::noinline]] void WriteNarrowString(std::uint64_t length, bool utf8, int level);
    [[gnu::noinline]] void WriteWideString(int level);
    [[gnu::noinline]] void WriteExtended();
    [[gnu::noinline]] void WriteDouble();
    [[gnu::noinline]] void WriteSingle();
    [[gnu::noinline]] void WriteDate();
    [[gnu::noinline]] void WriteCurrency();
    [[gnu::noinline]] void WriteIdent();
    void WriteFixedFloat(const TExtended& value);
    void WriteGeneralFloat(const TExtended& value, char suffix);
    std::string_view ReadLong(std::uint64_t length);
    [[noreturn, gnu::noinline]] void ThrowBadValueCode(TValueType kind);

    // The text's room is reckoned from the source before the reader takes it.
    TTextBuffer FText;
    TBinaryReader FReader;
    // Whether names are copied with SSE2, at the vector level in force when the conversion began.
    const TVectorLevel FLevel = ActiveVectorLevel();
    const bool FVectors = FLevel >= TVectorLevel::vlSse2;
    const TStringKernels& FKernels = StringKernelsOf(FLevel);
    bool FNeedsByteOrderMark = false;
    int FDepth = 0;
    TNameRef FObjectName;
    TNameRef FPropertyName;
    std::string FBytes;
};

void TTextWriter::WriteObject(int level) {
    Enter();
    std::uint8_t flags = 0;
    std::int64_t childPosition = 0;
    if (FReader.PeekByte() >= 0xF0) {
        flags = FReader.ReadByte() & 0x0F;
        if (flags & ffChildPos) {
            TValueType kind = FReader.ReadValueType();
            if (!IsSmallIntegerKind(kind)) ThrowInvalidValue();
            childPosition = FReader.ReadIntegerPayload(kind);
        }
    }
    // The class name is read before the object name, but written after it.
    std::string_view className = ReadShortString();
    char classBytes[MaxShortString + NameReadSlack];
    std::copy(className.begin(), className.end(), classBytes);
    className = std::string_view(classBytes, className.size());
    std::string_view objectName = ReadShortString();

    AppendIndent(FText, level);
    if (flags & ffInherited)
        AppendLiteral(FText, "inherited ");
    else if (flags & ffInline)
        AppendLiteral(FText, "inline ");
    else
        AppendLiteral(FText, "object ");
    TNameRef classRef;
    if (!objectName.empty()) {
        AppendNameRef(objectName, FObjectName);
        AppendLiteral(FText, ": ");
        AppendName(className);
    } else {
        // The message about a bad value code names the object, or its class when it has no name.
        AppendNameRef(className, FObjectName);
    }
    if (flags & ffChildPos) {
        AppendLiteral(FText, " [");
        AppendInteger(FText, childPosition);
        FText.Append(']');
    }
    AppendLiteral(FText, "\r\n");

    WriteProperties(level + 1);
    while (FReader.PeekByte() != 0) WriteObject(level + 1);
    FReader.ReadByte();
    AppendIndent(FText, level);
    AppendLiteral(FText, "end\r\n");
    Leave();
}

// Property lines at `level` up to the closing byte 0.
void TTextWriter::WriteProperties(int level) {
    // Room for the line of a property with a value of a fixed kind or an identifier, so that such a line is
    // written through one pointer.
    constexpr std::size_t ValueRoom = MaxShortString + 2;
    for (;;) {
        std::uint8_t length = FReader.ReadByte();
        if (length == 0) return;
        std::string_view name = FReader.ReadView(length);
        char* p = FText.Room(IndentOf(level) + length + 3 + ValueRoom);
        p = PutIndent(p, level);
        FPropertyName.Offset = static_cast<std::size_t>(p - FText.Data());
        FPropertyName.Length = length;
        static_assert(TBinaryReader::ViewSlack >= NameReadSlack);
        if (PutPaddedName(p, name.data(), name.size(), FVectors)) {
            p += name.size();
            FPropertyName.Kept = false;
        } else {
            FText.Commit(FText.Data() + FPropertyName.Offset);
            AppendNameRef(name, FPropertyName);
            p = FText.Room(3 + ValueRoom);
        }
        p = PutLiteral(p, " = ");
        TValueType kind = FReader.ReadValueType();
        switch (kind) {
        case TValueType::vaInt8: p = PutInteger(p, FReader.ReadInt8()); break;
        case TValueType::vaInt16: p = PutInteger(p, FReader.ReadInt16()); break;
        case TValueType::vaInt32: p = PutInteger(p, FReader.ReadInt32()); break;
        case TValueType::vaInt64: p = PutInteger(p, FReader.ReadInt64()); break;
        case TValueType::vaFalse: p = PutFixedWord<TValueType::vaFalse>(p); break;
        case TValueType::vaTrue: p = PutFixedWord<TValueType::vaTrue>(p); break;
        case TValueType::vaNil: p = PutFixedWord<TValueType::vaNil>(p); break;
        case TValueType::vaNull: p = PutFixedWord<TValueType::vaNull>(p); break;
        case TValueType::vaIdent: p = PutName(p, ReadShortString()); break;
        default:
            FText.Commit(p);
            WriteValue(kind, level);
            p = FText.Room(2);
            break;
        }
        FText.Commit(PutLiteral(p, "\r\n"));
    }
}

void TTextWriter::ThrowBadValueCode(TValueType kind) {
    throw EReadError(Format(Messages::SPropertyException, {NameOf(FObjectName), ".", NameOf(FPropertyName),
                                                           std::to_string(static_cast<unsigned>(kind))}));
}

void TTextWriter::WriteFixedFloat(const TExtended& value) {
    FText.Commit(PutFixedFloat(FText.Room(MaxFloatText), value));
}

// The general form with 15 digits and the kind's suffix letter.
void TTextWriter::WriteGeneralFloat(const TExtended& value, char suffix) {
    char* p = PutGeneralFloat(FText.Room(MaxFloatText + 1), value, GeneralPrecision);
    *p++ = suffix;
    FText.Commit(p);
}

// Each kind but the smallest has a function of its own, so that the dispatch itself keeps no registers and needs
// no frame.
void TTextWriter::WriteValue(TValueType kind, int level) {
    switch (kind) {
    case TValueType::vaList: WriteList(level); return;
    case TValueType::vaInt8: AppendInteger(FText, FReader.ReadInt8()); return;
    case TValueType::vaInt16: AppendInteger(FText, FReader.ReadInt16()); return;
    case TValueType::vaInt32: AppendInteger(FText, FReader.ReadInt32()); return;
    case TValueType::vaInt64: AppendInteger(FText, FReader.ReadInt64()); return;
    case TValueType::vaExtended: WriteExtended(); return;
    case TValueType::vaDouble: WriteDouble(); return;
    case TValueType::vaSingle: WriteSingle(); return;
    case TValueType::vaCurrency: WriteCurrency(); return;
    case TValueType::vaDate: WriteDate(); return;
    case TValueType::vaString: WriteNarrowString(FReader.ReadByte(), false, level); return;
    case TValueType::vaLString: WriteNarrowString(FReader.ReadUInt32(), false, level); return;
    case TValueType::vaUTF8String: WriteNarrowString(FReader.ReadUInt32(), true, level); return;
    case TValueType::vaWString: WriteWideString(level); return;
    case TValueType::vaIdent: WriteIdent(); return;
    case TValueType::vaNull: AppendFixedWord<TValueType::vaNull>(FText); return;
    case TValueType::vaFalse: AppendFixedWord<TValueType::vaFalse>(FText); return;
    case TValueType::vaTrue: AppendFixedWord<TValueType::vaTrue>(FText); return;
    case TValueType::vaNil: AppendFixedWord<TValueType::vaNil>(FText); return;
    case TValueType::vaBinary: WriteBinary(level); return;
    case TValueType::vaSet: WriteSet(); return;
    case TValueType::vaCollection: WriteCollection(level); return;
    }
    ThrowBadValueCode(kind);
}

void TTextWriter::WriteExtended() { WriteFixedFloat(FReader.ReadExtended()); }

void TTextWriter::WriteDouble() { WriteFixedFloat(TExtended::FromDouble(FReader.ReadDouble())); }

void TTextWriter::WriteSingle() { WriteGeneralFloat(TExtended::FromDouble(FReader.ReadSingle()), 's'); }

void TTextWriter::WriteDate() { WriteGeneralFloat(TExtended::FromDouble(FReader.ReadDouble()), 'd'); }

void TTextWriter::WriteCurrency() {
    char* p = PutGeneralInteger(FText.Room(MaxFloatText + 1), FReader.ReadInt64(), GeneralPrecision);
    *p++ = 'c';
    FText.Commit(p);
}

void TTextWriter::WriteIdent() { AppendName(ReadShortString()); }

void TTextWriter::WriteList(int level) {
    Enter();
    FText.Append('(');
    for (TValueType kind = FReader.ReadValueType(); kind != TValueType::vaNull; kind = FReader.ReadValueType()) {
        AppendNewLine(FText, level + 1);
        WriteValue(kind, level + 1);
    }
    FText.Append(')');
    Leave();
}

void TTextWriter::WriteCollection(int level) {
    Enter();
    FText.Append('<');
    // The message about a bad value code names the innermost property being written.
    TNameRef outerProperty;
    CopyNameRef(outerProperty, FPropertyName);
    for (std::uint8_t first = FReader.ReadByte(); first != 0; first = FReader.ReadByte()) {
        WriteCollectionItem(first, level + 1);
        CopyNameRef(FPropertyName, outerProperty);
    }
    FText.Append('>');
    Leave();
}

void TTextWriter::WriteCollectionItem(std::uint8_t first, int level) {
    Enter();
    AppendNewLine(FText, level);
    AppendLiteral(FText, "item");
    auto kind = static_cast<TValueType>(first);
    if (IsSmallIntegerKind(kind)) {
        AppendLiteral(FText, " [");
        AppendInteger(FText, FReader.ReadIntegerPayload(kind));
        FText.Append(']');
        kind = FReader.ReadValueType();
    }
    if (kind != TValueType::vaList) ThrowInvalidValue();
    AppendLiteral(FText, "\r\n");
    WriteProperties(level + 1);
    AppendIndent(FText, level);
    AppendLiteral(FText, "end");
    Leave();
}

// Set members are stored in the system's ANSI code page; the text holds them in UTF-8 like the other names, with
// the byte-order mark when one is not ASCII, and the reader turns them back into the code page.
void TTextWriter::WriteSet() {
    FText.Append('[');
    bool first = true;
    for (;;) {
        std::string_view member = ReadShortString();
        if (member.empty()) break;
        char* p = FText.Room(member.size() + 2);
        if (!first) p = PutLiteral(p, ", ");
        if (PutPaddedName(p, member.data(), member.size(), FVectors)) {
            FText.Commit(p + member.size());
        } else {
            CheckName(member);
            FText.Commit(p);
            AppendUnpaddedName(Utf16ToUtf8(AnsiToUtf16(member)));
        }
        first = false;
    }
    FText.Append(']');
}

// The two hexadecimal digits of each byte value.
constexpr auto HexPairs = [] {
    constexpr char Digits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (int i = 0; i < 256; ++i) {
        pairs[2 * i] = Digits[i >> 4];
        pairs[2 * i + 1] = Digits[i & 0x0F];
    }
    return pairs;
}();

#if defined(__SSE2__)
// The hexadecimal digits of 16 bytes: a nibble n becomes '0' + n, and 7 more from 10 up, which reaches 'A'.
inline __m128i HexDigits(__m128i nibbles) {
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8(7));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
}
#endif

// Stores the two hexadecimal digits of each of the count bytes at b.
char* PutHex(char* p, const unsigned char* b, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(0x0F);
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i high = HexDigits(_mm_and_si128(_mm_srli_epi16(bytes, 4), low));
        const __m128i lowDigits = HexDigits(_mm_and_si128(bytes, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 2 * i), _mm_unpacklo_epi8(high, lowDigits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 2 * i + 16), _mm_unpackhi_epi8(high, lowDigits));
    }
#endif
    for (; i < count; ++i) std::memcpy(p + 2 * i, &HexPairs[2 * b[i]], 2);
    return p + 2 * count;
}

void TTextWriter::WriteBinary(int level) {
    std::uint64_t remaining = FReader.ReadUInt32();
    const bool ownLines = remaining >= BinaryBytesPerLine;
    const std::size_t lineRoom = IndentOf(level + 1) + 2 + 2 * BinaryBytesPerLine;
    std::size_t onLine = BinaryBytesPerLine;
    FText.Append('{');
    // Piece by piece as the reader holds them, so that a length that the source does not hold allocates nothing.
    while (remaining > 0) {
        auto most = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, TBinaryReader::MaxView));
        std::string_view bytes = FReader.ReadSome(most);
        remaining -= bytes.size();
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* end = b + bytes.size();
        while (b < end) {
            char* p = FText.Room(lineRoom);
            if (onLine == BinaryBytesPerLine) {
                if (ownLines) p = PutNewLine(p, level + 1);
                onLine = 0;
            }
            std::size_t count = std::min<std::size_t>(BinaryBytesPerLine - onLine, static_cast<std::size_t>(end - b));
            FText.Commit(PutHex(p, b, count));
            b += count;
            onLine += count;
        }
    }
    FText.Append('}');
}

// The bytes of a string whose length the source declares: in the reader's buffer when they fit there, else
// gathered as they arrive. Either way readable bytes follow them, as the string layout needs.
std::string_view TTextWriter::ReadLong(std::uint64_t length) {
    static_assert(TBinaryReader::ViewSlack >= StringReadSlack);
    if (length <= TBinaryReader::MaxView) return FReader.ReadView(static_cast<std::size_t>(length));
    FBytes.clear();
    FReader.AppendBytes(FBytes, length);
    FBytes.append(StringReadSlack, '\0');
    return std::string_view(FBytes).substr(0, FBytes.size() - StringReadSlack);
}

void TTextWriter::WriteNarrowString(std::uint64_t length, bool utf8, int level) {
    std::string_view bytes = ReadLong(length);
    // Most short strings are ASCII that stands between apostrophes as it is; UTF-8 strings seldom are.
    if (!utf8 && AppendQuotedString(FText, bytes)) return;
    if (utf8) {
        AppendStringValue(FText, bytes, TStringCoding::Utf8, level, FKernels);
        return;
    }
    if (IsAscii(bytes)) {
        AppendStringValue(FText, bytes, TStringCoding::Ascii, level, FKernels);
        return;
    }
    AppendStringValue(FText, std::u16string_view(AnsiToUtf16(bytes)), level, FKernels);
}

void TTextWriter::WriteWideString(int level) {
    std::uint64_t count = FReader.ReadUInt32();
    AppendStringValue(FText, ReadLong(2 * count), TStringCoding::Utf16Le, level, FKernels);
}
} // namespace

void ConvertBinaryToText(TStream& source, TStream& target) {
    TTextWriter writer(source, target);
    writer.Convert(target);
}
