/*
 * Runs the file stream against real files in a temporary folder, then does the same for the memory
 * stream's LoadFile and SaveFile. Files are prepared and read back with the fixture's own helpers,
 * so the bytes on disk are judged without relying on the stream under test. A stream that has
 * written is closed or destroyed before its file is read back, so that buffered bytes have reached
 * the disk. The stream gets its paths from P, while direct file system calls take theirs from Os.
 */
#include "core/io/SFile.h"

#include <gtest/gtest.h>

#include "common/TempTree.h"
#include "core/io/SMem.h"
#include "core/text/SUniString.h"

namespace {

class SFileTest : public TempTree {
protected:
    // Most callers use P(...).GetText() inside one call: the temporary SString lives until the end
    // of that full expression, so the pointer must not be stored.
    SString P(const char* relative) const { return SString(Path(relative).c_str()); }
};

TEST_F(SFileTest, OpeningConstructorPicksTheModeFromTheFlags) {
    MakeFile("a.txt", "old");
    struct {
        bool write, read;
        bool open;
        const char* content;
    } cases[] = {
        {true, true, true, ""},     // truncates
        {false, true, true, "old"}, // reads
        {false, false, false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.write << c.read);
        // Made afresh for each case, because opening with write set empties the file.
        MakeFile("a.txt", "old");
        SFile file(P("a.txt").GetText(), c.write, c.read);
        EXPECT_EQ(file.IsOpen(), c.open);
        // Also reached when the open failed, so Close has to accept a stream without a file.
        file.Close();
        EXPECT_EQ(ReadFile("a.txt"), c.content);
    }
}

TEST_F(SFileTest, OpenModes) {
    struct {
        bool write, truncate, read;
        bool existing;
        bool opens;
        const char* written;
        const char* after;
    } cases[] = {
        {false, false, true, false, false, "", ""},      // rb: missing file
        {true, false, true, false, false, "", ""},       // r+b: must exist
        {true, false, true, true, true, "XY", "XYd"},    // r+b keeps the rest
        {true, true, false, true, true, "XY", "XY"},     // wb
        {true, false, false, true, true, "XY", "oldXY"}, // a+b appends
        {true, false, false, false, true, "XY", "XY"},   // a+b creates
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.write << c.truncate << c.read << c.existing);
        // The previous case may have left a file behind, which would hide the cases that need it
        // missing.
        std::filesystem::remove(Os("f.bin"));
        if (c.existing) MakeFile("f.bin", "old");
        SFile file;
        ASSERT_EQ(file.Open(P("f.bin").GetText(), c.write, c.truncate, c.read, false), c.opens);
        if (!c.opens) {
            EXPECT_FALSE(file.IsOpen());
            continue;
        }
        EXPECT_STREQ(file.GetPath().GetText(), P("f.bin").GetText());
        // A length of -1 measures the text up to its terminating zero; the result counts bytes.
        EXPECT_EQ(file.WriteString(c.written, -1), 2);
        file.Close();
        EXPECT_EQ(ReadFile("f.bin"), c.after);
    }
}

TEST_F(SFileTest, FailedOpenClosesTheOpenFile) {
    SFile file;
    ASSERT_TRUE(file.Create(P("a.bin").GetText(), false));
    // The empty path is refused only after a.bin has been let go, so a failed Open leaves neither
    // a file nor a path and later writes can't land in the earlier file.
    EXPECT_FALSE(file.Open("", true, true, true, false));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.GetPath().IsEmpty());
    EXPECT_FALSE(file.Open(nullptr, true, true, true, false));
    // With no flag set there is no mode to open in, so even an existing file is refused.
    EXPECT_FALSE(file.Open(P("a.bin").GetText(), false, false, false, false));
    // On Linux the C library can open a folder for reading and fail only at the first read, so the
    // open itself has to turn folders away.
    EXPECT_FALSE(file.Open(Path("").c_str(), false, false, true, false)); // a folder
}

TEST_F(SFileTest, CreateMakesTheMissingFolders) {
    SFile file;
    EXPECT_FALSE(file.Create(P("x\\y\\a.bin").GetText(), false));
    // The second argument decides whether x and x\y are made; with false, the same path failed
    // just above.
    ASSERT_TRUE(file.Create(P("x\\y\\a.bin").GetText(), true));
    // The count includes the line ending: two letters plus CR and LF make 4.
    EXPECT_EQ(file.WriteLine("hi"), 4);
    file.Close();
    EXPECT_EQ(ReadFile("x/y/a.bin"), "hi\r\n");
    EXPECT_FALSE(file.Create("", true));
}

TEST_F(SFileTest, CreateNewNeverOpensWhatHasTheName) {
    MakeFile("taken.txt", "keep");
    MakeFile("target.txt", "target");
    std::filesystem::create_symlink(Os("target.txt"), Os("link.txt"));
    // This link's target does not exist, yet its name is in use. An open that followed the link
    // would create nowhere.txt, which is checked for below.
    std::filesystem::create_symlink(Os("nowhere.txt"), Os("dangling.txt"));
    MakeFolder("folder");
    SFile file;
    // TAKEN.TXT differs from the existing file only in case and still counts as taken.
    for (const char* name : {"taken.txt", "TAKEN.TXT", "link.txt", "dangling.txt", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(file.CreateNew(P(name).GetText()));
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(ReadFile("taken.txt"), "keep");
    EXPECT_EQ(ReadFile("target.txt"), "target");
    EXPECT_FALSE(OsExists("nowhere.txt"));

    ASSERT_TRUE(file.CreateNew(P("new.txt").GetText()));
    EXPECT_EQ(file.WriteString("new", -1), 3);
    file.Close();
    EXPECT_EQ(ReadFile("new.txt"), "new");
    EXPECT_FALSE(file.CreateNew(""));
}

TEST_F(SFileTest, ReadOnlyFileIsNotOpenedForWriting) {
    MakeFile("ro.txt", "keep");
    // Mode 0444 removes write permission for everyone, the owner included, while reading stays
    // allowed.
    chmod(Os("ro.txt").c_str(), 0444);
    SFile file;
    EXPECT_FALSE(file.OpenReadWrite(P("ro.txt").GetText()));
    EXPECT_TRUE(file.Open(P("ro.txt").GetText(), false, false, true, false));
}

TEST_F(SFileTest, WritesAndReadsEveryKindOfValue) {
    SFile file;
    ASSERT_TRUE(file.Create(P("v.bin").GetText(), false));
    file.WriteU8(0xAB);
    file.WriteU16(0x1234);
    file.WriteU32(0xDEADBEEF);
    file.WriteU64(0x0102030405060708ull);
    // The last byte goes first, so "abc" lies in the file as "cba" and is read back that way.
    EXPECT_EQ(file.WriteReversed("abc", 3), 3);
    // The result counts bytes, not characters: three 16-bit units make 6.
    EXPECT_EQ(file.WriteWide(u"h\u00E9\u4E2D", -1), 6);
    file.WriteStringZ("zero");
    // 300 is too large for a single byte, so this covers the multi-byte form.
    EXPECT_EQ(file.WriteVarint(300), 2);
    EXPECT_EQ(file.GetSize(), 1 + 2 + 4 + 8 + 3 + 6 + 5 + 2);

    // The file stores no type marks, so the reads below must follow the order and widths of the
    // writes exactly.
    EXPECT_EQ(file.Rewind(), 0);
    EXPECT_EQ(file.ReadU8(), 0xAB);
    EXPECT_EQ(file.ReadU16(), 0x1234);
    EXPECT_EQ(file.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(file.ReadU64(), 0x0102030405060708ull);
    EXPECT_STREQ(file.ReadString(3).GetText(), "cba");
    SUniString wide = file.ReadWide(3);
    ASSERT_EQ(wide.GetLength(), 3);
    EXPECT_EQ(wide.GetBuffer()[2], u'\u4E2D');
    EXPECT_STREQ(file.ReadStringZ(true).GetText(), "zero");
    EXPECT_EQ(file.ReadVarint(), 300u);
    EXPECT_TRUE(file.IsEnd());
    // At the end ReadU8 gives 255, which a stored 0xFF byte would give too; IsEnd is what tells
    // them apart.
    EXPECT_EQ(file.ReadU8(), 255);
    EXPECT_TRUE(file.ReadString(-1).IsEmpty());
}

TEST_F(SFileTest, MixesReadsAndWritesWithoutSeeking) {
    MakeFile("m.bin", "abcdef");
    SFile file;
    // C stdio requires a seek or flush when a file switches between reading and writing. Callers
    // of this stream don't do that themselves, so the stream has to keep both on one position: a
    // is read at 0, XY replaces bc, d is read at 3, Z replaces e and f stays.
    ASSERT_TRUE(file.OpenReadWrite(P("m.bin").GetText()));
    EXPECT_EQ(file.ReadU8(), 'a');
    EXPECT_EQ(file.WriteString("XY", -1), 2);
    EXPECT_EQ(file.ReadU8(), 'd');
    EXPECT_EQ(file.WriteString("Z", -1), 1);
    file.Close();
    EXPECT_EQ(ReadFile("m.bin"), "aXYdZf");
}

TEST_F(SFileTest, ReadLineDropsEveryCarriageReturnAndZero) {
    // The size is given apart from the text because a zero byte may stand inside it. In the first
    // case both carriage returns vanish, and the next position is 5, just past the line feed at
    // index 4. SMem differs: it keeps a carriage return that isn't directly before the line feed.
    // A maximum of -1 means no limit, and 0 reads nothing.
    struct {
        const char* content;
        int size;
        bool keepSpaces;
        int maxLength;
        const char* line;
        bool breakFound;
        int next;
    } cases[] = {
        {"a\rb\r\nc", 6, true, -1, "ab", true, 5},
        {"a\0b\nc", 5, true, -1, "ab", true, 4},
        {"last", 4, true, -1, "last", false, 4},
        {"  pad\t \n", 8, false, -1, "pad", true, 8},
        {"  pad\t \n", 8, true, -1, "  pad\t ", true, 8},
        {"abcdef\n", 7, true, 3, "abc", false, 3},
        {"abc\n", 4, true, 0, "", false, 0},
        {"\n", 1, true, -1, "", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MakeFile("l.txt", std::string(c.content, size_t(c.size)));
        SFile file(P("l.txt").GetText(), false, true);
        // Starts as the opposite of the expected answer, so a ReadLine that left the flag
        // untouched would fail.
        bool found = !c.breakFound;
        EXPECT_STREQ(file.ReadLine(c.keepSpaces, c.maxLength, &found).GetText(), c.line);
        EXPECT_EQ(found, c.breakFound);
        EXPECT_EQ(file.Tell(), c.next);
    }
}

TEST_F(SFileTest, ReadStringZSkipsWithoutKeeping) {
    MakeFile("z.bin", std::string("ab\0cd", 5));
    SFile file(P("z.bin").GetText(), false, true);
    // False throws the text away but still moves past the zero byte, from 0 to 3.
    EXPECT_TRUE(file.ReadStringZ(false).IsEmpty());
    EXPECT_EQ(file.Tell(), 3);
    // No zero byte follows "cd", so the end of the file ends the string.
    EXPECT_STREQ(file.ReadStringZ(true).GetText(), "cd");
    EXPECT_TRUE(file.IsEnd());
}

TEST_F(SFileTest, SeekClampsToTheSize) {
    MakeFile("s.bin", "0123456789");
    SFile file(P("s.bin").GetText(), false, true);
    struct {
        // A negative target lands on the end, not the start: -1 gives 10, just as 11 does.
        int target, landed;
    } cases[] = {{4, 4}, {-1, 10}, {11, 10}, {10, 10}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(file.Seek(c.target), c.landed);
        EXPECT_EQ(file.Tell(), c.landed);
    }
    EXPECT_EQ(file.GetRemaining(), 10);
}

TEST_F(SFileTest, ReadsAreClippedToTheRemainingBytes) {
    MakeFile("r.bin", "0123456789");
    SFile file(P("r.bin").GetText(), false, true);
    file.Seek(7);
    // ReadData adds no terminator. The zeroed buffer is what lets the three bytes be compared as a
    // string.
    char buffer[16] = {};
    EXPECT_EQ(file.ReadData(buffer, 16), 3);
    EXPECT_STREQ(buffer, "789");
    EXPECT_EQ(file.ReadData(buffer, 16), 0);
    file.Seek(5);
    EXPECT_STREQ(file.ReadString(100).GetText(), "56789");
    file.Seek(7);
    EXPECT_EQ(file.ReadWide(-1).GetLength(), 1); // 3 bytes hold one whole unit
}

TEST_F(SFileTest, SetSizeTruncatesAndExtends) {
    MakeFile("t.bin", "0123456789");
    SFile file;
    ASSERT_TRUE(file.OpenReadWrite(P("t.bin").GetText()));
    EXPECT_TRUE(file.SetSize(0));
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_TRUE(file.SetSize(4));
    // SetSize moves the position to the new size, so the x below is written after the four zero
    // bytes and not over the first.
    EXPECT_EQ(file.Tell(), 4);
    file.WriteString("x", -1);
    file.Close();
    EXPECT_EQ(ReadFile("t.bin"), std::string("\0\0\0\0x", 5));
}

TEST_F(SFileTest, ClosedStreamAnswersNothing) {
    SFile file;
    EXPECT_FALSE(file.IsOpen());
    // A closed stream counts as being at its end, so a loop that reads until IsEnd stops at once.
    EXPECT_TRUE(file.IsEnd());
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.GetSize64(), 0);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.Seek(5), 0);
    EXPECT_FALSE(file.SetSize(0));
    EXPECT_EQ(file.WriteData("a", 1), 0);
    EXPECT_EQ(file.WriteLine("a"), 0);
    EXPECT_TRUE(file.ReadLine(false, -1, nullptr).IsEmpty());
    EXPECT_EQ(file.FindData("a", 1, false), -1);
    file.Close();
    EXPECT_TRUE(file.GetPath().IsEmpty());
}

TEST_F(SFileTest, FindDataLeavesThePositionAsItSays) {
    MakeFile("f.bin", "abcabdabcd");
    SFile file(P("f.bin").GetText(), false, true);
    // On a match, the last flag shifts both the result and the position past the pattern: "abd" at
    // 3 gives 3 without it and 6 with it.
    struct {
        int from;
        const char* pattern;
        bool after;
        int result, position;
    } cases[] = {
        {0, "abd", false, 3, 3},  {0, "abd", true, 6, 6},
        {4, "abc", false, 6, 6},  {0, "xyz", false, -1, 8}, // one past the last start that fitted
        {0, "bcd", true, 10, 10}, {9, "cd", false, -1, 9},  // fewer bytes left than the pattern
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        file.Seek(c.from);
        EXPECT_EQ(file.FindData(c.pattern, int(strlen(c.pattern)), c.after), c.result);
        EXPECT_EQ(file.Tell(), c.position);
    }
    // The last case left the position at 9, so the match at 6 lies behind it and is found only
    // after Rewind.
    EXPECT_EQ(file.Find("abcd", false), -1); // searches on from the position
    file.Rewind();
    EXPECT_EQ(file.Find("abcd", false), 6);
}

TEST_F(SFileTest, AsFileAndAsMemTellTheKind) {
    SFile file;
    SMem mem;
    // The calls go through the base class, as a caller holding just an SStream would make them.
    // The kind that doesn't fit answers null, so no cast is needed.
    SStream* streams[] = {&file, &mem};
    EXPECT_EQ(streams[0]->AsFile(), &file);
    EXPECT_EQ(streams[0]->AsMem(), nullptr);
    EXPECT_EQ(streams[1]->AsFile(), nullptr);
    EXPECT_EQ(streams[1]->AsMem(), &mem);
}

TEST_F(SFileTest, NonLatinFileNameRoundTrips) {
    // The narrow text is read as Windows-1252: byte 0x80 becomes the euro sign, which Latin-1
    // would make a control character. On disk the same name is UTF-8.
    SString name = P("caf\xE9 \xC5ngstr\xF6m \x80.txt");
    {
        // There is no Close call; the destructor at the end of this scope has to finish the file
        // before it is read.
        SFile file;
        ASSERT_TRUE(file.Create(name.GetText(), false));
        file.WriteString("euro", -1);
    }
    EXPECT_EQ(ReadFile("caf\u00E9 \u00C5ngstr\u00F6m \u20AC.txt"), "euro");
    SFile file(name.GetText(), false, true);
    EXPECT_STREQ(file.ReadString(-1).GetText(), "euro");
}

// Inherits the folder and P from SFileTest for tests whose subject is SMem.
class SMemFileTest : public SFileTest {};

TEST_F(SMemFileTest, LoadsTheWholeFileAndRewinds) {
    // Steps of 7 run through all 256 byte values, zero, CR and LF among them, so any text
    // translation or stop at a zero would show.
    std::string content;
    for (int i = 0; i < 1000; i++)
        content += char(i * 7);
    MakeFile("in.bin", content);
    SMem mem;
    // Leaves old data and a position of 8, both of which the load must replace.
    mem.WriteString("previous", -1);
    ASSERT_TRUE(mem.LoadFile(P("in.bin").GetText()));
    EXPECT_EQ(mem.GetSize(), 1000);
    EXPECT_EQ(mem.Tell(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.GetBuffer()), 1000), content);

    MakeFile("empty.bin", "");
    // An empty file is a successful load: the stream ends up open with size 0.
    ASSERT_TRUE(mem.LoadFile(P("empty.bin").GetText()));
    EXPECT_TRUE(mem.IsOpen());
    EXPECT_EQ(mem.GetSize(), 0);
}

TEST_F(SMemFileTest, LoadsFilesLargerThanOneBufferUnderAnyCaseAndThroughLinks) {
    // Not a multiple of any buffer or page size, and no byte repeats with a short period.
    constexpr int kSize = 3 * 1024 * 1024 + 4099;
    std::string content(kSize, '\0');
    // The i / 4096 term shifts the pattern from one 4096-byte block to the next, so a block that
    // was skipped, repeated or swapped would not match. The largest product is about 413 million,
    // which fits an int.
    for (int i = 0; i < kSize; i++)
        content[size_t(i)] = char((i * 131 + i / 4096) & 0xFF);
    MakeFile("Big.bin", content);
    std::filesystem::create_symlink(Os("Big.bin"), Os("link.bin"));
    for (const char* name : {"Big.bin", "BIG.BIN", "link.bin"}) {
        SCOPED_TRACE(name);
        SMem mem;
        mem.WriteString("previous", -1);
        ASSERT_TRUE(mem.LoadFile(P(name).GetText()));
        ASSERT_EQ(mem.GetSize(), kSize);
        EXPECT_EQ(mem.Tell(), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(kSize)),
                  content);
    }
}

TEST_F(SMemFileTest, FailedLoadLeavesTheStreamAlone) {
    MakeFolder("folder");
    std::filesystem::create_directory_symlink(Os("folder"), Os("folder link"));
    ASSERT_EQ(mkfifo(Os("pipe").c_str(), 0600), 0);
    // A reader that waited on the pipe's writer would hang here: it must be refused at once.
    const std::string cases[] = {"",
                                 P("missing.bin").GetText(),
                                 P("folder\\").GetText(),
                                 P("folder").GetText(),
                                 P("folder link").GetText(),
                                 P("pipe").GetText(),
                                 "\\dev\\zero",
                                 "\\dev\\null"};
    SMem mem;
    mem.WriteString("keep", -1);
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(mem.LoadFile(path.c_str()));
        // Size and position are both still 4, so a path must be refused before the old data is
        // dropped.
        EXPECT_EQ(mem.GetSize(), 4);
        EXPECT_EQ(mem.Tell(), 4);
    }
    EXPECT_FALSE(mem.LoadFile(nullptr));
}

TEST_F(SMemFileTest, SaveWritesTheWholeDataWhateverThePosition) {
    SMem mem;
    mem.WriteString("hello", -1);
    // The save has to write from the first byte despite this position, and leave it at 2
    // afterwards.
    mem.Seek(2);
    ASSERT_TRUE(mem.SaveFile(P("out.txt").GetText()));
    EXPECT_EQ(ReadFile("out.txt"), "hello");
    EXPECT_EQ(mem.Tell(), 2);

    SMem empty;
    // A stream that was not opened saves as an empty file, replacing the "hello" written above.
    ASSERT_TRUE(empty.SaveFile(P("out.txt").GetText()));
    EXPECT_EQ(ReadFile("out.txt"), "");
}

TEST_F(SMemFileTest, FailedSaveReportsFailureAndKeepsTheOldFile) {
    MakeFile("ro.txt", "old");
    chmod(Os("ro.txt").c_str(), 0444);
    SMem mem;
    mem.WriteString("new", -1);
    EXPECT_FALSE(mem.SaveFile(P("ro.txt").GetText()));
    EXPECT_EQ(ReadFile("ro.txt"), "old");
    // Unlike Create with its second argument true, SaveFile doesn't make missing folders.
    EXPECT_FALSE(mem.SaveFile(P("missing\\out.txt").GetText()));
    EXPECT_FALSE(mem.SaveFile(""));
    MakeFolder("dir");
    EXPECT_FALSE(mem.SaveFile(P("dir").GetText()));
}

// Uses a suite of its own because it needs no temporary folder, and GoogleTest does not allow TEST
// and TEST_F to share a suite name.
TEST(SMemFileDevice, IsNotReplaced) {
    if (!platform::GetFileInfo("\\dev\\full")) GTEST_SKIP() << "no /dev/full";
    SMem mem;
    // On Linux /dev/full can be opened but refuses writes for lack of space, so the failure
    // appears only while data is written or flushed, and SaveFile must still report it.
    mem.WriteString(std::string(100000, 'x').c_str(), -1);
    EXPECT_FALSE(mem.SaveFile("\\dev\\full"));
    // The device must still be there: a failed save may not delete its target or move another file
    // over it.
    EXPECT_TRUE(platform::GetFileInfo("\\dev\\full"));
}

} // namespace
