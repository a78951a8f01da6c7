/*
 * Checks how the pipeline packs the still pictures of a scene into page files and describes them
 * in the scene's "packset". Each test fills the "stills" array and the picture folder, calls
 * PackStills and then looks at three results: the frames in "packset", the pages in PACK and what
 * is left in STILL. A frame's "index" is the position in "stills", not the id that names the
 * picture file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PipelineFixture.h"
#include "assets/AtlasPages.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"

namespace {

class PackStills : public PipelineFixture {
protected:
    // The base class has to run first, as it creates and opens the project in which the scene is
    // looked up.
    void SetUp() override {
        PipelineFixture::SetUp();
        scene = project.FindAsset("S_HOME");
        ASSERT_NE(scene, nullptr);
        stillFolder = project.GetAssetStillFolder("S_HOME", true).GetText();
    }
    void AddStill(int id, int w, int h) {
        SJsonObj* still = scene->GetArray("stills")->AddObj(-1);
        // An id of 0 leaves the member out, which makes a still without an id.
        if (id) still->SetInt("id", id);
        still->SetInt("width", w);
        still->SetInt("height", h);
    }
    SJsonObj* scene = nullptr;
    std::string stillFolder;
};

TEST_F(PackStills, PacksStillsAndDeletesOnlyUnusedPictures) {
    SImage image;
    // The same picture is saved under three ids, so the stills at positions 0 and 2 share their
    // pixels. No still uses 7, so that file goes, while notes.png stays because its name is not a
    // number. Still 9 has no file and yet gets its frame.
    MakePicture(image, 30, 20, 3);
    SavePicture(image, stillFolder + "3.png");
    SavePicture(image, stillFolder + "12.png");
    SavePicture(image, stillFolder + "7.png");
    MakeFile(ProjectRelative("ASSET/SCENE/S_HOME/STILL/notes.png"), "notes");
    MakeFile(ProjectRelative("ASSET/SCENE/S_HOME/STILL/3.fix"), "fix");
    AddStill(3, 30, 20);
    AddStill(9, 10, 10);
    AddStill(12, 30, 20);
    ASSERT_TRUE(pipeline.PackStills(scene));
    EXPECT_EQ(OsNames("games/Demo/ASSET/SCENE/S_HOME/STILL"),
              (std::vector<std::string>{"12.png", "3.png", "notes.png"}));
    SJsonArray* frames = scene->GetObj("packset")->GetArray("frames");
    ASSERT_EQ(frames->GetCount(), 3);
    EXPECT_EQ(frames->FindObjByInt("index", 2)->GetInt("index2"), 0) << "same picture as still 0";
    SImage page;
    ASSERT_TRUE(LoadPictureFile(
        (project.GetAssetPackFolder("S_HOME", false) + "0000.png").GetText(), page));
    SavePagePicture(page, "PackStills");
    SJsonObj* first = frames->FindObjByInt("index", 0);
    int x = first->GetInt("x"), y = first->GetInt("y");
    // The corners are compared only for an unturned frame. The last pixel of 30 x 20 lies at (29,
    // 19) from its origin.
    if (!first->GetBool("rotated")) {
        EXPECT_EQ(PixelAt(page, x, y), PixelAt(image, 0, 0));
        EXPECT_EQ(PixelAt(page, x + 29, y + 19), PixelAt(image, 29, 19));
    }
}

TEST_F(PackStills, StillsWithoutAnIdDeleteNothingAndBigOnesFail) {
    MakeFile(ProjectRelative("ASSET/SCENE/S_HOME/STILL/7.png"), "seven");
    // The frame takes 4 pixels more than the picture on each axis: 2044 + 4 = 2048 just fills the
    // largest page, while the 2045 used below needs 2049 and fails.
    AddStill(0, 2044, 10);
    ASSERT_TRUE(pipeline.PackStills(scene));
    EXPECT_EQ(PictureSize(project.GetAssetPackFolder("S_HOME", false).GetText() +
                          std::string("0000.png")),
              std::make_pair(2048, 2048));
    EXPECT_TRUE(OsExists(ProjectRelative("ASSET/SCENE/S_HOME/STILL/7.png")));
    SString packset = scene->GetObj("packset")->ToString(0);
    AddStill(8, 2045, 10);
    EXPECT_FALSE(pipeline.PackStills(scene));
    // After the failure the earlier description and its page must both remain, since each is of
    // use only with the other.
    EXPECT_STREQ(scene->GetObj("packset")->ToString(0).GetText(), packset.GetText());
    EXPECT_TRUE(OsExists(ProjectRelative("ASSET/SCENE/S_HOME/PACK/0000.png")));
}

TEST_F(PackStills, ASceneWithoutStillsLosesItsPagesAndKeepsItsPictures) {
    MakeFile(ProjectRelative("ASSET/SCENE/S_HOME/PACK/0000.png"), "old");
    MakeFile(ProjectRelative("ASSET/SCENE/S_HOME/STILL/7.png"), "seven");
    MakeFile(ProjectRelative("ASSET/SCENE/S_HOME/STILL/7.fix"), "fix");
    ASSERT_TRUE(pipeline.PackStills(scene));
    // Having no stills counts as success, with an empty description written and the old page
    // removed. Unused pictures stay here, unlike in a scene that has stills with ids.
    EXPECT_STREQ(scene->GetObj("packset")->ToString(0).GetText(), "{\"frames\":[],\"packs\":[]}");
    EXPECT_TRUE(OsNames("games/Demo/ASSET/SCENE/S_HOME/PACK").empty());
    EXPECT_EQ(OsNames("games/Demo/ASSET/SCENE/S_HOME/STILL"),
              (std::vector<std::string>{"7.fix", "7.png"}));
}

TEST_F(PackStills, ASharedPictureStillTakesItsRoom) {
    SImage image;
    MakePicture(image, 1000, 1000, 3);
    SavePicture(image, stillFolder + "1.png");
    SavePicture(image, stillFolder + "2.png");
    AddStill(1, 1000, 1000);
    AddStill(2, 1000, 1000);
    ASSERT_TRUE(pipeline.PackStills(scene));
    SJsonObj* second = scene->GetObj("packset")->GetArray("frames")->FindObjByInt("index", 1);
    EXPECT_EQ(second->GetInt("index2"), 0);
    // A shared frame has no position of its own; "index2" leads to the frame that has one.
    EXPECT_EQ(second->Get("x"), nullptr);
    // One square of 1004 would fit a side of 1024, but two need 2008. The side of 2048 thus shows
    // that room was kept for the shared picture too.
    EXPECT_EQ(PictureSize((project.GetAssetPackFolder("S_HOME", false) + "0000.png").GetText()),
              std::make_pair(2048, 2048))
        << "two 1004-pixel squares side by side";
}

} // namespace
