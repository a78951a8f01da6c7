/*
 * Pins down the stream operations built on reading, writing and seeking: number formats, lines,
 * searching, copying and position moves. A typical test fills a memory stream, runs one operation,
 * then checks the returned value, the position and the bytes, because callers depend on where an
 * operation leaves the stream. Two recording streams log the size of each read or write before
 * passing it on, which shows how CopyFrom splits its work for a memory source and for another
 * kind.
 */
#include "core/io/SStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/FileLikeStream.h"
#include "common/MemBytes.h"
#include "common/MemText.h"
#include "core/io/SMem.h"
#include "core/text/SUniString.h"

namespace {

// A stream that is not a memory stream, for the paths that treat the two kinds
// apart; it records the size of every read.
class OtherStream : public FileLikeStream {
public:
    int ReadData(void* b, int n) override {
        readSizes.push_back(n);
        return FileLikeStream::ReadData(b, n);
    }
    std::vector<int> readSizes;
};

// A memory stream that records the size of every write it receives.
class RecordingMem : public SMem {
public:
    int WriteData(const void* bytes, int count) override {
        writeSizes.push_back(count);
        return SMem::WriteData(bytes, count);
    }
    std::vector<int> writeSizes;
};

class SStreamTest : public testing::Test {
protected:
    // googletest builds a new fixture for each test, so this starts closed and empty. Tests that
    // write without a Fill first rely on the write to open it.
    SMem mem;
};

TEST_F(SStreamTest, FixedWidthWritesAreLittleEndian) {
    EXPECT_EQ(mem.WriteU16(0x1234), 2);
    // Only the low 24 bits are written: 0x12345678 becomes 78 56 34 and reads back as 0x345678.
    EXPECT_EQ(mem.WriteU24(0x12345678), 3);
    EXPECT_EQ(mem.WriteU32(0x89ABCDEF), 4);
    EXPECT_EQ(mem.WriteU64(0x0102030405060708), 8);
    EXPECT_EQ(mem.WriteU8(0xFE), 1);
    EXPECT_EQ(ContentOf(mem), (Bytes{0x34, 0x12, 0x78, 0x56, 0x34, 0xEF, 0xCD, 0xAB, 0x89, 0x08,
                                     0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFE}));

    mem.Rewind();
    EXPECT_EQ(mem.ReadU16(), 0x1234);
    EXPECT_EQ(mem.ReadU24(), 0x345678u);
    EXPECT_EQ(mem.ReadU32(), 0x89ABCDEFu);
    EXPECT_EQ(mem.ReadU64(), 0x0102030405060708u);
    EXPECT_EQ(mem.ReadU8(), 0xFE);
    EXPECT_TRUE(mem.IsEnd());
}

TEST_F(SStreamTest, FixedWidthReadsAtTheEndKeepOnlyTheBytesThatRemain) {
    Fill(mem, Bytes{0x01, 0x02});
    EXPECT_EQ(mem.ReadU32(), 0x0201u);
    EXPECT_EQ(mem.ReadU16(), 0);
    EXPECT_EQ(mem.ReadU64(), 0u);
    // The wider reads count missing bytes as 0, so 01 02 reads as 0x0201, but a single byte at the
    // end reads as 255. A caller can't take 255 as proof of data.
    EXPECT_EQ(mem.ReadU8(), 255);
    EXPECT_EQ(mem.Tell(), 2);
}

TEST_F(SStreamTest, WriteVarintUsesSevenBitGroups) {
    struct Case {
        uint64_t value;
        Bytes bytes;
    };
    // Low groups come first, and the top bit of a byte says that more follow. 300 has the low
    // seven bits 0x2C, stored as 0xAC, and 300 >> 7 = 2 follows. Bit 63 lies beyond nine groups of
    // seven, so it needs a tenth byte.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {uint64_t(1) << 62, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40}},
        {uint64_t(1) << 63, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {UINT64_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SMem stream;
        EXPECT_EQ(stream.WriteVarint(c.value), int(c.bytes.size()));
        EXPECT_EQ(ContentOf(stream), c.bytes);
        stream.Rewind();
        EXPECT_EQ(stream.ReadVarint(), c.value);
        EXPECT_TRUE(stream.IsEnd());
    }
}

TEST_F(SStreamTest, ReadVarintFillsMissingGroupsWithOnes) {
    EXPECT_EQ(mem.ReadVarint(), UINT64_MAX);

    Fill(mem, Bytes{0x80});
    // The stream ends where another byte was promised. The group that was read keeps its zeros and
    // every bit above it becomes one, the same as if 0xFF bytes followed, which is what ReadU8
    // gives at the end.
    EXPECT_EQ(mem.ReadVarint(), ~uint64_t(0x7F));

    Fill(mem, Bytes{0x80, 0x01, 0x05});
    EXPECT_EQ(mem.ReadVarint(), 128u);
    EXPECT_EQ(mem.Tell(), 2);
}

TEST_F(SStreamTest, ReadSignedVarintReadsMagnitudeAndSign) {
    struct Case {
        Bytes bytes;
        int64_t value;
        int position;
    };
    // The last byte carries six value bits, with 0x40 as the sign. In 85 41 the value is 5 + (1 <<
    // 7) = 133, and the sign makes it -133; the 07 after it stays unread. FF 3F gives 127 + 63 *
    // 128 = 8191. A lone 0x40 is minus zero and reads as 0.
    const Case cases[] = {
        {{0x05}, 5, 1},
        {{0x45}, -5, 1},
        {{0x85, 0x41, 0x07}, -133, 2},
        {{0x40}, 0, 1},
        {{0xFF, 0x3F}, 0x1FFF, 2},
        // No last byte: the groups read as all ones and no sign is applied.
        {{}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        Fill(mem, c.bytes);
        EXPECT_EQ(mem.ReadSignedVarint(), c.value);
        EXPECT_EQ(mem.Tell(), c.position);
    }
}

TEST_F(SStreamTest, ReadLineWithBreakAppendsCrLfOnlyWhenABreakEndedTheLine) {
    FillText(mem, "a\r\nb");
    EXPECT_STREQ(mem.ReadLineWithBreak(true, -1).GetText(), "a\r\n");
    EXPECT_STREQ(mem.ReadLineWithBreak(true, -1).GetText(), "b");
    EXPECT_TRUE(mem.IsEnd());
}

TEST_F(SStreamTest, ReadLineWithMaximumZeroReadsNothing) {
    FillText(mem, "abc\n");
    mem.Seek(1);
    // Starting from true shows that the call itself clears the flag, even when it reads nothing.
    bool breakFound = true;
    EXPECT_TRUE(mem.ReadLine(true, 0, &breakFound).IsEmpty());
    EXPECT_FALSE(breakFound);
    EXPECT_EQ(mem.Tell(), 1);
}

TEST_F(SStreamTest, FindSearchesTheTextBytesFromThePosition) {
    FillText(mem, "one two one");
    EXPECT_EQ(mem.Find("", false), -1);
    EXPECT_EQ(mem.Find(nullptr, false), -1);
    EXPECT_EQ(mem.Tell(), 0);
    mem.Seek(1);
    EXPECT_EQ(mem.Find("one", false), 8);
    EXPECT_EQ(mem.Tell(), 8);
    mem.Rewind();
    // With true the result and the position lie just after the match: "two" starts at 4 and ends
    // at 7. With false they lie at its start. A failed search leaves the position alone.
    EXPECT_EQ(mem.Find("two", true), 7);
    EXPECT_EQ(mem.Tell(), 7);
}

TEST_F(SStreamTest, CopyFromMemoryWritesPiecesOfAtMostOneHundredBytes) {
    Bytes bytes(260);
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = uint8_t(i);
    Fill(mem, bytes);
    mem.Seek(10);
    RecordingMem target;
    target.WriteU8(0xAA);
    EXPECT_EQ(target.CopyFrom(&mem, -1), 250);
    // The 1 comes from WriteU8, which also goes through WriteData. The 250 bytes left after
    // position 10 then arrive as 100, 100 and 50.
    EXPECT_EQ(target.writeSizes, (std::vector<int>{1, 100, 100, 50}));
    EXPECT_TRUE(mem.IsEnd());
    Bytes expected{0xAA};
    expected.insert(expected.end(), bytes.begin() + 10, bytes.end());
    EXPECT_EQ(ContentOf(target), expected);
    EXPECT_EQ(target.Tell(), 251);
}

TEST_F(SStreamTest, CopyFromAnotherKindReadsThroughItsReader) {
    OtherStream source;
    source.data.WriteString("0123456789", -1);
    source.Seek(2);
    FillText(mem, "abcdef");
    mem.Seek(4);
    EXPECT_EQ(mem.CopyFrom(&source, 5), 5);
    EXPECT_EQ(source.readSizes, std::vector<int>{5});
    EXPECT_EQ(source.Tell(), 7);
    // The copy starts at 4, overwrites the last two bytes and extends the stream by three, from 6
    // bytes to 9.
    EXPECT_EQ(ContentOf(mem), Bytes({'a', 'b', 'c', 'd', '2', '3', '4', '5', '6'}));
}

TEST_F(SStreamTest, CopyFromIntoTheMiddleKeepsTheSize) {
    SMem source;
    FillText(source, "XY");
    FillText(mem, "0123456789");
    mem.Seek(2);
    EXPECT_EQ(mem.CopyFrom(&source, -1), 2);
    EXPECT_EQ(ContentOf(mem), Bytes({'0', '1', 'X', 'Y', '4', '5', '6', '7', '8', '9'}));
}

TEST_F(SStreamTest, CopyFromCopiesNothingWithoutData) {
    SMem source;
    FillText(source, "abc");
    EXPECT_EQ(mem.CopyFrom(nullptr, 5), 0);
    EXPECT_EQ(mem.CopyFrom(&mem, 5), 0);
    source.SeekEnd();
    EXPECT_EQ(mem.CopyFrom(&source, 5), 0);
    // Copies that find no data must not open the target as a side effect.
    EXPECT_FALSE(mem.IsOpen());
    source.Seek(1);
    EXPECT_EQ(mem.CopyFrom(&source, 100), 2);
}

TEST_F(SStreamTest, AsMemAnswersOnlyForMemoryStreams) {
    OtherStream other;
    EXPECT_EQ(mem.AsMem(), &mem);
    EXPECT_TRUE(mem.IsMem());
    EXPECT_EQ(other.AsMem(), nullptr);
    EXPECT_FALSE(other.IsMem());
}

TEST_F(SStreamTest, GetContentReadsEverythingAndKeepsThePosition) {
    Fill(mem, Bytes{'a', 0, 'b'});
    mem.Seek(2);
    SString text("old text that is longer");
    mem.GetContent(text);
    EXPECT_EQ(text.GetLength(), 3);
    // The explicit length keeps the zero byte in the comparison; a plain C string would end after
    // "a".
    EXPECT_EQ(std::string(text.GetBuffer(), 3), std::string("a\0b", 3));
    EXPECT_EQ(mem.Tell(), 2);

    SMem empty;
    empty.GetContent(text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(SStreamTest, WriteHexU32BEWritesBareHexDigitsMostSignificantFirst) {
    struct Case {
        const char* hex;
        int value;
        Bytes bytes;
    };
    // Short input is padded with zeros on the left. One character that isn't a hex digit voids the
    // whole number, so "12G4" gives 0 and not 0x12, and four bytes are written all the same.
    const Case cases[] = {
        {"1A2B3C4D", 0x1A2B3C4D, {0x1A, 0x2B, 0x3C, 0x4D}},
        {"ff", 0xFF, {0, 0, 0, 0xFF}},
        {"", 0, {0, 0, 0, 0}},
        {"#FF", 0, {0, 0, 0, 0}},
        {"0x10", 0, {0, 0, 0, 0}},
        {"12G4", 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        SMem stream;
        int value = -1;
        EXPECT_EQ(stream.WriteHexU32BE(c.hex, &value), 4);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(ContentOf(stream), c.bytes);
    }
}

TEST_F(SStreamTest, ZeroTerminatedWritesIncludeTheTerminator) {
    EXPECT_EQ(mem.WriteStringZ("ab"), 3);
    EXPECT_EQ(mem.WriteWideStringZ(SUniString("c")), 4);
    EXPECT_EQ(mem.WriteWideStringZ(SUniString()), 2);
    EXPECT_EQ(mem.WriteTabs(2), 2);
    EXPECT_EQ(ContentOf(mem), Bytes({'a', 'b', 0, 'c', 0, 0, 0, 0, 0, 9, 9}));
}

TEST_F(SStreamTest, SkipAndSeekEndStopAtTheSize) {
    FillText(mem, "abcdef");
    EXPECT_EQ(mem.Skip(2), 2);
    // Skip returns the new position, not the distance moved, so the second skip of 2 gives 4.
    EXPECT_EQ(mem.Skip(2), 4);
    EXPECT_EQ(mem.GetRemaining(), 2);
    EXPECT_EQ(mem.Skip(10), 6);
    EXPECT_EQ(mem.Rewind(), 0);
    EXPECT_EQ(mem.Skip(INT32_MAX), 6);
    mem.Rewind();
    EXPECT_EQ(mem.SeekEnd(), 6);
}

TEST_F(SStreamTest, SeekBackNonZeroStopsOnTheLastNonZeroByteBeforeThePosition) {
    struct Case {
        Bytes bytes;
        int from;
        int result;
        int position;
    };
    // The search starts with the byte before the position. From 3 it ignores the 7 at index 3,
    // passes the zero at 2 and stops on the 5 at 1. When nothing is found the position is 0, as it
    // is for a match at index 0, so only the result of -1 tells them apart.
    const Case cases[] = {
        {{0, 5, 0, 7, 0, 0}, 6, 3, 3},
        {{0, 5, 0, 7, 0, 0}, 3, 1, 1},
        {{9, 0, 0}, 3, 0, 0},
        {{0, 0, 0}, 3, -1, 0},
        {{1, 2}, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        Fill(mem, c.bytes);
        mem.Seek(c.from);
        EXPECT_EQ(mem.SeekBackNonZero(), c.result);
        EXPECT_EQ(mem.Tell(), c.position);
    }
    SMem closed;
    EXPECT_EQ(closed.SeekBackNonZero(), -1);
}

} // namespace
