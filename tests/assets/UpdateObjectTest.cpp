#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PipelineFixture.h"
#include "assets/AtlasPages.h"
#include "assets/FrameFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"

namespace {

class UpdateObject : public PipelineFixture {
protected:
    SJsonObj* Anim(SJsonObj* object, const char* name) {
        return object->GetArray("anims")->FindObj("name", name);
    }
    SJsonObj* Dir(SJsonObj* object, const char* anim, const char* dir) {
        SJsonObj* entry = Anim(object, anim);
        return entry ? entry->GetArray("dirs")->FindObj("name", dir) : nullptr;
    }
    // A frame of w x h with opaque pixels in columns x0..x1 and rows y0..y1.
    void WriteBoxFrame(const char* object, const std::string& file, int w, int h, int x0, int x1,
                       int y0, int y1) {
        SImage image;
        ASSERT_TRUE(image.Create(w, h, SImage::kKindAlpha));
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                SetPixel(image, x, y, 0xFF2040C0);
        std::string folder = project.GetAssetAnimFolder(object).GetText();
        std::filesystem::create_directories(
            std::filesystem::path(platform::ToOsPath((folder + file).c_str())).parent_path());
        SavePicture(image, folder + file);
    }
    static std::vector<int> Rects(SJsonObj* frame) {
        std::vector<int> values;
        for (const char* key :
             {"xtrim", "ytrim", "wtrim", "htrim", "xdraw", "ydraw", "wdraw", "hdraw"})
            values.push_back(frame->GetInt(key));
        return values;
    }
};

TEST_F(UpdateObject, ANewProjectHasItsHerosPagesAndFrameCache) {
    EXPECT_TRUE(OsExists(ProjectRelative("ASSET/OBJECT/O_HERO/PACK/0000.png")));
    EXPECT_EQ(PictureSize(project.GetProjectTempFolder().GetText() +
                          std::string("O_HERO-STOP-RIGHT-0.png")),
              std::make_pair(72, 60));
    SJsonObj* hero = project.FindAsset("O_HERO");
    EXPECT_EQ(hero->GetObj("packset")->GetArray("packs")->GetCount(), 1);
}

TEST_F(UpdateObject, FramesBecomeEntriesWithTrimsAndChecksums) {
    SJsonObj* object = AddObject("O_BOX");
    WriteBoxFrame("O_BOX", "walk\\RIGHT_000.png", 40, 30, 3, 10, 4, 20);
    WriteBoxFrame("O_BOX", "walk\\RIGHT_001.png", 40, 30, 0, 0, 0, -1);
    WriteBoxFrame("O_BOX", "walk-2\\RIGHT_000.png", 40, 30, 0, 5, 0, 5);
    object->GetArray("anims")->AddObj(-1)->SetString("name", "WALK-2");
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    SJsonObj* right = Dir(object, "WALK", "RIGHT");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetInt("count"), 2);
    SJsonArray* frames = right->GetArray("frames");
    ASSERT_EQ(frames->GetCount(), 2);
    EXPECT_EQ(Rects(frames->GetObjAt(0)), (std::vector<int>{2, 4, 10, 18, 0, 2, 14, 22}));
    EXPECT_EQ(Rects(frames->GetObjAt(1)), (std::vector<int>{0, 0, 0, 0, -2, -2, 4, 4}));
    EXPECT_EQ(frames->GetObjAt(0)->GetString("md5").GetLength(), 32);
    EXPECT_EQ(Anim(object, "WALK-2"), nullptr);
    EXPECT_EQ(object->GetObj("object")->GetInt("width"), 120) << "STOP's placeholder is met first";
    EXPECT_TRUE(OsExists(ProjectRelative("TEMP/O_BOX-WALK-RIGHT-1.png")));

    // Nothing changed: no work, unless forced.
    EXPECT_FALSE(pipeline.UpdateObject(object, false, true));
    EXPECT_TRUE(pipeline.UpdateObject(object, true, true));
    // A new frame rebuilds the direction.
    WriteBoxFrame("O_BOX", "walk\\RIGHT_002.png", 40, 30, 1, 1, 1, 1);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    EXPECT_EQ(right->GetInt("count"), 3);
    EXPECT_EQ(Rects(right->GetArray("frames")->GetObjAt(2)),
              (std::vector<int>{0, 0, 2, 2, -2, -2, 6, 6}));
}

TEST_F(UpdateObject, FlippedLeftFramesMirrorAboutTheObjectWidth) {
    SJsonObj* object = AddObject("O_BOX");
    WriteBoxFrame("O_BOX", "WALK\\RIGHT_000.png", 120, 40, 10, 59, 0, 9);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    Anim(object, "WALK")->SetBool("flip", true);
    ASSERT_TRUE(pipeline.UpdateObject(object, true, true));
    SJsonObj* left = Dir(object, "WALK", "LEFT")->GetArray("frames")->GetObjAt(0);
    EXPECT_EQ(left->GetInt("xtrim"), 60);
    EXPECT_EQ(left->GetInt("xdraw"), 58);
}

TEST_F(UpdateObject, TouchesNoFileWithoutAProjectAsset) {
    MakeFile("marker.png", "marker");
    std::string here = std::filesystem::current_path();
    std::filesystem::current_path(m_os);
    for (const char* uid : {"", "..\\x", "O_NONE"}) {
        SCOPED_TRACE(uid);
        SJsonObj asset;
        asset.SetString("uid", uid);
        EXPECT_FALSE(pipeline.UpdateObject(&asset, true, true));
        EXPECT_FALSE(pipeline.PackStills(&asset));
    }
    SImage image;
    LoadFramePreview(project, &image, "..\\x", "WALK", "RIGHT", 0, false);
    SImage noPreview;
    ASSERT_TRUE(noPreview.LoadResource(522));
    EXPECT_EQ(image.width, noPreview.width) << "the no-preview picture";
    std::filesystem::current_path(here);
    EXPECT_EQ(ReadFile("marker.png"), "marker");
    EXPECT_EQ(OsNames(""), (std::vector<std::string>{"games", "marker.png"}));
}

TEST_F(UpdateObject, FramePreviewsFitInto72Pixels) {
    SJsonObj* object = AddObject("O_BOX");
    ASSERT_NE(object, nullptr);
    WriteFrame("O_BOX", "WALK\\RIGHT_012.png", 300, 150, 1);
    WriteFrame("O_BOX", "WALK\\FRONT_000.png", 50, 60, 2);
    struct CASE {
        const char* dir;
        int frame;
        bool mirror;
        int w, h;
    } cases[] = {{"RIGHT", 12, false, 72, 36},
                 {"RIGHT", 12, true, 72, 36},
                 {"FRONT", 0, false, 50, 60},
                 {"BACK", 0, false, 160, 90}}; // the no-preview picture
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.dir);
        SImage image;
        LoadFramePreview(project, &image, "O_BOX", "WALK", c.dir, c.frame, c.mirror);
        EXPECT_EQ(image.width, c.w);
        EXPECT_EQ(image.height, c.h);
    }
    EXPECT_TRUE(OsExists(ProjectRelative("TEMP/O_BOX-WALK-RIGHT-12.png")));
    EXPECT_FALSE(OsExists(ProjectRelative("TEMP/O_BOX-WALK-BACK-0.png")));
}

class PackStills : public PipelineFixture {
protected:
    void SetUp() override {
        PipelineFixture::SetUp();
        scene = project.FindAsset("S_HOME");
        ASSERT_NE(scene, nullptr);
        stillFolder = project.GetAssetStillFolder("S_HOME", true).GetText();
    }
    void AddStill(int id, int w, int h) {
        SJsonObj* still = scene->GetArray("stills")->AddObj(-1);
        if (id) still->SetInt("id", id);
        still->SetInt("width", w);
        still->SetInt("height", h);
    }
    SJsonObj* scene = nullptr;
    std::string stillFolder;
};

TEST_F(PackStills, PacksStillsAndDeletesOnlyUnusedPictures) {
    SImage image;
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
    if (!first->GetBool("rotated")) {
        EXPECT_EQ(PixelAt(page, x, y), PixelAt(image, 0, 0));
        EXPECT_EQ(PixelAt(page, x + 29, y + 19), PixelAt(image, 29, 19));
    }
}

TEST_F(PackStills, StillsWithoutAnIdDeleteNothingAndBigOnesFail) {
    MakeFile(ProjectRelative("ASSET/SCENE/S_HOME/STILL/7.png"), "seven");
    AddStill(0, 2044, 10);
    ASSERT_TRUE(pipeline.PackStills(scene));
    EXPECT_EQ(PictureSize(project.GetAssetPackFolder("S_HOME", false).GetText() +
                          std::string("0000.png")),
              std::make_pair(2048, 2048));
    EXPECT_TRUE(OsExists(ProjectRelative("ASSET/SCENE/S_HOME/STILL/7.png")));
    SString packset = scene->GetObj("packset")->ToString(0);
    AddStill(8, 2045, 10);
    EXPECT_FALSE(pipeline.PackStills(scene));
    EXPECT_STREQ(scene->GetObj("packset")->ToString(0).GetText(), packset.GetText());
    EXPECT_TRUE(OsExists(ProjectRelative("ASSET/SCENE/S_HOME/PACK/0000.png")));
}

} // namespace
