#pragma once
// Reads the primitives of a binary description from an untrusted stream: never past its end, never allocating
// for a declared length before the bytes are there.

#include "Extended.h"
#include "ValueType.h"

#include <cstdint>
#include <memory>
#include <string>

class TStream;

class TBinaryReader {
public:
    explicit TBinaryReader(TStream& source);
    TBinaryReader(const TBinaryReader&) = delete;
    TBinaryReader& operator=(const TBinaryReader&) = delete;

    // Each read fails with EReadError "ストリームからの読み取りエラー" when the source ends too early.
    std::uint8_t ReadByte();
    std::uint8_t PeekByte();
    void ReadBytes(void* buffer, std::size_t count);
    // Appends count bytes to out, growing it only as the bytes arrive.
    void AppendBytes(std::string& out, std::uint64_t count);
    std::int8_t ReadInt8() { return static_cast<std::int8_t>(ReadByte()); }
    std::int16_t ReadInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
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
    static bool IsIntegerKind(TValueType kind);
    // The bytes taken from the source but not yet read.
    std::size_t Buffered() const { return FEnd - FStart; }

private:
    bool Fill();
    const std::uint8_t* Take(std::size_t count);

    TStream& FSource;
    std::unique_ptr<std::uint8_t[]> FBuffer;
    std::size_t FStart = 0;
    std::size_t FEnd = 0;
};
