/*
 * Checks the binary form from both sides: the bytes that the writer picks for integers, strings,
 * identifiers and headers, what the reader makes of bytes and where it fails, and how doubles pass
 * through the ten-byte extended format. Expectations are mostly literal bytes, a value's kind
 * first and its content after it, low byte first. Where two routes must agree, such as checked and
 * reserved writing or buffered and in-place reading, the same data goes through both and the
 * results are compared.
 */
#include "TestSupport.h"
#include "paneldesc/binary/BinaryReader.h"
#include "paneldesc/binary/BinaryWriter.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Unicode.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

TEST(TBinaryWriter, IntegerKindIsTheSmallestThatHoldsTheValue) {
    struct Case {
        std::int64_t value;
        std::string bytes;
    };
    // The rows sit at the edges of the kinds. 127 and -128 still fit one byte (kind 2), 128 needs
    // two (kind 3), -32769 is one below the two-byte range and takes four (kind 4), and 2147483648
    // is one above the four-byte range and takes eight (kind 19). 16744448 is 0x00FF8000, hence 00
    // 80 FF 00.
    const Case cases[] = {
        {127, Bytes({2, 0x7F})},
        {-128, Bytes({2, 0x80})},
        {128, Bytes({3, 0x80, 0})},
        {-32769, Bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
        {16744448, Bytes({4, 0x00, 0x80, 0xFF, 0x00})},
        {2147483648LL, Bytes({19, 0, 0, 0, 0x80, 0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TBinaryWriter writer;
        writer.WriteInteger(c.value);
        EXPECT_EQ(writer.Bytes(), c.bytes);
        TBinaryWriter reserved;
        // The Put forms rely on room made beforehand, so Reserve comes first.
        reserved.Reserve(TBinaryWriter::PropertyRoom);
        reserved.PutInteger(c.value);
        EXPECT_EQ(reserved.Bytes(), c.bytes);
    }
}

namespace {

// Collects what is written to it; being no memory stream, it takes the writer's chunks one by one.
class TCollectingStream : public TStream {
public:
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void* buffer, std::int64_t count) override {
        Bytes.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
        // Reports the full count, so that the writer sees no short write.
        return count;
    }
    // Ignores its arguments: as data is only appended, the end is also the place of the next
    // write.
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return static_cast<std::int64_t>(Bytes.size()); }
    // Inside this class the name means this string and hides the helper function Bytes.
    std::string Bytes;
};

} // namespace

// The reserved forms write what the checked ones write, at every edge of the integer kinds and wherever the chunk
// runs out, in memory, to a stream and in place at the end of a memory stream.
TEST(TBinaryWriter, ReservedWritesMatchTheCheckedOnes) {
    std::vector<std::int64_t> values;
    // An edge gives values around both its signs: 128 gives 126 to 129 and -130 to -127, which
    // covers the last value of a kind and the first of the next. The edge 0 gives -2 to 1 twice,
    // which does no harm.
    for (std::int64_t edge : {std::int64_t(0), std::int64_t(128), std::int64_t(32768), std::int64_t(2147483648)})
        for (std::int64_t step : {-2, -1, 0, 1}) values.insert(values.end(), {edge + step, -edge + step});
    values.insert(values.end(), {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()});
    // The lengths are 0, 4, 16, 17, 255 and 300. A one-byte length can state 255 at most, so the
    // last name is too long for it, and both forms must treat it alike.
    const std::string names[] = {
        "", "Left", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", std::string(255, 'n'), std::string(300, 'm')};
    // Writes 400 rounds of 34 values, 13,600 pairs of a name and an integer, in the same order for
    // either form. The name changes with the round, so pairs of different sizes meet the ends of
    // the chunks.
    auto write = [&](TBinaryWriter& writer, bool reserved) {
        for (int round = 0; round < 400; ++round)
            for (std::int64_t value : values) {
                const std::string& name = names[static_cast<std::size_t>(round) % std::size(names)];
                if (reserved) {
                    // Made anew for each pair: the room has to cover a length byte, up to 255
                    // bytes of name and the integer.
                    writer.Reserve(TBinaryWriter::PropertyRoom);
                    // Every other pass over the names, one that fits is put from memory readable ahead of it.
                    if ((round / std::size(names)) % 2 == 1 && name.size() <= 255) {
                        // With six names, rounds 6 to 10 come here, while round 11 has the name of
                        // 300 bytes and takes the other branch. The padding lies in the same
                        // string behind the name, so the writer may read past the name's end
                        // without leaving owned memory. The view is cut back to the name, so the
                        // padding must not show up in the output.
                        const std::string padded = name + std::string(TBinaryWriter::ShortReadAhead, '\0');
                        writer.PutShortStringReadAhead(std::string_view(padded).substr(0, name.size()));
                    } else {
                        writer.PutShortString(name);
                    }
                    writer.PutInteger(value);
                } else {
                    writer.WriteShortString(name);
                    writer.WriteInteger(value);
                }
            }
    };
    TBinaryWriter checked;
    write(checked, false);
    // The checked output is the measure for the three reserved runs below.
    const std::string expected = checked.Bytes();
    TBinaryWriter inMemory;
    write(inMemory, true);
    EXPECT_EQ(inMemory.Bytes(), expected);
    TCollectingStream target;
    {
        TBinaryWriter toStream(target);
        write(toStream, true);
        // Hands over what the last, partly filled chunk still holds, before the target is
        // compared.
        toStream.Flush();
    }
    EXPECT_EQ(target.Bytes, expected);
    TMemoryStream memory;
    {
        TBinaryWriter inPlace(memory);
        write(inPlace, true);
        inPlace.Flush();
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.Memory()), static_cast<std::size_t>(memory.Size())),
              expected);
}

TEST(TBinaryWriter, StringKindFollowsTheContent) {
    struct Case {
        const char* name;
        std::string utf8;
        TValueType kind;
    };
    // The rows with other than ASCII letters agree with a comparison of sizes. The accented word
    // takes 5 bytes in UTF-8 and 8 in UTF-16, so UTF-8 is chosen; the mixed row takes 13 against
    // 18. The two Japanese letters alone take 6 against 4 and go wide, and so does the tie of 4
    // against 4. Plain ASCII changes kind where its length outgrows one byte, at 256.
    const Case cases[] = {
        {"empty", "", TValueType::vaWString},
        {"short ASCII", "Panel1", TValueType::vaString},
        {"255 ASCII", std::string(255, 'x'), TValueType::vaString},
        {"256 ASCII", std::string(256, 'x'), TValueType::vaLString},
        {"mostly ASCII with one accent", "caf\xC3\xA9", TValueType::vaUTF8String},
        {"two-byte letters only", "\xC3\xA9\xC3\xA9", TValueType::vaWString},
        {"Japanese", "保存", TValueType::vaWString},
        {"Japanese among ASCII", "ab保存cdefg", TValueType::vaUTF8String},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBinaryWriter narrow, wide;
        narrow.WriteString(std::string_view(c.utf8));
        EXPECT_EQ(static_cast<int>(narrow.Bytes()[0]), static_cast<int>(c.kind));
        // The same text given as UTF-16 must give the same bytes, so the kind depends on the text
        // and not on the form in which it arrives.
        wide.WriteString(Utf8ToUtf16(c.utf8));
        EXPECT_EQ(narrow.Bytes(), wide.Bytes());
    }
}

TEST(TBinaryWriter, HeaderWithFlagsAndChildPositionAndCutNames) {
    TBinaryWriter writer;
    writer.WritePrefixAndHeader(ffInherited | ffChildPos, 300, std::string(300, 'T'), "");
    const std::string& b = writer.Bytes();
    // The low bits of the first byte carry the two flags. The child position follows as an
    // ordinary integer with its kind: 3, then 300 as 2C 01.
    EXPECT_EQ(b.substr(0, 4), Bytes({0xF3, 3, 0x2C, 0x01}));
    EXPECT_EQ(static_cast<unsigned char>(b[4]), 255);
    // Four bytes of prefix and position, a length byte, the class name cut from 300 to 255 bytes,
    // and the zero length of the empty object name.
    EXPECT_EQ(b.size(), 4u + 1 + 255 + 1);
}

TEST(TBinaryWriter, IdentWordsBecomeTheirOwnKinds) {
    TBinaryWriter writer;
    for (const char* ident : {"false", "TRUE", "Nil", "null", "clRed"}) writer.WriteIdent(ident);
    // The four words become single bytes whatever their case, and their spelling is lost. Another
    // identifier keeps its spelling behind kind 7 and its length.
    EXPECT_EQ(writer.Bytes(), Bytes({8, 9, 13, 0, 7, 5, 'c', 'l', 'R', 'e', 'd'}));
}

TEST(TValueType, FixedWordsAndTheirKinds) {
    EXPECT_EQ(FixedWordOf(TValueType::vaFalse), "False");
    EXPECT_EQ(FixedWordOf(TValueType::vaTrue), "True");
    EXPECT_EQ(FixedWordOf(TValueType::vaNil), "nil");
    EXPECT_EQ(FixedWordOf(TValueType::vaNull), "Null");
    EXPECT_EQ(FixedWordOf(TValueType::vaIdent), "");
    EXPECT_EQ(KindOfIdentifier("fALSE"), TValueType::vaFalse);
    EXPECT_EQ(KindOfIdentifier("NULL"), TValueType::vaNull);
    for (const char* ident : {"", "Nul", "Nulls", "Tru_", "ni1", "n\xC9l"}) {
        SCOPED_TRACE(ident);
        EXPECT_EQ(KindOfIdentifier(ident), TValueType::vaIdent);
    }
}

TEST(TValueType, SmallAndWholeIntegerKinds) {
    for (int code = 0; code <= 21; ++code) {
        auto kind = static_cast<TValueType>(code);
        bool small = code >= 2 && code <= 4;
        EXPECT_EQ(IsSmallIntegerKind(kind), small) << code;
        // The eight-byte kind counts as an integer but not as a small one.
        EXPECT_EQ(IsIntegerKind(kind), small || kind == TValueType::vaInt64) << code;
    }
}

TEST(TBinaryReader, ReadsLittleEndianPrimitives) {
    TMemoryStream stream;
    LoadStream(stream, Bytes({0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3,
                              'a', 'b', 'c'}));
    TBinaryReader reader(stream);
    EXPECT_EQ(reader.ReadInt16(), 0x1234);
    EXPECT_EQ(reader.ReadInt32(), 0x12345678);
    EXPECT_EQ(reader.ReadInt64(), -1);
    EXPECT_EQ(reader.ReadShortString(), "abc");
    // The eighteen bytes are used up by now, so one more read must throw instead of giving a
    // value.
    EXPECT_THROW_MSG(reader.ReadByte(), EReadError, "ストリームからの読み取りエラー");
}

TEST(TBinaryReader, HugeDeclaredLengthFailsWithoutAllocating) {
    TMemoryStream stream;
    // The length claims 4294967295 while two bytes follow. It has to be held against what is left
    // before room is made for it; otherwise the failure would be one of memory and not the
    // expected EReadError.
    LoadStream(stream, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}));
    TBinaryReader reader(stream);
    EXPECT_THROW_MSG(reader.ReadLongString(), EReadError, "ストリームからの読み取りエラー");
    // The first reader has already drawn on the stream, so it is filled and rewound for the
    // second.
    LoadStream(stream, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}));
    TBinaryReader wide(stream);
    EXPECT_THROW_MSG(wide.ReadWideString(), EReadError, "ストリームからの読み取りエラー");
}

TEST(TBinaryReader, Signature) {
    TMemoryStream stream;
    // Nothing, too few bytes, and four bytes with a wrong last one. A stream that ends early gives
    // the format message here, not the general read error.
    for (const char* bad : {"", "TP", "TPF1"}) {
        SCOPED_TRACE(bad);
        LoadStream(stream, bad);
        TBinaryReader reader(stream);
        EXPECT_THROW_MSG(reader.ReadSignature(), EReadError, "ストリーム形式が無効です");
    }
    LoadStream(stream, "TPF0");
    TBinaryReader reader(stream);
    EXPECT_NO_THROW(reader.ReadSignature());
}

TEST(TExtended, ConvertsDoublesExactlyBothWays) {
    // Includes both zeros, the smallest subnormal double (5e-324), the smallest normal one
    // (2.2250738585072014e-308), the largest one and the infinities, where the exponent needs
    // special treatment.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -2.0,
                             0.1,
                             1e300,
                             5e-324,
                             2.2250738585072014e-308,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        SCOPED_TRACE(v);
        TExtended e = TExtended::FromDouble(v);
        double back = e.ToDouble();
        // Compared apart from the value, because -0.0 == 0.0 holds and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
        EXPECT_EQ(back, v);
    }
    // NaN stands outside the loop, since it is not equal even to itself.
    EXPECT_TRUE(std::isnan(TExtended::FromDouble(std::nan("")).ToDouble()));
    EXPECT_TRUE(TExtended::FromDouble(std::nan("")).IsNaN());
}

TEST(TExtended, KnownBitPatterns) {
    // 1.0 in the x87 format: significand 8000000000000000, exponent 3FFF.
    TExtended one = TExtended::FromDouble(1.0);
    EXPECT_EQ(one.Significand, 0x8000000000000000ull);
    EXPECT_EQ(one.SignExponent, 0x3FFF);
    // Low byte first: significand C000000000000000 is 1.5, and C000 is the sign bit with exponent
    // 4000, one above that of 1.0. That makes -(1.5 * 2) = -3.
    std::uint8_t bytes[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0xC0};
    TExtended minusTwoAndAHalf{0xA000000000000000ull, 0xC000};
    EXPECT_EQ(minusTwoAndAHalf.ToDouble(), -2.5);
    EXPECT_EQ(TExtended::FromBytes(bytes).ToDouble(), -3.0);
    EXPECT_EQ(TExtended::FromBytes(bytes).ToBytes()[9], 0xC0);
    // A significand with more bits than a double rounds to nearest, ties to even.
    TExtended tie{0x8000000000000400ull, 0x3FFF};
    // A double keeps 53 of the 64 bits, so the low 11 fall away. 0x400 is exactly half of their
    // range and goes to the even neighbour, 1.0; 0x401 is past the half and goes up by one step,
    // 2^-52.
    EXPECT_EQ(tie.ToDouble(), 1.0);
    TExtended aboveTie{0x8000000000000401ull, 0x3FFF};
    EXPECT_EQ(aboveTie.ToDouble(), 1.0 + std::ldexp(1.0, -52));
}

TEST(TBinaryReader, InPlaceAndBufferedReadingGiveTheSameBytes) {
    // Values across the point where reading in place hands over to the buffer, and a view behind the end.
    std::string content = "xy";
    // Five bytes a record, with the low byte of i second. Records 256 to 299 therefore repeat the
    // low bytes 0 to 43, hence the i % 256 below.
    for (int i = 0; i < 300; ++i) content += Bytes({4, i, 0x12, 0x34, 0x56});
    content += Bytes({200}) + std::string(200, 'v');
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "buffered");
        TMemoryStream stream;
        LoadStream(stream, content);
        // Skips "xy": reading must begin at the stream's position and not at the start of its
        // memory.
        stream.SetPosition(2);
        TBinaryReader reader(stream, inPlace);
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(reader.ReadByte(), 4);
            ASSERT_EQ(reader.ReadUInt32(), 0x56341200u + static_cast<std::uint32_t>(i % 256));
        }
        // The length byte 200 is read first and then gives the size of the view.
        std::string_view view = reader.ReadView(reader.ReadByte());
        EXPECT_EQ(view, std::string(200, 'v'));
        // The bytes behind a view may be looked at.
        EXPECT_EQ(std::string(view.data() + view.size(), TBinaryReader::ViewSlack).size(), TBinaryReader::ViewSlack);
        EXPECT_THROW_MSG(reader.ReadByte(), EReadError, "ストリームからの読み取りエラー");
    }
}

TEST(TBinaryReader, ShortStreamsAreReadThroughTheBuffer) {
    // In-place reading is asked for, but these sizes lie around ViewSlack, where little or nothing
    // is left once the slack is set aside. The result must not depend on that.
    for (std::size_t size : {std::size_t(0), std::size_t(1), TBinaryReader::ViewSlack, TBinaryReader::ViewSlack + 1}) {
        SCOPED_TRACE(size);
        TMemoryStream stream;
        LoadStream(stream, std::string(size, 'a'));
        TBinaryReader reader(stream, true);
        std::string bytes;
        // With size 0 this must append nothing and not throw; the error belongs to the read behind
        // the end.
        reader.AppendBytes(bytes, size);
        EXPECT_EQ(bytes, std::string(size, 'a'));
        EXPECT_THROW_MSG(reader.ReadByte(), EReadError, "ストリームからの読み取りエラー");
    }
}
