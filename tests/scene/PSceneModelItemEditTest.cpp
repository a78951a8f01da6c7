/*
 * Runs the item edits of PSceneModel on a small scene held as JSON text: adding, swapping,
 * deleting, selecting and moving items, importing stills from picture files and switching editing
 * modes. SceneItemEdit opens that scene again before each test, so edits to the model don't carry
 * over from one test to the next. Results are read back from the items, their JSON entries, the
 * still files and what the host recorded, such as nextId, shownMode and shotRefreshes. The tests
 * that loop over a table of cases use one model for the whole loop, so what one case leaves behind
 * is there for the next unless the loop resets it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SceneEditFixture.h"
#include "assets/AtlasPages.h"
#include "common/WritesFail.h"

namespace {

// Ids 1 to 7 are taken, and O_FRIEND and SIGN both name O_HERO as parent, which the deletion and
// group tests rely on. The wall is level, with both ends at y 30. The stills array starts empty,
// so the still tests can count from zero.
constexpr const char* kItemSceneText =
    R"({"objects": [{"uid": "O_HERO", "id": 1, "x": 100, "y": 100},
                    {"uid": "O_FRIEND", "id": 2, "parent": "O_HERO", "x": 5, "y": 5}],
        "labels": [{"name": "SIGN", "id": 3, "parent": "O_HERO"}],
        "doors": [{"name": "EXIT", "id": 4, "x": 10, "y": 10, "width": 50, "height": 40}],
        "shots": [{"name": "WIDE", "id": 5, "x": 640, "y": 360, "width": 1280}],
        "walls": [{"name": "WALL", "id": 6, "x": 20, "y": 30, "x2": 200, "y2": 30}],
        "bokehs": [{"name": "GLOW", "id": 7}],
        "stills": []})";

// The finders look the item up at each call instead of keeping a pointer, so a test can use them
// again after an edit has changed the item lists.
class SceneItemEdit : public SceneEditFixture {
protected:
    void SetUp() override {
        SceneEditFixture::SetUp();
        // The expected numbers below come from this size: the centre (640, 360), the last depth
        // row 720, and the picture size that counts as a full still.
        Open(kItemSceneText, 1280, 720);
    }
    Item* Hero() { return Find(PSceneModel::kKindObject, "O_HERO"); }
    Item* Friend() { return Find(PSceneModel::kKindObject, "O_FRIEND"); }
    Item* Sign() { return Find(PSceneModel::kKindLabel, "SIGN"); }
    Item* Shot() { return Find(PSceneModel::kKindShot, "WIDE"); }
};

} // namespace

// Each add must append its entry to the end of the array of its kind, with "name" as the first
// key, and use up exactly one id.
TEST_F(SceneItemEdit, NewItemsTakeTheCentreTheNextIdAndARow) {
    struct CASE {
        Item* (PSceneModel::*add)();
        int kind;
        const char* name;
        const char* array;
    };
    // Only kinds that can be added without an argument fit this table. Objects need a uid and
    // stills a picture file, so they have tests of their own.
    const CASE cases[] = {
        {&PSceneModel::AddLabel, PSceneModel::kKindLabel, "LABEL", "labels"},
        {&PSceneModel::AddDoor, PSceneModel::kKindDoor, "DOOR", "doors"},
        {&PSceneModel::AddShot, PSceneModel::kKindShot, "SHOT", "shots"},
        {&PSceneModel::AddWall, PSceneModel::kKindWall, "WALL", "walls"},
        {&PSceneModel::AddBokeh, PSceneModel::kKindBokeh, "BOKEH", "bokehs"},
    };
    int id = host.nextId;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Item* item = (model.*c.add)();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, c.kind);
        SJsonArray* array = Array(c.array);
        SJsonObj* entry = array->GetObjAt(array->GetCount() - 1);
        // Pointer equality: the item must hold the very entry that sits in the scene's array, not
        // a copy, or later edits through the item would miss the scene.
        EXPECT_EQ(entry, item->json);
        EXPECT_STREQ(entry->GetKeyAt(0), "name");
        EXPECT_STREQ(entry->GetString("name").GetText(), c.name);
        // The expected id goes up once per case, so it runs on across the kinds: all five draw
        // from the one counter in the host.
        EXPECT_EQ(entry->GetInt("id"), id++);
        EXPECT_EQ(entry->GetInt("x"), 640);
        EXPECT_EQ(entry->GetInt("y"), 360);
        EXPECT_EQ(entry->GetInt("width"), 100);
        EXPECT_EQ(entry->GetInt("height"), 100);
        ExpectInStep();
    }
    EXPECT_EQ(host.nextId, id);
    ExpectReloadsEqual();
}

// The scene from SetUp has to be cleared, along with the rows the host recorded for it, before
// another is opened. With a size of 0 by 0 the centre is (0, 0), while the width keeps its default
// of 100. The scene text has no "labels" array either, and adding must cope with that.
TEST_F(SceneItemEdit, ANewLabelOfAnEmptySceneSitsAtTheOrigin) {
    model.Clear(/*closing=*/false);
    host.rows.clear();
    Open("{}", 0, 0);
    Item* label = model.AddLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->json->GetInt("x"), 0);
    EXPECT_EQ(label->json->GetInt("y"), 0);
    EXPECT_EQ(label->json->GetInt("width"), 100);
}

TEST_F(SceneItemEdit, AnObjectIsAddedOnceWithItsAssetsOrigin) {
    // O_HERO is already in the scene, so the add is refused and the array keeps its two entries.
    ASSERT_EQ(model.AddObject("O_HERO"), nullptr);
    EXPECT_EQ(Array("objects")->GetCount(), 2);
    // O_FRIEND is in the scene: remove it, then add it back.
    model.DeleteItem(Friend());
    Item* item = model.AddObject("O_FRIEND");
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->json->GetKeyAt(0), "uid");
    // Adding the object back gives it a new id; it does not get its former id 2 again.
    EXPECT_EQ(item->id, 100);
    ExpectInStep();
    ExpectReloadsEqual();
}

// SIGN is at index 0 and the new labels at 1 and 2. After the swap, index 1 holds the second
// label, and deleting that one must leave the first at index 1. A delete that went by the position
// from before the swap would remove the wrong entry.
TEST_F(SceneItemEdit, SwappedLabelsDeleteTheRightEntry) {
    Item* first = model.AddLabel();
    Item* second = model.AddLabel();
    ASSERT_EQ(second->id, first->id + 1);
    EXPECT_TRUE(model.SwapLabels(first, second));
    ExpectInStep();
    EXPECT_EQ(Element("labels", 1)->GetInt("id"), second->id);
    const int kept = first->id;
    model.DeleteItem(second);
    ExpectInStep();
    ASSERT_EQ(Array("labels")->GetCount(), 2);
    EXPECT_EQ(Element("labels", 1)->GetInt("id"), kept);
    ExpectReloadsEqual();
}

// Refused are an item paired with itself, a null, an item of another kind, an empty uid and a uid
// that no object has. The valid swap comes last and puts O_FRIEND at index 0.
TEST_F(SceneItemEdit, SwapsRefuseWhatIsNotAPairOfTheKind) {
    Item* door = Find(PSceneModel::kKindDoor, "EXIT");
    EXPECT_FALSE(model.SwapLabels(Sign(), Sign()));
    EXPECT_FALSE(model.SwapLabels(Sign(), nullptr));
    EXPECT_FALSE(model.SwapLabels(Sign(), door));
    EXPECT_FALSE(model.SwapObjects("O_HERO", ""));
    EXPECT_FALSE(model.SwapObjects("O_HERO", "O_NOBODY"));
    EXPECT_TRUE(model.SwapObjects("O_HERO", "O_FRIEND"));
    EXPECT_STREQ(Element("objects", 0)->GetString("uid").GetText(), "O_FRIEND");
    ExpectInStep();
}

// The children outlive their parent: only their "parent" text becomes empty, and O_FRIEND is the
// one object left.
TEST_F(SceneItemEdit, DeletingAParentEmptiesTheReferencesToIt) {
    model.DeleteItem(Hero());
    EXPECT_STREQ(Sign()->json->GetString("parent").GetText(), "");
    EXPECT_STREQ(Friend()->json->GetString("parent").GetText(), "");
    EXPECT_EQ(Array("objects")->GetCount(), 1);
    ExpectInStep();
    ExpectReloadsEqual();
}

// The item being edited is the one deleted, so the model has to drop gridItem and the selection
// and fall back to scene mode. Otherwise both would still refer to an item that is gone.
TEST_F(SceneItemEdit, DeletingTheGridObjectLeavesGridEditing) {
    model.EnterGridEditing(Hero());
    model.DeleteItem(Hero());
    EXPECT_EQ(model.editMode, PSceneModel::kModeScene);
    EXPECT_EQ(model.gridItem, nullptr);
    EXPECT_EQ(model.selection.GetCount(), 0);
    ExpectInStep();
}

TEST_F(SceneItemEdit, WallEndsSnapWithinSixPixels) {
    struct CASE {
        int x, y;
        bool snaps;
    };
    // Ends at (20, 30) and (200, 30): 35 squared snaps, 36 does not.
    const CASE cases[] = {{25, 33, true},  {26, 30, false}, {20, 24, false},
                          {199, 35, true}, {205, 31, true}, {100, 30, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        VEC2 end{-1, -1};
        EXPECT_EQ(model.SnapToWallEnd(end, c.x, c.y, nullptr), c.snaps);
        if (c.snaps) {
            // Both ends have y 30, so this holds whichever end was taken, and it shows that the
            // starting -1 was overwritten.
            EXPECT_EQ(end.y, 30);
        }
        // The last argument names a wall to leave out. As the scene has no other, nothing can
        // snap, even at points that did just before.
        EXPECT_FALSE(model.SnapToWallEnd(end, c.x, c.y, Find(PSceneModel::kKindWall, "WALL")));
    }
}

// A still is stored without its clear border: 200 by 100 with a border of 10 becomes 180 by 80. A
// picture with nothing visible, a file that is no picture and a missing file must all be refused
// without using up an id.
TEST_F(SceneItemEdit, StillsAreCroppedToTheirVisiblePixels) {
    WriteBordered("small.png", 200, 100, 10);
    WriteBordered("whole.png", 1280, 720, 10);
    WriteBordered("clear.png", 30, 30, 15);
    MakeFile("text.png", "not a picture");
    struct CASE {
        const char* file;
        bool made;
        int x, y, w, h;
        bool full;
    };
    const VEC2 point{300, 200};
    // A picture as large as the scene ignores the given point: whole.png goes to (10, 10), the
    // offset of its visible part, so the pixels stay where they were in the full picture. It is
    // also the one case that reports full.
    const CASE cases[] = {{"small.png", true, 300, 200, 180, 80, false},
                          {"whole.png", true, 10, 10, 1260, 700, true},
                          {"clear.png", false, 0, 0, 0, 0, false},
                          {"text.png", false, 0, 0, 0, 0, false},
                          {"missing.png", false, 0, 0, 0, 0, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        const int next = host.nextId;
        // Starts as the opposite of the expected value, so the check passes only if AddStill
        // writes the flag, in the refused cases too.
        bool full = !c.full;
        Item* still = model.AddStill(Path(c.file).c_str(), &point, full);
        ASSERT_EQ(still != nullptr, c.made);
        EXPECT_EQ(full, c.full);
        if (!c.made) {
            EXPECT_EQ(host.nextId, next);
            continue;
        }
        EXPECT_EQ(still->id, next);
        EXPECT_EQ(still->json->GetInt("x"), c.x);
        EXPECT_EQ(still->json->GetInt("y"), c.y);
        EXPECT_EQ(still->json->GetInt("width"), c.w);
        EXPECT_EQ(still->json->GetInt("height"), c.h);
        SImage written;
        // The written file is named after the new id, and its picture must have the cropped size,
        // not the size of the source.
        ASSERT_TRUE(LoadPictureFile(
            (project.GetAssetStillFolder(kScene, false) + SString(next) + ".png").GetText(),
            written));
        EXPECT_EQ(written.width, c.w);
        EXPECT_EQ(written.height, c.h);
        EXPECT_NE(still->surface, nullptr);
    }
    ExpectInStep();
    ExpectReloadsEqual();
}

// The point is in view pixels and each further still steps by 4 of them, so at zoom 2 the stills
// land 2 scene units apart: (25, 30), (27, 32) and (29, 34). The first one is returned and has the
// focus, and the whole drop refreshes the shots once.
TEST_F(SceneItemEdit, DroppedStillsStepDiagonallyAndAreSelected) {
    model.EnterStillEditing();
    SStringArray files;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        WriteBordered(name, 40, 30, 0);
        files.Add(Path(name).c_str());
    }
    const VEC2 point{50, 60};
    model.cameraZoom = 2.0f;
    Item* first = model.AddStills(files, &point);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(model.selection.GetCount(), 3);
    EXPECT_EQ(model.focusItem, first);
    const std::vector<Item*> stills = ItemsOfKind(model, PSceneModel::kKindStill);
    ASSERT_EQ(stills.size(), 3u);
    EXPECT_EQ(stills[0], first);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stills[size_t(i)]->x, (50 + 4 * i) / 2);
        EXPECT_EQ(stills[size_t(i)]->y, (60 + 4 * i) / 2);
    }
    EXPECT_EQ(host.shotRefreshes, 1);
    // With no usable file in the list there is no first still to return, so the result is null.
    SStringArray none;
    none.Add(Path("missing.png").c_str());
    EXPECT_EQ(model.AddStills(none, &point), nullptr);
}

// Only the size follows the new picture: the still starts as 50 by 30 after cropping and ends as
// 300 by 200, at the same point and with the same id. A replacement that can't be loaded leaves
// the last good size.
TEST_F(SceneItemEdit, AReplacedStillKeepsItsPlaceAndId) {
    WriteBordered("small.png", 60, 40, 5);
    WriteBordered("large.png", 300, 200, 0);
    const VEC2 point{70, 80};
    bool full = false;
    Item* still = model.AddStill(Path("small.png").c_str(), &point, full);
    ASSERT_NE(still, nullptr);
    const int id = still->id;
    ASSERT_TRUE(model.ReplaceStillImage(still, Path("large.png").c_str()));
    EXPECT_EQ(still->json->GetInt("x"), 70);
    EXPECT_EQ(still->json->GetInt("y"), 80);
    EXPECT_EQ(still->json->GetInt("id"), id);
    EXPECT_EQ(still->json->GetInt("width"), 300);
    EXPECT_EQ(still->json->GetInt("height"), 200);
    EXPECT_FALSE(model.ReplaceStillImage(still, Path("missing.png").c_str()));
    EXPECT_EQ(still->width, 300);
}

TEST_F(SceneItemEdit, AFailedReplacementKeepsTheOldPicture) {
    WriteBordered("small.png", 60, 40, 0);
    WriteBordered("large.png", 300, 200, 0);
    bool full = false;
    Item* still = model.AddStill(Path("small.png").c_str(), nullptr, full);
    ASSERT_NE(still, nullptr);
    const std::string file = StillFile(still->id);
    const std::string before = ReadOs(file);
    // Without this check, two empty reads would compare equal below and the test would prove
    // nothing.
    ASSERT_FALSE(before.empty());
    {
        // The block keeps the failing writes to this one call; the file is compared after it ends.
        // Both the bytes and the width of 60 must survive, so the entry may not take the new size
        // when the picture couldn't be written.
        WritesFail fail;
        EXPECT_FALSE(model.ReplaceStillImage(still, Path("large.png").c_str()));
    }
    EXPECT_EQ(ReadOs(file), before);
    EXPECT_EQ(still->json->GetInt("width"), 60);
}

TEST_F(SceneItemEdit, ADeletedStillTakesItsReadOnlyFile) {
    WriteBordered("small.png", 60, 40, 0);
    bool full = false;
    Item* still = model.AddStill(Path("small.png").c_str(), nullptr, full);
    ASSERT_NE(still, nullptr);
    const std::string file = StillFile(still->id);
    // Windows refuses to delete a read-only file, so the model has to deal with the attribute
    // before the file can go.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    model.DeleteItem(still);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Array("stills")->GetCount(), 0);
    ExpectInStep();
}

// By default an object with cells, or with nothing at all, opens in grid editing, and one with
// only spots opens in path editing. The alternate flag picks the other of the two.
TEST_F(SceneItemEdit, EditingAnObjectOpensTheEditingItsContentSuits) {
    struct CASE {
        const char* content;
        bool alternate;
        int mode;
    };
    const CASE cases[] = {
        {"", false, PSceneModel::kModeGrid},
        {"", true, PSceneModel::kModePath},
        {"spots", false, PSceneModel::kModePath},
        {"spots", true, PSceneModel::kModeGrid},
        {"spots cells", false, PSceneModel::kModeGrid},
        {"cells", true, PSceneModel::kModePath},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.content) + (c.alternate ? " alternate" : ""));
        Item* hero = Hero();
        const std::string content = c.content;
        if (content.find("spots") != std::string::npos) model.AddSpot(hero, 1, 1, -1);
        if (content.find("cells") != std::string::npos) model.AddCell(hero, 1, 1);
        EXPECT_TRUE(model.EditItem(hero, c.alternate));
        EXPECT_EQ(model.editMode, c.mode);
        EXPECT_EQ(host.shownMode, c.mode);
        EXPECT_EQ(host.modeTitle, "O_HERO");
        EXPECT_EQ(host.modeNumber, "0");
        EXPECT_EQ(model.selection.GetCount(), 1);
        // Leaves the mode and empties the hero, since the next case uses the same object: a
        // leftover cell would turn the "spots" case into grid editing. Each loop removes the first
        // element until none are left.
        model.EnterSceneEditing();
        while (hero->paths[0].GetCount())
            model.RemoveSpot(hero->paths[0][0], /*rebuild=*/false);
        while (hero->grids[0].GetCount())
            model.RemoveCell(hero->grids[0][0], /*markModified=*/false);
    }
    // A label has neither path nor grid to open, so it is refused, as is null.
    EXPECT_FALSE(model.EditItem(Sign(), false));
    EXPECT_FALSE(model.EditItem(nullptr, false));
}

TEST_F(SceneItemEdit, GridEditingAddsTwoDepthKeysOnce) {
    model.EnterGridEditing(Hero());
    ASSERT_EQ(Hero()->depthCurve.GetCount(), 2);
    EXPECT_EQ(Hero()->depthCurve.keyRows[0], 0);
    // The second key sits at the scene height rounded down to a multiple of 16: 720 / 16 is 45,
    // and 45 * 16 is 720 again. Entering a second time finds the two keys and adds no more.
    EXPECT_EQ(Hero()->depthCurve.keyRows[1], 720 / 16 * 16);
    EXPECT_EQ(Hero()->json->GetArray("depths")->GetCount(), 2);
    model.EnterGridEditing(Hero());
    EXPECT_EQ(Hero()->depthCurve.GetCount(), 2);
    EXPECT_EQ(host.shownMode, PSceneModel::kModeGrid);
}

TEST_F(SceneItemEdit, EditingAShotFramesItAsTheGameCamera) {
    model.zoomStepMax = 100;
    struct CASE {
        int width;
        bool taken;
        float zoom;
        float ratio;
    };
    // The zoom is the view width over the shot's: 1280 / 640 = 2 and 1280 / 100 = 12.8. A shot of
    // 20000 would need less than 1 and stops at 1. The ratio stops at 1. Widths of zero or less
    // can't be divided by meaningfully and are refused, with zoom and ratio left as they were.
    const CASE cases[] = {{1280, true, 1.0f, 0.0f}, {640, true, 2.0f, 1.0f / 3.0f},
                          {100, true, 12.8f, 1.0f}, {20000, true, 1.0f, 0.0f},
                          {0, false, 1.0f, 0.0f},   {-5, false, 1.0f, 0.0f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.width);
        // Puts back the zoom and ratio of the case before, so that a refused shot can be seen to
        // change neither.
        model.cameraZoom = 1.0f;
        model.zoomRatio = 0;
        Shot()->width = c.width;
        EXPECT_EQ(model.EditItem(Shot(), false), c.taken);
        EXPECT_FLOAT_EQ(model.cameraZoom, c.zoom);
        EXPECT_FLOAT_EQ(model.zoomRatio, c.ratio);
        if (c.zoom == 1.0f) {
            EXPECT_EQ(model.cameraX, 0);
        }
    }
}

// A still can't be selected in scene editing, nor a label in still editing. Selecting the hero
// twice counts once. The focus stays on the first item selected and passes to the next when that
// one is dropped, and the host's title follows it. Changing the mode back empties the selection.
TEST_F(SceneItemEdit, SelectionFollowsTheModeAndTheFocusMoves) {
    WriteBordered("small.png", 20, 20, 0);
    bool full = false;
    Item* still = model.AddStill(Path("small.png").c_str(), nullptr, full);
    model.SelectItem(still, /*mark=*/true);
    EXPECT_EQ(model.selection.GetCount(), 0);
    model.SelectItem(Sign(), /*mark=*/true);
    model.SelectItem(Hero(), /*mark=*/true);
    model.SelectItem(Hero(), /*mark=*/true);
    ASSERT_EQ(model.selection.GetCount(), 2);
    EXPECT_EQ(model.focusItem, Sign());
    EXPECT_EQ(host.modeTitle, "SIGN");
    EXPECT_EQ(host.marked.size(), 2u);
    model.DeselectItem(Sign(), /*unmark=*/true);
    EXPECT_EQ(model.focusItem, Hero());
    EXPECT_EQ(host.modeTitle, "O_HERO");
    EXPECT_EQ(host.marked.count(Sign()), 0u);
    model.DeselectItem(Hero(), /*unmark=*/false);
    EXPECT_EQ(model.focusItem, nullptr);
    EXPECT_EQ(host.modeTitle, "");
    model.EnterStillEditing();
    EXPECT_EQ(host.modeTitle, "BACK");
    model.SelectItem(Sign(), /*mark=*/false);
    model.SelectItem(still, /*mark=*/false);
    ASSERT_EQ(model.selection.GetCount(), 1);
    EXPECT_EQ(model.selection[0], still);
    model.EnterSceneEditing();
    EXPECT_EQ(model.selection.GetCount(), 0);
}

TEST_F(SceneItemEdit, GroupsAndRootsFollowParents) {
    model.SelectItem(Friend(), /*mark=*/false);
    model.SelectGroups();
    EXPECT_TRUE(model.IsSelected(Hero()));
    // The label is the hero's child, and so no relative of the friend's: not
    // added.
    EXPECT_FALSE(model.IsSelected(Sign()));
    SArray<Item*> roots;
    // O_FRIEND is selected too but isn't a root, because its parent is also in the selection.
    EXPECT_TRUE(model.GetSelectionRoots(roots));
    ASSERT_EQ(roots.GetCount(), 1);
    EXPECT_EQ(roots[0], Hero());
    model.MoveSelection(3, -2);
    EXPECT_EQ(Hero()->json->GetInt("x"), 103);
    EXPECT_EQ(Hero()->json->GetInt("y"), 98);
    // Only the root is moved. The friend's stored position stays as it was, so it isn't shifted a
    // second time on top of its parent's move.
    EXPECT_EQ(Friend()->json->GetInt("x"), 5);
    EXPECT_EQ(host.shotRefreshes, 1);
}

// One coordinate of each end is checked: x goes from 20 to 21 and y2 from 30 to 32. Moving only
// the first end would change the wall's slope.
TEST_F(SceneItemEdit, WallsMoveBothEnds) {
    Item* wall = Find(PSceneModel::kKindWall, "WALL");
    model.SelectItem(wall, /*mark=*/false);
    model.MoveSelection(1, 2);
    EXPECT_EQ(wall->json->GetInt("x"), 21);
    EXPECT_EQ(wall->json->GetInt("y2"), 32);
}

TEST_F(SceneItemEdit, SelectionTogglesActInSceneEditingOnly) {
    struct CASE {
        const char* name;
        void (*act)(PSceneModel&);
        // Reads every value as an int, with a flag as 0 or 1, so one sum checks the amount and the
        // toggles alike.
        int (*read)(const SJsonObj*);
        int changed;
    };
    const CASE cases[] = {
        {"elevator", [](PSceneModel& m) { m.AdjustElevator(5); },
         [](const SJsonObj* o) { return o->GetInt("elevator"); }, 5},
        {"lock", [](PSceneModel& m) { m.ToggleLockSelected(); },
         [](const SJsonObj* o) { return int(o->GetBool("ideLocked")); }, 1},
        {"hide", [](PSceneModel& m) { m.ToggleHideSelected(); },
         [](const SJsonObj* o) { return int(o->GetBool("ideHidden")); }, 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // First the action runs in path editing, where it must change nothing, then in scene
        // editing with the hero selected. The hero keeps the changes from earlier cases, so it is
        // still locked when the hide case selects it.
        model.EnterPathEditing(Hero());
        const int before = c.read(Hero()->json);
        c.act(model);
        EXPECT_EQ(c.read(Hero()->json), before);
        model.EnterSceneEditing();
        model.SelectItem(Hero(), /*mark=*/false);
        c.act(model);
        EXPECT_EQ(c.read(Hero()->json), before + c.changed);
        model.ClearSelection(/*unmark=*/true);
    }
}

// At zoom 2 the 1280 by 720 view shows 640 by 360 scene units, with its corner at (100, 50). The
// shot takes that width and the view's centre, (420, 230). The label is selected as well but keeps
// its width, and without a shot in the selection the call returns false and marks nothing as
// modified.
TEST_F(SceneItemEdit, FittingShotsChangesShotsOnly) {
    model.SelectItem(Sign(), /*mark=*/false);
    EXPECT_FALSE(model.FitShotsToView());
    EXPECT_EQ(host.modified, 0);
    model.cameraZoom = 2.0f;
    model.cameraViewX = 200;
    model.cameraViewY = 100;
    model.SelectItem(Shot(), /*mark=*/false);
    EXPECT_TRUE(model.FitShotsToView());
    EXPECT_EQ(Shot()->json->GetInt("width"), 640);
    EXPECT_EQ(Shot()->json->GetInt("x"), 100 + 320);
    EXPECT_EQ(Shot()->json->GetInt("y"), 50 + 180);
    EXPECT_EQ(Sign()->json->GetInt("width"), 0);
    EXPECT_EQ(host.modified, 1);
}
