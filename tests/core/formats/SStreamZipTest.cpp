/*
 * Checks zip archives at both ends: what the writer puts into a stream, and what the readers bring
 * back into memory streams or a folder. Written archives are taken apart by ReadArchive, which
 * looks at the raw records without the program's own reader, so a mistake shared by writer and
 * reader can't cancel out. Archives with wrong checksums, hostile names or huge declared sizes
 * come from BuildZip instead. Tests that need files, links or command line tools run on a fixture
 * with a temporary folder, and several finish by listing that folder to prove that nothing landed
 * elsewhere.
 */
#include "core/formats/SStreamZip.h"

#include "core/io/SStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/MemText.h"
#include "common/Mutations.h"
#include "common/TempTree.h"
#include "common/ZipBuilder.h"
#include "core/containers/SArray.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/ZipDosTime.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"

namespace {

// The standard fixes the output of mt19937 for a given seed, so a failing test sees the same bytes
// on the next run. Such bytes hardly compress, which the tests use to get entries that deflate
// can't shrink.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, 0);
    for (char& b : bytes)
        b = char(random());
    return bytes;
}

// Puts the low byte first, as zip records do: the bytes 50 4B read as 0x4B50. The offset is not
// checked, so offset + 1 must lie inside the stream.
uint32_t U16(const SMem& mem, int offset) {
    return mem.GetBuffer()[offset] | mem.GetBuffer()[offset + 1] << 8;
}

// The low half comes first, so the bytes 50 4B 05 06 give 0x06054B50. U16 returns an unsigned
// 32-bit value, which keeps the shift by 16 clear of a sign bit.
uint32_t U32(const SMem& mem, int offset) {
    return U16(mem, offset) | U16(mem, offset + 2) << 16;
}

// The fields of one local header and its central record, as the writer laid
// them out.
struct WRITTEN_ENTRY {
    std::string name;
    uint32_t localOffset, method, time, date, crc, compressedSize, size, external, internal;
    uint32_t versionNeeded, madeBy;
};

// Walks the central directory named by the end record at the stream's end.
std::vector<WRITTEN_ENTRY> ReadArchive(const SMem& mem) {
    std::vector<WRITTEN_ENTRY> entries;
    // The end record takes 22 bytes when no archive comment follows it, so it is found by counting
    // back from the end. A stream shorter than that would give a negative offset, so callers need
    // an archive that was really written.
    int end = mem.GetSize() - 22;
    EXPECT_EQ(U32(mem, end), 0x06054B50u);
    int count = int(U16(mem, end + 10));
    // The record holds the entry count twice, for this disk and for the whole archive; in an
    // archive of one piece the two agree.
    EXPECT_EQ(U16(mem, end + 8), uint32_t(count));
    int at = int(U32(mem, end + 16));
    // The directory must reach right up to the end record, so its size is the distance between the
    // two; a gap or an overlap fails here.
    EXPECT_EQ(U32(mem, end + 12), uint32_t(end - at));
    for (int i = 0; i < count; i++) {
        EXPECT_EQ(U32(mem, at), 0x02014B50u);
        WRITTEN_ENTRY w;
        int nameLength = int(U16(mem, at + 28));
        // The name follows the 46 fixed bytes of a central record and has no closing zero, so its
        // length must come from the record.
        w.name.assign(reinterpret_cast<const char*>(mem.GetBuffer()) + at + 46, size_t(nameLength));
        w.madeBy = U16(mem, at + 4);
        w.versionNeeded = U16(mem, at + 6);
        w.method = U16(mem, at + 10);
        w.time = U16(mem, at + 12);
        w.date = U16(mem, at + 14);
        w.crc = U32(mem, at + 16);
        w.compressedSize = U32(mem, at + 20);
        w.size = U32(mem, at + 24);
        w.internal = U16(mem, at + 36);
        w.external = U32(mem, at + 38);
        w.localOffset = U32(mem, at + 42);
        // The local header repeats the central record.
        int local = int(w.localOffset);
        // The local header has the same fields at other offsets: the method, for instance, is at 8
        // here and at 10 in the central record.
        EXPECT_EQ(U32(mem, local), 0x04034B50u);
        EXPECT_EQ(U16(mem, local + 4), 20u);
        EXPECT_EQ(U16(mem, local + 8), w.method);
        EXPECT_EQ(U16(mem, local + 10), w.time);
        EXPECT_EQ(U16(mem, local + 12), w.date);
        EXPECT_EQ(U32(mem, local + 14), w.crc);
        EXPECT_EQ(U32(mem, local + 18), w.compressedSize);
        EXPECT_EQ(U32(mem, local + 22), w.size);
        EXPECT_EQ(U16(mem, local + 26), uint32_t(nameLength));
        // No extra field is allowed. Tests that look at entry data count on this when they place
        // it at 30 bytes plus the name length after the local header.
        EXPECT_EQ(U16(mem, local + 28), 0u);
        entries.push_back(w);
        // Steps over the fixed part and the name, 46 + 5 = 51 bytes for "0.dat". An extra field or
        // a comment in the central record would make the next signature check fail.
        at += 46 + nameLength;
    }
    return entries;
}

// Uses the program's own GetCRC32, so a match shows that the header agrees with that function. The
// comparison with an outside CRC is made by the test that runs Python's zlib.
uint32_t CrcOf(const std::string& bytes) {
    SMem mem;
    FillText(mem, bytes);
    return GetCRC32(&mem);
}

// Memory streams that the array owns.
struct Streams : SArray<SMem*> {
    // Items are deleted here, so whatever is added must come from new. A stream on the stack
    // belongs in a plain SArray instead.
    ~Streams() override { DeleteItems(); }
    void AddBytes(const std::string& bytes) {
        SMem* mem = new SMem;
        FillText(*mem, bytes);
        Add(mem);
    }
};

// Only the program's text files carry the text flag, which unzip -a and its kin
// follow to turn line ends; packages, pictures and folders go without it.
TEST(SStreamWriteZip, OnlyTextEntriesCarryTheTextFlag) {
    struct CASE {
        const char* name;
        // The expected internal attributes, whose lowest bit is the text flag.
        uint32_t internal;
    };
    // The last extension decides, in either case of letters: "notes.TXT" is text, ".jsn.png"
    // counts as a picture, and "csv" without a dot has no extension at all.
    const CASE cases[] = {
        {"PROJECT.jsn", 1},
        {"notes.TXT", 1},
        {"TEXT/DIALOGS_FRENCH.csv", 1},
        {"help/index.htm", 1},
        {"S_A.scn.library", 0},
        {"cover.jpg", 0},
        {"icon.png", 0},
        {"Game.dat", 0},
        {".jsn.png", 0},
        {"csv", 0},
        {"docs/", 0},
    };
    Streams sources;
    SStringArray names;
    for (const CASE& c : cases) {
        // Every source gets the same text bytes, so a difference in the flag can come from the
        // name alone.
        sources.AddBytes("a\r\nb\r\n");
        names.Add(c.name);
    }
    SMem zip;
    // After the target stream come the file paths, the entry names, the compress flags for single
    // entries, and the source streams. Names and sources are matched by index.
    ASSERT_GT(WriteZip(zip, nullptr, &names, nullptr, &sources, /*storeOnly=*/false), 0);
    const std::vector<WRITTEN_ENTRY> entries = ReadArchive(zip);
    // The loop below uses one index for both lists, so a wrong count has to end the test here.
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < entries.size(); i++) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(entries[i].name, cases[i].name);
        EXPECT_EQ(entries[i].internal, cases[i].internal);
    }
}

TEST(GetZipDosTime, PacksTheFields) {
    platform::LocalDateTime local;
    local.year = 2024;
    local.month = 3;
    local.day = 9;
    local.hour = 14;
    local.minute = 5;
    local.second = 37;
    ZIP_DOS_TIME dos = GetZipDosTime(local);
    // Hours, minutes and half seconds are packed as 14 << 11 | 5 << 5 | 37 / 2, that is 28672 +
    // 160 + 18 = 0x70B2. The odd second is lost.
    EXPECT_EQ(dos.time, 0x70B2);
    // Years count from 1980: 44 << 9 | 3 << 5 | 9 is 22528 + 96 + 9 = 0x5869.
    EXPECT_EQ(dos.date, 0x5869);
    // The year field starts at 1980 and has no room for a negative number, so 1970 must give 0
    // instead of wrapping round to a late year.
    local.year = 1970;
    EXPECT_EQ(GetZipDosTime(local).date >> 9, 0);
}

TEST(SStreamWriteZip, MemoryStreamsBecomeNumberedEntries) {
    // One source shrinks to almost nothing and the other can't shrink, which covers both ends of
    // what deflate does with an entry.
    const std::string first(5000, 'a');
    const std::string second = RandomBytes(300, 1);
    for (bool storeOnly : {false, true}) {
        SCOPED_TRACE(storeOnly);
        Streams sources;
        sources.AddBytes(first);
        sources.AddBytes(second);
        sources[1]->Seek(100); // written whole whatever the position
        SMem zip;
        // The clock is read on both sides of the call, since the exact time that the writer used
        // can't be known.
        ZIP_DOS_TIME before = GetZipDosTimeNow();
        int length = WriteZip(zip, nullptr, nullptr, nullptr, &sources, storeOnly);
        ZIP_DOS_TIME after = GetZipDosTimeNow();
        EXPECT_EQ(length, zip.GetSize());

        std::vector<WRITTEN_ENTRY> entries = ReadArchive(zip);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, "0.dat");
        EXPECT_EQ(entries[1].name, "1.dat");
        for (const WRITTEN_ENTRY& w : entries) {
            // The random entry is expected as deflated too: the writer doesn't fall back to
            // storing when compression gains nothing.
            EXPECT_EQ(w.method, storeOnly ? 0u : 8u);
            EXPECT_EQ(w.versionNeeded, 20u);
            // Host system 0 is MS-DOS, so readers take the external attributes as DOS ones, where
            // 0x20 is the archive bit.
            EXPECT_EQ(w.madeBy, 0u);
            EXPECT_EQ(w.internal, 0u); // no text
            EXPECT_EQ(w.external, 0x20u);
            // Entries made from memory share one time, so reading the clock anew for the second
            // one could fail here.
            EXPECT_EQ(w.time, entries[0].time);
            EXPECT_EQ(w.date, entries[0].date);
            // On the starting date the time may not be earlier than the start, and on the ending
            // date not later than the end. Having two alternatives lets a run across midnight
            // pass, when the date moves on and the time drops back to 0.
            EXPECT_TRUE((w.date == before.date && w.time >= before.time) ||
                        (w.date == after.date && w.time <= after.time));
        }
        EXPECT_EQ(entries[0].size, 5000u);
        EXPECT_EQ(entries[0].crc, CrcOf(first));
        EXPECT_EQ(entries[1].crc, CrcOf(second));
        if (storeOnly) {
            EXPECT_EQ(entries[0].compressedSize, 5000u);
            EXPECT_EQ(entries[1].compressedSize, 300u);
        } else {
            EXPECT_LT(entries[0].compressedSize, 100u);
        }
        // The second local header follows the first entry's data directly: 30 fixed bytes, 5 for
        // "0.dat", then the data. When stored, that is 30 + 5 + 5000 = 5035.
        EXPECT_EQ(entries[1].localOffset, 30 + 5 + entries[0].compressedSize);
    }
}

TEST(SStreamWriteZip, FlagsAndNamesApplyPerEntry) {
    Streams sources;
    sources.AddBytes(std::string(1000, 'x'));
    sources.AddBytes(std::string(1000, 'y'));
    // The flags run parallel to the sources. A false one stores its entry even though storeOnly is
    // false for the call.
    SArray<bool> compress;
    compress.Add(false);
    compress.Add(true);
    SStringArray names;
    // Zip names use forward slashes, so the writer has to turn the backslash round.
    names.Add("dir\\one.txt");
    names.Add("two.txt");
    SMem zip;
    ASSERT_GT(WriteZip(zip, nullptr, &names, &compress, &sources, false), 0);
    std::vector<WRITTEN_ENTRY> entries = ReadArchive(zip);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "dir/one.txt");
    EXPECT_EQ(entries[0].method, 0u);
    EXPECT_EQ(entries[1].name, "two.txt");
    EXPECT_EQ(entries[1].method, 8u);
}

TEST(SStreamWriteZip, ListsThatDisagreeWriteNothing) {
    Streams sources;
    sources.AddBytes("a");
    sources.AddBytes("b");
    SStringArray oneName;
    oneName.Add("only");
    SArray<bool> oneFlag;
    oneFlag.Add(true);
    Streams none;
    SMem zip;
    FillText(zip, "keep");
    // With the position at the end, a single byte written by one of the refused calls would
    // lengthen "keep" and show in the comparison below.
    zip.SeekEnd();
    EXPECT_EQ(WriteZip(zip, nullptr, &oneName, nullptr, &sources, false), 0);
    EXPECT_EQ(WriteZip(zip, nullptr, nullptr, &oneFlag, &sources, false), 0);
    EXPECT_EQ(WriteZip(zip, nullptr, nullptr, nullptr, &none, false), 0);
    EXPECT_EQ(WriteZip(zip, nullptr, nullptr, nullptr, nullptr, false), 0);
    // The counts are fine here; a null stream in the list is enough to refuse the call.
    sources.Add(nullptr);
    EXPECT_EQ(WriteZip(zip, nullptr, nullptr, nullptr, &sources, false), 0);
    // Takes the null out again, so that the last call has good sources and can fail only because
    // of its target.
    sources.RemoveAt(2);
    EXPECT_EQ(BytesOf(zip), "keep");
    // A file object that was never opened can't be written to.
    SFile closed;
    EXPECT_EQ(WriteZip(closed, nullptr, nullptr, nullptr, &sources, false), 0);
}

// Records count from the stream's start; the result counts the archive only.
TEST(SStreamWriteZip, ArchiveAfterOtherDataCountsPositionsFromTheStart) {
    Streams sources;
    sources.AddBytes("hello");
    SMem zip;
    FillText(zip, std::string(100, '-'));
    zip.SeekEnd();
    int length = WriteZip(zip, nullptr, nullptr, nullptr, &sources, true);
    EXPECT_EQ(length, zip.GetSize() - 100);
    std::vector<WRITTEN_ENTRY> entries = ReadArchive(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].localOffset, 100u);
    // The directory offset sits 16 bytes into the 22-byte end record, hence 6 before the end. It
    // counts the 100 bytes in front, the local header of 30, the name "0.dat" and the stored
    // "hello": 140.
    EXPECT_EQ(U32(zip, zip.GetSize() - 6), uint32_t(100 + 30 + 5 + 5));
}

// Adds shell commands to the temporary folder. The program's functions are given paths from Path
// or P, while the shell and std::filesystem are given the form from Os; mixing them up would hand
// backslashes to the system.
class SStreamZipFileTest : public TempTree {
protected:
    // Runs a command line; its exit code, or -1.
    static int Run(const std::string& command) {
        int status = std::system((command + " >/dev/null 2>&1").c_str());
        // std::system returns a wait status, from which the exit code has to be extracted. A shell
        // ended by a signal has no exit code and gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // "command -v" is part of the shell itself and exits with 0 when it finds the tool, so the
    // check needs no other program.
    static bool Have(const char* tool) { return Run(std::string("command -v ") + tool) == 0; }
    // The standard output of a command line.
    static std::string Output(const std::string& command) {
        std::string text;
        // If the pipe can't be opened the text stays empty, and the caller's comparison fails
        // rather than this helper.
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            // fread returns 0 at the end of the output, which ends the loop. The bytes are
            // appended by count because the buffer has no closing zero.
            while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
                text.append(buffer, n);
            pclose(pipe);
        }
        return text;
    }
    SString P(const std::string& relative) const { return SString(Path(relative).c_str()); }
};

TEST_F(SStreamZipFileTest, FilesAndFoldersFromPaths) {
    MakeFolder("src/a");
    MakeFile("src/a/b.txt", std::string(2000, 'b'));
    MakeFile("src/empty.txt", "");
    SStringArray paths, names;
    // The separator at the end marks a folder, in the path as well as in the name.
    paths.Add(P("src\\a\\").GetText());
    paths.Add(P("src\\a\\b.txt").GetText());
    paths.Add(P("src\\empty.txt").GetText());
    names.Add("a\\");
    names.Add("a\\b.txt");
    names.Add("empty.txt");
    SMem zip;
    ASSERT_GT(WriteZip(zip, &paths, &names, nullptr, nullptr, false), 0);
    std::vector<WRITTEN_ENTRY> entries = ReadArchive(zip);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a/");
    EXPECT_EQ(entries[0].method, 0u);
    EXPECT_EQ(entries[0].size, 0u);
    EXPECT_EQ(entries[0].compressedSize, 0u);
    EXPECT_EQ(entries[0].crc, 0u);
    // A folder gets the same attribute as a file, so the slash at the end of its name is what
    // tells readers that it is one.
    EXPECT_EQ(entries[0].external, 0x20u);
    EXPECT_EQ(entries[1].name, "a/b.txt");
    EXPECT_EQ(entries[1].method, 8u);
    EXPECT_EQ(entries[1].crc, CrcOf(std::string(2000, 'b')));
    // An empty file still goes through deflate, unlike the folder above, which is stored with no
    // data.
    EXPECT_EQ(entries[2].method, 8u);
    EXPECT_EQ(entries[2].size, 0u);

    // Without names, the paths are the names.
    SMem unnamed;
    ASSERT_GT(WriteZip(unnamed, &paths, nullptr, nullptr, nullptr, false), 0);
    // The whole path is expected, temporary folder included; the separators are the one thing that
    // changes.
    SString expected = P("src\\a\\b.txt");
    expected.ReplaceChar('\\', '/');
    EXPECT_EQ(ReadArchive(unnamed)[1].name, expected.GetText());
}

// Compressed data is the one-call zlib form without its header and Adler-32;
// stored files are copied as they are.
TEST_F(SStreamZipFileTest, EntryDataIsTheZlibFormsDeflateOrTheFileItself) {
    // The first half can't be compressed and the second is one long run, so the comparison covers
    // plain literals as well as long matches.
    const std::string text = RandomBytes(3000, 5) + std::string(3000, 'q');
    MakeFile("t.bin", text);
    SStringArray paths;
    paths.Add(P("t.bin").GetText());
    for (bool storeOnly : {false, true}) {
        SCOPED_TRACE(storeOnly);
        SMem zip;
        ASSERT_GT(WriteZip(zip, &paths, nullptr, nullptr, nullptr, storeOnly), 0);
        std::vector<WRITTEN_ENTRY> entries = ReadArchive(zip);
        ASSERT_EQ(entries.size(), 1u);
        // The data starts after the 30 fixed bytes of the local header and the name; ReadArchive
        // has already checked that there is no extra field.
        const char* data =
            reinterpret_cast<const char*>(zip.GetBuffer()) + 30 + entries[0].name.size();
        std::string written(data, entries[0].compressedSize);
        std::string expected = text;
        if (!storeOnly) {
            // compressBound gives the largest size the result can have; compress then lowers
            // length to the real one. It works at zlib's default level, so a writer using another
            // level could produce other bytes and fail the comparison.
            uLongf length = compressBound(uLong(text.size()));
            std::string zlibForm(length, 0);
            compress(reinterpret_cast<Bytef*>(zlibForm.data()), &length,
                     reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
            // Drops 2 bytes in front and 4 at the end: a zlib form of 100 bytes leaves 94,
            // starting at offset 2.
            expected = zlibForm.substr(2, length - 6);
        }
        EXPECT_EQ(written, expected);
        EXPECT_EQ(entries[0].crc, CrcOf(text));
    }
}

TEST_F(SStreamZipFileTest, MissingSourceFileFailsTheArchive) {
    MakeFile("a.txt", "a");
    SStringArray paths;
    paths.Add(P("a.txt").GetText());
    // The readable file comes first. One source that can't be opened must turn the whole result
    // into 0, not just leave its entry out.
    paths.Add(P("missing.txt").GetText());
    SMem zip;
    EXPECT_EQ(WriteZip(zip, &paths, nullptr, nullptr, nullptr, false), 0);
}

TEST_F(SStreamZipFileTest, RoundTripThroughMemoryAndFolders) {
    const std::string big = RandomBytes(100000, 2);
    Streams sources;
    sources.AddBytes(big);
    sources.AddBytes("");
    sources.AddBytes(std::string(7000, 't'));
    sources.AddBytes("");
    SStringArray names;
    names.Add("pages/0.png");
    names.Add("pages/");
    names.Add("desc.jsn");
    names.Add("empty.txt");
    SMem zip;
    ASSERT_GT(WriteZip(zip, nullptr, &names, nullptr, &sources, false), 0);

    Streams unpacked;
    // Unpacked streams are appended, so this one keeps index 0 and the entries start at 1.
    unpacked.AddBytes("already there");
    ASSERT_TRUE(UnzipToArray(zip, &unpacked));
    // "pages/" has no source but a name: the writer still stores it as a file,
    // and the reader drops names ending with a separator.
    ASSERT_EQ(unpacked.GetCount(), 4);
    EXPECT_STREQ(unpacked[1]->GetName().GetText(), "pages/0.png");
    // Streams are handed over rewound. This is checked before BytesOf reads the stream.
    EXPECT_EQ(unpacked[1]->Tell(), 0);
    EXPECT_EQ(BytesOf(*unpacked[1]), big);
    EXPECT_STREQ(unpacked[2]->GetName().GetText(), "desc.jsn");
    EXPECT_EQ(BytesOf(*unpacked[2]), std::string(7000, 't'));
    EXPECT_STREQ(unpacked[3]->GetName().GetText(), "empty.txt");
    EXPECT_EQ(unpacked[3]->GetSize(), 0);

    ASSERT_TRUE(zip.SaveFile(Path("out.zip").c_str()));
    SFile file(Path("out.zip").c_str(), /*write=*/false, /*read=*/true);
    // The folder "x" doesn't exist yet, nor does "pages" inside it; unpacking has to create both.
    ASSERT_TRUE(UnzipToFolder(file, Path("x\\").c_str()));
    // The source stream is left at its start again.
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(ReadFile("x/pages/0.png"), big);
    EXPECT_EQ(ReadFile("x/desc.jsn"), std::string(7000, 't'));
    EXPECT_TRUE(OsExists("x/empty.txt"));
}

TEST_F(SStreamZipFileTest, RelativeFolderIsTakenFromTheCurrentOne) {
    SMem zip;
    SStringArray names;
    names.Add("a.txt");
    // A plain array, because the stream it points to is on the stack and Streams would delete it.
    SArray<SMem*> sources;
    SMem content;
    content.WriteString("hello", -1);
    sources.Add(&content);
    ASSERT_GT(WriteZip(zip, nullptr, &names, nullptr, &sources, false), 0);
    // The current folder belongs to the whole process. It is put back before the result is
    // asserted, since a failing ASSERT leaves the function and later tests would go on running in
    // this test's folder.
    std::string previous = platform::GetCurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(m_root.c_str()));
    zip.Seek(0);
    bool unpacked = UnzipToFolder(zip, "rel\\");
    platform::SetCurrentFolder(previous.c_str());
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(ReadFile("rel/a.txt"), "hello");
}

TEST_F(SStreamZipFileTest, UnzipToArrayIsAllOrNothing) {
    // A good entry comes before the one with the wrong checksum, so the reader has already got
    // something unpacked when it fails.
    std::vector<uint8_t> bytes = BuildZip(
        {RawZipEntry("good.txt", "fine").Deflated(), RawZipEntry("bad.txt", "data").CrcXor(1)});
    SMem zip;
    FillText(zip, std::string(bytes.begin(), bytes.end()));
    Streams streams;
    streams.AddBytes("mine");
    EXPECT_FALSE(UnzipToArray(zip, &streams));
    // Just "mine" is left: the good entry must not be handed over when a later one fails.
    ASSERT_EQ(streams.GetCount(), 1);
    EXPECT_FALSE(UnzipToArray(zip, nullptr));

    // The folder keeps what came before the failure.
    EXPECT_FALSE(UnzipToFolder(zip, Path("out\\").c_str()));
    EXPECT_EQ(ReadFile("out/good.txt"), "fine");
}

// A small archive can declare entries far larger than the memory there is:
// past the limit, the caller's or the default one, nothing is unpacked.
TEST_F(SStreamZipFileTest, UnzipToArrayStopsAtTheLimit) {
    // 100 MiB for each entry, 300 MiB for the three, so the default limit has to lie below that
    // sum.
    constexpr uint64_t kEntry = 100 << 20;
    std::vector<uint8_t> bytes =
        BuildZip({RawZipEntry("a").Zeros(kEntry), RawZipEntry("b").Zeros(kEntry),
                  RawZipEntry("c").Zeros(kEntry)});
    // The archive itself stays under 1 MiB, so its own size can't be the reason for the refusal.
    ASSERT_LT(bytes.size(), 1u << 20);
    SMem zip;
    FillText(zip, std::string(bytes.begin(), bytes.end()));
    Streams streams;
    streams.AddBytes("mine");
    EXPECT_FALSE(UnzipToArray(zip, &streams));
    EXPECT_EQ(streams.GetCount(), 1);

    bytes = BuildZip({RawZipEntry("a").Zeros(600), RawZipEntry("b").Zeros(400)});
    FillText(zip, std::string(bytes.begin(), bytes.end()));
    // The limit applies to the sum of the entries and may be reached: 600 + 400 = 1000 fails
    // against 999 and passes against 1000.
    EXPECT_FALSE(UnzipToArray(zip, &streams, 999));
    EXPECT_EQ(streams.GetCount(), 1);
    EXPECT_TRUE(UnzipToArray(zip, &streams, 1000));
    EXPECT_EQ(streams.GetCount(), 3);
}

// A link already in the target folder, to a file or a folder (named in any
// case), is never written through: nothing outside the folder changes.
TEST_F(SStreamZipFileTest, LinksInTheTargetAreNotWrittenThrough) {
    MakeFolder("outside");
    MakeFile("outside/victim.txt", "victim");
    MakeFolder("target");
    std::filesystem::create_symlink(Os("outside/victim.txt"), Os("target/evil.txt"));
    std::filesystem::create_directory_symlink(Os("outside"), Os("target/sub"));
    // The names hit the file link, a file behind the folder link, new files and folders behind it,
    // and the folder link itself, partly with other case so that an exact comparison of names
    // would miss the link.
    const char* names[] = {"evil.txt",    "EVIL.TXT",           "sub/victim.txt", "SUB/victim.txt",
                           "sub/new.txt", "Sub/deeper/new.txt", "sub/",           "SUB/made/"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        RawZipEntry entry(name, "boo");
        // A name ending with a slash becomes a folder entry. The upper half of the attributes is a
        // Unix mode, 0x41ED or octal 40755, which denotes a directory.
        if (name[strlen(name) - 1] == '/') entry = RawZipEntry(name).Attributes(0x41ED0000);
        std::vector<uint8_t> bytes = BuildZip({entry});
        SMem zip;
        FillText(zip, std::string(bytes.begin(), bytes.end()));
        EXPECT_FALSE(UnzipToFolder(zip, Path("target\\").c_str()));
        MakeFile("evil.zip", std::string(bytes.begin(), bytes.end()));
        // The same archive is tried from a file as well, because UnzipFile is a second way in and
        // must refuse it too.
        EXPECT_FALSE(UnzipFile(Path("evil.zip").c_str(), Path("target").c_str()));
        EXPECT_EQ(OsNames("outside"), std::vector<std::string>{"victim.txt"});
        EXPECT_EQ(ReadFile("outside/victim.txt"), "victim");
    }
    // The links are still there, and no entry has left anything beside them.
    EXPECT_EQ(OsNames("target"), (std::vector<std::string>{"evil.txt", "sub"}));
}

// The folder text is a folder whether or not it ends with a separator.
TEST_F(SStreamZipFileTest, EntriesLandInTheFolderWithOrWithoutItsSeparator) {
    std::vector<uint8_t> bytes = BuildZip({RawZipEntry("a.txt", "a"), RawZipEntry("d/b.txt", "b")});
    for (const char* folder : {"plain", "ended\\"}) {
        SCOPED_TRACE(folder);
        SMem zip;
        FillText(zip, std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(UnzipToFolder(zip, Path(folder).c_str()));
        // Both folder names have five letters, so the cut turns "ended\" into "ended" and leaves
        // "plain" as it is.
        std::string os = std::string(folder).substr(0, 5);
        EXPECT_EQ(ReadFile(os + "/a.txt"), "a");
        EXPECT_EQ(ReadFile(os + "/d/b.txt"), "b");
    }
    // Joining folder and entry name without a separator would leave a "plaina.txt" here.
    EXPECT_EQ(OsNames(""), (std::vector<std::string>{"ended", "plain"}));
}

TEST_F(SStreamZipFileTest, StreamsThatDoNotStartWithALocalHeaderAreRefused) {
    std::vector<uint8_t> good = BuildZip({RawZipEntry("a.txt", "a")});
    // Among these are a signature cut short, a good archive pushed back by ten zero bytes, and a
    // full signature with too few bytes behind it for a header.
    const std::string cases[] = {
        "",
        "PK\x03",
        "not a zip archive at all",
        std::string(10, '\0') + std::string(good.begin(), good.end()),
        "PK\x03\x04 and junk",
    };
    for (const std::string& bytes : cases) {
        // The size names the case, since the bytes themselves may contain zeros.
        SCOPED_TRACE(bytes.size());
        SMem mem;
        FillText(mem, bytes);
        Streams streams;
        EXPECT_FALSE(UnzipToArray(mem, &streams));
        EXPECT_EQ(streams.GetCount(), 0);
        MakeFile("in.bin", bytes);
        SFile file(Path("in.bin").c_str(), /*write=*/false, /*read=*/true);
        EXPECT_FALSE(UnzipToFolder(file, Path("out\\").c_str()));
    }
    // A refused stream must not even create the target folder.
    EXPECT_FALSE(OsExists("out"));
}

// Names whose cleaning still climbs out are refused; cleaning alone brings the
// others back inside the target.
TEST_F(SStreamZipFileTest, EntriesLandInsideTheTargetOrNowhere) {
    // A leading slash or a drive is dropped rather than refused, so "/etc/inside.txt" ends up as
    // "etc/inside.txt" below the target.
    const struct {
        const char* name;
        const char* landsAt; // nullptr: refused
    } cases[] = {
        {"../evil.txt", nullptr},
        {"a/../../evil.txt", nullptr},
        {"..\\evil.txt", nullptr},
        {"sub/..", nullptr},
        {"ok/../../../inside.txt", "inside.txt"},
        {"/etc/inside.txt", "etc/inside.txt"},
        {"C:\\win\\inside.txt", "win/inside.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts empty in each round, so a file from an earlier case can't pass for
        // this one's.
        std::filesystem::remove_all(Os("target"));
        MakeFolder("target");
        std::vector<uint8_t> bytes = BuildZip({RawZipEntry(c.name, "boo")});
        SMem zip;
        FillText(zip, std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(UnzipToFolder(zip, Path("target\\").c_str()), c.landsAt != nullptr);
        Streams streams;
        // Nothing is written to disk here, yet the same names are refused, so callers of the array
        // form never receive a climbing name.
        EXPECT_EQ(UnzipToArray(zip, &streams), c.landsAt != nullptr);
        if (c.landsAt) {
            EXPECT_EQ(ReadFile(std::string("target/") + c.landsAt), "boo");
        } else {
            EXPECT_EQ(OsNames("target"), std::vector<std::string>{});
        }
    }
    // An entry that climbed one level would appear here, next to the target.
    EXPECT_EQ(OsNames(""), std::vector<std::string>{"target"});
}

// Other tools read what the writer makes.
TEST_F(SStreamZipFileTest, WrittenArchivesPassUnzipAndPython) {
    const std::string big = RandomBytes(200000, 3);
    Streams sources;
    sources.AddBytes(big);
    sources.AddBytes(std::string(50000, 'r'));
    sources.AddBytes("");
    sources.AddBytes("stored");
    SStringArray names;
    names.Add("media\\big.bin");
    names.Add("text/run.txt");
    names.Add("empty.txt");
    names.Add("plain.txt");
    SArray<bool> compress;
    // The last entry is stored and the others are deflated, so the tools meet both methods in one
    // archive.
    for (bool flag : {true, true, true, false})
        compress.Add(flag);
    SMem zip;
    ASSERT_GT(WriteZip(zip, nullptr, &names, &compress, &sources, false), 0);
    ASSERT_TRUE(zip.SaveFile(Path("ours.zip").c_str()));

    bool ran = false;
    if (Have("unzip")) {
        ran = true;
        // With -t unzip unpacks everything without writing it and compares the checksums; an exit
        // code of 0 means that it found nothing wrong.
        EXPECT_EQ(Run("unzip -tq '" + Os("ours.zip") + "'"), 0);
    }
    if (Have("python3")) {
        ran = true;
        // testzip returns None when the checksums of all entries match. The listing then repeats
        // name, length and a CRC computed afresh from the unpacked data, in directory order.
        std::string listing =
            Output("python3 -c \"import sys, zipfile, zlib\n"
                   "z = zipfile.ZipFile(sys.argv[1])\n"
                   "assert z.testzip() is None\n"
                   "for i in z.infolist():\n"
                   "    print(i.filename, len(z.read(i)), zlib.crc32(z.read(i)))\" '" +
                   Os("ours.zip") + "'");
        EXPECT_EQ(listing,
                  "media/big.bin 200000 " + std::to_string(CrcOf(big)) + "\ntext/run.txt 50000 " +
                      std::to_string(CrcOf(std::string(50000, 'r'))) +
                      "\nempty.txt 0 0\nplain.txt 6 " + std::to_string(CrcOf("stored")) + "\n");
    }
    // One tool is enough. Without either, the archive has still been written and saved, but its
    // content was not judged.
    if (!ran) GTEST_SKIP() << "neither unzip nor python3 is installed";
}

// The program reads what Info-ZIP's zip makes, deflated and stored.
TEST_F(SStreamZipFileTest, ArchivesMadeByZipOpen) {
    if (!Have("zip")) GTEST_SKIP() << "zip is not installed";
    const std::string big = RandomBytes(70000, 4);
    MakeFolder("src/sub/deeper");
    MakeFile("src/text.txt", std::string(9000, 'z'));
    MakeFile("src/sub/big.bin", big);
    MakeFile("src/empty.txt", "");
    // Level 6 deflates and level 0 stores.
    for (const char* level : {"-6", "-0"}) {
        SCOPED_TRACE(level);
        // zip adds to an archive that already exists, which would mix the two rounds. remove_all
        // accepts a missing path, so the first round needs no special case.
        std::filesystem::remove_all(Os("made.zip"));
        std::filesystem::remove_all(Os("out"));
        ASSERT_EQ(Run("cd '" + Os("src") + "' && zip -qr " + level + " ../made.zip ."), 0);

        SFile file(Path("made.zip").c_str(), /*write=*/false, /*read=*/true);
        ASSERT_TRUE(UnzipToFolder(file, Path("out\\").c_str()));
        EXPECT_EQ(ReadFile("out/text.txt"), std::string(9000, 'z'));
        EXPECT_EQ(ReadFile("out/sub/big.bin"), big);
        EXPECT_TRUE(OsExists("out/empty.txt"));
        // This folder is empty, so it can come only from its own entry in the archive and not from
        // the path of a file.
        EXPECT_TRUE(std::filesystem::is_directory(Os("out/sub/deeper")));

        SMem mem;
        ASSERT_TRUE(mem.LoadFile(Path("made.zip").c_str()));
        Streams streams;
        ASSERT_TRUE(UnzipToArray(mem, &streams));
        // Three files; the folder entries that zip records as well are not handed over.
        EXPECT_EQ(streams.GetCount(), 3);
        // The order of the entries is zip's choice, so the large file is looked up by name.
        for (int i = 0; i < streams.GetCount(); i++)
            if (streams[i]->GetName().Equals("sub/big.bin")) {
                EXPECT_EQ(BytesOf(*streams[i]), big);
            }
    }
}

TEST_F(SStreamZipFileTest, RandomlyDamagedArchivesStayInsideTheirFolder) {
    std::vector<uint8_t> valid = BuildZip({
        RawZipEntry("x/").Attributes(0x41ED0000),
        RawZipEntry("x/y/z.txt", "z"),
        RawZipEntry("a./b..c/d.txt", std::string(500, 'd')).Deflated(),
        RawZipEntry("e\\f.txt", "f").Flags(0x800),
    });
    // Three nested folders, so that a damaged name climbing one or two levels shows up in the
    // listings at the end.
    MakeFolder("deep/deeper/out");
    Mutations damaged(std::string(valid.begin(), valid.end()));
    for (int round = 0; round < 1500; round++) {
        SMem mem;
        FillText(mem, damaged.Next());
        // The result is ignored, since some damage leaves a readable archive. What counts is that
        // the call returns and where its files land.
        UnzipToFolder(mem, Path("deep\\deeper\\out\\").c_str());
    }
    EXPECT_EQ(OsNames(""), std::vector<std::string>{"deep"});
    EXPECT_EQ(OsNames("deep"), std::vector<std::string>{"deeper"});
    EXPECT_EQ(OsNames("deep/deeper"), std::vector<std::string>{"out"});
}

} // namespace
