/*
 * Moves bytes to and from a block of memory or an open descriptor. ReadBuffer and WriteBuffer
 * repeat the partial Read and Write until the full count is done and turn a lack of progress into
 * an exception. The memory stream keeps its size, capacity and position apart, and Reserve must
 * run before bytes beyond the capacity are touched. The handle stream leaves its position to the
 * kernel and keeps the code of a failed read or write in FError.
 */
#include "paneldesc/core/Stream.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <unistd.h>

// Moves the position to the end and back, so the stream must be able to seek.
std::int64_t TStream::Size() {
    std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
    std::int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

// The end of the data is an error here: if 10 bytes are wanted and 6 come before the end, it
// throws with those 6 already in the buffer and the position moved.
void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        std::int64_t n = Read(bytes, count);
        if (n <= 0) throw EReadError(Messages::SReadError);
        bytes += n;
        count -= n;
    }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    auto* bytes = static_cast<const std::uint8_t*>(buffer);
    while (count > 0) {
        std::int64_t n = Write(bytes, count);
        if (n <= 0) throw EWriteError(Messages::SWriteError);
        bytes += n;
        count -= n;
    }
}

TMemoryStream::~TMemoryStream() = default;

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    // Seek may have put the position behind the end; without this test the difference below would
    // be negative.
    if (count <= 0 || FPosition >= FSize) return 0;
    std::int64_t n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, FMemory.get() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    // Compared this way round because FPosition + count could overflow; the refusal shows as 0
    // bytes written.
    if (count > std::numeric_limits<std::int64_t>::max() - FPosition) return 0;
    std::int64_t end = FPosition + count;
    if (end > FSize) {
        // Reserve may throw, so it runs before size and position change, and a failure leaves the
        // stream as it was.
        Reserve(end);
        // A write behind the end leaves zero bytes in the gap.
        if (FPosition > FSize) std::memset(FMemory.get() + FSize, 0, static_cast<std::size_t>(FPosition - FSize));
        FSize = end;
    }
    std::memcpy(FMemory.get() + FPosition, buffer, static_cast<std::size_t>(count));
    FPosition = end;
    return count;
}

// A target below zero becomes 0: with size 10, soEnd and -12 give 0. Going past the end is allowed
// and does not grow the stream until a Write.
std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : FSize;
    std::int64_t target = base + offset;
    if (target < 0) target = 0;
    FPosition = target;
    return FPosition;
}

void TMemoryStream::SetSize(std::int64_t size) {
    if (size < 0) size = 0;
    if (size > FSize) {
        Reserve(size);
        // Fresh memory is not cleared, and after shrinking, old bytes still lie behind the end.
        std::memset(FMemory.get() + FSize, 0, static_cast<std::size_t>(size - FSize));
    }
    FSize = size;
    if (FPosition > FSize) FPosition = FSize;
}

// Changes the capacity alone; a count that is not positive or would overflow is ignored.
void TMemoryStream::ExpectWrites(std::int64_t count) {
    if (count > 0 && count <= std::numeric_limits<std::int64_t>::max() - FPosition) Reserve(FPosition + count);
}

// Unlike SetSize it leaves the added bytes undefined, so the caller must fill them or cut the size
// back, as LoadFromFile does with its final call.
void TMemoryStream::SetSizeToFill(std::int64_t size) {
    if (size < 0) size = 0;
    if (size > FSize) Reserve(size);
    FSize = size;
    if (FPosition > FSize) FPosition = FSize;
}

void TMemoryStream::Clear() {
    FMemory.reset();
    // The capacity must go to 0 with the block, or Reserve would return early with no memory
    // behind it.
    FSize = FCapacity = FPosition = 0;
}

// The block comes from realloc, so it must go back through free, not delete.
void TMemoryStream::TFree::operator()(std::uint8_t* memory) const { std::free(memory); }

// Doubling, through realloc, which can often grow a large block where it lies instead of copying it.
void TMemoryStream::Reserve(std::int64_t capacity) {
    if (capacity <= FCapacity) return;
    // With a capacity of 256, a need of 300 gives 512 and a need of 2000 gives 2000.
    std::int64_t grown = std::max<std::int64_t>({capacity, 2 * FCapacity, 256});
    void* memory = std::realloc(FMemory.get(), static_cast<std::size_t>(grown));
    // On failure the old block is untouched and FMemory still owns it; on success realloc has
    // already disposed of it, so FMemory gives it up without freeing.
    if (!memory) throw std::bad_alloc();
    (void)FMemory.release();
    FMemory.reset(static_cast<std::uint8_t*>(memory));
    FCapacity = grown;
}

// Both the end of the file and a failure return 0; a failure also sets FError, which a later
// success does not clear.
std::int64_t THandleStream::Read(void* buffer, std::int64_t count) {
    for (;;) {
        ssize_t n = ::read(FHandle, buffer, static_cast<std::size_t>(count));
        if (n >= 0) return n;
        if (errno != EINTR) {
            FError = errno;
            return 0;
        }
    }
}

// May write less than count, which WriteBuffer makes up for by calling again.
std::int64_t THandleStream::Write(const void* buffer, std::int64_t count) {
    for (;;) {
        ssize_t n = ::write(FHandle, buffer, static_cast<std::size_t>(count));
        if (n >= 0) return n;
        if (errno != EINTR) {
            FError = errno;
            return 0;
        }
    }
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    off_t result = ::lseek(FHandle, offset, whence);
    // A pipe, for example, cannot seek, so Size throws on it as well.
    if (result < 0) throw EStreamError("stream cannot seek");
    return result;
}
