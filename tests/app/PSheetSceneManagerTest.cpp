/*
 * Runs the scene manager sheet inside a whole application, on a project of two scenes, and
 * compares what listing, deleting and copying stills do to the scene documents and to the picture
 * files. The fixture gives the home scene's stills both an array entry and a PNG file, so that a
 * test can check the two against each other. A test chooses a source first, which fills the lists,
 * then checks rows and presses a button. The helpers call the sheet's handler directly, so the
 * outcome can be read as soon as they return. Questions and messages end up in the application's
 * log, in the order they were given.
 */
#include "editors/scene/PSheetSceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/PngFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/FileSystem.h"
#include "project/PAssetProvider.h"
#include "tests/app/RecordingApp.h"
#include "tests/app/SheetPictures.h"

namespace {

using Texts = std::vector<std::string>;

// The application with "Are your sure?" answered as told.
class AnsweringApp : public RecordingApp {
public:
    // The question is logged before the answer is given, so a test can tell a refused action from
    // one that never asked.
    bool AskYesNo(const char* text) override {
        log.push_back(std::string("ask ") + text);
        return yes;
    }

    // Yes unless a test says otherwise; the value stays as set for later questions of the same
    // test.
    bool yes = true;
};

constexpr const char* kManagerHome = "S_HOME";
constexpr const char* kManagerYard = "S_YARD";
// In pixels. A still drawn at full size covers 8 * 8 = 64 of them, the least that the picture test
// accepts.
constexpr int kStillSide = 8;
// Each still's picture is of one colour (0xBBGGRR).
constexpr uint32_t StillColor(int id) {
    // The product differs for each id used here: 2 gives 0x2041E0 and 3 gives 0x3062D0, so the
    // stills can be told apart in a painted window.
    return 0x1020F0u * uint32_t(id);
}

// The scene manager opened by its command on a new project of two scenes; the
// home scene has the stills 2 and 3 with their pictures, packed.
class PSheetSceneManagerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The application held so far is destroyed before the new one is constructed, so the two
        // never exist side by side. The swap has to come before Build, which works on m_app.
        m_app.reset();
        auto made = std::make_unique<AnsweringApp>();
        // m_app becomes the owner; this plain pointer only keeps the log and the answer within
        // reach and is valid as long as m_app holds the object.
        app = made.get();
        m_app = std::move(made);
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        ASSERT_TRUE(Project().CreateAsset(kManagerYard, true, nullptr, nullptr));
        for (const char* scene : {kManagerHome, kManagerYard})
            WriteOpaquePng(OsPath(Project().GetAssetLayerFolder(scene) + "BACK.png"), 64, 32);
        SJsonObj* home = Scene(kManagerHome);
        // The stills below get their ids by hand, so the scene's counter is put above them.
        home->GetObj("scene")->SetInt("nextID", 20);
        for (int id : {2, 3}) {
            SJsonObj* still = home->GetArray("stills")->AddObj(-1);
            still->SetInt("id", id);
            still->SetInt("width", kStillSide);
            still->SetInt("height", kStillSide);
            WriteOpaquePng(StillPath(kManagerHome, id), kStillSide, kStillSide, StillColor(id));
        }
        // Packing comes after the loop because both the entries and their PNG files must be there.
        // The build that follows proves the starting state good, so a build failing later in a
        // test points to the action tested.
        Project().GetAssetProvider().PackStills(home, true);
        ASSERT_TRUE(Builds(kManagerHome));
        m_app->RunCommand(PApp::kCommandEditScenes, nullptr);
        sheet = dynamic_cast<PSheetSceneManager*>(m_app->GetSheet(PSheetSceneManager::kSheetIndex));
        ASSERT_NE(sheet, nullptr);
        // Creating the scenes and opening the sheet may have left traces; with the flag and the
        // log reset, both speak only for what the test itself does.
        Project().SetModified(false);
        app->log.clear();
    }
    PProjectModel& Project() { return m_app->GetProject(); }
    SJsonObj* Scene(const char* name) { return Project().FindAsset(name); }
    static std::string OsPath(const SString& path) { return platform::ToOsPath(path.GetText()); }
    std::string StillPath(const char* scene, int id) {
        return OsPath(Project().GetAssetStillFolder(scene, false) + std::to_string(id).c_str() +
                      ".png");
    }
    // Only success counts: the built data goes into local buffers that are dropped on return.
    bool Builds(const char* scene) {
        SMem item, graphics;
        return m_app->BuildScene(*Scene(scene), item, graphics, 0x0C);
    }
    // Selecting the text and telling the sheet are separate steps here, and the lists are read
    // after the second. A failed assertion leaves this helper only, not the calling test.
    void ChooseSource(const char* name) {
        ASSERT_TRUE(sheet->source->SelectText(name));
        sheet->OnNotify(sheet->source, SGuiCombo::kNotifySelection, 0, 0, nullptr);
    }
    // Takes the top-level rows in list order, so comparing the result checks the order as well as
    // the texts.
    static Texts Rows(const SGuiList* list) {
        Texts texts;
        for (const auto& row : list->root->children)
            texts.emplace_back(list->GetSubText(row->id, SGuiList::kRoot).GetText());
        return texts;
    }
    static void Check(SGuiList* list, const char* text) {
        const ID row = list->FindItemByText(text, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone) << text;
        list->SetSubCheck(row, 1, SGuiList::kRoot);
    }
    // The handler runs to its end inside this call, including any question, so app->yes must be
    // set beforehand.
    void Press(uint32_t id) {
        sheet->OnNotify(Control(id), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }
    // Reads the scene document, not the sheet's list, and gives texts so that ids compare directly
    // with row labels.
    static Texts StillIds(SJsonObj* scene) {
        Texts ids;
        SJsonArray* stills = scene->GetArray("stills");
        for (int i = 0; i < stills->GetCount(); i++)
            ids.push_back(std::to_string(stills->GetObjAt(i)->GetInt("id")));
        return ids;
    }

    AnsweringApp* app = nullptr;
    PSheetSceneManager* sheet = nullptr;
};

} // namespace

// The source goes from a scene with stills to one without, which shows that rows and thumbnails
// are replaced and not added to.
TEST_F(PSheetSceneManagerTest, ListsTheScenesAndTheSourceEntriesWithPictures) {
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_STREQ(sheet->GetTitle().GetText(), "SCENE MANAGER");
    EXPECT_EQ(Rows(sheet->targets), (Texts{kManagerHome, kManagerYard}));
    for (const SGuiList* list : sheet->lists)
        ASSERT_NE(list, nullptr);
    ChooseSource(kManagerHome);
    EXPECT_EQ(Rows(sheet->lists[kEntryStills]), (Texts{"2", "3"}));
    ASSERT_EQ(sheet->thumbnails.GetCount(), 2);
    EXPECT_NE(sheet->thumbnails[0], nullptr);
    // Every category from kEntryObjects on must name a key that the scene document really has; a
    // misspelt array name would give null here.
    for (int category = kEntryObjects; category < kEntryCategoryCount; category++)
        EXPECT_NE(Scene(kManagerHome)->Get(GetEntryArrayName(category)), nullptr) << category;

    ChooseSource(kManagerYard);
    EXPECT_TRUE(Rows(sheet->lists[kEntryStills]).empty());
    EXPECT_EQ(sheet->thumbnails.GetCount(), 0);
}

// Shown while a scene is open on the scene page, the sheet takes that scene as
// its source; with none open the source stays unchosen.
TEST_F(PSheetSceneManagerTest, TheSceneOpenOnTheScenePageIsTheSource) {
    SString text;
    sheet->source->GetText(text);
    EXPECT_STREQ(text.GetText(), "");
    EXPECT_TRUE(Rows(sheet->lists[kEntryStills]).empty());

    ASSERT_TRUE(m_app->OpenAsset(kManagerHome, nullptr, nullptr, false));
    m_app->RunCommand(PApp::kCommandEditScenes, nullptr);
    // Running the command again must yield the same sheet object, otherwise the pointer kept by
    // the fixture would no longer be the one shown.
    ASSERT_EQ(m_app->GetSheet(PSheetSceneManager::kSheetIndex), sheet);
    sheet->source->GetText(text);
    EXPECT_STREQ(text.GetText(), kManagerHome);
    EXPECT_EQ(Rows(sheet->lists[kEntryStills]), (Texts{"2", "3"}));
}

// The picture goes with its entry and the stills are packed again, so the scene
// still builds; No leaves everything.
TEST_F(PSheetSceneManagerTest, DeletingAStillTakesItsPictureAndTheSceneStillBuilds) {
    ChooseSource(kManagerHome);
    Check(sheet->lists[kEntryStills], "3");
    app->yes = false;
    Press(PSheetSceneManager::kDeleteIds[kEntryStills]);
    EXPECT_EQ(StillIds(Scene(kManagerHome)), (Texts{"2", "3"}));
    EXPECT_FALSE(Project().IsModified());

    // The row "3" is not checked again: the second press relies on the check mark having outlasted
    // the No.
    app->yes = true;
    Press(PSheetSceneManager::kDeleteIds[kEntryStills]);
    EXPECT_EQ(app->log.back(), "ask Are your sure?");
    EXPECT_EQ(StillIds(Scene(kManagerHome)), (Texts{"2"}));
    EXPECT_EQ(Rows(sheet->lists[kEntryStills]), (Texts{"2"}));
    EXPECT_FALSE(std::filesystem::exists(StillPath(kManagerHome, 3)));
    EXPECT_TRUE(std::filesystem::exists(StillPath(kManagerHome, 2)));
    EXPECT_TRUE(Project().IsModified());
    EXPECT_TRUE(Builds(kManagerHome));
}

TEST_F(PSheetSceneManagerTest, CopiedStillsBuildInTheirTarget) {
    ChooseSource(kManagerHome);
    Check(sheet->lists[kEntryStills], "2");
    Check(sheet->lists[kEntryStills], "3");
    Check(sheet->targets, kManagerYard);
    // The home scene is the source and is checked as a target too. It has to be passed over: its
    // stills stay 2 and 3 instead of being doubled.
    Check(sheet->targets, kManagerHome);
    Press(PSheetSceneManager::kCopyId);
    EXPECT_EQ(app->log.back(), "message Alright!");
    // Only the number of copies is fixed. Their ids are read back from the target, since a copy
    // need not keep the id it had, and each must have a picture under its own id.
    const Texts ids = StillIds(Scene(kManagerYard));
    ASSERT_EQ(ids.size(), 2u);
    for (const std::string& id : ids)
        EXPECT_TRUE(std::filesystem::exists(StillPath(kManagerYard, std::stoi(id)))) << id;
    EXPECT_EQ(StillIds(Scene(kManagerHome)), (Texts{"2", "3"}));
    EXPECT_TRUE(Project().IsModified());
    EXPECT_TRUE(Builds(kManagerYard));
    EXPECT_TRUE(Builds(kManagerHome));
}

// The source is never its own target; missing picks are told, then the refusal.
TEST_F(PSheetSceneManagerTest, RefusalsAreToldAndChangeNothing) {
    ChooseSource(kManagerHome);
    // The serialised text covers the whole scene, so a change to any entry would show, not just
    // one to the stills.
    const std::string before = Scene(kManagerHome)->ToString(0).GetText();
    Check(sheet->targets, kManagerHome);
    Press(PSheetSceneManager::kCopyId);
    // The whole log is compared, which fixes the order too: the question comes first even though
    // nothing can be copied.
    EXPECT_EQ(app->log, (Texts{"ask Are your sure?", "message No selected sources",
                               "message Operation cancelled"}));
    app->log.clear();
    // Now there is something to copy, but the only target checked is the source itself, which
    // counts as none.
    Check(sheet->lists[kEntryStills], "2");
    Press(PSheetSceneManager::kCopyId);
    EXPECT_EQ(app->log, (Texts{"ask Are your sure?", "message No selected targets",
                               "message Operation cancelled"}));
    EXPECT_EQ(Scene(kManagerHome)->ToString(0).GetText(), before);
    EXPECT_FALSE(Project().IsModified());
}

// Not only a check: the sheet saved with VARNOK_PICTURES, to be looked at. Each
// still's row shows its picture.
TEST_F(PSheetSceneManagerTest, TheStillsShowTheirPictures) {
    ChooseSource(kManagerHome);
    Check(sheet->lists[kEntryStills], "3");
    Check(sheet->targets, kManagerYard);
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "SceneManager");
    const SGuiCell* cell = sheet->lists[kEntryStills]->cell;
    ASSERT_NE(cell, nullptr);
    // Pixels are counted inside the list's own rectangle, separately for each colour, so one still
    // drawn twice cannot stand in for the other.
    for (int id : {2, 3})
        EXPECT_GE(CountNearColor(*image, cell->rect, StillColor(id)), kStillSide * kStillSide)
            << id;
}
