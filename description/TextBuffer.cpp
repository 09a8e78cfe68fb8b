/*
 * Keeps text in one heap block that at least doubles when it grows, so that repeated appends copy
 * little.
 */
#include "TextBuffer.h"

#include <algorithm>

TTextBuffer::TTextBuffer(std::size_t capacity)
    : FMemory(new char[capacity + Slack]), FStart(FMemory.get()), FEnd(FStart), FLimit(FStart + capacity + Slack) {}

void TTextBuffer::Append(std::string_view text) {
    char* p = Room(text.size());
    std::memcpy(p, text.data(), text.size());
    FEnd = p + text.size();
}

void TTextBuffer::Grow(std::size_t count) {
    std::size_t size = Size();
    std::size_t capacity = std::max(size + count, 2 * static_cast<std::size_t>(FLimit - FStart));
    std::unique_ptr<char[]> memory(new char[capacity]);
    std::memcpy(memory.get(), FStart, size);
    // Frees the old block, so the copy must come first; pointers taken into it earlier are no
    // longer valid.
    FMemory = std::move(memory);
    FStart = FMemory.get();
    FEnd = FStart + size;
    FLimit = FStart + capacity;
}
