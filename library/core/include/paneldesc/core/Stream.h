#pragma once
// The byte streams that conversions read from and write to: the abstract TStream and the growable TMemoryStream.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class TSeekOrigin : std::uint8_t { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    // Writes up to count bytes; returns how many were written.
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // Returns the new position; throws EStreamError where the stream cannot seek.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual std::int64_t Size();
    // The bytes between the position and the end, where the stream knows them without a system call; else -1.
    virtual std::int64_t KnownBytesLeft() { return -1; }
    // A hint that about count bytes are about to be written at the position: a stream may make room for them at
    // once instead of growing step by step.
    virtual void ExpectWrites(std::int64_t count) { (void)count; }

    // Read or write exactly count bytes, or fail with EReadError / EWriteError.
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return FSize; }
    std::int64_t KnownBytesLeft() override { return FPosition < FSize ? FSize - FPosition : 0; }
    void ExpectWrites(std::int64_t count) override;

    // Grows or shrinks the content; the position stays unless it lies past the new end.
    void SetSize(std::int64_t size);
    // SetSize for a writer that fills the new bytes at once through Memory(): they are left as they are, not
    // cleared. Whatever the writer leaves unfilled must be cut off again before the content is read.
    void SetSizeToFill(std::int64_t size);
    void Clear();
    std::uint8_t* Memory() { return FMemory.get(); }
    const std::uint8_t* Memory() const { return FMemory.get(); }
    std::int64_t GetSize() const { return FSize; }

    // Replaces the named file with the whole content, whatever the position. The new bytes go to a temporary
    // file beside it, reach the disk, and only then take the file's place, so that a failure leaves the old
    // content whole. Fails with EFCreateError or EWriteError.
    void SaveToFile(const std::string& fileName) const;
    // Reads the whole named file, which must be a regular file that nobody is writing; the position becomes 0.
    // Fails with EFOpenError or EReadError.
    void LoadFromFile(const std::string& fileName);

private:
    void Reserve(std::int64_t capacity);

    struct TFree {
        void operator()(std::uint8_t* memory) const;
    };
    std::unique_ptr<std::uint8_t, TFree> FMemory;
    std::int64_t FSize = 0;
    std::int64_t FCapacity = 0;
    std::int64_t FPosition = 0;
};

// A stream over an open file descriptor that it does not own, such as standard input or output.
class THandleStream : public TStream {
public:
    explicit THandleStream(int handle) : FHandle(handle) {}

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    int Handle() const { return FHandle; }
    // The errno of the last failed read or write, or 0.
    int LastError() const { return FError; }

private:
    int FHandle;
    int FError = 0;
};
