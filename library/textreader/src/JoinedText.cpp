/*
 * Turns joined text, UTF-8 in which a surrogate half may stand as a three-byte sequence of its
 * own, into plain UTF-8 or UTF-16LE. WriteJoinedString picks the form by comparing byte counts,
 * then has the matching converter fill room taken from the writer. The UTF-8 converter has no
 * bound of its own, so its room must come from JoinedUtf8Length, which walks the text by the same
 * pairing rule.
 */
#include "paneldesc/textreader/JoinedText.h"

#include "paneldesc/binary/BinaryWriter.h"

#include <cassert>
#include <cstdint>
#include <cstring>

namespace {

// A joined text is well formed by construction: its sequences need no checks.
inline std::uint8_t ByteAt(std::string_view text, std::size_t i) { return static_cast<std::uint8_t>(text[i]); }

// Holds for lead bytes only: a continuation byte such as 0x80 would count as 2, so callers must
// step from sequence to sequence.
inline std::size_t SequenceLength(std::uint8_t lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// The surrogate code that the three-byte sequence at i stands for, or 0.
inline char16_t SurrogateAt(std::string_view text, std::size_t i) {
    // The size test comes first, so callers may probe at or past the end of the text and get 0.
    // After 0xED, a second byte below 0xA0 belongs to an ordinary character up to U+D7FF.
    if (i + 3 > text.size() || ByteAt(text, i) != 0xED || ByteAt(text, i + 1) < 0xA0) return 0;
    // ED A0 BD gives 0xD000 | 0x800 | 0x3D = 0xD83D.
    return static_cast<char16_t>(0xD000 | ((ByteAt(text, i + 1) & 0x3F) << 6) | (ByteAt(text, i + 2) & 0x3F));
}

} // namespace

std::size_t JoinedUtf8Length(std::string_view text) {
    std::size_t length = text.size();
    for (std::size_t i = 0; i < text.size();) {
        char16_t unit = SurrogateAt(text, i);
        if (IsHighSurrogate(unit) && IsLowSurrogate(SurrogateAt(text, i + 3))) {
            // A pair shrinks from six bytes to four. A lone half keeps its three, since its
            // replacement is as long.
            length -= 2;
            i += 6;
            continue;
        }
        i += SequenceLength(ByteAt(text, i));
    }
    return length;
}

char* WriteJoinedAsUtf8(std::string_view text, char* out) {
    for (std::size_t i = 0; i < text.size();) {
        char16_t unit = SurrogateAt(text, i);
        if (unit == 0) {
            std::size_t length = SequenceLength(ByteAt(text, i));
            for (std::size_t k = 0; k < length; ++k) *out++ = text[i + k];
            i += length;
            continue;
        }
        // Only a high half looks ahead. After a lone one the loop moves on by three bytes, so in
        // high, high, low the second high still finds its partner.
        char16_t low = IsHighSurrogate(unit) ? SurrogateAt(text, i + 3) : 0;
        if (!IsLowSurrogate(low)) {
            // A lone half is no character: U+FFFD, which takes the same three bytes.
            *out++ = static_cast<char>(0xEF);
            *out++ = static_cast<char>(0xBF);
            *out++ = static_cast<char>(0xBD);
            i += 3;
            continue;
        }
        out = PutUtf8(out, JoinSurrogates(unit, low));
        i += 6;
    }
    return out;
}

char* WriteJoinedAsUtf16Le(std::string_view text, char* out, const char* limit) {
    auto put = [&out](std::uint32_t unit) {
        out[0] = static_cast<char>(unit & 0xFF);
        out[1] = static_cast<char>(unit >> 8);
        out += 2;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::uint8_t lead = ByteAt(text, i);
        const std::size_t length = SequenceLength(lead);
        // Checked before anything is put, so a four-byte character is written with both its units
        // or not at all.
        if (limit - out < (length == 4 ? 4 : 2)) break;
        switch (length) {
        case 1:
            put(lead);
            i += 1;
            break;
        case 2:
            put(((lead & 0x1F) << 6) | (ByteAt(text, i + 1) & 0x3F));
            i += 2;
            break;
        case 3:
            // Surrogate halves come through here unchanged, so an encoded pair becomes a valid
            // UTF-16 pair without being joined first.
            put(((lead & 0x0F) << 12) | ((ByteAt(text, i + 1) & 0x3F) << 6) | (ByteAt(text, i + 2) & 0x3F));
            i += 3;
            break;
        default: {
            char32_t c = (char32_t(lead & 0x07) << 18) | (char32_t(ByteAt(text, i + 1) & 0x3F) << 12) |
                         (char32_t(ByteAt(text, i + 2) & 0x3F) << 6) | (ByteAt(text, i + 3) & 0x3F);
            put(HighSurrogateOf(c));
            put(LowSurrogateOf(c));
            i += 4;
            break;
        }
        }
    }
    return out;
}

void AppendJoinedToUtf16(std::u16string& out, std::string_view text) {
    // No sequence gives more units than it has bytes, so two bytes per text byte suffice and the
    // limit never cuts the text short.
    std::string bytes(2 * text.size(), '\0');
    const char* end = WriteJoinedAsUtf16Le(text, bytes.data(), bytes.data() + bytes.size());
    const std::size_t count = static_cast<std::size_t>(end - bytes.data()) / 2;
    out.reserve(out.size() + count);
    for (std::size_t k = 0; k < count; ++k)
        out += static_cast<char16_t>(std::uint8_t(bytes[2 * k]) | std::uint8_t(bytes[2 * k + 1]) << 8);
}

void WriteJoinedString(TBinaryWriter& writer, std::string_view text, std::size_t units, bool surrogates) {
    // Every character beyond ASCII takes more bytes than units.
    if (text.size() == units) {
        if (units == 0) return writer.WriteWideString({});
        return writer.WriteNarrowString(text, true);
    }
    std::size_t utf8Length = surrogates ? JoinedUtf8Length(text) : text.size();
    // A tie goes to UTF-16: two three-byte characters give 6 >= 4 and are written wide, while "a"
    // and a two-byte character give 3 < 4 and stay UTF-8.
    if (utf8Length >= 2 * units) {
        writer.WriteValueType(TValueType::vaWString);
        writer.WriteUInt32(static_cast<std::uint32_t>(units));
        // The units were counted as the text was joined; the room made for them bounds the writing all the same,
        // and what a wrong count would leave unwritten stays no stale memory.
        char* room = writer.Room(2 * units);
        char* end = WriteJoinedAsUtf16Le(text, room, room + 2 * units);
        assert(end == room + 2 * units);
        std::memset(end, 0, static_cast<std::size_t>(room + 2 * units - end));
        return;
    }
    if (!surrogates) return writer.WriteNarrowString(text, false);
    writer.WriteNarrowHeader(utf8Length, false);
    WriteJoinedAsUtf8(text, writer.Room(utf8Length));
}
