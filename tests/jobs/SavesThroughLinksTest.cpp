/*
 * Saves three kinds of document through symbolic links and checks that the file at the end changes
 * while the links stay. One test crosses a table of documents with a table of links: each round
 * builds the folders work and kept afresh, opens the document through the link, spoils the target
 * or its folder where the case asks, saves, and compares names, bytes and message. The opening
 * comes before the spoiling, because the project model has to read its file before it can save it.
 * The listings are taken after the spoiling, so a difference in them is the work of the save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "common/PermissionsHold.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonObj.h"
#include "jobs/VersionTools.h"
#include "project/PProjectModel.h"
#include "tests/jobs/JobTree.h"

namespace {

// A person's document, named by a link: the project file the model saves, the
// resource script of -updateVersion and the changelog of -unityVersion.
class SavesThroughLinks : public JobTree {
protected:
    struct KIND {
        const char* name;
        // Names both the link in work and its target in kept.
        const char* file;
        std::string content;
        // Reads the document, as the editor opens a project before saving it; the
        // tools read and write at once.
        std::function<bool(const std::string& path)> open;
        std::function<bool(const std::string& path, SString* failure)> save;
        const char* written; // what the saved file holds, among its bytes
        const char* reads;   // the verb of a link that leads nowhere
    };

    // A failed ASSERT leaves the test before the CloseProject at the end of the round, so the
    // project is closed here too, ahead of the base class's own teardown.
    void TearDown() override {
        project.CloseProject();
        JobTree::TearDown();
    }
    bool OpenProject(const std::string& path) { return project.OpenProject(path.c_str(), false); }
    // Lets the two tools pass the ASSERT on open, as they have nothing to open beforehand.
    static bool ReadNothing(const std::string&) { return true; }
    // Ignores the path, as the model saves the project it has open. The value set first puts the
    // key "saved" into the document, which the test then looks for in the file.
    bool SaveProject(const std::string&, SString* failure) {
        project.GetProjectDocument().SetString("saved", "yes");
        return project.SaveProject(failure);
    }
    bool UpdateScript(const std::string& path, SString* failure) {
        return UpdateVersionFiles(CommandLine({"-updateVersion", Path("version.h"), path}),
                                  failure);
    }
    bool StampChangelog(const std::string& path, SString* failure) {
        return WriteUnityChangelogVersion(path.c_str(), kEditor, "2.0.21", failure);
    }
    // Binary mode and the stream buffer iterators keep the bytes as they are, with no line ends
    // converted and no blanks skipped.
    static std::string ReadProjectFixture() {
        std::ifstream file(TestDataPath("project/Minimal.varnok"), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static constexpr const char* kEditor =
        "\\home\\a\\Unity\\Hub\\Editor\\2022.3.1f1\\Editor\\Unity";
    PProjectModel project;
};

} // namespace

// A link to a file, a link to a link, a link that leads nowhere, a link into a folder
// that may not be written and a link that leads round to itself. The file at the end of the links
// is saved and every link stays; where it cannot be, the one line says why and names both, and the
// links and files stay as they were.
TEST_F(SavesThroughLinks, TheFileALinkNamesIsSavedAndTheLinkStays) {
    const KIND kinds[] = {
        {"project file", "Demo.varnok", ReadProjectFixture(),
         [this](const std::string& path) { return OpenProject(path); },
         [this](const std::string& path, SString* failure) { return SaveProject(path, failure); },
         "\"saved\"", "write"},
        {"script", "program.rc", "FILEVERSION 1,0\r\n", ReadNothing,
         [this](const std::string& path, SString* failure) { return UpdateScript(path, failure); },
         "FILEVERSION 2,0,21,0\r\n", "read"},
        {"changelog", "changelog.txt", "\t\x95 2.0.21\r\nfixes\r\n", ReadNothing,
         [this](const std::string& path, SString* failure) {
             return StampChangelog(path, failure);
         },
         "\t\x95 2.0.21 (Unity 2022.3.1f1)\r\nfixes\r\n", "read"},
    };
    enum class Way { ToAFile, ToALink, Dangling, IntoAReadOnlyFolder, GoingRound };
    const struct CASE {
        const char* name;
        Way way;
    } cases[] = {{"a link to a file", Way::ToAFile},
                 {"a link to a link", Way::ToALink},
                 {"a dangling link", Way::Dangling},
                 {"a link into a read-only folder", Way::IntoAReadOnlyFolder},
                 {"a link that leads round to itself", Way::GoingRound}};
    // Lies outside work and kept, so it outlives the clearing of both folders at the start of each
    // round.
    MakeFile("version.h", "#define APPVERSION\tL(\"2.0.21\")\r\n");
    for (const KIND& kind : kinds) {
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            std::filesystem::remove_all(Os("work"));
            std::filesystem::remove_all(Os("kept"));
            MakeFolder("work");
            MakeFolder("kept");
            MakeFile(std::string("kept/") + kind.file, kind.content);
            const std::string link = std::string("work/") + kind.file;
            const std::string target = std::string("kept/") + kind.file;
            if (c.way == Way::ToALink) {
                std::filesystem::create_symlink(Os(target), Os("kept/middle"));
                // A relative link is resolved from the folder it lies in, so ../kept/middle read
                // in work leads to kept/middle, which leads on to the target.
                std::filesystem::create_symlink("../kept/middle", Os(link));
            } else {
                std::filesystem::create_symlink("../" + target, Os(link));
            }
            const std::string path = Path(std::string("work\\") + kind.file);
            ASSERT_TRUE(kind.open(path));
            if (c.way == Way::Dangling || c.way == Way::GoingRound)
                std::filesystem::remove(Os(target));
            // For the script, work/program.rc leads to ../kept/program.rc, which now leads back to
            // ../work/program.rc, so following them never reaches a file.
            if (c.way == Way::GoingRound) std::filesystem::create_symlink("../" + link, Os(target));
            if (c.way == Way::IntoAReadOnlyFolder) MakeReadOnly("kept");
            const auto work = OsNames("work");
            const auto kept = OsNames("kept");
            SString failure;
            bool saved = false;
            {
                const PermissionsHold hold;
                saved = kind.save(path, &failure);
            }
            // Without write permission on kept, the next round's remove_all could not delete what
            // lies in it.
            chmod(Os("kept").c_str(), 0755);
            EXPECT_TRUE(std::filesystem::is_symlink(Os(link)));
            // A temporary file left behind by the save would show as an extra name.
            EXPECT_EQ(OsNames("work"), work);
            EXPECT_EQ(OsNames("kept"), kept);
            const std::string named = Os(link) + ", a link to " + Os(target) + ": ";
            switch (c.way) {
            case Way::ToAFile:
            case Way::ToALink:
                EXPECT_TRUE(saved) << failure.GetText();
                EXPECT_NE(ReadFile(target).find(kind.written), std::string::npos)
                    << ReadFile(target);
                break;
            case Way::Dangling:
                EXPECT_FALSE(saved);
                // The model already holds its document and fails on writing; the two tools read
                // the file first and fail there, so the verb depends on the kind.
                EXPECT_EQ(failure.GetText(), std::string("cannot ") + kind.reads + " " + named +
                                                 "there is no such file; put it back or mend "
                                                 "the link");
                break;
            case Way::IntoAReadOnlyFolder:
                EXPECT_FALSE(saved);
                // The verb is write for all three kinds, since a read-only folder still lets the
                // file in it be read.
                EXPECT_EQ(failure.GetText(), "cannot write " + named +
                                                 "permission denied; make the file and its "
                                                 "folder writable for you and try again");
                EXPECT_EQ(ReadFile(target), kind.content);
                break;
            case Way::GoingRound:
                EXPECT_FALSE(saved);
                EXPECT_EQ(failure.GetText(), std::string("cannot ") + kind.reads + " " + named +
                                                 "the links lead round in a loop; mend the link");
                EXPECT_TRUE(std::filesystem::is_symlink(Os(target)));
                break;
            }
            project.CloseProject();
        }
    }
}
