/*
 * Packs files and memory streams with CreateZipFile, unpacks archives with UnzipFile and compares
 * what ends up on disk, all inside the temporary folder of TempTree. The functions under test get
 * full paths with backslashes from Path, while MakeFile, ReadFile and OsExists take paths relative
 * to that folder with forward slashes. Archives that need particular entries, such as one that
 * climbs out of the folder, are built in memory by BuildZip and written with WriteBytes.
 * LocalMethods reads a packed archive's raw bytes, so the compression method is checked without
 * relying on UnzipFile.
 */
#include "core/disk/SDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/TempTree.h"
#include "common/ZipBuilder.h"
#include "core/containers/SArray.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"

namespace {

class SDiskZipTest : public TempTree {
protected:
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        MakeFile(relative, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(SDiskZipTest, FilesRoundTripThroughAnArchiveOnDisk) {
    MakeFolder("src/sub");
    MakeFile("src/a.txt", std::string(5000, 'a'));
    // The length is given because the first byte is zero: without it the string would end there
    // and the file would be empty.
    MakeFile("src/sub/b.bin", std::string("\0\1\2", 3));
    SStringArray paths;
    SStringArray names;
    // The two lists run in parallel, a path on disk and the name it gets in the archive. The
    // trailing backslash marks the folder's own entry.
    for (const char* name : {"a.txt", "sub\\", "sub\\b.bin"}) {
        paths.Add(Path(std::string("src\\") + name).c_str());
        names.Add(name);
    }
    // On success the result is the archive's size in bytes, which is compared with the file below;
    // 0 means failure.
    int size = CreateZipFile(Path("out.zip").c_str(), &paths, &names, nullptr);
    ASSERT_GT(size, 0);
    EXPECT_EQ(int(ReadFile("out.zip").size()), size);

    ASSERT_TRUE(UnzipFile(Path("out.zip").c_str(), Path("dest\\").c_str()));
    EXPECT_EQ(ReadFile("dest/a.txt"), std::string(5000, 'a'));
    EXPECT_EQ(ReadFile("dest/sub/b.bin"), std::string("\0\1\2", 3));
}

TEST_F(SDiskZipTest, MemoryStreamsBecomeEntries) {
    SMem first;
    first.WriteString("one", -1);
    SArray<SMem*> sources;
    sources.Add(&first);
    ASSERT_GT(CreateZipFile(Path("m.zip").c_str(), nullptr, nullptr, &sources), 0);
    ASSERT_TRUE(UnzipFile(Path("m.zip").c_str(), Path("d").c_str()));
    // No names were passed, so the single stream is expected under the name 0.dat, holding just
    // the three characters without a terminator.
    EXPECT_EQ(ReadFile("d/0.dat"), "one");
}

// Each entry's method as its local header gives it, by name, walking the entries
// from the start of the archive.
std::vector<std::pair<std::string, int>> LocalMethods(const std::string& zip) {
    // Size of a local header's fixed part; the name, the extra field and the data follow it.
    constexpr size_t kLocalHeader = 30;
    // The cast to uint8_t keeps bytes from 0x80 up from turning negative where char is signed,
    // which would spoil the combined value.
    auto u16 = [&zip](size_t at) { return int(uint8_t(zip[at]) | uint8_t(zip[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    std::vector<std::pair<std::string, int>> methods;
    // The size check comes first, so every fixed field read below lies inside the archive. The
    // walk ends at the first other signature, normally the central directory after the last entry.
    for (size_t at = 0; at + kLocalHeader <= zip.size() && zip.compare(at, 4, "PK\3\4") == 0;) {
        const size_t nameLength = u16(at + 26);
        methods.emplace_back(zip.substr(at + kLocalHeader, nameLength), u16(at + 8));
        // Skips header, name, extra field and packed data: a stored a.dat of 4000 bytes without an
        // extra field takes 30 + 5 + 0 + 4000 = 4035 bytes. This needs the packed size in the
        // local header; an archive that gives it only after the data would end the walk early.
        at += kLocalHeader + nameLength + u16(at + 28) + u32(at + 18);
    }
    return methods;
}

TEST_F(SDiskZipTest, EachEntryIsStoredOrDeflatedByItsFlag) {
    MakeFolder("src");
    for (const char* name : {"a.dat", "b.dat", "c.dat"})
        MakeFile(std::string("src/") + name, std::string(4000, name[0]));
    SStringArray paths;
    SStringArray names;
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) {
        paths.Add(Path(std::string("src\\") + name).c_str());
        names.Add(name);
    }
    SArray<bool> compress;
    for (bool flag : {false, true, false})
        compress.Add(flag);
    ASSERT_GT(CreateZipFile(Path("flags.zip").c_str(), &paths, &names, nullptr, &compress), 0);
    using Methods = std::vector<std::pair<std::string, int>>;
    // Method 0 is stored and 8 is deflated, so only b.dat, whose flag is true, gets 8.
    EXPECT_EQ(LocalMethods(ReadFile("flags.zip")),
              (Methods{{"a.dat", 0}, {"b.dat", 8}, {"c.dat", 0}}));
    // Without flags every entry is deflated, as before the flags existed.
    ASSERT_GT(CreateZipFile(Path("all.zip").c_str(), &paths, &names, nullptr), 0);
    EXPECT_EQ(LocalMethods(ReadFile("all.zip")),
              (Methods{{"a.dat", 8}, {"b.dat", 8}, {"c.dat", 8}}));
    ASSERT_TRUE(UnzipFile(Path("flags.zip").c_str(), Path("out\\").c_str()));
    EXPECT_EQ(ReadFile("out/b.dat"), std::string(4000, 'b'));
    // A flag list of another length than the entries writes nothing.
    compress.RemoveAt(2);
    EXPECT_EQ(CreateZipFile(Path("short.zip").c_str(), &paths, &names, nullptr, &compress), 0);
    EXPECT_FALSE(OsExists("short.zip"));
}

// A failed archive is not left behind, and the failure names what could not be read, or
// else the archive, with the system's reason.
TEST_F(SDiskZipTest, FailedWriteLeavesNoArchive) {
    MakeFile("here.txt", "here");
    SStringArray paths;
    // The readable file comes first, so packing fails at the second entry, when the first has
    // already had its turn.
    paths.Add(Path("here.txt").c_str());
    paths.Add(Path("missing.txt").c_str());
    SArray<bool> stored;
    // One flag per path: a list of another length would make the call return 0 for a different
    // reason than the missing file.
    stored.Add(false);
    stored.Add(false);
    const struct {
        const char* name;
        std::string archive;
        const SArray<bool>* compress;
        COPY_FAILURE failure;
    } cases[] = {
        {"a missing file to deflate",
         Path("bad.zip"),
         nullptr,
         {Path("missing.txt").c_str(), Path("bad.zip").c_str(), ENOENT,
          platform::CopyFault::Source}},
        {"a missing file to store",
         Path("stored.zip"),
         &stored,
         {Path("missing.txt").c_str(), Path("stored.zip").c_str(), ENOENT,
          platform::CopyFault::Source}},
        {"a missing folder for the archive",
         Path("no\\such\\x.zip"),
         nullptr,
         {"", Path("no\\such\\x.zip").c_str(), ENOENT, platform::CopyFault::Target}},
    };
    // In the last case both the archive's folder and missing.txt are absent, and the expected
    // failure is the target's, with an empty source.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COPY_FAILURE failure;
        EXPECT_EQ(CreateZipFile(c.archive.c_str(), &paths, nullptr, nullptr, c.compress, &failure),
                  0);
        EXPECT_FALSE(OsExists("bad.zip"));
        EXPECT_FALSE(OsExists("stored.zip"));
        EXPECT_STREQ(failure.source.GetText(), c.failure.source.GetText());
        EXPECT_STREQ(failure.target.GetText(), c.failure.target.GetText());
        EXPECT_EQ(failure.error, c.failure.error);
        EXPECT_EQ(failure.fault, c.failure.fault);
    }
}

TEST_F(SDiskZipTest, WhatIsNoArchiveUnpacksNothing) {
    // Three bytes, one short of a full entry signature.
    MakeFile("short.zip", "PK\3");
    MakeFile("text.zip", "this is not an archive at all");
    for (const char* name : {"short.zip", "text.zip", "missing.zip"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(UnzipFile(Path(name).c_str(), Path("dest\\").c_str()));
        EXPECT_FALSE(OsExists("dest"));
    }
}

TEST_F(SDiskZipTest, EntriesCannotClimbOutOfTheFolder) {
    WriteBytes("evil.zip",
               BuildZip({RawZipEntry("ok.txt", "fine"), RawZipEntry("../escaped.txt", "boo")}));
    MakeFolder("dest");
    EXPECT_FALSE(UnzipFile(Path("evil.zip").c_str(), Path("dest\\").c_str()));
    // The entry before the bad one stays unpacked: a failed call does not undo what it has already
    // written.
    EXPECT_EQ(ReadFile("dest/ok.txt"), "fine");
    EXPECT_FALSE(OsExists("escaped.txt"));
}

// Each entry's file is new in a folder that grows: unpacking many entries into
// one folder must cost about the same per entry as a few. The better of two
// unpackings of each, so that a busy machine's pauses do not count.
TEST_F(SDiskZipTest, ManyEntriesInOneFolderCostAboutTheSamePerEntry) {
    constexpr int kTries = 2;
    auto perEntry = [this](int count) {
        std::vector<RawZipEntry> entries;
        for (int i = 0; i < count; i++)
            entries.emplace_back("frame" + std::to_string(i) + ".png", "x");
        double best = 0;
        for (int attempt = 0; attempt < kTries; attempt++) {
            // Each attempt has its own archive and folder, so every unpacking starts with no files
            // in place.
            std::string name = "many" + std::to_string(count) + "_" + std::to_string(attempt);
            WriteBytes(name + ".zip", BuildZip(entries));
            auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(UnzipFile(Path(name + ".zip").c_str(), Path(name).c_str()));
            double elapsed =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            EXPECT_EQ(OsNames(name).size(), size_t(count));
            // The first attempt sets the value, as the initial 0 would win every comparison.
            best = attempt == 0 ? elapsed : std::min(best, elapsed);
        }
        return best / count;
    };
    double few = perEntry(512);
    double many = perEntry(16384);
    std::printf("unpacking into one folder: %.1f us an entry for 512 entries, %.1f us for "
                "16384\n",
                few, many);
    // There are 32 times as many entries, so a cost per entry that grew with the folder would far
    // exceed the limit of 3, which leaves room for noise. At 20 us for few, many must stay below
    // 60 us.
    EXPECT_LT(many, 3 * few);
}

TEST_F(SDiskZipTest, RelativeFolderIsTakenFromTheCurrentOne) {
    WriteBytes("r.zip", BuildZip({RawZipEntry("x.txt", "here")}));
    std::string previous = platform::GetCurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(m_root.c_str()));
    // The result is kept and checked only after the old folder is restored: the current folder
    // belongs to the whole process, and a failing ASSERT_TRUE would return before restoring it.
    bool unpacked = UnzipFile("r.zip", "rel");
    platform::SetCurrentFolder(previous.c_str());
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(ReadFile("rel/x.txt"), "here");
}

} // namespace
