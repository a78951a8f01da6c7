/*
 * Exercises the timeline panel of the scene editor: the list of names, the timeline view, its
 * preview, channel, title and song controls, and the JSON that stores it all. A fixture builds the
 * application with a new project, and each test puts timelines into the scene asset before opening
 * it, since the page fills its list while opening. Tests then act by sending notifications
 * straight to the page or key, mouse and timer messages to the view, and check the controls, the
 * view's state and the asset's JSON. Times are whole tenths of a second throughout, so 45 reads
 * "0:04:50" in the preview.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/PngFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/project/PPageProject.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "editors/script/PGuiCode.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/core/GUIWM.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "gui/text/TEXTPOS.h"
#include "platform/FileSystem.h"
#include "platform/Focus.h"
#include "platform/Messages.h"
#include "project/AssetNames.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "script/FINDCODE.h"
#include "shell/PQuestion.h"
#include "tests/app/AppTest.h"

namespace {

constexpr const char* kTimelineScene = "S_HOME";
constexpr int kBackWidth = 800;
constexpr int kBackHeight = 300;

// The scene page of the application with S_HOME open, its 800 x 300 background
// and the timelines given before it opened.
class PPageSceneTimelineTest : public AppTest {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests may use page without
    // checking it. names and timeline stay null until Open has run.
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageScene();
        ASSERT_NE(page, nullptr);
        WriteBack();
    }
    // The project is closed first, while the application it belongs to is still there, and only
    // then does the base fixture tear down.
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    // Writes the picture into the layer folder of S_HOME. SetUp calls this before any test opens
    // the scene, so the file is in place when the page loads it.
    void WriteBack() {
        WriteOpaquePng(
            platform::ToOsPath(
                (m_app->GetProject().GetAssetLayerFolder(kTimelineScene) + "BACK.png").GetText()),
            kBackWidth, kBackHeight);
    }
    SJsonObj* Asset() { return m_app->GetProject().FindAsset(kTimelineScene); }
    // Opens the scene with these timeline objects.
    void Open(const std::vector<std::string>& timelines) {
        // The objects are appended to whatever the asset already holds, in the order given. That
        // order is the one of the JSON array, not of the rows, which are sorted by name.
        SJsonArray* array = Asset()->GetArray("timelines");
        for (const std::string& text : timelines) {
            // The ASSERT macros return from the enclosing function on failure, which is why Open
            // returns void.
            SJsonObj parsed;
            ASSERT_TRUE(parsed.Parse(text.c_str(), nullptr)) << text;
            array->AddObj(-1)->CopyFrom(parsed);
        }
        ASSERT_TRUE(m_app->OpenAsset(kTimelineScene, nullptr, nullptr, false));
        // Both pointers are taken after OpenAsset has succeeded, and every other helper that reads
        // rows depends on names being set here.
        names = page->timelineNames;
        timeline = page->timeline;
        ASSERT_NE(names, nullptr);
        ASSERT_NE(timeline, nullptr);
    }
    // Reads the rows in the order of the root's children, so comparing the result with a literal
    // list checks the sorting as well as the texts.
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (const auto& row : names->root->children)
            texts.emplace_back(names->GetSubText(row->id, SGuiList::kFirst).GetText());
        return texts;
    }
    // The index is a position in the sorted list and must be below the row count. It is looked up
    // at each call, so it stays right after rows are added, renamed or deleted.
    ID Row(int index) const { return names->root->children[size_t(index)]->id; }
    // With notify set, the page hears of the selection as if the user had made it, and that is
    // what opens the timeline. Tests that need an open timeline therefore call this after Open.
    void Select(int index) {
        names->SelectItem(Row(index), /*show=*/true, /*user=*/true, /*notify=*/true);
    }
    // A control that does not exist counts as disabled instead of crashing the test.
    bool Enabled(uint32_t id) const { return Control(id) && Control(id)->enabled; }
    // A missing control, or one that is no button, counts as unchecked.
    bool Checked(uint32_t id) const {
        auto* button = dynamic_cast<SGuiButton*>(Control(id));
        return button && button->checked;
    }
    // Calls the page's handler directly, so its effects are complete and its answer known when
    // this returns. The control itself is not pressed, so its own state changes only if the page
    // changes it.
    int64_t Notify(uint32_t id, uint32_t code, WPARAM wParam = 0) {
        return page->OnNotify(Control(id), code, wParam, 0, nullptr);
    }
    bool Modified() { return m_app->GetProject().IsModified(); }

    PPageScene* page = nullptr;
    SGuiList* names = nullptr;
    PGuiTimeline* timeline = nullptr;
};

} // namespace

// Rows show valid names only and come sorted; nothing is open after loading; a
// new timeline takes the scene's next id and is not opened.
TEST_F(PPageSceneTimelineTest, TheListShowsSortedNamesAndAddsTimelines) {
    // The counter has to be in the asset before the scene opens, because the page continues from
    // its own nextId. Starting at 40, the new timeline gets 40 and nextId becomes 41.
    Asset()->GetObj("scene")->SetInt("nextID", 40);
    Open({R"({"id":3,"name":"OUTRO"})", R"({"id":4,"name":"has space"})",
          R"({"id":5,"name":"INTRO"})"});
    // "has space" is no valid name, so its row reads TIMELINE instead, and sorting puts INTRO
    // before OUTRO although the array has them the other way round.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"INTRO", "OUTRO", "TIMELINE"}));
    EXPECT_FALSE(timeline->IsOpen());
    EXPECT_FALSE(Enabled(PPageScene::kTimelineRuleId));
    EXPECT_FALSE(Enabled(PPageScene::kTimelineDuplicateId));
    EXPECT_EQ(Notify(PPageScene::kTimelineNewId, SGuiButton::kNotifyClicked), 0);
    const SJsonArray* array = Asset()->GetArray("timelines");
    ASSERT_EQ(array->GetCount(), 4);
    // New timelines are appended, so with three given ones the new one is at index 3, wherever its
    // row lands in the sorted list.
    const SJsonObj* made = SJsonItem::AsObj(array->GetItemAt(3));
    EXPECT_EQ(made->GetInt("id"), 40);
    EXPECT_STREQ(made->GetString("name").GetText(), "TIMELINE");
    EXPECT_EQ(page->nextId, 41);
    EXPECT_EQ(RowTexts().size(), 4u);
    EXPECT_FALSE(timeline->IsOpen());
    EXPECT_TRUE(Modified());
}

TEST_F(PPageSceneTimelineTest, AMissingArrayIsAddedEmpty) {
    Open({});
    ASSERT_NE(Asset()->Get("timelines"), nullptr);
    EXPECT_EQ(Asset()->GetArray("timelines")->GetCount(), 0);
    EXPECT_TRUE(RowTexts().empty());
}

// Renaming stores upper-cased identifiers, "TIMELINE" for nothing, and refuses
// the rest with a message, the row keeping its text.
TEST_F(PPageSceneTimelineTest, RenamingTakesIdentifiersOnly) {
    Open({R"({"id":3,"name":"A"})"});
    const struct {
        const char* typed;
        int64_t answer;
        const char* kept;
    } cases[] = {{"intro_2", 0, "INTRO_2"}, {"", 0, "TIMELINE"}, {"two words", -1, "TIMELINE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Select(0);
        SGuiListSub* cell = names->GetItem(Row(0))->GetSub(SGuiList::kFirst);
        const SString before = cell->text;
        // The page takes the typed name from the cell, so the text is set before the notification
        // is sent.
        cell->text = c.typed;
        // The refusal shows a message that waits for an answer inside OnNotify. The Return key
        // must be queued beforehand, or the call would not come back.
        if (c.answer != 0) platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
        EXPECT_EQ(page->OnNotify(names, SGuiList::kNotifyValueChanged,
                                 reinterpret_cast<WPARAM>(cell), 0, nullptr),
                  c.answer);
        if (c.answer != 0) {
            EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), "The name is invalid");
            // The notification went to the page without passing through the list's own editing, so
            // the test puts the old text back itself after the answer of -1.
            cell->text = before;
        }
        EXPECT_STREQ(names->GetSubText(Row(0), SGuiList::kFirst).GetText(), c.kept);
        EXPECT_STREQ(Asset()->GetArray("timelines")->GetObjAt(0)->GetString("name").GetText(),
                     c.kept);
    }
}

// A duplicate copies every entry, takes a second id for itself and keeps the
// source's name.
TEST_F(PPageSceneTimelineTest, DuplicatingUsesTwoIds) {
    // From 10, duplicating uses up 10 and 11: the copy ends with id 11 and nextId moves to 12.
    Asset()->GetObj("scene")->SetInt("nextID", 10);
    Open({R"({"id":3,"name":"CUT","shots":[{"id":7,"time":0,"duration":30}]})"});
    Select(0);
    EXPECT_TRUE(Enabled(PPageScene::kTimelineDuplicateId));
    // The script is added through the open view, not the JSON given to Open, so finding it in the
    // copy shows that edits made since opening are duplicated too.
    timeline->AddScript(5, "PLAY");
    Notify(PPageScene::kTimelineDuplicateId, SGuiButton::kNotifyClicked);
    SJsonArray* array = Asset()->GetArray("timelines");
    ASSERT_EQ(array->GetCount(), 2);
    SJsonObj* copy = array->GetObjAt(1);
    EXPECT_EQ(copy->GetInt("id"), 11);
    EXPECT_STREQ(copy->GetString("name").GetText(), "CUT");
    // Only the timeline gets a new id. The shot entry keeps 7, because that id names an item of
    // the scene and not the entry itself.
    EXPECT_EQ(copy->GetArray("shots")->GetObjAt(0)->GetInt("id"), 7);
    EXPECT_STREQ(copy->GetArray("scripts")->GetObjAt(0)->GetString("script").GetText(), "PLAY");
    EXPECT_EQ(page->nextId, 12);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"CUT", "CUT"}));
}

// Opening enables the panel; two rows selected close it; deleting the open one
// closes the view, and deleting several asks once.
TEST_F(PPageSceneTimelineTest, OpeningClosingAndDeleting) {
    Open({R"({"id":3,"name":"A","noskip":true})", R"({"id":4,"name":"B"})",
          R"({"id":5,"name":"C"})"});
    Select(0);
    ASSERT_TRUE(timeline->IsOpen());
    EXPECT_TRUE(Enabled(PPageScene::kTimelineRuleId));
    EXPECT_TRUE(Enabled(PPageScene::kTimelineChannelLightId));
    // The button is checked when the JSON says noskip is true, so its state follows the key and
    // not the word Skip in the constant.
    EXPECT_TRUE(Checked(PPageScene::kTimelineSkipId));
    EXPECT_STREQ(TextOf(PPageScene::kTimelinePreviewId).GetText(), "0:00:00");
    names->AddToSelection(Row(1), /*user=*/true);
    // The page is told explicitly that the selection has grown. With A and B selected there is no
    // single timeline to show or duplicate, yet deleting still makes sense and stays enabled.
    Notify(PPageScene::kTimelineNamesId, SGuiList::kNotifySelection);
    EXPECT_FALSE(timeline->IsOpen());
    EXPECT_FALSE(Enabled(PPageScene::kTimelineDuplicateId));
    EXPECT_TRUE(Enabled(PPageScene::kTimelineDeleteId));
    EXPECT_STREQ(TextOf(PPageScene::kTimelinePreviewId).GetText(), "");

    // The answer is queued before the delete, as the question waits for it. Escape declines and
    // all three timelines stay; the Return posted further down accepts, and A and B go after that
    // one question.
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_ESCAPE), 0);
    Notify(PPageScene::kTimelineDeleteId, SGuiButton::kNotifyClicked);
    EXPECT_EQ(Asset()->GetArray("timelines")->GetCount(), 3);
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(),
                 "Are you sure to delete all selected timelines?");
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    Notify(PPageScene::kTimelineDeleteId, SGuiButton::kNotifyClicked);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"C"}));
    ASSERT_EQ(Asset()->GetArray("timelines")->GetCount(), 1);
    EXPECT_STREQ(Asset()->GetArray("timelines")->GetObjAt(0)->GetString("name").GetText(), "C");

    Select(0);
    ASSERT_TRUE(timeline->IsOpen());
    // Called directly, without a key queued, so this path deletes without asking. C is the only
    // record left, which makes it the front one, and it is also the one open in the view.
    ASSERT_TRUE(page->DeleteTimeline(page->timelineRecords.front().get()));
    EXPECT_FALSE(timeline->IsOpen());
    EXPECT_EQ(Asset()->GetArray("timelines")->GetCount(), 0);
    EXPECT_FALSE(page->DeleteTimeline(nullptr));
}

// F4 on a scene's name in the project script opens that scene: its row in the
// SCENES list is the selected one, and as it has no timelines the disabled song
// list shows no song, not the one of the timeline open before.
TEST_F(PPageSceneTimelineTest, F4OpensASceneWithItsRowSelectedAndNoSongLeftOver) {
    const LANGUAGE* native = m_app->GetProject().GetNativeLanguage();
    ASSERT_NE(native, nullptr);
    // The song file may be empty, as the test only looks at its name in the song list.
    MakeFolder("Games/Demo/SONG");
    MakeFile("Games/Demo/SONG/theme.ogg", "");
    // S_YARD is created before S_HOME is opened and never given timelines, which is what makes a
    // leftover song visible later.
    ASSERT_TRUE(m_app->GetProject().CreateAsset("S_YARD", /*quiet=*/true, nullptr, nullptr));
    Open(
        {std::string(R"({"id":3,"name":"A","song":{")") + native->id.GetText() + R"(":"theme"}})"});
    Select(0);
    ASSERT_TRUE(timeline->IsOpen());
    ASSERT_STREQ(TextOf(PPageScene::kTimelineSongId).GetText(), "theme");

    // The script is set before the project page is shown, so that the code view has it to display.
    m_app->GetProject().GetScriptsJson()->SetString("init", "jump S_YARD");
    PPageProject* project = m_app->GetPageProject();
    ASSERT_NE(project, nullptr);
    // F4 must arrive at the code view. The window is shown and focused first, then the page and
    // its script tab are chosen, and the code view gets the focus last, so that none of the
    // earlier steps takes it away again.
    m_app->Show(true);
    platform::SetFocus(m_app->handle);
    m_app->assistedScripting = false;
    m_app->SwitchScriptViews(false);
    m_app->SelectPage(PPage::kProjectPage);
    project->ShowGameSettings();
    project->tab->SelectTab(project->tab->tabs[size_t(PPageProject::kScriptTab)]->id,
                            /*byUser=*/true);
    m_app->SetFocusControl(project->codeView, /*notify=*/true);
    // Position 7 in "jump S_YARD" lies inside the scene's name, which starts at 5 after "jump ",
    // so F4 finds that name there.
    project->codeView->Select(0, 7, -1, -1, -1);
    PressKey(SDLK_F4);
    ASSERT_TRUE(page->openName.Equals("S_YARD"));
    EXPECT_EQ(m_app->currentPage, PPage::kScenePage);
    EXPECT_TRUE(RowTexts().empty());
    EXPECT_FALSE(Enabled(PPageScene::kTimelineSongId));
    EXPECT_STREQ(TextOf(PPageScene::kTimelineSongId).GetText(), "");
    SGuiList* scenes = m_app->GetAssetListControl(kAssetScene);
    ASSERT_NE(scenes, nullptr);
    EXPECT_STREQ(scenes->GetSubText(scenes->currentRow, SGuiList::kRoot).GetText(), "S_YARD");
    // Exactly one selected row means that the row of S_HOME was deselected when S_YARD opened.
    EXPECT_EQ(scenes->GetSelectionCount(), 1);
}

// The channel buttons act as one group and choose the view's channel.
TEST_F(PPageSceneTimelineTest, ChannelButtonsChooseTheChannel) {
    // No row is selected, so the channel buttons are tested with no timeline open.
    Open({R"({"id":3})"});
    // The order matters: checks in each case below lists the expected states by the same index.
    const uint32_t buttons[] = {PPageScene::kTimelineChannelLinkId, PPageScene::kTimelineChannelXId,
                                PPageScene::kTimelineChannelYId, PPageScene::kTimelineChannelZoomId,
                                PPageScene::kTimelineChannelLightId};
    const struct {
        uint32_t pressed;
        bool checks[5];
        int channel;
        bool linked;
    } cases[] = {
        {PPageScene::kTimelineChannelYId, {false, false, true, false, false}, 1, false},
        {PPageScene::kTimelineChannelLightId, {false, false, false, false, true}, 3, false},
        {PPageScene::kTimelineChannelZoomId, {false, false, false, true, false}, 2, false},
        {PPageScene::kTimelineChannelXId, {false, true, false, false, false}, 0, false},
        {PPageScene::kTimelineChannelLinkId, {true, true, true, true, false}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        Notify(c.pressed, SGuiButton::kNotifyChecked);
        for (size_t i = 0; i < std::size(buttons); i++)
            EXPECT_EQ(Checked(buttons[i]), c.checks[i]) << i;
        EXPECT_EQ(timeline->activeChannel, c.channel);
        EXPECT_EQ(timeline->linkChannels, c.linked);
    }
    // Channels run from 0 for X to 3 for light, so 7 names none, and the link choice of the last
    // case must survive it.
    page->SetTimelineChannel(7);
    EXPECT_TRUE(Checked(PPageScene::kTimelineChannelLinkId));
}

// Typing a sub-title with nothing under the time makes one, up to the next one.
TEST_F(PPageSceneTimelineTest, TheTitleFieldWritesTheTitleAtTheTime) {
    Open({R"({"id":3,"titles":[{"time":25,"duration":10}]})"});
    Select(0);
    // Time 20 lies before the existing title, which covers 25 to 35. The new one is cut off where
    // that begins, so its duration is 25 - 20 = 5.
    timeline->SetTime(20);
    Control(PPageScene::kTimelineTitleId)->SetText("Hello");
    Notify(PPageScene::kTimelineTitleId, SGuiText::kNotifyChanged);
    ASSERT_EQ(timeline->titles.size(), 2u);
    const PTimelineModel::_TITLE* made = timeline->GetTitleAt(20);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->duration, 5);
    // A title holds one text per language, indexed by the language's index. Slot 0 is used when
    // the page has no timeline language.
    const int slot = page->GetTimelineLanguage() ? page->GetTimelineLanguage()->index : 0;
    EXPECT_STREQ(made->text[size_t(slot)].GetText(), "Hello");
    EXPECT_TRUE(Modified());
}

// A find result selects the timeline, moves to the script and selects the hit
// in the code editor, whether the script's lines end with CR LF or LF alone.
TEST_F(PPageSceneTimelineTest, FindResultsSelectTheirHit) {
    m_app->assistedScripting = false;
    Open({R"({"id":3,"name":"A"})",
          R"({"id":8,"name":"B","scripts":[{"time":40,"script":"one\r\ntwo PLAY\r\n"},)"
          R"({"time":60,"script":"one\ntwo PLAY\n"}]})"});
    const struct {
        int time;
        int offset;
        int line;
        int column;
    } cases[] = {{40, 0, 0, 0}, {40, 9, 1, 4}, {60, 0, 0, 0}, {60, 8, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        FINDCODE_ITEM item;
        // Opening the scene may have given the timelines new ids.
        item.timelineId = Asset()->GetArray("timelines")->GetObjAt(1)->GetInt("id");
        item.time = c.time;
        // The result points to item instead of holding it, so item has to live until
        // ShowFindResult returns. The hit is 3 characters long, hence the end column of start plus
        // 3.
        const FINDCODE_RESULT result{&item, c.offset, 3};
        page->ShowFindResult(&result);
        ASSERT_TRUE(timeline->IsOpen());
        // Compares addresses: the view works on the asset's own object, not on a copy of it.
        EXPECT_EQ(timeline->json, Asset()->GetArray("timelines")->GetObjAt(1));
        EXPECT_EQ(timeline->currentTime, c.time);
        ASSERT_NE(timeline->selectedScript, nullptr);
        EXPECT_EQ(timeline->selectedScript->time, c.time);
        const TEXTPOS start = page->code->GetSelectionStart();
        const TEXTPOS end = page->code->GetSelectionEnd();
        EXPECT_EQ(start.line, c.line);
        EXPECT_EQ(start.column, c.column);
        EXPECT_EQ(end.line, c.line);
        EXPECT_EQ(end.column, c.column + 3);
    }
    // No timeline has id 99, so nothing can be selected and the call reports false.
    EXPECT_FALSE(page->SelectTimelineItem(99, -1, -1, 0));
}

// Opening renders the timeline's shot pictures and the preview shows the camera.
TEST_F(PPageSceneTimelineTest, OpeningRendersShotsAndThePreview) {
    Open({});
    PSceneModel::_PItem* shot = page->GetView()->AddShot();
    ASSERT_NE(shot, nullptr);
    // The shots are written straight into the new timeline's JSON. This has to happen before
    // Select, since the view reads the entries when the timeline opens.
    SJsonObj* object = page->NewTimeline()->json;
    SJsonObj* entry = object->GetArray("shots")->AddObj(-1);
    entry->SetInt("id", shot->id);
    entry->SetInt("time", 0);
    entry->SetInt("duration", 30);
    // A shot naming no item shows no picture.
    SJsonObj* missing = object->GetArray("shots")->AddObj(-1);
    missing->SetInt("id", 9999);
    missing->SetInt("time", 40);
    missing->SetInt("duration", 10);
    Select(0);
    ASSERT_TRUE(timeline->IsOpen());
    EXPECT_TRUE(timeline->HasShotImage(shot->id));
    EXPECT_FALSE(timeline->HasShotImage(9999));
    EXPECT_NE(Control(PPageScene::kTimelinePreviewId)->image, nullptr);
    // 45 falls within the entry from 40 to 50 whose item does not exist. The picture is cleared,
    // so the one of the first shot does not linger, while the time is still shown.
    timeline->SetTime(45);
    EXPECT_EQ(Control(PPageScene::kTimelinePreviewId)->image, nullptr);
    EXPECT_STREQ(TextOf(PPageScene::kTimelinePreviewId).GetText(), "0:04:50");
}

// Keys, presses and the wheel move the time, add, select and remove scripts and
// scroll the view.
TEST_F(PPageSceneTimelineTest, TheViewTakesKeysPressesAndTheWheel) {
    Open({R"({"id":3})"});
    Select(0);
    ASSERT_TRUE(timeline->IsOpen());
    // The width is fixed so that the pixel sums hold: 1000 pixels show 100 tenths, 10 pixels each.
    timeline->viewWidth = 1000;
    // At 0 the left key has no effect, and at kMaxTime neither has the right one: the time is
    // clamped to the range.
    timeline->OnMessage(kCtrlKeyDown, VK_LEFT, 0, nullptr);
    EXPECT_EQ(timeline->currentTime, 0);
    timeline->OnMessage(kCtrlKeyDown, VK_RIGHT, 0, nullptr);
    EXPECT_EQ(timeline->currentTime, 1);
    EXPECT_STREQ(TextOf(PPageScene::kTimelinePreviewId).GetText(), "0:00:10");
    timeline->SetTime(PTimelineModel::kMaxTime);
    timeline->OnMessage(kCtrlKeyDown, VK_RIGHT, 0, nullptr);
    EXPECT_EQ(timeline->currentTime, PTimelineModel::kMaxTime);
    timeline->OnMessage(kCtrlKeyDown, VK_LEFT, 0, nullptr);
    EXPECT_EQ(timeline->currentTime, PTimelineModel::kMaxTime - 1);
    // The view followed the time to the end of the range.
    EXPECT_EQ(timeline->scrollTenths, PTimelineModel::kMaxTime - 100);

    timeline->scrollTenths = 0;
    GUIMOUSE ruler;
    // 55 pixels are 5.5 tenths, which is rounded to the nearest tenth and gives 6.
    ruler.x = 55;
    ruler.y = 10;
    timeline->OnMouse(kCtrlLeftDown, ruler);
    EXPECT_EQ(timeline->currentTime, 6);
    GUIMOUSE scriptRow;
    scriptRow.x = 100;
    scriptRow.y = 240;
    // A press on an empty place in the script row adds a script at that time, 100 / 10 = 10, and
    // selects it, so Delete can remove it next.
    timeline->OnMouse(kCtrlLeftDown, scriptRow);
    ASSERT_NE(timeline->selectedScript, nullptr);
    EXPECT_EQ(timeline->selectedScript->time, 10);
    EXPECT_TRUE(Modified());
    timeline->OnMessage(kCtrlKeyDown, VK_DELETE, 0, nullptr);
    EXPECT_EQ(timeline->selectedScript, nullptr);
    EXPECT_TRUE(timeline->scripts.empty());

    // A wheel value of 1 scrolls forward by 10 tenths and 0 scrolls back by 10. The second step
    // back would reach -10 and is held at 0.
    timeline->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_EQ(timeline->scrollTenths, 10);
    timeline->OnMessage(kCtrlWheel, 0, 0, nullptr);
    timeline->OnMessage(kCtrlWheel, 0, 0, nullptr);
    EXPECT_EQ(timeline->scrollTenths, 0);
}

// Playback follows the clock on the view's timer and stops at exactly the end.
TEST_F(PPageSceneTimelineTest, PlaybackFollowsTheClockAndStopsAtTheEnd) {
    Open({R"({"id":3})"});
    Select(0);
    ASSERT_TRUE(timeline->IsOpen());
    timeline->OnMessage(kCtrlKeyDown, VK_SPACE, 0, nullptr);
    EXPECT_TRUE(timeline->IsPlaying());
    // The timer message is sent by hand, but the time comes from the real clock: 300 ms are at
    // least 3 tenths. The sleep may last longer, so only a lower bound is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    timeline->OnMessage(kCtrlTimer, 0, 0, nullptr);
    EXPECT_GE(timeline->currentTime, 3);
    timeline->OnMessage(kCtrlKeyDown, VK_SPACE, 0, nullptr);
    EXPECT_FALSE(timeline->IsPlaying());

    // One tenth before the end, the 300 ms would carry the time past kMaxTime. It must land on
    // kMaxTime exactly, and playback must end by itself.
    timeline->SetTime(PTimelineModel::kMaxTime - 1);
    timeline->StartPlayback();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    timeline->OnMessage(kCtrlTimer, 0, 0, nullptr);
    EXPECT_EQ(timeline->currentTime, PTimelineModel::kMaxTime);
    EXPECT_FALSE(timeline->IsPlaying());
    // A press in the view and closing stop it too.
    timeline->SetTime(0);
    timeline->StartPlayback();
    timeline->OnMouse(kCtrlLeftDown, GUIMOUSE{});
    EXPECT_FALSE(timeline->IsPlaying());
    // The press before this has stopped playback, so it is started again to show that closing the
    // timeline stops it as well.
    timeline->StartPlayback();
    page->CloseTimeline();
    EXPECT_FALSE(timeline->IsPlaying());
}
