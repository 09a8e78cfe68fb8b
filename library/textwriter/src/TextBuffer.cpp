/*
 * Gathers text in one contiguous run, either in a heap block of its own or directly at the tail of
 * a memory stream. The text lies between FStart and FEnd, and FLimit ends the room. Text in a
 * stream is provisional: Settle keeps it, otherwise destruction cuts the stream back to its former
 * size.
 */
#include "paneldesc/textwriter/TextBuffer.h"

#include <algorithm>

TTextBuffer::TTextBuffer(std::size_t capacity, TMemoryStream* target) : FTarget(target) {
    if (FTarget) {
        FTargetStart = FTarget->Size();
        Place(capacity + Slack);
        FEnd = FStart;
        return;
    }
    FMemory.reset(new char[capacity + Slack]);
    FStart = FEnd = FMemory.get();
    FLimit = FStart + capacity + Slack;
}

TTextBuffer::~TTextBuffer() {
    if (FTarget) FTarget->SetSize(FTargetStart);
}

// Leaves FEnd untouched, so the caller must set it again from the new FStart.
void TTextBuffer::Place(std::size_t capacity) {
    FTarget->SetSizeToFill(FTargetStart + static_cast<std::int64_t>(capacity));
    FStart = reinterpret_cast<char*>(FTarget->Memory()) + FTargetStart;
    FLimit = FStart + capacity;
}

void TTextBuffer::Append(std::string_view text) {
    char* p = Room(text.size());
    std::memcpy(p, text.data(), text.size());
    FEnd = p + text.size();
}

void TTextBuffer::Prepend(std::string_view bytes) {
    // Room comes first because growing replaces FStart.
    Room(bytes.size());
    std::memmove(FStart + bytes.size(), FStart, Size());
    std::memcpy(FStart, bytes.data(), bytes.size());
    FEnd += bytes.size();
}

void TTextBuffer::Settle() {
    std::int64_t end = FTargetStart + static_cast<std::int64_t>(Size());
    FTarget->SetSize(end);
    FTarget->SetPosition(end);
    FTarget = nullptr;
}

void TTextBuffer::Grow(std::size_t count) {
    // Taken before FStart changes, while both pointers still belong to the same memory.
    std::size_t size = Size();
    // At least doubles: 100 characters in 128 become 256 for a count of 10, but 400 for 300.
    std::size_t capacity = std::max(size + count, 2 * static_cast<std::size_t>(FLimit - FStart));
    if (FTarget) {
        Place(capacity);
    } else {
        std::unique_ptr<char[]> memory(new char[capacity]);
        std::memcpy(memory.get(), FStart, size);
        FMemory = std::move(memory);
        FStart = FMemory.get();
        FLimit = FStart + capacity;
    }
    FEnd = FStart + size;
}
