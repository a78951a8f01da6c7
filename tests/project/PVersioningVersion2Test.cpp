/*
 * Tests the step from version 2, which gathers the data of many side files into the one project
 * file and turns shaders into effects. Each test prepares a folder, calls Run, and then looks at
 * the project file, the asset folders and the trash. The central rule is the order: side files may
 * leave their place only after the project file has been written, and only if the step could read
 * them.
 */
#include "project/PVersioning.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "UpgradeFixture.h"

namespace {

using Names = std::vector<std::string>;

// The files of version 2 that the step reads, where the fixture has them.
const char* const kReadSideFiles[] = {
    "Demo/SCENARIO/SCENARIO.jsn",    "Demo/ASSET/SCENE/S_HOME/S_HOME.uid",
    "Demo/ASSET/DIALOG/d_intro.uid", "Demo/ASSET/OBJECT/O_HERO/O_HERO.uid",
    "Demo/ASSET/PLAYER/P_HERO.uid",  "Demo/ASSET/CINEMATIC/C_INTRO.uid",
    "Demo/ASSET/SHADER/X_Rain.uid",
};

class UpgradeFromVersion2 : public UpgradeFixture {
protected:
    // The yes is queued here because this step has no askFirst argument and always asks. False
    // means that either the document did not load or the step failed.
    bool Run() {
        SJsonObj document;
        if (!LoadDocument(document)) return false;
        project.answers = {true};
        return versioning.UpgradeFromVersion2(Path("Demo\\Demo.varnok").c_str(), &document);
    }
};

TEST_F(UpgradeFromVersion2, MovesOnlyTheSideFilesItReadToTheTrash) {
    CopyProject("v2");
    // A read-only side file must still be moved: on POSIX systems a rename needs write permission
    // on the folder, not on the file.
    chmod(Os("Demo/ASSET/SHADER/X_Rain.uid").c_str(), 0444);
    ASSERT_TRUE(Run());
    for (const char* file : kReadSideFiles)
        EXPECT_FALSE(OsExists(file)) << file;
    EXPECT_FALSE(OsExists("Demo/ASSET/SHADER"));
    EXPECT_TRUE(std::filesystem::is_directory(Os("Demo/ASSET/EFFECT")));
    // Damaged, or of a letter the step does not read: kept.
    EXPECT_EQ(ReadFile("Demo/ASSET/SCENE/S_B.uid"),
              ReadFixture("upgrade/v2/Demo/ASSET/SCENE/S_B.uid"));
    EXPECT_TRUE(OsExists("Demo/TEXT/Q_notes.uid"));
    // Files from different folders end up side by side in the trash. X_Rain.uid was moved by
    // itself, and the rest of the SHADER folder followed with rain.png still inside.
    EXPECT_EQ(OsNames("data/Trash/files"),
              (Names{"C_INTRO.uid", "O_HERO.uid", "P_HERO.uid", "SCENARIO.jsn", "SHADER",
                     "S_HOME.uid", "X_Rain.uid", "d_intro.uid"}));
    EXPECT_EQ(ReadFile("data/Trash/files/SHADER/rain.png"), "rain");
}

// Until the write succeeds, the side files hold data that the project file lacks, so nothing may
// be moved and not even the trash folder may appear.
TEST_F(UpgradeFromVersion2, AFailedWriteKeepsEverySideFileAndAnswersFalse) {
    CopyProject("v2");
    chmod(Os("Demo/Demo.varnok").c_str(), 0444);
    EXPECT_FALSE(Run());
    for (const char* file : kReadSideFiles)
        EXPECT_TRUE(OsExists(file)) << file;
    EXPECT_TRUE(OsExists("Demo/ASSET/SHADER/rain.png"));
    EXPECT_FALSE(OsExists("Demo/ASSET/EFFECT"));
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), ReadOriginal("v2"));
    EXPECT_FALSE(OsExists("data"));
}

// A damaged shader file was not taken into the project, so its folder has to stay. X_Rain.uid was
// read and is gone from the list, while rain.png remains with the folder.
TEST_F(UpgradeFromVersion2, AShaderFolderHoldingAnUnreadFileStays) {
    CopyProject("v2");
    MakeFile("Demo/ASSET/SHADER/X_Broken.uid", "{broken");
    ASSERT_TRUE(Run());
    EXPECT_EQ(OsNames("Demo/ASSET/SHADER"), (Names{"X_Broken.uid", "rain.png"}));
}

TEST_F(UpgradeFromVersion2, ALinkedShaderFolderIsRemovedAsALinkOnly) {
    for (bool holdsShaders : {true, false}) {
        SCOPED_TRACE(holdsShaders);
        std::filesystem::remove_all(Os("Demo"));
        std::filesystem::remove_all(Os("data"));
        std::filesystem::remove_all(Os("outside"));
        CopyProject("v2");
        std::filesystem::remove_all(Os("Demo/ASSET/SHADER"));
        MakeFolder("outside/shaders");
        // A file that is no side file does not hold the link back, so the second round can still
        // remove it.
        MakeFile("outside/shaders/notes.txt", "notes");
        if (holdsShaders) MakeFile("outside/shaders/X_Out.uid", "{\"uid\": \"X_Out\"}");
        std::filesystem::create_symlink(Os("outside/shaders"), Os("Demo/ASSET/SHADER"));
        ASSERT_TRUE(Run());
        // With X_Out.uid behind it the link stays in place. Without it the link goes to the trash,
        // still as a link, and the outside folder keeps its content in both rounds.
        EXPECT_EQ(std::filesystem::is_symlink(Os("Demo/ASSET/SHADER")), holdsShaders);
        EXPECT_EQ(std::filesystem::is_symlink(Os("data/Trash/files/SHADER")), !holdsShaders);
        EXPECT_EQ(ReadFile("outside/shaders/notes.txt"), "notes");
        EXPECT_EQ(OsExists("outside/shaders/X_Out.uid"), holdsShaders);
    }
}

// Missing side files are not an error. The old top-level members move under project, the key
// shaders becomes effects with its value kept, and each asset list is created empty.
TEST_F(UpgradeFromVersion2, AFolderWithoutSideFilesGivesEmptyAssets) {
    WriteProject("{\"general\":{\"version\":\"2\"},\"name\":\"x\",\"shaders\":1}");
    ASSERT_TRUE(Run());
    EXPECT_EQ(DocumentOf("Demo/Demo.varnok"),
              "{\"general\":{\"version\":\"3\"},\"project\":{\"name\":\"x\",\"effects\":1},"
              "\"scenario\":{},\"scenes\":[],\"dialogs\":[],\"objects\":[],\"players\":[],"
              "\"cinematics\":[],\"effects\":[]}");
}

// X_Rain becomes E_Rain and x_snow becomes E_snow, both as values and as keys. X_Rain2 is a
// different name and the quoted X_Rain is only part of a longer text, so both stay.
TEST_F(UpgradeFromVersion2, RenamesOnlyWholeShaderNames) {
    WriteProject("{\"general\":{\"version\":\"2\"},\"a\":\"X_Rain\",\"b\":\"X_Rain2\","
                 "\"X_Rain\":[\"x_snow\"],\"c\":\"say \\\"X_Rain\\\"\"}");
    // These files lie directly in Demo, so the step must find shaders outside ASSET/SHADER too.
    MakeFile("Demo/X_Rain.uid", "{\"uid\":\"X_Rain\"}");
    MakeFile("Demo/x_snow.uid", "{\"uid\":\"x_snow\"}");
    ASSERT_TRUE(Run());
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    EXPECT_STREQ(document.GetObj("project")->ToString(0).GetText(),
                 "{\"a\":\"E_Rain\",\"b\":\"X_Rain2\",\"E_Rain\":[\"E_snow\"],"
                 "\"c\":\"say \\\"X_Rain\\\"\"}");
    EXPECT_STREQ(document.GetArray("effects")->ToString(0).GetText(),
                 "[{\"uid\":\"E_Rain\"},{\"uid\":\"E_snow\"}]");
}

} // namespace
