#include "project/ProjectFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ProjectFixture.h"

namespace {

TEST(ProjectFolders, FolderPartOfAPath) {
    EXPECT_STREQ(GetPathFolder(SPath("\\games\\Demo\\Demo.varnok")).GetText(), "\\games\\Demo\\");
    EXPECT_STREQ(GetPathFolder(SPath("\\Demo.varnok")).GetText(), "\\");
    EXPECT_STREQ(GetPathFolder(SPath()).GetText(), "");
}

TEST(ProjectFolders, RelativeTextsWithoutAProject) {
    ASSERT_FALSE(IsProjectOpen());
    EXPECT_STREQ(GetProjectFolder().GetText(), "");
    EXPECT_STREQ(GetProjectTempFolder().GetText(), "TEMP\\");
    EXPECT_STREQ(GetProjectTextFolder().GetText(), "TEXT\\");
    EXPECT_STREQ(GetProjectAssetFolder().GetText(), "ASSET\\");
    EXPECT_STREQ(GetProjectBinariesFolder().GetText(), "BINARIES\\");
    EXPECT_STREQ(PProjectModel::GetAssetFolder("S_HOME").GetText(), "ASSET\\SCENE\\S_HOME\\");
}

class AssetFolders : public ProjectFixture {};

TEST_F(AssetFolders, BuiltFromTheKindAndTheNameAsGiven) {
    ASSERT_TRUE(OpenFixture("Minimal.varnok"));
    std::string root = Path("Demo\\");
    EXPECT_STREQ(GetProjectTempFolder().GetText(), (root + "TEMP\\").c_str());
    EXPECT_STREQ(GetProjectBinariesFolder().GetText(), (root + "BINARIES\\").c_str());
    struct CASE {
        SString folder;
        const char* relative;
    } cases[] = {
        {PProjectModel::GetAssetKindFolder(0), "ASSET\\ROLE\\"},
        {PProjectModel::GetAssetKindFolder(5), "ASSET\\CINEMATIC\\"},
        {PProjectModel::GetAssetFolder("o_Hero"), "ASSET\\OBJECT\\o_Hero\\"},
        {PProjectModel::GetAssetAnimFolder("P_HERO"), "ASSET\\PLAYER\\P_HERO\\ANIM\\"},
        {PProjectModel::GetAssetIconFolder("O_KEY"), "ASSET\\OBJECT\\O_KEY\\ICON\\"},
        {PProjectModel::GetAssetLayerFolder("S_HOME"), "ASSET\\SCENE\\S_HOME\\LAYER\\"},
        {PProjectModel::GetAssetStillFolder("S_HOME", false), "ASSET\\SCENE\\S_HOME\\STILL\\"},
        {PProjectModel::GetAssetMediaFolder("C_INTRO"), "ASSET\\CINEMATIC\\C_INTRO\\MEDIA\\"},
        {PProjectModel::GetAssetPackFolder("O_KEY", false), "ASSET\\OBJECT\\O_KEY\\PACK\\"},
        {PProjectModel::GetAssetVoiceFolder("D_INTRO"), "ASSET\\DIALOG\\D_INTRO\\VOICE\\"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_STREQ(c.folder.GetText(), (root + c.relative).c_str());
    }
}

TEST_F(AssetFolders, NoPathFromANameThatIsNoAssetName) {
    ASSERT_TRUE(OpenFixture("Minimal.varnok"));
    EXPECT_TRUE(PProjectModel::GetAssetKindFolder(7).IsEmpty());
    EXPECT_TRUE(PProjectModel::GetAssetKindFolder(-1).IsEmpty());
    for (const char* name : {"x", "", "S_..", "S_A\\..\\..", "S_A/B", "S HOME", "S_\xC9T\xC9"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(PProjectModel::GetAssetFolder(name).IsEmpty());
        EXPECT_TRUE(PProjectModel::GetAssetAnimFolder(name).IsEmpty());
        EXPECT_TRUE(PProjectModel::GetAssetStillFolder(name, true).IsEmpty());
        EXPECT_TRUE(PProjectModel::GetAssetPackFolder(name, true).IsEmpty());
    }
    EXPECT_TRUE(PProjectModel::GetAssetFolder(nullptr).IsEmpty());
    EXPECT_EQ(OsNames("Demo"), (std::vector<std::string>{"Demo.varnok", "TEMP"}));
}

TEST_F(AssetFolders, StillAndPackFoldersAreMadeWhenAsked) {
    ASSERT_TRUE(OpenFixture("Minimal.varnok"));
    PProjectModel::GetAssetStillFolder("S_NEW", false);
    EXPECT_FALSE(OsExists("Demo/ASSET"));
    PProjectModel::GetAssetStillFolder("S_NEW", true);
    PProjectModel::GetAssetPackFolder("O_NEW", true);
    EXPECT_TRUE(OsExists("Demo/ASSET/SCENE/S_NEW/STILL"));
    EXPECT_TRUE(OsExists("Demo/ASSET/OBJECT/O_NEW/PACK"));
}

TEST_F(AssetFolders, NothingIsMadeWithoutAProject) {
    PProjectModel::GetAssetStillFolder("S_NEW", true);
    EXPECT_FALSE(OsExists("ASSET"));
    EXPECT_FALSE(std::filesystem::exists("ASSET"));
}

} // namespace
