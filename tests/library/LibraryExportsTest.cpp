#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/time/Random.h"
#include "graphics/SImage.h"
#include "library/LIBRARY.h"
#include "library/LibraryExports.h"
#include "library/LibraryFile.h"
#include "tests/library/LibraryFixture.h"

namespace {

SStringArray Names(std::initializer_list<const char*> names) {
    SStringArray list;
    for (const char* name : names)
        list.Add(name);
    return list;
}

} // namespace

// Scenes and objects with a file each, exported into the folder "out".
class LibraryExports : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        for (const char* name :
             {"S_FOREST_A", "S_FOREST_B", "S_FOREST_01", "S_FOREST_02", "S_A", "O_A", "S_C"}) {
            ASSERT_NE(AddAsset(name), nullptr);
            WriteBytes(AssetPath(name, name[0] == 'S' ? "LAYER\\BACK.png" : "ICON\\0.png"), name);
        }
        MakeFolder("out");
        out = Path("out\\");
    }
    bool ExportBundle(const char* prefix, std::initializer_list<const char*> items) {
        SJsonObj bundle;
        bundle.GetObj("id")->SetString("title", "Bundle");
        bundle.GetObj("id")->SetString("prefix", prefix);
        // Texts are set by position, which pads the array to four: the padding goes.
        SJsonArray* list = bundle.GetArray("items");
        int at = 0;
        for (const char* item : items)
            list->SetStringAt(at++, item);
        while (list->GetCount() > at)
            list->Remove(list->GetItemAt(list->GetCount() - 1));
        return ExportLibraryBundle(project, out.c_str(), bundle, [this](const char* text) {
            progress.emplace_back(text);
            if (onProgress) onProgress();
        });
    }

    std::string out;
    std::vector<std::string> progress;
    std::function<void()> onProgress;
};

TEST_F(LibraryExports, BundlesNameTheirPackages) {
    WriteBytes(ProjectPath("LIBRARY\\MENU\\A.png"), "a");
    struct CASE {
        const char* prefix;
        std::initializer_list<const char*> items;
        std::vector<std::string> files;
    };
    const CASE cases[] = {
        {"forest_", {"S_FOREST_A", "s_forest_b"}, {"FOREST_A.scn.library", "FOREST_B.scn.library"}},
        {"", {"S_A"}, {"S_A.scn.library"}},
        {"", {"@Menu"}, {"MENU.gui.library"}},
        {"prefix", {"S_A", "O_A"}, {"PREFIX.obj.library", "PREFIX.scn.library"}},
        // The stems _GONE and _A share "_": the deleted scene still counts.
        {"", {"S_GONE", "S_A"}, {"A.scn.library"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.prefix);
        std::filesystem::remove_all(Os("out"));
        MakeFolder("out");
        EXPECT_TRUE(ExportBundle(c.prefix, c.items));
        EXPECT_EQ(OsNames("out"), c.files);
    }
    EXPECT_EQ(progress.front(), "Exporting\x85\nFOREST_A.scn.library");
}

TEST_F(LibraryExports, BundleNamesThatLeaveTheFolderWriteNothing) {
    struct CASE {
        const char* prefix;
        const char* item;
    };
    const CASE cases[] = {
        {"", "@..\\MENU"}, {"", "@MENU/X"}, {"..\\", "S_A"}, {"x/", "S_A"}, {"", "@"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + c.item);
        EXPECT_FALSE(ExportBundle(c.prefix, {"S_FOREST_A", c.item}));
        EXPECT_TRUE(OsNames("out").empty());
    }
    EXPECT_TRUE(OsNames("").size() == 3u) << "nothing beside out, games and home";
}

TEST_F(LibraryExports, AFailingPackageDeletesTheBundlesSavedOnes) {
    // An empty still stops the third package.
    WriteBytes(AssetPath("S_C", "STILL\\EMPTY.png"), "");
    EXPECT_FALSE(ExportBundle("", {"S_FOREST_A", "S_FOREST_B", "S_C"}));
    EXPECT_TRUE(OsNames("out").empty());
    EXPECT_EQ(progress.size(), 3u);

    // A package that cannot be saved after the first one was: a folder in its
    // way, or a read-only file of its name, which keeps its bytes.
    struct CASE {
        const char* what;
        std::function<void()> block;
    };
    const CASE cases[] = {
        {"a folder", [this] { MakeFolder("out/B.scn.library"); }},
        {"a read-only file",
         [this] {
             WriteBytes(out + "B.scn.library", "old");
             ASSERT_TRUE(platform::SetReadOnly((out + "B.scn.library").c_str(), true));
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Os("out"));
        MakeFolder("out");
        progress.clear();
        onProgress = [&] {
            if (progress.size() == 2) c.block();
        };
        EXPECT_FALSE(ExportBundle("", {"S_FOREST_A", "S_FOREST_B"}));
        EXPECT_EQ(OsNames("out"), std::vector<std::string>{"B.scn.library"});
    }
    EXPECT_EQ(ReadFile("out/B.scn.library"), "old");
}

TEST_F(LibraryExports, AssetListsExportFilesOrOneZip) {
    EXPECT_EQ(ListLibraryExportNames(Names({"R_HOME", "D_TALK"})).GetCount(), 0);
    const SStringArray names =
        ListLibraryExportNames(Names({"S_FOREST_02", "s_forest_01", "R_X", "S_FOREST_01"}));
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_STREQ(names.GetAt(0).GetText(), "S_FOREST_01");

    SString preview;
    ASSERT_TRUE(ExportLibraryAssets(project, (out + "files\\").c_str(), names, /*zip=*/false,
                                    nullptr, &preview));
    EXPECT_EQ(OsNames("out/files"),
              (std::vector<std::string>{"S_FOREST_01.scn.library", "S_FOREST_02.scn.library"}));
    EXPECT_TRUE(preview.IsEmpty());

    ASSERT_TRUE(ExportLibraryAssets(project, out.c_str(), names, /*zip=*/true, nullptr, &preview));
    const std::string base = MakeHashId("S_FOREST").GetText();
    EXPECT_EQ(preview.GetText(), out + base + ".jpg");
    SMem zip;
    ASSERT_TRUE(zip.LoadFile((out + base + ".zip").c_str()));
    SArray<SMem*> entries;
    ASSERT_TRUE(UnzipToArray(zip, &entries));
    ASSERT_EQ(entries.GetCount(), 2);
    EXPECT_STREQ(entries[0]->GetName().GetText(), "S_FOREST_01.scn.library");
    EXPECT_STREQ(entries[1]->GetName().GetText(), "S_FOREST_02.scn.library");
    entries.DeleteAll();
    ASSERT_TRUE(ExportLibraryAssets(project, out.c_str(), names, /*zip=*/true, nullptr, &preview));
    EXPECT_EQ(OsNames("out").size(), 2u) << "the same archive again, and the files folder";
}

// unzip -a turns the line ends of text entries only: the packages in an export zip,
// whose bytes hold CR LF pairs, come out byte for byte.
TEST_F(LibraryExports, UnzipTurningTextLineEndsLeavesThePackagesWhole) {
    WriteBytes(AssetPath("S_A", "LAYER\\BACK.png"), "one\r\ntwo\r\nthree\r\n\x1A");
    WriteBytes(AssetPath("O_A", "ICON\\0.png"), std::string(300, '\r') + "\r\n");
    const SStringArray names = Names({"S_A", "O_A"});
    SString preview;
    ASSERT_TRUE(ExportLibraryAssets(project, (out + "files\\").c_str(), names, /*zip=*/false,
                                    nullptr, &preview));
    ASSERT_TRUE(ExportLibraryAssets(project, out.c_str(), names, /*zip=*/true, nullptr, &preview));
    std::string zip;
    for (const std::string& name : OsNames("out"))
        if (name.ends_with(".zip")) zip = Os("out/" + name);
    ASSERT_FALSE(zip.empty());
    const std::string command = "unzip -a -qq -o '" + zip + "' -d '" + Os("out/unzipped") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string& name : OsNames("out/files")) {
        SCOPED_TRACE(name);
        const std::string package = ReadFile("out/files/" + name);
        ASSERT_NE(package.find("\r\n"), std::string::npos);
        const std::string unzipped = ReadFile("out/unzipped/" + name);
        EXPECT_EQ(unzipped.size(), package.size());
        EXPECT_TRUE(unzipped == package) << "the bytes differ";
    }
}

TEST_F(LibraryExports, ZipPreviewsAreJpegThumbnails) {
    struct CASE {
        const char* what;
        uint32_t color; // 0xAABBGGRR
        bool overGrey;
        uint8_t red, green, blue; // the thumbnail's middle
    };
    const CASE cases[] = {
        {"a scene", 0xFF00FF00, false, 0, 255, 0},
        {"an object, opaque", 0xFFFF0000, true, 0, 0, 255},
        {"an object, clear", 0x000000FF, true, 192, 192, 192},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string picturePath = out + "picture.png";
        WritePicture(picturePath, 64, 36, c.color);
        SImage picture;
        SMem png;
        ASSERT_TRUE(png.LoadFile(picturePath.c_str()));
        ASSERT_TRUE(picture.LoadFromMemory(png.GetBuffer(), png.GetSize()));
        const std::string path = out + "preview.jpg";
        ASSERT_TRUE(SaveLibraryPreview(picture, c.overGrey, path.c_str()));
        SMem jpeg;
        ASSERT_TRUE(jpeg.LoadFile(path.c_str()));
        SImage image;
        ASSERT_TRUE(image.LoadFromMemory(jpeg.GetBuffer(), jpeg.GetSize()));
        ASSERT_EQ(image.width, SImage::kThumbnailWidth);
        ASSERT_EQ(image.height, SImage::kThumbnailHeight);
        const uint8_t* middle = image.pixels.get() +
                                size_t(image.height / 2) * size_t(image.stride) +
                                size_t(image.width / 2) * 4;
        constexpr int kJpegError = 8;
        EXPECT_NEAR(middle[0], c.red, kJpegError);
        EXPECT_NEAR(middle[1], c.green, kJpegError);
        EXPECT_NEAR(middle[2], c.blue, kJpegError);
    }
    SImage picture;
    EXPECT_FALSE(LoadLibraryObjectPreview(project, "O_NONE", picture));
    EXPECT_FALSE(SaveLibraryPreview(picture, false, (out + "none.jpg").c_str()));
    EXPECT_FALSE(OsExists("out/none.jpg"));
}
