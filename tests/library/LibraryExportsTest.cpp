#include <gtest/gtest.h>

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

    // A package that cannot be saved after the first one was.
    progress.clear();
    onProgress = [this] {
        if (progress.size() == 2) MakeFolder("out/B.scn.library");
    };
    EXPECT_FALSE(ExportBundle("", {"S_FOREST_A", "S_FOREST_B"}));
    EXPECT_EQ(OsNames("out"), std::vector<std::string>{"B.scn.library"});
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

TEST_F(LibraryExports, ZipPreviewsAreJpegThumbnails) {
    WritePicture(ProjectPath("TEMP\\S_A.png"), 64, 36, 0xFF00FF00);
    const std::string path = out + "scene.jpg";
    ASSERT_TRUE(SaveLibraryPreview(project, "S_A", path.c_str()));
    SMem jpeg;
    ASSERT_TRUE(jpeg.LoadFile(path.c_str()));
    SImage image;
    ASSERT_TRUE(image.LoadFromMemory(jpeg.GetBuffer(), jpeg.GetSize()));
    EXPECT_EQ(image.width, SImage::kThumbnailWidth);
    EXPECT_EQ(image.height, SImage::kThumbnailHeight);
    EXPECT_FALSE(SaveLibraryPreview(project, "S_FOREST_A", (out + "none.jpg").c_str()));
}
