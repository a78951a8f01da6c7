/*
 * Checks the folders that the project model builds for a project and its assets, and IsOwnPath,
 * which tells whether a path stays inside a base folder. Folder texts use backslashes and end in
 * one; they start with the folder of the open project file, so without a project they are
 * relative. A name that is no asset name gives an empty text instead of a partial path. The still
 * and pack folders are made on disk only when the flag asks for it and a project is open. The
 * IsOwnPath cases need a real tree with links, because the answer depends on what is on the disk.
 */
#include "project/ProjectFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ProjectFixture.h"
#include "common/TempTree.h"

namespace {

TEST(ProjectFolders, FolderPartOfAPath) {
    // The last backslash stays on the folder, so a name can be appended directly.
    EXPECT_STREQ(GetPathFolder(SPath("\\games\\Demo\\Demo.varnok")).GetText(), "\\games\\Demo\\");
    EXPECT_STREQ(GetPathFolder(SPath("\\Demo.varnok")).GetText(), "\\");
    EXPECT_STREQ(GetPathFolder(SPath()).GetText(), "");
}

TEST(ProjectFolders, RelativeTextsWithoutAProject) {
    PProjectModel project;
    ASSERT_FALSE(project.IsProjectOpen());
    EXPECT_STREQ(project.GetProjectFolder().GetText(), "");
    EXPECT_STREQ(project.GetProjectTempFolder().GetText(), "TEMP\\");
    EXPECT_STREQ(project.GetProjectTextFolder().GetText(), "TEXT\\");
    EXPECT_STREQ(project.GetProjectAssetFolder().GetText(), "ASSET\\");
    EXPECT_STREQ(project.GetProjectBinariesFolder().GetText(), "BINARIES\\");
    // The prefix of the name picks the kind's folder: S_ leads to SCENE.
    EXPECT_STREQ(project.GetAssetFolder("S_HOME").GetText(), "ASSET\\SCENE\\S_HOME\\");
}

class AssetFolders : public ProjectFixture {};

TEST_F(AssetFolders, BuiltFromTheKindAndTheNameAsGiven) {
    ASSERT_TRUE(OpenFixture("Minimal.varnok"));
    std::string root = Path("Demo\\");
    EXPECT_STREQ(project.GetProjectTempFolder().GetText(), (root + "TEMP\\").c_str());
    EXPECT_STREQ(project.GetProjectBinariesFolder().GetText(), (root + "BINARIES\\").c_str());
    struct CASE {
        // The folders are worked out while the table is built, so the project must be open before
        // it. In "o_Hero" the small prefix still picks OBJECT, and the name keeps its case. Stills
        // and packs pass false, so that nothing is made.
        SString folder;
        const char* relative;
    } cases[] = {
        {project.GetAssetKindFolder(0), "ASSET\\ROLE\\"},
        {project.GetAssetKindFolder(5), "ASSET\\CINEMATIC\\"},
        {project.GetAssetFolder("o_Hero"), "ASSET\\OBJECT\\o_Hero\\"},
        {project.GetAssetAnimFolder("P_HERO"), "ASSET\\PLAYER\\P_HERO\\ANIM\\"},
        {project.GetAssetIconFolder("O_KEY"), "ASSET\\OBJECT\\O_KEY\\ICON\\"},
        {project.GetAssetLayerFolder("S_HOME"), "ASSET\\SCENE\\S_HOME\\LAYER\\"},
        {project.GetAssetStillFolder("S_HOME", false), "ASSET\\SCENE\\S_HOME\\STILL\\"},
        {project.GetAssetMediaFolder("C_INTRO"), "ASSET\\CINEMATIC\\C_INTRO\\MEDIA\\"},
        {project.GetAssetPackFolder("O_KEY", false), "ASSET\\OBJECT\\O_KEY\\PACK\\"},
        {project.GetAssetVoiceFolder("D_INTRO"), "ASSET\\DIALOG\\D_INTRO\\VOICE\\"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_STREQ(c.folder.GetText(), (root + c.relative).c_str());
    }
}

TEST_F(AssetFolders, NoPathFromANameThatIsNoAssetName) {
    ASSERT_TRUE(OpenFixture("Minimal.varnok"));
    EXPECT_TRUE(project.GetAssetKindFolder(7).IsEmpty());
    EXPECT_TRUE(project.GetAssetKindFolder(-1).IsEmpty());
    // These names lack a prefix, are empty, climb out with "..", add a folder level with a slash,
    // or hold a blank or bytes beyond ASCII.
    for (const char* name : {"x", "", "S_..", "S_A\\..\\..", "S_A/B", "S HOME", "S_\xC9T\xC9"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(project.GetAssetFolder(name).IsEmpty());
        EXPECT_TRUE(project.GetAssetAnimFolder(name).IsEmpty());
        // Passing true asks for the folder to be made, so the name has to be refused before
        // anything touches the disk.
        EXPECT_TRUE(project.GetAssetStillFolder(name, true).IsEmpty());
        EXPECT_TRUE(project.GetAssetPackFolder(name, true).IsEmpty());
    }
    EXPECT_TRUE(project.GetAssetFolder(nullptr).IsEmpty());
    // Beside the project file there is only TEMP, which comes from opening the project; no ASSET
    // folder has appeared.
    EXPECT_EQ(OsNames("Demo"), (std::vector<std::string>{"Demo.varnok", "TEMP"}));
}

TEST_F(AssetFolders, StillAndPackFoldersAreMadeWhenAsked) {
    ASSERT_TRUE(OpenFixture("Minimal.varnok"));
    // With false the path is only worked out, so even ASSET is still missing afterwards.
    project.GetAssetStillFolder("S_NEW", false);
    EXPECT_FALSE(OsExists("Demo/ASSET"));
    // With true the missing parents are made too, from ASSET down to STILL.
    project.GetAssetStillFolder("S_NEW", true);
    project.GetAssetPackFolder("O_NEW", true);
    EXPECT_TRUE(OsExists("Demo/ASSET/SCENE/S_NEW/STILL"));
    EXPECT_TRUE(OsExists("Demo/ASSET/OBJECT/O_NEW/PACK"));
}

TEST_F(AssetFolders, NothingIsMadeWithoutAProject) {
    // Without a project the path is relative and could land in the working folder, so both that
    // folder and the test's tree are looked at.
    project.GetAssetStillFolder("S_NEW", true);
    EXPECT_FALSE(OsExists("ASSET"));
    EXPECT_FALSE(std::filesystem::exists("ASSET"));
}

// Where the file layer acts for IsOwnPath's "own" must be inside the base, in
// every form a path may take.
class OwnPaths : public TempTree {};

TEST_F(OwnPaths, OwnOnlyWhereTheFileLayerStaysInTheBase) {
    const std::string run = "Game/ASSET/OBJECT/O_HERO/ANIM/RUN/";
    MakeFolder(run);
    MakeFile(run + "RUN_000.png", "frame");
    // A real folder with a wildcard character in its name, which must be taken literally.
    MakeFolder("Game/Odd?Name");
    MakeFolder("Games");
    // Differs from Game in case only, so the tree needs a file system that tells the two apart.
    MakeFolder("GAME");
    MakeFolder("Outside");
    MakeFile("Outside/picture.png", "outside");
    std::filesystem::create_directory_symlink(Os("Outside"),
                                              Os("Game/ASSET/OBJECT/O_HERO/ANIM/WALK"));
    // Read as a mask, RUN_0*.png also matches the plain file RUN_000.png, so a search by mask
    // could miss that the name itself is a link.
    for (const char* name : {"RUN_0?.png", "RUN_0*.png", "RUN_001.png"})
        std::filesystem::create_symlink(Os("Outside/picture.png"), Os(run + name));
    // The base may be reached through a link itself; only links below it count against a path.
    std::filesystem::create_directory_symlink(Os("Game"), Os("Linked"));
    const std::string frames = "ASSET\\OBJECT\\O_HERO\\ANIM\\RUN\\";
    const struct {
        std::string path;
        std::string base;
        // The path need not exist: new.png in Odd?Name is own. Any ".." part makes the answer
        // false, even where the path would end inside the base again, as with ASSET/..\ASSET. An
        // empty base owns nothing, and a relative path is not inside a full base.
        bool own;
    } cases[] = {
        {Path("Game\\" + frames + "RUN_000.png"), Path("Game\\"), true},
        {Path("Game\\" + frames + "RUN_000.png"), Path("Game"), true},
        {Path("Game/ASSET/OBJECT/O_HERO/ANIM/RUN/RUN_000.png"), Path("Game/"), true},
        {Path("Game\\.\\" + frames + "RUN_000.png"), Path("Game\\"), true},
        {Path("Game\\Odd?Name\\new.png"), Path("Game\\"), true},
        {Path("Game\\"), Path("Game"), true},
        {Path("Game"), Path("Game\\"), true},
        {Path("Linked\\" + frames + "RUN_000.png"), Path("Linked\\"), true},
        // ".." parts climb out, whichever separator stands around them.
        {Path("Game\\ASSET\\..\\..\\Outside\\picture.png"), Path("Game\\"), false},
        {Path("Game/ASSET/../../Outside/picture.png"), Path("Game"), false},
        {Path("Game\\ASSET/..\\ASSET\\x.png"), Path("Game\\"), false},
        // A link anywhere below the base leads out, named with either separator.
        {Path("Game\\ASSET\\OBJECT\\O_HERO\\ANIM\\WALK\\picture.png"), Path("Game\\"), false},
        {Path("Game/ASSET/OBJECT/O_HERO/ANIM/WALK/picture.png"), Path("Game"), false},
        {Path("Game\\ASSET\\OBJECT\\O_HERO\\ANIM\\WALK\\"), Path("Game\\"), false},
        {Path("Game\\" + frames + "RUN_001.png"), Path("Game\\"), false},
        {Path("Game/ASSET/OBJECT/O_HERO/ANIM/RUN/RUN_001.png"), Path("Game/"), false},
        // A link's name may hold what a mask reads as wildcards.
        {Path("Game\\" + frames + "RUN_0?.png"), Path("Game\\"), false},
        {Path("Game\\" + frames + "RUN_0*.png"), Path("Game\\"), false},
        // A sibling whose name begins with the base's, or differs from it in case only.
        {Path("Games\\x.png"), Path("Game"), false},
        {Path("Games/x.png"), Path("Game"), false},
        {Path("GAME\\x.png"), Path("Game\\"), false},
        {Path("Outside\\picture.png"), Path("Game\\"), false},
        {Path("Game\\x.png"), "", false},
        {"Game\\x.png", Path("Game\\"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " in " + c.base);
        EXPECT_EQ(IsOwnPath(c.path.c_str(), c.base.c_str()), c.own);
    }
}

} // namespace
