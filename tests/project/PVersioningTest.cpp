/*
 * Tests the whole upgrade as it happens when a project is opened: the version is checked, the user
 * is asked, a backup is made, and the steps run in a chain up to version 15. Most tests queue
 * answers, call Open and then compare the recorded calls, the project file and the backups. A few
 * call PVersioning directly to see a single step, a missing document or the naming of backups.
 * Refusals and failures are checked by comparing the file with its original bytes.
 */
#include "project/PVersioning.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "UpgradeFixture.h"
#include "core/formats/SJsonValue.h"

namespace {

using Calls = std::vector<std::string>;

// The questions in the order they must appear. The general one comes first, before any change; the
// second belongs to the version 10 step and comes only when the chain reaches it.
const Calls kAskObsolete = {std::string("AskYesNo ") + kObsoleteQuestion};
const Calls kAskBoth = {std::string("AskYesNo ") + kObsoleteQuestion,
                        std::string("AskYesNo ") + kLosingQuestion};

// The versions that have a step, in the order the chain runs them.
const int kOldVersions[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};

// Opens projects through the project object, so that checks, questions, backup and steps run
// together.
class ProjectUpgrade : public UpgradeFixture {
protected:
    // Names of the project folder that end with ".bak".
    std::vector<std::string> Backups() const {
        std::vector<std::string> found;
        // The size test comes first because size() - 4 would wrap round for a shorter name and
        // make compare throw. A file called just ".bak" is not counted.
        for (const std::string& name : OsNames("Demo"))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bak") == 0)
                found.push_back(name);
        return found;
    }
    // Starts again with an empty tree and trash.
    void Reset() {
        // Closing comes before the clearing, so that any call recorded while closing is dropped
        // too.
        project.CloseProject();
        project.calls.clear();
        project.answers.clear();
        std::filesystem::remove_all(Os("Demo"));
        std::filesystem::remove_all(Os("data"));
    }
    bool Open() { return project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false); }
};

// The file is written here in compact form, while a step writes it indented. Comparing the bytes
// would therefore reveal a rewrite even if the content stayed the same.
TEST_F(ProjectUpgrade, TheCurrentVersionOpensWithoutAQuestionOrAWrite) {
    std::string bytes = "{\"general\":{\"version\":\"15\"},\"scenes\":[{\"uid\":\"S_HOME\"}]}";
    WriteProject(bytes);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(project.CallsOf("AskYesNo").empty());
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), bytes);
    EXPECT_TRUE(Backups().empty());
}

// Anything that is not a text holding a number from 2 up is reported as too old, including a
// general member that is no object. Version 13 is refused like the future ones because no step
// starts from it. 4294967311 is 2 to the power of 32 plus 15, so a 32-bit wrap would make it look
// current.
TEST_F(ProjectUpgrade, RefusedVersionsLeaveTheFileAloneWithoutABackup) {
    struct CASE {
        const char* general;
        const char* message;
    } cases[] = {
        {"{}", "This project version is too old"},
        {"{\"version\":7}", "This project version is too old"}, // a number, not a text
        {"{\"version\":\"\"}", "This project version is too old"},
        {"{\"version\":\"-3\"}", "This project version is too old"},
        {"{\"version\":\"seven\"}", "This project version is too old"},
        {"{\"version\":\"1\"}", "This project version is too old"},
        {"\"7\"", "This project version is too old"},
        {"{\"version\":\"13\"}", "Please install the latest version"},
        {"{\"version\":\"16\"}", "Please install the latest version"},
        // Read saturated, never wrapped round to 15.
        {"{\"version\":\"4294967311\"}", "Please install the latest version"},
        {"{\"version\":\"99999999999999999999\"}", "Please install the latest version"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.general);
        Reset();
        // Yes is queued on purpose: a question asked by mistake would be accepted, and would then
        // show up in the call list and on disk.
        project.answers = {true, true};
        std::string bytes =
            std::string("{\"general\":") + c.general + ",\"scenes\":[{\"uid\":\"S_HOME\"}]}";
        WriteProject(bytes);
        EXPECT_FALSE(Open());
        // The full list is compared, so it also proves that no question came before the message.
        EXPECT_EQ(project.TakeCalls(),
                  (Calls{"UpdateTitle", std::string("ShowMessage ") + c.message,
                         "OpenWebSite https://www.varnokstudio.com/"}));
        EXPECT_EQ(ReadFile("Demo/Demo.varnok"), bytes);
        EXPECT_EQ(OsNames("Demo"), std::vector<std::string>{"Demo.varnok"});
    }
}

TEST_F(ProjectUpgrade, NoToTheFirstQuestionChangesNothingOnDisk) {
    for (int version : kOldVersions) {
        std::string folder = "v" + std::to_string(version);
        SCOPED_TRACE(folder);
        Reset();
        CopyProject(folder);
        // Taken before opening, because version 2 keeps data in side files that an upgrade would
        // move to the trash.
        std::vector<std::string> before = OsNames("Demo");
        project.answers = {false};
        EXPECT_FALSE(Open());
        Calls expected = {"UpdateTitle"};
        expected.insert(expected.end(), kAskObsolete.begin(), kAskObsolete.end());
        EXPECT_EQ(project.TakeCalls(), expected);
        EXPECT_EQ(ReadFile("Demo/Demo.varnok"), ReadOriginal(folder));
        EXPECT_EQ(OsNames("Demo"), before) << "no backup, no side file gone";
        // The trash lies under data, so a missing folder means that nothing was moved there.
        EXPECT_FALSE(OsExists("data"));
    }
}

TEST_F(ProjectUpgrade, EveryOldVersionOpensAtTheCurrentOneWithItsBackup) {
    for (int version : kOldVersions) {
        std::string folder = "v" + std::to_string(version);
        SCOPED_TRACE(folder);
        Reset();
        CopyProject(folder);
        project.answers = {true, true};
        ASSERT_TRUE(Open());
        // A start at version 10 or below passes through the version 10 step and gets its question
        // as well; versions 11, 12 and 14 start beyond it and ask only once.
        EXPECT_EQ(project.CallsOf("AskYesNo"), version <= 10 ? kAskBoth : kAskObsolete);
        EXPECT_EQ(VersionOnDisk(), "15");
        EXPECT_STREQ(project.GetProjectDocument().GetObj("general")->GetString("version").GetText(),
                     "15");
        std::string backup = "Demo.varnok.v" + std::to_string(version) + ".bak";
        // One backup for the whole chain, named after the version it started from. A project at
        // version 3 is written many times on its way to 15 but leaves only the v3 backup, which
        // holds the original bytes.
        EXPECT_EQ(Backups(), std::vector<std::string>{backup});
        EXPECT_EQ(ReadFile("Demo/" + backup), ReadOriginal(folder));
        EXPECT_NE(project.FindAsset("S_HOME"), nullptr);
    }
}

// Version 14 is the last step, so opening the project must give the same document as running that
// step alone.
TEST_F(ProjectUpgrade, Version14AsksOnceAndIsWrittenOnce) {
    CopyProject("v14");
    project.answers = {true};
    ASSERT_TRUE(Open());
    EXPECT_EQ(project.CallsOf("AskYesNo"), kAskObsolete);
    EXPECT_EQ(DocumentOf("Demo/Demo.varnok"), ExpectedAfter("v14"));
}

// There is no version 13 on the way: the step from 12 writes 14 directly. The first half runs the
// two steps by hand, the second lets UpgradeProject chain them, and both must ask only once and
// end at 15.
TEST_F(ProjectUpgrade, Version12IsWrittenAsFourteenThenAsFifteen) {
    CopyProject("v12");
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    project.answers = {true};
    ASSERT_TRUE(versioning.UpgradeFromVersion12(Path("Demo\\Demo.varnok").c_str(), &document,
                                                /*askFirst=*/true));
    EXPECT_EQ(VersionOnDisk(), "14");
    ASSERT_TRUE(versioning.UpgradeFromVersion14(Path("Demo\\Demo.varnok").c_str(), &document,
                                                /*askFirst=*/false));
    // The second step got askFirst false, so the list still holds just the question of the first.
    EXPECT_EQ(VersionOnDisk(), "15");
    EXPECT_EQ(project.TakeCalls(), kAskObsolete);

    Reset();
    CopyProject("v12");
    // The document in memory is at version 15 by now, so it has to be read again from the fresh
    // copy.
    ASSERT_TRUE(LoadDocument(document));
    project.answers = {true};
    ASSERT_TRUE(versioning.UpgradeProject(12, Path("Demo\\Demo.varnok").c_str(), &document));
    EXPECT_EQ(project.TakeCalls(), kAskObsolete);
    EXPECT_EQ(VersionOnDisk(), "15");
}

TEST_F(ProjectUpgrade, Version6AsksAtItsOwnStepAndWritesSevenFirst) {
    CopyProject("v6");
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    project.answers = {true};
    ASSERT_TRUE(versioning.UpgradeFromVersion6(Path("Demo\\Demo.varnok").c_str(), &document,
                                               /*askFirst=*/true));
    EXPECT_EQ(project.TakeCalls(), kAskObsolete);
    EXPECT_EQ(DocumentOf("Demo/Demo.varnok"), ExpectedAfter("v6"));
    // The step was called without UpgradeProject, so a step that asks first also makes the backup
    // itself.
    EXPECT_EQ(ReadFile("Demo/Demo.varnok.v6.bak"), ReadOriginal("v6"));
}

// Fixes the exact bytes of a written project: tabs for indentation, CRLF line ends, a space after
// each colon and no line end after the last brace. Members with an empty value, such as a width of
// 0 or an empty title, must be written too.
TEST_F(ProjectUpgrade, StepsWriteTheIndentedFormWithEveryMember) {
    CopyProject("v6");
    SJsonObj document;
    ASSERT_TRUE(LoadDocument(document));
    ASSERT_TRUE(versioning.UpgradeFromVersion6(Path("Demo\\Demo.varnok").c_str(), &document,
                                               /*askFirst=*/false));
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"),
              "{\r\n\t\"general\": {\r\n\t\t\"version\": \"7\"\r\n\t},\r\n"
              "\t\"scenes\": [\r\n\t\t{\r\n\t\t\t\"uid\": \"S_HOME\",\r\n"
              "\t\t\t\"scene\": {\r\n\t\t\t\t\"width\": 0,\r\n\t\t\t\t\"title\": \"\"\r\n"
              "\t\t\t}\r\n\t\t}\r\n\t]\r\n}");
}

// The steps from 3 to 9 have already been written when the second question comes, so a no there
// cannot bring version 3 back. The file stays at version 10, opening fails, and the v3 backup
// still holds the original.
TEST_F(ProjectUpgrade, NoAtTheVersion10QuestionLeavesVersion10AndTheOriginalBackup) {
    CopyProject("v3");
    project.answers = {true, false};
    EXPECT_FALSE(Open());
    EXPECT_EQ(project.CallsOf("AskYesNo"), kAskBoth);
    EXPECT_EQ(VersionOnDisk(), "10");
    EXPECT_EQ(ReadFile("Demo/Demo.varnok.v3.bak"), ReadOriginal("v3"));
    EXPECT_FALSE(project.IsProjectOpen());

    // Opening again starts at version 10, with both questions and a backup of its own.
    std::string atVersion10 = ReadFile("Demo/Demo.varnok");
    project.calls.clear();
    // The earlier yes is not remembered: the general question comes again because this is a new
    // upgrade that starts at 10.
    project.answers = {true, false};
    EXPECT_FALSE(Open());
    EXPECT_EQ(project.CallsOf("AskYesNo"), kAskBoth);
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), atVersion10);
    EXPECT_EQ(ReadFile("Demo/Demo.varnok.v10.bak"), atVersion10);
    EXPECT_EQ(ReadFile("Demo/Demo.varnok.v3.bak"), ReadOriginal("v3"));

    // The v10 backup exists already at this point, and that must not keep the upgrade from
    // finishing.
    project.answers = {true, true};
    ASSERT_TRUE(Open());
    EXPECT_EQ(VersionOnDisk(), "15");
}

// The first copy has no number in its name and later ones count from 2. With the plain name and -2
// taken, the backup has to go to -3.
TEST_F(ProjectUpgrade, ABackupNeverReplacesAFile) {
    CopyProject("v14");
    MakeFile("Demo/Demo.varnok.v14.bak", "older");
    MakeFile("Demo/Demo.varnok.v14-2.bak", "older still");
    project.answers = {true};
    ASSERT_TRUE(Open());
    EXPECT_EQ(ReadFile("Demo/Demo.varnok.v14.bak"), "older");
    EXPECT_EQ(ReadFile("Demo/Demo.varnok.v14-2.bak"), "older still");
    EXPECT_EQ(ReadFile("Demo/Demo.varnok.v14-3.bak"), ReadOriginal("v14"));
}

TEST_F(ProjectUpgrade, ABackupThatCannotBeWrittenStopsBeforeAnyChange) {
    CopyProject("v14");
    // A link that leads nowhere: writing through it would make a file elsewhere.
    std::filesystem::create_symlink(Os("elsewhere.txt"), Os("Demo/Demo.varnok.v14.bak"));
    project.answers = {true};
    EXPECT_FALSE(Open());
    // The order matters: the question is asked first, then the backup fails, and no step has run
    // by then. The message names the first backup path, so the upgrade stops there instead of
    // trying the next number.
    EXPECT_EQ(project.TakeCalls(), (Calls{"UpdateTitle", kAskObsolete[0],
                                          "ShowMessage Cannot write the backup file:\r\n" +
                                              Path("Demo\\Demo.varnok.v14.bak")}));
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), ReadOriginal("v14"));
    EXPECT_FALSE(OsExists("elsewhere.txt"));
}

TEST_F(ProjectUpgrade, AFailedWriteStopsTheChainAtTheLastWrittenVersion) {
    CopyProject("v11");
    // Only the project file is read-only. Its folder still accepts new files, so the backup
    // succeeds and the first write of the chain is what fails. Root ignores these mode bits, so
    // the test needs an ordinary user.
    chmod(Os("Demo/Demo.varnok").c_str(), 0444);
    project.answers = {true};
    EXPECT_FALSE(Open());
    EXPECT_EQ(project.CallsOf("AskYesNo"), kAskObsolete);
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), ReadOriginal("v11"));
    EXPECT_EQ(ReadFile("Demo/Demo.varnok.v11.bak"), ReadOriginal("v11"));
    EXPECT_FALSE(project.IsProjectOpen());
}

// A null document must be caught before anything is asked, both in the chain and in a single step.
// The queued answers would let a question pass, but the empty call list shows that none was asked.
TEST_F(ProjectUpgrade, NoDocumentIsRefusedWithoutAQuestion) {
    std::string path = WriteProject("{\"general\":{\"version\":\"3\"}}");
    project.answers = {true, true};
    EXPECT_FALSE(versioning.UpgradeProject(3, path.c_str(), nullptr));
    EXPECT_FALSE(versioning.UpgradeFromVersion2(path.c_str(), nullptr));
    EXPECT_FALSE(versioning.UpgradeFromVersion10(path.c_str(), nullptr, true));
    EXPECT_TRUE(project.calls.empty());
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), "{\"general\":{\"version\":\"3\"}}");
}

// The build has to survive every step from 5 to 14: the step from 5 creates the list of builds,
// and the address from the old settings must still be in the web play build once the project is
// open.
TEST_F(ProjectUpgrade, AVersion5WebPlayBuildStaysPlayableInTheBrowser) {
    CopyProject("v5");
    project.answers = {true, true};
    ASSERT_TRUE(Open());
    const SJsonObj* build = project.GetPlayWebBuild();
    ASSERT_NE(build, nullptr);
    EXPECT_STREQ(build->GetString("url").GetText(), "https://demo.example");
}

// Copy number 1 adds nothing to the name, while 2 adds "-2" after the version.
TEST(PVersioningBackupPath, NamesTheVersionAndTheCopy) {
    EXPECT_STREQ(PVersioning::GetBackupPath("\\p\\Demo.varnok", 3, 1).GetText(),
                 "\\p\\Demo.varnok.v3.bak");
    EXPECT_STREQ(PVersioning::GetBackupPath("\\p\\Demo.varnok", 14, 2).GetText(),
                 "\\p\\Demo.varnok.v14-2.bak");
}

} // namespace
