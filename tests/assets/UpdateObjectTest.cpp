/*
 * Turns frame files on disk into an object's JSON and checks the entries, the cached previews and
 * the packed pages. Tests write PNGs under the object's animation folder, call
 * UpdateObject(object, force, quiet) and read the result back through Anim, Dir and Rects. The
 * return value tells whether there was work to do, so a second call without force shows what
 * counts as a change. Animations get their entry from their folder, so a test can set flags such
 * as "flip" only after a first update, and must update again for them to take effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PipelineFixture.h"
#include "assets/AtlasPages.h"
#include "assets/FrameFiles.h"
#include "common/BlankPng.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"

namespace {

class UpdateObject : public PipelineFixture {
protected:
    SJsonObj* Anim(SJsonObj* object, const char* name) {
        return object->GetArray("anims")->FindObj("name", name);
    }
    // Null when the animation or the direction is missing, so a test can assert on the result.
    SJsonObj* Dir(SJsonObj* object, const char* anim, const char* dir) {
        SJsonObj* entry = Anim(object, anim);
        return entry ? entry->GetArray("dirs")->FindObj("name", dir) : nullptr;
    }
    // A frame of w x h with opaque pixels in columns x0..x1 and rows y0..y1.
    void WriteBoxFrame(const char* object, const std::string& file, int w, int h, int x0, int x1,
                       int y0, int y1) {
        SImage image;
        ASSERT_TRUE(image.Create(w, h, SImage::kKindAlpha));
        // Both ends are inclusive, and a last row before the first, as in 0 to -1, leaves the
        // frame fully transparent.
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                SetPixel(image, x, y, 0xFF2040C0);
        std::string folder = project.GetAssetAnimFolder(object).GetText();
        // The file name carries its animation folder, as in "walk\\RIGHT_000.png", so that folder
        // may have to be created first.
        std::filesystem::create_directories(
            std::filesystem::path(platform::ToOsPath((folder + file).c_str())).parent_path());
        SavePicture(image, folder + file);
    }
    // Gives the trim as x, y, w, h and then the drawn rectangle in the same order, so one
    // comparison covers a whole frame.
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
    // Cached previews are named after object, animation, direction and frame number, the number
    // without leading zeros.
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
    // WALK-2 now has both a folder and an entry in the JSON, and the update must still drop it.
    object->GetArray("anims")->AddObj(-1)->SetString("name", "WALK-2");
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    SJsonObj* right = Dir(object, "WALK", "RIGHT");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetInt("count"), 2);
    SJsonArray* frames = right->GetArray("frames");
    ASSERT_EQ(frames->GetCount(), 2);
    // Trims are widened to even edges: columns 3 to 10 end before 11, so they become 2 to 12, 10
    // wide; rows 4 to 20 become 4 to 22, 18 high. The drawn rectangle adds 2 on every side: 0, 2,
    // 14, 22.
    EXPECT_EQ(Rects(frames->GetObjAt(0)), (std::vector<int>{2, 4, 10, 18, 0, 2, 14, 22}));
    // A transparent frame has an empty trim but still gets the margin of 2, which makes its drawn
    // rectangle 4 x 4.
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
    // The direction's object outlives the rebuild, so the pointer taken earlier still reads the
    // new values.
    EXPECT_EQ(right->GetInt("count"), 3);
    // The one pixel at (1, 1) widens to 0 to 2 both ways, and the margin makes it 6 x 6 from -2.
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
    // The trim starts at 10 and is 50 wide, so its mirror starts at 120 - 10 - 50 = 60. The drawn
    // rectangle starts at 8 and is 54 wide, which gives 120 - 8 - 54 = 58.
    EXPECT_EQ(left->GetInt("xtrim"), 60);
    EXPECT_EQ(left->GetInt("xdraw"), 58);
}

TEST_F(UpdateObject, AFolderWhoseCapitalsWereSeenIsSkipped) {
    SJsonObj* object = AddObject("O_BOX");
    WriteBoxFrame("O_BOX", "WALK\\RIGHT_000.png", 40, 30, 0, 1, 0, 1);
    WriteBoxFrame("O_BOX", "walk\\RIGHT_000.png", 40, 30, 0, 1, 0, 1);
    WriteBoxFrame("O_BOX", "walk\\RIGHT_001.png", 40, 30, 0, 1, 0, 1);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    // Where names are case-sensitive these are two folders, with one and two frames, and the
    // listing order decides which one counts. Elsewhere they are one folder holding two files.
    // Adding the folders up to 3 would be wrong in both cases.
    int count = Dir(object, "WALK", "RIGHT")->GetInt("count");
    EXPECT_TRUE(count == 1 || count == 2) << "the frames of one of the folders: " << count;
    int walks = 0;
    SJsonArray* anims = object->GetArray("anims");
    for (int i = 0; i < anims->GetCount(); i++)
        walks += anims->GetObjAt(i)->GetString("name").Compare("WALK") == 0;
    EXPECT_EQ(walks, 1);
}

TEST_F(UpdateObject, AChangedLargestScalePacksAgain) {
    SJsonObj* object = AddObject("O_BOX");
    // A newly added object is already up to date, so the first unforced call finds nothing to do.
    EXPECT_FALSE(pipeline.UpdateObject(object, false, true));
    EXPECT_EQ(object->GetObj("object")->GetInt("maxScale"), -1) << "no scene places it";
    // With the page gone, its presence at the end proves that packing really ran again.
    std::filesystem::remove(ProjectOs("ASSET/OBJECT/O_BOX/PACK/0000.png"));
    // This setting moves the object's largest scale from -1 to 100. No frame changes, so the new
    // scale alone must cause the work.
    project.GetGameJson()->SetString("noResizePack", "TRUE");
    EXPECT_TRUE(pipeline.UpdateObject(object, false, true));
    EXPECT_EQ(object->GetObj("object")->GetInt("maxScale"), 100);
    EXPECT_TRUE(OsExists(ProjectRelative("ASSET/OBJECT/O_BOX/PACK/0000.png")));
}

TEST_F(UpdateObject, SubObjectTablesFollowTheSubObjects) {
    SJsonObj* object = AddObject("O_BOX");
    WriteBoxFrame("O_BOX", "WALK\\RIGHT_000.png", 120, 40, 0, 1, 0, 1);
    WriteBoxFrame("O_BOX", "WALK\\RIGHT_001.png", 120, 40, 0, 1, 0, 1);
    object->GetArray("subs")->AddObj(-1);
    object->GetArray("subs")->AddObj(-1);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    SJsonObj* right = Dir(object, "WALK", "RIGHT");
    ASSERT_EQ(right->GetArray("subs")->GetCount(), 2);
    // The mark is planted to tell a rebuilt table from one that was merely kept.
    right->GetArray("subs")->GetObjAt(0)->SetString("mark", "old");
    // The direction now has two tables for three sub-objects, and this mismatch makes the unforced
    // update rebuild them all, including those that existed.
    object->GetArray("subs")->AddObj(-1);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    SJsonArray* subs = right->GetArray("subs");
    ASSERT_EQ(subs->GetCount(), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(subs->GetObjAt(i)->GetArray("frames")->GetCount(), 2) << i;
    EXPECT_TRUE(subs->GetObjAt(0)->GetString("mark").IsEmpty()) << "rebuilt";

    // Flipped: LEFT's sub-frames mirror RIGHT's about the object's width (120).
    object->GetArray("anims")->FindObj("name", "WALK")->SetBool("flip", true);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    // Changes RIGHT's sub-frame only. LEFT no longer mirrors it, which the next update notices
    // without force: x becomes 120 - 10 - 20 = 90, while y, w and h stay the same.
    SJsonObj* source = right->GetArray("subs")->GetObjAt(1)->GetArray("frames")->GetObjAt(0);
    source->SetInt("x", 10);
    source->SetInt("y", 5);
    source->SetInt("w", 20);
    source->SetInt("h", 30);
    ASSERT_TRUE(pipeline.UpdateObject(object, false, true));
    SJsonObj* mirrored =
        Dir(object, "WALK", "LEFT")->GetArray("subs")->GetObjAt(1)->GetArray("frames")->GetObjAt(0);
    EXPECT_EQ((std::vector<int>{mirrored->GetInt("x"), mirrored->GetInt("y"), mirrored->GetInt("w"),
                                mirrored->GetInt("h")}),
              (std::vector<int>{90, 5, 20, 30}));
    EXPECT_FALSE(pipeline.UpdateObject(object, false, true)) << "nothing left to change";
}

TEST_F(UpdateObject, FramesClaimingHugeSidesAreUnreadable) {
    SJsonObj* object = AddObject("O_BOX");
    std::filesystem::remove(ProjectOs("ASSET/OBJECT/O_BOX/ANIM/STOP/RIGHT_000.png"));
    MakeFile(ProjectRelative("ASSET/OBJECT/O_BOX/ANIM/STOP/RIGHT_000.png"), BlankPng(20000, 4));
    // Keeps only the first 50 bytes, so this PNG breaks off before its end.
    MakeFile(ProjectRelative("ASSET/OBJECT/O_BOX/ANIM/STOP/RIGHT_001.png"),
             BlankPng(8, 4).substr(0, 50));
    ASSERT_TRUE(pipeline.UpdateObject(object, true, true));
    // Neither frame could be read, so there is no picture to take a width from.
    EXPECT_EQ(object->GetObj("object")->GetInt("width"), 0);
    SJsonArray* frames = Dir(object, "STOP", "RIGHT")->GetArray("frames");
    ASSERT_EQ(frames->GetCount(), 2);
    for (int i = 0; i < 2; i++) {
        // Both files still count as frames and get a checksum, even though their pictures cannot
        // be used.
        EXPECT_EQ(frames->GetObjAt(i)->GetString("md5").GetLength(), 32) << "counted";
        // The key itself must be missing; a trim of 0 would say that the frame was read and found
        // transparent.
        EXPECT_EQ(frames->GetObjAt(i)->Get("wtrim"), nullptr) << "never trimmed";
    }
}

TEST_F(UpdateObject, ProgressNamesEachAnimationFolder) {
    SJsonObj* object = AddObject("O_BOX");
    WriteBoxFrame("O_BOX", "walk\\RIGHT_000.png", 40, 30, 0, 1, 0, 1);
    // Drops the texts logged while the object was added, so that only this update is looked at.
    host.texts.clear();
    ASSERT_TRUE(pipeline.UpdateObject(object, true, /*quiet=*/false));
    std::vector<std::string> animations;
    for (const std::string& text : host.texts)
        if (text.compare(0, 10, "Animation ") == 0) animations.push_back(text);
    // The total is 3 because a new object brings STOP and TALK, and the frame above adds WALK.
    EXPECT_EQ(animations,
              (std::vector<std::string>{"Animation 1/3 STOP\x85", "Animation 2/3 TALK\x85",
                                        "Animation 3/3 WALK\x85"}));
    host.texts.clear();
    ASSERT_TRUE(pipeline.UpdateObject(object, true, /*quiet=*/true));
    EXPECT_TRUE(host.texts.empty());
}

TEST_F(UpdateObject, TouchesNoFileWithoutAProjectAsset) {
    MakeFile("marker.png", "marker");
    std::string here = std::filesystem::current_path();
    // Runs from inside the temporary tree, so that a relative path built from an unknown uid would
    // touch files there, where the last checks would see it.
    std::filesystem::current_path(m_os);
    for (const char* uid : {"", "..\\x", "O_NONE"}) {
        SCOPED_TRACE(uid);
        // This asset exists only here and was never added to the project. The uids stand for none,
        // one that climbs out of its folder and one that is unknown.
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
    // Apart from the marker only the tree's own folder may be listed; another name would be
    // something that the calls created.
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

} // namespace
