#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "project/ObjectAnims.h"
#include "tests/app/ObjectPageTest.h"

using namespace objectpage;

namespace {

constexpr const char* kAnimFolder = "Games/Demo/ASSET/OBJECT/O_HERO/ANIM/";

// The hero with a custom animation RUN beside JUMP, both listed on the page.
class AnimCommandsTest : public ObjectPageTest {
protected:
    void SetUp() override {
        ObjectPageTest::SetUp();
        PProjectModel& project = m_app->GetProject();
        ASSERT_NE(AddObjectAnim(project.GetProjectFolder(), hero, hero->GetArray("anims"), "RUN",
                                /*noPlaceholder=*/true),
                  nullptr);
        MakeFolder(std::string(kAnimFolder) + "RUN");
        ASSERT_TRUE(page->UpdateViews("JUMP", 1));
    }
    // The rows whose first texts are the names, selected in their lists.
    void SelectRows(std::initializer_list<const char*> names) {
        for (SGuiList* list : {page->listDef, page->listAnims})
            list->SelectItem(SGuiList::kNone, false, false, /*notify=*/false);
        for (const char* name : names)
            for (SGuiList* list : {page->listDef, page->listAnims}) {
                const ID row =
                    list->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false, false);
                if (row != SGuiList::kNone) list->AddToSelection(row, /*user=*/false);
            }
    }
    void ResetTestFolder(const std::string& folder) {
        std::filesystem::remove_all(Os(folder));
        MakeFolder(folder);
    }
    bool Enabled(uint32_t id) { return page->FindControl(id)->enabled; }
    bool Listed(const char* name) {
        return page->listAnims->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false,
                                               false) != SGuiList::kNone;
    }
    std::vector<std::string> Frames(const char* anim) {
        return OsNames(std::string(kAnimFolder) + anim);
    }
};

} // namespace

// Frames are renumbered from 000 in the order of their numbers, a masked frame's
// backup with its frame; a direction already in order is left alone.
TEST_F(AnimCommandsTest, ReindexRenumbersFramesInTheOrderOfTheirNumbers) {
    struct CASE {
        std::vector<std::string> files;
        std::vector<std::string> renamed; // the files' contents, in the new order
    };
    const CASE cases[] = {
        {{"LEFT_002.png", "LEFT_7.png", "LEFT_10.png"},
         {"LEFT_002.png", "LEFT_7.png", "LEFT_10.png"}},
        {{"LEFT_001.png", "LEFT_002.png", "LEFT_005.png"},
         {"LEFT_001.png", "LEFT_002.png", "LEFT_005.png"}},
        {{"LEFT_000.png", "LEFT_001.png"}, {"LEFT_000.png", "LEFT_001.png"}},
        {{"LEFT_7.png"}, {"LEFT_7.png"}},
        {{"LEFT_01.png", "LEFT_002.png"}, {"LEFT_01.png", "LEFT_002.png"}},
    };
    const std::string folder = std::string(kAnimFolder) + "RUN/";
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.files.front() + " ... " + c.files.back());
        ResetTestFolder(folder);
        for (const std::string& file : c.files)
            MakeFile(folder + file, file);
        ASSERT_TRUE(page->ReindexAnimFrames("RUN"));
        std::vector<std::string> expected, contents;
        for (size_t i = 0; i < c.renamed.size(); i++) {
            char name[16];
            std::snprintf(name, sizeof name, "LEFT_%03d.png", int(i));
            expected.push_back(name);
            contents.push_back(ReadFile(folder + name));
        }
        EXPECT_EQ(Frames("RUN"), expected);
        EXPECT_EQ(contents, c.renamed);
    }
    ResetTestFolder(folder);
    MakeFile(folder + "RIGHT_002.png", "frame");
    MakeFile(folder + "RIGHT_002.sav", "backup");
    ASSERT_TRUE(page->ReindexAnimFrames("RUN"));
    EXPECT_EQ(Frames("RUN"), (std::vector<std::string>{"RIGHT_000.png", "RIGHT_000.sav"}));
    EXPECT_EQ(ReadFile(folder + "RIGHT_000.sav"), "backup");
    EXPECT_FALSE(page->ReindexAnimFrames("NOPE")) << "in neither list";
}

// The button asks, renumbers, then starts the object update and marks the project.
TEST_F(AnimCommandsTest, ReindexButtonAsksThenUpdatesTheObject) {
    const std::string folder = std::string(kAnimFolder) + "JUMP/";
    ASSERT_TRUE(page->FindControl(PPageObject::kReindexId)->enabled);
    App().answerYes = false;
    MakeFile(folder + "FRONT_5.png", ReadFile(folder + "FRONT_000.png"));
    std::filesystem::remove(Os(folder + "FRONT_000.png"));
    SelectRows({"JUMP"});
    page->OnNotify(page->FindControl(PPageObject::kReindexId), SGuiButton::kNotifyClicked, 0, 0,
                   nullptr);
    EXPECT_TRUE(OsExists(folder + "FRONT_5.png")) << "declined";
    App().answerYes = true;
    m_app->SetModified(false);
    page->OnNotify(page->FindControl(PPageObject::kReindexId), SGuiButton::kNotifyClicked, 0, 0,
                   nullptr);
    Finish();
    EXPECT_EQ(App().asked.back(), "Are you sure to reindex all frames of all selected anims?");
    EXPECT_TRUE(OsExists(folder + "FRONT_000.png"));
    EXPECT_TRUE(m_app->GetProject().IsModified());
    EXPECT_EQ(page->GetAnimDir("JUMP", 2)->GetInt("count"), 1) << "the update counted the frame";
}

// Erase empties the folder and every direction entry; the row stays.
TEST_F(AnimCommandsTest, EraseEmptiesTheFolderAndTheDirections) {
    SelectRows({"JUMP"});
    page->EraseSelectedAnims();
    Finish();
    EXPECT_EQ(App().asked.back(), "Are you sure to delete frames of all selected anims?");
    EXPECT_TRUE(Frames("JUMP").empty());
    SJsonArray* dirs = hero->GetArray("anims")->FindObj("name", "JUMP")->GetArray("dirs");
    for (int i = 0; i < dirs->GetCount(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dirs->GetObjAt(i)->GetInt("count"), 0);
        EXPECT_EQ(dirs->GetObjAt(i)->GetArray("frames")->GetCount(), 0);
    }
    EXPECT_TRUE(Listed("JUMP"));
    EXPECT_FALSE(page->EraseAnimFrames("NOPE"));
}

// Delete (the key on the list) spares the standard animations; a declined question
// changes nothing.
TEST_F(AnimCommandsTest, DeleteRemovesOnlyCustomAnimations) {
    SelectRows({"STOP", "RUN"});
    App().answerYes = false;
    page->DeleteSelectedAnims();
    EXPECT_TRUE(Listed("RUN"));
    App().answerYes = true;
    constexpr WPARAM kKeyDelete = 46;
    page->OnNotify(page->listAnims, kNotifyKeyDown, kKeyDelete, 0, nullptr);
    Finish();
    EXPECT_EQ(App().asked.back(), "Are you sure to delete all selected anims?");
    EXPECT_FALSE(Listed("RUN"));
    EXPECT_EQ(hero->GetArray("anims")->FindObj("name", "RUN"), nullptr);
    EXPECT_NE(hero->GetArray("anims")->FindObj("name", "STOP"), nullptr);
    EXPECT_FALSE(OsExists(std::string(kAnimFolder) + "RUN"));
}

// Names are folders: an animation named to climb out of the object is never acted on.
TEST_F(AnimCommandsTest, NamesThatLeadOutOfTheObjectAreSkipped) {
    const char* name = "..\\..\\X";
    hero->GetArray("anims")->AddObj(-1)->SetString("name", name);
    ASSERT_TRUE(page->UpdateViews("JUMP", 1));
    ASSERT_TRUE(Listed(name));
    const std::string outside = "Games/Demo/ASSET/OBJECT/X/";
    MakeFolder(outside);
    MakeFile(outside + "marker.txt", "keep");
    SelectRows({name});
    page->EraseSelectedAnims();
    page->ReindexSelectedAnims();
    page->DeleteSelectedAnims();
    Finish();
    EXPECT_EQ(ReadFile(outside + "marker.txt"), "keep");
    EXPECT_FALSE(page->RenameAnim(name));
}

// A frame folder, or a frame, that is a link to a folder outside the project is
// never acted through: every command leaves the outside files as they were and
// tells the author why.
TEST_F(AnimCommandsTest, LinksToFoldersOutsideAreNeverActedThrough) {
    const std::string outside = "outside/";
    const std::vector<std::string> outsideFiles = {"RIGHT_003.png", "RIGHT_005.png"};
    auto resetOutside = [&] {
        ResetTestFolder(outside);
        for (const std::string& file : outsideFiles)
            MakeFile(outside + file, ReadFile(std::string(kAnimFolder) + "JUMP/FRONT_000.png"));
    };
    const std::string run = std::string(kAnimFolder) + "RUN";
    struct CASE {
        const char* what;
        std::function<void()> command;
        bool told; // the whole object's tools pass over a linked folder
    };
    const CASE cases[] = {
        {"reindex", [&] { EXPECT_FALSE(page->ReindexAnimFrames("RUN")); }, true},
        {"erase", [&] { EXPECT_FALSE(page->EraseAnimFrames("RUN")); }, true},
        {"delete",
         [&] {
             SelectRows({"RUN"});
             page->DeleteSelectedAnims();
             Finish();
             EXPECT_TRUE(Listed("RUN"));
         },
         true},
        {"rename",
         [&] {
             App().typed = {"SPRINT"};
             EXPECT_FALSE(page->RenameAnim("RUN"));
         },
         true},
        {"crop", [&] { page->CropFrames(16); }, false},
        {"stretch", [&] { page->ScaleFrames(50); }, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        resetOutside();
        std::filesystem::remove_all(Os(run));
        std::filesystem::create_directory_symlink(std::filesystem::absolute(Os(outside)), Os(run));
        App().messages.clear();
        App().answerYes = true;
        c.command();
        EXPECT_EQ(OsNames(outside), outsideFiles);
        EXPECT_TRUE(std::filesystem::is_symlink(Os(run)));
        if (!c.told) continue;
        ASSERT_EQ(App().messages.size(), 1u);
        EXPECT_EQ(App().messages[0].find("Frames left as they are: "), 0u) << App().messages[0];
    }
    // A frame that is itself a link: a crop leaves its target whole.
    std::filesystem::remove(Os(run));
    resetOutside();
    const std::string frame = std::string(kAnimFolder) + "JUMP/FRONT_001.png";
    std::filesystem::remove(Os(frame));
    std::filesystem::create_symlink(std::filesystem::absolute(Os(outside + "RIGHT_003.png")),
                                    Os(frame));
    const std::string before = ReadFile(outside + "RIGHT_003.png");
    EXPECT_FALSE(page->CropFrames(16));
    EXPECT_EQ(ReadFile(outside + "RIGHT_003.png"), before);
}

// The rename box asks again after each refusal, with the refused text.
TEST_F(AnimCommandsTest, RenameRefusesBadAndTakenNames) {
    App().typed = {"my run", "walk", "run", "sprint"};
    ASSERT_TRUE(page->RenameAnim("RUN"));
    EXPECT_EQ(App().proposals, (std::vector<std::string>{"RUN", "my run", "WALK", "RUN"}));
    EXPECT_EQ(App().messages, (std::vector<std::string>{"Invalid name", "This name already exists",
                                                        "This name already exists"}));
    EXPECT_NE(hero->GetArray("anims")->FindObj("name", "SPRINT"), nullptr);
    EXPECT_TRUE(Listed("SPRINT"));
    EXPECT_TRUE(OsExists(std::string(kAnimFolder) + "SPRINT"));
    EXPECT_TRUE(m_app->GetProject().IsModified());

    // A target folder that exists already: nothing changes.
    MakeFolder(std::string(kAnimFolder) + "DASH");
    App().messages.clear();
    App().typed = {"dash"};
    EXPECT_FALSE(page->RenameAnim("SPRINT"));
    EXPECT_EQ(App().messages, (std::vector<std::string>{"Cannot rename the anim folder"}));
    EXPECT_NE(hero->GetArray("anims")->FindObj("name", "SPRINT"), nullptr);

    App().messages.clear();
    EXPECT_FALSE(page->RenameAnim("GONE"));
    EXPECT_EQ(App().messages, (std::vector<std::string>{"Anim not found"}));
}

// The buttons follow the shown animation: a standard one cannot be renamed or deleted.
TEST_F(AnimCommandsTest, ButtonsFollowTheShownAnimation) {
    struct CASE {
        const char* anim;
        bool reindex, rename, erase, remove;
    };
    const CASE cases[] = {
        {"STOP", true, false, true, false},
        {"RUN", true, true, true, true},
        {"", true, false, true, true}, // none shown, two custom rows
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.anim);
        page->OnAnimationSelected(c.anim);
        EXPECT_EQ(Enabled(PPageObject::kReindexId), c.reindex);
        EXPECT_EQ(Enabled(PPageObject::kRenameId), c.rename);
        EXPECT_EQ(Enabled(PPageObject::kEraseId), c.erase);
        EXPECT_EQ(Enabled(PPageObject::kDeleteId), c.remove);
    }
}
