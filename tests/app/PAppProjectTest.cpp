#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "builder/PPageBuild.h"
#include "common/DragTimeline.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "dialog/DialogBox.h"
#include "dialog/PDialogTree.h"
#include "editors/cinematic/PPageCinematic.h"
#include "editors/dialog/PGuiDialog.h"
#include "editors/dialog/PPageDialog.h"
#include "editors/effect/PPageEffect.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPagePlayer.h"
#include "editors/project/PPageProject.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "editors/script/PGuiCode.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListHit.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiMenu.h"
#include "gui/text/SGuiText.h"
#include "roles/PRoleBox.h"
#include "shell/PQuestion.h"
#include "tests/app/SceneViewTest.h"

namespace {

constexpr int kShotY = 60;
// A place of the dialog view this far from its lower right corner holds no box.
constexpr int kEmptyInset = 40;
constexpr auto kBuildEndLimit = std::chrono::seconds(30);
constexpr const char* kSaveQuestion = "Do you want to save your project?";

// The values of every member of the key at or below the item, as their texts.
void FindMembers(const SJsonItem* item, const char* key, std::vector<std::string>& found) {
    if (const SJsonObj* obj = SJsonItem::AsObj(item)) {
        for (int p = 0; p < obj->GetCount(); p++) {
            const SJsonValue* value = SJsonItem::AsValue(obj->GetItemAt(p));
            if (value && std::string(obj->GetKeyAt(p)) == key)
                found.emplace_back(value->GetText().GetText());
            FindMembers(obj->GetItemAt(p), key, found);
        }
    } else if (const SJsonArray* array = SJsonItem::AsArray(item)) {
        for (int i = 0; i < array->GetCount(); i++)
            FindMembers(array->GetItemAt(i), key, found);
    }
}

// The program over a new project with an asset of every kind, saved: S_HOME
// holds a timeline of shots whose id its stale counter does not pass.
class EditsSurviveTest : public SceneViewTest {
protected:
    // What a person changes on a page: the page kind, the asset it opens, the
    // edit made with the pointer and the keys (the second time with other values),
    // and where the saved project shows it: in the asset (or the project's member)
    // named holder, the value of a member of the key, or (without a key) the text
    // typed anywhere in it.
    struct ROW {
        int pageKind;
        const char* asset;
        const char* holder;
        std::function<void(int round)> edit;
        const char* member;
        const char* expected[2];
    };

    void SetUp() override {
        SceneViewTest::SetUp();
        if (HasFatalFailure()) return;
        PProjectModel& project = m_app->GetProject();
        for (const char* name : {"D_TALK", "C_INTRO", "E_GLOW"})
            ASSERT_TRUE(project.CreateAsset(name, /*quiet=*/true, nullptr, nullptr)) << name;
        SJsonObj timeline;
        ASSERT_TRUE(
            timeline.Parse(MakeDragTimeline("[]", R"("id": 3, "name": "CUT", )").c_str(), nullptr));
        SJsonObj* scene = project.FindAsset(kScene);
        scene->GetArray("timelines")->AddObj(-1)->CopyFrom(timeline);
        scene->GetObj("scene")->SetInt("nextID", 2);
        ASSERT_TRUE(project.SaveProject());
        m_path = project.GetProjectFilePath().GetFullPath().GetText();
        m_app->AddRecentProject(m_path.c_str());
    }
    const SGuiCell& GetInputCell() const override { return *m_input; }

    // The project file as saved, and one asset of it.
    SJsonObj Saved() const {
        SJsonObj file;
        EXPECT_TRUE(file.Parse(ReadFile("Games/Demo/Demo.varnok").c_str(), nullptr));
        return file;
    }
    static const SJsonObj* FindAsset(const SJsonObj& file, const char* name) {
        for (const char* kind :
             {"roles", "scenes", "dialogs", "objects", "players", "cinematics", "effects"}) {
            const SJsonArray* array = SJsonItem::AsArray(file.Get(kind));
            for (int i = 0; array && i < array->GetCount(); i++)
                if (const SJsonObj* asset = SJsonItem::AsObj(array->GetItemAt(i));
                    asset && asset->GetString("uid").Equals(name))
                    return asset;
        }
        return nullptr;
    }
    // Whether the project holds the row's edit of the round.
    static bool Holds(const SJsonObj& file, const ROW& row, int round) {
        const SJsonItem* holder = FindAsset(file, row.holder);
        if (!holder) holder = file.Get(row.holder);
        if (!holder) return false;
        const std::string expected = row.expected[round];
        if (!row.member)
            return std::string(holder->ToString(0).GetText()).find(expected) != std::string::npos;
        std::vector<std::string> values;
        FindMembers(holder, row.member, values);
        return std::find(values.begin(), values.end(), expected) != values.end();
    }

    void Type(SGuiBase* control, const char* text) {
        ClickControl(control);
        PushText(text);
        DispatchWaiting();
    }
    // A double-click on the value of the grid's row of the key opens its editor.
    void OpenValue(SGuiList* grid, const char* key) {
        ASSERT_NE(grid, nullptr);
        ClickAt(ValuePoint(grid, key), /*clicks=*/2);
    }
    // The value's editor opened, what was there replaced by the text, and Enter.
    void EditProperty(SGuiList* grid, const char* key, const char* text) {
        OpenValue(grid, key);
        PressKey(SDLK_a, {SDLK_LCTRL});
        PushText(text);
        DispatchWaiting();
        PressKey(SDLK_RETURN);
    }
    // The question the command asked, answered by the keys pressed after it; empty
    // when it asked none.
    std::string Asked(const std::function<void()>& command) {
        Control(PQuestion::kTextId)->SetText("");
        command();
        DispatchWaiting();
        return TextOf(PQuestion::kTextId).GetText();
    }
    // The project's row of the start page's recent list double-clicked.
    void Reopen() {
        ClickRowOfKey(dynamic_cast<SGuiList*>(Control(PApp::kRecentListId)), m_path.c_str(),
                      /*clicks=*/2);
        ASSERT_TRUE(m_app->GetProject().IsProjectOpen());
    }
    // The build's Abort clicked, as a person stops it, and its end waited for.
    void AbortBuild() {
        constexpr auto kStep = std::chrono::milliseconds(5);
        PPageBuild* build = m_app->GetPageBuild();
        ClickControl(Control(PPageBuild::kAbortId));
        for (auto waited = std::chrono::milliseconds(0); build->IsBuilding(); waited += kStep) {
            ASSERT_LT(waited, kBuildEndLimit) << "the build went on";
            std::this_thread::sleep_for(kStep);
            DispatchWaiting();
        }
    }

    // The edits, one per page kind.
    void DragShot(int round) {
        PPageScene* scene = m_app->GetPageScene();
        ClickRow(scene->timelineNames, "CUT");
        m_app->Redraw(/*force=*/true);
        ASSERT_TRUE(scene->timeline->IsOpen());
        m_input = scene->timeline->cell;
        if (round == 0)
            Drag({50, kShotY}, {{100, kShotY}, {200, kShotY}});
        else
            Drag({120, kShotY}, {{300, kShotY}, {420, kShotY}});
    }
    // An empty place of the dialog's view clicked, S pressed for a new sentence,
    // the sentence clicked and its text typed.
    void WriteSentence(int round) {
        PPageDialog* dialog = m_app->GetPageDialog();
        PGuiDialog* view = dialog->GetView();
        const REC2& area = view->cell->rect;
        ClickAt({area.x + area.w - kEmptyInset, area.y + area.h - kEmptyInset});
        PressKey(SDLK_s);
        const SJsonArray* boxes = ReadBoxChildren(view->GetTree().GetRoot());
        ASSERT_TRUE(boxes && boxes->GetCount() > 0);
        m_app->Redraw(/*force=*/true);
        const REC2 made =
            view->GetBoxRect(SJsonItem::AsObj(boxes->GetItemAt(boxes->GetCount() - 1)));
        ASSERT_GT(made.w, 0) << "the new sentence is drawn";
        ClickAt({area.x + made.x + made.w / 2, area.y + made.y + made.h / 2});
        Type(dialog->sentence, round == 0 ? "Hello" : "Again");
    }
    // The script as text (the toolbar's blocks button unchecked), the start node clicked and
    // its script replaced by a typed one.
    void WriteScript(int round) {
        if (m_app->assistedScripting) ClickControl(Control(PApp::kVisualId));
        ASSERT_FALSE(m_app->assistedScripting);
        PPageRole* role = m_app->GetPageRole();
        SGraphBoard* board = role->GetView()->GetBoard();
        ASSERT_TRUE(board && board->GetBoxCount() > 0);
        m_app->Redraw(/*force=*/true);
        const SGraphBox* start = board->GetBox(0);
        const VEC2 at = board->BoardToScreen(start->nodeRect.x + start->nodeRect.w / 2,
                                             start->nodeRect.y + start->nodeRect.h / 2);
        const REC2& view = role->GetView()->cell->rect;
        ClickAt({view.x + at.x, view.y + at.y});
        ASSERT_TRUE(role->IsScriptNode(dynamic_cast<const PRoleBox*>(start)));
        m_app->Redraw(/*force=*/true);
        ClickControl(role->code);
        PressKey(SDLK_a, {SDLK_LCTRL});
        PushText(round == 0 ? "x = 17" : "x = 29");
        DispatchWaiting();
    }
    // A box of the scenario clicked, its comment opened with a click and typed.
    void WriteComment(int round) {
        PGuiScenario* view = m_app->GetPageScenario()->GetView();
        ASSERT_TRUE(view && view->board && view->board->GetBoxCount() > 0);
        m_app->Redraw(/*force=*/true);
        const SGraphBox* box = view->board->GetBox(0);
        const VEC2 at = view->board->BoardToScreen(box->nodeRect.x + box->nodeRect.w / 2,
                                                   box->nodeRect.y + box->nodeRect.h / 2);
        ClickAt({view->cell->rect.x + at.x, view->cell->rect.y + at.y});
        m_app->Redraw(/*force=*/true);
        ClickControl(Control(PPageScenario::kCommentDisplayId));
        PressKey(SDLK_a, {SDLK_LCTRL});
        PushText(round == 0 ? "Note17" : "Note29");
        DispatchWaiting();
    }
    // A choice of the drop-down of the grid's row: opened with a double-click, the
    // one above taken with Up and Enter.
    void ChooseAbove(SGuiList* grid, const char* key) {
        OpenValue(grid, key);
        PressKey(SDLK_UP);
        PressKey(SDLK_RETURN);
    }
    // A built-in effect chosen and added with the button.
    void AddEffect(int round) {
        PPageEffect* effect = m_app->GetPageEffect();
        ClickRow(effect->builtIn, round == 0 ? "BLUR" : "GRAIN");
        m_app->Redraw(/*force=*/true);
        ClickControl(effect->add);
    }
    std::string m_path;
    const SGuiCell* m_input = nullptr;
};

} // namespace

// Whatever page holds an edit, quitting asks before dropping it, Save writes it, a
// reopened project shows it, and a build started with the page open writes it too.
TEST_F(EditsSurviveTest, EveryPagesEditSurvivesSaveCloseAndBuild) {
    const ROW rows[] = {
        {PPage::kScenePage,
         "S_HOME",
         "S_HOME",
         [this](int r) { DragShot(r); },
         "time",
         {"20", "50"}},
        {PPage::kDialogPage,
         "D_TALK",
         "D_TALK",
         [this](int r) { WriteSentence(r); },
         nullptr,
         {"Hello", "Again"}},
        {PPage::kObjectPage,
         "O_HERO",
         "O_HERO",
         [this](int r) {
             EditProperty(m_app->GetPageObject()->properties, "anim_loopCount", r ? "9" : "7");
         },
         "loopCount",
         {"7", "9"}},
        {PPage::kPlayerPage,
         "P_HERO",
         "P_HERO",
         [this](int r) {
             EditProperty(m_app->GetPagePlayer()->properties, "scrollSmooth", r ? "9" : "7");
         },
         "scrollSmooth",
         {"7", "9"}},
        {PPage::kCinematicPage,
         "C_INTRO",
         "C_INTRO",
         [this](int) { ChooseAbove(m_app->GetPageCinematic()->properties, "skip"); },
         "skip",
         {"Click", "None"}},
        {PPage::kProjectPage,
         nullptr,
         "project",
         [this](int r) {
             EditProperty(m_app->GetPageProject()->settingSheet, "author", r ? "Bea" : "Ann");
         },
         "author",
         {"Ann", "Bea"}},
        {PPage::kEffectPage,
         "E_GLOW",
         "E_GLOW",
         [this](int r) { AddEffect(r); },
         "name",
         {"BLUR", "GRAIN"}},
        {PPage::kRolePage,
         "R_HOME",
         "R_HOME",
         [this](int r) { WriteScript(r); },
         nullptr,
         {"x = 17", "x = 29"}},
        {PPage::kScenarioPage,
         nullptr,
         "scenario",
         [this](int r) { WriteComment(r); },
         nullptr,
         {"Note17", "Note29"}},
    };
    // Every page kind the program binds has a row, but the build and help pages,
    // which hold nothing of the project.
    std::set<int> covered;
    for (const ROW& row : rows)
        covered.insert(row.pageKind);
    for (int kind = 0; kind < PPage::kPageKindCount; kind++) {
        if (m_app->GetPageOfKind(kind) && kind != PPage::kBuildPage && kind != PPage::kHelpPage) {
            EXPECT_TRUE(covered.count(kind)) << "no row for the page kind " << kind;
        }
    }
    for (const ROW& row : rows) {
        SCOPED_TRACE(row.holder);
        OpenByClicks(row.pageKind, row.asset);
        if (HasFatalFailure()) return;
        row.edit(0);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(m_app->IsModified());
        // Quitting asks; Cancel keeps the project and the edit.
        EXPECT_EQ(Asked([this] {
                      PushWindowEvent(m_app->handle, SDL_WINDOWEVENT_CLOSE);
                      PushKey(SDLK_ESCAPE, true);
                      PushKey(SDLK_ESCAPE, false);
                  }),
                  kSaveQuestion);
        ASSERT_TRUE(m_app->GetProject().IsProjectOpen());
        PressKey(SDLK_s, {SDLK_LCTRL});
        EXPECT_FALSE(m_app->IsModified());
        EXPECT_TRUE(Holds(Saved(), row, 0)) << "saved";
        EXPECT_EQ(Asked([this] { ChooseMenu(PApp::kCommandCloseProject, {SDLK_ESCAPE}); }), "");
        ASSERT_FALSE(m_app->GetProject().IsProjectOpen());
        Reopen();
        EXPECT_TRUE(Holds(m_app->GetProject().GetProjectDocument(), row, 0)) << "reopened";
        // A build started with the page open writes what it holds first.
        OpenByClicks(row.pageKind, row.asset);
        row.edit(1);
        if (HasFatalFailure()) return;
        OpenByClicks(PPage::kBuildPage, nullptr);
        ClickControl(Control(PPageBuild::kSelectedDebugId));
        AbortBuild();
        EXPECT_TRUE(Holds(Saved(), row, 1)) << "built";
    }
    // The scene's counter passes every id it holds, the timeline's too.
    const SJsonObj saved = Saved();
    const SJsonObj* scene = FindAsset(saved, kScene);
    ASSERT_NE(scene, nullptr);
    int highest = 0;
    for (const char* key : {"objects", "timelines"}) {
        const SJsonArray* array = SJsonItem::AsArray(scene->Get(key));
        for (int i = 0; array && i < array->GetCount(); i++)
            if (const SJsonObj* held = SJsonItem::AsObj(array->GetItemAt(i)))
                highest = std::max(highest, held->GetInt("id"));
    }
    EXPECT_GT(highest, 0);
    const SJsonObj* settings = SJsonItem::AsObj(scene->Get("scene"));
    ASSERT_NE(settings, nullptr);
    EXPECT_GT(settings->GetInt("nextID"), highest);
}
