#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include <memory>

#include "core/containers/SArray.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "library/LIBRARY.h"
#include "library/LIBRARY_INDEX.h"
#include "library/LibraryFile.h"
#include "tests/library/LibraryFixture.h"

namespace {

void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++)
        bytes[at + size_t(i)] = char(value >> (8 * i));
}

} // namespace

// Packages written from the fixture project, then read back as the loader reads them.
class LibraryRead : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        AddAsset("S_GARDEN")->GetArray("stills")->AddObj(-1)->SetString("name", "A");
        WriteBytes(AssetPath("S_GARDEN", "LAYER\\BACK.png"), "back");
        WriteBytes(AssetPath("S_GARDEN", "STILL\\A.png"), "still");
    }
    // The package of the item as written.
    std::string Package(const char* item, const char* kind) {
        SMem out;
        EXPECT_TRUE(WriteLibraryFile(out, project, item, kind));
        return std::string(reinterpret_cast<const char*>(out.GetBuffer()), size_t(out.GetSize()));
    }
    // Saves the bytes as a package file below the home folder and reads its header.
    bool List(const std::string& bytes, LIBRARY& record,
              const std::string& name = "P.scn.library") {
        const std::string path = Path("home\\" + name);
        WriteBytes(path, bytes);
        return ReadLibraryPackage(path.c_str(), record);
    }
    // A file of the interface folder LIBRARY\<name>\.
    std::string InterfacePath(const std::string& name, const std::string& file) const {
        return std::string(GetProjectLibraryFolder(project).GetText()) + name + "\\" + file;
    }
};

TEST_F(LibraryRead, ListsWhatItWrote) {
    LIBRARY record;
    ASSERT_TRUE(List(Package("S_GARDEN", "scene"), record, "S_GARDEN.scn.library"));
    EXPECT_EQ(record.kind, LIBRARY::kKindScene);
    EXPECT_STREQ(record.name.GetText(), "Garden");
    EXPECT_EQ(record.manifestFont, -1);
    EXPECT_EQ(record.contentFont, -1);
    EXPECT_EQ(record.thumbnailFiles.GetCount(), 0);
    ASSERT_EQ(record.contentFiles.GetCount(), 2);
    SMem still;
    ASSERT_TRUE(record.ReadFile(&still, "still\\a.PNG"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(still.GetBuffer()), 5), "still");
    SJsonObj target;
    target.GetObj("scene")->SetString("mine", "kept");
    ASSERT_TRUE(record.LoadItemJson(target));
    EXPECT_STREQ(target.GetObj("scene")->GetString("mine").GetText(), "kept");
    EXPECT_NE(target.Get("stills"), nullptr);
}

TEST_F(LibraryRead, RefusesWrongMagicVersionAndKind) {
    const std::string good = Package("S_GARDEN", "scene");
    struct CASE {
        const char* what;
        size_t at;
        std::string bytes;
    };
    const CASE cases[] = {
        {"magic in small letters", 0, "varnok.library"},
        {"version 2", 19, std::string("\2\0", 2)},
        {"version 0", 19, std::string("\0\0", 2)},
        {"kind in capitals", 31, "SCENE"},
        {"unknown kind", 31, "scena"},
        {"manifest that does not parse", 49, "[["},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        LIBRARY record;
        EXPECT_FALSE(List(bytes, record));
    }
}

TEST_F(LibraryRead, RefusesOffsetsCountsAndPathsOutsideTheRules) {
    const std::string good = Package("S_GARDEN", "scene");
    const uint32_t manifestLength = uint32_t(uint8_t(good[45])) | uint32_t(uint8_t(good[46])) << 8;
    const size_t tables = 49 + manifestLength;
    const size_t firstPath = tables + 8;
    struct CASE {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const CASE numbers[] = {
        {"blob offset past the end", 37, uint32_t(good.size()) + 1},
        {"content offset past the end", 41, uint32_t(good.size())},
        {"manifest past the content offset", 45, 1u << 20},
        {"content offset inside the tables", 41, uint32_t(tables) + 12},
        {"a count no table can hold", tables + 4, 0x10000000u},
        {"an entry past the end", firstPath + 15, 0x7FFFFF00u},
    };
    for (const CASE& c : numbers) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        PutU32(bytes, c.at, c.value);
        LIBRARY record;
        EXPECT_FALSE(List(bytes, record));
    }
    // The first content path "LAYER\BACK.png", 14 characters, replaced in place.
    const char* paths[] = {"..\\..\\x.png\0\0\0", "\\LAYER\\B.png\0\0", "C:LAYER\\B.png\0",
                           "LAYER\\\\ACK.png",    "LAYER/BACK.png",     "LAYER\\BACK.pn\\"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        std::string bytes = good;
        ASSERT_EQ(bytes.substr(firstPath, 14), "LAYER\\BACK.png");
        bytes.replace(firstPath, 14, std::string(path, 14));
        LIBRARY record;
        EXPECT_FALSE(List(bytes, record));
    }
}

// A content table naming one path twice, or two paths equal but for case, is
// refused: the sheet would preview one file and the import write another.
TEST_F(LibraryRead, RefusesATableThatNamesOnePathTwice) {
    project.FindAsset("S_GARDEN")->GetArray("stills")->AddObj(-1)->SetString("name", "B");
    WriteBytes(AssetPath("S_GARDEN", "STILL\\B.png"), "other");
    const std::string good = Package("S_GARDEN", "scene");
    const size_t second = good.find("STILL\\B.png");
    ASSERT_NE(second, std::string::npos);
    struct CASE {
        const char* path;
        bool listed;
    };
    const CASE cases[] = {
        {"STILL\\C.png", true},
        {"STILL\\A.png", false},
        {"still\\a.PNG", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = good;
        bytes.replace(second, 11, c.path);
        LIBRARY record;
        EXPECT_EQ(List(bytes, record), c.listed);
    }
}

// Most heads come in one read; a longer one is read on to its content offset.
TEST_F(LibraryRead, ListsHeadsOfAnyLength) {
    constexpr int kLongTable = 200;
    SJsonArray* stills = project.FindAsset("S_GARDEN")->GetArray("stills");
    for (int i = 0; i < kLongTable; i++) {
        const std::string name = "LONG_STILL_NAME_" + std::to_string(i);
        stills->AddObj(-1)->SetString("name", name.c_str());
        WriteBytes(AssetPath("S_GARDEN", "STILL\\" + name + ".png"), name);
    }
    LIBRARY record;
    ASSERT_TRUE(List(Package("S_GARDEN", "scene"), record));
    EXPECT_GT(record.contentOffset, 4096);
    ASSERT_EQ(record.contentFiles.GetCount(), kLongTable + 2);
    SMem last;
    ASSERT_TRUE(record.ReadFile(&last, "STILL\\LONG_STILL_NAME_199.png"));
    EXPECT_EQ(last.GetSize(), 19);
}

// Only regular files list: a folder or a named pipe with the name does not.
TEST_F(LibraryRead, ListsNothingButFiles) {
    MakeFolder("home/F.scn.library");
    LIBRARY record;
    EXPECT_FALSE(ReadLibraryPackage(Path("home\\F.scn.library").c_str(), record));
    ASSERT_EQ(mkfifo(Os("home/P.scn.library").c_str(), 0600), 0);
    EXPECT_FALSE(ReadLibraryPackage(Path("home\\P.scn.library").c_str(), record));
    EXPECT_FALSE(ReadLibraryPackage(Path("home\\missing.scn.library").c_str(), record));
}

TEST_F(LibraryRead, ADamagedCrcStillListsButImportsNothing) {
    std::string bytes = Package("S_GARDEN", "scene");
    bytes[bytes.size() - 1] ^= 1;
    LIBRARY record;
    ASSERT_TRUE(List(bytes, record));
    SJsonObj target;
    EXPECT_FALSE(record.LoadItemJson(target));
    EXPECT_FALSE(record.ExtractAll(Path("out\\").c_str()));
    EXPECT_FALSE(OsExists("out/LAYER/BACK.png"));

    bytes = Package("S_GARDEN", "scene");
    PutU32(bytes, 23, uint32_t(bytes.size()) + 1);
    LIBRARY longer;
    ASSERT_TRUE(List(bytes, longer));
    EXPECT_FALSE(longer.LoadItemJson(target));
}

TEST_F(LibraryRead, ContentThatDoesNotParseFailsTheImport) {
    LIBRARY record;
    ASSERT_TRUE(List(Package("S_GARDEN", "scene"), record));
    std::string bytes = ReadBytes(record.path.GetText());
    bytes[size_t(record.contentOffset) + 4] = '[';
    // The CRC is made right again: only the content is wrong.
    SMem mem;
    mem.WriteData(bytes.data(), int(bytes.size()));
    PutU32(bytes, 15, GetCRC32Mem(&mem, 19));
    WriteBytes(record.path.GetText(), bytes);
    LIBRARY again;
    ASSERT_TRUE(ReadLibraryPackage(record.path.GetText(), again));
    SJsonObj target;
    EXPECT_FALSE(again.LoadItemJson(target));
}

// The rule the zip reader keeps: nothing lands outside the prefix, and a file that
// cannot be written fails the import.
TEST_F(LibraryRead, ExtractionWritesNothingOutsideItsFolder) {
    LIBRARY record;
    ASSERT_TRUE(List(Package("S_GARDEN", "scene"), record));
    const std::string outside = Path("x.png");
    const char* climbs[] = {"..\\..\\x.png", "..\\x.png"};
    for (const char* climb : climbs) {
        SCOPED_TRACE(climb);
        record.contentFiles.GetObjAt(0)->SetString("path", climb);
        EXPECT_FALSE(record.ExtractAll(Path("a\\b\\").c_str()));
        EXPECT_FALSE(OsExists("x.png"));
        EXPECT_FALSE(OsExists("a/x.png"));
    }
    record.contentFiles.GetObjAt(0)->SetString("path", outside.c_str());
    EXPECT_FALSE(record.ExtractAll(Path("a\\b\\").c_str()));
    EXPECT_FALSE(OsExists("x.png"));

    // A folder of the package that is a link out of the prefix is not written through.
    MakeFolder("elsewhere");
    MakeFolder("c");
    std::filesystem::create_directory_symlink(Os("elsewhere"), Os("c/LAYER"));
    record.contentFiles.GetObjAt(0)->SetString("path", "LAYER\\BACK.png");
    EXPECT_FALSE(record.ExtractAll(Path("c\\").c_str()));
    EXPECT_TRUE(OsNames("elsewhere").empty());

    EXPECT_TRUE(record.ExtractAll(Path("d\\").c_str()));
    EXPECT_EQ(ReadFile("d/LAYER/BACK.png"), "back");
    EXPECT_EQ(ReadFile("d/STILL/A.png"), "still");
}

TEST_F(LibraryRead, InterfacesCarryTheirFont) {
    // A font package: a description and two pages; the first page is its preview.
    SStringArray names;
    SArray<SMem*> sources;
    std::vector<std::unique_ptr<SMem>> entries;
    for (const char* name : {"desc.jsn", "page0.png", "page1.png"}) {
        names.Add(name);
        entries.push_back(std::make_unique<SMem>());
        entries.back()->WriteString(name, -1);
        sources.Add(entries.back().get());
    }
    SMem zip;
    ASSERT_GT(WriteZip(zip, nullptr, &names, nullptr, &sources, /*storeOnly=*/true), 0);
    WriteBytes(InterfacePath("MENU", "A.png"), "a");
    ASSERT_TRUE(zip.SaveFile(InterfacePath("MENU", "FONT.zip").c_str()));
    LIBRARY font;
    const std::string fontBytes = Package("@MENU", "interface");
    ASSERT_TRUE(List(fontBytes, font, "MENU.gui.library"));
    EXPECT_EQ(ReadBytes(ProjectPath("TEMP\\@FONT.png")), "page0.png");
    EXPECT_EQ(fontBytes.find("Font\""), std::string::npos);
    EXPECT_EQ(font.manifestFont, 0);
    EXPECT_EQ(font.contentFont, 0);
    ASSERT_EQ(font.thumbnailFiles.GetCount(), 1);
    EXPECT_STREQ(font.thumbnailFiles.GetObjAt(0)->GetString("path").GetText(), "TEMP\\@FONT.png");
    ASSERT_EQ(font.contentFiles.GetCount(), 2);
    EXPECT_STREQ(font.contentFiles.GetObjAt(1)->GetString("path").GetText(), "A.png");
    SMem read;
    ASSERT_TRUE(font.ReadFile(&read, "font.ZIP"));
    EXPECT_TRUE(read.Equals(zip));

    WriteBytes(InterfacePath("PLAIN", "B.png"), "b");
    LIBRARY plain;
    const std::string plainBytes = Package("@PLAIN", "interface");
    ASSERT_TRUE(List(plainBytes, plain, "PLAIN.gui.library"));
    EXPECT_EQ(plain.kind, LIBRARY::kKindInterface);
    EXPECT_EQ(plain.manifestFont, -1);
    EXPECT_EQ(plain.contentFont, -1);
    EXPECT_EQ(plain.thumbnailFiles.GetCount(), 0);
    EXPECT_EQ(plainBytes.find("\"stats\""), std::string::npos);
}

TEST_F(LibraryRead, ShowsNamesMadeFromTheFileName) {
    struct CASE {
        const char* file;
        const char* name;
    };
    const CASE cases[] = {
        {"S_HOME.scn.library", "Home"},
        {"Home\\S_HOME.scn.library", "Home"},
        {"Forest\\FOREST_DARK_CAVE.scn.library", "Dark Cave"},
        {"o_big_RED_box.obj.library", "Big Red Box"},
        {"Menu\\MENU_main.gui.library", "Main"},
        {"two__blanks.scn.library", "Two  Blanks"},
        {"ABCD.library", ""},
        {"S_A.library", ""},
        {"noextension", "Noexten"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(
            MakeLibraryDisplayName((std::string("D:\\Library\\") + c.file).c_str()).GetText(),
            c.name);
    }
}

TEST_F(LibraryRead, IndexesTheLibraryFolder) {
    const std::string folder = Path("lib\\");
    const std::string scene = Package("S_GARDEN", "scene");
    WriteBytes(folder + "S_GARDEN.scn.library", scene);
    WriteBytes(folder + "Garden\\S_GARDEN_B.scn.library", scene);
    WriteBytes(folder + "ABCD.library", scene);
    WriteBytes(folder + "notes.library", "just text");
    LIBRARY_INDEX index;
    ASSERT_TRUE(index.Load(folder.c_str()));
    ASSERT_EQ(index.libraryScenes.size(), 3u);
    EXPECT_TRUE(index.libraryObjects.empty());
    EXPECT_TRUE(index.libraryInterfaces.empty());
    int unnamed = 0;
    for (const auto& record : index.libraryScenes)
        unnamed += record->name.IsEmpty();
    EXPECT_EQ(unnamed, 1);
    const std::string tree = index.libraryTree.ToString(0).GetText();
    EXPECT_NE(tree.find("{\"dir\":false,\"name\":\"notes\"}"), std::string::npos) << tree;
    for (const auto& record : index.libraryScenes)
        EXPECT_EQ(index.FindBySerial(record->serial), record.get());
    EXPECT_NE(tree.find("\"cat\":2,\"lib\":"), std::string::npos) << tree;
    EXPECT_EQ(index.FindBySerial(0), nullptr);
}
