/*
 * Tests how the rows of a scene's entry arrays are listed, deleted and copied to other scenes.
 * Tests shape the hall, yard or S_EMPTY scene with Set and Still, run an operation, then read back
 * rows, ids, the nextID counter and picture files. The recorder serves as the project's asset
 * provider, which shows the scenes whose stills were packed. Copies take one index list per
 * category, told apart by position: stills first, objects second, labels third, timelines seventh.
 */
#include "project/SceneEntries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QueriesFixture.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/AssetNames.h"
#include "project/PAssetProvider.h"

namespace {

// Writes down the scenes whose stills are packed again.
class PackRecorder : public PAssetProvider {
public:
    // Notes the uid of the scene and packs nothing; the flag is ignored.
    void PackStills(SJsonObj* scene, bool) override {
        packed.push_back(GetAssetUid(scene).GetText());
    }

    Names packed;
};

class SceneEntries : public QueriesFixture {
protected:
    void SetUp() override {
        QueriesFixture::SetUp();
        // The project is given a bare pointer, so TearDown takes it back while the recorder still
        // exists: as a member of this class it is destroyed before the inherited project.
        project.SetAssetProvider(&recorder);
        // Below the counter, so the repair before a copy leaves the scene as it is.
        hall->GetArray("labels")->GetObjAt(0)->SetInt("id", 8);
    }
    void TearDown() override {
        project.SetAssetProvider(nullptr);
        QueriesFixture::TearDown();
    }
    // Puts a JSON value under a member of the scene, whether or not the member is there yet. The
    // value is parsed as member "v" of a wrapper object and then detached, so it outlives the
    // local wrapper. A failed ASSERT leaves only this helper; the calling test goes on.
    void Set(SJsonObj* scene, const char* array, const char* json) {
        SJsonObj parsed;
        ASSERT_TRUE(parsed.Parse(("{\"v\":" + std::string(json) + "}").c_str(), nullptr)) << json;
        std::unique_ptr<SJsonItem> item = parsed.DetachAt(0);
        if (scene->Get(array))
            ASSERT_NE(scene->Replace(array, std::move(item)), nullptr);
        else
            ASSERT_NE(scene->Add(array, std::move(item)), nullptr);
    }
    // Reads through TakeEntryArray, which can change the scene: a member that is no array is
    // replaced by an empty one.
    static Names Texts(SJsonObj* scene, int category) {
        Names texts;
        SJsonArray* array = TakeEntryArray(scene, category);
        for (int i = 0; i < array->GetCount(); i++)
            texts.emplace_back(GetEntryText(array->GetObjAt(i), category).GetText());
        return texts;
    }
    static std::string Text(const SJsonObj* object) { return object->ToString(0).GetText(); }
    static int NextId(SJsonObj* scene) { return scene->GetObj("scene")->GetInt("nextID"); }
    static std::vector<SString> Targets(std::initializer_list<const char*> names) {
        return {names.begin(), names.end()};
    }
    // Writes the picture where copying and deleting look for it, in the scene's STILL folder under
    // the id of the still.
    void Still(const char* scene, int id, const std::string& bytes) {
        MakeFolder(std::string("Demo/ASSET/SCENE/") + scene + "/STILL");
        MakeFile(std::string("Demo/ASSET/SCENE/") + scene + "/STILL/" + std::to_string(id) + ".png",
                 bytes);
    }
    std::string Picture(const char* scene, int id) {
        return ReadFile(std::string("Demo/ASSET/SCENE/") + scene + "/STILL/" + std::to_string(id) +
                        ".png");
    }

    PackRecorder recorder;
};

TEST_F(SceneEntries, RowsShowIdsUidsAndNames) {
    // The wall without a name and the 5, which is no object, still give rows with empty text, so a
    // row's index stays its index in the array.
    Set(hall, "walls", R"([{"name":"W1"},{"id":4},5])");
    EXPECT_EQ(Texts(yard, kEntryStills), (Names{"2"}));
    EXPECT_EQ(Texts(yard, kEntryObjects), (Names{"O_KEY"}));
    EXPECT_EQ(Texts(hall, kEntryLabels), (Names{"sign"}));
    EXPECT_EQ(Texts(hall, kEntryWalls), (Names{"W1", "", ""}));
    hall->SetInt("doors", 3);
    EXPECT_TRUE(Texts(hall, kEntryDoors).empty()) << "replaced by an empty array";
    // Categories run from 0 to kEntryCategoryCount - 1; a number just outside either end gives
    // null.
    EXPECT_EQ(TakeEntryArray(hall, kEntryCategoryCount), nullptr);
    EXPECT_EQ(GetEntryArrayName(-1), nullptr);
}

TEST_F(SceneEntries, OnlySceneAssetsAreFound) {
    for (const char* name : {"", "S_NONE", "O_KEY", "S HALL", "s_hall"})
        EXPECT_EQ(FindSceneAsset(project, name), nullptr) << name;
    EXPECT_EQ(FindSceneAsset(project, nullptr), nullptr);
    EXPECT_EQ(FindSceneAsset(project, "S_HALL"), hall);
}

// Rows are deleted from the last so the indices the lists gave stay right.
TEST_F(SceneEntries, DeletingTheFirstAndThirdWallLeavesTheSecond) {
    Set(hall, "walls", R"([{"name":"A"},{"name":"B"},{"name":"C"}])");
    // Indices 9 and -1 match no row and are passed over. Deleting 0 first would move C from 2 to
    // 1, and index 2 would then miss it.
    EXPECT_TRUE(DeleteSceneEntries(project, hall, kEntryWalls, {0, 2, 9, -1}));
    EXPECT_EQ(Texts(hall, kEntryWalls), (Names{"B"}));
    EXPECT_FALSE(DeleteSceneEntries(project, hall, kEntryWalls, {}));
    EXPECT_FALSE(DeleteSceneEntries(project, nullptr, kEntryWalls, {0}));
    EXPECT_TRUE(recorder.packed.empty());
}

TEST_F(SceneEntries, DeletedStillsTakeTheirPicturesAndThePackWithThem) {
    Set(yard, "stills", R"([{"id":2},{"id":5}])");
    Still("S_YARD", 2, "two");
    Still("S_YARD", 5, "five");
    // Index 1 is the row with id 5, so 5.png goes: the index picks the row, the id names the file.
    EXPECT_TRUE(DeleteSceneEntries(project, yard, kEntryStills, {1}));
    EXPECT_EQ(Texts(yard, kEntryStills), (Names{"2"}));
    EXPECT_FALSE(OsExists("Demo/ASSET/SCENE/S_YARD/STILL/5.png"));
    EXPECT_EQ(Picture("S_YARD", 2), "two");
    EXPECT_EQ(recorder.packed, (Names{"S_YARD"}));
}

// Names match byte for byte: "SIGN" is another label than "sign".
TEST_F(SceneEntries, LabelsReplaceTheirNamesakeOnlyWithTheSameBytes) {
    Set(yard, "labels", R"([{"name":"SIGN","id":1,"text":"a"},{"name":"sign","id":2,"text":"b"}])");
    EXPECT_EQ(CopySceneEntries(project, "S_YARD", {{{}, {}, {0}}}, Targets({"S_HALL"})), 1);
    EXPECT_EQ(Texts(hall, kEntryLabels), (Names{"sign", "SIGN"}));
    // SIGN has no namesake in the hall, so it is appended with the counter's 9, and the counter
    // steps to 10.
    EXPECT_EQ(Text(hall->GetArray("labels")->GetObjAt(1)), R"({"name":"SIGN","id":9,"text":"a"})");
    EXPECT_EQ(NextId(hall), 10);

    EXPECT_EQ(CopySceneEntries(project, "S_YARD", {{{}, {}, {1}}}, Targets({"S_HALL"})), 1);
    // Here there is a namesake: the new content takes its place but keeps the hall's id 8, so no
    // number is used up.
    EXPECT_EQ(Text(hall->GetArray("labels")->GetObjAt(0)), R"({"name":"sign","id":8,"text":"b"})");
    EXPECT_EQ(NextId(hall), 10);
}

TEST_F(SceneEntries, TwoStillsIntoASceneAtSevenBecomeSevenAndEight) {
    Set(yard, "stills", R"([{"id":2,"width":4,"height":4},{"id":3,"width":4,"height":4}])");
    Still("S_YARD", 2, "two");
    Still("S_YARD", 3, "three");
    hall->GetObj("scene")->SetInt("nextID", 7);
    // Stays below the counter of 7 set above; with the 8 from SetUp the repair could move the
    // numbers away from 7 and 8.
    hall->GetArray("labels")->GetObjAt(0)->SetInt("id", 6);
    EXPECT_EQ(CopySceneEntries(project, "S_YARD", {{{0, 1}}}, Targets({"S_HALL"})), 1);
    EXPECT_EQ(Texts(hall, kEntryStills), (Names{"7", "8"}));
    EXPECT_EQ(Picture("S_HALL", 7), "two");
    EXPECT_EQ(Picture("S_HALL", 8), "three");
    EXPECT_EQ(NextId(hall), 9);
    // Two stills were copied, yet their target is packed once.
    EXPECT_EQ(recorder.packed, (Names{"S_HALL"}));
}

// A target without its counter is repaired first, so copies never land on the
// number, or the picture, of a still it has.
TEST_F(SceneEntries, ATargetWithoutItsCounterKeepsItsOwnStill) {
    Set(yard, "stills", R"([{"id":2},{"id":3}])");
    Still("S_YARD", 2, "two");
    Still("S_YARD", 3, "three");
    SJsonObj* empty = project.FindAsset("S_EMPTY");
    Set(empty, "stills", R"([{"id":7}])");
    Still("S_EMPTY", 7, "seven");
    EXPECT_EQ(CopySceneEntries(project, "S_YARD", {{{0, 1}}}, Targets({"S_EMPTY"})), 1);
    // The ids are read back instead of being fixed here; what counts is that each one still leads
    // to the right picture.
    const Names ids = Texts(empty, kEntryStills);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(Picture("S_EMPTY", std::stoi(ids[0])), "seven");
    EXPECT_EQ(Picture("S_EMPTY", std::stoi(ids[1])), "two");
    EXPECT_EQ(Picture("S_EMPTY", std::stoi(ids[2])), "three");
    EXPECT_NE(ids[1], ids[2]);
}

TEST_F(SceneEntries, ATimelineKeepsTheShotIdsOfItsSource) {
    Set(yard, "timelines", R"([{"name":"INTRO","id":5,"shots":[{"id":2,"time":0}]}])");
    EXPECT_EQ(
        CopySceneEntries(project, "S_YARD", {{{}, {}, {}, {}, {}, {}, {0}}}, Targets({"S_HALL"})),
        1);
    // The timeline's own id changes from 5 to the hall's 9, while the shot inside it keeps its 2.
    EXPECT_EQ(Text(hall->GetArray("timelines")->GetObjAt(0)),
              R"({"name":"INTRO","id":9,"shots":[{"id":2,"time":0}]})");
    EXPECT_TRUE(recorder.packed.empty());
}

// The source, names of no scene and missing scenes are no targets; every target
// gets all seven arrays.
TEST_F(SceneEntries, OnlyOtherScenesAreTargets) {
    // The result counts the scenes copied to: of the four names only S_EMPTY qualifies.
    EXPECT_EQ(CopySceneEntries(project, "S_YARD", {{{}, {0}}},
                               Targets({"S_YARD", "O_KEY", "S_GONE", "S_EMPTY"})),
              1);
    EXPECT_EQ(Texts(yard, kEntryObjects), (Names{"O_KEY"}));
    EXPECT_EQ(NextId(yard), 3);
    SJsonObj* empty = project.FindAsset("S_EMPTY");
    EXPECT_EQ(Texts(empty, kEntryObjects), (Names{"O_KEY"}));
    for (int category = 0; category < kEntryCategoryCount; category++)
        EXPECT_NE(SJsonItem::AsArray(empty->Get(GetEntryArrayName(category))), nullptr) << category;
    EXPECT_EQ(CopySceneEntries(project, "S_GONE", {{{0}}}, Targets({"S_HALL"})), 0);
}

} // namespace
