#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "common/PngFiles.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiMenu.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"
#include "platform/WindowPosition.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "tests/app/AppTest.h"

namespace {

constexpr const char* kListsScene = "S_HOME";
constexpr LPARAM kRightButton = LPARAM(1) << 16;

// The application with its messages and the image and folder imports written
// down instead of shown.
class SceneListsApp : public TestApp {
public:
    void ShowMessage(const char* text) override { messages.push_back(text); }
    void ImportImages(const SStringArray* paths) override {
        imported.push_back(paths ? paths->GetString(0).GetText() : "");
    }
    bool ImportScenesFromFolder(const char* folder) override {
        folders.push_back(folder);
        return folderImports;
    }

    std::vector<std::string> messages;
    std::vector<std::string> imported;
    std::vector<std::string> folders;
    bool folderImports = true;
};

// The shown scene page of the application with S_HOME open.
class PPageSceneListsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_app.reset();
        auto made = std::make_unique<SceneListsApp>();
        app = made.get();
        m_app = std::move(made);
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageScene();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(m_app->OpenAsset(kListsScene, nullptr, nullptr, false));
        view = page->GetView();
        ASSERT_NE(view, nullptr);
        DispatchWaiting();
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }

    PSceneModel::_PItem* Named(PSceneModel::_PItem* item, const char* name) {
        item->name = name;
        item->json->SetString("name", name);
        SGuiList* list = page->itemLists[size_t(item->kind)];
        list->SetSubText(RowOf(item), name, SGuiList::kFirst);
        return item;
    }
    ID RowOf(PSceneModel::_PItem* item) const {
        return page->itemLists[size_t(item->kind)]->FindItemByPtr(item, SGuiList::kFirst,
                                                                  SGuiList::kRoot);
    }
    // A click on a row as the author makes it, alone or added to the selection.
    void Choose(PSceneModel::_PItem* item, bool add = false) {
        SGuiList* list = page->itemLists[size_t(item->kind)];
        if (add)
            list->AddToSelection(RowOf(item), /*user=*/true);
        else
            list->SelectItem(RowOf(item), /*show=*/false, /*user=*/true, /*notify=*/true);
    }
    std::vector<PSceneModel::_PItem*> Selected() const {
        std::vector<PSceneModel::_PItem*> out;
        for (int i = 0; i < view->selection.GetCount(); i++)
            out.push_back(view->selection[i]);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<PSceneModel::_PItem*> Sorted(std::vector<PSceneModel::_PItem*> items) {
        std::sort(items.begin(), items.end());
        return items;
    }
    PSceneModel::_PItem* AddOfKind(int kind) {
        switch (kind) {
        case PSceneModel::kKindLabel:
            return view->AddLabel();
        case PSceneModel::kKindDoor:
            return view->AddDoor();
        case PSceneModel::kKindShot:
            return view->AddShot();
        case PSceneModel::kKindWall:
            return view->AddWall();
        default:
            return view->AddBokeh();
        }
    }
    void ShowTab(int kind) {
        page->tabs->SelectTab(page->tabs->tabs[size_t(kind)]->id, /*byUser=*/true);
    }
    void Search(const char* text) {
        page->search->SetText(text);
        page->OnNotify(page->search, SGuiText::kNotifyChanged, 0, 0, nullptr);
    }
    void Click(SGuiBase* button) { page->OnNotify(button, SGuiButton::kNotifyClicked, 0, 0, nullptr); }
    int64_t PanelIcon(SGuiList* panel, int part, LPARAM button = 0) {
        return page->OnNotify(panel, SGuiList::kNotifyPart, 0, button | part, nullptr);
    }
    // The names of a kind's array in the document, in order.
    std::string ArrayNames(int kind) {
        std::string names;
        SJsonArray* array = page->GetItemArray(kind);
        for (int i = 0; i < array->GetCount(); i++)
            names += std::string(array->GetObjAt(i)->GetString("name").GetText()) + " ";
        return names;
    }
    std::string RowNames(int kind) {
        std::string names;
        SGuiList* list = page->itemLists[size_t(kind)];
        SArray<ID> rows;
        list->GetChildren(&rows, SGuiList::kRoot, false);
        for (int i = 0; i < rows.GetCount(); i++)
            names += std::string(list->GetSubText(rows[i], SGuiList::kFirst).GetText()) + " ";
        return names;
    }

    SceneListsApp* app = nullptr;
    PPageScene* page = nullptr;
    PGuiScene* view = nullptr;
};

} // namespace

// A row chosen alone selects its item alone; an added row adds its item, in
// whichever list; an unchosen row deselects its item; no row clears it all.
TEST_F(PPageSceneListsTest, RowsChosenSelectTheirItemsInTheView) {
    PSceneModel::_PItem* first = view->AddLabel();
    PSceneModel::_PItem* second = view->AddLabel();
    PSceneModel::_PItem* door = view->AddDoor();
    ASSERT_STREQ(first->name.GetText(), second->name.GetText());
    Choose(second);
    EXPECT_EQ(Selected(), Sorted({second}));
    EXPECT_EQ(view->focusItem, second);
    Choose(door, /*add=*/true);
    EXPECT_EQ(Selected(), Sorted({second, door}));
    Choose(first);
    EXPECT_EQ(Selected(), Sorted({first})) << "another row alone clears the other lists";
    EXPECT_EQ(page->itemLists[PSceneModel::kKindDoor]->currentRow, SGuiList::kNone);
    Choose(second, /*add=*/true);
    page->itemLists[PSceneModel::kKindLabel]->RemoveFromSelection(RowOf(first), /*user=*/true);
    EXPECT_EQ(Selected(), Sorted({second}));
    page->itemLists[PSceneModel::kKindLabel]->SelectItem(SGuiList::kNone, false, /*user=*/true,
                                                         /*notify=*/true);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(view->focusItem, nullptr);
}

// The search keeps rows whose name contains it in any case; a hidden selected
// row leaves the list's selection and its own item the view's, even among
// items of one name. Clearing it shows every row again.
TEST_F(PPageSceneListsTest, TheSearchHidesRowsAndDeselectsTheirItems) {
    PSceneModel::_PItem* door = Named(view->AddDoor(), "DOOR_2");
    PSceneModel::_PItem* wall = Named(view->AddWall(), "WALL");
    PSceneModel::_PItem* first = view->AddLabel();
    PSceneModel::_PItem* second = view->AddLabel();
    for (auto* item : {door, wall, second})
        view->SelectItem(item, /*mark=*/true);
    ShowTab(PSceneModel::kKindDoor);
    Search("or");
    struct CASE {
        PSceneModel::_PItem* item;
        bool visible;
        bool selected;
    } cases[] = {{door, true, true}, {wall, false, false}, {first, false, false},
                 {second, false, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.item->name.GetText());
        SGuiList* list = page->itemLists[size_t(c.item->kind)];
        EXPECT_EQ(list->GetItem(RowOf(c.item))->visible, c.visible);
        EXPECT_EQ(list->IsSelected(RowOf(c.item)), c.selected);
        EXPECT_EQ(view->IsSelected(c.item), c.selected);
    }
    EXPECT_TRUE(page->searchClear->enabled);
    EXPECT_FALSE(page->upButton->enabled);
    EXPECT_FALSE(page->downButton->enabled);
    Click(page->searchClear);
    SString text;
    page->search->GetText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(page->searchClear->enabled);
    for (const CASE& c : cases)
        EXPECT_TRUE(page->itemLists[size_t(c.item->kind)]->GetItem(RowOf(c.item))->visible);
}

// The up and down buttons follow the current row of the shown list and swap
// its entry with the one before or after it, in the list and in the document.
TEST_F(PPageSceneListsTest, UpAndDownMoveTheCurrentEntry) {
    for (int kind = PSceneModel::kKindLabel; kind <= PSceneModel::kKindBokeh; kind++) {
        SCOPED_TRACE(kind);
        const std::string before = ArrayNames(kind);
        PSceneModel::_PItem* a = Named(AddOfKind(kind), "A");
        PSceneModel::_PItem* b = Named(AddOfKind(kind), "B");
        ShowTab(kind);
        Choose(a);
        const bool aFirst = before.empty();
        EXPECT_EQ(page->upButton->enabled, !aFirst);
        EXPECT_TRUE(page->downButton->enabled);
        Choose(b);
        EXPECT_TRUE(page->upButton->enabled);
        EXPECT_FALSE(page->downButton->enabled);
        m_app->SetModified(false);
        Click(page->upButton);
        EXPECT_EQ(ArrayNames(kind), before + "B A ");
        EXPECT_EQ(RowNames(kind), before + "B A ");
        SGuiList* list = page->itemLists[size_t(kind)];
        EXPECT_EQ(list->GetSubPtr(list->currentRow, SGuiList::kFirst), b);
        EXPECT_TRUE(page->downButton->enabled);
        EXPECT_TRUE(m_app->IsModified());
        Click(page->downButton);
        EXPECT_EQ(ArrayNames(kind), before + "A B ");
    }
}

// A tab shows its list in the list cell.
TEST_F(PPageSceneListsTest, TabsShowTheirLists) {
    for (int kind : {3, 5, 0}) {
        ShowTab(kind);
        EXPECT_EQ(StackIndex(PPageScene::kItemListCell), kind);
    }
}

// The item panel's icons add an item of their kind, selected alone and marked
// in its list, leaving another edit mode first.
TEST_F(PPageSceneListsTest, TheItemPanelAddsSelectedItems) {
    PSceneModel::_PItem* hero = view->FindObject("O_HERO");
    if (!hero) hero = view->AddObject("O_HERO");
    ASSERT_NE(hero, nullptr);
    for (int kind = PSceneModel::kKindLabel; kind <= PSceneModel::kKindBokeh; kind++) {
        SCOPED_TRACE(kind);
        view->EnterGridEditing(hero);
        m_app->SetModified(false);
        const int count = view->items.GetCount();
        PanelIcon(page->itemPanel, kind);
        ASSERT_EQ(view->items.GetCount(), count + 1);
        PSceneModel::_PItem* made = view->items[count];
        EXPECT_EQ(made->kind, kind);
        EXPECT_EQ(view->editMode, PSceneModel::kModeScene);
        EXPECT_EQ(Selected(), Sorted({made}));
        EXPECT_TRUE(page->itemLists[size_t(kind)]->IsSelected(RowOf(made)));
        EXPECT_TRUE(m_app->IsModified());
    }
}

// The scene panel enters still editing, opens the linked role and tells the
// release size in kilobytes.
TEST_F(PPageSceneListsTest, TheScenePanelRunsItsCommands) {
    PanelIcon(page->scenePanel, 1);
    EXPECT_EQ(view->editMode, PSceneModel::kModeStill);
    PanelIcon(page->scenePanel, 4);
    const std::string expected = std::string("Size \x97 Release build\r\n\r\n") +
                                 SString::FromIntGrouped(int(page->EstimateSize() / 1024)).GetText() +
                                 " KB";
    ASSERT_EQ(app->messages.size(), 1u);
    EXPECT_EQ(app->messages[0], expected);
    ASSERT_FALSE(page->GetLinkedRole().IsEmpty());
    PanelIcon(page->scenePanel, 2);
    EXPECT_EQ(m_app->currentPage, PPage::kRolePage);
}

// The layer row's right button opens the background's or the layer's menu with
// what the picture's state allows; the pen's opens the pen sizes.
TEST_F(PPageSceneListsTest, PanelMenusOpenForTheLayersAndThePen) {
    ASSERT_NE(page->backMenu, nullptr);
    const SString back = m_app->GetProject().GetAssetLayerFolder(kListsScene) + "BACK.png";
    for (bool withBack : {true, false}) {
        SCOPED_TRACE(withBack);
        if (!withBack) {
            std::remove(platform::ToOsPath(back.GetText()).c_str());
            page->ReloadImages(nullptr);
        }
        PanelIcon(page->layerPanel, PPageScene::kBackPart, kRightButton);
        EXPECT_TRUE(page->backMenu->IsOpen());
        EXPECT_FALSE(page->backMenu->IsItemEnabled(306)) << "shown, or missing";
        EXPECT_EQ(page->backMenu->IsItemEnabled(307), withBack);
        EXPECT_TRUE(page->backMenu->IsItemEnabled(301));
        page->backMenu->Close(true, true);
    }
    PanelIcon(page->layerPanel, 7, kRightButton);
    EXPECT_TRUE(page->layerMenu->IsOpen());
    EXPECT_EQ(page->menuLayer, 7);
    EXPECT_FALSE(page->layerMenu->IsItemEnabled(402)) << "Far C has no picture";
    EXPECT_FALSE(page->layerMenu->IsItemEnabled(403));
    EXPECT_FALSE(page->layerMenu->IsItemEnabled(404));
    page->layerMenu->Close(true, true);
    PanelIcon(page->penPanel, 0);
    EXPECT_TRUE(page->penMenu->IsOpen());
    page->penMenu->Close(true, true);
    page->OnNotify(page->penMenu.get(), SGuiMenu::kNotifyChosen, 502,
                   reinterpret_cast<LPARAM>(page->penMenu.get()), nullptr);
    EXPECT_EQ(page->penSize, 4);
}

// Dropped files: PNG pictures become stills where they fall in still editing
// and go to the image import otherwise, whatever the case of the extension; a
// folder makes scenes; a project is the program's to open.
TEST_F(PPageSceneListsTest, DroppedFilesGoWhereTheFirstOneSays) {
    SImage picture;
    ASSERT_TRUE(picture.Create(40, 30, SImage::kKindOpaque));
    SMem png;
    ASSERT_TRUE(picture.SavePng(&png, nullptr, false));
    ASSERT_TRUE(png.SaveFile(Path("still.PNG").c_str()));
    MakeFolder("pictures");
    struct CASE {
        const char* name;
        std::vector<std::string> paths;
        bool still;
        int64_t answer;
        std::vector<std::string> imported;
        std::vector<std::string> folders;
    } cases[] = {
        {"a picture in scene editing", {Path("still.PNG")}, false, -1, {Path("still.PNG")}, {}},
        {"a picture in still editing", {Path("still.PNG")}, true, -1, {}, {}},
        {"a folder", {Path("pictures")}, false, -1, {}, {Path("pictures")}},
        {"a project", {Path("Games\\Demo\\Demo.varnok"), Path("still.PNG")}, true, 0, {}, {}},
        {"a text", {Path("notes.txt")}, true, 0, {}, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        app->imported.clear();
        app->folders.clear();
        if (c.still)
            view->EnterStillEditing();
        else
            view->EnterSceneEditing();
        const int stills = page->GetItemArray(PSceneModel::kKindStill)->GetCount();
        SStringArray paths;
        for (const std::string& path : c.paths)
            paths.Add(path.c_str());
        VEC2 at{120, 90};
        EXPECT_EQ(page->OnNotify(view, kNotifyFilesDropped, WPARAM(&paths), LPARAM(&at), nullptr),
                  c.answer);
        EXPECT_EQ(app->imported, c.imported);
        EXPECT_EQ(app->folders, c.folders);
        const bool added = c.still && c.answer != 0;
        EXPECT_EQ(page->GetItemArray(PSceneModel::kKindStill)->GetCount(), stills + (added ? 1 : 0));
        if (added) {
            EXPECT_EQ(view->ViewToScene(at).x, view->focusItem->x);
        }
    }
    app->folderImports = false;
    SStringArray folder;
    folder.Add(Path("pictures").c_str());
    page->OnNotify(view, kNotifyFilesDropped, WPARAM(&folder), 0, nullptr);
    ASSERT_FALSE(app->messages.empty());
    EXPECT_EQ(app->messages.back(), "Cannot import folder");
}

// With one object selected, the "Anims" group it plays carries the check mark,
// and its direction inside it; with two selected no group does.
TEST_F(PPageSceneListsTest, TheAnimsGroupPlayingIsChecked) {
    PSceneModel::_PItem* hero = view->FindObject("O_HERO");
    if (!hero) hero = view->AddObject("O_HERO");
    ASSERT_NE(hero, nullptr);
    view->SelectItem(hero, true);
    view->BuildContextMenu();
    SGuiMenu* anims = view->GetAnimMenu();
    ASSERT_GE(anims->GetItemIndex(10000), 0) << "the hero has animations";
    const SString group = anims->GetItemText(10000);
    hero->animName = group;
    view->BuildContextMenu();
    EXPECT_TRUE(anims->IsItemChecked(10000));
    EXPECT_FALSE(anims->IsItemChecked(PGuiScene::kCommandStatic));
    PSceneModel::_PItem* label = view->AddLabel();
    view->SelectItem(label, true);
    view->BuildContextMenu();
    EXPECT_FALSE(anims->IsItemChecked(10000));
}

// In a window as wide as the screen tests', the icon strip, the six tabs and the
// timeline's tool icons are whole, the timeline's rows, tools and title row end
// inside the page (above the bar below it), the Properties sheet shows several rows and
// the timeline preview is grey while no timeline is open.
TEST_F(PPageSceneListsTest, ThePageFitsAMiddleSizedWindow) {
    constexpr int kTabWidth = 55;
    constexpr int kSheetRows = 8;
    for (VEC2 size : {VEC2{1290, 830}, VEC2{1600, 900}}) {
        SCOPED_TRACE(size.x);
        ASSERT_TRUE(platform::MoveWindow(m_app->handle, 0, 0, size.x, size.y));
        DispatchWaiting();
        m_app->LayoutCells(nullptr, /*recompute=*/true);
        const REC2 area = view->cell->rect;
        for (SGuiList* panel : {page->scenePanel, page->layerPanel, page->itemPanel, page->zoomPanel}) {
            const REC2 at = panel->cell->rect;
            EXPECT_GT(at.w, 0);
            EXPECT_LE(at.x + at.w, area.x + area.w);
        }
        EXPECT_GE(page->tabs->cell->rect.w, kTabWidth * 6);
        EXPECT_GT(Control(PPageScene::kTimelineTextIconId)->cell->rect.h, 0);
        const SGuiCell* top = view->cell;
        while (top->parent && top->parent->page == view->cell->page) top = top->parent;
        const REC2 pageArea = top->rect;
        for (uint32_t id : {PPageScene::kTimelineRuleId, PPageScene::kTimelineScriptIconId,
                            PPageScene::kTimelineTextIconId, PPageScene::kTimelineTitleId,
                            PPageScene::kTimelineViewId}) {
            SCOPED_TRACE(id);
            const REC2 at = Control(id)->cell->rect;
            EXPECT_GT(at.h, 0);
            EXPECT_LE(at.y + at.h, pageArea.y + pageArea.h);
        }
        EXPECT_GE(page->timeline->cell->rect.h, PTimelineModel::kContentHeight);
        EXPECT_GE(page->properties->cell->rect.h, kSheetRows * page->properties->GetRowPitch());
        EXPECT_NE(page->timelinePreview->backgroundColor, 0u);
    }
}

// At both window sizes each edit mode's caption is drawn whole: its ink keeps
// clear of both ends of its cell, where a clipped caption would touch them.
TEST_F(PPageSceneListsTest, TheModeCaptionIsWholeInAMiddleSizedWindow) {
    for (VEC2 size : {VEC2{1290, 830}, VEC2{1600, 900}}) {
        ASSERT_TRUE(platform::MoveWindow(m_app->handle, 0, 0, size.x, size.y));
        DispatchWaiting();
        m_app->LayoutCells(nullptr, /*recompute=*/true);
        const REC2 at = page->modeCaption->cell->rect;
        ASSERT_GT(at.w, 2);
        ASSERT_GT(at.h, 0);
        for (int mode = PSceneModel::kModeScene; mode <= PSceneModel::kModeStill; mode++) {
            page->ShowMode(mode, "", "");
            SString caption;
            page->modeCaption->GetText(caption);
            SCOPED_TRACE(std::to_string(size.x) + " " + caption.GetText());
            SGpu gpu;
            ASSERT_TRUE(gpu.InitOffscreen(at.w, at.h));
            ASSERT_TRUE(gpu.BeginDraw());
            page->modeCaption->Draw(&gpu, {0, 0, at.w, at.h});
            SImage image;
            ASSERT_TRUE(gpu.ReadPixels(&image, nullptr));
            gpu.EndDraw();
            const uint32_t fill = PixelAt(image, at.w - 1, at.h - 1);
            int left = at.w, right = -1;
            for (int y = 0; y < at.h; y++)
                for (int x = 0; x < at.w; x++)
                    if (PixelAt(image, x, y) != fill) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, 0) << "no caption drawn";
            EXPECT_GT(left, 0);
            EXPECT_LT(right, at.w - 1) << "ink from x " << left << " to " << right;
        }
    }
}

// The strip holds the objects with grid cells or path spots, refreshed at each
// change of edit mode; a press on one edits its grid, or its path with another
// button; an object whose last cell went leaves the strip.
TEST_F(PPageSceneListsTest, TheStripListsObjectsWithGridsAndEditsThem) {
    auto* strip = dynamic_cast<SGuiThumbnail*>(page->thumbStrip);
    ASSERT_NE(strip, nullptr);
    PSceneModel::_PItem* hero = view->FindObject("O_HERO");
    if (!hero) hero = view->AddObject("O_HERO");
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(strip->items.empty());
    view->EnterGridEditing(hero);
    PSceneModel::_PCell* cell = view->AddCell(hero, 2, 2);
    ASSERT_NE(cell, nullptr);
    view->EnterSceneEditing();
    ASSERT_EQ(strip->items.size(), 1u);
    EXPECT_STREQ(strip->items[0]->dataText.GetText(), "O_HERO");
    EXPECT_STREQ(strip->items[0]->hint.GetText(), "O_HERO");
    const ID item = strip->items[0]->id;
    struct CASE {
        WPARAM button;
        int mode;
    } cases[] = {{1, PSceneModel::kModeGrid}, {4, PSceneModel::kModePath}};
    for (const CASE& c : cases) {
        view->EnterSceneEditing();
        page->OnNotify(strip, SGuiThumbnail::kNotifyPressed, item.value, LPARAM(c.button), nullptr);
        EXPECT_EQ(view->editMode, c.mode);
        EXPECT_EQ(view->focusItem, hero);
    }
    view->EnterGridEditing(hero);
    view->RemoveCell(cell, /*markModified=*/true);
    EXPECT_EQ(strip->items.size(), 1u) << "until the mode changes";
    view->EnterSceneEditing();
    EXPECT_TRUE(strip->items.empty());
}

// What the view's edits ask of their host renders the open timeline's shots
// again.
TEST_F(PPageSceneListsTest, EditsRenderTheOpenTimelinesShotsAgain) {
    WriteOpaquePng(platform::ToOsPath(
                       (m_app->GetProject().GetAssetLayerFolder(kListsScene) + "BACK.png").GetText()),
                   800, 300);
    ASSERT_TRUE(m_app->OpenAsset(kListsScene, nullptr, nullptr, false));
    page->ReloadImages(nullptr);
    PSceneModel::_PItem* shot = view->AddShot();
    ASSERT_NE(shot, nullptr);
    SJsonObj* entry = page->NewTimeline()->json->GetArray("shots")->AddObj(-1);
    entry->SetInt("id", shot->id);
    entry->SetInt("duration", 30);
    page->timelineNames->SelectItem(page->timelineNames->root->children[0]->id, true, true, true);
    ASSERT_TRUE(page->timeline->IsOpen());
    page->timeline->shotImages.clear();
    static_cast<PSceneHost&>(*page).RefreshShotPreviews();
    EXPECT_TRUE(page->timeline->HasShotImage(shot->id));
}
