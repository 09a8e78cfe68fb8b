/*
 * Checks the memory stream without files: one position serves reads and writes, writes overwrite
 * from there and grow the stream at its end, and changes of size pull the position back inside.
 * StreamBytes gives the whole content for comparison, wherever the position stands.
 */
#include "paneldesc/core/Stream.h"
#include "TestSupport.h"
#include "paneldesc/core/Errors.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TMemoryStream, WritesReadsAndSeeks) {
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Position(), 6);
    stream.SetPosition(2);
    char buffer[8] = {};
    // From position 2 only 4 of the 6 bytes are left; asking for 8 returns that count and is no
    // error.
    EXPECT_EQ(stream.Read(buffer, 8), 4);
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    // 3 before the end of 6 is position 3, so XY replaces d and e and the size stays.
    EXPECT_EQ(stream.Seek(-3, TSeekOrigin::soEnd), 3);
    stream.WriteBuffer("XY", 2);
    EXPECT_EQ(StreamBytes(stream), "abcXYf");
}

TEST(TMemoryStream, WritingBehindTheEndFillsTheGapWithZeros) {
    TMemoryStream stream;
    stream.SetPosition(3);
    stream.WriteBuffer("z", 1);
    EXPECT_EQ(StreamBytes(stream), std::string("\0\0\0z", 4));
}

TEST(TMemoryStream, ClearAndSetSize) {
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(StreamBytes(stream), "ab");
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

// The room made for expected writes is no content: size, content and position stay, whatever is asked for.
TEST(TMemoryStream, KnowsWhatIsLeftAndMakesRoomForWhatIsExpected) {
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    stream.SetPosition(2);
    EXPECT_EQ(stream.KnownBytesLeft(), 4);
    stream.SetPosition(9);
    EXPECT_EQ(stream.KnownBytesLeft(), 0);
    stream.SetPosition(4);
    for (std::int64_t count : {std::int64_t(-5), std::int64_t(0), std::int64_t(1) << 20, INT64_MAX}) {
        stream.ExpectWrites(count);
        EXPECT_EQ(stream.Size(), 6);
        EXPECT_EQ(stream.Position(), 4);
        EXPECT_EQ(StreamBytes(stream), "abcdef");
    }
    // From position 4, three bytes replace e and f and add one, which makes 7.
    stream.WriteBuffer("XYZ", 3);
    EXPECT_EQ(StreamBytes(stream), "abcdXYZ");
}

TEST(TMemoryStream, SetSizeToFillGrowsForAWriterAndCutsLikeSetSize) {
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    stream.SetSizeToFill(6);
    // The added bytes are for the caller to fill, so the test writes them before it compares.
    std::memcpy(stream.Memory() + 3, "def", 3);
    EXPECT_EQ(StreamBytes(stream), "abcdef");
    stream.SetSizeToFill(1 << 20);
    std::memset(stream.Memory() + 6, 'x', (1 << 20) - 6);
    EXPECT_EQ(StreamBytes(stream).substr(0, 8), "abcdefxx");
    stream.SetPosition(9);
    stream.SetSizeToFill(4);
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_EQ(StreamBytes(stream), "abcd");
    stream.SetSizeToFill(-1);
    EXPECT_EQ(stream.Size(), 0);
}

TEST(TMemoryStream, ReadBufferFailsAtTheEnd) {
    TMemoryStream stream;
    LoadStream(stream, "ab");
    char buffer[4];
    // Read would return a short count here; ReadBuffer takes less than the full 3 bytes as an
    // error.
    EXPECT_THROW_MSG(stream.ReadBuffer(buffer, 3), EReadError, "ストリームからの読み取りエラー");
}
