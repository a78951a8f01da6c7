/*
 * Checks RenameAsset and DeleteAsset, which must keep the asset's folder, the project document and
 * the open editors in step. The fixture makes a small project on disk, opens it and queues answers
 * for input and message boxes; the requests the model makes are recorded as text and compared in
 * order. The folder is dealt with before the document, so a folder that cannot be moved leaves the
 * document as it was. Deletion moves the folder to the trash. Both operations are also tried with
 * names that differ only in letter case.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "AssetFixture.h"

namespace {

// Lower-case e_rain, the longer O_KEYS and the O_KEY in quotes and in a comment are there to stay
// unchanged. The ids run from 1 to 4, so the next one is 5.
constexpr const char* kRenamedAssets = R"(
"project": {"game": {"effect": "E_RAIN", "menuEffect": "E_RAIN", "customMenu": "e_rain",
    "scripts": {"init": "use O_KEY\r\ntake O_KEYS \"O_KEY\" // O_KEY\r\ndrop O_KEY"}}},
"scenes": [{"uid": "S_HALL", "scene": {"role": "R_GUARD", "effect": "E_RAIN"},
    "objects": [{"uid": "O_KEY"}, {"uid": "O_BOX"}]}],
"objects": [{"sid": 1, "uid": "O_KEY"}, {"sid": 2, "uid": "O_BOX"}],
"effects": [{"sid": 3, "uid": "E_RAIN"}],
"roles": [{"sid": 4, "uid": "R_GUARD"}],
"meta": {"nextAssetID": 5}
)";

// The recorded request for a new name, expected when RenameAsset is called without one.
const std::string kKeyBox = "ShowInputBox O_KEY O_KEY 1 163840";

class AssetRenaming : public AssetFixture {
protected:
    // Only O_KEY and S_HALL get folders. O_BOX has none, which the test of a missing folder
    // depends on.
    void SetUp() override {
        AssetFixture::SetUp();
        MakeFolder("Demo/ASSET/OBJECT/O_KEY/ANIM/STOP");
        MakeFile("Demo/ASSET/OBJECT/O_KEY/ANIM/STOP/RIGHT_000.png", "frame");
        MakeFolder("Demo/ASSET/SCENE/S_HALL");
        ASSERT_TRUE(OpenAssets(kRenamedAssets));
        key = project.FindAsset("O_KEY");
    }
    std::string InitScript() { return ValueAt(project.GetScriptsJson(), "init"); }

    // Points into the open document. A rename changes the object in place, so tests compare this
    // pointer with what FindAsset returns under the new name.
    SJsonObj* key = nullptr;
};

TEST_F(AssetRenaming, TheTypedNameIsUpperCasedAndChecked) {
    // No value means the box was cancelled, which differs from an empty name being entered. An
    // empty message means a refusal without a box. S_LAMP fails because an object's name must keep
    // its O_ prefix, and o_key because it becomes the current name once in upper case. The
    // successful case has to be last, since O_KEY is gone after it.
    struct CASE {
        std::optional<std::string> typed;
        const char* message; // null: renamed
    } cases[] = {
        {"S_LAMP", "Name not valid"},
        {"O-LAMP", "Name not valid"},
        {"", "Name not valid"},
        {"o_key", "The new name already exists"},
        {"o_box", "The new name already exists"},
        {std::nullopt, ""},
        {"o_lamp", nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed ? *c.typed : "(cancel)");
        std::string before = Document();
        // One answer for the one box that a null new name brings up.
        project.inputAnswers = {c.typed};
        bool renamed = project.RenameAsset("O_KEY", nullptr, /*quiet=*/false);
        // Taking the calls also empties the record, so each case sees its own. The assertion after
        // it protects calls[0].
        Calls calls = project.TakeCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], kKeyBox);
        if (c.message) {
            EXPECT_FALSE(renamed);
            Calls expected = {kKeyBox};
            // The message, where there is one, must come after the input box.
            if (*c.message) expected.push_back(std::string("ShowMessage ") + c.message);
            EXPECT_EQ(calls, expected);
            EXPECT_EQ(Document(), before);
        } else {
            EXPECT_TRUE(renamed);
        }
    }
    EXPECT_EQ(project.FindAsset("O_LAMP"), key);
    EXPECT_EQ(project.FindAsset("O_KEY"), nullptr);
}

TEST_F(AssetRenaming, RefusalsOfAGivenNameCanBeQuiet) {
    // A null message marks refusals that are silent even when quiet is false: an old name that is
    // null, empty or without a known prefix.
    struct CASE {
        const char* oldName;
        const char* newName;
        const char* message;
    } cases[] = {
        {"O_NONE", "O_OTHER", "The current name doesn't exist"},
        {"O_KEY", "E_KEY", "Name not valid"},
        {"O_KEY", "O_BOX", "The new name already exists"},
        {"X_KEY", "O_OTHER", nullptr},
        {"", "O_OTHER", nullptr},
        {nullptr, "O_OTHER", nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.newName);
        EXPECT_FALSE(project.RenameAsset(c.oldName, c.newName, /*quiet=*/false));
        EXPECT_EQ(project.TakeCalls(),
                  c.message ? Calls{std::string("ShowMessage ") + c.message} : Calls{});
        // The same call can be repeated because a refusal changes nothing.
        EXPECT_FALSE(project.RenameAsset(c.oldName, c.newName, /*quiet=*/true));
        EXPECT_TRUE(project.TakeCalls().empty());
    }
}

TEST_F(AssetRenaming, TheFolderEveryReferenceAndThePreviewFollow) {
    MakeFile("Demo/TEMP/O_KEY.png", "preview");
    // A preview already lying under the new name must give way; the file contents tell which of
    // the two is left.
    MakeFile("Demo/TEMP/O_LAMP.png", "an older preview");
    // A name passed as an argument is put in upper case just like a typed one.
    ASSERT_TRUE(project.RenameAsset("O_KEY", "o_lamp", /*quiet=*/false));
    // The order matters: pending page edits are flushed and the asset is closed before its folder
    // moves, and the lists and editors are refreshed after the document has changed.
    EXPECT_EQ(project.TakeCalls(), (Calls{"FlushPages", "CloseAsset O_KEY", "OnModifiedChanged 1",
                                          "ReplaceScenarioWords O_KEY O_LAMP",
                                          "RefreshAssetList 3 scripts", "CloseAssetEditors 1"}));
    EXPECT_EQ(project.FindAsset("O_LAMP"), key);
    EXPECT_EQ(ValueAt(key, "uid"), "O_LAMP");
    // The numeric id stays with the asset through the rename.
    EXPECT_EQ(ValueAt(key, "sid"), "1");
    EXPECT_EQ(NamesIn("ASSET/OBJECT"), (std::vector<std::string>{"O_LAMP"}));
    EXPECT_EQ(ReadFile("Demo/ASSET/OBJECT/O_LAMP/ANIM/STOP/RIGHT_000.png"), "frame");
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL"), "objects 0 uid"), "O_LAMP");
    EXPECT_EQ(InitScript(), "use O_LAMP\r\ntake O_KEYS \"O_KEY\" // O_KEY\r\ndrop O_LAMP");
    EXPECT_EQ(NamesIn("TEMP"), (std::vector<std::string>{"O_LAMP.png"}));
    EXPECT_EQ(ReadFile("Demo/TEMP/O_LAMP.png"), "preview");
    EXPECT_TRUE(project.IsModified());
}

TEST_F(AssetRenaming, AnEffectTakesTheGameSettingsAlong) {
    ASSERT_TRUE(project.RenameAsset("E_RAIN", "E_STORM", /*quiet=*/true));
    SJsonObj* game = project.GetGameJson();
    // Besides the scenes, the game settings can name an effect. They are shown again afterwards so
    // that the page has the new name.
    EXPECT_EQ(ValueAt(game, "effect"), "E_STORM");
    EXPECT_EQ(ValueAt(game, "menuEffect"), "E_STORM");
    EXPECT_EQ(ValueAt(game, "customMenu"), "e_rain");
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL"), "scene effect"), "E_STORM");
    EXPECT_EQ(project.CallsOf("ShowGameSettings"), Calls{"ShowGameSettings"});
}

TEST_F(AssetRenaming, AMissingFolderIsMadeUnderTheNewName) {
    ASSERT_TRUE(project.RenameAsset("O_BOX", "O_CRATE", /*quiet=*/true));
    // With nothing to move, the rename still succeeds and leaves an empty folder under the new
    // name.
    EXPECT_EQ(NamesIn("ASSET/OBJECT"), (std::vector<std::string>{"O_CRATE", "O_KEY"}));
    EXPECT_TRUE(NamesIn("ASSET/OBJECT/O_CRATE").empty());
}

TEST_F(AssetRenaming, AFolderThatCannotBeRenamedAsksRetryOrCancel) {
    // A folder already standing under the new name blocks the move.
    MakeFolder("Demo/ASSET/OBJECT/O_LAMP");
    std::string box = "ShowGuiBox 4 VarnokStudio Cannot rename folder because an application is "
                      "using it.\n\n" +
                      Path("Demo\\ASSET\\OBJECT\\O_KEY\\");
    std::string before = Document();
    // Retry and then Cancel, so the box shows twice. By then the pages are flushed and the asset
    // is closed, but nothing has been changed in the document.
    project.boxAnswers = {PProjectModel::kBoxRetry, 0};
    EXPECT_FALSE(project.RenameAsset("O_KEY", "O_LAMP", /*quiet=*/false));
    EXPECT_EQ(project.TakeCalls(), (Calls{"FlushPages", "CloseAsset O_KEY", box, box}));
    EXPECT_EQ(Document(), before) << "Cancel ends the rename before any change";
    EXPECT_EQ(project.FindAsset("O_KEY"), key);
    EXPECT_FALSE(project.IsModified());

    project.boxAnswers = {PProjectModel::kBoxRetry};
    // Runs while the box is up and clears the way, so the retry succeeds after a single box.
    // remove() deletes a directory only when it is empty, which this one is.
    project.whileBoxShows = [&] { std::filesystem::remove(Os("Demo/ASSET/OBJECT/O_LAMP")); };
    EXPECT_TRUE(project.RenameAsset("O_KEY", "O_LAMP", /*quiet=*/false));
    EXPECT_EQ(project.CallsOf("ShowGuiBox"), Calls{box});
    EXPECT_EQ(ReadFile("Demo/ASSET/OBJECT/O_LAMP/ANIM/STOP/RIGHT_000.png"), "frame");
}

TEST_F(AssetRenaming, AFolderThatCannotBeWrittenIsSaidSo) {
    MakeFolder("Demo/ASSET/OBJECT/O_LAMP");
    // Without write permission on the parent folder its entries cannot be renamed, and the box
    // must give that reason instead of the other. The test needs a user bound by permission bits,
    // which root is not.
    ASSERT_EQ(chmod(Os("Demo/ASSET/OBJECT").c_str(), 0555), 0);
    project.boxAnswers = {0};
    EXPECT_FALSE(project.RenameAsset("O_KEY", "O_LAMP", /*quiet=*/false));
    // Restored before the checks, so the folder can be cleaned up even if one of them fails.
    chmod(Os("Demo/ASSET/OBJECT").c_str(), 0755);
    EXPECT_EQ(project.CallsOf("ShowGuiBox"),
              Calls{"ShowGuiBox 4 VarnokStudio Cannot rename folder because the folder cannot be "
                    "written.\n\n" +
                    Path("Demo\\ASSET\\OBJECT\\O_KEY\\")});
    EXPECT_EQ(ReadFile("Demo/ASSET/OBJECT/O_KEY/ANIM/STOP/RIGHT_000.png"), "frame");
}

// The same project under another suite name.
class AssetDeletion : public AssetRenaming {};

TEST_F(AssetDeletion, TheFolderGoesToTheTrashAndTheScenesForgetTheObject) {
    ASSERT_TRUE(project.DeleteAsset("O_KEY"));
    // The same sequence as a rename, without the replacement of words in the scenario.
    EXPECT_EQ(project.TakeCalls(), (Calls{"FlushPages", "CloseAsset O_KEY", "OnModifiedChanged 1",
                                          "RefreshAssetList 3 scripts", "CloseAssetEditors 1"}));
    EXPECT_EQ(project.FindAsset("O_KEY"), nullptr);
    EXPECT_EQ(project.GetObjectsJson()->GetCount(), 1);
    EXPECT_FALSE(OsExists("Demo/ASSET/OBJECT/O_KEY"));
    // The folder is moved whole, so its files can still be found in the trash.
    EXPECT_EQ(ReadFile("data/Trash/files/O_KEY/ANIM/STOP/RIGHT_000.png"), "frame");
    SJsonArray* placed = project.FindAsset("S_HALL")->GetArray("objects");
    ASSERT_EQ(placed->GetCount(), 1);
    EXPECT_EQ(ValueAt(placed->GetObjAt(0), "uid"), "O_BOX");
    // Scripts go on naming the deleted object, unlike after a rename.
    EXPECT_EQ(InitScript(), "use O_KEY\r\ntake O_KEYS \"O_KEY\" // O_KEY\r\ndrop O_KEY");
}

TEST_F(AssetDeletion, AnEffectLeavesTheGameSettingsThatNamedIt) {
    ASSERT_TRUE(project.DeleteAsset("E_RAIN"));
    SJsonObj* game = project.GetGameJson();
    // Settings that named the effect read back empty, while the scene keeps the name of the
    // deleted effect.
    EXPECT_EQ(ValueAt(game, "effect"), "");
    EXPECT_EQ(ValueAt(game, "menuEffect"), "");
    EXPECT_EQ(ValueAt(game, "customMenu"), "e_rain");
    EXPECT_EQ(ValueAt(project.FindAsset("S_HALL"), "scene effect"), "E_RAIN");
}

TEST_F(AssetDeletion, ANameOutsideTheDocumentStillTrashesItsFolder) {
    MakeFolder("Demo/ASSET/OBJECT/O_GHOST");
    // The folder alone is enough for success. A name without a known prefix gives no folder to
    // look in and is refused.
    EXPECT_TRUE(project.DeleteAsset("O_GHOST"));
    EXPECT_FALSE(OsExists("Demo/ASSET/OBJECT/O_GHOST"));
    EXPECT_TRUE(OsExists("data/Trash/files/O_GHOST"));
    EXPECT_FALSE(project.DeleteAsset("X_GHOST"));
    EXPECT_FALSE(project.DeleteAsset(""));
}

// Another asset's name in other letters names that asset's folder where case is ignored.
TEST_F(AssetDeletion, ANameOfAnotherAssetInOtherLettersLeavesTheDiskAlone) {
    // Reports success although no asset of that exact name exists and nothing is moved.
    EXPECT_TRUE(project.DeleteAsset("o_key"));
    EXPECT_EQ(project.FindAsset("O_KEY"), key);
    EXPECT_EQ(ReadFile("Demo/ASSET/OBJECT/O_KEY/ANIM/STOP/RIGHT_000.png"), "frame");
    EXPECT_FALSE(OsExists("data/Trash/files"));
}

// The name has 2 + 250 = 252 bytes, which fits the usual limit of 255 for a file name. The trash
// also writes an info file with ".trashinfo" added, and 262 bytes no longer fit.
TEST_F(AssetDeletion, AFolderThatCannotGoToTheTrashChangesNothing) {
    // The trash cannot record a name this long.
    std::string name = "O_" + std::string(250, 'A');
    // The fixture's own project is closed so that one with the long name can be opened; key must
    // not be used from here on.
    project.CloseProject();
    MakeFolder("Demo/ASSET/OBJECT/" + name);
    ASSERT_TRUE(OpenAssets("\"objects\":[{\"uid\":\"" + name + "\"}]"));
    std::string before = Document();
    EXPECT_FALSE(project.DeleteAsset(name.c_str()));
    EXPECT_EQ(Document(), before);
    EXPECT_NE(project.FindAsset(name.c_str()), nullptr);
    EXPECT_TRUE(OsExists("Demo/ASSET/OBJECT/" + name));
    EXPECT_FALSE(project.IsModified());
}

// An archive can carry two assets whose names differ only in letter case: the
// first registers, and no operation on it reaches the other's folder.
TEST_F(AssetFixture, NamesDifferingOnlyInCaseKeepTheirFoldersApart) {
    struct CASE {
        const char* name;
        // Held as a function because the project is opened afresh for each case before the
        // operation runs.
        std::function<bool()> run;
    } cases[] = {
        {"delete", [&] { return project.DeleteAsset("o_key"); }},
        {"rename", [&] { return project.RenameAsset("o_key", "O_LAMP", /*quiet=*/true); }},
        {"duplicate",
         [&] {
             project.inputAnswers = {"O_COPY"};
             return project.DuplicateAsset("o_key");
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a clean folder, as the one before may have left files behind.
        std::filesystem::remove_all(Os("Demo"));
        MakeFolder("Demo/ASSET/OBJECT/O_KEY");
        MakeFile("Demo/ASSET/OBJECT/O_KEY/0.png", "frame");
        project.OpenProject(WriteProject(R"({"general":{"version":"15"},"objects":[)"
                                         R"({"sid":1,"uid":"o_key"},{"sid":2,"uid":"O_KEY"}]})")
                                .c_str(),
                            false);
        // The second of the two assets is dropped on opening and named to the user, so the folder
        // O_KEY belongs to no registered asset.
        EXPECT_EQ(project.CallsOf("ShowMessage"),
                  Calls{"ShowMessage These assets were left out, another asset having the same "
                        "name:\r\nO_KEY"});
        EXPECT_EQ(project.FindAsset("O_KEY"), nullptr);
        ASSERT_NE(project.FindAsset("o_key"), nullptr);
        EXPECT_TRUE(c.run());
        // The file must still be in place and must not have turned up under the copy's or the new
        // name, which would mean that o_key had been taken for O_KEY on disk.
        EXPECT_EQ(OsNames("Demo/ASSET/OBJECT/O_KEY"), std::vector<std::string>{"0.png"});
        EXPECT_FALSE(OsExists("Demo/ASSET/OBJECT/O_COPY/0.png"));
        EXPECT_FALSE(OsExists("Demo/ASSET/OBJECT/O_LAMP/0.png"));
        project.CloseProject();
        // Drops the calls of this round, or the next check of ShowMessage would count them too.
        project.calls.clear();
    }
}

} // namespace
