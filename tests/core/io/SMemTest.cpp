/*
 * Exercises the growable memory stream: its buffer, position, typed and text access, searching,
 * editing and resource loading. The usual test fills a stream with known bytes, sets the position,
 * makes one call and compares the result, the bytes and the new position. Reads, writes, searches
 * and edits share that one position, which is why it is checked so often. The resource tests use a
 * small table of their own, which one of them installs as the program's resources for a moment and
 * then puts back.
 */
#include "core/io/SMem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/MemText.h"
#include "core/io/SResourceModule.h"
#include "core/text/SUniString.h"

namespace {

// Built from pointer and length, so zero bytes inside the text take part in the comparison instead
// of ending it.
std::string TextOf(const SString& text) {
    return std::string(text.GetText(), size_t(text.GetLength()));
}

// Alloc(0) drops what the stream held. WriteData leaves the position at the end, so without Rewind
// the tests would start with nothing left to read.
void Fill(SMem& mem, const std::string& bytes) {
    mem.Alloc(0);
    mem.WriteData(bytes.data(), int(bytes.size()));
    mem.Rewind();
}

TEST(SMemLifecycle, OpensOnFirstWriteAndReopensAfterClose) {
    SMem mem;
    EXPECT_FALSE(mem.IsOpen());
    EXPECT_EQ(mem.GetSize(), 0);
    EXPECT_EQ(mem.GetCapacity(), 0);
    EXPECT_TRUE(mem.IsEnd());

    EXPECT_EQ(mem.WriteU8('x'), 1);
    EXPECT_TRUE(mem.IsOpen());
    EXPECT_EQ(mem.GetSize(), 1);
    // A single byte already brings the smallest capacity, 256.
    EXPECT_EQ(mem.GetCapacity(), 256);

    mem.Close();
    EXPECT_FALSE(mem.IsOpen());
    EXPECT_EQ(mem.GetSize(), 0);
    // Close gives up the buffer as well as the data, whereas SetSize(0) keeps the stream open.
    EXPECT_EQ(mem.GetCapacity(), 0);
    EXPECT_EQ(mem.Tell(), 0);

    EXPECT_EQ(mem.WriteU8('y'), 1);
    EXPECT_EQ(mem.GetSize(), 1);
    EXPECT_EQ(mem.GetCapacity(), 256);
}

TEST(SMemLifecycle, ReadsOnAClosedStreamDeliverNothing) {
    SMem mem;
    char buffer[4];
    // Starts true so that the check below proves ReadLine clears it even on a closed stream.
    bool breakFound = true;
    EXPECT_EQ(mem.ReadData(buffer, 4), 0);
    EXPECT_TRUE(mem.ReadString(-1).IsEmpty());
    EXPECT_TRUE(mem.ReadLine(true, -1, &breakFound).IsEmpty());
    EXPECT_FALSE(breakFound);
    EXPECT_TRUE(mem.ReadStringZ(true).IsEmpty());
    EXPECT_EQ(mem.ReadWide(-1).GetLength(), 0);
    EXPECT_EQ(mem.FindData("a", 1, false), -1);
    EXPECT_FALSE(mem.DeleteBytes(1));
    EXPECT_EQ(mem.ReplaceAll("a", "b", 0), 0);
    // A write opens a closed stream; none of the calls above may do so.
    EXPECT_FALSE(mem.IsOpen());
}

TEST(SMemSize, CapacityIsTheSmallestPowerOfTwoFrom256) {
    // The size is rounded up to a power of two with no spare byte added: 256 still fits in 256,
    // while 257 needs 512.
    const int cases[][2] = {{0, 256}, {1, 256}, {256, 256}, {257, 512}, {1000, 1024}, {4097, 8192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        SMem mem;
        mem.Resize(c[0], /*keep=*/false);
        EXPECT_EQ(mem.GetSize(), c[0]);
        EXPECT_EQ(mem.GetCapacity(), c[1]);
    }
}

TEST(SMemSize, SetSizeShrinksTheCapacityKeepsTheDataAndClampsThePosition) {
    SMem mem;
    // 257 is the smallest size that forces a capacity of 512, which gives SetSize something to
    // shrink.
    std::string bytes(257, '\0');
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = char(i);
    mem.WriteData(bytes.data(), 257);
    EXPECT_EQ(mem.GetCapacity(), 512);
    mem.Seek(100);

    // Ten bytes fit the smallest buffer again, so the kept data has to survive the move to it. The
    // position drops from 100 to 10 because it may not lie beyond the size.
    EXPECT_TRUE(mem.SetSize(10));
    EXPECT_EQ(mem.GetCapacity(), 256);
    EXPECT_EQ(BytesOf(mem), bytes.substr(0, 10));
    EXPECT_EQ(mem.Tell(), 10);

    // A negative size counts as 0 and does not close the stream.
    EXPECT_TRUE(mem.SetSize(-3));
    EXPECT_EQ(mem.GetSize(), 0);
    EXPECT_TRUE(mem.IsOpen());
}

TEST(SMemSize, AllocSizesTheBufferAndRewinds) {
    SMem mem;
    Fill(mem, "abcdef");
    mem.SeekEnd();
    // Alloc sets the size, not just the room: 300 bytes count as data at once, in a capacity of
    // 512.
    mem.Alloc(300);
    EXPECT_EQ(mem.GetSize(), 300);
    EXPECT_EQ(mem.GetCapacity(), 512);
    EXPECT_EQ(mem.Tell(), 0);
}

TEST(SMemSeek, OutOfRangeTargetsLandOnTheSize) {
    SMem mem;
    Fill(mem, "abcdef");
    EXPECT_EQ(mem.Seek(3), 3);
    EXPECT_EQ(mem.Seek(-1), 6);
    // Moves away from the end first, so that landing on 6 below is the work of Seek(11) and not
    // left over from Seek(-1).
    mem.Seek(0);
    EXPECT_EQ(mem.Seek(11), 6);
    EXPECT_TRUE(mem.IsEnd());
}

TEST(SMemWrite, WritesOverwriteAtThePositionAndExtendTheData) {
    SMem mem;
    Fill(mem, "abcdef");
    mem.Seek(4);
    // Two bytes replace "ef" and the third extends the data, taking the size from 6 to 7.
    EXPECT_EQ(mem.WriteString("XYZ", -1), 3);
    EXPECT_EQ(BytesOf(mem), "abcdXYZ");
    EXPECT_EQ(mem.Tell(), 7);
    mem.Seek(1);
    // An explicit length writes the zero byte too; -1 would have stopped after the "a".
    EXPECT_EQ(mem.WriteString("a\0b", 3), 3);
    EXPECT_EQ(BytesOf(mem), std::string("aa\0bXYZ", 7));
    EXPECT_EQ(mem.WriteData("q", 0), 0);
    // A negative count writes nothing for WriteData; only the text writers take -1 as "measure
    // it".
    EXPECT_EQ(mem.WriteData("q", -1), 0);
    EXPECT_EQ(mem.WriteString(nullptr, -1), 0);
    EXPECT_EQ(mem.GetSize(), 7);
}

TEST(SMemWrite, AppendingManyBytesGrowsByDoubling) {
    SMem mem;
    for (int i = 0; i < 5000; i++)
        mem.WriteU8(uint8_t(i));
    EXPECT_EQ(mem.GetSize(), 5000);
    // From 256 the buffer doubles five times: 512, 1024, 2048, 4096, 8192.
    EXPECT_EQ(mem.GetCapacity(), 8192);
    mem.Seek(4999);
    EXPECT_EQ(mem.ReadU8(), uint8_t(4999));
}

TEST(SMemWrite, ASourceInsideTheBufferSurvivesGrowth) {
    SMem mem;
    std::string bytes(256, 'a');
    bytes[255] = 'z';
    Fill(mem, bytes);
    mem.SeekEnd();
    // The buffer is full at 256 bytes, so this write must grow it while its source lies in the old
    // block. If that block were released before the copy, the source pointer would dangle.
    EXPECT_EQ(mem.WriteData(mem.GetBuffer(), 256), 256);
    EXPECT_EQ(BytesOf(mem), bytes + bytes);
    // At 512 bytes the buffer is full again, so the reversed write faces the same problem. Bytes
    // 510 and 511 are "az" and are stored as "za".
    EXPECT_EQ(mem.WriteReversed(mem.GetBuffer() + 510, 2), 2);
    EXPECT_EQ(BytesOf(mem).substr(512), "za");
}

TEST(SMemWrite, WriteReversedStoresTheLastByteFirst) {
    SMem mem;
    // On a little-endian machine this lies in memory as 44 33 22 11, so reversing it stores the
    // number with its high byte first.
    uint32_t value = 0x11223344;
    EXPECT_EQ(mem.WriteReversed(&value, 4), 4);
    EXPECT_EQ(BytesOf(mem), "\x11\x22\x33\x44");
    EXPECT_EQ(mem.WriteReversed(&value, 0), 0);
    EXPECT_EQ(mem.Tell(), 4);
}

TEST(SMemWrite, WriteLineEndsWithCrLf) {
    SMem mem;
    EXPECT_EQ(mem.WriteLine("ab"), 4);
    EXPECT_EQ(mem.WriteLine(""), 2);
    EXPECT_EQ(BytesOf(mem), "ab\r\n\r\n");
}

TEST(SMemWide, UnitsAreStoredLowByteFirst) {
    SMem mem;
    EXPECT_EQ(mem.WriteWide(u"A\u20AC", -1), 4);
    // The length counts units while the result counts bytes: one unit gives 2.
    EXPECT_EQ(mem.WriteWide(u"xyz", 1), 2);
    EXPECT_EQ(mem.WriteWide(u"xyz", 0), 0);
    EXPECT_EQ(BytesOf(mem), std::string("A\0\xAC\x20x\0", 6));

    mem.Rewind();
    SUniString text = mem.ReadWide(2);
    ASSERT_EQ(text.GetLength(), 2);
    EXPECT_EQ(text.GetBuffer()[0], u'A');
    EXPECT_EQ(text.GetBuffer()[1], u'\u20AC');
    EXPECT_EQ(mem.Tell(), 4);
}

TEST(SMemWide, ReadWideTakesWholeUnitsOnly) {
    SMem mem;
    // Five bytes hold two whole units. The fifth byte stays unread and the position stops at 4,
    // even when more units are asked for.
    Fill(mem, std::string("a\0b\0c", 5));
    SUniString all = mem.ReadWide(-1);
    EXPECT_EQ(all.GetLength(), 2);
    EXPECT_EQ(mem.Tell(), 4);
    EXPECT_EQ(mem.ReadWide(5).GetLength(), 0);
    EXPECT_EQ(mem.Tell(), 4);

    mem.Rewind();
    // Two bytes for each of INT32_MAX units would overflow an int, so the count has to be clipped
    // to what remains before it is doubled.
    EXPECT_EQ(mem.ReadWide(INT32_MAX).GetLength(), 2);
    mem.Rewind();
    EXPECT_EQ(mem.ReadWide(1).GetLength(), 1);
    EXPECT_EQ(mem.Tell(), 2);
}

TEST(SMemRead, ReadStringClipsToWhatRemainsAndKeepsZeroBytes) {
    SMem mem;
    Fill(mem, std::string("ab\0cd", 5));
    mem.Seek(1);
    EXPECT_EQ(TextOf(mem.ReadString(3)), std::string("b\0c", 3));
    EXPECT_EQ(TextOf(mem.ReadString(10)), "d");
    EXPECT_TRUE(mem.ReadString(-1).IsEmpty());
    mem.Seek(2);
    // Zero reads nothing, while -1 reads to the end: from position 2 that is 3 bytes, the zero
    // byte included.
    EXPECT_TRUE(mem.ReadString(0).IsEmpty());
    EXPECT_EQ(mem.ReadString(-1).GetLength(), 3);
}

TEST(SMemRead, ReadDataClipsToWhatRemains) {
    SMem mem;
    Fill(mem, "abc");
    char buffer[8] = {};
    mem.Seek(1);
    EXPECT_EQ(mem.ReadData(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer), "bc");
    EXPECT_EQ(mem.ReadData(buffer, 8), 0);
    mem.Rewind();
    // A negative count means nothing to read here, unlike ReadString(-1), which takes all that
    // remains.
    EXPECT_EQ(mem.ReadData(buffer, -1), 0);
    EXPECT_EQ(mem.Tell(), 0);
}

TEST(SMemReadLine, SplitsOneLine) {
    struct Case {
        std::string bytes;
        bool keepSpaces;
        int maximum;
        std::string line;
        bool breakFound;
        int position;
    };
    // Only a carriage return directly before the line feed is dropped, so "a\r" at the end of the
    // data keeps its own. With a maximum of 3, "ab\r\n" still finds its break because the carriage
    // return isn't part of the line, while "abc\n" stops at 3 with the line feed unread.
    const Case cases[] = {
        {"a\rb\nc", true, -1, "a\rb", true, 4},
        {"a\r\nb", true, -1, "a", true, 3},
        {"a\r", true, -1, "a\r", false, 2},
        {std::string("a\0b\n", 4), true, -1, std::string("a\0b", 3), true, 4},
        {"  x\t\n", false, -1, "x", true, 5},
        {"  x\t\n", true, -1, "  x\t", true, 5},
        {" \t \n", false, -1, "", true, 4},
        {"abcdef\n", true, 3, "abc", false, 3},
        {"ab\r\n", true, 3, "ab", true, 4},
        {"abc\n", true, 3, "abc", false, 3},
        {"\n", true, -1, "", true, 1},
        {"last", true, -1, "last", false, 4},
        {"", true, -1, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + " max " + std::to_string(c.maximum));
        SMem mem;
        Fill(mem, c.bytes);
        bool breakFound = !c.breakFound;
        EXPECT_EQ(TextOf(mem.ReadLine(c.keepSpaces, c.maximum, &breakFound)), c.line);
        EXPECT_EQ(breakFound, c.breakFound);
        EXPECT_EQ(mem.Tell(), c.position);
    }
}

TEST(SMemReadLine, ALineCutAtTheMaximumLeavesTheBreakForTheNextCall) {
    SMem mem;
    Fill(mem, "abc\nde");
    bool breakFound = true;
    EXPECT_EQ(TextOf(mem.ReadLine(true, 3, &breakFound)), "abc");
    EXPECT_FALSE(breakFound);
    // Only the line feed is left of the first line, so the text is empty but the flag is true. A
    // reading loop must not take an empty line for the end of the data; at the end, further down,
    // the flag is false.
    EXPECT_EQ(TextOf(mem.ReadLine(true, 3, &breakFound)), "");
    EXPECT_TRUE(breakFound);
    EXPECT_EQ(TextOf(mem.ReadLine(true, 3, &breakFound)), "de");
    EXPECT_FALSE(breakFound);
    EXPECT_EQ(TextOf(mem.ReadLine(true, 3, &breakFound)), "");
    EXPECT_FALSE(breakFound);
    // The flag is optional; null is accepted.
    EXPECT_EQ(TextOf(mem.ReadLine(true, -1, nullptr)), "");
}

TEST(SMemReadStringZ, ReadsThroughTheZeroByte) {
    struct Case {
        std::string bytes;
        bool keep;
        std::string text;
        int position;
    };
    // The flag changes only the returned text: with "ab\0cd" the position is 3 either way, one
    // past the zero byte. Without a zero byte the string runs to the end.
    const Case cases[] = {
        {std::string("ab\0cd", 5), true, "ab", 3},
        {std::string("ab\0cd", 5), false, "", 3},
        {std::string("\0cd", 3), true, "", 1},
        {"ab", true, "ab", 2},
        {"ab", false, "", 2},
        {"", true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes) + (c.keep ? " keep" : ""));
        SMem mem;
        Fill(mem, c.bytes);
        EXPECT_EQ(TextOf(mem.ReadStringZ(c.keep)), c.text);
        EXPECT_EQ(mem.Tell(), c.position);
    }
}

TEST(SMemFindData, FindsFromThePositionAndReportsWhereTheSearchEnded) {
    struct Case {
        std::string pattern;
        int from;
        bool after;
        int result;
        int position;
    };
    // A failed search with room for the pattern ends at the size, 8, where SFile stops one past
    // the last start that fitted. With an empty pattern, or fewer bytes left than it needs, the
    // position doesn't move: "bcz" from 6 stays at 6.
    const Case cases[] = {
        {"cd", 0, false, 2, 2},    {"cd", 0, true, 4, 4},       {"ab", 1, false, 4, 4},
        {"abcd", 6, true, -1, 6},  {"bcz", 6, false, -1, 6},    {"xy", 0, false, -1, 8},
        {"ba", 0, false, -1, 8},   {"abcdef", 4, false, -1, 4}, {"", 0, false, -1, 0},
        {"cdabcd", 2, true, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + " from " + std::to_string(c.from));
        SMem mem;
        Fill(mem, "abcdabcd");
        mem.Seek(c.from);
        EXPECT_EQ(mem.FindData(c.pattern.data(), int(c.pattern.size()), c.after), c.result);
        EXPECT_EQ(mem.Tell(), c.position);
    }
}

TEST(SMemEquals, ComparesSizeAndBytes) {
    SMem a, b, closed;
    Fill(a, "abc");
    Fill(b, "abc");
    EXPECT_TRUE(a.Equals(b));
    b.Seek(1);
    // Overwrites in place, so the sizes still agree and only the bytes can make the streams
    // differ.
    b.WriteU8('x');
    EXPECT_FALSE(a.Equals(b));
    b.SetSize(2);
    EXPECT_FALSE(a.Equals(b));
    a.SetSize(0);
    // Being open plays no part: an open stream without data equals a closed one, in both
    // directions.
    EXPECT_TRUE(a.Equals(closed));
    EXPECT_TRUE(closed.Equals(a));
}

TEST(SMemEdit, InsertSpaceOpensBytesAtThePosition) {
    SMem mem;
    Fill(mem, "abcd");
    mem.Seek(2);
    // "cd" moves up to offset 4 and the position stays at the start of the gap, ready for the
    // caller to fill it.
    EXPECT_TRUE(mem.InsertSpace(2));
    EXPECT_EQ(mem.GetSize(), 6);
    EXPECT_EQ(mem.Tell(), 2);
    mem.WriteString("XY", -1);
    EXPECT_EQ(BytesOf(mem), "abXYcd");
    EXPECT_FALSE(mem.InsertSpace(0));
    EXPECT_FALSE(mem.InsertSpace(-1));

    SMem closed;
    // On a closed stream this opens it, as a write would.
    EXPECT_TRUE(closed.InsertSpace(300));
    EXPECT_EQ(closed.GetSize(), 300);
    EXPECT_EQ(closed.GetCapacity(), 512);
}

TEST(SMemEdit, DeleteBytesRemovesFromThePosition) {
    SMem mem;
    Fill(mem, "abcdef");
    mem.Seek(2);
    // Only 4 bytes follow the position. Reads clip such a request, but a deletion is refused whole
    // and changes nothing.
    EXPECT_FALSE(mem.DeleteBytes(5));
    EXPECT_EQ(BytesOf(mem), "abcdef");
    EXPECT_FALSE(mem.DeleteBytes(0));
    EXPECT_TRUE(mem.DeleteBytes(3));
    EXPECT_EQ(BytesOf(mem), "abf");
    EXPECT_EQ(mem.Tell(), 2);
    EXPECT_TRUE(mem.DeleteBytes(1));
    EXPECT_EQ(BytesOf(mem), "ab");
    EXPECT_TRUE(mem.IsEnd());
}

TEST(SMemReplace, ReplaceAllResumesAfterEachReplacement) {
    struct Case {
        std::string text;
        const char* find;
        const char* replacement;
        int maximum;
        std::string result;
        int count;
    };
    // The search resumes behind each replacement, not inside it: "aaaa" becomes "aa" with 2
    // replacements and is not reduced again, and turning "a" into "aa" comes to an end. A maximum
    // of 0 means no limit.
    const Case cases[] = {
        {"aaaa", "aa", "a", 0, "aa", 2}, {"x.y.z", ".", "::", 0, "x::y::z", 2},
        {"x.y.z", ".", "", 0, "xyz", 2}, {"x.y.z", ".", "-", 1, "x-y.z", 1},
        {"ab", "a", "aa", 0, "aab", 1},  {"abab", "ab", "", 0, "", 2},
        {"abc", "", "x", 0, "abc", 0},   {"abc", "abcd", "x", 0, "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + c.find + " -> " + c.replacement);
        SMem mem;
        Fill(mem, c.text);
        // ReplaceAll covers the data from the start and finishes at 0, so beginning at the end
        // must make no difference.
        mem.SeekEnd();
        EXPECT_EQ(mem.ReplaceAll(c.find, c.replacement, c.maximum), c.count);
        EXPECT_EQ(BytesOf(mem), c.result);
        EXPECT_EQ(mem.Tell(), 0);
    }
}

TEST(SMemReplace, ReplaceNextMovesPastTheReplacement) {
    SMem mem;
    std::string text(300, '.');
    text.replace(250, 3, "abc");
    Fill(mem, text);
    // The match at 250 grows from 3 bytes to 10, so the size goes from 300 to 307 and the position
    // to 250 + 10 = 260.
    EXPECT_TRUE(mem.ReplaceNext("abc", "0123456789"));
    EXPECT_EQ(mem.Tell(), 260);
    EXPECT_EQ(mem.GetSize(), 307);
    EXPECT_EQ(BytesOf(mem), text.substr(0, 250) + "0123456789" + text.substr(253));
    EXPECT_FALSE(mem.ReplaceNext("abc", "x"));
    // With no match left, the failed search leaves the position at the end.
    EXPECT_EQ(mem.Tell(), 307);
}

class SMemResource : public testing::Test {
protected:
    // Number 200 appears under two types, so a lookup by number alone would pick the wrong entry.
    // Number 7 is a resource that exists but has no bytes.
    static constexpr SRESOURCE Entries[] = {
        {"BINARY", 200, "hello", 5},
        {"PNG", 200, "\x89PNG", 4},
        {"BINARY", 7, nullptr, 0},
    };
    static constexpr SResourceModule Module{Entries, 3};
};

TEST_F(SMemResource, LoadResourceFindsByTypeAndSixteenBitNumber) {
    struct Case {
        const char* type;
        int id;
        bool found;
        std::string content;
    };
    // The number is cut to 16 bits, so 200 + 65536 finds 200. Case in the type is ignored, but the
    // whole name must match: neither BIN nor BINARYX finds BINARY.
    const Case cases[] = {
        {"BINARY", 200, true, "hello"}, {"binary", 200, true, "hello"},
        {"PNG", 200, true, "\x89PNG"},  {"BINARY", 200 + 65536, true, "hello"},
        {"BINARY", 7, true, ""},        {"BINARY", 201, false, ""},
        {"BIN", 200, false, ""},        {"BINARYX", 200, false, ""},
        {nullptr, 200, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "(null)") + " " + std::to_string(c.id));
        SMem mem;
        // A thousand old bytes need a capacity of 1024. The checks below expect 256 and position 0
        // even when nothing is found, so a failed LoadResource still empties the stream, whereas a
        // failed LoadFile keeps it.
        std::string old(1000, 'o');
        Fill(mem, old);
        mem.SeekEnd();
        EXPECT_EQ(mem.LoadResource(c.type, c.id, &Module), c.found);
        EXPECT_EQ(BytesOf(mem), c.content);
        EXPECT_TRUE(mem.IsOpen());
        EXPECT_EQ(mem.GetCapacity(), 256);
        EXPECT_EQ(mem.Tell(), 0);
    }
}

TEST_F(SMemResource, LoadResourceToStreamWritesAtTheTargetsPosition) {
    SMem mem;
    Fill(mem, "[--]");
    mem.Seek(1);
    // The target isn't emptied first: the five bytes overwrite "--]" from position 1 and extend
    // the data to 6.
    EXPECT_TRUE(LoadResourceToStream(&Module, "BINARY", 200, &mem));
    EXPECT_EQ(BytesOf(mem), "[hello");
    EXPECT_EQ(mem.Tell(), 6);
    EXPECT_FALSE(LoadResourceToStream(&Module, "BINARY", 3, &mem));
    EXPECT_FALSE(LoadResourceToStream(nullptr, "BINARY", 200, &mem));
    EXPECT_FALSE(LoadResourceToStream(&Module, "BINARY", 200, nullptr));
    // The three failed calls above wrote nothing.
    EXPECT_EQ(BytesOf(mem), "[hello");
}

TEST_F(SMemResource, TheResourceConstructorReadsTheProgramsResources) {
    // The program's module is shared by the whole process, so it is saved here and put back before
    // the checks, leaving other tests unaffected.
    const SResourceModule* program = SResourceModule::GetProgram();
    SResourceModule::SetProgram(&Module);
    SMem found("PNG", 200);
    SMem missing("PNG", 1);
    SResourceModule::SetProgram(program);

    EXPECT_EQ(BytesOf(found), "\x89PNG");
    EXPECT_EQ(found.Tell(), 0);
    // The constructor has no result to return: a resource that isn't found leaves an open, empty
    // stream, just like one without bytes.
    EXPECT_TRUE(missing.IsOpen());
    EXPECT_EQ(missing.GetSize(), 0);
}

} // namespace
