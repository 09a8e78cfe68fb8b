/*
 * Serves typed reads from one window of unread bytes, FData[FStart..FEnd), which lies either in
 * the reader's own buffer or directly in the memory of a TMemoryStream. Reads that find too little
 * in the window call Fill, which moves or replaces it; running out of data ends in EReadError.
 * Because Fill can overwrite the buffer, a pointer or view handed out by TakeSlow or ReadSome
 * holds only until the next read.
 */
#include "paneldesc/binary/BinaryReader.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Stream.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t BufferSize = 64 * 1024;

[[noreturn]] void ThrowReadError() { throw EReadError(Messages::SReadError); }

} // namespace

// TakeSlow needs a whole view in one piece. With a larger MaxView, Fill would report a full buffer
// before the view was complete, and valid input would end as a read error.
static_assert(TBinaryReader::MaxView <= BufferSize);
// The buffer takes up to BufferSize bytes from the source, or, when reading in place hands over to it, less than
// MaxView + ViewSlack bytes; either way ViewSlack more bytes lie behind them.
constexpr std::size_t BufferCapacity = BufferSize + 2 * TBinaryReader::ViewSlack;

TBinaryReader::TBinaryReader(TStream& source, bool readInPlace)
    : FSource(source), FBuffer(new std::uint8_t[BufferCapacity]()), FData(FBuffer.get()) {
    auto* memory = readInPlace ? dynamic_cast<TMemoryStream*>(&source) : nullptr;
    if (!memory) return;
    const std::int64_t position = memory->Position();
    const std::int64_t left = memory->Size() - position;
    // With so few bytes left the in-place window would be empty from the start, so the ordinary
    // buffer is used.
    if (left <= static_cast<std::int64_t>(ViewSlack)) return;
    // The last ViewSlack bytes are read from the buffer, so that every view has readable bytes behind it.
    FData = memory->Memory() + position;
    FInPlaceEnd = static_cast<std::size_t>(left);
    FEnd = FInPlaceEnd - ViewSlack;
    FInPlace = true;
    // The stream counts as consumed from here on. When Fill later falls back to FSource.Read, it
    // meets the end of the data instead of getting the same bytes twice.
    memory->SetPosition(memory->Size());
}

// Returns true when the window may have grown, false when the buffer is full or the source is at
// its end. One call may bring fewer bytes than needed, so callers that need a certain number loop.
bool TBinaryReader::Fill() {
    if (FInPlace) {
        // Reading in place ends here: the unread bytes and the ViewSlack tail held back by the
        // constructor move to the buffer together.
        const std::size_t rest = FInPlaceEnd - FStart;
        std::memcpy(FBuffer.get(), FData + FStart, rest);
        FData = FBuffer.get();
        FStart = 0;
        FEnd = rest;
        FInPlace = false;
        return true;
    }
    if (FStart > 0) {
        // Unread bytes go to the front to make room behind them; the ranges can overlap, hence
        // memmove. With FStart 65533 and FEnd 65536, three bytes move and the next read asks for
        // 65533.
        std::memmove(FBuffer.get(), FBuffer.get() + FStart, FEnd - FStart);
        FEnd -= FStart;
        FStart = 0;
    }
    if (FEnd >= BufferSize) return false;
    std::int64_t n = FSource.Read(FBuffer.get() + FEnd, static_cast<std::int64_t>(BufferSize - FEnd));
    if (n <= 0) return false;
    FEnd += static_cast<std::size_t>(n);
    return true;
}

const std::uint8_t* TBinaryReader::TakeSlow(std::size_t count) {
    while (FEnd - FStart < count)
        if (!Fill()) ThrowReadError();
    const std::uint8_t* p = FData + FStart;
    FStart += count;
    return p;
}

std::uint8_t TBinaryReader::PeekSlow() {
    while (FEnd == FStart)
        if (!Fill()) ThrowReadError();
    return FData[FStart];
}

// Returns what the window holds, up to max, and does not wait for more. A caller that needs
// exactly max bytes has to loop.
std::string_view TBinaryReader::ReadSome(std::size_t max) {
    if (FEnd == FStart && !Fill()) ThrowReadError();
    std::size_t n = std::min(max, FEnd - FStart);
    const char* p = reinterpret_cast<const char*>(FData + FStart);
    FStart += n;
    return {p, n};
}

void TBinaryReader::ReadBytes(void* buffer, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        if (FEnd == FStart && !Fill()) ThrowReadError();
        std::size_t n = std::min(count, FEnd - FStart);
        std::memcpy(out, FData + FStart, n);
        FStart += n;
        out += n;
        count -= n;
    }
}

// The string grows only as bytes arrive, so a huge length in front of short data fails with a read
// error and not with a huge allocation.
void TBinaryReader::AppendBytes(std::string& out, std::uint64_t count) {
    while (count > 0) {
        if (FEnd == FStart && !Fill()) ThrowReadError();
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, FEnd - FStart));
        out.append(reinterpret_cast<const char*>(FData + FStart), n);
        FStart += n;
        count -= n;
    }
}

float TBinaryReader::ReadSingle() {
    std::uint32_t bits = ReadUInt32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double TBinaryReader::ReadDouble() {
    std::uint64_t bits = static_cast<std::uint64_t>(ReadInt64());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TExtended TBinaryReader::ReadExtended() { return TExtended::FromBytes(Take(10)); }

std::string TBinaryReader::ReadShortString() {
    std::string s;
    AppendBytes(s, ReadByte());
    return s;
}

std::string TBinaryReader::ReadLongString() {
    std::string s;
    AppendBytes(s, ReadUInt32());
    return s;
}

std::u16string TBinaryReader::ReadWideString() {
    // The count is in UTF-16 units, not bytes: 3 means that 6 bytes follow.
    std::uint32_t count = ReadUInt32();
    std::u16string s;
    for (std::uint32_t i = 0; i < count; ++i) s += static_cast<char16_t>(LoadLittleEndian(Take(2), 2));
    return s;
}

void TBinaryReader::ReadSignature() {
    std::uint8_t signature[4];
    for (auto& b : signature) {
        // Input shorter than the signature is reported as an invalid image, not as a read error.
        if (FEnd == FStart && !Fill()) throw EReadError(Messages::SInvalidImage);
        b = FData[FStart++];
    }
    if (!std::equal(std::begin(signature), std::end(signature), FilerSignature.begin()))
        throw EReadError(Messages::SInvalidImage);
}

// Expects that the kind byte has already been read. The narrower signed results widen to 64 bits
// with their sign.
std::int64_t TBinaryReader::ReadIntegerPayload(TValueType kind) {
    switch (kind) {
    case TValueType::vaInt8: return ReadInt8();
    case TValueType::vaInt16: return ReadInt16();
    case TValueType::vaInt32: return ReadInt32();
    case TValueType::vaInt64: return ReadInt64();
    default: throw EReadError(Messages::SInvalidPropertyValue);
    }
}
