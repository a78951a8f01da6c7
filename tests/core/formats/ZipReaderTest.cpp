#include "core/formats/ZipReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Mutations.h"
#include "common/TempTree.h"
#include "common/ZipBuilder.h"
#include "core/containers/SArray.h"
#include "core/io/SMem.h"

namespace {

TEST(CleanZipEntryName, DropsDrivesLeadingSeparatorsAndClimbs) {
    const struct {
        const char* stored;
        const char* cleaned;
    } cases[] = {
        {"a/b.txt", "a/b.txt"},
        {"../evil.txt", "../evil.txt"}, // no separator before the dots
        {"../../evil.txt", "evil.txt"},
        {"a/../../b.txt", "../b.txt"},
        {"C:\\x\\y.txt", "x\\y.txt"},
        {"/abs/f.txt", "abs/f.txt"},
        {"\\\\server\\share\\f", "server\\share\\f"},
        {"C:/D:/e", "e"},
        {"a\\..\\b/../c", "c"},
        {"x/..\\y", "y"},
        {"a\\../b", "b"},
        {"..", ".."},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_STREQ(CleanZipEntryName(c.stored).GetText(), c.cleaned);
    }
    EXPECT_STREQ(CleanZipEntryName(nullptr).GetText(), "");
}

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

void WriteU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The archive with its central directory written twice over: every entry then
// has a twin whose record points at the same local header.
std::vector<uint8_t> WithTwinRecords(std::vector<uint8_t> zip) {
    const size_t end = zip.size() - 22;
    const uint32_t start = ReadU32(zip, end + 16);
    const uint32_t size = ReadU32(zip, end + 12);
    std::vector<uint8_t> records(zip.begin() + start, zip.begin() + start + size);
    zip.insert(zip.begin() + start + size, records.begin(), records.end());
    const size_t moved = end + size;
    const uint32_t counts = ReadU32(zip, moved + 8);
    WriteU32(zip, moved + 8, (counts & 0xFFFF) * 2 | (counts >> 16) * 2 << 16);
    WriteU32(zip, moved + 12, size * 2);
    return zip;
}

// An archive in memory, opened; the bytes live as long as the fixture.
class ZipReaderTest : public TempTree {
protected:
    ZIP_READER* Open(const std::vector<RawZipEntry>& entries) {
        m_bytes = BuildZip(entries);
        m_handle = OpenZipFromMemory(m_bytes.data(), uint32_t(m_bytes.size()));
        return m_handle ? m_handle->reader.get() : nullptr;
    }
    void TearDown() override {
        if (m_handle) {
            EXPECT_EQ(CloseZip(std::move(m_handle)), kZipOk);
        }
        TempTree::TearDown();
    }

    std::vector<uint8_t> m_bytes;
    std::unique_ptr<ZIP_HANDLE> m_handle;
};

TEST_F(ZipReaderTest, DescribesEntriesAndTheirCount) {
    RawZipEntry text = RawZipEntry("pages/0.png", std::string(3000, 'x')).Deflated();
    RawZipEntry folder = RawZipEntry("pages/").Attributes(0x41ED0010);
    ZIP_READER* reader = Open({folder, text});
    ASSERT_NE(reader, nullptr);

    ZIP_ITEM item;
    EXPECT_EQ(GetZipEntry(reader, -1, &item), kZipOk);
    EXPECT_EQ(item.index, 2);
    EXPECT_TRUE(item.name.IsEmpty());
    EXPECT_FALSE(item.isFolder);

    // Backwards and forwards, through the cache and around it.
    for (int index : {1, 0, 1, 1}) {
        SCOPED_TRACE(index);
        ASSERT_EQ(GetZipEntry(reader, index, &item), kZipOk);
        EXPECT_EQ(item.index, index);
        EXPECT_STREQ(item.name.GetText(), index ? "pages/0.png" : "pages/");
        EXPECT_EQ(item.isFolder, index == 0);
        EXPECT_EQ(item.uncompressedSize, index ? 3000u : 0u);
        EXPECT_EQ(item.compressedSize < 100, true);
    }
    EXPECT_EQ(GetZipEntry(reader, 2, &item), kZipBadArgument);
    EXPECT_EQ(GetZipEntry(reader, -2, &item), kZipBadArgument);
    EXPECT_EQ(GetZipEntry(nullptr, 0, &item), kZipBadArgument);
}

TEST_F(ZipReaderTest, FolderBitDependsOnTheHost) {
    const struct {
        uint16_t madeBy;
        uint32_t attributes;
        bool folder;
    } cases[] = {
        {0x0314, 0x40000000, true}, {0x0014, 0x40000000, false}, {0x0014, 0x10, true},
        {0x0314, 0x10, false},      {0x0714, 0x10, true},        {0x0B14, 0x10, true},
        {0x0E14, 0x10, true},       {0x0A14, 0x40000000, true},  {0x0314, 0x81A40000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.madeBy << " " << c.attributes);
        ZIP_READER* reader = Open({RawZipEntry("d").MadeBy(c.madeBy).Attributes(c.attributes)});
        ZIP_ITEM item;
        ASSERT_EQ(GetZipEntry(reader, 0, &item), kZipOk);
        EXPECT_EQ(item.isFolder, c.folder);
        CloseZip(std::move(m_handle));
    }
}

TEST_F(ZipReaderTest, NamesThatClimbOutAreRefused) {
    for (const char* name : {"../evil.txt", "a/../../b.txt", "a/..", "x\\..\\..\\y"}) {
        SCOPED_TRACE(name);
        ZIP_READER* reader = Open({RawZipEntry(name, "bad")});
        ZIP_ITEM item;
        EXPECT_EQ(GetZipEntry(reader, 0, &item), kZipUnsafeName);
        EXPECT_EQ(UnzipEntryToFile(reader, 0, Path("x.txt").c_str()), kZipUnsafeName);
        EXPECT_FALSE(OsExists("x.txt"));
        CloseZip(std::move(m_handle));
    }
}

// Names that lose a drive, a leading separator or a climb are told apart from
// names stored as they are read.
TEST_F(ZipReaderTest, TellsWhichNamesWereCleaned) {
    const struct {
        const char* stored;
        bool cleaned;
    } cases[] = {{"a/b.txt", false},    {"a\\b.txt", false}, {"..b.txt", false},
                 {"../../b.txt", true}, {"/b.txt", true},    {"C:b.txt", true},
                 {"a/../b.txt", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ZIP_READER* reader = Open({RawZipEntry(c.stored, "x")});
        ZIP_ITEM item;
        ASSERT_EQ(GetZipEntry(reader, 0, &item), kZipOk);
        EXPECT_EQ(item.cleaned, c.cleaned);
        CloseZip(std::move(m_handle));
    }
}

// A few kilobytes that unpack to gigabytes: many records sharing one entry's
// data, or one entry's data quoting the next entry whole.
TEST_F(ZipReaderTest, EntriesThatShareBytesAreRefused) {
    const std::string zeros(100000, '0');
    m_bytes = WithTwinRecords(BuildZip({RawZipEntry("a.bin", zeros).Deflated()}));
    m_handle = OpenZipFromMemory(m_bytes.data(), uint32_t(m_bytes.size()));
    ASSERT_NE(m_handle, nullptr);
    ZIP_READER* reader = m_handle->reader.get();
    ZIP_ITEM item;
    ASSERT_EQ(GetZipEntry(reader, -1, &item), kZipOk);
    ASSERT_EQ(item.index, 2);
    SArray<SMem*> streams;
    EXPECT_EQ(GetZipEntry(reader, 0, &item), kZipOk);
    EXPECT_EQ(UnzipEntryToMemory(reader, 0, "a.bin", &streams), kZipOk);
    EXPECT_EQ(GetZipEntry(reader, 1, &item), kZipBadLocalHeader);
    EXPECT_EQ(UnzipEntryToMemory(reader, 1, "a.bin", &streams), kZipBadLocalHeader);
    EXPECT_EQ(streams.GetCount(), 1);
    streams.DeleteItems();
    CloseZip(std::move(m_handle));

    // "b" stored inside "a": b's record is pointed at the copy in a's data.
    std::vector<uint8_t> inner = BuildZip({RawZipEntry("b", zeros)});
    const std::string quoted(inner.begin(), inner.begin() + ReadU32(inner, inner.size() - 22 + 16));
    m_bytes = BuildZip({RawZipEntry("a", quoted), RawZipEntry("b", zeros)});
    const size_t central = ReadU32(m_bytes, m_bytes.size() - 22 + 16);
    WriteU32(m_bytes, central + 46 + 1 + 42, 30 + 1);
    m_handle = OpenZipFromMemory(m_bytes.data(), uint32_t(m_bytes.size()));
    ASSERT_NE(m_handle, nullptr);
    reader = m_handle->reader.get();
    EXPECT_EQ(GetZipEntry(reader, 1, &item), kZipOk); // alone it is sound
    EXPECT_EQ(GetZipEntry(reader, 0, &item), kZipBadLocalHeader);
    EXPECT_EQ(GetZipEntry(reader, 1, &item), kZipOk);
    CloseZip(std::move(m_handle));

    m_handle = OpenZipFromMemory(m_bytes.data(), uint32_t(m_bytes.size()));
    ASSERT_NE(m_handle, nullptr);
    reader = m_handle->reader.get();
    EXPECT_EQ(GetZipEntry(reader, 0, &item), kZipOk);
    EXPECT_EQ(GetZipEntry(reader, 1, &item), kZipBadLocalHeader);
}

TEST_F(ZipReaderTest, DamagedArchivesGiveTheirCodes) {
    const std::string data(40000, 'd');
    const struct {
        const char* what;
        RawZipEntry entry;
        uint32_t describe, unpack;
    } cases[] = {
        {"local CRC differs", RawZipEntry("f", "abc").LocalCrcXor(1), kZipBadLocalHeader,
         kZipBadLocalHeader},
        {"local extra field past the end", RawZipEntry("f", "abc").LocalExtraLength(5000),
         kZipBadExtraField, kZipBadExtraField},
        {"encrypted", RawZipEntry("f", "abc").Flags(1), kZipOk, kZipEncrypted},
        {"wrong CRC", RawZipEntry("f", data).Deflated().CrcXor(0x10), kZipOk, kZipBadData},
        {"wrong CRC, stored", RawZipEntry("f", "abc").CrcXor(0x10), kZipOk, kZipBadData},
        {"bad deflate data", RawZipEntry("f", "abc").Deflated().Payload("\xff\xff\xff"), kZipOk,
         kZipBadData},
        {"bzip2", RawZipEntry("f", "abc").Method(12), kZipOk, kZipBadData},
        {"LZMA", RawZipEntry("f", "abc").Method(14), kZipBadLocalHeader, kZipBadLocalHeader},
        {"size larger than the data", RawZipEntry("f", "abc").Deflated().UncompressedSize(10),
         kZipOk, kZipBadData},
        {"size smaller than the data", RawZipEntry("f", data).Deflated().UncompressedSize(10),
         kZipOk, kZipBadData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZIP_READER* reader = Open({c.entry});
        ASSERT_NE(reader, nullptr);
        ZIP_ITEM item;
        EXPECT_EQ(GetZipEntry(reader, 0, &item), c.describe);
        EXPECT_EQ(UnzipEntryToFile(reader, 0, Path("out.bin").c_str()), c.unpack);
        SArray<SMem*> streams;
        EXPECT_EQ(UnzipEntryToMemory(reader, 0, "out.bin", &streams), c.unpack);
        streams.DeleteItems();
        CloseZip(std::move(m_handle));
    }
}

TEST_F(ZipReaderTest, UnpacksToFilesUnderTheBaseFolderOrAtAbsoluteTargets) {
    ZIP_READER* reader = Open(
        {RawZipEntry("a.txt", "alpha").Deflated(), RawZipEntry("sub/").Attributes(0x40000000)});
    EXPECT_EQ(SetZipBaseFolder(m_handle.get(), Path("base").c_str()), kZipOk);
    EXPECT_EQ(UnzipEntryToFile(reader, 0, "deep/er/a.txt"), kZipOk);
    EXPECT_EQ(ReadFile("base/deep/er/a.txt"), "alpha");
    EXPECT_EQ(UnzipEntryToFile(reader, 0, Path("abs/a.txt").c_str()), kZipOk);
    EXPECT_EQ(ReadFile("abs/a.txt"), "alpha");
    EXPECT_EQ(UnzipEntryToFile(reader, 1, "made/"), kZipOk);
    EXPECT_TRUE(std::filesystem::is_directory(Os("base/made")));
    // A target ending with a separator makes the folders only.
    EXPECT_EQ(UnzipEntryToFile(reader, 0, "only/"), kZipOk);
    EXPECT_TRUE(std::filesystem::is_directory(Os("base/only")));
    EXPECT_EQ(UnzipEntryToFile(reader, 2, "x"), kZipBadArgument);
    EXPECT_EQ(UnzipEntryToFile(reader, -1, "x"), kZipBadArgument);
}

TEST_F(ZipReaderTest, TargetsThatCannotBeWrittenAreReported) {
    ZIP_READER* reader = Open({RawZipEntry("a", std::string(70000, 'a'))});
    MakeFolder("taken");
    EXPECT_EQ(UnzipEntryToFile(reader, 0, Path("taken").c_str()), kZipCannotOpen);
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(UnzipEntryToFile(reader, 0, "\\dev\\full"), kZipWriteFailed);
    }
}

TEST_F(ZipReaderTest, UnpacksToNamedMemoryStreams) {
    ZIP_READER* reader = Open({RawZipEntry("pages/0.png", "png").Deflated(),
                               RawZipEntry("pages/").MadeBy(0).Attributes(0x10)});
    SArray<SMem*> streams;
    EXPECT_EQ(UnzipEntryToMemory(reader, 0, "pages/0.png", &streams), kZipOk);
    EXPECT_EQ(UnzipEntryToMemory(reader, 1, "pages/", &streams), kZipOk);
    EXPECT_EQ(UnzipEntryToMemory(reader, 0, "pages/", &streams), kZipOk);
    EXPECT_EQ(UnzipEntryToMemory(reader, 0, "dropped", nullptr), kZipOk);
    ASSERT_EQ(streams.GetCount(), 1);
    EXPECT_STREQ(streams[0]->GetName().GetText(), "pages/0.png");
    EXPECT_EQ(streams[0]->Tell(), 0);
    EXPECT_STREQ(streams[0]->ReadString(-1).GetText(), "png");
    streams.DeleteItems();
}

// An entry described is kept open for its unpacking: whatever the order of the
// calls, each unpacks whole, and a name too long for the first read is read whole.
TEST_F(ZipReaderTest, EntriesUnpackWhateverWasDescribedBefore) {
    const std::string longName = std::string(300, 'n') + ".txt";
    ZIP_READER* reader =
        Open({RawZipEntry("a.txt", "first").Deflated(), RawZipEntry("b.txt", "second"),
              RawZipEntry(longName.c_str(), "third").Deflated()});
    ASSERT_NE(reader, nullptr);
    const struct {
        int described;
        int unpacked;
        const char* content;
    } steps[] = {{0, 1, "second"}, {1, 0, "first"},  {0, 0, "first"}, {0, 0, "first"},
                 {2, 2, "third"},  {2, 1, "second"}, {1, 2, "third"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.described << " then " << step.unpacked);
        ZIP_ITEM item;
        ASSERT_EQ(GetZipEntry(reader, step.described, &item), kZipOk);
        if (step.described == 2) EXPECT_STREQ(item.name.GetText(), longName.c_str());
        SArray<SMem*> streams;
        ASSERT_EQ(UnzipEntryToMemory(reader, step.unpacked, "entry", &streams), kZipOk);
        ASSERT_EQ(streams.GetCount(), 1);
        EXPECT_STREQ(streams[0]->ReadString(-1).GetText(), step.content);
        streams.DeleteItems();
    }
}

// Entries are unpacked into memory only up to what the handle allows, and no
// entry beyond the size it declares.
TEST_F(ZipReaderTest, UnpackingToMemoryIsBounded) {
    ZIP_READER* reader = Open({RawZipEntry("a").Zeros(600), RawZipEntry("b").Zeros(600),
                               RawZipEntry("liar").Zeros(10 << 20).UncompressedSize(1000)});
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(SetZipMemoryLimit(m_handle.get(), 1000), kZipOk);
    SArray<SMem*> streams;
    EXPECT_EQ(UnzipEntryToMemory(reader, 0, "a", &streams), kZipOk);
    EXPECT_EQ(UnzipEntryToMemory(reader, 1, "b", &streams), kZipTooLarge);
    ASSERT_EQ(streams.GetCount(), 1);
    EXPECT_EQ(streams[0]->GetSize(), 600);

    EXPECT_EQ(SetZipMemoryLimit(m_handle.get(), 1 << 30), kZipOk);
    EXPECT_EQ(UnzipEntryToMemory(reader, 2, "liar", &streams), kZipBadData);
    ASSERT_EQ(streams.GetCount(), 2);
    EXPECT_LE(streams[1]->GetSize(), 1000);
    EXPECT_EQ(SetZipMemoryLimit(nullptr, 1), kZipBadArgument);
    streams.DeleteItems();
}

TEST_F(ZipReaderTest, UtfEightNamesBecomeSystemText) {
    ZIP_READER* reader =
        Open({RawZipEntry("caf\xC3\xA9.txt", "x").Flags(0x800), RawZipEntry("caf\xE9.txt", "y")});
    ZIP_ITEM item;
    ASSERT_EQ(GetZipEntry(reader, 0, &item), kZipOk);
    EXPECT_STREQ(item.name.GetText(), "caf\xE9.txt");
    ASSERT_EQ(GetZipEntry(reader, 1, &item), kZipOk);
    EXPECT_STREQ(item.name.GetText(), "caf\xE9.txt");
}

TEST(ZipHandle, RefusesWhatIsNotAnArchiveAndNullHandles) {
    const char junk[] = "PK\x03\x04 but nothing more than this";
    EXPECT_EQ(OpenZipFromMemory(junk, sizeof junk), nullptr);
    EXPECT_EQ(OpenZipFromMemory(junk, 0), nullptr);
    EXPECT_EQ(OpenZipFromMemory(nullptr, 100), nullptr);
    EXPECT_EQ(SetZipBaseFolder(nullptr, "x"), kZipBadArgument);
    EXPECT_EQ(CloseZip(nullptr), kZipBadArgument);

    std::vector<uint8_t> bytes = BuildZip({RawZipEntry("a", "b")});
    auto handle = OpenZipFromMemory(bytes.data(), uint32_t(bytes.size()));
    ASSERT_NE(handle, nullptr);
    handle->mode = 2;
    EXPECT_EQ(SetZipBaseFolder(handle.get(), "x"), kZipNotReading);
    handle->mode = 1;
}

TEST(ZipReaderDamage, RandomlyDamagedArchivesAreReadSafely) {
    std::vector<uint8_t> valid = BuildZip({
        RawZipEntry("a/").Attributes(0x41ED0000),
        RawZipEntry("a/b.txt", std::string(3000, 'b') + "end").Deflated(),
        RawZipEntry("c.txt", "stored"),
    });
    Mutations damaged(std::string(valid.begin(), valid.end()));
    for (int round = 0; round < 3000; round++) {
        std::string bytes = damaged.Next();
        auto handle = OpenZipFromMemory(bytes.data(), uint32_t(bytes.size()));
        if (!handle) continue;
        ZIP_READER* reader = handle->reader.get();
        ZIP_ITEM item;
        ASSERT_EQ(GetZipEntry(reader, -1, &item), kZipOk);
        for (int i = 0, count = item.index; i < count && i < 8; i++) {
            if (GetZipEntry(reader, i, &item) != kZipOk) continue;
            SArray<SMem*> streams;
            if (UnzipEntryToMemory(reader, i, item.name.GetText(), &streams) == kZipOk &&
                streams.GetCount() == 1) {
                EXPECT_EQ(uint32_t(streams[0]->GetSize()), item.uncompressedSize);
            }
            streams.DeleteItems();
        }
        EXPECT_EQ(CloseZip(std::move(handle)), kZipOk);
    }
}

} // namespace
