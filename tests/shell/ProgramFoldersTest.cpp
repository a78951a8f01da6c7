#include "shell/ProgramFolders.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ProgramFolderTree.h"
#include "common/UserFoldersTree.h"
#include "common/WritesFail.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "platform/FileSystem.h"
#include "project/Preferences.h"

class ProgramFoldersTest : public UserFoldersTree {};

TEST_F(ProgramFoldersTest, ToolsAreBesideTheProgram) {
    char program[] = "/opt/varnok/VarnokStudio";
    char* argv[] = {program};
    const auto framework = std::make_unique<SFramework>(1, argv, 12.0f);
    const std::string file = platform::GetExecutablePath();
    EXPECT_EQ(GetProgramToolsFolder().GetText(), file.substr(0, file.rfind('\\') + 1) + "Tools\\");
}

// A program folder of the test's own, with one sample project, and a documents folder.
class UserSampleTest : public ProgramFolderTree {
protected:
    void SetUp() override {
        ProgramFolderTree::SetUp();
        MakeFolder("program/Demo/Game/SCENE");
        MakeFile("program/Demo/Game/Game.varnok", "{\"general\":{}}");
        MakeFile("program/Demo/Game/SCENE/S_ONE.json", "scene");
        MakeFolder("home/Documents");
    }
};

// The program's folder may be the package's, which its user cannot write: the sample
// opens from the user's own copy, made whole the first time and kept after.
TEST_F(UserSampleTest, SampleOpensFromTheUsersCopy) {
    const std::string copy = Path("home\\Documents\\VarnokStudio\\Samples\\Game\\Game.varnok");
    SString failure;
    EXPECT_EQ(GetUserSample("Demo\\Game\\Game.varnok", &failure).GetText(), copy);
    EXPECT_TRUE(failure.IsEmpty()) << failure.GetText();
    EXPECT_EQ(ReadFile("home/Documents/VarnokStudio/Samples/Game/Game.varnok"), "{\"general\":{}}");
    EXPECT_EQ(ReadFile("home/Documents/VarnokStudio/Samples/Game/SCENE/S_ONE.json"), "scene");
    EXPECT_EQ(OsNames("home/Documents/VarnokStudio/Samples"), std::vector<std::string>{"Game"});
    MakeFile("home/Documents/VarnokStudio/Samples/Game/SCENE/S_ONE.json", "the user's scene");
    EXPECT_EQ(GetUserSample("Demo\\Game\\Game.varnok", &failure).GetText(), copy);
    EXPECT_EQ(ReadFile("home/Documents/VarnokStudio/Samples/Game/SCENE/S_ONE.json"),
              "the user's scene");
}

// A folder of the sample's name without its project file is the user's (a sample made
// their own game, its project file renamed), and so is a link of that name: nothing is
// copied over it or through it, and the author is told why and what to do.
TEST_F(UserSampleTest, AUsersFolderOfTheSamplesNameIsLeftAsItIs) {
    const std::string samples = "home/Documents/VarnokStudio/Samples";
    const std::string shown = Os(samples + "/Game/");
    struct CASE {
        const char* name;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"the project file renamed",
         [&] {
             MakeFolder(samples + "/Game/SCENE");
             MakeFile(samples + "/Game/Mine.varnok", "the user's game");
             MakeFile(samples + "/Game/SCENE/S_ONE.json", "the user's scene");
         },
         shown + " is there and holds no Game.varnok, and it is left as it is"},
        {"a link to a folder elsewhere",
         [&] {
             MakeFolder(samples);
             MakeFolder("elsewhere/SCENE");
             MakeFile("elsewhere/SCENE/S_ONE.json", "the user's scene");
             std::filesystem::create_directory_symlink(Os("elsewhere"), Os(samples + "/Game"));
         },
         shown + " is a link that leads to no Game.varnok, and nothing is written through it"},
        {"a link that leads nowhere",
         [&] {
             MakeFolder(samples);
             std::filesystem::create_directory_symlink(Os("nowhere"), Os(samples + "/Game"));
         },
         shown + " is a link that leads to no Game.varnok, and nothing is written through it"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Os("home/Documents"));
        std::filesystem::remove_all(Os("elsewhere"));
        c.make();
        SString failure;
        EXPECT_TRUE(GetUserSample("Demo\\Game\\Game.varnok", &failure).IsEmpty());
        EXPECT_EQ(failure.GetText(), "The sample Game cannot be copied: " + c.reason +
                                         "; rename or move it to get a fresh copy of the sample");
        EXPECT_EQ(OsNames(samples), std::vector<std::string>{"Game"});
        EXPECT_FALSE(OsExists("nowhere"));
        if (OsExists("elsewhere"))
            EXPECT_EQ(OsNames("elsewhere"), std::vector<std::string>{"SCENE"});
        const std::string scene =
            OsExists("elsewhere") ? "elsewhere/SCENE" : samples + "/Game/SCENE";
        if (OsExists(scene)) {
            EXPECT_EQ(OsNames(scene), std::vector<std::string>{"S_ONE.json"});
            EXPECT_EQ(ReadFile(scene + "/S_ONE.json"), "the user's scene");
        }
    }
}

// A copy that fails half-way (the disk full) leaves nothing that a later start would
// take for the sample, and says which file failed and why; the next try makes it whole.
TEST_F(UserSampleTest, ACopyThatFailsLeavesNothingAndSaysWhy) {
    const std::string samples = "home/Documents/VarnokStudio/Samples";
    SString failure;
    {
        const WritesFail full;
        EXPECT_TRUE(GetUserSample("Demo\\Game\\Game.varnok", &failure).IsEmpty());
    }
    const std::string text = failure.GetText();
    EXPECT_EQ(
        text.rfind("The sample Game cannot be copied: cannot write " + Os(samples + "/Game/"), 0),
        0u)
        << text;
    EXPECT_NE(text.find(": file too large; "), std::string::npos) << text;
    EXPECT_TRUE(OsNames(samples).empty());
    EXPECT_EQ(GetUserSample("Demo\\Game\\Game.varnok", &failure).GetText(),
              Path("home\\Documents\\VarnokStudio\\Samples\\Game\\Game.varnok"));
    EXPECT_EQ(ReadFile(samples + "/Game/SCENE/S_ONE.json"), "scene");
}

// Where no copy can be made nothing opens and the author is told; a sample the
// program lacks is given as it is, for its opening to say what is missing.
TEST_F(UserSampleTest, SampleThatCannotBeCopiedIsToldAndNothingOpens) {
    MakeFile("home/Documents/VarnokStudio", "a file where the folder would be");
    SString failure;
    EXPECT_TRUE(GetUserSample("Demo\\Game\\Game.varnok", &failure).IsEmpty());
    EXPECT_EQ(std::string(failure.GetText())
                  .rfind("The sample Game cannot be copied: cannot create " +
                             Os("home/Documents/VarnokStudio/Samples/"),
                         0),
              0u)
        << failure.GetText();
    EXPECT_EQ(GetUserSample("Demo\\Other\\Other.varnok", &failure).GetText(),
              Path("program\\Demo\\Other\\Other.varnok"));
    EXPECT_FALSE(OsExists("home/Documents/VarnokStudio/Samples"));
}

// An installed program's samples lie below the prefix's share/, not beside it: the
// copy is made from there.
TEST_F(UserSampleTest, InstalledSampleIsCopiedFromTheSharedFolder) {
    MakeFolder("prefix/lib/varnokstudio");
    MakeFolder("prefix/share/varnokstudio/Demo/Game");
    MakeFile("prefix/share/varnokstudio/Demo/Game/Game.varnok", "{\"installed\":{}}");
    AppState->applicationFolder = Path("prefix\\lib\\varnokstudio\\").c_str();
    SString failure;
    EXPECT_EQ(GetUserSample("Demo\\Game\\Game.varnok", &failure).GetText(),
              Path("home\\Documents\\VarnokStudio\\Samples\\Game\\Game.varnok"))
        << failure.GetText();
    EXPECT_EQ(ReadFile("home/Documents/VarnokStudio/Samples/Game/Game.varnok"),
              "{\"installed\":{}}");
}

TEST_F(ProgramFoldersTest, MigrationEmptiesThePlacementsAndKeepsTheRest) {
    EXPECT_EQ(ReadPreferencesVersion(), 0u);
    SetSetting("recent", "\\A\\A.varnok|\\B\\B.varnok", true);
    SetSetting("gui", "{\"left\":1}", false);
    SetSetting("dlg_graph", "{\"left\":2}", false);
    SetSetting("dlg_rename_box", "{\"left\":3}", false);
    SetSetting("dlg_other", "{\"left\":4}", false);
    SetSetting("openai_model", "m", false);
    MigratePreferences();
    EXPECT_EQ(ReadPreferencesVersion(), kPreferencesVersion);
    for (const char* name : {"gui", "dlg_graph", "dlg_rename_box"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(GetSetting(name, false).IsEmpty());
    }
    EXPECT_STREQ(GetSetting("dlg_other", false).GetText(), "{\"left\":4}");
    EXPECT_STREQ(GetSetting("openai_model", false).GetText(), "m");
    EXPECT_STREQ(GetSetting("recent", true).GetText(), "\\A\\A.varnok|\\B\\B.varnok");
}
