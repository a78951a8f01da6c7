/*
 * Checks which BINARIES folders get emptied and, as much, which stay untouched. The tests build
 * project trees on disk, call CleanBinaries and compare the names that remain. With recursion the
 * direct sub-folders holding a project file are reset; without it the given folder itself is; a
 * null folder stands for the open project. Paths handed to CleanBinaries use backslashes, while
 * the helpers that make and inspect files use forward slashes.
 */
#include "project/CleanBinaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "AssetFixture.h"

namespace {

class CleanBinariesTest : public AssetFixture {
protected:
    // A project folder with build outputs: a file and a sub-folder with a file.
    void MakeProject(const std::string& folder, bool withBinaries = true) {
        MakeFolder(folder);
        // The project file is named after its folder: Games/A gives A.varnok. Without a slash,
        // npos + 1 wraps to 0 and the whole string is the name.
        std::string name = folder.substr(folder.rfind('/') + 1);
        MakeFile(folder + "/" + name + ".varnok", "{}");
        if (!withBinaries) return;
        MakeFolder(folder + "/BINARIES/windows");
        MakeFile(folder + "/BINARIES/Game.dat", "data");
        MakeFile(folder + "/BINARIES/windows/game.exe", "program");
    }
    std::vector<std::string> Binaries(const std::string& folder) const {
        return OsExists(folder + "/BINARIES") ? OsNames(folder + "/BINARIES")
                                              : std::vector<std::string>{"<none>"};
    }
    // Names directly inside BINARIES after MakeProject. The vectors are compared in order, and
    // game.exe does not appear because it lies one level deeper.
    static inline const std::vector<std::string> kBuilt = {"Game.dat", "windows"};
};

TEST_F(CleanBinariesTest, TheProjectsDirectlyInTheFolderAreReset) {
    MakeProject("Games/A");
    MakeProject("Games/B", /*withBinaries=*/false);
    MakeFolder("Games/C/BINARIES");
    MakeFile("Games/C/BINARIES/kept.txt", "kept");
    MakeProject("Games/A/Sub");
    MakeProject("Games/.hidden");
    // With this file the listed folder itself looks like a project, so the check on Games/BINARIES
    // below shows that recursion leaves the starting folder alone.
    MakeFile("Games/D.varnok", "{}");
    MakeFolder("Games/BINARIES");
    MakeFile("Games/BINARIES/kept.txt", "kept");

    CleanBinaries(project, Path("Games\\").c_str(), /*recursive=*/true);
    EXPECT_TRUE(Binaries("Games/A").empty());
    EXPECT_TRUE(Binaries("Games/B").empty()) << "made";
    EXPECT_EQ(Binaries("Games/C"), std::vector<std::string>{"kept.txt"}) << "no project file";
    EXPECT_EQ(Binaries("Games/A/Sub"), kBuilt) << "never looked into";
    EXPECT_EQ(Binaries("Games/.hidden"), kBuilt);
    EXPECT_EQ(Binaries("Games"), std::vector<std::string>{"kept.txt"}) << "the folder itself";
    EXPECT_TRUE(OsExists("Games/A/A.varnok"));
}

TEST_F(CleanBinariesTest, AProjectFolderIsResetOnlyWithoutRecursion) {
    MakeProject("Games/A");
    // The same folder is passed twice and the flag alone differs. Here the search looks at the
    // children of A, and its BINARIES child holds no project file.
    CleanBinaries(project, Path("Games\\A\\").c_str(), /*recursive=*/true);
    EXPECT_EQ(Binaries("Games/A"), kBuilt) << "only its sub-folders are projects";
    CleanBinaries(project, Path("Games\\A\\").c_str(), /*recursive=*/false);
    EXPECT_TRUE(Binaries("Games/A").empty());
}

TEST_F(CleanBinariesTest, WhatIsNoFolderIsPassedOver) {
    MakeProject("Games/A");
    MakeFile("file.txt", "a file");
    // A missing folder, a file, a file written like a folder, and an empty path; both modes must
    // leave the disk as it was.
    for (std::string folder :
         {Path("missing\\"), Path("file.txt"), Path("file.txt\\"), std::string("")}) {
        SCOPED_TRACE(folder);
        CleanBinaries(project, folder.c_str(), /*recursive=*/true);
        CleanBinaries(project, folder.c_str(), /*recursive=*/false);
    }
    EXPECT_EQ(Binaries("Games/A"), kBuilt);
    EXPECT_EQ(ReadFile("file.txt"), "a file");
}

TEST_F(CleanBinariesTest, WithoutAFolderTheOpenProjectsOutputsAreReset) {
    CleanBinaries(project, nullptr, /*recursive=*/false);
    EXPECT_TRUE(OsNames("").empty()) << "no project, nothing on disk";
    ASSERT_TRUE(OpenAssets("\"effects\":[{\"uid\":\"E_X\"}]"));
    CleanBinaries(project, nullptr, /*recursive=*/false);
    EXPECT_TRUE(Binaries("Demo").empty());
    // The emptied folder is filled again so that the second call has something to remove; with a
    // null folder the recursion flag changes nothing.
    MakeFile("Demo/BINARIES/Game.dat", "data");
    CleanBinaries(project, nullptr, /*recursive=*/true);
    EXPECT_TRUE(Binaries("Demo").empty());
}

// A link in the place of BINARIES\ or of a project folder leads outside the projects.
TEST_F(CleanBinariesTest, LinksAreNeverFollowed) {
    MakeProject("Games/A", /*withBinaries=*/false);
    MakeFolder("Outside");
    MakeFile("Outside/precious.txt", "precious");
    // If the link were followed, emptying BINARIES would delete precious.txt in Outside.
    ASSERT_EQ(symlink(Os("Outside").c_str(), Os("Games/A/BINARIES").c_str()), 0);
    MakeProject("Elsewhere/P");
    ASSERT_EQ(symlink(Os("Elsewhere/P").c_str(), Os("Games/P").c_str()), 0);

    CleanBinaries(project, Path("Games\\").c_str(), /*recursive=*/true);
    EXPECT_EQ(ReadFile("Outside/precious.txt"), "precious");
    EXPECT_TRUE(Binaries("Games/A").empty());
    struct stat status;
    // lstat examines the entry itself. stat would follow a remaining link to Outside and report a
    // folder, so the check would pass wrongly.
    ASSERT_EQ(lstat(Os("Games/A/BINARIES").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << "the link became a folder of its own";
    EXPECT_EQ(Binaries("Elsewhere/P"), kBuilt) << "a linked project folder is passed over";

    ASSERT_EQ(symlink(Os("Outside/precious.txt").c_str(), Os("Elsewhere/P/BINARIES2").c_str()), 0);
    // The built folder has to go first, because a link cannot be renamed over a directory. The
    // rename then moves the link itself, not the file it points to.
    std::filesystem::remove_all(Os("Elsewhere/P/BINARIES"));
    std::filesystem::rename(Os("Elsewhere/P/BINARIES2"), Os("Elsewhere/P/BINARIES"));
    CleanBinaries(project, Path("Elsewhere\\P\\").c_str(), /*recursive=*/false);
    EXPECT_EQ(ReadFile("Outside/precious.txt"), "precious");
    EXPECT_TRUE(Binaries("Elsewhere/P").empty()) << "a link to a file goes too";
}

} // namespace
