#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "common/PngFiles.h"
#include "common/ScopedEnvironment.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/ProcessInterpreter.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListHitResult.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiMenu.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "script/FINDCODE.h"
#include "tests/app/SceneViewTest.h"
#include "tests/app/SheetPictures.h"

// The scene page's panels reached as a person reaches them: the toolbar's
// switches, the layer panel and its menu, the pointer over the view, keys.
namespace {

constexpr int kPanelsBackWidth = 800;
constexpr int kPanelsBackHeight = 300;
// Colours 0xBBGGRR.
constexpr uint32_t kPanelsRed = 0x0000FF;
constexpr uint32_t kPanelsBlue = 0xFF0000;
constexpr uint32_t kPanelsStain = 0x00FF00;
constexpr uint32_t kPanelsRgb = 0xFFFFFF;
// Rows of a popup menu: 22 pixels and the line under each, inside a border of 1.
constexpr int kPanelsMenuPitch = 23;
// The combo's popup rows.
constexpr int kPanelsComboPitch = 21;
constexpr const char* kPanelsScript = "jump S_HOME";
// The scene's one shot item; the hero placed in a new scene has id 1.
constexpr int kPanelsShot = 6;

// The shown scene page with S_HOME open over a red 800 x 300 background and a
// shot item, and the timeline given open in the TIMELINE panel.
class PPageScenePanelsTest : public SceneViewTest {
protected:
    void SetUp() override {
        // The block view reads scripts with the process's interpreter.
        ProcessInterpreter::Make();
        SceneViewTest::SetUp();
        if (HasFatalFailure()) return;
        WriteBack(kPanelsRed);
        inputCell = nullptr;
    }
    void TearDown() override {
        SceneViewTest::TearDown();
        ProcessInterpreter::Drop();
    }
    const SGuiCell& GetInputCell() const override { return *inputCell; }

    PProjectModel& Project() { return m_app->GetProject(); }
    SJsonObj* Asset() { return Project().FindAsset(kScene); }
    void WriteBack(uint32_t color) {
        WriteOpaquePng(
            platform::ToOsPath((Project().GetAssetLayerFolder(kScene) + "BACK.png").GetText()),
            kPanelsBackWidth, kPanelsBackHeight, color);
    }
    // The scene open with the timeline object (its shots name the scene's
    // one shot item, 6) and its row selected, as a click on it selects it.
    void OpenTimeline(const std::string& object) {
        ASSERT_TRUE(Asset()->GetArray("shots")->Parse(
            R"([{"name":"WIDE","id":6,"x":400,"y":150,"width":400}])", nullptr));
        Asset()->GetObj("scene")->SetInt("nextID", 10);
        SJsonObj parsed;
        ASSERT_TRUE(parsed.Parse(object.c_str(), nullptr)) << object;
        Asset()->GetArray("timelines")->AddObj(-1)->CopyFrom(parsed);
        ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
        view = page->GetView();
        timeline = page->timeline;
        ASSERT_NE(timeline, nullptr);
        DispatchWaiting();
        SGuiList* names = page->timelineNames;
        ASSERT_FALSE(names->root->children.empty());
        names->SelectItem(names->root->children.front()->id, /*show=*/true, /*user=*/true,
                          /*notify=*/true);
        ASSERT_TRUE(timeline->IsOpen());
        m_app->SetModified(false);
    }
    // A click of the button at a point of the control's cell.
    void ClickOn(const SGuiBase* control, VEC2 at, uint8_t button = SDL_BUTTON_LEFT) {
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->cell, nullptr);
        const VEC2 point{m_app->contentOrigin.x + control->cell->rect.x + at.x,
                         m_app->contentOrigin.y + control->cell->rect.y + at.y};
        const uint32_t time = m_clock += kPressInterval;
        PushMotion(m_app->handle, point.x, point.y, time);
        PushButton(m_app->handle, button, true, point.x, point.y, time);
        PushButton(m_app->handle, button, false, point.x, point.y, time + 10);
        DispatchWaiting();
    }
    void ClickCentre(const SGuiBase* control) {
        ClickOn(control, {control->cell->rect.w / 2, control->cell->rect.h / 2});
    }
    // The entry of the open popup menu chosen with the pointer.
    void Choose(SGuiMenu* menu, int command) {
        ASSERT_TRUE(menu->IsOpen());
        HWND popup = menu->GetPopupWindow()->handle;
        const int y = 1 + menu->GetItemIndex(command) * kPanelsMenuPitch + kPanelsMenuPitch / 2;
        const uint32_t time = m_clock += kPressInterval;
        PushMotion(popup, 30, y, time);
        PushButton(popup, SDL_BUTTON_LEFT, true, 30, y, time);
        PushButton(popup, SDL_BUTTON_LEFT, false, 30, y, time + 10);
        DispatchWaiting();
    }
    // The main window painted, saved under the name.
    std::unique_ptr<SImage> Picture(const char* name) {
        m_app->Paint();
        auto image = ReadAll(m_app->gpu);
        SavePicture(*image, name);
        return image;
    }
    REC2 OnScreen(const SGuiBase* control) const {
        const REC2& rect = control->cell->rect;
        return {m_app->contentOrigin.x + rect.x, m_app->contentOrigin.y + rect.y, rect.w, rect.h};
    }
    // The shot's picture painted over with a colour no render gives: stale.
    void Stain(int shot) {
        auto found = timeline->shotImages.find(shot);
        ASSERT_NE(found, timeline->shotImages.end());
        SImage& image = *found->second;
        ASSERT_NE(image.pixels, nullptr);
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++)
                SetPixel(image, x, y, 0xFF000000 | kPanelsStain);
    }
    // The colour in the middle of the shot's picture, or 1 without one.
    uint32_t ShotColor(int shot) const {
        auto found = timeline->shotImages.find(shot);
        if (found == timeline->shotImages.end() || !found->second->pixels) return 1;
        const SImage& image = *found->second;
        return PixelAt(image, image.width / 2, image.height / 2) & kPanelsRgb;
    }

    PGuiScene* view = nullptr;
    PGuiTimeline* timeline = nullptr;
    const SGuiCell* inputCell = nullptr;
    uint32_t m_clock = SDL_GetTicks();
};

} // namespace

// The toolbar's blocks switch shows the selected script in the view it turns
// to, handing over what the other view held, edits included.
TEST_F(PPageScenePanelsTest, TheBlocksSwitchHandsTheScriptBetweenTheViews) {
    ASSERT_TRUE(m_app->IsBlockViewOn());
    OpenTimeline(std::string(R"({"id":3,"name":"INTRO","scripts":[{"time":40,"script":")") +
                 kPanelsScript + R"("}]})");
    // The script, found as a find result finds it, in the blocks the start chose.
    FINDCODE_ITEM item;
    item.timelineId = 3;
    item.time = 40;
    const FINDCODE_RESULT result{&item, -1, 0};
    page->ShowFindResult(&result);
    ASSERT_NE(timeline->selectedScript, nullptr);
    EXPECT_EQ(StackIndex(PPageScene::kScriptPanelCell), 1) << "blocks shown";
    EXPECT_STREQ(page->visual->GetCode(false).GetText(), kPanelsScript);
    Picture("SceneScriptBlocks");

    SGuiBase* toggle = Control(PApp::kVisualId);
    ClickCentre(toggle);
    EXPECT_FALSE(m_app->IsBlockViewOn());
    EXPECT_EQ(StackIndex(PPageScene::kScriptPanelCell), 0) << "text shown";
    EXPECT_STREQ(TextOf(PPageScene::kTimelineCodeId).GetText(), kPanelsScript);
    Picture("SceneScriptText");

    // Typed at the end of the text, then back to blocks.
    page->code->SetFocus();
    PressKey(SDLK_END, {SDLK_LCTRL});
    PushText(" 2");
    DispatchWaiting();
    const std::string edited = std::string(kPanelsScript) + " 2";
    EXPECT_STREQ(timeline->selectedScript->script.GetText(), edited.c_str());
    ClickCentre(toggle);
    EXPECT_TRUE(m_app->IsBlockViewOn());
    EXPECT_EQ(StackIndex(PPageScene::kScriptPanelCell), 1);
    EXPECT_STREQ(page->visual->GetCode(false).GetText(), edited.c_str());
    EXPECT_STREQ(timeline->selectedScript->script.GetText(), edited.c_str());
}

// Without a selected script both views stay empty whichever is shown.
TEST_F(PPageScenePanelsTest, TheSwitchShowsNothingWithoutAScript) {
    OpenTimeline(R"({"id":3,"name":"INTRO"})");
    SGuiBase* toggle = Control(PApp::kVisualId);
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks);
        ClickCentre(toggle);
        EXPECT_EQ(m_app->IsBlockViewOn(), blocks);
        EXPECT_EQ(StackIndex(PPageScene::kScriptPanelCell), blocks ? 1 : 0);
        EXPECT_STREQ(TextOf(PPageScene::kTimelineCodeId).GetText(), "");
        EXPECT_STREQ(page->visual->GetCode(false).GetText(), "");
        EXPECT_FALSE(page->visual->shown);
    }
}

// The song list holds the project's songs after an empty entry; each timeline
// shows its own song, and the one picked becomes the timeline's.
TEST_F(PPageScenePanelsTest, TheSongListOffersTheProjectsSongs) {
    MakeFolder("Games/Demo/SONG");
    for (const char* song : {"THEME.ogg", "RAIN.OGG", "notes.txt"})
        MakeFile(std::string("Games/Demo/SONG/") + song, "OggS");
    const LANGUAGE* native = Project().GetNativeLanguage();
    ASSERT_NE(native, nullptr);
    OpenTimeline(std::string(R"({"id":3,"name":"A","song":{")") + native->id.GetText() +
                 R"(":"THEME"}})");
    SGuiCombo* combo = page->songCombo;
    std::vector<std::string> entries;
    for (const auto& row : combo->GetList()->root->children)
        entries.emplace_back(combo->GetList()->GetSubText(row->id, SGuiList::kFirst).GetText());
    EXPECT_EQ(entries, (std::vector<std::string>{"", "RAIN", "THEME"}));
    EXPECT_TRUE(combo->enabled);
    EXPECT_STREQ(TextOf(PPageScene::kTimelineSongId).GetText(), "THEME");

    ClickCentre(combo);
    SGui* popup = combo->GetPopupWindow();
    ASSERT_TRUE(popup && popup->shown);
    Picture("SceneSongs");
    popup->Paint();
    SavePicture(*ReadAll(popup->gpu), "SceneSongsOpen");
    const int y = 1 + 1 * kPanelsComboPitch + kPanelsComboPitch / 2;
    const uint32_t time = m_clock += kPressInterval;
    PushMotion(popup->handle, 30, y, time);
    PushButton(popup->handle, SDL_BUTTON_LEFT, true, 30, y, time);
    PushButton(popup->handle, SDL_BUTTON_LEFT, false, 30, y, time + 10);
    DispatchWaiting();
    EXPECT_STREQ(timeline->song[size_t(native->index)].GetText(), "RAIN");
}

// The timeline's code editor colours the project's assets, those made after
// the scene opened too.
TEST_F(PPageScenePanelsTest, TheCodeEditorColoursNewAssets) {
    OpenTimeline(R"({"id":3,"name":"A"})");
    auto coloured = [this](const char* name) {
        const int found = page->code->words.Find(name);
        return found >= 0 && page->code->wordColors[found] == PGuiCode::kAssetColor;
    };
    EXPECT_TRUE(coloured(kScene));
    ASSERT_TRUE(Project().CreateAsset("S_CELLAR", /*quiet=*/true, nullptr, nullptr));
    EXPECT_TRUE(coloured("S_CELLAR"));
}

// F8 renders the shot pictures again, both ways.
TEST_F(PPageScenePanelsTest, ThePreviewSwitchRendersTheShotsAgain) {
    OpenTimeline(R"({"id":3,"name":"A","shots":[{"id":6,"time":0,"duration":30}]})");
    ASSERT_EQ(ShotColor(kPanelsShot), kPanelsRed);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Stain(kPanelsShot);
        view->SetFocus();
        PressKey(SDLK_F8);
        EXPECT_EQ(m_app->IsPreviewOn(), on);
        EXPECT_EQ(ShotColor(kPanelsShot), kPanelsRed);
    }
}

// The pointer on the zoom tab opens the overview panel with the scene in it.
TEST_F(PPageScenePanelsTest, TheOverviewPanelShowsTheScene) {
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    view = page->GetView();
    inputCell = view->cell;
    m_app->Paint();
    ASSERT_FALSE(view->overviewShown);
    const REC2 tab = view->overviewTab;
    const VEC2 at = Screen({tab.x + tab.w / 2, tab.y + tab.h / 2});
    PushMotion(m_app->handle, at.x, at.y);
    DispatchWaiting();
    ASSERT_TRUE(view->overviewShown);
    auto image = Picture("SceneOverviewPanel");
    REC2 shown = view->overviewImage;
    shown.x += m_app->contentOrigin.x + view->cell->rect.x;
    shown.y += m_app->contentOrigin.y + view->cell->rect.y;
    EXPECT_GT(CountNearColor(*image, shown, kPanelsRed), shown.w * shown.h / 2);
}

// The warning of a background smaller than the game's screen is written large.
TEST_F(PPageScenePanelsTest, TheTooSmallWarningIsWrittenLarge) {
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    view = page->GetView();
    ASSERT_LT(view->sceneWidth, view->gameWidth);
    WriteBack(0);
    page->ReloadImages(nullptr);
    auto image = Picture("SceneTooSmall");
    const REC2 area = OnScreen(view);
    // The letters are white at three quarters over the dark view.
    constexpr uint32_t kLight = 0xB0;
    auto light = [&](int x, int y) {
        const uint32_t pixel = PixelAt(*image, x, y);
        return (pixel & 0xFF) >= kLight && (pixel >> 8 & 0xFF) >= kLight &&
               (pixel >> 16 & 0xFF) >= kLight;
    };
    int rows = 0;
    for (int y = area.y; y < area.y + area.h; y++) {
        int x = area.x;
        while (x < area.x + area.w && !light(x, y))
            x++;
        rows += x < area.x + area.w;
    }
    EXPECT_GT(rows, 100) << "lines of letters 80 high";
}

// The layer panel's Back menu: each entry renders the timeline's shots again.
TEST_F(PPageScenePanelsTest, TheBackMenuRendersTheShotsAgain) {
    std::optional<ScopedEnvironment> display;
    display.emplace("DISPLAY", ":97");
    MakeFile("zenity.sh", "#!/bin/sh\ncat '" + Os("answer.txt") + "'\n");
    chmod(Os("zenity.sh").c_str(), 0755);
    platform::SetDialogProgram(Path("zenity.sh").c_str());
    WriteOpaquePng(Os("blue.png"), kPanelsBackWidth, kPanelsBackHeight, kPanelsBlue);
    MakeFile("answer.txt", Os("blue.png") + "\n");
    OpenTimeline(R"({"id":3,"name":"A","shots":[{"id":6,"time":0,"duration":30}]})");
    ASSERT_EQ(ShotColor(kPanelsShot), kPanelsRed);
    // Import from a file, hide, show, remove the depth image.
    for (int command : {301, 307, 306, 305}) {
        SCOPED_TRACE(command);
        Stain(kPanelsShot);
        m_app->SetModified(false);
        ClickOn(page->layerPanel, PartPoint(page->layerPanel, PPageScene::kBackPart),
                SDL_BUTTON_RIGHT);
        Choose(page->backMenu.get(), command);
        EXPECT_NE(ShotColor(kPanelsShot), kPanelsStain);
        EXPECT_NE(ShotColor(kPanelsShot), 1u) << "a picture";
        EXPECT_TRUE(m_app->IsModified());
    }
    EXPECT_EQ(ShotColor(kPanelsShot), kPanelsBlue) << "the imported background";
    Picture("SceneShotsAfterImport");
    platform::SetDialogProgram(nullptr);
}

// D, L, S and W make their items through the page, which leaves grid editing
// for them and marks their rows.
TEST_F(PPageScenePanelsTest, NewItemKeysMakeItemsThroughThePage) {
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    view = page->GetView();
    PSceneModel::_PItem* hero = view->FindObject("O_HERO");
    ASSERT_NE(hero, nullptr) << "placed in a new scene";
    const struct {
        SDL_Keycode key;
        int kind;
    } cases[] = {{SDLK_d, PSceneModel::kKindDoor},
                 {SDLK_l, PSceneModel::kKindLabel},
                 {SDLK_s, PSceneModel::kKindShot},
                 {SDLK_w, PSceneModel::kKindWall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        view->EnterGridEditing(hero);
        view->SetFocus();
        PressKey(c.key);
        EXPECT_EQ(view->editMode, PSceneModel::kModeScene);
        ASSERT_NE(view->focusItem, nullptr);
        EXPECT_EQ(view->focusItem->kind, c.kind);
        SGuiList* list = page->itemLists[size_t(c.kind)];
        const ID row = list->FindItemByPtr(view->focusItem, SGuiList::kFirst, SGuiList::kRoot);
        EXPECT_TRUE(list->IsSelected(row) || list->currentRow == row);
    }
}

// The Parent choices list the names of the scene's objects, labels and bokehs,
// each kind sorted and each name once.
TEST_F(PPageScenePanelsTest, ParentChoicesAreSortedNamesOfTheLists) {
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    view = page->GetView();
    PSceneModel::_PItem* zed = view->AddObject("O_ZED");
    ASSERT_NE(view->AddObject("O_ALPHA"), nullptr);
    for (const char* name : {"ZED", "ALPHA", "ALPHA"}) {
        PSceneModel::_PItem* label = view->AddLabel();
        label->name = name;
        label->Save(false, nullptr);
        page->itemLists[PSceneModel::kKindLabel]->SetSubText(
            page->itemLists[PSceneModel::kKindLabel]->FindItemByPtr(label, SGuiList::kFirst,
                                                                    SGuiList::kRoot),
            name, SGuiList::kFirst);
    }
    ASSERT_NE(view->AddBokeh(), nullptr);
    ASSERT_NE(zed, nullptr);
    view->ClearSelection(true);
    view->SelectItem(zed, true);
    view->FillPropertySheet();
    SGuiList* sheet = page->properties;
    const ID row = sheet->FindItemByKey("parent", sheet->columns[1]->id, SGuiList::kRoot,
                                        /*recursive=*/true, /*matchCase=*/false);
    const SGuiListSub* cell = sheet->GetValueCell(row);
    ASSERT_NE(cell, nullptr);
    std::vector<std::string> choices;
    for (int i = 0; i < cell->choices.GetCount(); i++)
        choices.emplace_back(cell->choices.GetString(i).GetText());
    EXPECT_EQ(choices, (std::vector<std::string>{"", "CURSOR", "O_ALPHA", "O_HERO", "O_ZED",
                                                 "ALPHA", "ZED", "BOKEH"}));
}

// The language combo's text names its language in any letter case.
TEST_F(PPageScenePanelsTest, TheTimelineLanguageIsFoundInAnyCase) {
    SJsonObj* game = Project().GetProjectDocument().GetObj("project")->GetObj("game");
    game->GetObj("languages")->SetString("french", "1");
    Project().LoadProjectLanguages();
    OpenTimeline(R"({"id":3,"name":"A"})");
    const LANGUAGE* native = Project().GetNativeLanguage();
    ASSERT_NE(native, nullptr);
    const struct {
        const char* shown;
        const char* found;
    } cases[] = {{"French", "French"},
                 {"FRENCH", "French"},
                 {"french", "French"},
                 {"Frenc", native->displayName.GetText()},
                 {"", native->displayName.GetText()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        page->languageCombo->text = c.shown;
        const LANGUAGE* found = page->GetTimelineLanguage();
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->displayName.GetText(), c.found);
    }
}
