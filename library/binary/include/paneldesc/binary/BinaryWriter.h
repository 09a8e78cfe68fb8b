#pragma once
// Collects the primitives of a binary description, little-endian on any host, in memory or passed on to a stream
// chunk by chunk.

#include "paneldesc/binary/ValueType.h"
#include "paneldesc/numbers/Extended.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class TStream;
class TMemoryStream;

class TBinaryWriter {
public:
    // Everything is kept in memory until FlushTo.
    TBinaryWriter() = default;
    // Every full chunk goes straight to the target at its position; a memory stream positioned at its end is
    // written in place, its chunks being room made behind its content. Bytes still in the chunk when the writer
    // goes without Flush do not reach the target.
    explicit TBinaryWriter(TStream& target);
    ~TBinaryWriter();
    TBinaryWriter(const TBinaryWriter&) = delete;
    TBinaryWriter& operator=(const TBinaryWriter&) = delete;

    void WriteByte(std::uint8_t value) {
        if (FUsed == FChunkCapacity) Commit();
        FChunk[FUsed++] = static_cast<char>(value);
    }
    void WriteBytes(const void* data, std::size_t count) {
        // An empty view may carry a null pointer, which memcpy must not see.
        if (count == 0) return;
        if (count > FChunkCapacity - FUsed) return WriteLargeBytes(data, count);
        std::memcpy(FChunk + FUsed, data, count);
        FUsed += count;
    }
    void WriteInt16(std::int16_t value) { WriteLittleEndian(static_cast<std::uint16_t>(value), 2); }
    void WriteInt32(std::int32_t value) { WriteLittleEndian(static_cast<std::uint32_t>(value), 4); }
    void WriteUInt32(std::uint32_t value) { WriteLittleEndian(value, 4); }
    void WriteInt64(std::int64_t value) { WriteLittleEndian(static_cast<std::uint64_t>(value), 8); }
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteExtended(const TExtended& value);
    void WriteValueType(TValueType kind) { WriteByte(static_cast<std::uint8_t>(kind)); }
    // A length byte and the bytes, cut to the first 255.
    void WriteShortString(std::string_view bytes) {
        // Most names are short: they are copied here, by overlapping moves.
        std::size_t count = bytes.size();
        if (count > 16 || FChunkCapacity - FUsed <= 16) return WriteLongShortString(bytes);
        char* out = FChunk + FUsed;
        *out++ = static_cast<char>(count);
        CopyShort(out, bytes.data(), count);
        FUsed += count + 1;
    }

    // Room for count bytes (at most a chunk) behind what has been written, made at once for the writes that follow:
    // the Put forms below take their bytes from it without a check of their own, up to count bytes in all.
    void Reserve(std::size_t count) {
        if (count > FChunkCapacity - FUsed) MakeRoom(count);
    }
    // The longest write of a name and an integer, the most frequent property.
    static constexpr std::size_t PropertyRoom = 1 + 255 + 1 + 8;
    void PutValueType(TValueType kind) { FChunk[FUsed++] = static_cast<char>(kind); }
    // WriteShortString into reserved room.
    void PutShortString(std::string_view bytes) {
        std::size_t count = std::min<std::size_t>(bytes.size(), 255);
        char* out = FChunk + FUsed;
        *out++ = static_cast<char>(count);
        CopyShort(out, bytes.data(), count);
        FUsed += count + 1;
    }
    // PutShortString of bytes at most 255 long in memory of which ShortReadAhead bytes may be read from their
    // start whatever their length: a short one is copied by one move.
    static constexpr std::size_t ShortReadAhead = 16;
    void PutShortStringReadAhead(std::string_view bytes) {
        const std::size_t count = bytes.size();
        char* out = FChunk + FUsed;
        *out++ = static_cast<char>(count);
        if (count <= ShortReadAhead)
            std::memcpy(out, bytes.data(), ShortReadAhead);
        else
            CopyShort(out, bytes.data(), count);
        FUsed += count + 1;
    }
    // WriteValueType(kind), and for vaIdent the bytes as a short string, into room reserved for 2 + ShortReadAhead
    // bytes, from memory of which ShortReadAhead bytes may be read: the same stores either way, so that no branch
    // waits for the kind.
    void PutIdentReadAhead(TValueType kind, std::string_view bytes) {
        char* out = FChunk + FUsed;
        out[0] = static_cast<char>(TValueType::vaIdent);
        out[1] = static_cast<char>(bytes.size());
        std::memcpy(out + 2, bytes.data(), ShortReadAhead);
        out[0] = static_cast<char>(kind);
        FUsed += kind == TValueType::vaIdent ? 2 + bytes.size() : 1;
    }
    // WriteInteger into reserved room: the kind and all eight bytes are stored, and the used ones kept, so that
    // no branch waits for the value's size.
    void PutInteger(std::int64_t value) {
        const auto bits = static_cast<std::uint64_t>(value);
        const int wider = int(bits + 0x80 > 0xFF) + int(bits + 0x8000 > 0xFFFF) + int(bits + 0x80000000 > 0xFFFFFFFF);
        char* out = FChunk + FUsed;
        out[0] = static_cast<char>(IntegerKinds[wider]);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out + 1, &bits, 8);
        } else {
            for (int i = 0; i < 8; ++i) out[1 + i] = static_cast<char>(bits >> (8 * i));
        }
        FUsed += 1 + (std::size_t(1) << wider);
    }

    void WriteSignature();
    // Flags byte F0 plus the flags (when not 0, or when the class name takes 240 bytes or more, whose length byte
    // would read as flags), the child position (when flagged), class name, object name.
    void WritePrefixAndHeader(std::uint8_t flags, std::int32_t childPosition, std::string_view className,
                              std::string_view objectName);

    // The smallest of vaInt8, vaInt16, vaInt32 that holds it, else vaInt64.
    void WriteInteger(std::int64_t value);
    // The string kind follows from the content: vaUTF8String, vaLString, vaString or vaWString.
    void WriteString(std::u16string_view value);
    void WriteString(std::string_view utf8);
    // The words of the fixed kinds (ASCII case ignored) become their own kinds; anything else vaIdent.
    void WriteIdent(std::string_view ident);
    void WriteBoolean(bool value) { WriteValueType(value ? TValueType::vaTrue : TValueType::vaFalse); }
    void WriteListEnd() { WriteByte(0); }

    // The pieces of WriteString, for writers of strings that come in another form.
    // vaUTF8String when not ASCII, else vaLString above 255 bytes, else vaString.
    void WriteNarrowString(std::string_view bytes, bool ascii);
    // The kind and length of such a string, whose bytes then go into Room(size).
    void WriteNarrowHeader(std::size_t size, bool ascii);
    // Room for count bytes at the end, to be filled at once.
    char* Room(std::size_t count);
    void WriteWideString(std::u16string_view units);

    // Everything written so far. The reference stays valid, but shows later writes only after the next call.
    const std::string& Bytes() const {
        Commit();
        return FBytes;
    }
    std::string& Bytes() {
        Commit();
        return FBytes;
    }
    std::size_t Size() const { return FBytes.size() + FUsed; }
    // Writes everything collected to the target at its position.
    void FlushTo(TStream& target);
    // Passes what the current chunk holds on to the stream given at construction.
    void Flush();

private:
    // Small writes go to a fixed chunk, which is appended to FBytes (or written to the target) when full: one
    // append per chunk instead of one per primitive.
    static constexpr std::size_t ChunkSize = 16384;

    void WriteLittleEndian(std::uint64_t value, std::size_t count) {
        char bytes[8];
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes, &value, sizeof bytes);
        } else {
            for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        WriteBytes(bytes, count);
    }
    // Copies a few bytes by overlapping word moves: compilers expand a bounded memcpy into 'rep movs', whose
    // start-up costs more than a short name takes.
    static void CopyShort(char* out, const char* in, std::size_t count) {
        if (count >= 8) {
            for (; count > 16; count -= 16, in += 16, out += 16) std::memcpy(out, in, 16);
            if (count > 8) std::memcpy(out, in, 8);
            std::memcpy(out + count - 8, in + count - 8, 8);
        } else if (count >= 4) {
            std::memcpy(out, in, 4);
            std::memcpy(out + count - 4, in + count - 4, 4);
        } else {
            for (std::size_t i = 0; i < count; ++i) out[i] = in[i];
        }
    }
    static constexpr TValueType IntegerKinds[4] = {TValueType::vaInt8, TValueType::vaInt16, TValueType::vaInt32,
                                                   TValueType::vaInt64};
    void MakeRoom(std::size_t count);
    void WriteLargeBytes(const void* data, std::size_t count);
    void WriteLongShortString(std::string_view bytes);
    void Commit() const {
        if (FInPlace) return CommitInPlace();
        if (FTarget) return CommitToTarget();
        if (FUsed == 0) return;
        FBytes.append(FChunk, FUsed);
        FUsed = 0;
    }
    // Room for more than a chunk is made in FBytes, which then goes to the target before the chunk.
    void CommitToTarget() const;
    // The chunk's bytes become content of the memory stream, and room for the next chunk of at least capacity
    // bytes is made behind them.
    void CommitInPlace(std::size_t capacity = ChunkSize) const;

    TStream* FTarget = nullptr;
    TMemoryStream* FInPlace = nullptr;
    std::int64_t FInPlaceStart = 0;
    mutable std::int64_t FCommitted = 0;
    mutable std::string FBytes;
    mutable std::size_t FUsed = 0;
    mutable char FOwnChunk[ChunkSize];
    // The chunk is FOwnChunk, or room in the memory stream written in place.
    mutable char* FChunk = FOwnChunk;
    mutable std::size_t FChunkCapacity = ChunkSize;
};
