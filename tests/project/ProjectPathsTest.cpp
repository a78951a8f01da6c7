/*
 * Checks the functions that give the folders of a project, of the library and of the store, and
 * the writing of unsigned numbers. The project's folders follow from the model's project file path
 * alone, so the tests just set that path and need no file behind it. The other folders depend on
 * the user's documents folder, so the tests compare only an ending or derive one folder from
 * another.
 */
#include "project/ProjectPaths.h"

#include "common/UserFoldersTree.h"
#include "project/PProjectModel.h"

class ProjectPathsTest : public UserFoldersTree {
protected:
    PProjectModel m_project;
};

TEST_F(ProjectPathsTest, FoldersFollowTheOpenProject) {
    // An empty path means that no project is open, and the folders become relative.
    m_project.SetProjectFilePath("");
    EXPECT_FALSE(m_project.IsProjectOpen());
    EXPECT_STREQ(GetProjectScenarioFolder(m_project).GetText(), "SCENARIO\\");
    m_project.SetProjectFilePath("\\Work\\Quest\\Quest.varnok");
    EXPECT_TRUE(m_project.IsProjectOpen());
    struct CASE {
        SString (*folder)(const PProjectModel&);
        const char* expected;
    } cases[] = {
        {GetProjectScenarioFolder, "\\Work\\Quest\\SCENARIO\\"},
        {GetProjectImageFolder, "\\Work\\Quest\\IMAGE\\"},
        {GetProjectAndroidFolder, "\\Work\\Quest\\PLATFORM\\ANDROID\\"},
        {GetProjectIosFolder, "\\Work\\Quest\\PLATFORM\\IOS\\"},
        {GetProjectSongFolder, "\\Work\\Quest\\SONG\\"},
        {GetProjectSoundFolder, "\\Work\\Quest\\SOUND\\"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(c.folder(m_project).GetText(), c.expected);
    }
}

TEST_F(ProjectPathsTest, LibraryFolderIsInTheDocuments) {
    const SString library = GetLibraryFolder();
    const SString tail("VarnokStudio\\Library\\");
    EXPECT_STREQ(library.Right(tail.GetLength()).GetText(), tail.GetText());
    EXPECT_GT(library.GetLength(), tail.GetLength()) << "in the documents folder";
}

TEST_F(ProjectPathsTest, StoreFoldersAreInTheDocuments) {
    EXPECT_STREQ(GetStoreLibraryFolder().GetText(),
                 (GetLibraryFolder() + "VarnokStudio\\").GetText());
    // Store stands beside Library: the 8 characters cut off are "Library" and its backslash.
    const SString cache = GetStoreCacheFolder();
    EXPECT_STREQ(
        cache.GetText(),
        (GetLibraryFolder().Left(GetLibraryFolder().GetLength() - 8) + "Store\\").GetText());
}

TEST_F(ProjectPathsTest, NumbersAreUnsigned) {
    EXPECT_STREQ(UIntToString(0).GetText(), "0");
    // Written as a signed number, this value would come out as -1.
    EXPECT_STREQ(UIntToString(0xFFFFFFFFu).GetText(), "4294967295");
}
