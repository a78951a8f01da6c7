#include "shell/ProgramFolders.h"

#include <memory>

#include "common/ProgramFolderTree.h"
#include "common/UserFoldersTree.h"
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
    EXPECT_EQ(GetUserSample("Demo\\Game\\Game.varnok").GetText(), copy);
    EXPECT_EQ(ReadFile("home/Documents/VarnokStudio/Samples/Game/Game.varnok"), "{\"general\":{}}");
    EXPECT_EQ(ReadFile("home/Documents/VarnokStudio/Samples/Game/SCENE/S_ONE.json"), "scene");
    MakeFile("home/Documents/VarnokStudio/Samples/Game/SCENE/S_ONE.json", "the user's scene");
    EXPECT_EQ(GetUserSample("Demo\\Game\\Game.varnok").GetText(), copy);
    EXPECT_EQ(ReadFile("home/Documents/VarnokStudio/Samples/Game/SCENE/S_ONE.json"),
              "the user's scene");
}

// Without a copy to open, the program's own sample opens, or the missing one is told.
TEST_F(UserSampleTest, SampleThatCannotBeCopiedOpensWhereItIs) {
    MakeFile("home/Documents/VarnokStudio", "a file where the folder would be");
    EXPECT_EQ(GetUserSample("Demo\\Game\\Game.varnok").GetText(),
              Path("program\\Demo\\Game\\Game.varnok"));
    EXPECT_EQ(GetUserSample("Demo\\Other\\Other.varnok").GetText(),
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
    EXPECT_EQ(GetUserSample("Demo\\Game\\Game.varnok").GetText(),
              Path("home\\Documents\\VarnokStudio\\Samples\\Game\\Game.varnok"));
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
