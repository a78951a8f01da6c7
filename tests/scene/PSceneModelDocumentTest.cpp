/*
 * Checks that scene items survive the trip from a scene's JSON to records and back, along with
 * bridges, copies, spots and animation previews. A typical test sets or loads a scene text, lets
 * the model build its items, and then reads the records, or saves them and reads the JSON. Records
 * point at their JSON elements: a save without a target writes in place, while a save into a given
 * object makes a copy that can be pasted. Items load kind by kind with objects first, whatever the
 * order in the text, and the tests rely on that when they pick items by index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SceneModelFixture.h"
#include "graphics/SSurface.h"
#include "project/ObjectQueries.h"

namespace {

using Item = PSceneModel::_PItem;
using Cell = PSceneModel::_PCell;

class SceneDocument : public SceneModelFixture {
protected:
    // Loads one item of each of the seven kinds. It returns void because the fatal gtest
    // assertions can only be used in such functions.
    void LoadFixture() {
        SetSceneFile("scene/EveryKind.json");
        model.LoadItems(/*imagesOnly=*/false);
        ASSERT_EQ(model.items.GetCount(), 7);
    }
    // Looked up on every call, so it gives the current record after a reload; a pointer kept from
    // before may not.
    Item* Hero() { return model.items[0]; }
    // The cells of the grid as "col,row" in list order.
    static std::string Places(const Item* item, int grid) {
        // Each cell adds a trailing space, so expected texts end in one too.
        std::string places;
        for (int i = 0; i < item->grids[grid].GetCount(); i++)
            places += std::to_string(item->grids[grid][i]->col) + "," +
                      std::to_string(item->grids[grid][i]->row) + " ";
        return places;
    }
};

} // namespace

TEST_F(SceneDocument, ItemsLoadKindByKindWithARowForAllButStills) {
    LoadFixture();
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6};
    const char* names[] = {"O_HERO", "SIGN", "EXIT", "WIDE", "WALL", "GLOW", "STILL"};
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.items[i]->kind, kinds[i]);
        EXPECT_STREQ(model.items[i]->name.GetText(), names[i]);
        EXPECT_EQ(model.items[i]->id, i + 1);
    }
    // The still is the seventh item and gets no row, so row i and item i match for the first six.
    ASSERT_EQ(host.rows.size(), 6u);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(host.rows[size_t(i)].kind, i);
        EXPECT_EQ(host.rows[size_t(i)].name, names[i]);
        EXPECT_EQ(host.rows[size_t(i)].item, model.items[i]);
    }
}

TEST_F(SceneDocument, TheFixtureLoadsSavesAndLoadsEqual) {
    LoadFixture();
    SaveAll();
    const std::string saved = SceneText();
    std::vector<std::string> copies;
    // The copies capture each record's content apart from the scene text, so a value lost in
    // loading shows up per item and not only as a difference in the whole document.
    for (int i = 0; i < model.items.GetCount(); i++)
        copies.push_back(CopyText(model.items[i]));
    Reload();
    ASSERT_EQ(model.items.GetCount(), 7);
    for (int i = 0; i < model.items.GetCount(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CopyText(model.items[i]), copies[size_t(i)]);
    }
    // A second save must give the same text as the first: whatever saving normalizes, such as
    // default names written empty, has to settle after one pass.
    SaveAll();
    EXPECT_EQ(SceneText(), saved);
}

TEST_F(SceneDocument, ObjectKeysLoad) {
    LoadFixture();
    const Item* hero = Hero();
    EXPECT_STREQ(hero->tags[0].GetText(), "hero");
    EXPECT_STREQ(hero->tags[3].GetText(), "last");
    EXPECT_EQ(hero->visible, 1);
    EXPECT_EQ(hero->x, 100);
    EXPECT_EQ(hero->y, 200);
    EXPECT_EQ(hero->elevator, 2);
    EXPECT_TRUE(hero->elevatorScale);
    EXPECT_EQ(hero->parallax, 80);
    EXPECT_STREQ(hero->blend.GetText(), "Addition");
    EXPECT_EQ(hero->angle, 15);
    EXPECT_EQ(hero->speedY, -4);
    EXPECT_FALSE(hero->cheatAllowed);
    EXPECT_TRUE(hero->ideLocked);
    EXPECT_TRUE(hero->ideVisible);
    EXPECT_TRUE(hero->light);
    EXPECT_EQ(hero->lightDiffuse, 65280);
    EXPECT_EQ(hero->lightDist, 300);
    EXPECT_EQ(hero->pathInfo[0].spline, 1);
    EXPECT_EQ(hero->pathInfo[0].zoom, 1);
    EXPECT_EQ(hero->pathInfo[0].loop, 2);
    EXPECT_EQ(hero->pathInfo[2].speed, 5);
    ASSERT_EQ(hero->paths[0].GetCount(), 3);
    // SPOT is the default name of a spot; saving writes it as an empty string.
    EXPECT_STREQ(hero->paths[0][0]->name.GetText(), "SPOT");
    EXPECT_STREQ(hero->paths[0][1]->name.GetText(), "START");
    EXPECT_EQ(hero->paths[0][1]->pause, 2);
    EXPECT_EQ(hero->paths[0][1]->zoom, 150);
    EXPECT_EQ(hero->paths[2][0]->x, -1);
    ASSERT_EQ(hero->depthCurve.GetCount(), 3);
    EXPECT_FALSE(hero->depthCurve.aDefined[1]);
    EXPECT_EQ(hero->depthCurve.bValues[1], 200);
    // The object asset's anchor, from its own settings.
    int origin[2] = {};
    // The expected anchor comes from the project's own lookup, so the test keeps holding when the
    // asset's settings change.
    ASSERT_TRUE(GetObjectPosition(project.FindObject("O_HERO"), origin));
    EXPECT_EQ(hero->originX, origin[0]);
    EXPECT_EQ(hero->originY, origin[1]);
    EXPECT_NE(hero->surface, nullptr);
}

TEST_F(SceneDocument, LabelDoorAndStillKeysLoad) {
    LoadFixture();
    const Item* sign = model.items[1];
    EXPECT_STREQ(sign->parent.GetText(), "O_HERO");
    EXPECT_EQ(sign->width, 100);
    EXPECT_STREQ(sign->title[0].GetText(), "Hello");
    EXPECT_STREQ(sign->text[0].GetText(), "World");
    EXPECT_STREQ(sign->placement.GetText(), "hud a");
    EXPECT_EQ(sign->size, 12);
    EXPECT_STREQ(sign->color.GetText(), "RED");
    EXPECT_STREQ(sign->align.GetText(), "Left");
    EXPECT_TRUE(sign->disabled);
    EXPECT_FALSE(sign->ideVisible);
    EXPECT_EQ(model.items[4]->x2, 40);
    EXPECT_TRUE(model.items[5]->hud);
    const Item* still = model.items[6];
    EXPECT_EQ(still->width, 32);
    EXPECT_EQ(still->elevator, 3);
    EXPECT_EQ(still->surface, nullptr); // no picture in STILL\7.png
}

TEST_F(SceneDocument, GridsKeepTheirCellsInRowThenColumnOrder) {
    LoadFixture();
    // Rows decide first and columns second: -1,0 comes before 2,3 because row 0 is above row 3.
    EXPECT_EQ(Places(Hero(), 0), "-3,-2 -1,0 2,3 ");
    EXPECT_EQ(Places(Hero(), 1), "-3,-2 5,2 ");
    // The arguments are grid, column, row. Swapping column and row finds nothing here, and grid 8
    // is one past the last of the eight, which gives null instead of an access out of range.
    EXPECT_EQ(Hero()->FindCell(0, 2, 3), Hero()->grids[0][2]);
    EXPECT_EQ(Hero()->FindCell(0, 3, 2), nullptr);
    EXPECT_EQ(Hero()->FindCell(8, 2, 3), nullptr);
}

TEST_F(SceneDocument, CellKeysLoad) {
    LoadFixture();
    const Cell* first = Hero()->grids[0][0];
    EXPECT_STREQ(first->name.GetText(), "CELL");
    EXPECT_EQ(first->speedFactorX, 100);
    EXPECT_EQ(first->scaleFactor, 200);
    EXPECT_FALSE(first->IsPlain());
    const Cell* door = Hero()->grids[0][1];
    EXPECT_STREQ(door->name.GetText(), "DOOR_CELL");
    EXPECT_TRUE(door->event);
    EXPECT_STREQ(door->flag.GetText(), "3");
    EXPECT_STREQ(door->walkAnimDirs.GetText(), "LEFT,RIGHT");
    EXPECT_STREQ(door->enterPos.GetText(), "FROM");
    EXPECT_STREQ(door->GetEvents().enterScenes[0].GetText(), "S_OTHER");
    EXPECT_STREQ(door->GetEvents().enterAnim.GetText(), "WAVE");
    EXPECT_FALSE(door->HasNoEnterLink());
    const CELL_LINK& select = door->GetEvents().links[Cell::kSelectObject];
    EXPECT_STREQ(select.target.GetText(), "O_FRIEND");
    EXPECT_STREQ(select.puzzle.GetText(), "#P1");
    EXPECT_EQ(select.tolerance, 2);
    EXPECT_STREQ(select.dir.GetText(), "FRONT");
    EXPECT_STREQ(door->GetEvents().links[Cell::kUse].secondTarget.GetText(), "O_FRIEND");
    const Cell* last = Hero()->grids[0][2];
    EXPECT_FALSE(last->walkable);
    EXPECT_TRUE(last->magnet);
    EXPECT_EQ(last->speedFactorY, 250);
    // The comparison with the default is case-sensitive: "cell" is a name of its own and is saved
    // as it stands, while "CELL" is saved empty.
    EXPECT_STREQ(Hero()->grids[1][0]->name.GetText(), "cell");
}

TEST_F(SceneDocument, CellKeysLoadTheSameInAnyOrder) {
    // Every member a cell reads, set, in the order a cell writes them, with one
    // key no cell knows.
    const std::vector<std::string> members = {
        R"("name":"DOOR")",
        R"("col":3)",
        R"("row":-2)",
        R"("event":true)",
        R"("magnet":true)",
        R"("notWalkable":true)",
        R"("flag":"7")",
        R"("speedFactorX":150)",
        R"("speedFactorY":60)",
        R"("scaleFactor":300)",
        R"("bridge":"4294836227")",
        R"("dirBridge":"1")",
        R"("walkAnim":"RUN")",
        R"("walkAnimDirs":"LEFT")",
        R"("linkEnter":{"pos":"P","scene1":"S_A","scene8":"S_H","anim":"WAVE","dir":"UP"})",
        R"("linkSelObj":{"obj":"O_A","puzzle":"#P1","tolerance":2,"anim":"A","dir":"D"})",
        R"("linkSelLabel":{"label":"L"})",
        R"("linkSelDoor":{"door":"EXIT"})",
        R"("linkUse":{"objA":"O_A","objB":"O_B"})",
        R"("linkUseLabel":{"obj":"O_C","label":"L2"})",
        R"("linkDetach":{"obj":"O_D"})",
        R"("unknown":5)"};
    // Joins the members into one JSON object, keeping their order, since the order is what the
    // test varies.
    auto cellOf = [](const std::vector<std::string>& order) {
        std::string text = "{";
        for (size_t i = 0; i < order.size(); i++)
            text += (i ? "," : "") + order[i];
        return text + "}";
    };
    // Loads a scene with this one cell and saves the cell into a fresh object. The order of the
    // result then comes from the writer alone, so two loads can be compared as text.
    auto loaded = [&](const std::vector<std::string>& order) {
        SetScene(R"({"objects":[{"uid":"O_HERO","grids":[{"cells":[)" + cellOf(order) + "]}]}]}");
        Reload();
        SJsonObj written;
        model.items[0]->grids[0][0]->Save(/*alsoBridged=*/false, &written);
        return std::string(written.ToString(0).GetText());
    };
    const std::string expected = loaded(members);
    // Equal results would prove little if members were lost in every order, so the last enter
    // scene and the second use target are checked to be there at all.
    EXPECT_NE(expected.find(R"("scene8":"S_H")"), std::string::npos) << expected;
    EXPECT_NE(expected.find(R"("objB":"O_B")"), std::string::npos) << expected;
    // The token is 65534 * 65536 + 3, which is row -2 and column 3: the cell bridges to itself, so
    // the bridge resolves without a second cell.
    EXPECT_EQ(model.items[0]->grids[0][0]->bridges.GetCount(), 1);
    std::vector<std::vector<std::string>> orders;
    // Reversed, each direction list comes before its bridge list, and both come before the column
    // and row of the cell they name. A reader that resolved bridges while still reading members
    // would miss the cell.
    orders.emplace_back(members.rbegin(), members.rend());
    // Rotating moves the start of the list: a shift of 7 begins at speedFactorX and puts name,
    // column and row at the very end, behind the bridges.
    for (size_t shift : {1u, 7u, 15u}) {
        orders.push_back(members);
        std::rotate(orders.back().begin(), orders.back().begin() + long(shift),
                    orders.back().end());
    }
    std::vector<std::string> swapped = members;
    // Swaps neighbours pair by pair, so bridge and dirBridge, which belong together, trade places.
    for (size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    orders.push_back(swapped);
    for (const std::vector<std::string>& order : orders) {
        SCOPED_TRACE(cellOf(order));
        EXPECT_EQ(loaded(order), expected);
    }
}

TEST_F(SceneDocument, CellMembersOfAnotherKindReadAsDefaultsAndLinksBecomeObjects) {
    SetScene(R"({"objects":[{"uid":"O_HERO","grids":[{"cells":[{"col":"4","row":2.0,)"
             R"("event":1,"name":7,"speedFactorX":"150","linkEnter":"S_A","linkUse":[1],)"
             R"("magnet":"true","linkDetach":{"obj":"O_D"}}]}]}]})");
    Reload();
    const Cell* cell = model.items[0]->grids[0][0];
    // A member of the wrong JSON type counts as missing and is not converted: the text "4" gives
    // column 0, the number 2.0 gives row 0, and the text "150" leaves the factor at its default of
    // 100.
    EXPECT_EQ(cell->col, 0);
    EXPECT_EQ(cell->row, 0);
    EXPECT_FALSE(cell->event);
    EXPECT_FALSE(cell->magnet);
    EXPECT_STREQ(cell->name.GetText(), "CELL");
    EXPECT_EQ(cell->speedFactorX, 100);
    EXPECT_TRUE(cell->HasNoEnterLink());
    EXPECT_STREQ(cell->GetEvents().links[Cell::kDetach].target.GetText(), "O_D");
    // A link that is a text, an array or absent ends up as an object in the cell's own JSON, while
    // linkDetach, which already was one, keeps its content.
    for (const char* key : {"linkEnter", "linkUse", "linkSelObj", "linkDetach"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(cell->json->Get(key), nullptr);
        EXPECT_TRUE(cell->json->Get(key)->IsObj());
    }
}

TEST_F(SceneDocument, BridgesResolveInTheirOwnGridAndKeepNegativeColumns) {
    LoadFixture();
    Cell* far = Hero()->grids[0][0];
    Cell* door = Hero()->grids[0][1];
    ASSERT_EQ(far->bridges.GetCount(), 1);
    EXPECT_EQ(far->bridges[0], door);
    EXPECT_TRUE(far->bridgeDirs[0]);
    // Grid 1 has a cell at -3,-2 too; grid 0's token finds grid 0's.
    ASSERT_EQ(door->bridges.GetCount(), 1);
    EXPECT_EQ(door->bridges[0], far);
    EXPECT_FALSE(door->bridgeDirs[0]);
    // The keys read from the file are only needed until the cells are all there; once resolved,
    // the bridges are pointers and the keys are gone.
    EXPECT_TRUE(far->bridgeKeys.empty());
    // Of two tokens the one whose cell is missing (and which has no direction) drops.
    Cell* five = Hero()->grids[1][1];
    ASSERT_EQ(five->bridges.GetCount(), 1);
    EXPECT_EQ(five->bridges[0], five);
    EXPECT_TRUE(five->bridgeDirs[0]);
    SaveAll();
    // A token packs a cell as row * 65536 + column, each taken as 16 bits. Column -3 becomes 65533
    // and row -2 becomes 65534, so 65534 * 65536 + 65533 = 4294901757.
    EXPECT_STREQ(door->json->GetString("bridge").GetText(), "4294901757");
    EXPECT_STREQ(door->json->GetString("dirBridge").GetText(), "0");
    // Row 2, column 5: 2 * 65536 + 5 = 131077. The token that dropped while loading is not written
    // back.
    EXPECT_STREQ(five->json->GetString("bridge").GetText(), "131077");
    EXPECT_STREQ(five->json->GetString("dirBridge").GetText(), "1");
}

TEST_F(SceneDocument, BridgeTokensThatAreNoUnsignedNumberDrop) {
    SetScene(R"({"objects":[{"uid":"O_HERO","grids":[{"cells":[{"col":-1,"row":-1,)"
             R"("bridge":"-1,4294967296,12x,12,4294967295","dirBridge":"1,1,1,0,1"},)"
             R"({"col":12,"row":0}]}]}]})");
    model.LoadItems(false);
    const Cell* cell = model.items[0]->grids[0][0];
    // Of five tokens, -1 has a sign, 4294967296 is one more than 32 bits hold, and 12x has a
    // trailing letter. Had -1 been wrapped to 4294967295, it would name the cell at -1,-1 and add
    // a third bridge.
    ASSERT_EQ(cell->bridges.GetCount(), 2);
    EXPECT_EQ(cell->bridges[0]->col, 12);
    // Directions go by the token's place in the list, counting the dropped ones: 12 is fourth and
    // takes the fourth direction, 0. Counting only the kept tokens would give it the first, 1.
    EXPECT_FALSE(cell->bridgeDirs[0]);
    EXPECT_EQ(cell->bridges[1], cell);
    EXPECT_TRUE(cell->bridgeDirs[1]);
    cell->Save(/*alsoBridged=*/false, nullptr);
    EXPECT_STREQ(cell->json->GetString("bridge").GetText(), "12,4294967295");
    EXPECT_STREQ(cell->json->GetString("dirBridge").GetText(), "0,1");
}

TEST_F(SceneDocument, DefaultNamesAndNeutralFactorsAreWrittenEmpty) {
    LoadFixture();
    SaveAll();
    // The default name and a factor of 100 are stored as empty and 0, which load as the defaults
    // again; other values, such as the scale factor of 200, are stored as they are.
    const SJsonObj* first = Hero()->grids[0][0]->json;
    EXPECT_STREQ(first->GetString("name").GetText(), "");
    EXPECT_EQ(first->GetInt("speedFactorX"), 0);
    EXPECT_EQ(first->GetInt("speedFactorY"), 0);
    EXPECT_EQ(first->GetInt("scaleFactor"), 200);
    EXPECT_STREQ(Hero()->grids[1][0]->json->GetString("name").GetText(), "cell");
    EXPECT_STREQ(Hero()->paths[0][0]->json->GetString("name").GetText(), "");
    EXPECT_STREQ(Hero()->paths[0][1]->json->GetString("name").GetText(), "START");
    EXPECT_TRUE(Hero()->paths[0][0]->json->Get("zoom") != nullptr);
}

TEST_F(SceneDocument, FactorsOfTheDocumentReadBackAsStored) {
    struct CASE {
        const char* value;
        int factor;
        int written;
    };
    // Zero, a negative, a too large number and a text all read as 100, and 100 is written back as
    // 0. Only 250 here is a factor that differs from the default and survives the round trip.
    const CASE cases[] = {{"0", 100, 0},     {"-5", 100, 0},  {"70000", 100, 0},
                          {"250", 250, 250}, {"100", 100, 0}, {"\"7\"", 100, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        SetScene(std::string(R"({"objects":[{"uid":"O_HERO","grids":[{"cells":[{"speedFactorX":)") +
                 c.value + "}]}]}]}");
        Reload();
        Cell* cell = model.items[0]->grids[0][0];
        EXPECT_EQ(cell->speedFactorX, c.factor);
        cell->Save(false, nullptr);
        EXPECT_EQ(cell->json->GetInt("speedFactorX"), c.written);
    }
}

TEST_F(SceneDocument, CopiesStartWithTheKindAndTheName) {
    LoadFixture();
    SJsonObj copy;
    Hero()->Save(/*withChildren=*/true, &copy);
    // The order of the keys matters in a copy: the kind comes first and the name second, under
    // "uid" for an object and "name" for a label.
    EXPECT_STREQ(copy.GetKeyAt(0), "type");
    EXPECT_EQ(copy.GetInt("type"), 0);
    EXPECT_STREQ(copy.GetKeyAt(1), "uid");
    EXPECT_STREQ(copy.GetString("uid").GetText(), "O_HERO");
    EXPECT_STREQ(copy.GetKeyAt(2), "id");
    // Cells and spots are fresh objects of the copy, the depth keys its own.
    EXPECT_EQ(copy.GetArray("grids")->GetObjAt(0)->GetArray("cells")->GetCount(), 3);
    EXPECT_EQ(copy.GetArray("grids")->GetCount(), 8);
    EXPECT_EQ(copy.GetArray("paths")->GetObjAt(0)->GetArray("spots")->GetCount(), 3);
    EXPECT_EQ(copy.GetArray("depths")->GetCount(), 3);
    SJsonObj label;
    model.items[1]->Save(/*withChildren=*/true, &label);
    EXPECT_STREQ(label.GetKeyAt(0), "type");
    EXPECT_EQ(label.GetInt("type"), 1);
    EXPECT_STREQ(label.GetKeyAt(1), "name");
    EXPECT_EQ(label.Get("grids"), nullptr);
    // In place, no kind and no name are written.
    model.items[1]->Save(true, nullptr);
    // The kind belongs to copies only; in the scene, the array that holds an element already tells
    // its kind.
    EXPECT_EQ(model.items[1]->json->Get("type"), nullptr);
}

TEST_F(SceneDocument, APastedCopyHasNoKindAFreshIdAndItsStillPicture) {
    LoadFixture();
    SJsonObj hero;
    Hero()->Save(true, &hero);
    SJsonObj still;
    model.items[6]->Save(true, &still);
    auto* picture = new SImage;
    ASSERT_TRUE(picture->Create(3, 2, SImage::kKindAlpha));
    // The picture is filed under the still's old id, 7, which is the id that the copied JSON
    // carries and the paste looks it up by.
    model.clipStillImages.Add(7, picture);
    Item* pasted = model.AddItemFromJson(&hero, PSceneModel::kKindObject, /*copy=*/true);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Array("objects")->GetCount(), 2);
    EXPECT_EQ(pasted->json, Element("objects", 1));
    EXPECT_EQ(pasted->json->Get("type"), nullptr);
    EXPECT_EQ(pasted->id, 100);
    EXPECT_EQ(pasted->json->GetInt("id"), 100);
    EXPECT_EQ(pasted->grids[0].GetCount(), 3);
    // The bridge leads to the pasted object's own cell, not to the cell of the original, so the
    // two objects can be changed or removed independently.
    EXPECT_EQ(pasted->grids[0][0]->bridges[0], pasted->grids[0][1]);
    EXPECT_EQ(host.rows.back().item, pasted);
    Item* stillCopy = model.AddItemFromJson(&still, PSceneModel::kKindStill, true);
    ASSERT_NE(stillCopy, nullptr);
    // Each pasted item takes the next fresh id, here 100, 101 and 102, whatever its kind; the
    // still's picture is written to a file under the new id.
    EXPECT_EQ(stillCopy->id, 101);
    EXPECT_TRUE(std::filesystem::exists(StillFile(101)));
    ASSERT_NE(stillCopy->surface, nullptr);
    EXPECT_EQ(stillCopy->surface->width, 3);
    // Without a picture for the old id none is written.
    still.SetInt("id", 55);
    ASSERT_NE(model.AddItemFromJson(&still, PSceneModel::kKindStill, true), nullptr);
    EXPECT_FALSE(std::filesystem::exists(StillFile(102)));
    // Six rows from the fixture and one for the pasted object; the two pasted stills add none.
    EXPECT_EQ(host.rows.size(), 7u);
}

TEST_F(SceneDocument, AnObjectWithoutItsAssetIsSkippedAndKeptAsItIs) {
    const std::string objects =
        R"([{"uid":"O_GONE","id":1,"x":"odd"},7,{"uid":"S_HOME"},{"uid":5},{"uid":"O_HERO"}])";
    SetScene(R"({"objects":)" + objects + "}");
    model.LoadItems(false);
    // Only the last element names an object asset with a text uid. The others are skipped but stay
    // in the array, so the record is bound to element 4 although it is item 0.
    ASSERT_EQ(model.items.GetCount(), 1);
    EXPECT_EQ(model.items[0]->json, Element("objects", 4));
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        // The expected text is parsed and written again, so both sides have the same formatting
        // and only a changed value can make them differ.
        SJsonArray original;
        ASSERT_TRUE(original.Parse(objects.c_str(), nullptr));
        EXPECT_STREQ(Array("objects")->GetItemAt(i)->ToString(0).GetText(),
                     original.GetItemAt(i)->ToString(0).GetText());
    }
}

TEST_F(SceneDocument, LoadingAddsTheContainersOfEveryItem) {
    SetScene(R"({"objects":[{"uid":"O_HERO"}],"labels":[{}],"stills":[{}]})");
    model.LoadItems(false);
    SJsonObj* hero = Element("objects", 0);
    for (const char* key : {"grids", "paths"}) {
        SCOPED_TRACE(key);
        SJsonArray* list = hero->GetArray(key);
        ASSERT_EQ(list->GetCount(), 8);
        for (int i = 0; i < 8; i++)
            EXPECT_TRUE(list->GetObjAt(i)->Get(key[0] == 'g' ? "cells" : "spots")->IsArray());
    }
    EXPECT_TRUE(hero->Get("depths")->IsArray());
    EXPECT_TRUE(Element("labels", 0)->Get("depths")->IsArray());
    EXPECT_TRUE(Element("stills", 0)->Get("depths")->IsArray());
    // The scene has none of these arrays, yet loading creates them, so code that adds an item
    // later finds an array to add to.
    for (const char* array : {"doors", "shots", "walls", "bokehs"})
        EXPECT_TRUE(host.asset->Get(array)->IsArray()) << array;
}

// Grids and paths are an object's: the other kinds hold none, read as empty.
TEST_F(SceneDocument, OnlyObjectsHoldGridsAndPaths) {
    LoadFixture();
    for (int i = 0; i < model.items.GetCount(); i++) {
        const Item* item = model.items[i];
        SCOPED_TRACE(item->name.GetText());
        const bool object = item->kind == PSceneModel::kKindObject;
        EXPECT_EQ(item->grids.IsMade(), object);
        EXPECT_EQ(item->paths.IsMade(), object);
        EXPECT_EQ(item->pathInfo.IsMade(), object);
        // Equal ends mean that a loop over the grids of a label or door runs zero times and needs
        // no check of the kind.
        EXPECT_EQ(item->grids.begin() == item->grids.end(), !object);
        if (object) continue;
        // Reading an index of a list that was never made gives an empty grid and a zero path info
        // instead of an invalid access.
        EXPECT_EQ(item->grids[PSceneModel::kGridCount - 1].GetCount(), 0);
        EXPECT_EQ(item->pathInfo[0].speed, 0);
    }
}

// A scene of more items than a scene may hold is refused whole: no record is
// made and no element changes.
TEST_F(SceneDocument, ASceneOfTooManyItemsIsRefusedWhole) {
    // Half the limit in labels, half in stills and one object make one item too many when the
    // limit is even. No kind exceeds it alone, so the count has to be taken over all kinds before
    // the first record is made.
    const int half = PSceneModel::kMaxItems / 2;
    std::string labels;
    std::string stills;
    for (int i = 0; i < half; i++) {
        labels += i ? ",{}" : "{}";
        stills += i ? ",{}" : "{}";
    }
    SetScene(R"({"objects":[{"uid":"O_HERO"}],"labels":[)" + labels + R"(],"stills":[)" + stills +
             "]}");
    EXPECT_FALSE(model.LoadItems(/*imagesOnly=*/false));
    EXPECT_EQ(model.items.GetCount(), 0);
    EXPECT_TRUE(host.rows.empty());
    // A record would have bound its element's containers.
    EXPECT_EQ(Element("objects", 0)->GetCount(), 1);
    EXPECT_EQ(Element("labels", 0)->GetCount(), 0);
}

TEST_F(SceneDocument, ANewObjectCarriesItsDefaultsAndAMissingKeyReadsZero) {
    SJsonObj* element = Array("objects")->AddObj(-1);
    element->SetString("uid", "O_HERO");
    model.sceneWidth = 640;
    model.sceneHeight = 360;
    Item fresh(&model, "O_HERO", element, PSceneModel::kKindObject);
    // A new object starts in the middle of the scene: 640 / 2 = 320 and 360 / 2 = 180.
    EXPECT_EQ(fresh.x, 320);
    EXPECT_EQ(fresh.y, 180);
    fresh.Save(/*withChildren=*/false, nullptr);
    EXPECT_EQ(element->GetInt("parallax"), 100);
    EXPECT_EQ(element->GetInt("lightAmbient"), 255);
    EXPECT_EQ(element->GetInt("lightDiffuse"), 16777215);
    EXPECT_EQ(element->GetInt("lightAngle"), 30);
    EXPECT_EQ(element->GetInt("lightDist"), -1);
    // Saved without its children, the element gets no grids at all, not even empty ones.
    EXPECT_EQ(element->Get("grids"), nullptr);
    SJsonObj* bare = Array("objects")->AddObj(-1);
    bare->SetString("uid", "O_HERO");
    Item* read = model.AddItemFromJson(bare, PSceneModel::kKindObject, false);
    ASSERT_NE(read, nullptr);
    // The defaults of a new object are not defaults for reading: a file without the key means 0,
    // so parallax is 0 here and not 100, and x is 0 and not the middle.
    EXPECT_EQ(read->parallax, 0);
    EXPECT_EQ(read->lightAmbient, 0);
    EXPECT_EQ(read->lightDiffuse, 0);
    EXPECT_EQ(read->lightAngle, 0);
    EXPECT_EQ(read->lightDist, 0);
    EXPECT_EQ(read->x, 0);
}

TEST_F(SceneDocument, KeysOfTheWrongTypeReadAsDefaultsAndContainersAreReplaced) {
    SetScene(R"({"objects":[{"uid":"O_HERO","x":"12","hud":1,"parent":5,"grids":"none",)"
             R"("paths":[{"spots":{"x":1}},3],"depths":{"y":1}}],)"
             R"("labels":[{"name":"L","width":2.5,"hidden":"true","title":"Hello"}],)"
             R"("walls":{"name":"x"}})");
    model.LoadItems(false);
    ASSERT_EQ(model.items.GetCount(), 2);
    const Item* hero = model.items[0];
    EXPECT_EQ(hero->x, 0);
    EXPECT_FALSE(hero->hud);
    EXPECT_TRUE(hero->parent.IsEmpty());
    // The text "none" is replaced by a list of eight grids, since the records need a container of
    // the right type to write to.
    EXPECT_EQ(Element("objects", 0)->GetArray("grids")->GetCount(), 8);
    EXPECT_EQ(hero->paths[0].GetCount(), 0);
    EXPECT_EQ(hero->depthCurve.GetCount(), 0);
    const Item* label = model.items[1];
    EXPECT_EQ(label->width, 0);
    EXPECT_FALSE(label->hidden);
    EXPECT_TRUE(label->title[0].IsEmpty());
    EXPECT_TRUE(host.asset->Get("walls")->IsArray());
}

TEST_F(SceneDocument, CellsBeyondTheEditorsRangeLoadAndSaveAsRead) {
    SetScene(R"({"objects":[{"uid":"O_HERO","grids":[{"cells":[{"col":5000,"row":-70000},)"
             R"({"col":-2147483648,"row":2147483647}]}]}]})");
    model.LoadItems(false);
    const Item* hero = model.items[0];
    ASSERT_EQ(hero->grids[0].GetCount(), 2);
    // -70000 does not fit the 16 bits that a bridge token has for a row, so this shows that the
    // record itself keeps the full number. The smaller row also sorts first.
    EXPECT_EQ(hero->grids[0][0]->row, -70000);
    EXPECT_EQ(hero->grids[0][1]->col, -2147483648);
    SaveAll();
    SJsonArray* cells = Element("objects", 0)->GetArray("grids")->GetObjAt(0)->GetArray("cells");
    EXPECT_EQ(cells->GetObjAt(0)->GetInt("col"), 5000);
    EXPECT_EQ(cells->GetObjAt(0)->GetInt("row"), -70000);
    EXPECT_EQ(cells->GetObjAt(1)->GetInt("col"), -2147483648);
    EXPECT_EQ(cells->GetObjAt(1)->GetInt("row"), 2147483647);
}

TEST_F(SceneDocument, NothingOutsideTheSceneChanges) {
    // Taken before loading, so that loading, saving, copying and pasting are all covered by the
    // comparison at the end.
    const std::string objects = project.GetObjectsJson()->ToString(0).GetText();
    LoadFixture();
    SaveAll();
    SJsonObj copy;
    Hero()->Save(true, &copy);
    model.AddItemFromJson(&copy, PSceneModel::kKindObject, true);
    EXPECT_EQ(project.GetObjectsJson()->ToString(0).GetText(), objects);
}

TEST_F(SceneDocument, ALabelNamedLikeAnObjectTakesItsClone) {
    project.FindAsset("O_FRIEND")->GetObj("object")->SetString("clone", "O_HERO");
    SetScene(
        R"({"labels":[{"name":"O_FRIEND"},{"name":"O_HERO"}],"objects":[{"uid":"O_FRIEND"}]})");
    model.LoadItems(false);
    // Objects load before labels although the text lists the labels first: item 0 is the object
    // O_FRIEND, item 1 the label of that name, and item 2 the label O_HERO, for whose asset the
    // test sets no clone.
    EXPECT_STREQ(model.items[0]->clone.GetText(), "O_HERO");
    EXPECT_STREQ(model.items[1]->clone.GetText(), "O_HERO");
    EXPECT_TRUE(model.items[2]->clone.IsEmpty());
}

TEST_F(SceneDocument, RemovingBridgesToACellSavesTheCellsThatLostOne) {
    LoadFixture();
    Cell* far = Hero()->grids[0][0];
    Cell* door = Hero()->grids[0][1];
    EXPECT_TRUE(Hero()->RemoveBridgesTo(door, 0));
    EXPECT_EQ(far->bridges.GetCount(), 0);
    EXPECT_EQ(far->bridgeDirs.GetCount(), 0);
    // No save is called here: removing the bridge has already written the cell that lost it. The
    // direction goes together with the bridge, as the two lists share their indexes.
    EXPECT_STREQ(far->json->GetString("bridge").GetText(), "");
    // Bridges are one-way, so the door keeps its own bridge back. A second removal finds nothing
    // to remove and returns false.
    EXPECT_EQ(door->bridges.GetCount(), 1);
    EXPECT_FALSE(Hero()->RemoveBridgesTo(door, 0));
}

TEST_F(SceneDocument, CellCopiesShareBridgesAndHaveNoObject) {
    LoadFixture();
    const Cell* door = Hero()->grids[0][1];
    Cell copy(*door);
    // The copy is not bound to the original's JSON, so changing or saving it cannot alter the
    // scene; its bridges still point at the same cells as the original's.
    EXPECT_EQ(copy.json, nullptr);
    EXPECT_EQ(copy.bridges[0], door->bridges[0]);
    EXPECT_STREQ(copy.name.GetText(), "DOOR_CELL");
    EXPECT_EQ(copy.GetEvents().links[Cell::kSelectObject].tolerance, 2);
    copy.Clear();
    EXPECT_STREQ(copy.name.GetText(), "CELL");
    EXPECT_EQ(copy.col, -1);
    EXPECT_TRUE(copy.IsPlain());
    EXPECT_TRUE(copy.HasNoEnterLink());
    // With neither a target nor an object nothing is written.
    copy.Save(true, nullptr);
}

TEST_F(SceneDocument, SpotsInsertAndAreFoundInTheCurrentPath) {
    LoadFixture();
    Item* hero = Hero();
    auto* spot = new PSceneModel::_PSpot(hero, nullptr, 1, 1);
    // -1 stands for the path in use, which is path 0 at this point; the spot goes in at index 1.
    hero->InsertSpot(spot, -1, 1);
    EXPECT_EQ(hero->paths[0][1], spot);
    EXPECT_EQ(hero->FindSpotIndex(spot), 1);
    hero->currentPath = 2;
    // Only the path in use is searched, so the same spot is not found once path 2 is chosen.
    EXPECT_EQ(hero->FindSpotIndex(spot), -1);
    auto* cell = new Cell(hero, nullptr, 4, -2);
    hero->InsertCell(cell, -1);
    // The cell goes to grid 0 although path 2 is in use. It is placed by row and then column,
    // behind -3,-2 and ahead of -1,0, not at the end.
    EXPECT_EQ(Places(hero, 0), "-3,-2 4,-2 -1,0 2,3 ");
}

TEST_F(SceneDocument, AnimationsPreviewTheirFramesAndFallBackToTheIcon) {
    SJsonObj* heroAsset = project.FindAsset("O_HERO");
    SJsonObj* stop = heroAsset->GetArray("anims")->FindObj("name", "STOP");
    ASSERT_NE(stop, nullptr);
    stop->SetBool("flip", true);
    // JUMP claims three frames facing right, but the test supplies no pictures for them, which
    // makes it the animation whose frames cannot be read.
    SJsonObj* jump = heroAsset->GetArray("anims")->AddObj(-1);
    jump->SetString("name", "JUMP");
    jump->SetInt("fps", 12);
    SJsonObj* right = jump->GetArray("dirs")->AddObj(-1);
    right->SetString("name", "RIGHT");
    right->SetInt("count", 3);
    SetScene(R"({"objects":[{"uid":"O_HERO"}]})");
    model.LoadItems(false);
    Item* hero = Hero();
    ASSERT_NE(hero->surface, nullptr);

    // Facing left, a flipped animation plays the right-facing frames mirrored.
    hero->PlayAnimation("STOP", 0);
    EXPECT_EQ(hero->animFrame, 0);
    EXPECT_TRUE(hero->animFlip);
    EXPECT_STREQ(hero->animDirName.GetText(), "LEFT");
    EXPECT_EQ(hero->animFrameCount, 1);
    // The real-time run is requested when the first animation starts. Switching to another while
    // one plays must not ask again, which is why the count is still 1 after JUMP.
    EXPECT_EQ(host.realTimeStarts, 1);
    hero->LoadImages();
    EXPECT_NE(hero->surface, nullptr);

    // A frame that cannot be read leaves no picture.
    hero->PlayAnimation("JUMP", 1);
    EXPECT_EQ(hero->animFps, 12);
    EXPECT_FALSE(hero->animFlip);
    EXPECT_EQ(host.realTimeStarts, 1);
    hero->LoadImages();
    EXPECT_EQ(hero->surface, nullptr);

    // The animation removed while it plays: the icon.
    heroAsset->GetArray("anims")->Remove(jump);
    hero->LoadImages();
    EXPECT_NE(hero->surface, nullptr);

    // No direction of that number: nothing plays.
    hero->PlayAnimation("STOP", 9);
    // A frame of -1 together with an empty name is the state in which nothing plays; a request
    // that fails ends the animation that was playing before.
    EXPECT_EQ(hero->animFrame, -1);
    EXPECT_TRUE(hero->animName.IsEmpty());
    hero->PlayAnimation("MISSING", 1);
    EXPECT_EQ(hero->animFrame, -1);
}

TEST_F(SceneDocument, ReleasingImagesStopsTheAnimationAndShowsTheIcon) {
    SetScene(R"({"objects":[{"uid":"O_HERO"}]})");
    model.LoadItems(false);
    Item* hero = Hero();
    hero->PlayAnimation("STOP", 1);
    ASSERT_EQ(hero->animFrame, 0);
    hero->ReleaseImages();
    EXPECT_EQ(hero->animFrame, -1);
    EXPECT_TRUE(hero->animName.IsEmpty());
    EXPECT_EQ(hero->animFrameCount, 0);
    // Releasing the images does not leave the item without a picture: with the animation stopped,
    // the icon takes its place.
    EXPECT_NE(hero->surface, nullptr);
    // Loading the images again only reloads the pictures.
    model.LoadItems(/*imagesOnly=*/true);
    EXPECT_EQ(model.items.GetCount(), 1);
    EXPECT_NE(hero->surface, nullptr);
}
