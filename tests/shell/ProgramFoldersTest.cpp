#include "shell/ProgramFolders.h"

#include <memory>

#include "common/UserFoldersTree.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "project/Preferences.h"

class ProgramFoldersTest : public UserFoldersTree {};

TEST_F(ProgramFoldersTest, ToolsAreBesideTheProgram) {
    char program[] = "/opt/varnok/VarnokStudio";
    char* argv[] = {program};
    const auto framework = std::make_unique<SFramework>(1, argv, 12.0f);
    EXPECT_STREQ(GetProgramToolsFolder().GetText(), "\\opt\\varnok\\Tools\\");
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
