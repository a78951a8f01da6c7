/*
 * Builds a small store folder on disk, runs MakeLibraryCatalog over it and checks the two files it
 * writes: the zip and the version file holding the MD5 digests of catalogue and zip. The fixture
 * lays out a catalogue, one cover and two decoys, and the tests take pieces away from that layout
 * before calling Make.
 */
#include "library/StoreCatalog.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/UserFoldersTree.h"
#include "core/containers/SArray.h"
#include "core/formats/Checksum.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"

namespace {

// A zip that cannot be loaded or opened gives an empty list, so the caller's comparison fails. The
// unpacked streams belong to the caller and are deleted here once their names are copied.
std::vector<std::string> CatalogEntryNames(const std::string& zipPath) {
    SMem zip;
    std::vector<std::string> names;
    if (!zip.LoadFile(zipPath.c_str())) return names;
    SArray<SMem*> streams;
    if (!UnzipToArray(zip, &streams)) return names;
    for (int i = 0; i < streams.GetCount(); i++) {
        names.push_back(streams[i]->GetName().GetText());
        delete streams[i];
    }
    return names;
}

} // namespace

class StoreCatalogTest : public UserFoldersTree {
protected:
    void SetUp() override {
        UserFoldersTree::SetUp();
        MakeFolder("in/covers/deeper");
        MakeFile("in/catalog.jsn", R"({"libs": [{"id": "forest"}]})");
        MakeFile("in/covers/forest.jpg", "cover");
        // Neither this file nor the picture one folder down may reach the zip.
        MakeFile("in/covers/notes.txt", "not a cover");
        MakeFile("in/covers/deeper/hidden.jpg", "below");
    }
    bool Make() {
        return MakeLibraryCatalog(Path("in\\").c_str(), Path("version.jsn").c_str(),
                                  Path("catalog.zip").c_str());
    }
    static SString Md5Of(const std::string& path) {
        SMem bytes;
        bytes.LoadFile(path.c_str());
        return GetMD5Mem(&bytes);
    }
};

TEST_F(StoreCatalogTest, TheZipHoldsTheCatalogueAndTheCoversDirectlyInTheirFolder) {
    ASSERT_TRUE(Make());
    EXPECT_EQ(CatalogEntryNames(Path("catalog.zip")),
              (std::vector<std::string>{"catalog.jsn", "forest.jpg"}));
    const std::string expected =
        "{\r\n\t\"jsn\": \"" + std::string(Md5Of(Path("in\\catalog.jsn")).GetText()) +
        "\",\r\n\t\"zip\": \"" + std::string(Md5Of(Path("catalog.zip")).GetText()) + "\"\r\n}";
    EXPECT_EQ(ReadFile("version.jsn"), expected);
}

TEST_F(StoreCatalogTest, WithoutCoversTheZipHoldsTheCatalogueAlone) {
    std::filesystem::remove_all(Os("in/covers"));
    ASSERT_TRUE(Make());
    EXPECT_EQ(CatalogEntryNames(Path("catalog.zip")), std::vector<std::string>{"catalog.jsn"});
}

TEST_F(StoreCatalogTest, AMissingOrEmptyCatalogueWritesNothing) {
    for (const char* content : std::array<const char*, 2>{"", nullptr}) {
        SCOPED_TRACE(content ? "empty" : "missing");
        // Clears the file of SetUp in the first round and the empty one in the second.
        std::filesystem::remove(Os("in/catalog.jsn"));
        if (content) MakeFile("in/catalog.jsn", content);
        EXPECT_FALSE(Make());
        EXPECT_FALSE(OsExists("catalog.zip"));
        EXPECT_FALSE(OsExists("version.jsn"));
    }
    // An empty source folder is refused too.
    EXPECT_FALSE(MakeLibraryCatalog("", Path("v").c_str(), Path("z").c_str()));
}

// The catalogue's digest depends on its bytes only.
TEST_F(StoreCatalogTest, MakingTwiceKeepsTheCatalogueDigest) {
    ASSERT_TRUE(Make());
    // 50 bytes take in the 12 before the digest, its 32 hex digits and the 6 up to the zip's key;
    // the zip's own digest stays out.
    const std::string first = ReadFile("version.jsn").substr(0, 50);
    ASSERT_TRUE(Make());
    EXPECT_EQ(ReadFile("version.jsn").substr(0, 50), first);
}
