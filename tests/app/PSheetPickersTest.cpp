#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/PngFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "editors/scene/PSheetObj.h"
#include "editors/scene/PSheetShot.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "platform/FileSystem.h"
#include "scene/PSceneModelItem.h"
#include "shell/EditorIcons.h"
#include "shell/PPageAsset.h"
#include "tests/app/AppTest.h"
#include "tests/app/SheetPictures.h"

namespace {

using Texts = std::vector<std::string>;
constexpr const char* kPickerScene = "S_HOME";
constexpr uint32_t kBackColor = 0x3080C0;
constexpr int kGameWidth = 1920;
constexpr int kGameHeight = 1080;
constexpr uint32_t kPreviewColor = 0x00FF00;

// The scene page with S_HOME open over an 800 x 300 background, in a project that
// also has the objects given to Open.
class PSheetPickersTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageScene();
        ASSERT_NE(page, nullptr);
        WriteOpaquePng(platform::ToOsPath(
                           (Project().GetAssetLayerFolder(kPickerScene) + "BACK.png").GetText()),
                       800, 300);
    }
    void TearDown() override {
        Project().CloseProject();
        AppTest::TearDown();
    }
    PProjectModel& Project() { return m_app->GetProject(); }
    SJsonObj* Asset() { return Project().FindAsset(kPickerScene); }
    void Open(const Texts& objects) {
        for (const std::string& name : objects)
            ASSERT_TRUE(Project().CreateAsset(name.c_str(), true, nullptr, nullptr)) << name;
        ASSERT_TRUE(m_app->OpenAsset(kPickerScene, nullptr, nullptr, false));
        view = page->GetView();
        ASSERT_NE(view, nullptr);
        Project().SetModified(false);
    }
    bool OkEnabled() const { return Control(PShell::kSheetOkId)->enabled; }
    bool SheetShows(int sheet) const {
        return StackIndex(PApp::kMainStackCell) == PApp::kMainSheet &&
               StackIndex(PApp::kSheetStackCell) == sheet;
    }

    // The window painted, saved with VARNOK_PICTURES, and the pixels of the
    // control's rectangle near the colour counted.
    int PaintAndCount(const char* picture, const SGuiBase* control, uint32_t color) {
        m_app->Paint();
        const auto image = ReadAll(m_app->gpu);
        SavePicture(*image, picture);
        return control && control->cell ? CountNearColor(*image, control->cell->rect, color) : 0;
    }

    PPageScene* page = nullptr;
    PGuiScene* view = nullptr;
};

class ObjectPickerTest : public PSheetPickersTest {
protected:
    void Show() {
        m_app->ShowSheet(PSheetObj::kSheetIndex, 0, 0, nullptr);
        sheet = dynamic_cast<PSheetObj*>(m_app->GetSheet(PSheetObj::kSheetIndex));
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->objectList, nullptr);
        ASSERT_NE(sheet->preview, nullptr);
    }
    Texts Rows() const {
        Texts texts;
        for (const auto& row : sheet->objectList->root->children)
            texts.emplace_back(sheet->objectList->GetSubText(row->id, SGuiList::kRoot).GetText());
        return texts;
    }
    // Selects the rows of the texts as the author's clicks would.
    void Select(const Texts& texts) {
        SGuiList* list = sheet->objectList;
        for (size_t i = 0; i < texts.size(); i++) {
            const ID row = list->FindItemByText(texts[i].c_str(), SGuiList::kRoot, SGuiList::kRoot,
                                                false, true);
            ASSERT_NE(row, SGuiList::kNone) << texts[i];
            if (i == 0)
                list->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
            else
                list->AddToSelection(row, /*user=*/true);
        }
    }
    Texts SelectedObjects() const {
        Texts names;
        for (int i = 0; i < view->selection.GetCount(); i++)
            names.emplace_back(view->selection[i]->name.GetText());
        return names;
    }
    bool ShowsPlaceholder() const {
        return sheet->preview->image == GetEditorIcon(PPageAsset::kNoPreviewIcon);
    }

    PSheetObj* sheet = nullptr;
};

class ShotPickerTest : public PSheetPickersTest {
protected:
    // Opens a timeline with an entry of the first shot at time 10.
    void OpenTimeline() {
        timeline = page->timeline;
        ASSERT_NE(timeline, nullptr);
        first = view->AddShot();
        second = view->AddShot();
        ASSERT_TRUE(first && second);
        // Both cameras see the background only.
        for (PSceneModel::_PItem* shot : {first, second}) {
            shot->x = 400;
            shot->y = 150;
            shot->width = 400;
        }
        SJsonObj* object = page->NewTimeline()->json;
        SJsonObj* entry = object->GetArray("shots")->AddObj(-1);
        entry->SetInt("id", first->id);
        entry->SetInt("time", 10);
        entry->SetInt("duration", 20);
        page->timelineNames->SelectItem(page->timelineNames->root->children[0]->id, true, true,
                                        true);
        ASSERT_TRUE(timeline->IsOpen());
        ASSERT_EQ(timeline->shots.size(), 1u);
        Project().SetModified(false);
    }
    void Show(PGuiTimeline::_SHOT* entry, int time) {
        m_app->ShowSheet(PSheetShot::kSheetIndex, WPARAM(entry), LPARAM(time), nullptr);
        sheet = dynamic_cast<PSheetShot*>(m_app->GetSheet(PSheetShot::kSheetIndex));
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->shotList, nullptr);
    }
    Texts Titles() const {
        Texts titles;
        for (const auto& item : sheet->shotList->items)
            titles.emplace_back(item->title.GetText());
        return titles;
    }
    // Picks the thumbnail of the shot id as a click would.
    void Pick(int shotId) {
        for (const auto& item : sheet->shotList->items)
            if (item->value == shotId) {
                sheet->shotList->SelectItem(item->id, /*byUser=*/true, /*notify=*/true);
                return;
            }
        FAIL() << "no thumbnail of shot " << shotId;
    }

    PGuiTimeline* timeline = nullptr;
    PSceneModel::_PItem* first = nullptr;
    PSceneModel::_PItem* second = nullptr;
    PSheetShot* sheet = nullptr;
};

} // namespace

// An object the scene holds is never offered, whatever the case of its name.
TEST_F(ObjectPickerTest, OffersOnlyTheObjectsTheSceneLacks) {
    SJsonObj* placed = Asset()->GetArray("objects")->AddObj(-1);
    placed->SetString("uid", "O_LAMP");
    placed->SetInt("id", 50);
    Asset()->GetObj("scene")->SetInt("nextID", 51);
    Open({"O_LAMP", "O_KEY", "O_BOX"});
    // The letter case of the placed object's name does not matter.
    PSceneModel::_PItem* lamp = view->FindObject("O_LAMP");
    ASSERT_NE(lamp, nullptr);
    lamp->name = "o_lamp";
    // The O key of the scene view opens the picker.
    view->OnMessage(kCtrlKeyDown, 'O', 0, nullptr);
    EXPECT_TRUE(SheetShows(PSheetObj::kSheetIndex));
    Show();
    EXPECT_STREQ(sheet->GetTitle().GetText(), "SELECT OBJECT");
    EXPECT_EQ(Rows(), (Texts{"O_BOX", "O_KEY"}));
    EXPECT_FALSE(OkEnabled());
    EXPECT_FALSE(sheet->OnOk(PShell::kSheetOkId));
}

// Three selected objects show the placeholder and are all added, in selection
// order, and left selected.
TEST_F(ObjectPickerTest, AddsEverySelectedObjectAndSelectsThem) {
    Open({"O_LAMP", "O_KEY", "O_BOX"});
    const int placed = Asset()->GetArray("objects")->GetCount();
    Show();
    Select({"O_BOX", "O_KEY", "O_LAMP"});
    EXPECT_EQ(sheet->chosenNames.GetCount(), 3);
    EXPECT_TRUE(OkEnabled());
    EXPECT_TRUE(ShowsPlaceholder());
    ASSERT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_FALSE(SheetShows(PSheetObj::kSheetIndex));
    // The view keeps its selection in its own order; the document shows the
    // order of adding.
    Texts selected = SelectedObjects();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (Texts{"O_BOX", "O_KEY", "O_LAMP"}));
    SJsonArray* objects = Asset()->GetArray("objects");
    ASSERT_EQ(objects->GetCount(), placed + 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(std::string(objects->GetObjAt(placed + i)->GetString("uid").GetText()),
                  (Texts{"O_BOX", "O_KEY", "O_LAMP"})[size_t(i)]);
    EXPECT_TRUE(Project().IsModified());
    Show();
    EXPECT_TRUE(Rows().empty());
}

// One selected object shows its preview picture; a double-click adds what is
// selected at that moment.
TEST_F(ObjectPickerTest, PreviewsOneObjectAndADoubleClickAddsIt) {
    Open({"O_LAMP", "O_KEY"});
    WriteOpaquePng(platform::ToOsPath((Project().GetProjectTempFolder() + "O_KEY.png").GetText()),
                   40, 20, kPreviewColor);
    Show();
    Select({"O_KEY"});
    EXPECT_NE(sheet->preview->image, nullptr);
    EXPECT_FALSE(ShowsPlaceholder());
    Select({"O_LAMP"});
    sheet->OnNotify(sheet->objectList, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
    EXPECT_FALSE(SheetShows(PSheetObj::kSheetIndex));
    EXPECT_EQ(SelectedObjects(), (Texts{"O_LAMP"}));
}

TEST_F(ShotPickerTest, ASceneWithoutShotsShowsNothingToPick) {
    Open({});
    Show(nullptr, 0);
    EXPECT_TRUE(SheetShows(PSheetShot::kSheetIndex));
    EXPECT_STREQ(sheet->GetTitle().GetText(), "SELECT SHOT");
    EXPECT_TRUE(Titles().empty());
    EXPECT_FALSE(OkEnabled());
    EXPECT_FALSE(sheet->OnOk(PShell::kSheetOkId));
}

// Opened on an entry, the picker shows its shot selected but OK waits for a
// pick; relinking to the same shot still counts as a change.
TEST_F(ShotPickerTest, RelinksTheEntryItWasOpenedOn) {
    Open({});
    OpenTimeline();
    PGuiTimeline::_SHOT* entry = timeline->shots[0].get();
    Show(entry, 0);
    ASSERT_EQ(Titles().size(), 2u);
    EXPECT_EQ(Titles()[0], std::string(first->name.GetText()) + " : " + std::to_string(first->id));
    for (const auto& item : sheet->shotList->items)
        EXPECT_NE(item->surface, nullptr) << "a picture of the camera";
    const SGuiThumbnail::_SItem* selected = sheet->shotList->FindItem(sheet->shotList->selectedId);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->value, first->id);
    EXPECT_FALSE(OkEnabled());

    Pick(second->id);
    Pick(first->id);
    EXPECT_TRUE(OkEnabled());
    ASSERT_TRUE(m_app->OkSheet(false));
    EXPECT_EQ(entry->id, first->id);
    EXPECT_TRUE(Project().IsModified());

    Show(entry, 0);
    Pick(second->id);
    ASSERT_TRUE(m_app->OkSheet(false));
    EXPECT_EQ(entry->id, second->id);
    EXPECT_EQ(timeline->shotIds.count(first->id), 0u);
    EXPECT_EQ(timeline->shotIds.at(second->id), entry);
    EXPECT_TRUE(timeline->HasShotImage(second->id));
}

// Without an entry the pick becomes a new three-second entry at the time.
TEST_F(ShotPickerTest, AddsANewEntryAtTheTime) {
    Open({});
    OpenTimeline();
    Show(nullptr, 100);
    Pick(second->id);
    sheet->OnNotify(sheet->shotList, SGuiThumbnail::kNotifyDoubleClick, 0, 0, nullptr);
    EXPECT_FALSE(SheetShows(PSheetShot::kSheetIndex));
    ASSERT_EQ(timeline->shots.size(), 2u);
    const PGuiTimeline::_SHOT* added = timeline->shotTimes.at(100);
    EXPECT_EQ(added->id, second->id);
    EXPECT_EQ(added->duration, PSheetShot::kNewShotDuration);
    EXPECT_TRUE(timeline->HasShotImage(second->id));
    EXPECT_TRUE(Project().IsModified());
}

// The timeline closing under the sheet takes its entry along: OK then changes
// nothing and the sheet closes.
TEST_F(ShotPickerTest, AnEntryGoneWhileTheSheetShowsChangesNothing) {
    Open({});
    OpenTimeline();
    Show(timeline->shots[0].get(), 0);
    Pick(second->id);
    page->CloseTimeline();
    ASSERT_FALSE(timeline->IsOpen());
    const std::string before = Asset()->ToString(0).GetText();
    ASSERT_TRUE(m_app->OkSheet(false));
    EXPECT_FALSE(SheetShows(PSheetShot::kSheetIndex));
    EXPECT_EQ(Asset()->ToString(0).GetText(), before);
    EXPECT_FALSE(Project().IsModified());
}

// Not only a check: the pickers saved with VARNOK_PICTURES, to be looked at.
TEST_F(ObjectPickerTest, ThePreviewShowsTheObjectsPicture) {
    Open({"O_LAMP", "O_KEY"});
    WriteOpaquePng(platform::ToOsPath((Project().GetProjectTempFolder() + "O_KEY.png").GetText()),
                   40, 20, kPreviewColor);
    Show();
    Select({"O_KEY"});
    EXPECT_GT(PaintAndCount("ObjectPicker", sheet->preview, kPreviewColor), 100);
}

// Each thumbnail holds its camera's picture, 90 pixels high, and shows it with
// its "name : id" label.
TEST_F(ShotPickerTest, TheThumbnailsShowWhatTheCamerasSee) {
    // A background as large as the game, which the scene draws.
    WriteOpaquePng(
        platform::ToOsPath((Project().GetAssetLayerFolder(kPickerScene) + "BACK.png").GetText()),
        kGameWidth, kGameHeight, kBackColor);
    Open({});
    OpenTimeline();
    Show(timeline->shots[0].get(), 0);
    ASSERT_EQ(sheet->shotList->items.size(), 2u);
    for (const auto& item : sheet->shotList->items) {
        EXPECT_NE(item->surface, nullptr) << item->title.GetText();
        EXPECT_GT(item->imageRect.w, item->imageRect.h) << "the camera's frame is wide";
    }
    EXPECT_GT(PaintAndCount("ShotPicker", sheet->shotList, kBackColor), 2 * 100);
}
