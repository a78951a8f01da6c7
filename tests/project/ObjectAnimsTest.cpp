/*
 * Checks how animations and their directions are added to an object and where their frame files
 * lie. AddObjectAnim finds or appends an animation and completes its directions; AddObjectAnimDir
 * does the same for one direction and may give it a placeholder frame. GetAnimDirFolder and
 * MakeFrameFile build the paths of the frames. The fixture opens a project with one object and one
 * scene, and the tests look at both the JSON and the files on disk.
 */
#include "project/ObjectAnims.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFixture.h"
#include "core/io/SMem.h"

namespace {

class ObjectAnims : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // The data holds the awkward cases: a direction in lower case, the unknown direction "UP",
        // an animation name with dots, and a scene whose animations look just like an object's.
        ASSERT_TRUE(OpenAssets("\"objects\":[{\"uid\":\"O_KEY\",\"anims\":[{\"name\":\"WALK\","
                               "\"dirs\":[{\"name\":\"left\",\"count\":3},{\"name\":\"UP\"}]},"
                               "{\"name\":\"A..B\",\"dirs\":[{\"name\":\"LEFT\"}]}]}],"
                               "\"scenes\":[{\"uid\":\"S_A\",\"anims\":[{\"name\":\"WALK\","
                               "\"dirs\":[{\"name\":\"LEFT\"}]}]}]"));
        key = project.FindAsset("O_KEY");
        anims = key->GetArray("anims");
    }
    // Nothing is checked on the way, so both indices must exist in the asset.
    SJsonObj* DirectionAt(SJsonObj* asset, int anim, int direction) {
        return asset->GetArray("anims")->GetObjAt(anim)->GetArray("dirs")->GetObjAt(direction);
    }
    std::vector<std::string> DirectionNames(SJsonObj* anim) {
        std::vector<std::string> names;
        SJsonArray* dirs = anim->GetArray("dirs");
        for (int i = 0; i < dirs->GetCount(); i++)
            names.emplace_back(dirs->GetObjAt(i)->GetString("name").GetText());
        return names;
    }

    // Both point into the open project's JSON and are not owned by the test.
    SJsonObj* key = nullptr;
    SJsonArray* anims = nullptr;
};

TEST_F(ObjectAnims, TheFolderOfADirectionOfANamedAnimation) {
    // It has a valid direction name but belongs to no asset, so the folder has to be found through
    // the entry itself and not through its name.
    SJsonObj loose;
    loose.SetString("name", "LEFT");
    // The result is not a plain folder but the start of a file name: it ends in the direction's
    // name, in its stored case, and an underscore, ready for the frame number. Anything that
    // cannot have such a path gives an empty text.
    struct CASE {
        const char* what;
        SJsonObj* asset;
        SJsonObj* direction;
        const char* folder;
    } cases[] = {
        {"a direction", key, DirectionAt(key, 0, 0), "ASSET\\OBJECT\\O_KEY\\ANIM\\WALK\\left_"},
        {"no direction name", key, DirectionAt(key, 0, 1), ""},
        {"an animation name that leaves its folder", key, DirectionAt(key, 1, 0), ""},
        {"a scene", project.FindAsset("S_A"), DirectionAt(project.FindAsset("S_A"), 0, 0), ""},
        {"an entry of another asset", key, &loose, ""},
        {"no entry", key, nullptr, ""},
        {"no asset", nullptr, &loose, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(GetAnimDirFolder(c.asset, c.direction).GetText(), c.folder);
    }
    // Frame numbers are padded to three digits, 7 to "007", and longer ones are written in full.
    EXPECT_STREQ(MakeFrameFile("ASSET\\X_", 7).GetText(), "ASSET\\X_007.png");
    EXPECT_STREQ(MakeFrameFile("ASSET\\X_", 1234).GetText(), "ASSET\\X_1234.png");
}

TEST_F(ObjectAnims, AnAnimationIsFoundByItsExactNameOrAppended) {
    // The name exists, so the same entry is returned and only completed. "left" does not count as
    // "LEFT", so all eight directions are appended behind the two already there.
    SJsonObj* walk =
        AddObjectAnim(project.GetProjectFolder(), key, anims, "WALK", /*noPlaceholder=*/true);
    EXPECT_EQ(walk, anims->GetObjAt(0));
    EXPECT_EQ(DirectionNames(walk),
              (std::vector<std::string>{"left", "UP", "LEFT", "RIGHT", "FRONT", "BACK", "FL", "FR",
                                        "BL", "BR"}))
        << "directions are found by their exact name too";
    // The direction that was already there keeps its frames.
    EXPECT_EQ(DirectionAt(key, 0, 0)->GetInt("count"), 3);

    SJsonObj* lower =
        AddObjectAnim(project.GetProjectFolder(), key, anims, "walk", /*noPlaceholder=*/true);
    ASSERT_NE(lower, nullptr);
    // "walk" differs from "WALK" in case, so it becomes a third animation after the two of the
    // fixture.
    EXPECT_EQ(anims->GetCount(), 3);
    EXPECT_STREQ(
        lower->ToString(0).GetText(),
        "{\"name\":\"walk\",\"fps\":6,\"action\":-1,\"loopRangeMax\":-1,\"dirs\":["
        "{\"name\":\"LEFT\"},{\"name\":\"RIGHT\"},{\"name\":\"FRONT\"},{\"name\":\"BACK\"},"
        "{\"name\":\"FL\"},{\"name\":\"FR\"},{\"name\":\"BL\"},{\"name\":\"BR\"}]}");
    EXPECT_FALSE(OsExists("Demo/ASSET")) << "no placeholder asked";

    // Each of these calls allows the placeholder and must still return null: for an empty, invalid
    // or null name, for a missing array and for an asset that is not an object. The count checked
    // afterwards shows that nothing was appended.
    EXPECT_EQ(AddObjectAnim(project.GetProjectFolder(), key, anims, "", false), nullptr);
    EXPECT_EQ(AddObjectAnim(project.GetProjectFolder(), key, anims, "A B", false), nullptr);
    EXPECT_EQ(AddObjectAnim(project.GetProjectFolder(), key, anims, nullptr, false), nullptr);
    EXPECT_EQ(AddObjectAnim(project.GetProjectFolder(), key, nullptr, "RUN", false), nullptr);
    EXPECT_EQ(
        AddObjectAnim(project.GetProjectFolder(), project.FindAsset("S_A"), anims, "RUN", false),
        nullptr);
    EXPECT_EQ(anims->GetCount(), 3);
    // Directions run from 0 to 7, so 8 and -1 lie just outside.
    EXPECT_EQ(AddObjectAnimDir(project.GetProjectFolder(), key, lower, 8, false), nullptr);
    EXPECT_EQ(AddObjectAnimDir(project.GetProjectFolder(), key, lower, -1, false), nullptr);
    EXPECT_EQ(AddObjectAnimDir(project.GetProjectFolder(), key, nullptr, 1, false), nullptr);
}

TEST_F(ObjectAnims, OnlyAnEmptyRightDirectionTakesThePlaceholder) {
    SJsonObj* run =
        AddObjectAnim(project.GetProjectFolder(), key, anims, "RUN", /*noPlaceholder=*/false);
    ASSERT_NE(run, nullptr);
    SJsonArray* dirs = run->GetArray("dirs");
    // Index 1 is RIGHT, the one direction that receives a frame; the others read as 0.
    for (int d = 0; d < dirs->GetCount(); d++)
        EXPECT_EQ(dirs->GetObjAt(d)->GetInt("count"), d == 1 ? 1 : 0) << d;
    EXPECT_EQ(NamesIn("ASSET/OBJECT/O_KEY/ANIM/RUN"), (std::vector<std::string>{"RIGHT_000.png"}));
    SMem placeholder("PNG", 301);
    std::string bytes = ReadFile("Demo/ASSET/OBJECT/O_KEY/ANIM/RUN/RIGHT_000.png");
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(placeholder.GetBuffer()),
                                 size_t(placeholder.GetSize())));
    // Taking the placeholder also writes the object's own measures, which the last step of this
    // test relies on.
    EXPECT_EQ(ValueAt(key, "object width"), "120");
    EXPECT_EQ(ValueAt(key, "object y"), "95");

    MakeFile("Demo/ASSET/OBJECT/O_KEY/ANIM/RUN/RIGHT_000.png", "drawn by the author");
    // The count is reset while the file stays. The direction counts as empty again, but an
    // existing file must not be overwritten.
    dirs->GetObjAt(1)->SetInt("count", 0);
    AddObjectAnimDir(project.GetProjectFolder(), key, run, 1, /*noPlaceholder=*/false);
    EXPECT_EQ(ReadFile("Demo/ASSET/OBJECT/O_KEY/ANIM/RUN/RIGHT_000.png"), "drawn by the author");
    // With four frames the direction is not empty, so the call must do nothing. The width of 300
    // would return to 120 if the placeholder were taken again.
    dirs->GetObjAt(1)->SetInt("count", 4);
    key->GetObj("object")->SetInt("width", 300);
    AddObjectAnimDir(project.GetProjectFolder(), key, run, 1, /*noPlaceholder=*/false);
    EXPECT_EQ(dirs->GetObjAt(1)->GetInt("count"), 4) << "a direction with frames is left alone";
    EXPECT_EQ(ValueAt(key, "object width"), "300");
}

} // namespace
