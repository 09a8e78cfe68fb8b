/*
 * Encodes values into a chunk, FChunk, of which FUsed bytes are filled, and passes full chunks on.
 * The chunk is either the writer's own or, when appending to a TMemoryStream, a piece of that
 * stream's memory, which is kept larger than its content meanwhile. Bytes that bypass the chunk go
 * to the target or to FBytes, after everything older has been committed, so that the output keeps
 * its order. A writer with a target needs Flush at the end, since its destructor does not write
 * what is still in the chunk.
 */
#include "paneldesc/binary/BinaryWriter.h"

#include "paneldesc/core/Stream.h"
#include "paneldesc/core/Unicode.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

void TBinaryWriter::WriteSingle(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteLittleEndian(bits, 4);
}

void TBinaryWriter::WriteDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteLittleEndian(bits, 8);
}

void TBinaryWriter::WriteExtended(const TExtended& value) {
    auto bytes = value.ToBytes();
    WriteBytes(bytes.data(), bytes.size());
}

void TBinaryWriter::WriteLongShortString(std::string_view bytes) {
    // The length has to fit one byte, so a text of 300 bytes is written as length 255 and its
    // first 255 bytes.
    std::size_t count = std::min<std::size_t>(bytes.size(), 255);
    if (count + 1 <= FChunkCapacity - FUsed) {
        FChunk[FUsed] = static_cast<char>(count);
        CopyShort(FChunk + FUsed + 1, bytes.data(), count);
        FUsed += count + 1;
        return;
    }
    WriteByte(static_cast<std::uint8_t>(count));
    WriteBytes(bytes.data(), count);
}

void TBinaryWriter::MakeRoom(std::size_t count) {
    // A commit of the writer's own chunk frees ChunkSize bytes at most, so a larger request could
    // not be met here.
    assert(count <= ChunkSize);
    if (FInPlace) return CommitInPlace(count);
    Commit();
}

void TBinaryWriter::WriteLargeBytes(const void* data, std::size_t count) {
    if (FInPlace) {
        CommitInPlace(count);
        std::memcpy(FChunk, data, count);
        FUsed = count;
        return;
    }
    // What the chunk holds is older than this data and has to leave first, above all when the data
    // goes past the chunk.
    Commit();
    if (count <= ChunkSize) {
        std::memcpy(FChunk, data, count);
        FUsed = count;
    } else if (FTarget) {
        FTarget->WriteBuffer(data, static_cast<std::int64_t>(count));
    } else {
        FBytes.append(static_cast<const char*>(data), count);
    }
}

TBinaryWriter::TBinaryWriter(TStream& target) : FTarget(&target) {
    auto* memory = dynamic_cast<TMemoryStream*>(&target);
    // Only appending works in place: the stream is later cut to the end of the written bytes,
    // which would drop anything behind a position in the middle.
    if (!memory || memory->Position() != memory->Size()) return;
    FInPlace = memory;
    FInPlaceStart = memory->Size();
    CommitInPlace();
}

TBinaryWriter::~TBinaryWriter() {
    // Flush clears FInPlace, so the rest runs only for a writer that was not flushed. It removes
    // the spare room and keeps just the committed bytes.
    if (!FInPlace) return;
    FInPlace->SetSize(FInPlaceStart + FCommitted);
    FInPlace->SetPosition(FInPlaceStart + FCommitted);
}

// Counts the filled bytes as committed and opens a new chunk right behind them. With FInPlaceStart
// 100, FCommitted 0 and FUsed 50, the new chunk starts at offset 150.
void TBinaryWriter::CommitInPlace(std::size_t capacity) const {
    FCommitted += static_cast<std::int64_t>(FUsed);
    FUsed = 0;
    capacity = std::max(capacity, ChunkSize);
    FInPlace->SetSizeToFill(FInPlaceStart + FCommitted + static_cast<std::int64_t>(capacity));
    // Growing the stream may move its memory, so the address is taken again after each change of
    // size.
    FChunk = reinterpret_cast<char*>(FInPlace->Memory()) + FInPlaceStart + FCommitted;
    FChunkCapacity = capacity;
}

void TBinaryWriter::Flush() {
    if (!FInPlace) return Commit();
    FCommitted += static_cast<std::int64_t>(FUsed);
    FUsed = 0;
    FInPlace->SetSize(FInPlaceStart + FCommitted);
    FInPlace->SetPosition(FInPlaceStart + FCommitted);
    // Later writes go through the writer's own chunk.
    FInPlace = nullptr;
    FChunk = FOwnChunk;
    FChunkCapacity = ChunkSize;
}

void TBinaryWriter::CommitToTarget() const {
    // FBytes holds text that Room placed there after emptying the chunk, so it is older than the
    // chunk's content and goes first.
    if (!FBytes.empty()) {
        FTarget->WriteBuffer(FBytes.data(), static_cast<std::int64_t>(FBytes.size()));
        FBytes.clear();
    }
    if (FUsed == 0) return;
    FTarget->WriteBuffer(FChunk, static_cast<std::int64_t>(FUsed));
    FUsed = 0;
}

void TBinaryWriter::WriteSignature() { WriteBytes(FilerSignature.data(), FilerSignature.size()); }

void TBinaryWriter::WritePrefixAndHeader(std::uint8_t flags, std::int32_t childPosition, std::string_view className,
                                         std::string_view objectName) {
    // A class name of 240 bytes or more would begin with a length byte that reads as the flags byte: it gets a
    // flags byte of its own, with no flags.
    if (flags != 0 || std::min<std::size_t>(className.size(), 255) >= 0xF0) {
        // The high four bits mark the byte as flags and the low four carry them. With no flags,
        // "TButton" starts directly with its length byte 7.
        WriteByte(0xF0 | (flags & 0x0F));
        if (flags & ffChildPos) WriteInteger(childPosition);
    }
    WriteShortString(className);
    WriteShortString(objectName);
}

// Picks the narrowest kind that holds the value: 127 is vaInt8, 128 and -129 are vaInt16, 40000 is
// vaInt32.
void TBinaryWriter::WriteInteger(std::int64_t value) {
    if (value >= -128 && value <= 127) {
        WriteValueType(TValueType::vaInt8);
        WriteByte(static_cast<std::uint8_t>(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteValueType(TValueType::vaInt16);
        WriteInt16(static_cast<std::int16_t>(value));
    } else if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        WriteValueType(TValueType::vaInt32);
        WriteInt32(static_cast<std::int32_t>(value));
    } else {
        WriteValueType(TValueType::vaInt64);
        WriteInt64(value);
    }
}

void TBinaryWriter::WriteString(std::u16string_view value) {
    bool ascii = true;
    for (char16_t u : value)
        if (u >= 0x80) {
            ascii = false;
            break;
        }
    std::size_t utf8Length = ascii ? value.size() : Utf8LengthOfUtf16(value);
    // UTF-8 is used only when it is shorter than two bytes per unit; a tie goes to the wide form.
    // "é" needs 2 bytes either way and is written wide, "aé" needs 3 against 4 and is written as
    // UTF-8. The empty string, 0 against 0, is wide too.
    if (utf8Length >= 2 * value.size()) return WriteWideString(value);
    // The UTF-8 text is made in its place behind the header.
    WriteNarrowHeader(utf8Length, ascii);
    // Exactly utf8Length bytes are reserved and already counted as written, so the loop or the
    // conversion has to fill precisely that many.
    char* out = Room(utf8Length);
    if (ascii) {
        for (char16_t u : value) *out++ = static_cast<char>(u);
    } else {
        WriteUtf16AsUtf8(value, out);
    }
}

// Reserves count bytes in one piece and returns their start. The caller fills them before any
// other write, which could commit the chunk or move FBytes.
char* TBinaryWriter::Room(std::size_t count) {
    if (count > FChunkCapacity - FUsed) {
        if (FInPlace) {
            CommitInPlace(count);
            FUsed = count;
            return FChunk;
        }
        Commit();
        if (count > ChunkSize) {
            // Too large for the writer's own chunk: the text gets its place at the end of FBytes,
            // while the chunk is empty and later bytes collect there.
            std::size_t start = FBytes.size();
            FBytes.resize(start + count);
            return FBytes.data() + start;
        }
    }
    char* room = FChunk + FUsed;
    FUsed += count;
    return room;
}

void TBinaryWriter::WriteString(std::string_view utf8) {
    // The choice of form depends on the number of UTF-16 units, so other text is converted and
    // left to the other overload.
    if (!IsAscii(utf8)) return WriteString(Utf8ToUtf16(utf8));
    // ASCII: one unit per byte, so the kind is known without converting.
    if (utf8.empty()) return WriteWideString({});
    WriteNarrowString(utf8, true);
}

void TBinaryWriter::WriteNarrowString(std::string_view bytes, bool ascii) {
    WriteNarrowHeader(bytes.size(), ascii);
    WriteBytes(bytes.data(), bytes.size());
}

void TBinaryWriter::WriteNarrowHeader(std::size_t size, bool ascii) {
    if (!ascii) {
        WriteValueType(TValueType::vaUTF8String);
        // Text that is not ASCII has a four-byte length even when short. ASCII switches at the
        // limit of a byte: 255 bytes are vaString, 256 are vaLString.
        WriteUInt32(static_cast<std::uint32_t>(size));
    } else if (size > 255) {
        WriteValueType(TValueType::vaLString);
        WriteUInt32(static_cast<std::uint32_t>(size));
    } else {
        WriteValueType(TValueType::vaString);
        WriteByte(static_cast<std::uint8_t>(size));
    }
}

void TBinaryWriter::WriteWideString(std::u16string_view units) {
    WriteValueType(TValueType::vaWString);
    // The length counts units, not bytes. On a little-endian machine the units already lie in
    // memory as they are written, so they are copied in one go.
    WriteUInt32(static_cast<std::uint32_t>(units.size()));
    if constexpr (std::endian::native == std::endian::little) {
        WriteBytes(units.data(), 2 * units.size());
    } else {
        for (char16_t u : units) WriteLittleEndian(u, 2);
    }
}

void TBinaryWriter::WriteIdent(std::string_view ident) {
    TValueType kind = KindOfIdentifier(ident);
    WriteValueType(kind);
    // An identifier with a kind of its own is complete with that one byte; only vaIdent is
    // followed by the name.
    if (kind == TValueType::vaIdent) WriteShortString(ident);
}

void TBinaryWriter::FlushTo(TStream& target) {
    // One write of everything, straight from the chunk when nothing has been appended before it.
    if (FBytes.empty()) {
        target.WriteBuffer(FChunk, static_cast<std::int64_t>(FUsed));
    } else {
        // Puts the chunk behind the older bytes in FBytes, so that one write covers both in order.
        Commit();
        target.WriteBuffer(FBytes.data(), static_cast<std::int64_t>(FBytes.size()));
    }
    FBytes.clear();
    FUsed = 0;
}
