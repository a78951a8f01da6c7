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
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListPropertyGui.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiMenu.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "platform/Focus.h"
#include "project/AssetNames.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "tests/app/SceneViewTest.h"
#include "tests/app/SheetPictures.h"
#include "tests/gui/boxes/BoxTest.h"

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
class PPageScenePanelsTest : public BoxTestOn<SceneViewTest> {
protected:
    void SetUp() override {
        // The block view reads scripts with the process's interpreter.
        ProcessInterpreter::Make();
        BoxTestOn<SceneViewTest>::SetUp();
        if (HasFatalFailure()) return;
        m_driver.onWatchdog = [this] { EndWaitingQuestion(); };
        WriteBack(kPanelsRed);
        inputCell = nullptr;
    }
    void TearDown() override {
        BoxTestOn<SceneViewTest>::TearDown();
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
        OpenByClicks(PPage::kScenePage, kScene);
        view = page->GetView();
        timeline = page->timeline;
        ASSERT_NE(timeline, nullptr);
        ClickRow(page->timelineNames, parsed.GetString("name").GetText());
        ASSERT_TRUE(timeline->IsOpen());
        m_app->SetModified(false);
    }
    // The point of the timeline view over the script of the time, as last painted.
    VEC2 ScriptPoint(int time) {
        m_app->Paint();
        for (int y = 0; y < timeline->cell->rect.h; y++)
            for (int x = 0; x < timeline->cell->rect.w; x++) {
                const PTimelineModel::_HIT hit = timeline->HitTest(x, y);
                if (hit.kind == PTimelineModel::kHitScript && hit.script &&
                    hit.script->time == time)
                    return {x, y};
            }
        ADD_FAILURE() << "no script at " << time;
        return {};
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
    // The script's mark clicked, in the blocks the start chose.
    inputCell = timeline->cell;
    const VEC2 mark = ScriptPoint(40);
    Drag(mark, {});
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
    ClickCentre(page->code);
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
// the scene opened too: a role made with the toolbar's new-asset menu, its name
// typed into the box.
TEST_F(PPageScenePanelsTest, TheCodeEditorColoursNewAssets) {
    OpenTimeline(R"({"id":3,"name":"A"})");
    auto coloured = [this](const char* name) {
        const int found = page->code->words.Find(name);
        return found >= 0 && page->code->wordColors[found] == PGuiCode::kAssetColor;
    };
    EXPECT_TRUE(coloured(kScene));
    EXPECT_FALSE(coloured("R_CELLAR"));
    ClickControl(Control(PApp::kNewAssetId));
    SGuiMenu& menu = m_app->GetNewAssetMenu();
    ASSERT_TRUE(menu.IsOpen());
    HWND popup = menu.GetPopupWindow()->handle;
    EXPECT_TRUE(
        LoopInput::Answer([&] { PushEntryClick(&menu, int(PApp::kCommandNewAsset) + kAssetRole); },
                          {m_app->handle, popup},
                          [] {
                              PushText("_CELLAR");
                              PushKey(SDLK_RETURN, true);
                              PushKey(SDLK_RETURN, false);
                          }))
        << "the name box took the keyboard";
    ASSERT_NE(Project().FindAsset("R_CELLAR"), nullptr);
    EXPECT_TRUE(coloured("R_CELLAR"));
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
// each kind sorted and each name once: the object's row clicked, its Parent
// value double-clicked, the rows of the drop-down read.
TEST_F(PPageScenePanelsTest, ParentChoicesAreSortedNamesOfTheLists) {
    const struct {
        const char* name;
        int id;
    } objects[] = {{"O_ZED", 20}, {"O_ALPHA", 21}};
    for (const auto& object : objects) {
        ASSERT_TRUE(Project().CreateAsset(object.name, /*quiet=*/true, nullptr, nullptr));
        SJsonObj* placed = Asset()->GetArray("objects")->AddObj(-1);
        placed->SetString("uid", object.name);
        placed->SetInt("id", object.id);
    }
    ASSERT_TRUE(Asset()->GetArray("labels")->Parse(
        R"([{"name":"ZED","id":22},{"name":"ALPHA","id":23},{"name":"ALPHA","id":24}])", nullptr));
    ASSERT_TRUE(Asset()->GetArray("bokehs")->Parse(R"([{"name":"BOKEH","id":25}])", nullptr));
    Asset()->GetObj("scene")->SetInt("nextID", 30);
    OpenByClicks(PPage::kScenePage, kScene);
    ClickRow(page->itemLists[PSceneModel::kKindObject], "O_ZED");
    ASSERT_EQ(page->GetView()->selection.GetCount(), 1);
    PushClicks(*m_app, ValuePoint(page->properties, "parent"), /*clicks=*/2);
    DispatchWaiting();
    auto* popup = dynamic_cast<SGuiListPropertyGui*>(FindGuiWindow(platform::GetFocus()));
    ASSERT_NE(popup, nullptr) << "the drop-down has the keyboard";
    auto* rows = dynamic_cast<SGuiList*>(popup->GetEditControl());
    ASSERT_NE(rows, nullptr);
    std::vector<std::string> choices;
    for (const auto& row : rows->root->children)
        choices.emplace_back(rows->GetSubText(row->id, SGuiList::kRoot).GetText());
    EXPECT_EQ(choices, (std::vector<std::string>{"", "CURSOR", "O_ALPHA", "O_HERO", "O_ZED",
                                                 "ALPHA", "ZED", "BOKEH"}));
    PressKey(SDLK_ESCAPE);
}

// The combo's text names its language without regard to case; a text that names
// none gives the native language.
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

// The language chosen in the timeline's language combo is the one whose song the
// song combo shows: each entry clicked in the combo's drop-down.
TEST_F(PPageScenePanelsTest, TheChosenTimelineLanguageShowsItsSong) {
    SJsonObj* game = Project().GetProjectDocument().GetObj("project")->GetObj("game");
    game->GetObj("languages")->SetString("french", "1");
    Project().LoadProjectLanguages();
    MakeFolder("Games/Demo/SONG");
    for (const char* song : {"THEME.ogg", "RAIN.ogg"})
        MakeFile(std::string("Games/Demo/SONG/") + song, "OggS");
    const LANGUAGE* native = Project().GetNativeLanguage();
    ASSERT_NE(native, nullptr);
    const LANGUAGE* french = nullptr;
    const SArray<LANGUAGE*>& languages = Project().GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++)
        if (languages[i]->displayName.Equals("French")) french = languages[i];
    ASSERT_NE(french, nullptr);
    OpenTimeline(std::string(R"({"id":3,"name":"A","song":{")") + native->id.GetText() +
                 R"(":"THEME",")" + french->id.GetText() + R"(":"RAIN"}})");
    EXPECT_STREQ(TextOf(PPageScene::kTimelineSongId).GetText(), "THEME");
    const struct {
        const LANGUAGE* chosen;
        const char* song;
    } cases[] = {{french, "RAIN"}, {native, "THEME"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen->displayName.GetText());
        SGuiCombo* combo = page->languageCombo;
        ClickCentre(combo);
        SGui* popup = combo->GetPopupWindow();
        ASSERT_TRUE(popup && popup->shown);
        ClickRow(combo->GetList(), c.chosen->displayName.GetText());
        EXPECT_STREQ(TextOf(PPageScene::kTimelineLanguageId).GetText(),
                     c.chosen->displayName.GetText());
        EXPECT_STREQ(TextOf(PPageScene::kTimelineSongId).GetText(), c.song);
    }
}
