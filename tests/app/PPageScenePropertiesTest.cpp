/*
 * Drives the scene page's property sheet as a user would and checks what reaches the scene. A test
 * picks an edit mode and a selection on the view, has the sheet filled from them, changes the text
 * of a value cell and hands that cell to the page's OnNotify. It then compares the answer, the
 * model's fields, the JSON record and the modified flag with what the edit should leave. Mode and
 * selection must be set before a fill, because they decide which groups and rows the sheet has.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "common/ImagePixels.h"
#include "common/PngFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "graphics/Pictures.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/FileSystem.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "tests/app/AppTest.h"

namespace {

// The Properties sheet of S_HOME on the application's scene page: rows read
// and typed by key, each edit told to the page as the sheet tells it.
class PPageScenePropertiesTest : public AppTest {
protected:
    // Each step needs the one before it: the project needs the built application, and the asset
    // needs the open project. A failed ASSERT here keeps the test body from running, so the tests
    // use page, view and sheet without checking them. The column count is checked because the row
    // helpers index columns[1].
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageScene();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(m_app->OpenAsset("S_HOME", nullptr, nullptr, false));
        view = page->GetView();
        sheet = page->GetPropertyList();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(sheet, nullptr);
        ASSERT_GE(sheet->columns.size(), 2u);
    }
    // The project is closed while m_app still exists; the base TearDown comes last.
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    // Keys are looked up in the second column, the one that holds the values, and through nested
    // rows too, so a row inside a collapsed group is found as well. The case must match. An absent
    // key gives SGuiList::kNone.
    ID FindRow(const char* key) const {
        return sheet->FindItemByKey(key, sheet->columns[1]->id, SGuiList::kRoot,
                                    /*recursive=*/true, /*matchCase=*/true);
    }
    // A missing row gives "<no row>", so it can't be mistaken for a row whose value is empty,
    // which is a real state for lightBaked.
    std::string ValueText(const char* key) const {
        const ID row = FindRow(key);
        return row == SGuiList::kNone ? "<no row>"
                                      : sheet->GetSubText(row, sheet->columns[1]->id).GetText();
    }
    // A null cell counts as not enabled, so false alone doesn't tell a switched-off row from one
    // without a cell.
    bool IsEnabled(const char* key) const {
        const SGuiListSub* cell = sheet->GetValueCell(FindRow(key));
        return cell && cell->enabled;
    }
    bool IsExpanded(const char* key) const {
        const SGuiListItem* row = sheet->GetItem(FindRow(key));
        return row && row->expanded;
    }
    // The sheet filled again, the row's value typed and told to the page.
    int64_t Edit(const char* key, const char* value) {
        // The fill comes first so that the cell belongs to the current mode and selection; the
        // cell is looked up only afterwards. A missing cell answers 1, which differs from both
        // answers the tests expect: 0 for an accepted value and -1 for a refused one.
        view->FillPropertySheet();
        SGuiListSub* cell = sheet->GetValueCell(FindRow(key));
        if (!cell) return 1;
        cell->text = value;
        return page->OnNotify(sheet, SGuiList::kNotifyValueChanged, reinterpret_cast<WPARAM>(cell),
                              0, nullptr);
    }
    // Only the root's direct children are read, in the sheet's order, so nested rows don't appear.
    std::vector<std::string> Headings() const {
        std::vector<std::string> out;
        for (const auto& row : sheet->GetItem(SGuiList::kRoot)->children)
            out.push_back(sheet->GetSubText(row->id, SGuiList::kRoot).GetText());
        return out;
    }
    // Walks a dotted path one object at a time: "layers.FD.speedY" steps into "layers", then "FD",
    // and reads "speedY" there. The value comes back as compact JSON, so strings keep their quotes
    // and a stored "" differs from "<missing>".
    static std::string Member(SJsonObj* record, const char* path) {
        const SString whole(path);
        const int dot = whole.FindChar('.');
        if (dot >= 0) return Member(record->GetObj(whole.Left(dot).GetText()), path + dot + 1);
        const SJsonItem* item = record->Get(path);
        if (!item) return "<missing>";
        SString text;
        item->WriteCompact(text, 0);
        return text.GetText();
    }
    SJsonObj* Scene() { return page->GetSceneAsset()->GetObj("scene"); }
    // Reuses the scene's O_HERO when there is one and adds it otherwise, so a test doesn't depend
    // on what the new project's scene holds.
    PSceneModel::_PItem* Hero() {
        PSceneModel::_PItem* hero = view->FindObject("O_HERO");
        return hero ? hero : view->AddObject("O_HERO");
    }

    // All three are borrowed from m_app and set in SetUp; nothing here deletes them.
    PPageScene* page = nullptr;
    PGuiScene* view = nullptr;
    SGuiList* sheet = nullptr;
};

} // namespace

TEST_F(PPageScenePropertiesTest, TheSheetShowsTheGroupsOfTheModeAndSelection) {
    EXPECT_NE(sheet->style & SGuiList::kStyleMultiProperty, 0u);
    view->EnterSceneEditing();
    view->ClearSelection(true);
    view->FillPropertySheet();
    EXPECT_EQ(Headings(),
              (std::vector<std::string>{"Scene", "Light", "Bokeh", "Background (BACK.png)"}));
    // Absent members: the range's default where 0 lies outside it.
    EXPECT_EQ(ValueText("bokehMaxZoom"), "100");
    // An unset lightBaked shows as empty, not as "False": the row has three states.
    EXPECT_EQ(ValueText("lightBaked"), "");
    EXPECT_FALSE(IsExpanded("tags"));
    EXPECT_EQ(ValueText("backBlend"), "Default");
    // Layer groups only for the pictures there are, masks before far layers.
    WriteOpaquePng(platform::ToOsPath(view->GetFarLayerImagePath(3).GetText()), 4, 4);
    // The far layer's picture is written before the mask's, yet the mask's group is expected
    // first, so the order can't come from the order of writing. Index 3 is layer D and index 1 is
    // layer B.
    WriteOpaquePng(platform::ToOsPath(view->GetMaskLayerImagePath(1).GetText()), 4, 4);
    view->FillPropertySheet();
    EXPECT_EQ(Headings(),
              (std::vector<std::string>{"Scene", "Light", "Bokeh", "Background (BACK.png)",
                                        "Mask B (MB.png)", "Far background D (FD.png)"}));
    EXPECT_EQ(ValueText("FDscrollSpeedY"), Member(Scene(), "layers.FD.speedY"));
    EXPECT_EQ(ValueText("MBblend"), "Default");

    view->SelectItem(view->AddWall(), false);
    view->FillPropertySheet();
    EXPECT_EQ(Headings(), (std::vector<std::string>{"Properties", "Editor Properties"}));
    const SGuiListSub* x2 = sheet->GetValueCell(FindRow("x2"));
    ASSERT_NE(x2, nullptr);
    // The default offered for x2 is relative to the wall: with x at 50 it reads "150".
    EXPECT_EQ(std::string(x2->defaultText.GetText()), std::to_string(view->selection[0]->x + 100));

    view->EnterStillEditing();
    view->FillPropertySheet();
    // In still editing, with this selection, the sheet has no groups at all.
    EXPECT_TRUE(Headings().empty());
}

TEST_F(PPageScenePropertiesTest, SceneAndLayerRowsWriteTheirMembers) {
    // The cases fix how text becomes a member. lightBaked stores 0 for empty, 1 for "False" and 2
    // for "True". Rows such as backTex, backHigh and the editor visibility ones store the opposite
    // under a negated name, so "False" for backTex gives backNoTex true. "1" and "TRUE" both count
    // as true, and the key "mbhigh" reaches layer MB despite its case. Numbers skip leading spaces
    // and stop at the first other character: "42abc" stores 42. "tags:2" fills the third of four
    // slots.
    struct CASE {
        const char* key;
        const char* value;
        const char* member; // under "scene"
        const char* stored;
    } cases[] = {
        {"tags:2", "dark", "tags", "[\"\",\"\",\"dark\",\"\"]"},
        {"lightBaked", "", "lightBaked", "0"},
        {"lightBaked", "True", "lightBaked", "2"},
        {"lightBaked", "False", "lightBaked", "1"},
        {"lightLow", "True", "lightLow", "2"},
        {"lightAmbient", "42abc", "lightAmbient", "42"},
        {"bokehMaxZoom", "  -7", "bokehMaxZoom", "-7"},
        {"backTex", "False", "backNoTex", "true"},
        {"backHigh", "1", "backLowQuality", "false"},
        {"backVisibleEditor", "False", "backHiddenEditor", "true"},
        {"backInteraction", "TRUE", "backInteraction", "true"},
        {"effect", "E_RAIN", "effect", "\"E_RAIN\""},
        {"MCscrollSpeedX", "250", "layers.MC.speedX", "250"},
        {"mbhigh", "False", "layers.MB.lowQuality", "true"},
        {"FDvisibleEditor", "False", "layers.FD.hiddenEditor", "true"},
        {"FAoffsetY", "-12", "layers.FA.offsetY", "-12"},
        {"MAtileX", "True", "layers.MA.tileX", "true"},
    };
    view->EnterSceneEditing();
    view->ClearSelection(true);
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        view->FillPropertySheet();
        SGuiListSub cell;
        cell.key = c.key;
        cell.text = c.value;
        // Cleared for each case, so the flag checked below can only come from this edit.
        m_app->SetModified(false);
        // Layer rows exist only with a picture: told as the sheet tells any row.
        EXPECT_EQ(page->OnNotify(sheet, SGuiList::kNotifyValueChanged,
                                 reinterpret_cast<WPARAM>(&cell), 0, nullptr),
                  0);
        EXPECT_TRUE(m_app->IsModified());
        EXPECT_EQ(Member(Scene(), c.member), c.stored);
    }
}

TEST_F(PPageScenePropertiesTest, ViewFlagsFollowVisibilityAndBlendRows) {
    view->EnterSceneEditing();
    view->ClearSelection(true);
    EXPECT_EQ(Edit("backBlend", "Addition"), 0);
    EXPECT_EQ(view->backAdditive, 1);
    EXPECT_EQ(Edit("backBlend", "Default"), 0);
    EXPECT_EQ(view->backAdditive, 0);
    EXPECT_EQ(Edit("backVisibleEditor", "False"), 0);
    EXPECT_FALSE(view->backVisibleInEditor);
    // The layers have no pictures here and so no rows, which is why the cell is built by hand and
    // given straight to the view.
    SGuiListSub cell;
    cell.key = "FBvisible";
    cell.text = "False";
    EXPECT_TRUE(view->ApplyLayerProperty(&cell));
    // The view's layer arrays hold the masks at 0 to 3 and the far layers from 4 on, so FB is 4 +
    // 1 = 5 and MD is 3. FBvisible switches the in-game flag, unlike backVisibleEditor above,
    // which switches the editor's.
    EXPECT_FALSE(view->layerVisible[5][PSceneModel::kShownInGame]);
    cell.key = "MDblend";
    cell.text = "Addition";
    EXPECT_TRUE(view->ApplyLayerProperty(&cell));
    EXPECT_EQ(view->layerAdditive[3], 1);
}

TEST_F(PPageScenePropertiesTest, ItemRowsWriteTheSelectedItems) {
    PSceneModel::_PItem* label = view->AddLabel();
    PSceneModel::_PItem* wall = view->AddWall();
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    // The cases run in order on the same items, and some lean on the one before: "a b" is refused
    // with -1 and must leave the earlier HALL_1 in place. Names are stored in upper case, and an
    // empty label name becomes LABEL. The hex colour is stored with its first pair in the lowest
    // byte: "11223344" becomes 0x44332211, which is 1144201745, while the too short "123" stores
    // 0. A label's visible row writes the negated "hidden"; an object's writes a number under
    // "visible".
    struct CASE {
        PSceneModel::_PItem* item;
        const char* key;
        const char* value;
        const char* member;
        const char* stored;
        int64_t answer;
    } cases[] = {
        {label, "name", "hall_1", "name", "\"HALL_1\"", 0},
        {label, "name", "a b", "name", "\"HALL_1\"", -1},
        {label, "name", "", "name", "\"LABEL\"", 0},
        {label, "width", "64", "width", "64", 0},
        {label, "enabled", "False", "disabled", "true", 0},
        {label, "visible", "False", "hidden", "true", 0},
        {label, "tags:1", "sign", "tags", "[\"\",\"sign\",\"\",\"\"]", 0},
        {label, "cheat", "False", "noCheat", "true", 0},
        {wall, "x2", "77", "x2", "77", 0},
        {wall, "name", "north", "name", "\"NORTH\"", 0},
        {hero, "visible", "Show", "visible", "1", 0},
        {hero, "visible", "maybe", "visible", "0", 0},
        {hero, "elevatorScaling", "True", "elevatorSca", "true", 0},
        {hero, "lightDiffuse", "11223344", "lightDiffuse", "1144201745", 0},
        {hero, "lightDiffuse", "123", "lightDiffuse", "0", 0},
        {hero, "ideVisible", "False", "ideHidden", "true", 0},
        {hero, "x", "12px", "x", "12", 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        view->EnterSceneEditing();
        // Leaves only this case's item selected, as an edit is written to the whole selection.
        view->ClearSelection(true);
        view->SelectItem(c.item, true);
        EXPECT_EQ(Edit(c.key, c.value), c.answer);
        EXPECT_EQ(Member(c.item->json, c.member), c.stored);
    }
    // Renaming the wall must also update its row in the page's wall list, found here by the item's
    // pointer and read without the test refilling that list.
    const ID row = page->itemLists[PSceneModel::kKindWall]->FindItemByPtr(wall, SGuiList::kFirst,
                                                                          SGuiList::kRoot);
    EXPECT_STREQ(
        page->itemLists[PSceneModel::kKindWall]->GetSubText(row, SGuiList::kFirst).GetText(),
        "NORTH");
}

TEST_F(PPageScenePropertiesTest, SeveralItemsShareRowsAndMixedValuesAreNeverStored) {
    PSceneModel::_PItem* first = view->AddLabel();
    PSceneModel::_PItem* second = view->AddLabel();
    // Set on the model directly, so the sheet has two differing names and x values to merge, while
    // y stays as AddLabel left it.
    first->name = "ONE";
    first->x = 10;
    second->name = "TWO";
    second->x = 20;
    view->SelectItem(first, true);
    view->SelectItem(second, true);
    view->FillPropertySheet();
    EXPECT_EQ(ValueText("name"), "{...}");
    EXPECT_EQ(ValueText("x"), "{...}");
    EXPECT_EQ(ValueText("y"), std::to_string(first->y));

    // The mixed mark committed unchanged is not told, so nothing is written.
    m_app->SetModified(false);
    // Goes through the cell's own editor and not Edit(), because Edit() tells the page itself and
    // would bypass the step that holds back an unchanged value.
    SGuiListSub* mixed = sheet->GetValueCell(FindRow("x"));
    ASSERT_NE(mixed, nullptr);
    m_app->Paint();
    mixed->OpenEditor();
    ASSERT_NE(mixed->editor, nullptr);
    mixed->CommitValue(/*cancel=*/false);
    EXPECT_FALSE(m_app->IsModified());
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(second->x, 20);

    // A value typed over the mixed mark goes to both labels, even when that gives them the same
    // name.
    EXPECT_EQ(Edit("name", "same"), 0);
    EXPECT_STREQ(first->name.GetText(), "SAME");
    EXPECT_STREQ(second->name.GetText(), "SAME");

    // An object with a label: the shared ungated rows only.
    view->ClearSelection(true);
    PSceneModel::_PItem* hero = Hero();
    view->SelectItem(hero, true);
    view->SelectItem(first, true);
    view->FillPropertySheet();
    // Groups come in the order the selection first meets them.
    std::vector<std::string> headings = Headings();
    std::sort(headings.begin(), headings.end());
    EXPECT_EQ(headings,
              (std::vector<std::string>{"Editor Properties", "Light Properties", "Properties"}));
    EXPECT_EQ(FindRow("type"), SGuiList::kNone);
    EXPECT_NE(FindRow("ideLocked"), SGuiList::kNone);
    // The object alone has an ideVisible row, as the item cases above show; with a label beside it
    // the row is dropped, while ideLocked stays.
    EXPECT_EQ(FindRow("ideVisible"), SGuiList::kNone);
    EXPECT_EQ(Edit("x", "5"), 0);
    EXPECT_EQ(hero->x, 5);
    EXPECT_EQ(first->x, 5);
}

TEST_F(PPageScenePropertiesTest, CellRowsClampFactorsAndSwitchTheirEventRows) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    view->EnterGridEditing(hero);
    PSceneModel::_PCell* a = view->AddCell(hero, 1, 1);
    PSceneModel::_PCell* b = view->AddCell(hero, 2, 1);
    ASSERT_TRUE(a && b);
    a->speedFactorX = 50;
    b->speedFactorX = 70;
    // The flags are set on the cells themselves, and the next fill picks both up as the selection.
    a->selected = b->selected = true;
    view->FillPropertySheet();
    // Two cells get no index row at all, whereas two spots in the path test get one with the mixed
    // mark.
    EXPECT_EQ(FindRow("index"), SGuiList::kNone);
    EXPECT_EQ(ValueText("speedFactorX"), "{...}");
    EXPECT_FALSE(IsExpanded("ENTER Pos"));
    // 0 isn't kept as a factor: both cells fall back to 100. The row's text is read afterwards
    // without another fill, so the notification itself must have replaced the typed "0" with
    // "100".
    EXPECT_EQ(Edit("speedFactorX", "0"), 0);
    EXPECT_EQ(a->speedFactorX, 100);
    EXPECT_EQ(b->speedFactorX, 100);
    EXPECT_EQ(ValueText("speedFactorX"), "100");
    // 100 is the fallback and not an upper limit, so 250 is stored as typed.
    EXPECT_EQ(Edit("speedFactorX", "250"), 0);
    EXPECT_EQ(Member(b->json, "speedFactorX"), "250");

    // Switches act on the rows at once, without a new fill.
    SGuiListSub* position = sheet->GetValueCell(FindRow("ENTER Pos"));
    ASSERT_NE(position, nullptr);
    position->text = "FROM";
    EXPECT_EQ(page->OnNotify(sheet, SGuiList::kNotifyValueChanged,
                             reinterpret_cast<WPARAM>(position), 0, nullptr),
              0);
    EXPECT_FALSE(IsEnabled("ENTER Anim"));
    EXPECT_FALSE(IsEnabled("ENTER Dir"));
    SGuiListSub* tolerance = sheet->GetValueCell(FindRow("USE Tolerance"));
    ASSERT_NE(tolerance, nullptr);
    // A tolerance of 3 switches the animation and direction rows off, and 0 switches them on
    // again. The order matters: ending on "0" is what leaves the tolerance of 0 checked after the
    // loop.
    for (const char* value : {"3", "0"}) {
        tolerance->text = value;
        page->OnNotify(sheet, SGuiList::kNotifyValueChanged, reinterpret_cast<WPARAM>(tolerance), 0,
                       nullptr);
        EXPECT_EQ(IsEnabled("USE Anim"), *value == '0');
        EXPECT_EQ(IsEnabled("USE Dir"), *value == '0');
    }
    EXPECT_EQ(a->GetEvents().links[PSceneModel::_PCell::kUse].tolerance, 0);
    EXPECT_EQ(Edit("USELABEL Label", "SIGN"), 0);
    EXPECT_EQ(Member(a->json, "linkUseLabel.label"), "\"SIGN\"");
    EXPECT_EQ(Edit("walkable", "False"), 0);
    EXPECT_EQ(Member(a->json, "notWalkable"), "true");
    // A fill with the FROM position comes with the rows switched off.
    view->FillPropertySheet();
    EXPECT_FALSE(IsEnabled("ENTER Anim"));
}

TEST_F(PPageScenePropertiesTest, PathAndSpotRowsClampWhatTheGameLimits) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    view->EnterPathEditing(hero);
    // No spot has been added or selected yet, so these rows edit the object's current path. A loop
    // of 300 is cut to 254 and a speed of 20000 to 10000.
    EXPECT_EQ(Edit("pathLoop", "300"), 0);
    EXPECT_EQ(hero->pathInfo[size_t(hero->currentPath)].loop, 254);
    EXPECT_EQ(Edit("pathSpeed", "20000"), 0);
    EXPECT_EQ(Member(hero->json->GetArray("paths")->GetObjAt(hero->currentPath), "speed"), "10000");
    PSceneModel::_PSpot* spot = view->AddSpot(hero, 10, 10, -1);
    PSceneModel::_PSpot* other = view->AddSpot(hero, 40, 10, -1);
    ASSERT_TRUE(spot && other);
    spot->selected = other->selected = true;
    view->FillPropertySheet();
    EXPECT_EQ(ValueText("index"), "{...}");
    EXPECT_EQ(Edit("speed", "20000"), 0);
    // One spot is checked through its field and the other through its JSON, so the limit must hold
    // in both places and for the whole selection.
    EXPECT_EQ(spot->speed, 10000);
    EXPECT_EQ(Member(other->json, "speed"), "10000");
    // "spot" is accepted with 0 but stored as an empty name, whereas "a-b" is refused with -1.
    EXPECT_EQ(Edit("name", "spot"), 0);
    EXPECT_EQ(Member(spot->json, "name"), "\"\"");
    EXPECT_EQ(Edit("name", "a-b"), -1);
    // Past the ends there is no spot or cell.
    EXPECT_EQ(hero->GetSpot(hero->GetSpotCount()), nullptr);
    EXPECT_EQ(hero->GetSpot(-1), nullptr);
    EXPECT_EQ(hero->GetCell(hero->GetCellCount()), nullptr);
}

// Not only a check: the sheets of a scene, of two labels and of two cells at a
// "FROM" entry saved with VARNOK_PICTURES, to be looked at.
TEST_F(PPageScenePropertiesTest, TheSheetIsDrawnBesideTheView) {
    // Paints, reads the frame back, saves it under the name and counts the distinct colours inside
    // the sheet's rectangle. The scan stops at the image's edges, and the mask drops the top byte,
    // so pixels that differ only there count as one colour. The callers ask for more than two,
    // which a sheet showing just a background and one other colour would fail.
    auto coloursOfSheet = [this](const char* name) {
        m_app->Paint();
        const auto image = ReadAll(m_app->gpu);
        SavePicture(*image, name);
        std::set<uint32_t> colours;
        const REC2& rect = sheet->cell->rect;
        for (int y = rect.y; y < rect.y + rect.h && y < image->height; y++)
            for (int x = rect.x; x < rect.x + rect.w && x < image->width; x++)
                colours.insert(PixelAt(*image, x, y) & 0xFFFFFF);
        return colours.size();
    };
    // The lambda reads sheet->cell->rect, so the cell must exist before its first call.
    ASSERT_NE(sheet->cell, nullptr);
    view->EnterSceneEditing();
    view->ClearSelection(true);
    view->FillPropertySheet();
    EXPECT_GT(coloursOfSheet("ScenePropertySheet"), 2u);

    PSceneModel::_PItem* first = view->AddLabel();
    PSceneModel::_PItem* second = view->AddLabel();
    second->name = "EXIT";
    view->SelectItem(first, true);
    view->SelectItem(second, true);
    view->FillPropertySheet();
    EXPECT_GT(coloursOfSheet("ScenePropertyLabels"), 2u);

    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    view->EnterGridEditing(hero);
    PSceneModel::_PCell* cell = view->AddCell(hero, 3, 3);
    ASSERT_NE(cell, nullptr);
    // Set on the model before the fill, so the rows that depend on it are already switched off
    // when they are drawn.
    cell->enterPos = "FROM";
    cell->selected = true;
    view->FillPropertySheet();
    EXPECT_FALSE(IsEnabled("ENTER Anim"));
    // Opened and scrolled so that the saved picture shows the rows around ENTER Dir in their
    // switched-off state.
    sheet->ExpandItem(FindRow("ENTER Pos"), /*expand=*/true, /*withChildren=*/false,
                      /*withParents=*/false, /*update=*/true);
    sheet->ScrollToItem(FindRow("ENTER Dir"));
    EXPECT_GT(coloursOfSheet("ScenePropertyCells"), 2u);
}
