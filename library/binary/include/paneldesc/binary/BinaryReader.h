#pragma once
// Reads the primitives of a binary description from an untrusted stream: never past its end, never allocating
// for a declared length before the bytes are there.

#include "paneldesc/binary/ValueType.h"
#include "paneldesc/numbers/Extended.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class TStream;

class TBinaryReader {
public:
    // With readInPlace, a memory stream with more than ViewSlack bytes left is read where its bytes lie, without
    // copying them, and its position goes to its end at once; its content must not change while it is read.
    explicit TBinaryReader(TStream& source, bool readInPlace = false);
    TBinaryReader(const TBinaryReader&) = delete;
    TBinaryReader& operator=(const TBinaryReader&) = delete;

    // Each read fails with EReadError "ストリームからの読み取りエラー" when the source ends too early.
    std::uint8_t ReadByte() { return FStart < FEnd ? FData[FStart++] : *TakeSlow(1); }
    std::uint8_t PeekByte() { return FStart < FEnd ? FData[FStart] : PeekSlow(); }
    void ReadBytes(void* buffer, std::size_t count);
    // Appends count bytes to out, growing it only as the bytes arrive.
    void AppendBytes(std::string& out, std::uint64_t count);
    // Up to MaxView bytes as one piece of the buffer, valid until the next read: the bytes of a short string or
    // a name are used where they are, without a copy.
    static constexpr std::size_t MaxView = 64 * 1024;
    // Every view is followed by at least this many readable bytes, for readers that look at whole words.
    static constexpr std::size_t ViewSlack = 64;
    std::string_view ReadView(std::size_t count) { return {reinterpret_cast<const char*>(Take(count)), count}; }
    // Between 1 and max bytes, as many as the buffer holds, valid until the next read; max must not be 0.
    std::string_view ReadSome(std::size_t max);
    std::int8_t ReadInt8() { return static_cast<std::int8_t>(ReadByte()); }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(LoadLittleEndian(Take(2), 2)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(LoadLittleEndian(Take(4), 4)); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(LoadLittleEndian(Take(4), 4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(LoadLittleEndian(Take(8), 8)); }
    float ReadSingle();
    double ReadDouble();
    TExtended ReadExtended();
    // A length byte and that many bytes.
    std::string ReadShortString();
    // The payload of vaUTF8String, vaLString or vaString, or of vaWString as UTF-16 code units.
    std::string ReadLongString();
    std::u16string ReadWideString();

    // Checks the signature; fails with EReadError "ストリーム形式が無効です".
    void ReadSignature();
    // A code byte; does not check its range.
    TValueType ReadValueType() { return static_cast<TValueType>(ReadByte()); }
    // The payload of an integer kind (vaInt8, vaInt16, vaInt32, vaInt64).
    std::int64_t ReadIntegerPayload(TValueType kind);
    // The bytes taken from the source but not yet read.
    std::size_t Buffered() const { return FEnd - FStart; }

private:
    // A little-endian host loads the bytes at once.
    static std::uint64_t LoadLittleEndian(const std::uint8_t* p, int count) {
        if constexpr (std::endian::native == std::endian::little) {
            switch (count) {
            case 2: return LoadAtOnce<std::uint16_t>(p);
            case 4: return LoadAtOnce<std::uint32_t>(p);
            case 8: return LoadAtOnce<std::uint64_t>(p);
            default: break;
            }
        }
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= std::uint64_t(p[i]) << (8 * i);
        return value;
    }
    template <typename T> static std::uint64_t LoadAtOnce(const std::uint8_t* p) {
        T value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    bool Fill();
    // Consumes count bytes (at most MaxView) and returns where they lie in the buffer.
    const std::uint8_t* Take(std::size_t count) {
        if (FEnd - FStart < count) return TakeSlow(count);
        const std::uint8_t* p = FData + FStart;
        FStart += count;
        return p;
    }
    const std::uint8_t* TakeSlow(std::size_t count);
    std::uint8_t PeekSlow();

    TStream& FSource;
    std::unique_ptr<std::uint8_t[]> FBuffer;
    const std::uint8_t* FData;
    std::size_t FStart = 0;
    std::size_t FEnd = 0;
    // While the bytes are read in place: all that the source holds from where FData begins.
    std::size_t FInPlaceEnd = 0;
    bool FInPlace = false;
};
