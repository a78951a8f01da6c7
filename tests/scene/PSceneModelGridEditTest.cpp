/*
 * Checks the editing operations of the scene model: adding, filling, moving and bridging grid
 * cells, editing path spots, renaming link targets, scaling, and copying and pasting items. Each
 * edit has to change the loaded items and the JSON document together, so tests look at both sides
 * and usually finish with the fixture's reload check. Bridge commands depend on state set
 * beforehand: grid editing is entered, two cells are selected, and focusCell decides the
 * direction. The fixture's host supplies ids and dialog answers and counts modifications, which
 * the tests read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SceneEditFixture.h"

namespace {

// The spots' x values 1, 2 and 3 serve as labels for their order, which Positions reads. Only the
// first spot has a name and only the last a speed, so a move can be seen to carry settings along.
constexpr const char* kGridSceneText =
    R"({"objects": [{"uid": "O_HERO", "id": 1, "x": 100, "y": 100,
                     "paths": [{"spots": [{"x": 1, "y": 1, "name": "A"}, {"x": 2, "y": 2},
                                          {"x": 3, "y": 3, "speed": 7}]}]}],
        "labels": [{"name": "SIGN", "id": 3}],
        "doors": [{"name": "EXIT", "id": 4}]})";

class SceneGridEdit : public SceneEditFixture {
protected:
    void SetUp() override {
        SceneEditFixture::SetUp();
        Open(kGridSceneText, 640, 480);
    }
    Item* Hero() { return Find(PSceneModel::kKindObject, "O_HERO"); }
    // The grid is looked up again at each call and follows currentGrid, without a range check of
    // its own.
    const SArray<Cell*>& Grid() { return Hero()->grids[size_t(Hero()->currentGrid)]; }
    // A closed ring of cells around the columns and rows 1 to side - 2.
    void AddRing(int side) {
        for (int i = 0; i < side; i++) {
            model.AddCell(Hero(), i, 0);
            model.AddCell(Hero(), i, side - 1);
            // The corners were already added by the two lines above. A ring of side 10 therefore
            // has 4 * 10 - 4 = 36 cells.
            if (i == 0 || i == side - 1) continue;
            model.AddCell(Hero(), 0, i);
            model.AddCell(Hero(), side - 1, i);
        }
    }
    // The last cell given ends up as focusCell, so SelectCells({a, b}) sets up a bridge from a to
    // b. Cells selected earlier stay selected, so call ClearCellSelection first when starting a
    // new pair.
    void SelectCells(std::initializer_list<Cell*> cells) {
        for (Cell* cell : cells) {
            cell->selected = true;
            model.focusCell = cell;
        }
    }
    // Lists the x of each spot on the first path in order, with a space after every number, the
    // last included.
    std::string Positions() {
        std::string text;
        for (int i = 0; i < Hero()->paths[0].GetCount(); i++)
            text += std::to_string(Hero()->paths[0][i]->x) + " ";
        return text;
    }
};

} // namespace

// The index is the quotient by 16, less one for any negative value: -17 / 16 is cut to -1 and
// becomes -2. Exact multiples move down as well, so -16 gives -2 and -32 gives -3.
TEST_F(SceneGridEdit, ScenePointsFallInCells) {
    const int cases[][2] = {{-32, -3}, {-17, -2}, {-16, -2}, {-15, -1}, {-1, -1},
                            {0, 0},    {15, 0},   {16, 1},   {31, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(PSceneModel::GetCellIndex(c[0]), c[1]);
    }
}

// Both axes run from -1024 to 1024 with the ends included. The count of 2 modifications matches
// the two accepted cells, so a refused position, a label or a null item leaves the scene
// unmodified.
TEST_F(SceneGridEdit, CellsAreAddedWithinTheMapOnly) {
    const int cases[][3] = {{1024, -1024, 1}, {1025, 0, 0}, {0, -1025, 0}, {-1024, 1024, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]));
        EXPECT_EQ(model.AddCell(Hero(), c[0], c[1]) != nullptr, c[2] == 1);
    }
    EXPECT_EQ(model.AddCell(Find(PSceneModel::kKindLabel, "SIGN"), 0, 0), nullptr);
    EXPECT_EQ(model.AddCell(nullptr, 0, 0), nullptr);
    EXPECT_EQ(host.modified, 2);
    ExpectReloadsEqual();
}

// With the document's list emptied, a cell in grid 3 needs entries 0 to 3, hence four. The empty
// ones must be written too, because a grid is identified by its place in the array.
TEST_F(SceneGridEdit, ACellInALaterGridGrowsTheGridsUpToIt) {
    Hero()->json->GetArray("grids")->Clear();
    Hero()->currentGrid = 3;
    ASSERT_NE(model.AddCell(Hero(), 2, 2), nullptr);
    EXPECT_EQ(Hero()->json->GetArray("grids")->GetCount(), 4);
    ExpectReloadsEqual();
}

// The ring's 36 cells enclose 8 * 8 = 64 places, which makes 100. The fill is all or nothing: when
// the region proves too large, no partial fill stays behind.
TEST_F(SceneGridEdit, FillingARingFillsItsInsideOnly) {
    AddRing(10);
    ASSERT_EQ(Grid().GetCount(), 36);
    EXPECT_TRUE(model.FillEmptyCells(Hero(), 4, 5));
    EXPECT_EQ(Grid().GetCount(), 100);
    EXPECT_EQ(Hero()->json->GetArray("grids")->GetObjAt(0)->GetArray("cells")->GetCount(), 100);
    // On an occupied place nothing is added, and that is a success.
    EXPECT_TRUE(model.FillEmptyCells(Hero(), 4, 5));
    EXPECT_EQ(Grid().GetCount(), 100);
    // Outside the ring the region is open: too large, nothing added.
    EXPECT_FALSE(model.FillEmptyCells(Hero(), 20, 20));
    EXPECT_EQ(Grid().GetCount(), 100);
    ExpectReloadsEqual();
}

// The three far cells stay in the grid although they lie outside the range AddCell accepts.
// Filling must skip them when it marks occupied places. The total is those 3, the ring's 12 and
// the 2 * 2 inside.
TEST_F(SceneGridEdit, CellsBeyondTheMapAreNeitherMarkedNorFilled) {
    SetScene(R"({"objects": [{"uid": "O_HERO", "grids": [{"cells": [
        {"col": 5000, "row": 0}, {"col": -5000, "row": -5000}, {"col": 0, "row": 1030}]}]}]})");
    Reload();
    AddRing(4);
    EXPECT_TRUE(model.FillEmptyCells(Hero(), 1, 1));
    EXPECT_EQ(Grid().GetCount(), 3 + 12 + 4);
    EXPECT_FALSE(model.FillEmptyCells(Hero(), 5000, 0));
}

// Cell b has bridges to both neighbours, and each neighbour has one back. Removing b must empty
// a's list and also the text in a's JSON, or the next load would read a token for a cell that is
// gone.
TEST_F(SceneGridEdit, RemovedCellsTakeTheBridgesToThem) {
    model.EnterGridEditing(Hero());
    Cell* a = model.AddCell(Hero(), 0, 0);
    Cell* b = model.AddCell(Hero(), 3, 0);
    Cell* c = model.AddCell(Hero(), 6, 0);
    SelectCells({a, b});
    ASSERT_TRUE(model.AddBridge(/*oneWay=*/false));
    model.ClearCellSelection();
    SelectCells({c, b});
    ASSERT_TRUE(model.AddBridge(/*oneWay=*/false));
    EXPECT_TRUE(model.RemoveCell(b, /*markModified=*/true));
    EXPECT_EQ(a->bridges.GetCount(), 0);
    EXPECT_STREQ(a->json->GetString("bridge").GetText(), "");
    EXPECT_EQ(Grid().GetCount(), 2);
    ExpectReloadsEqual();
}

// However a bridge came, loaded (twice over, or to its own cell), added or
// pasted with a copied cell, it goes with the cell it leads to.
TEST_F(SceneGridEdit, EveryBridgeToARemovedCellGoesWithIt) {
    // A token packs both cell coordinates into one number, 65537 being 1 * 65536 + 1. The rows
    // cover a duplicate token, a cell bridged to itself, and bridges from both sides. firstKept is
    // 1 only where the first cell's bridge to itself outlives the removal of the cell at 1, 1.
    struct CASE {
        const char* first;  // "bridge" of the cell at 0, 0
        const char* second; // "bridge" of the cell at 2, 2
        int firstKept;
    };
    // 65537 is the cell at 1, 1 and 0 the cell at 0, 0.
    const CASE cases[] = {{"65537", "", 0},
                          {"65537,65537", "", 0},
                          {"0,65537", "", 1},
                          {"65537", "65537", 0},
                          {"", "65537,0", 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        model.Clear(/*closing=*/false);
        Open(std::string(R"({"objects": [{"uid": "O_HERO", "id": 1, "grids": [{"cells": [)"
                         R"({"col": 0, "row": 0, "bridge": ")") +
                 c.first + R"("}, {"col": 1, "row": 1}, {"col": 2, "row": 2, "bridge": ")" +
                 c.second + R"("}]}]}]})",
             640, 480);
        model.EnterGridEditing(Hero());
        ASSERT_EQ(Grid().GetCount(), 3);
        Cell* first = Grid()[0];
        Cell* last = Grid()[2];
        ASSERT_TRUE(model.RemoveCell(Grid()[1], /*markModified=*/true));
        EXPECT_EQ(first->bridges.GetCount(), c.firstKept);
        // Only the last case leaves one here, the bridge to the first cell, which goes with the
        // next removal.
        EXPECT_LE(last->bridges.GetCount(), 1);
        ExpectReloadsEqual();
        ASSERT_TRUE(model.RemoveCell(first, /*markModified=*/true));
        EXPECT_EQ(last->bridges.GetCount(), 0);
        ExpectReloadsEqual();
        model.EnterSceneEditing();
    }
    model.EnterGridEditing(Hero());
    Cell* source = model.AddCell(Hero(), 4, 4);
    Cell* target = model.AddCell(Hero(), 6, 4);
    SelectCells({source, target});
    ASSERT_TRUE(model.AddBridge(/*oneWay=*/true));
    // No AddBridge call ever names the copy; its bridge arrives with the copied cell. Removing the
    // source must leave that bridge alone, and removing the target must still find it.
    Cell* copy = model.AddCellCopy(Hero(), source);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->bridges.GetCount(), 1);
    ASSERT_TRUE(model.RemoveCell(source, /*markModified=*/true));
    ASSERT_TRUE(model.RemoveCell(target, /*markModified=*/true));
    EXPECT_EQ(copy->bridges.GetCount(), 0);
    ExpectReloadsEqual();
}

// A one-way bridge is stored only in the cell it starts from, with its direction flag set. While
// the two cells are joined, a second bridge of either type is refused. Reversing therefore means
// clearing first; both cells stay selected and only focusCell changes.
TEST_F(SceneGridEdit, BridgesRunTowardTheLastSelectedCell) {
    model.EnterGridEditing(Hero());
    Cell* a = model.AddCell(Hero(), 0, 0);
    Cell* b = model.AddCell(Hero(), 2, 0);
    EXPECT_FALSE(model.AddBridge(/*oneWay=*/true));
    SelectCells({a, b});
    ASSERT_TRUE(model.AddBridge(/*oneWay=*/true));
    ASSERT_EQ(a->bridges.GetCount(), 1);
    EXPECT_EQ(a->bridges[0], b);
    EXPECT_TRUE(a->bridgeDirs[0]);
    EXPECT_EQ(b->bridges.GetCount(), 0);
    EXPECT_FALSE(model.AddBridge(/*oneWay=*/true));
    EXPECT_FALSE(model.AddBridge(/*oneWay=*/false));
    model.focusCell = a;
    model.ClearBridges();
    ASSERT_TRUE(model.AddBridge(/*oneWay=*/true));
    EXPECT_EQ(b->bridges.GetCount(), 1);
    EXPECT_EQ(a->bridges.GetCount(), 0);
    ExpectReloadsEqual();
}

// Cell d is not selected, yet its bridge to a must go as well: clearing covers bridges that lead
// to the selected cells, not just those stored in them. With nothing selected the call reports
// false.
TEST_F(SceneGridEdit, ClearingBridgesOfThreeCellsEmptiesEveryBridgeToThem) {
    model.EnterGridEditing(Hero());
    Cell* a = model.AddCell(Hero(), 0, 0);
    Cell* b = model.AddCell(Hero(), 2, 0);
    Cell* c = model.AddCell(Hero(), 4, 0);
    Cell* d = model.AddCell(Hero(), 6, 0);
    const std::pair<Cell*, Cell*> pairs[] = {{a, b}, {b, c}, {d, a}};
    for (const auto& [from, to] : pairs) {
        model.ClearCellSelection();
        SelectCells({from, to});
        ASSERT_TRUE(model.AddBridge(false));
    }
    model.ClearCellSelection();
    EXPECT_FALSE(model.ClearBridges());
    SelectCells({a, b, c});
    EXPECT_TRUE(model.ClearBridges());
    for (Cell* cell : {a, b, c, d})
        EXPECT_EQ(cell->bridges.GetCount(), 0);
    ExpectReloadsEqual();
}

// One step to the right puts the first cell on the unselected one at column 1, which gives way.
// The cell at column 1024 would land on 1025, outside the map, and is removed. It was also the
// focus, so focusCell must be reset rather than keep pointing at a removed cell.
TEST_F(SceneGridEdit, MovedCellsReplaceUnselectedOnesAndLeaveTheMap) {
    model.EnterGridEditing(Hero());
    Cell* moved = model.AddCell(Hero(), 0, 0);
    model.AddCell(Hero(), 1, 0);
    Cell* edge = model.AddCell(Hero(), 1024, 5);
    SelectCells({moved, edge});
    model.MoveSelection(1, 0);
    ASSERT_EQ(Grid().GetCount(), 1);
    EXPECT_EQ(Grid()[0], moved);
    EXPECT_EQ(moved->json->GetInt("col"), 1);
    EXPECT_EQ(model.focusCell, nullptr);
    ExpectReloadsEqual();
}

// Only the cell at 4, 0 moves, to 4, 3. The resting cell's JSON names its partner by place, so it
// has to be rewritten although that cell did not move. The count in memory would not reveal a
// stale token; the reload check is there for that.
TEST_F(SceneGridEdit, ABridgeToAMovedCellIsWrittenWithItsNewPlace) {
    model.EnterGridEditing(Hero());
    Cell* from = model.AddCell(Hero(), 0, 0);
    Cell* to = model.AddCell(Hero(), 4, 0);
    SelectCells({from, to});
    ASSERT_TRUE(model.AddBridge(/*oneWay=*/false));
    from->selected = false;
    model.MoveSelection(0, 3);
    ASSERT_EQ(from->bridges.GetCount(), 1);
    ExpectReloadsEqual();
}

// This works only in grid editing, so the first call fails. The point 40, -1 lies in column 2, row
// -1, and the position snaps to that cell's centre: 2 * 16 + 8 = 40 and -16 + 8 = -8. The cell is
// created if absent. The point 16 * 1025 falls in column 1025, beyond the map.
TEST_F(SceneGridEdit, TheDefaultPositionMovesToACell) {
    EXPECT_FALSE(model.SetDefaultPositionAtCell(40, 40));
    model.EnterGridEditing(Hero());
    EXPECT_TRUE(model.SetDefaultPositionAtCell(40, -1));
    EXPECT_EQ(Hero()->json->GetInt("x"), 40);
    EXPECT_EQ(Hero()->json->GetInt("y"), -8);
    EXPECT_NE(Hero()->FindCell(0, 2, -1), nullptr);
    EXPECT_FALSE(model.SetDefaultPositionAtCell(16 * 1025, 0));
}

// The links are set in memory only, so the new names found in the JSON were written there by the
// renames. One cell sits in grid 0 and the other in grid 5, the current one, and both are reached.
// Matching is by exact case: the target "exit" keeps its name, unlike a parent name, which is
// found in any case.
TEST_F(SceneGridEdit, RenamesFollowInTheLinksOfEveryGrid) {
    Cell* first = model.AddCell(Hero(), 0, 0);
    Hero()->currentGrid = 5;
    Cell* later = model.AddCell(Hero(), 1, 1);
    first->EditEvents().links[size_t(Cell::kSelectLabel)].target = "SIGN";
    later->EditEvents().links[size_t(Cell::kUseLabel)].secondTarget = "SIGN";
    later->EditEvents().links[size_t(Cell::kSelectDoor)].target = "EXIT";
    first->EditEvents().links[size_t(Cell::kSelectDoor)].target = "exit";
    model.RenameLabelInCells("SIGN", "BOARD");
    model.RenameDoorInCells("EXIT", "GATE");
    EXPECT_STREQ(first->json->GetObj("linkSelLabel")->GetString("label").GetText(), "BOARD");
    EXPECT_STREQ(later->json->GetObj("linkUseLabel")->GetString("label").GetText(), "BOARD");
    EXPECT_STREQ(later->json->GetObj("linkSelDoor")->GetString("door").GetText(), "GATE");
    EXPECT_STREQ(first->GetEvents().links[size_t(Cell::kSelectDoor)].target.GetText(), "exit");
}

// Answers are limited to 0 through 400, and text that is no number counts as 0. Each accepted
// answer leaves two depth keys of equal value, so the scale is the same over the whole scene. A
// dismissed dialog or an empty selection returns false.
TEST_F(SceneGridEdit, TheScaleAnswerIsClampedAndGivenToEverySelectedObject) {
    model.SelectItem(Hero(), /*mark=*/false);
    host.answered = false;
    EXPECT_FALSE(model.ResizeScale());
    EXPECT_EQ(host.askedText, "400");
    host.answered = true;
    struct CASE {
        const char* answer;
        int scale;
    };
    // Keep 150 last: the proposal checked after the loop is the scale this case leaves behind.
    const CASE cases[] = {{"500", 400}, {"abc", 0}, {"-3", 0}, {"150", 150}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.answer);
        host.answer = c.answer;
        ASSERT_TRUE(model.ResizeScale());
        EXPECT_EQ(host.askedCaption, "Scale (0%-400%) Ctrl+Shift+Wheel");
        SJsonArray* depths = Hero()->json->GetArray("depths");
        ASSERT_EQ(depths->GetCount(), 2);
        for (int k = 0; k < 2; k++)
            EXPECT_EQ(depths->GetObjAt(k)->GetInt("a"), c.scale);
    }
    host.answered = false;
    EXPECT_FALSE(model.ResizeScale());
    // The proposal is the largest scale of the first selected object.
    EXPECT_EQ(host.askedText, "150");
    model.ClearSelection(false);
    EXPECT_FALSE(model.ResizeScale());
}

// An index inserts before the spot now at that place, and one past the end, such as 99, appends.
TEST_F(SceneGridEdit, SpotsAreInsertedAndRemovedInStepWithTheDocument) {
    model.EnterPathEditing(Hero());
    Spot* middle = model.AddSpot(Hero(), 9, 9, 1);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(Hero()->paths[0][1], middle);
    model.AddSpot(Hero(), 10, 10, 99);
    EXPECT_EQ(Positions(), "1 9 2 3 10 ");
    ExpectReloadsEqual();
    EXPECT_TRUE(model.RemoveSpot(middle, /*rebuild=*/true));
    EXPECT_EQ(Positions(), "1 2 3 10 ");
    EXPECT_EQ(Hero()->json->GetArray("paths")->GetObjAt(0)->GetArray("spots")->GetCount(), 4);
    ExpectReloadsEqual();
}

// The argument is a step that wraps around the path: -1 takes the first spot to the last place,
// and 1 from there brings it back to the first. A step of 0, or no selected spot, returns false.
// The coordinates belong to the places, so the moved spot takes x 3 while its name goes with it.
TEST_F(SceneGridEdit, AMovedSpotTakesItsSettingsAndLeavesThePositions) {
    model.EnterPathEditing(Hero());
    Spot* first = Hero()->paths[0][0];
    EXPECT_FALSE(model.MoveSelectedSpot(-1));
    first->selected = true;
    EXPECT_FALSE(model.MoveSelectedSpot(0));
    ASSERT_TRUE(model.MoveSelectedSpot(-1));
    EXPECT_EQ(Positions(), "1 2 3 ");
    EXPECT_EQ(Hero()->paths[0][2], first);
    EXPECT_STREQ(first->name.GetText(), "A");
    SJsonArray* spots = Hero()->json->GetArray("paths")->GetObjAt(0)->GetArray("spots");
    EXPECT_STREQ(spots->GetObjAt(2)->GetString("name").GetText(), "A");
    EXPECT_EQ(spots->GetObjAt(2)->GetInt("x"), 3);
    ExpectReloadsEqual();
    ASSERT_TRUE(model.MoveSelectedSpot(1));
    EXPECT_EQ(Hero()->paths[0][0], first);
}

// The original is deleted before the paste, so the picture has to come from what CopyItems stored
// and not from the still in the scene. The width of 30 confirms that the pasted file holds the
// same picture.
TEST_F(SceneGridEdit, ACopiedStillIsPastedWithItsPictureUnderANewId) {
    WriteBordered("pic.png", 30, 20, 0);
    model.EnterStillEditing();
    bool full = false;
    Item* still = model.AddStill(Path("pic.png").c_str(), nullptr, full);
    ASSERT_NE(still, nullptr);
    const std::string before = ReadOs(StillFile(still->id));
    model.SelectItem(still, false);
    model.CopyItems();
    model.DeleteItem(still);
    model.PasteItems();
    const std::vector<Item*> stills = ItemsOfKind(model, PSceneModel::kKindStill);
    ASSERT_EQ(stills.size(), 1u);
    EXPECT_EQ(stills[0]->id, host.nextId - 1);
    SImage pasted;
    ASSERT_TRUE(pasted.LoadFromMemory(
        reinterpret_cast<const uint8_t*>(ReadOs(StillFile(stills[0]->id)).data()),
        int(ReadOs(StillFile(stills[0]->id)).size())));
    EXPECT_EQ(pasted.width, 30);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(model.selection.GetCount(), 1);
    ExpectInStep();
    ExpectReloadsEqual();
}

// An object is unique in a scene by its uid, so the first paste skips O_HERO and adds only a
// second label. In the emptied scene both entries are pasted and take the last two ids handed out,
// which is why the object's id is at least nextId - 2.
TEST_F(SceneGridEdit, AnObjectPastesOnlyWhereTheSceneLacksIt) {
    model.SelectItem(Hero(), /*mark=*/true);
    model.SelectItem(Find(PSceneModel::kKindLabel, "SIGN"), /*mark=*/true);
    model.CopyItems();
    EXPECT_STREQ(model.clipJson.GetString("scene").GetText(), "S_HOME");
    model.PasteItems();
    EXPECT_EQ(Array("objects")->GetCount(), 1);
    EXPECT_EQ(Array("labels")->GetCount(), 2);
    EXPECT_EQ(host.marked.size(), 1u);
    ExpectInStep();
    // Into another scene: the clipboard outlives the scene.
    model.Clear(/*closing=*/false);
    host.rows.clear();
    Open(R"({"labels": []})", 640, 480);
    model.PasteItems();
    ASSERT_NE(Hero(), nullptr);
    // Copied in selection order, which is by identity: a new id either way.
    EXPECT_GE(Hero()->id, host.nextId - 2);
    EXPECT_EQ(Hero()->paths[0].GetCount(), 3);
    ExpectInStep();
    ExpectReloadsEqual();
}

// The entries are written by hand to vary what a copy would hold: a type given as text, a uid that
// yields no object, a still without picture data and a type of 42. The still is added all the
// same, but no picture file appears under its id.
TEST_F(SceneGridEdit, ClipboardEntriesOfAnotherSceneAreReadWithCare) {
    SJsonArray* copied = model.clipJson.GetArray("items");
    copied->AddObj(-1)->Parse(R"({"type": "1", "uid": "O_FRIEND"})", nullptr);
    copied->AddObj(-1)->Parse(R"({"type": 0, "uid": "O_NOBODY"})", nullptr);
    copied->AddObj(-1)->Parse(R"({"type": 6, "id": 55, "width": 4, "height": 4})", nullptr);
    copied->AddObj(-1)->Parse(R"({"type": 42, "name": "ODD"})", nullptr);
    model.PasteItems();
    EXPECT_NE(Find(PSceneModel::kKindObject, "O_FRIEND"), nullptr);
    EXPECT_EQ(Find(PSceneModel::kKindObject, "O_NOBODY"), nullptr);
    const std::vector<Item*> stills = ItemsOfKind(model, PSceneModel::kKindStill);
    ASSERT_EQ(stills.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(StillFile(stills[0]->id)));
    ExpectInStep();
    ExpectReloadsEqual();
}

// A token naming an empty place, or no place at all, leaves the document on load:
// kept there, a cell added at that place later would be bridged on the next load.
TEST_F(SceneGridEdit, BridgeTokensDroppedOnLoadLeaveTheDocument) {
    // Tokens and direction flags are paired by position, so a dropped token must take its own flag
    // along. From "196611,65537" with "1,0" the second token stays and keeps its 0; removing the
    // token alone would hand it the 1 and turn the bridge one-way.
    struct CASE {
        const char* bridge;
        const char* dirBridge;
        const char* keptBridge;
        const char* keptDirBridge;
    };
    // The cell at 0, 0 bridged toward 1, 1 (65537) and the empty place 3, 3 (196611).
    const CASE cases[] = {{"65537", "1", "65537", "1"},
                          {"196611", "1", "", ""},
                          {"65537,x,196611", "1,0,1", "65537", "1"},
                          {"196611,65537", "1,0", "65537", "0"},
                          {"x", "", "", ""}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.bridge);
        model.Clear(/*closing=*/false);
        Open(std::string(R"({"objects": [{"uid": "O_HERO", "id": 1, "grids": [{"cells": [)"
                         R"({"col": 0, "row": 0, "bridge": ")") +
                 c.bridge + R"(", "dirBridge": ")" + c.dirBridge +
                 R"("}, {"col": 1, "row": 1}]}]}]})",
             640, 480);
        ASSERT_EQ(Grid().GetCount(), 2);
        SJsonObj* first = Array("objects")
                              ->GetObjAt(0)
                              ->GetArray("grids")
                              ->GetObjAt(0)
                              ->GetArray("cells")
                              ->GetObjAt(0);
        EXPECT_STREQ(first->GetString("bridge").GetText(), c.keptBridge);
        EXPECT_STREQ(first->GetString("dirBridge").GetText(), c.keptDirBridge);
        model.EnterGridEditing(Hero());
        // Fills the place the dropped token named. Had 196611 stayed in the document, the reload
        // check would now find a bridge that the items in memory lack.
        ASSERT_NE(model.AddCell(Hero(), 3, 3), nullptr);
        ExpectReloadsEqual();
        model.EnterSceneEditing();
    }
}
