/*
 * Checks that a binary description turned into text and read back gives the same description,
 * apart from the changes that reading is known to make. A seeded generator writes each random
 * description twice, as input and as expected result, and the main test compares the bytes and
 * then requires further conversions to change nothing. Later tests cover what the generator
 * avoids: floating numbers with more digits than the text keeps, nesting at the limit and class
 * names too long for their length byte. They build their input by hand, directly as binary or as
 * text.
 */
#include "TestSupport.h"
#include "paneldesc/binary/BinaryWriter.h"
#include "paneldesc/binary/ValueType.h"
#include "paneldesc/core/Unicode.h"
#include "paneldesc/textreader/TextToBinary.h"
#include "paneldesc/textwriter/BinaryToText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

std::string ToText(std::string_view binary) { return ConvertBytes(ConvertBinaryToText, binary); }

std::string ToBinary(std::string_view text) { return ConvertBytes(ConvertTextToBinary, text); }

// Makes up binary descriptions with every value kind, each written twice: as it may stand in a binary
// description (Original) and as reading its text back must give it (Expected): integers and strings in the kinds
// their rules choose, vaDouble as vaExtended, dropped flags and indexes gone. Floating numbers are chosen so that
// the digits the writer prints hold them exactly.
class TDescriptionGenerator {
public:
    // The seed fixes the whole sequence, so a failing description comes up again at the same index
    // in the next run.
    explicit TDescriptionGenerator(std::uint64_t seed) : FRandom(seed) {}

    // Starts both outputs afresh but lets the random sequence run on, so each call makes a
    // different description.
    void Generate() {
        Original.Bytes().clear();
        Expected.Bytes().clear();
        Original.WriteSignature();
        Expected.WriteSignature();
        Object(0);
    }

    TBinaryWriter Original;
    TBinaryWriter Expected;

private:
    // Gives 0 to n - 1; n has to be above 0, because the remainder by 0 is undefined.
    int Below(int n) { return static_cast<int>(FRandom() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // Runs the same writing code once for each output. Random choices have to be made before the
    // call: drawn inside it, they would differ between Original and Expected.
    void Both(const auto& write) {
        write(Original);
        write(Expected);
    }

    std::string Identifier() {
        static const char* const first = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
        static const char* const rest = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789";
        for (;;) {
            // The bounds are the lengths of the two tables: 53 characters may start a name, and
            // the ten digits make 63 for the rest. They have to change together with the tables.
            std::string name(1, first[Below(53)]);
            for (int n = Below(10); n > 0; --n) name += rest[Below(63)];
            if (Chance(5)) name += Chance(50) ? "名前" : "é";
            bool reserved = false;
            // Words that have a meaning of their own in the text are drawn again: an identifier
            // value spelled "True" could not be told from vaTrue.
            for (const char* word : {"False", "True", "nil", "Null", "end", "object", "inherited", "inline", "item"})
                reserved = reserved || SameText(name, word);
            if (!reserved) return name;
        }
    }

    std::string PropertyName() {
        std::string name = Identifier();
        while (Chance(20)) name.append(1, '.').append(Identifier());
        return name;
    }

    void Object(int depth) {
        std::uint8_t flags = 0;
        std::int32_t position = 0;
        if (Chance(20)) flags |= ffInherited;
        if (Chance(20)) flags |= ffInline;
        if (Chance(20)) {
            flags |= ffChildPos;
            // A fifth of the positions are negative, from -1 to -40000; of the others about a
            // third go up to 99999 and the rest stay below 100, so that integers of several widths
            // occur.
            position = Chance(20) ? -1 - Below(40000) : Below(3) == 0 ? Below(100000) : Below(100);
        }
        std::string className = std::string(1, 'T').append(Identifier());
        std::string name = Chance(20) ? "" : Identifier();
        Original.WritePrefixAndHeader(flags, position, className, name);
        // Both flags are written as "inherited", and a negative position is dropped on reading.
        std::uint8_t expectedFlags = flags;
        // An object with both flags in Original keeps only ffInherited in Expected.
        if (flags & ffInherited) expectedFlags &= ~ffInline;
        if (position < 0) expectedFlags &= ~ffChildPos;
        Expected.WritePrefixAndHeader(expectedFlags, position, className, name);
        Properties(depth);
        // Ends the property list; the second end mark below closes the list of child objects, and
        // is needed even when there are none.
        Both([](TBinaryWriter& w) { w.WriteListEnd(); });
        // Objects nest at most three levels below the root, which bounds the recursion.
        if (depth < 3)
            for (int n = Below(3); n > 0; --n) Object(depth + 1);
        Both([](TBinaryWriter& w) { w.WriteListEnd(); });
    }

    void Properties(int depth) {
        for (int n = Below(6); n > 0; --n) {
            std::string name = PropertyName();
            Both([&](TBinaryWriter& w) { w.WriteShortString(name); });
            Value(depth);
        }
    }

    // A list item cannot be vaNull: its code 0 ends the list.
    void Value(int depth, bool listItem = false) {
        // From depth 3 on only cases 0 to 8 can be drawn. That leaves out List and Collection, the
        // two kinds that call back into Value, so the nesting ends.
        switch (Below(depth < 3 ? 12 : 9)) {
        case 0: return Integer();
        case 1: return Float();
        case 2:
        case 3: return String();
        case 4: return Ident();
        case 5: return Fixed(listItem);
        case 6: return Set();
        case 7: return Binary();
        case 8: return Integer();
        case 9: return List(depth);
        case 10: return Collection(depth);
        default: return String();
        }
    }

    void Integer() {
        static const std::int64_t samples[] = {
            0,      1,      -1,         127,          128,           -128,          -129,      32767,     32768,
            -32768, -32769, 2147483647, 2147483648LL, -2147483648LL, -2147483649LL, INT64_MAX, INT64_MIN, 16744448};
        // Half of the values sit on either side of the limits of the integer kinds. The others are
        // shifted right by 0 to 63 bits, so small and large magnitudes both occur; a plain 64-bit
        // draw would hardly ever be small.
        std::int64_t value = Chance(50) ? samples[Below(18)] : static_cast<std::int64_t>(FRandom()) >> Below(64);
        // Any kind that holds the value may stand in the original.
        int smallest = value >= -128 && value <= 127              ? 0
                       : value >= -32768 && value <= 32767        ? 1
                       : value >= INT32_MIN && value <= INT32_MAX ? 2
                                                                  : 3;
        // Picks the smallest fitting kind or any wider one. For 200, smallest is 1, so Below(3)
        // leads to vaInt16, vaInt32 or vaInt64, while Expected leaves the choice to WriteInteger.
        switch (smallest + Below(4 - smallest)) {
        case 0:
            Original.WriteValueType(TValueType::vaInt8);
            Original.WriteByte(static_cast<std::uint8_t>(value));
            break;
        case 1:
            Original.WriteValueType(TValueType::vaInt16);
            Original.WriteInt16(static_cast<std::int16_t>(value));
            break;
        case 2:
            Original.WriteValueType(TValueType::vaInt32);
            Original.WriteInt32(static_cast<std::int32_t>(value));
            break;
        default:
            Original.WriteValueType(TValueType::vaInt64);
            Original.WriteInt64(value);
            break;
        }
        Expected.WriteInteger(value);
    }

    // k * 2^e with few enough digits for 15 significant digits, exact in every float kind.
    double ExactFloat() {
        double k = static_cast<double>(Below(1 << 20)) * (Chance(50) ? -1 : 1);
        // The exponent runs from -8 to 24. The extremes stay within 15 digits: 1048575 / 256 is
        // 4095.99609375 with 12 digits, and 1048575 * 2^24 is 17592169267200 with 14.
        return std::ldexp(k, Below(33) - 8);
    }

    void Float() {
        switch (Below(5)) {
        case 0: {
            // 1e20 lies far above what ExactFloat gives, yet a double holds it exactly, because
            // 5^20 fits into its 53 bits.
            double value = Chance(10) ? 1e20 : ExactFloat();
            Both([&](TBinaryWriter& w) {
                w.WriteValueType(TValueType::vaExtended);
                w.WriteExtended(TExtended::FromDouble(value));
            });
            return;
        }
        case 1: {
            double value = ExactFloat();
            Original.WriteValueType(TValueType::vaDouble);
            Original.WriteDouble(value);
            Expected.WriteValueType(TValueType::vaExtended);
            Expected.WriteExtended(TExtended::FromDouble(value));
            return;
        }
        case 2: {
            // The whole number before scaling needs at most 20 bits and a float holds 24, so the
            // cast loses nothing.
            auto value =
                static_cast<float>(std::ldexp(static_cast<double>(Below(1 << 20)) - (1 << 19), Below(20) - 10));
            Both([&](TBinaryWriter& w) {
                w.WriteValueType(TValueType::vaSingle);
                w.WriteSingle(value);
            });
            return;
        }
        case 3: {
            // The count stays below 10^15, so it never has more than 15 digits.
            std::int64_t count = static_cast<std::int64_t>(FRandom() % 1000000000000000ull) * (Chance(50) ? -1 : 1);
            Both([&](TBinaryWriter& w) {
                w.WriteValueType(TValueType::vaCurrency);
                w.WriteInt64(count);
            });
            return;
        }
        default: {
            // The longest case just fits into 15 digits: 1048575 / 4096 is 255.999755859375.
            double value = std::ldexp(static_cast<double>(Below(1 << 20)), Below(24) - 12);
            Both([&](TBinaryWriter& w) {
                w.WriteValueType(TValueType::vaDate);
                w.WriteDouble(value);
            });
            return;
        }
        }
    }

    // Pool 0 gives printable ASCII from 32 to 126, pool 1 gives the quote, "#", "+", the space and
    // control characters, and any other pool gives characters outside ASCII.
    char16_t Unit(int pool) {
        static const char16_t special[] = {u'\'', u'#', u'+', u' ', 0, 9, 10, 13, 31, 127};
        static const char16_t wide[] = {u'é', u'ü', u'保', u'存', u'€', 0x3000, 0xFFFD, 0xFFFF};
        switch (pool) {
        case 0: return static_cast<char16_t>(32 + Below(95));
        case 1: return special[Below(10)];
        default: return wide[Below(8)];
        }
    }

    std::u16string Text() {
        std::u16string text;
        // One text in ten is empty. Some of the others have 60 to 309 characters, which takes them
        // past the 255 bytes that a vaString can hold.
        int length = Chance(10) ? 0 : Chance(15) ? 60 + Below(250) : 1 + Below(20);
        // Decides which pools a text may draw from: 0 keeps to printable ASCII, 1 adds the special
        // characters and 2 the wide ones as well. Even then at least 70 percent of the draws use
        // pool 0.
        int mix = Below(3);
        for (int i = 0; i < length; ++i) {
            int pool = mix == 0 ? 0 : Chance(70) ? 0 : Below(mix + 1);
            if (pool == 2 && Chance(10)) {
                // Adds two units, a surrogate pair, in one step, so the text can end up longer
                // than the drawn length.
                text += u"😀";
                continue;
            }
            text += Unit(pool);
        }
        // Adds a single surrogate from 0xD800 to 0xDFFF. No high surrogate can stand alone before
        // it and nothing follows it, so it stays unpaired.
        if (mix == 2 && Chance(5)) text += static_cast<char16_t>(0xD800 + Below(0x800));
        return text;
    }

    void String() {
        std::u16string text = Text();
        bool ascii = true, lone = false;
        for (char16_t u : text) ascii = ascii && u < 0x80;
        // A surrogate that belongs to a pair sets this too, so text with such a character is never
        // written as vaUTF8String.
        for (char16_t u : text) lone = lone || (u >= 0xD800 && u <= 0xDFFF);
        int choice = Below(3);
        // Only ASCII text goes into the byte strings. When another text draws choice 0, it falls
        // through to vaWString.
        if (ascii && choice == 0) {
            std::string bytes(text.begin(), text.end());
            // vaString has a one-byte length and ends at 255 bytes; a longer text needs vaLString
            // with its four-byte length.
            if (bytes.size() <= 255) {
                Original.WriteValueType(TValueType::vaString);
                Original.WriteByte(static_cast<std::uint8_t>(bytes.size()));
            } else {
                Original.WriteValueType(TValueType::vaLString);
                Original.WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
            }
            Original.WriteBytes(bytes.data(), bytes.size());
        } else if (choice == 1 && !lone) {
            std::string utf8 = Utf16ToUtf8(text);
            Original.WriteValueType(TValueType::vaUTF8String);
            Original.WriteUInt32(static_cast<std::uint32_t>(utf8.size()));
            Original.WriteBytes(utf8.data(), utf8.size());
        } else {
            Original.WriteValueType(TValueType::vaWString);
            // The count is in UTF-16 units, whereas vaUTF8String above counts bytes.
            Original.WriteUInt32(static_cast<std::uint32_t>(text.size()));
            for (char16_t u : text) Original.WriteInt16(static_cast<std::int16_t>(u));
        }
        // Expected does not depend on the kind drawn above: WriteString chooses one from the text
        // alone.
        Expected.WriteString(std::u16string_view(text));
    }

    void Ident() {
        std::string name = Identifier();
        while (Chance(20)) name.append(1, '.').append(Identifier());
        Both([&](TBinaryWriter& w) {
            w.WriteValueType(TValueType::vaIdent);
            w.WriteShortString(name);
        });
    }

    void Fixed(bool listItem) {
        static const TValueType kinds[] = {TValueType::vaFalse, TValueType::vaTrue, TValueType::vaNil,
                                           TValueType::vaNull};
        // A list item draws from the first three kinds only, so vaNull has to stay last in the
        // table.
        TValueType kind = kinds[Below(listItem ? 3 : 4)];
        Both([&](TBinaryWriter& w) { w.WriteValueType(kind); });
    }

    void Set() {
        Both([](TBinaryWriter& w) { w.WriteValueType(TValueType::vaSet); });
        for (int n = Below(4); n > 0; --n) {
            std::string member = Identifier();
            // A member name outside ASCII is replaced by "ak" and the loop counter, such as "ak2",
            // so sets contain ASCII names only.
            if (!IsAscii(member)) member = std::string("ak").append(std::to_string(n));
            Both([&](TBinaryWriter& w) { w.WriteShortString(member); });
        }
        // The empty name ends the set, which is why a member must never be empty.
        Both([](TBinaryWriter& w) { w.WriteShortString({}); });
    }

    void Binary() {
        std::string bytes;
        // Mostly 0 to 7 bytes, so empty data occurs too, and in a fifth of the cases 31 to 100.
        for (int n = Chance(20) ? 31 + Below(70) : Below(8); n > 0; --n) bytes += static_cast<char>(Below(256));
        Both([&](TBinaryWriter& w) {
            w.WriteValueType(TValueType::vaBinary);
            w.WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
            w.WriteBytes(bytes.data(), bytes.size());
        });
    }

    void List(int depth) {
        Both([](TBinaryWriter& w) { w.WriteValueType(TValueType::vaList); });
        // The items are one level deeper, which brings the nesting to its end, and are marked as
        // list items to keep vaNull out.
        for (int n = Below(4); n > 0; --n) Value(depth + 1, true);
        Both([](TBinaryWriter& w) { w.WriteListEnd(); });
    }

    void Collection(int depth) {
        Both([](TBinaryWriter& w) { w.WriteValueType(TValueType::vaCollection); });
        for (int n = Below(4); n > 0; --n) {
            if (Chance(40)) {
                // The wide range goes from -35000 to 34999, past both ends of a 16-bit integer, so
                // indexes of different stored widths occur.
                std::int32_t index = Chance(20) ? -1 : Below(3) == 0 ? Below(70000) - 35000 : Below(100);
                Original.WriteInteger(index);
                // The index -1 is dropped on reading.
                if (index != -1) Expected.WriteInteger(index);
            }
            // Each item is a property list of its own between vaList and an end mark; the end mark
            // after the loop closes the collection.
            Both([](TBinaryWriter& w) { w.WriteValueType(TValueType::vaList); });
            Properties(depth + 1);
            Both([](TBinaryWriter& w) { w.WriteListEnd(); });
        }
        Both([](TBinaryWriter& w) { w.WriteListEnd(); });
    }

    std::mt19937_64 FRandom;
};

} // namespace

TEST(RoundTrip, TextOfAnyDescriptionReadsBackToTheSameDescription) {
    TDescriptionGenerator generator(1234);
    for (int i = 0; i < 600; ++i) {
        SCOPED_TRACE("description " + std::to_string(i));
        generator.Generate();
        std::string text;
        ASSERT_NO_THROW(text = ToText(generator.Original.Bytes()));
        std::string binary;
        ASSERT_NO_THROW(binary = ToBinary(text)) << text;
        // The text is printed on failure, since the difference between two binary strings says
        // little about the property that caused it.
        ASSERT_EQ(binary, generator.Expected.Bytes()) << text;
        // From here on the text and the binary description stay as they are (the first text may still hold what
        // reading drops, such as an item index of -1).
        std::string again = ToText(binary);
        ASSERT_EQ(ToBinary(again), binary);
        ASSERT_EQ(ToText(ToBinary(again)), again);
    }
}

namespace {

// A description with the one property P holding the value.
std::string WithValue(const auto& write) {
    // The value is followed by exactly two end marks, one for the properties and one for the child
    // objects. The floating number test below relies on this when it finds the value by counting
    // from the end.
    TBinaryWriter w;
    w.WriteSignature();
    w.WritePrefixAndHeader(0, 0, "TA", "A");
    w.WriteShortString("P");
    write(w);
    w.WriteListEnd();
    w.WriteListEnd();
    return w.Bytes();
}

} // namespace

// Floating numbers of full precision keep the digits that the writer prints: from the first reading on, the
// binary description is stable, and the value is as near the original as those digits allow.
TEST(RoundTrip, FloatingNumbersOfFullPrecisionSettleAfterOneReading) {
    std::mt19937_64 random(99);
    // Converts to text and back twice, requires the second result to equal the first, and returns
    // the first for closer checks.
    auto settle = [](const std::string& original) {
        std::string first = ToBinary(ToText(original));
        EXPECT_EQ(ToBinary(ToText(first)), first);
        return first;
    };
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        TExtended extended;
        // The top bit is the explicit integer bit of an extended number, set here so that the
        // number is normalized.
        extended.Significand = random() | 0x8000000000000000ull;
        // Bit 15 is the sign. The exponent is drawn from 1 to 32766, which leaves out 0, used for
        // zero and denormals, and 32767, used for infinities and NaN.
        extended.SignExponent = static_cast<std::uint16_t>((random() & 0x8000) | (1 + random() % 32766));
        std::string first = settle(WithValue([&](TBinaryWriter& w) {
            w.WriteValueType(TValueType::vaExtended);
            w.WriteExtended(extended);
        }));

        double value;
        std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        // Random bits can form an infinity or a NaN, which the comparison below cannot handle.
        // This leaves the whole round, so its date, single and currency checks are passed over
        // too.
        if (!std::isfinite(value)) continue;
        first = settle(WithValue([&](TBinaryWriter& w) {
            w.WriteValueType(TValueType::vaDouble);
            w.WriteDouble(value);
        }));
        // vaDouble reads back as vaExtended, within the 16 printed digits; the fixed-point form keeps 18 decimals
        // at most, so that values below 5E-19 read back as 0.
        ASSERT_EQ(first[first.size() - 13], static_cast<char>(TValueType::vaExtended));
        // Counted from the end, the two end marks come after the ten bytes of the extended number,
        // so the number starts 12 bytes before the end and its kind stands at 13.
        double back =
            TExtended::FromBytes(reinterpret_cast<const std::uint8_t*>(first.data() + first.size() - 12)).ToDouble();
        // The larger of the two bounds holds: for 3.0 it is the relative one, 1.5e-15, and for
        // 1e-20, which reads back as 0, it is the absolute 5e-19.
        EXPECT_LE(std::fabs(back - value), std::max(std::fabs(value) * 5e-16, 5e-19));

        settle(WithValue([&](TBinaryWriter& w) {
            w.WriteValueType(TValueType::vaDate);
            w.WriteDouble(value);
        }));

        float single;
        auto singleBits = static_cast<std::uint32_t>(random());
        std::memcpy(&single, &singleBits, sizeof single);
        if (std::isfinite(single)) {
            // 15 digits hold every single exactly.
            std::string original = WithValue([&](TBinaryWriter& w) {
                w.WriteValueType(TValueType::vaSingle);
                w.WriteSingle(single);
            });
            // Compared with the original itself and not just with a second reading, because a
            // single loses neither its kind nor its value.
            EXPECT_EQ(ToBinary(ToText(original)), original);
        }

        settle(WithValue([&](TBinaryWriter& w) {
            w.WriteValueType(TValueType::vaCurrency);
            w.WriteInt64(static_cast<std::int64_t>(random()));
        }));
    }
}

namespace {

// The deepest description that the writer and the reader both take: root, then collections with one item each (or
// lists) to the limit, with a long string of "#" codes in the innermost one.
std::string DeepestDescription(bool items) {
    TBinaryWriter w;
    w.WriteSignature();
    w.WritePrefixAndHeader(0, 0, "TA", "A");
    // A collection and its item take two levels together, a list takes one. With a limit of 5,
    // lists would give 4 rounds at depths 1 to 4, and items 2 rounds at depths 1 and 3.
    const int step = items ? 2 : 1;
    int rounds = 0;
    for (int depth = 1; depth + step <= MaxNestingDepth; depth += step, ++rounds) {
        // Every collection is a property of the item around it and needs a name. Nested lists are
        // plain values, so only the outermost one is named.
        if (items) {
            w.WriteShortString("P");
            w.WriteValueType(TValueType::vaCollection);
            w.WriteInteger(65535);
        } else if (rounds == 0) {
            w.WriteShortString("P");
        }
        w.WriteValueType(TValueType::vaList);
    }
    // The innermost item holds properties, so the string needs a name there; in the innermost list
    // it is a value by itself.
    if (items) w.WriteShortString("S");
    w.WriteString(std::u16string(200, u'\uFFFF'));
    for (int round = 0; round < rounds; ++round) {
        w.WriteListEnd();
        // A round with items opened both a collection and an item, so it takes a second end mark.
        if (items) w.WriteListEnd();
    }
    // The last two end marks close the root's properties and its empty list of child objects.
    w.WriteListEnd();
    w.WriteListEnd();
    return w.Bytes();
}

} // namespace

TEST(RoundTrip, TheDeepestDescriptionsReadBack) {
    for (bool items : {false, true}) {
        SCOPED_TRACE(items ? "items" : "lists");
        std::string binary = DeepestDescription(items);
        std::string text = ToText(binary);
        EXPECT_EQ(ToBinary(text), binary);
    }
}

TEST(RoundTrip, LongClassNamesKeepTheirHeader) {
    // The length includes the leading "T", so the name is filled up with length - 1 letters.
    for (std::size_t length : {239u, 240u, 255u, 300u}) {
        SCOPED_TRACE(length);
        std::string text = "object A: T" + std::string(length - 1, 'n') + "\r\n  P = 1\r\nend\r\n";
        std::string binary = ToBinary(text);
        // A class name keeps at most 255 bytes: of the 300 only "T" and 254 letters remain, while
        // the shorter names come back whole.
        std::string cut =
            "object A: T" + std::string(std::min<std::size_t>(length, 255) - 1, 'n') + "\r\n  P = 1\r\nend\r\n";
        EXPECT_EQ(ToText(binary), cut);
        // Reading the shortened text has to give the same bytes, so the cut happens once and then
        // stays stable.
        EXPECT_EQ(ToBinary(cut), binary);
    }
}
