/*
 * Tests the queries that read a scene's JSON (object scale and position, sorted name listings,
 * path spots, grid cells) and the two operations that change it, MoveSceneObject and
 * CopySceneItems. The query tests parse small scenes from text and need no project; the copy tests
 * use the fixture's scenes and picture folders. Queries must leave the asset as it was and cope
 * with null, foreign and ill-typed input. Copies draw new ids from the target scene's nextID
 * counter, so many checks compare both the id and the counter.
 */
#include "project/SceneQueries.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "QueriesFixture.h"
#include "core/formats/SJsonArray.h"
#include "core/text/SStringArray.h"

namespace {

// Uses EXPECT because a function that returns a value cannot use ASSERT; after a parse failure the
// test goes on with whatever the object holds.
std::unique_ptr<SJsonObj> ParseAsset(const std::string& json) {
    auto asset = std::make_unique<SJsonObj>();
    EXPECT_TRUE(asset->Parse(json.c_str(), nullptr)) << json;
    return asset;
}

// A scene placing O_KEY at y 300 with the given depth points.
std::unique_ptr<SJsonObj> SceneWithDepths(const std::string& depths, int y = 300) {
    // O_X comes first so that a query has to match the uid instead of taking the first object. The
    // depths text goes in as it is, which lets cases pass a string or an object where an array
    // belongs.
    return ParseAsset(R"({"uid":"S_A","objects":[{"uid":"O_X"},{"uid":"O_KEY","x":40,"y":)" +
                      std::to_string(y) + R"(,"depths":)" + depths + "}]}");
}

// The scale is a percentage read off the line between two depth points, divided by 100. With
// points 100:50 and 500:100, y 300 lies halfway, which gives 75 and so 0.75; heights outside the
// points take the nearer end, 0.5 or 1.0. Fewer than two points give 1.0, even when the single
// point says 50.
TEST(SceneObjectScale, FollowsTheDepthCurve) {
    struct CASE {
        const char* depths;
        int y;
        float scale;
    } cases[] = {
        {"[]", 300, 1.0f},
        {R"([{"y":100,"a":50}])", 300, 1.0f},
        {R"([{"y":100,"a":50},{"y":500,"a":100}])", 300, 0.75f},
        {R"([{"y":100,"a":50},{"y":500,"a":100}])", 50, 0.5f},
        {R"([{"y":100,"a":50},{"y":500,"a":100}])", 600, 1.0f},
        {R"([{"y":100,"a":50},{"y":500,"a":100}])", 100, 0.5f},
        // Two points at the object's own height: the pair after them decides.
        {R"([{"y":0,"a":40},{"y":100,"a":50},{"y":100,"a":80},{"y":200,"a":100}])", 100, 0.8f},
        {R"([{"y":0,"a":40},{"y":100,"a":50},{"y":100,"a":80},{"y":100,"a":60}])", 100, 0.6f},
        // The last pair that holds the height decides, whatever their order.
        {R"([{"y":0,"a":10},{"y":300,"a":40},{"y":100,"a":90},{"y":400,"a":100}])", 200,
         0.9f + 0.1f / 3},
        {R"([{"y":-2147483648,"a":0},{"y":2147483647,"a":100}])", 0, 0.5f},
        {R"(["x",5])", 300, 0.0f},
        {R"([{"y":"100","a":50},{"y":500,"a":"100"}])", 300, 0.2f},
        {R"({"y":100})", 300, 1.0f},
    };
    // Ill-typed numbers read as 0. In the case with "100" and "100" as strings the points become
    // 0:50 and 500:0, so height 300 gives 50 - 30 = 20, or 0.2. The case spanning the whole int
    // range has a distance between its points that does not fit in an int.
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.depths) + " at " + std::to_string(c.y));
        auto scene = SceneWithDepths(c.depths, c.y);
        float scale = GetSceneObjectScale(scene.get(), "O_KEY");
        // Two points at one height have no distance to divide by; the case ending in 80 and 60 at
        // y 100 must give the second value, 0.6, and not NaN.
        EXPECT_FALSE(std::isnan(scale));
        EXPECT_NEAR(scale, c.scale, 1e-5f);
    }
}

// The result is the largest percentage that does not exceed 100: of 120, 80 and 150 it is 80.
// Points marked "na" between the first and the last are left out, so 50, 90 marked and 60 give 60.
// Unlike the scale at a height, a single point counts here.
TEST(SceneObjectScale, MaximumSkipsScalesAboveFullSize) {
    struct CASE {
        const char* depths;
        // -1 means that no point qualified, be they all above 100 or all negative. Without any
        // points the answer is 100, and a missing or ill-typed "a" counts as 0.
        int maximum;
    } cases[] = {
        {"[]", 100},
        {R"([{"y":100,"a":50}])", 50},
        {R"([{"y":100,"a":120}])", -1},
        {R"([{"a":120},{"a":80},{"a":150}])", 80},
        {R"([{"a":120},{"a":180}])", -1},
        {R"([{"a":50},{"a":90,"na":true},{"a":60}])", 60},
        // The first and last points count even when marked.
        {R"([{"a":70,"na":true},{"a":90,"na":true},{"a":60,"na":true}])", 70},
        {R"([{"a":120},{"y":5}])", 0},
        {R"([{"a":120},{"a":"90"}])", 0},
        {R"([{"a":-5},{"a":-9}])", -1},
        {R"(["x","y"])", 0},
        {R"("deep")", 100},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.depths);
        auto scene = SceneWithDepths(c.depths);
        EXPECT_EQ(GetSceneObjectMaxScale(scene.get(), "O_KEY"), c.maximum);
    }
}

// The offset is multiplied by the scale at the height before the move and cut toward zero, then
// added. At y 300 the scale is 0.75: dx 10 gives 7 and x 47, dx -10 gives -7 and x 33, where
// cutting the sum 32.5 would give 32. For dy 200 the result is 450. An offset of 1 shrinks to 0,
// yet the move still reports true.
TEST(SceneObjectScale, MovingScalesTheOffsetAtTheOldPlace) {
    const std::string depths = R"([{"y":100,"a":50},{"y":500,"a":100}])";
    struct CASE {
        int dx, dy;
        int x, y;
    } cases[] = {
        {10, 0, 47, 300},
        {-10, 0, 33, 300},
        {0, 200, 40, 450},
        {1, 1, 40, 300},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // A new scene for each case, since a move changes the object's place and with it the scale
        // of the next move.
        auto scene = SceneWithDepths(depths);
        ASSERT_TRUE(MoveSceneObject(scene.get(), "O_KEY", c.dx, c.dy));
        int position[2] = {0, 0};
        ASSERT_TRUE(GetSceneObjectPosition(scene.get(), "O_KEY", position));
        EXPECT_EQ(position[0], c.x);
        EXPECT_EQ(position[1], c.y);
    }
    auto scene = SceneWithDepths(depths);
    std::string before = scene->ToString(0).GetText();
    // A zero offset and an unknown object are both refused, and the text comparison shows that
    // nothing was written.
    EXPECT_FALSE(MoveSceneObject(scene.get(), "O_KEY", 0, 0));
    EXPECT_FALSE(MoveSceneObject(scene.get(), "O_NONE", 5, 5));
    EXPECT_EQ(scene->ToString(0).GetText(), before);

    auto edge = ParseAsset(R"({"uid":"S_A","objects":[{"uid":"O_KEY","x":2147483640,"y":0,
        "depths":[{"y":0,"a":100000},{"y":10,"a":100000}]}]})");
    // The scale here is 1000, so both sums go far beyond an int; the position must stop at the
    // limits instead of wrapping round.
    ASSERT_TRUE(MoveSceneObject(edge.get(), "O_KEY", 2147483647, -2147483647));
    int position[2] = {0, 0};
    ASSERT_TRUE(GetSceneObjectPosition(edge.get(), "O_KEY", position));
    EXPECT_EQ(position[0], INT_MAX);
    EXPECT_EQ(position[1], INT_MIN);
}

// Every query, given what is no scene or holds ill-typed members, answers neutrally.
TEST(SceneQueries, ForeignAndIllTypedAssetsGiveNeutralAnswers) {
    const char* assets[] = {
        nullptr,
        R"({"uid":"D_TALK","objects":[{"uid":"O_KEY","x":1}],"labels":[{"name":"a"}]})",
        R"({"uid":"S_A","objects":"O_KEY","labels":"a","shots":{"name":"x"}})",
        R"({"uid":"S_A","objects":[{"uid":"O_KEY","depths":["a",null],"paths":"p","grids":7}]})",
        R"({"uid":"S_A","objects":[{"uid":"O_KEY","id":"1","x":"4","y":"5"}],"labels":[{"id":"2"}]})",
        R"({"uid":"S_A","objects":[null,{"uid":null},5]})",
        R"({"uid":5,"objects":[{"uid":"O_KEY","x":1}]})",
    };
    for (const char* json : assets) {
        SCOPED_TRACE(json ? json : "null");
        std::unique_ptr<SJsonObj> asset = json ? ParseAsset(json) : nullptr;
        // Of these assets only those with the uid S_A count as scenes. The listings must return
        // true for exactly them, even when the listed array is missing or ill-typed.
        bool scene = asset && asset->GetString("uid").Equals("S_A");
        std::string before = asset ? asset->ToString(0).GetText() : "";
        // A value that no asset here holds, so an untouched output can be told from a position
        // that was read as 0.
        int position[2] = {-7, -7};
        bool placed = GetSceneObjectPosition(asset.get(), "O_KEY", position);
        if (placed) {
            EXPECT_TRUE(scene);
            // Where the object is found, its x is missing or the string "4", and both read as 0.
            EXPECT_EQ(position[0], 0);
        } else {
            EXPECT_EQ(position[0], -7);
        }
        float scale = GetSceneObjectScale(asset.get(), "O_KEY");
        // 1 is the answer without usable depth points; 0 comes from the depths array whose two
        // items are no objects.
        EXPECT_TRUE(scale == 1.0f || scale == 0.0f) << scale;
        EXPECT_LE(GetSceneObjectMaxScale(asset.get(), "O_KEY"), 100);
        SStringArray list;
        EXPECT_EQ(ListSceneObjects(asset.get(), list), scene);
        EXPECT_EQ(ListSceneLabels(asset.get(), list), scene);
        EXPECT_EQ(ListSceneShots(asset.get(), list, true), scene);
        // False for every asset here, as none has an object with the full set of eight paths or
        // grids.
        EXPECT_FALSE(ListPathSpots(asset.get(), "O_KEY", list));
        EXPECT_FALSE(ListGridCells(asset.get(), "O_KEY", list, true));
        EXPECT_EQ(ListAllGridCells(asset.get(), list, false), scene);
        // The list has gathered the entries of all the calls above. " : 0" is the form of a shot
        // with an empty name and id 0, as " : 7" is in the listings test.
        for (const std::string& entry : Entries(list))
            EXPECT_TRUE(entry.empty() || entry == "O_KEY" || entry == " : 0") << entry;
        // The text from before the calls must come back, which shows that no query repairs or
        // fills in the asset.
        EXPECT_EQ(asset ? std::string(asset->ToString(0).GetText()) : "", before);
    }
}

TEST(SceneQueries, ListingsAddSortedWithoutEmptyingTheList) {
    auto scene = ParseAsset(R"({"uid":"S_A",
        "objects":[{"uid":"O_B"},{"uid":"O_A"},{"uid":"O_B"},{}],
        "labels":[{"name":"sign"},{"name":""},{"name":"door"},{"name":"sign"}],
        "doors":[{"name":"gate"}],
        "shots":[{"name":"wide","id":9},{"name":"wide","id":3},{"id":7},{"name":"close","id":1}],
        "bokehs":[{"name":"glow"}],
        "stills":[{"name":"sky"},{"name":"Sky"}],
        "timelines":[{"name":"dawn"},3]})");
    struct CASE {
        const char* what;
        // Listings that share this signature run through one loop; ListSceneShots takes one more
        // argument and is checked after it.
        bool (*list)(const SJsonObj*, SStringArray&);
        Names entries;
    } cases[] = {
        {"objects", ListSceneObjects, {"", "O_A", "O_B", "zzz"}},
        {"labels", ListSceneLabels, {"door", "sign", "zzz"}},
        {"doors", ListSceneDoors, {"gate", "zzz"}},
        {"bokehs", ListSceneBokehs, {"glow", "zzz"}},
        {"stills", ListSceneStills, {"Sky", "sky", "zzz"}},
        {"timelines", ListSceneTimelines, {"dawn", "zzz"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        SStringArray list;
        // An entry from before the call has to survive it. The result is sorted as a whole, with
        // duplicates merged and case kept apart, so "Sky" and "sky" both stay. An object without a
        // uid is listed as an empty entry, while labels with empty names are dropped.
        list.Add("zzz");
        EXPECT_TRUE(c.list(scene.get(), list));
        EXPECT_EQ(Entries(list), c.entries);
    }
    SStringArray names;
    EXPECT_TRUE(ListSceneShots(scene.get(), names, /*withIds=*/false));
    // Without ids the two shots named wide merge and the nameless one is dropped; with ids, below,
    // all four stay because the id makes each text different.
    EXPECT_EQ(Entries(names), (Names{"close", "wide"}));
    SStringArray withIds;
    EXPECT_TRUE(ListSceneShots(scene.get(), withIds, /*withIds=*/true));
    EXPECT_EQ(Entries(withIds), (Names{" : 7", "close : 1", "wide : 3", "wide : 9"}));
}

// Each path adds its own name p0 to p7 and the shared "spot". "SPOT" in capitals, the empty name
// and the 7 are left out.
TEST(SceneQueries, SpotsOfTheEightPaths) {
    std::string paths;
    for (int i = 0; i < 8; i++)
        paths += std::string(i ? "," : "") + R"({"spots":[{"name":"p)" + std::to_string(i) +
                 R"("},{"name":"SPOT"},{"name":"spot"},{"name":""},7]})";
    auto scene = ParseAsset(
        R"({"uid":"S_A","objects":[{"uid":"O_KEY","paths":[)" + paths +
        R"(]},{"uid":"O_FEW","paths":[{"spots":[{"name":"a"}]},{"spots":[{"name":"b"}]}]},
        {"uid":"O_GAP","paths":[{"spots":[{"name":"a"}]},"x",{"spots":[{"name":"c"}]}]}]})");
    SStringArray all;
    EXPECT_TRUE(ListPathSpots(scene.get(), "O_KEY", all));
    EXPECT_EQ(Entries(all), (Names{"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "spot"}));
    SStringArray few;
    // False means that fewer than eight paths were found, but the spots read until then are still
    // in the list.
    EXPECT_FALSE(ListPathSpots(scene.get(), "O_FEW", few));
    EXPECT_EQ(Entries(few), (Names{"a", "b"}));
    SStringArray gap;
    EXPECT_FALSE(ListPathSpots(scene.get(), "O_GAP", gap));
    // The second path is a string and ends the walk, so "c" in the third is not reached.
    EXPECT_EQ(Entries(gap), (Names{"a"}));
}

TEST(SceneQueries, CellsOfTheGrids) {
    // With events only, the nameless event cell is listed as "CELL"; the cell that bears that name
    // has no event and adds nothing. "gate" is missing from that list because its event is 1, not
    // true. Without the filter, "CELL" and nameless cells are both left out.
    const std::string cells =
        R"({"cells":[{"name":"door","event":true},{"event":true},{"name":"CELL"},{"name":"well"},
                     {"name":"gate","event":1},{"name":"cell","event":true}]})";
    std::string grids;
    for (int i = 0; i < 8; i++)
        grids += (i ? "," : "") + cells;
    auto scene = ParseAsset(R"({"uid":"S_A","objects":[{"uid":"O_KEY","grids":[)" + grids +
                            R"(]},{"uid":"O_FEW","grids":[{"cells":[{"name":"x","event":true}]}]},
        {"uid":"","grids":[)" +
                            grids + R"(,{"cells":[{"name":"ninth"}]}]}]})");
    struct CASE {
        const char* object;
        bool eventsOnly;
        bool result;
        Names entries;
    } cases[] = {
        {"O_KEY", true, true, {"CELL", "cell", "door"}},
        {"O_KEY", false, true, {"cell", "door", "gate", "well"}},
        {"O_FEW", true, false, {"x"}},
        {"", true, false, {}},
        {"O_NONE", false, false, {}},
    };
    // As with paths, the result is true only for the full eight grids, and O_FEW still adds its
    // "x". An empty name finds nothing here, although one object has an empty uid and nine grids;
    // the position query treats such a name differently.
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.object) + (c.eventsOnly ? " events" : ""));
        SStringArray list;
        EXPECT_EQ(ListGridCells(scene.get(), c.object, list, c.eventsOnly), c.result);
        EXPECT_EQ(Entries(list), c.entries);
    }
    SStringArray all;
    // Runs over all objects and returns true for a scene, even though O_FEW has a single grid. The
    // cell "ninth" stays out because grids after the eighth are not read.
    EXPECT_TRUE(ListAllGridCells(scene.get(), all, /*eventsOnly=*/false));
    EXPECT_EQ(Entries(all), (Names{"cell", "door", "gate", "well", "x"})) << "no ninth grid";
    SStringArray events;
    EXPECT_TRUE(ListAllGridCells(scene.get(), events, /*eventsOnly=*/true));
    EXPECT_EQ(Entries(events), (Names{"CELL", "cell", "door", "x"}));
}

// A missing uid equals an empty one, so the second object (x 2) is found before the third (x 3). A
// null name is treated like an empty name.
TEST(SceneQueries, EmptyNameFindsTheFirstObjectWithoutUid) {
    auto scene =
        ParseAsset(R"({"uid":"S_A","objects":[{"uid":"O_A","x":1},{"x":2},{"uid":"","x":3}]})");
    int position[2] = {0, 0};
    ASSERT_TRUE(GetSceneObjectPosition(scene.get(), "", position));
    EXPECT_EQ(position[0], 2);
    ASSERT_TRUE(GetSceneObjectPosition(scene.get(), nullptr, position));
    EXPECT_EQ(position[0], 2);
}

// Copies between the scenes of a project, whose still pictures lie in its folders.
class SceneItemCopy : public QueriesFixture {
protected:
    // Points into the scene's own array, so the scene still owns the item.
    static SJsonObj* Item(SJsonObj* scene, const char* array, int index) {
        return scene->GetArray(array)->GetObjAt(index);
    }
    static std::string Text(const SJsonObj* item) { return item->ToString(0).GetText(); }
};

TEST_F(SceneItemCopy, LabelReplacesTheOneOfItsNameAndKeepsItsId) {
    SJsonObj label;
    ASSERT_TRUE(label.Parse(R"({"name":"sign","id":4,"text":{"en":"New"}})", nullptr));
    ASSERT_TRUE(CopySceneItems(project, hall, kSceneItemLabel, "S_YARD", &label));
    // The label already in the hall has id 12, and the copy takes that over in place of its own 4.
    // The counter stays at 9: replacing uses up no number, and CopySceneItems does not raise the
    // counter above the existing 12.
    EXPECT_EQ(Text(Item(hall, "labels", 0)), R"({"name":"sign","id":12,"text":{"en":"New"}})");
    EXPECT_EQ(hall->GetArray("labels")->GetCount(), 1);
    EXPECT_EQ(hall->GetObj("scene")->GetInt("nextID"), 9);

    ASSERT_TRUE(CopySceneItems(project, yard, kSceneItemLabel, "S_HALL", &label));
    // The yard has no label of this name, so the copy is appended with the counter's 3 and the
    // counter steps to 4.
    EXPECT_EQ(Text(Item(yard, "labels", 0)), R"({"name":"sign","id":3,"text":{"en":"New"}})");
    EXPECT_EQ(yard->GetObj("scene")->GetInt("nextID"), 4);
}

TEST_F(SceneItemCopy, StillsAreAlwaysNewAndTakeTheirPicture) {
    MakeFolder("Demo/ASSET/SCENE/S_YARD/STILL");
    MakeFile("Demo/ASSET/SCENE/S_YARD/STILL/2.png", "sky picture");
    SJsonObj* still = Item(yard, "stills", 0);
    ASSERT_TRUE(CopySceneItems(project, hall, kSceneItemStill, "S_YARD", still));
    ASSERT_TRUE(CopySceneItems(project, hall, kSceneItemStill, "S_YARD", still));
    // The same still copied twice gives two entries, 9 and 10, although their names match. The
    // picture 2.png is copied once for each, under the new id.
    EXPECT_EQ(Text(Item(hall, "stills", 0)), R"({"name":"sky","id":9})");
    EXPECT_EQ(Text(Item(hall, "stills", 1)), R"({"name":"sky","id":10})");
    EXPECT_EQ(hall->GetObj("scene")->GetInt("nextID"), 11);
    EXPECT_EQ(ReadFile("Demo/ASSET/SCENE/S_HALL/STILL/9.png"), "sky picture");
    EXPECT_EQ(ReadFile("Demo/ASSET/SCENE/S_HALL/STILL/10.png"), "sky picture");

    // A missing picture does not stop the copy.
    SJsonObj lost;
    // Belongs to no scene and has no 77.png; the entry is still added with the yard's next id, 3,
    // just without a picture.
    ASSERT_TRUE(lost.Parse(R"({"name":"lost","id":77})", nullptr));
    ASSERT_TRUE(CopySceneItems(project, yard, kSceneItemStill, "S_HALL", &lost));
    EXPECT_EQ(Item(yard, "stills", 1)->GetInt("id"), 3);
    EXPECT_FALSE(OsExists("Demo/ASSET/SCENE/S_YARD/STILL/3.png"));
}

TEST_F(SceneItemCopy, RefusalsChangeNothing) {
    SJsonObj* key = project.FindAsset("O_KEY");
    SJsonObj* label = Item(hall, "labels", 0);
    std::string hallBefore = Text(hall);
    std::string yardBefore = Text(yard);
    // 7 and -1 are no item kinds. The calls after them try a target that is no scene, a null item,
    // a copy within one scene and a null target.
    EXPECT_FALSE(CopySceneItems(project, hall, 7, "S_YARD", label));
    EXPECT_FALSE(CopySceneItems(project, hall, -1, "S_YARD", label));
    EXPECT_FALSE(CopySceneItems(project, key, kSceneItemLabel, "S_YARD", label));
    EXPECT_FALSE(CopySceneItems(project, hall, kSceneItemLabel, "S_YARD", nullptr));
    EXPECT_FALSE(CopySceneItems(project, hall, kSceneItemLabel, "S_HALL", label)) << "onto itself";
    EXPECT_FALSE(CopySceneItems(project, nullptr, kSceneItemLabel, "S_HALL", label));
    EXPECT_EQ(Text(hall), hallBefore);
    EXPECT_EQ(Text(yard), yardBefore);

    // Comes after the comparisons because it changes the hall itself. Handing out INT_MAX would
    // leave no value for the counter to step to, so the copy is refused.
    hall->GetObj("scene")->SetInt("nextID", INT_MAX);
    EXPECT_FALSE(CopySceneItems(project, hall, kSceneItemStill, "S_YARD", Item(yard, "stills", 0)))
        << "no id left";
}

TEST_F(SceneItemCopy, PlacedObjectsMatchByUidAndCounterReadsAtLeastOne) {
    SJsonObj* empty = project.FindAsset("S_EMPTY");
    SJsonObj* placed = Item(yard, "objects", 0);
    ASSERT_TRUE(CopySceneItems(project, empty, kSceneItemObject, "S_YARD", placed));
    // S_EMPTY starts without a usable counter, which then reads as 1: the object gets id 1 and the
    // counter becomes 2.
    EXPECT_EQ(Item(empty, "objects", 0)->GetInt("id"), 1);
    EXPECT_EQ(empty->GetObj("scene")->GetInt("nextID"), 2);
    ASSERT_TRUE(CopySceneItems(project, hall, kSceneItemObject, "S_YARD", placed));
    // The hall already places O_KEY, so its entry is replaced: the x of 40 comes from the yard,
    // the id 1 stays the hall's.
    EXPECT_EQ(hall->GetArray("objects")->GetCount(), 1);
    EXPECT_EQ(Item(hall, "objects", 0)->GetInt("x"), 40);
    EXPECT_EQ(Item(hall, "objects", 0)->GetInt("id"), 1);
}

} // namespace
