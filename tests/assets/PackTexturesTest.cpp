/*
 * Checks how the pipeline packs an object's animation frames into page pictures and describes them
 * in the object's "packset". A test writes the "object" and "anims" members as JSON, calls
 * PackTextures with a scale in percent and a silent flag, then compares "packset" with the PNG
 * files in the PACK folder. Most cases need no frame files, because sizes, grouping and sharing
 * follow from the JSON alone; the pixel test writes real ones. The last tests check that a call
 * that fails leaves files and "packset" as they were.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PipelineFixture.h"
#include "assets/AtlasPages.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "platform/FileSystem.h"

namespace {

class PackTextures : public PipelineFixture {
protected:
    // The project must be open before an object can be added, so the base class runs first.
    void SetUp() override {
        PipelineFixture::SetUp();
        object = AddObject("O_BOX");
        ASSERT_NE(object, nullptr);
        packFolder = project.GetAssetPackFolder("O_BOX", true).GetText();
    }

    // Replaces the asset's members by those of the JSON text.
    void SetMembers(const std::string& json) {
        SJsonObj members;
        ASSERT_TRUE(members.Parse(json.c_str(), nullptr)) << json;
        for (int i = 0; i < members.GetCount(); i++) {
            // The old member is removed before the new one is copied in, so that no key appears
            // twice. Members the text does not name stay, among them "packset", and the test of
            // failed calls depends on that.
            object->RemoveAt(object->FindKey(members.GetKeyAt(i)));
            members.CopyMemberTo(members.GetKeyAt(i), object);
        }
    }
    // One animation of the group type with one direction of frames, each drawn
    // at (w, h) from a trim rectangle at (2, 2).
    static std::string Animation(const std::string& name, int groupType, const std::string& dir,
                                 int count, int w, int h, bool flip = false,
                                 const std::string& md5Base = "m") {
        std::string frames;
        for (int i = 0; i < count; i++) {
            if (i) frames += ",";
            // The trim is 4 pixels smaller than the drawn size, so 40 x 30 has a trim of 36 x 26.
            // The "md5" joins md5Base, name and number, as in "mWALK0", which keeps the frames of
            // one call distinct.
            frames += "{\"xtrim\":2,\"ytrim\":2,\"wtrim\":" + std::to_string(w - 4) +
                      ",\"htrim\":" + std::to_string(h - 4) + ",\"wdraw\":" + std::to_string(w) +
                      ",\"hdraw\":" + std::to_string(h) + ",\"md5\":\"" + md5Base + name +
                      std::to_string(i) + "\"}";
        }
        // The "count" and the number of frames listed agree here; a test that needs them to differ
        // edits the text afterwards.
        return "{\"name\":\"" + name + "\",\"flip\":" + (flip ? "true" : "false") +
               ",\"groupType\":" + std::to_string(groupType) + ",\"dirs\":[{\"name\":\"" + dir +
               "\",\"count\":" + std::to_string(count) + ",\"frames\":[" + frames + "]}]}";
    }
    // Sets both members together, so nothing of the previous case's animations remains when a test
    // calls it in a loop.
    void SetAnims(const std::string& anims, int packSize = 0) {
        SetMembers("{\"object\":{\"width\":40,\"height\":30,\"packsize\":" +
                   std::to_string(packSize) + "},\"anims\":[" + anims + "]}");
    }
    SString Packset() { return object->GetObj("packset")->ToString(0); }
    std::vector<std::string> PackFiles() const {
        std::string os = platform::ToOsPath(packFolder.c_str());
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(os))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no particular order, so they are sorted to compare
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Looked up anew on each call, so a test that packs several times reads the present "packset"
    // and not an earlier one.
    SJsonArray* Frames() { return object->GetObj("packset")->GetArray("frames"); }
    SJsonArray* Packs() { return object->GetObj("packset")->GetArray("packs"); }

    SJsonObj* object = nullptr;
    std::string packFolder;
};

TEST_F(PackTextures, PackSizeChoosesThePageLimit) {
    struct CASE {
        int packSize;
        // The sides match 2048 halved packSize times: 3 gives 256 and 1 gives 1024. Nine halvings
        // would give 4, but the side stops at 64, and -1 counts as no halving.
        int side;
    } cases[] = {{3, 256}, {9, 64}, {-1, 2048}, {1, 1024}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.packSize);
        // A frame larger than any page is squeezed into the limit.
        SetAnims(Animation("BIG", 0, "RIGHT", 1, 3000, 3000), c.packSize);
        ASSERT_TRUE(pipeline.PackTextures(object, 100, true));
        EXPECT_EQ(PictureSize(packFolder + "0000.png"), std::make_pair(c.side, c.side));
        // The squeezed frame fills the page except for 4 pixels on each axis: a page of 256 holds
        // a frame of 252.
        EXPECT_EQ(Frames()->GetObjAt(0)->GetInt("w"), c.side - 4);
    }
}

TEST_F(PackTextures, ScaleShrinksFramesToEvenSides) {
    struct CASE {
        int scale;
        int draw;
        // Scaled sides go up to an even number: 50% of 101 is 50.5 and packs as 52, 90% of 10 is 9
        // and packs as 10. Scales of 100, 0 and -1 leave even an odd side as it is. Tiny results
        // have a lower bound, so that taking off the 4 border pixels never leaves less than 0.
        int packed;
    } cases[] = {{50, 101, 52},  {90, 10, 10}, {100, 101, 101}, {0, 101, 101},
                 {-1, 101, 101}, {1, 10, 6},   {1, 500, 6},     {1, 3, 4}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << "% of " << c.draw);
        SetAnims(Animation("WALK", 0, "RIGHT", 1, c.draw, c.draw));
        ASSERT_TRUE(pipeline.PackTextures(object, c.scale, true));
        SJsonObj* frame = Frames()->GetObjAt(0);
        EXPECT_EQ(frame->GetInt("w"), c.packed - 4);
        EXPECT_EQ(frame->GetInt("h"), c.packed - 4);
        EXPECT_GE(frame->GetInt("w"), 0) << "never negative";
    }
}

TEST_F(PackTextures, AnObjectWithoutAnimationsHasAnEmptyPacksetAndNoPages) {
    // A page left from an earlier packing, with a number that an empty packing would not write
    // over. It has to be deleted, not just ignored.
    MakeFile(ProjectRelative("ASSET/OBJECT/O_BOX/PACK/0007.png"), "old");
    SetAnims("");
    ASSERT_TRUE(pipeline.PackTextures(object, 100, true));
    EXPECT_STREQ(Packset().GetText(), "{\"frames\":[],\"packs\":[]}");
    EXPECT_TRUE(PackFiles().empty());
}

TEST_F(PackTextures, IdenticalFramesShareTheFirstOnesPixels) {
    // Two directions with the same "md5" and sizes. No picture files exist here, so the match has
    // to come from these members.
    SetMembers(R"({"object":{"width":40,"height":30},"anims":[{"name":"STOP","dirs":[
        {"name":"RIGHT","count":1,"frames":[{"wtrim":36,"htrim":26,"wdraw":40,"hdraw":30,"md5":"same"}]},
        {"name":"FRONT","count":1,"frames":[{"wtrim":36,"htrim":26,"wdraw":40,"hdraw":30,"md5":"same"}]}]}]})");
    ASSERT_TRUE(pipeline.PackTextures(object, 100, true));
    ASSERT_EQ(Frames()->GetCount(), 2);
    SJsonObj* second = Frames()->FindObjByInt("index", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetInt("index2"), 0);
    EXPECT_EQ(second->GetInt("pack"), 0);
    // The position and size belong to the first frame alone; a reader follows "index2" to get
    // them.
    for (const char* key : {"x", "y", "w", "h", "rotated"})
        EXPECT_EQ(second->Get(key), nullptr) << key;
    // The shared frame still counts as a frame of the page.
    EXPECT_EQ(Packs()->GetObjAt(0)->GetInt("count"), 2);
}

TEST_F(PackTextures, FlippedLeftFramesComeFromTheRightFiles) {
    // With "flip" set, the LEFT frame is marked as mirrored even though its "md5" differs from
    // that of RIGHT. The text lists LEFT first to show that the frame order does not follow the
    // order in the JSON.
    SetMembers(R"({"object":{"width":40,"height":30},"anims":[{"name":"WALK","flip":true,"dirs":[
        {"name":"LEFT","count":1,"frames":[{"wtrim":36,"htrim":26,"wdraw":40,"hdraw":30,"md5":"a"}]},
        {"name":"RIGHT","count":1,"frames":[{"wtrim":36,"htrim":26,"wdraw":40,"hdraw":30,"md5":"b"}]}]}]})");
    ASSERT_TRUE(pipeline.PackTextures(object, 100, true));
    // RIGHT comes first in frame order, LEFT second.
    EXPECT_FALSE(Frames()->FindObjByInt("index", 0)->GetBool("flipped"));
    EXPECT_TRUE(Frames()->FindObjByInt("index", 1)->GetBool("flipped"));
}

TEST_F(PackTextures, GroupsFollowTheLoadingGroups) {
    // C comes after B and still joins A, so group 0 gathers its animations from anywhere in the
    // list. D and E have group type 4, where each frame makes a group: 1 + 1 + 2 + 1 = 5 groups.
    SetAnims(Animation("A", 0, "RIGHT", 1, 40, 30) + "," + Animation("B", 2, "RIGHT", 1, 40, 30) +
             "," + Animation("C", 0, "RIGHT", 1, 40, 30) + "," +
             Animation("D", 4, "RIGHT", 2, 40, 30, false, "same") + "," +
             Animation("E", 4, "RIGHT", 1, 40, 30));
    ASSERT_TRUE(pipeline.PackTextures(object, 100, true));
    // Group 0 holds A and C; B its own; D's two frames and E's each a streaming group.
    ASSERT_EQ(Packs()->GetCount(), 5);
    EXPECT_EQ(Packs()->GetObjAt(0)->GetInt("count"), 2);
    EXPECT_STREQ(Packs()->GetObjAt(1)->GetString("groupAnim").GetText(), "B");
    // The streaming groups follow the others, so the pack at 2 is the first of D's.
    EXPECT_EQ(Packs()->GetObjAt(2)->GetInt("groupType"), 4);
    EXPECT_EQ(PackFiles(), (std::vector<std::string>{"0000.png", "0001.png", "0002.png", "0003.png",
                                                     "0004.png"}));
}

TEST_F(PackTextures, ALastPageThatHalvesIntoTwoOrThreeIsSplit) {
    // The sizes already include the 4 border pixels. Two frames of 300 need 600, more than a side
    // of 512, so each takes a page of its own: three frames give three pages, but four would give
    // four, and the single page of 1024 is kept.
    struct CASE {
        int count, w, h;
        std::vector<int> sides;
    } cases[] = {
        {4, 400, 200, {512, 512}},      // two 400 x 400 halves
        {3, 300, 300, {512, 512, 512}}, // one a half
        {4, 300, 300, {1024}},          // four halves: the page stays
        {1, 40, 30, {64}},              // too small to halve
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.w << " x " << c.h);
        SetAnims(Animation("WALK", 0, "RIGHT", c.count, c.w, c.h));
        ASSERT_TRUE(pipeline.PackTextures(object, 100, true));
        ASSERT_EQ(Packs()->GetCount(), int(c.sides.size()));
        // Pages are numbered from 0 without gaps, in the order of the "packs" entries.
        for (size_t i = 0; i < c.sides.size(); i++)
            EXPECT_EQ(PictureSize(packFolder + SString().Format("%04d.png", int(i)).GetText()),
                      std::make_pair(c.sides[i], c.sides[i]));
    }
}

TEST_F(PackTextures, ProgressNamesAnimationsGroupsAndPages) {
    switches.Reset();
    SetAnims(Animation("STOP", 0, "RIGHT", 1, 40, 30) + "," +
             Animation("WALK", 2, "RIGHT", 1, 40, 30));
    ASSERT_TRUE(pipeline.PackTextures(object, 100, false));
    // Fatal, because the lines below index the first six texts.
    ASSERT_GE(host.texts.size(), 6u);
    EXPECT_EQ(host.texts[0], "Packing animation 1/2 STOP\x85");
    EXPECT_EQ(host.texts[1], "Packing animation 2/2 WALK\x85");
    EXPECT_EQ(host.texts[2], "Packing group 1/2\x85");
    EXPECT_EQ(host.texts[3], "Packing group 2/2\x85");
    // The animation and group texts come in a fixed order, but workers generate the pages side by
    // side and may report in either order. These texts are therefore sorted before they are
    // compared.
    std::vector<std::string> pages(host.texts.begin() + 4, host.texts.end());
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages,
              (std::vector<std::string>{"Generating packs\x85 1/2", "Generating packs\x85 2/2"}));
    host.texts.clear();
    // The same packing with the silent flag must show no text at all.
    ASSERT_TRUE(pipeline.PackTextures(object, 100, true));
    EXPECT_TRUE(host.texts.empty());
}

// Each frame's pixels in its page are its file's trim rectangle, turned and scaled.
TEST_F(PackTextures, PagesHoldTheFramesTrimmedTurnedAndScaled) {
    // The files are larger than the trim rectangle, 84 x 28 around 76 x 20, so a wrong crop shows
    // up in the pixels. Each file has its own seed, so a mixed-up frame shows up as well.
    for (int n = 0; n < 3; n++) {
        WriteFrame("O_BOX", SString().Format("WIDE\\RIGHT_%03d.png", n).GetText(), 84, 28, n);
        WriteFrame("O_BOX", SString().Format("TALL\\RIGHT_%03d.png", n).GetText(), 28, 84, 10 + n);
    }
    for (int scale : {100, 50}) {
        SCOPED_TRACE(scale);
        SetAnims(Animation("WIDE", 0, "RIGHT", 3, 80, 24) + "," +
                 Animation("TALL", 0, "RIGHT", 3, 24, 80));
        ASSERT_TRUE(pipeline.PackTextures(object, scale, true));
        ASSERT_EQ(Frames()->GetCount(), 6);
        for (int i = 0; i < 6; i++) {
            SJsonObj* entry = Frames()->GetObjAt(i);
            // Entries need not stand in frame order, so the file is found from "index": 0 to 2 are
            // WIDE and 3 to 5 TALL. Index 4 is TALL with the number 4 % 3 = 1.
            int index = entry->GetInt("index");
            SCOPED_TRACE(index);
            int pack = entry->GetInt("pack");
            SImage page;
            ASSERT_TRUE(
                LoadPictureFile((packFolder + GetPageFileName(pack).GetText()).c_str(), page));
            SavePagePicture(page,
                            "PackTextures-" + std::to_string(scale) + "-" + std::to_string(pack));
            SImage expected;
            std::string file = index < 3 ? "WIDE\\RIGHT_00" : "TALL\\RIGHT_00";
            ASSERT_TRUE(LoadPictureFile((project.GetAssetAnimFolder("O_BOX").GetText() + file +
                                         std::to_string(index % 3) + ".png")
                                            .c_str(),
                                        expected));
            // The same rectangle as Animation writes: it starts at (2, 2) and measures 80 - 4 by
            // 24 - 4, or the reverse for TALL.
            REC2 trim{2, 2, index < 3 ? 76 : 20, index < 3 ? 20 : 76};
            ASSERT_TRUE(expected.Crop(&trim, nullptr));
            SImage turned;
            SImage* source = &expected;
            if (entry->GetBool("rotated")) {
                ASSERT_TRUE(turned.Create(expected.height, expected.width, SImage::kKindAlpha));
                // A quarter turn clockwise. In a trim 20 pixels high, the pixel (0, 0) goes to
                // (19, 0), from the top left corner to the top right.
                for (int y = 0; y < expected.height; y++)
                    for (int x = 0; x < expected.width; x++)
                        SetPixel(turned, expected.height - 1 - y, x, PixelAt(expected, x, y));
                source = &turned;
            }
            int w = entry->GetInt("w"), h = entry->GetInt("h");
            // "w" and "h" are the sides as they lie in the page, after the turn, so the turn has
            // to come before the scaling. At 100 percent the sizes agree and the pixels are
            // compared without any filtering.
            if (source->width != w || source->height != h) {
                ASSERT_TRUE(source->Resize(w, h, nullptr, SImage::kFilterBilinear));
            }
            int x0 = entry->GetInt("x"), y0 = entry->GetInt("y");
            int worst = 0;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    uint32_t a = PixelAt(page, x0 + x, y0 + y), b = PixelAt(*source, x, y);
                    // Goes through the four bytes of the pixel, so alpha is compared as strictly
                    // as the colours.
                    for (int c = 0; c < 32; c += 8)
                        worst = std::max(worst, std::abs(int(a >> c & 0xFF) - int(b >> c & 0xFF)));
                }
            // A difference of 1 per channel is allowed for rounding in the scaling.
            EXPECT_LE(worst, 1);
        }
    }
}

// A failed call leaves the pages and "packset" of the last good one.
TEST_F(PackTextures, AFailedCallChangesNoFileAndNoPackset) {
    SetAnims(Animation("WALK", 0, "RIGHT", 2, 40, 30));
    ASSERT_TRUE(pipeline.PackTextures(object, 100, true));
    // Both are recorded after a packing that worked, as the state each failing case has to leave
    // behind.
    SString packset = Packset();
    std::string page = ReadFile(ProjectRelative("ASSET/OBJECT/O_BOX/PACK/0000.png"));
    // The last case turns "count":0, nine characters long, into a count of 100001 while the frame
    // list stays empty, so the call must fail on the number itself.
    struct CASE {
        const char* name;
        std::string anims;
        bool blockPage;
    } cases[] = {
        {"an empty group-2 animation",
         Animation("WALK", 0, "RIGHT", 2, 40, 30) + "," + Animation("RUN", 2, "RIGHT", 0, 40, 30),
         false},
        {"a new page that cannot be written", Animation("WALK", 0, "RIGHT", 3, 40, 30), true},
        {"too many frames",
         Animation("WALK", 0, "RIGHT", 0, 40, 30)
             .replace(Animation("WALK", 0, "RIGHT", 0, 40, 30).find("\"count\":0"), 9,
                      "\"count\":100001"),
         false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SetAnims(c.anims);
        // Two frames of 40 x 30 fit a page of 64, but three do not and take a second page. The
        // folder stands where that page 0001 would be written, so the failure comes after the
        // layout is done, and page 0000 must still keep its old content.
        if (c.blockPage) MakeFolder(ProjectRelative("ASSET/OBJECT/O_BOX/PACK/0001.part"));
        EXPECT_FALSE(pipeline.PackTextures(object, 100, true));
        EXPECT_STREQ(Packset().GetText(), packset.GetText());
        EXPECT_EQ(ReadFile(ProjectRelative("ASSET/OBJECT/O_BOX/PACK/0000.png")), page);
        std::vector<std::string> files = PackFiles();
        if (c.blockPage) {
            // The blocking folder belongs to the test, so it goes before the final listing and
            // does not disturb the next case. What remains must be the old page alone, with no
            // part file beside it.
            std::filesystem::remove_all(ProjectOs("ASSET/OBJECT/O_BOX/PACK/0001.part"));
            files = PackFiles();
        }
        EXPECT_EQ(files, std::vector<std::string>{"0000.png"});
    }
}

TEST_F(PackTextures, TouchesNoFileWithoutAProjectAsset) {
    MakeFile("marker.png", "marker");
    std::string here = std::filesystem::current_path();
    // With the test folder as the current one, a page path built without an asset folder would end
    // up beside marker.png, and a deletion of old pages there would hit it.
    std::filesystem::current_path(m_os);
    // An empty uid, one that climbs out of the folder, one the project does not have, and a scene
    // in place of an object.
    for (const char* uid : {"", "..\\x", "O_NONE", "S_HOME"}) {
        SCOPED_TRACE(uid);
        SJsonObj asset;
        asset.SetString("uid", uid);
        EXPECT_FALSE(pipeline.PackTextures(&asset, 100, true));
    }
    project.CloseProject();
    // A separate asset is used because the one behind object belonged to the project just closed.
    // Its uid was valid until then, so only the closed project can be the reason for the failure.
    SJsonObj closed;
    closed.SetString("uid", "O_BOX");
    EXPECT_FALSE(pipeline.PackTextures(&closed, 100, true));
    // The current folder is shared by the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(here);
    EXPECT_EQ(ReadFile("marker.png"), "marker");
}

} // namespace
