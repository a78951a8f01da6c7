#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/FolderLock.h"
#include "common/ScopedEnvironment.h"
#include "platform/FileSystem.h"
#include "project/Preferences.h"
#include "tests/app/AppTest.h"

namespace {

using Lines = std::vector<std::string>;

// The real application with the stand-in Unity editor (tests/data/jobs/Unity) and
// a runtime folder of its own. The stand-in writes the target's player into the
// "Builds" folder of its project and ends with the status the test sets.
class UnityBridgeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Taken before a test touches the bridge project and kept until TearDown has deleted it,
        // so that holders of the same lock never meet each other's builds.
        m_lock.emplace(ProgramProjectOs());
        const std::string editor = platform::ToInternalPath(TestDataPath("jobs/Unity").c_str());
        SetSetting("unity_exe", editor.c_str(), /*compressed=*/false);
        SetSetting("runtime_folder", Path("Runtime\\").c_str(), /*compressed=*/false);
        MakeFolder("Bridge");
    }
    void TearDown() override {
        // The folder goes while the lock is still held. Released first, the lock could pass to
        // another test, whose fresh files this call would then delete.
        std::filesystem::remove_all(ProgramProjectOs());
        m_lock.reset();
        AppTest::TearDown();
    }
    // The bridge project beside the program, which the imports read.
    static std::string ProgramProjectOs() {
        return platform::ToOsPath(PBuilder::GetUnityProjectFolder().GetText());
    }
    bool Build(const char* target, int status = 0, const char* project = "Bridge\\") {
        const std::string code = std::to_string(status);
        ScopedEnvironment exit("VARNOK_UNITY_EXIT", code.c_str());
        ScopedEnvironment log("VARNOK_UNITY_LOG", Os("editor.log").c_str());
        return m_app->RunUnityBuild(Path(project).c_str(), Path("Bridge\\Builds\\").c_str(),
                                    target);
    }
    // The arguments of every run of the stand-in, one a line.
    Lines EditorArguments() const {
        Lines lines;
        std::string line;
        // A line counts only once its newline is reached, so text after the last newline would be
        // dropped, while an empty argument would appear as an empty string.
        for (char c : ReadFile("editor.log")) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    }
    static std::string Setting(const char* name) {
        return GetSetting(name, /*compressed=*/false).GetText();
    }

    // Optional, so that SetUp decides when the lock is taken and TearDown can release it after the
    // folder is gone but before the base class cleans up.
    std::optional<FolderLock> m_lock;
};

} // namespace

TEST_F(UnityBridgeTest, ABuildEmptiesItsFolderAndRecordsTheVersionOnlyWhenTheEditorSucceeded) {
    struct CASE {
        const char* target;
        int status;
        bool done;
        const char* emptied; // the builds folder whose old file goes, or null
        const char* record;  // the version preference set, or null
    };
    // Emptying does not depend on the outcome: android ending with 3 still loses its old file but
    // records no version. Targets match by exact case, so "Windows", like "linux", reaches the
    // editor and succeeds without emptying or recording anything. A build for ios empties its
    // folder but has no version preference.
    const CASE cases[] = {
        {"windows", 0, true, "WINDOWS", "unity_windows"},
        {"windows", 1, false, "WINDOWS", nullptr},
        {"ios", 0, true, "IOS", nullptr},
        {"android", 0, true, "ANDROID", "unity_android"},
        {"android", 3, false, "ANDROID", nullptr},
        {"web", 0, true, "WEB", "unity_web"},
        {"Windows", 0, true, nullptr, nullptr},
        {"linux", 0, true, nullptr, nullptr},
    };
    const char* const folders[] = {"WINDOWS", "IOS", "ANDROID", "WEB"};
    const char* const records[] = {"unity_windows", "unity_android", "unity_web"};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " ending " + std::to_string(c.status));
        // Old files, preferences and flags are all set back for each case. Otherwise a folder
        // emptied or a version recorded by an earlier case would be taken for the work of this
        // one.
        for (const char* folder : folders) {
            MakeFolder(std::string("Bridge/Builds/") + folder);
            MakeFile(std::string("Bridge/Builds/") + folder + "/old.txt", "old");
        }
        for (const char* record : records)
            SetSetting(record, "", /*compressed=*/false);
        m_app->windowsRuntimeCurrent = m_app->androidRuntimeCurrent = false;
        m_app->webRuntimeCurrent = false;

        EXPECT_EQ(Build(c.target, c.status), c.done);
        for (const char* folder : folders) {
            const bool emptied = c.emptied && std::string(c.emptied) == folder;
            EXPECT_EQ(OsExists(std::string("Bridge/Builds/") + folder + "/old.txt"), !emptied)
                << folder;
        }
        for (const char* record : records)
            EXPECT_EQ(Setting(record), c.record && std::string(c.record) == record
                                           ? std::string(PApp::kVersion)
                                           : std::string())
                << record;
        // The flags are paired with the preferences by position, so the order of records must stay
        // windows, android, web.
        EXPECT_EQ(m_app->IsRuntimeCurrent(PApp::kWindowsRuntime), Setting(records[0]) != "");
        EXPECT_EQ(m_app->IsRuntimeCurrent(PApp::kAndroidRuntime), Setting(records[1]) != "");
        EXPECT_EQ(m_app->IsRuntimeCurrent(PApp::kWebRuntime), Setting(records[2]) != "");
        // The log grows over all the cases, so only its end belongs to this run. The target is the
        // last argument the editor gets.
        const Lines arguments = EditorArguments();
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(arguments.back(), c.target);
    }
}

TEST_F(UnityBridgeTest, TheEditorGetsTheProjectWithoutItsSeparatorAsOneArgument) {
    MakeFolder("Odd \"-quit\" name");
    // The same folder with and without its closing separator must give the same argument. The
    // third folder has blanks, quotes and an option in its name, which would break into several
    // arguments if the command were joined and split again.
    ASSERT_TRUE(Build("ios", 0, "Bridge\\"));
    ASSERT_TRUE(Build("ios", 0, "Bridge"));
    ASSERT_TRUE(Build("ios", 0, "Odd \"-quit\" name\\"));
    const std::string bridge = Os("Bridge");
    const std::string odd = Os("Odd \"-quit\" name");
    const Lines expected = {
        "-quit", "-projectPath", bridge, "-executeMethod", "BuildScript.Build", "ios",
        "-quit", "-projectPath", bridge, "-executeMethod", "BuildScript.Build", "ios",
        "-quit", "-projectPath", odd,    "-executeMethod", "BuildScript.Build", "ios"};
    EXPECT_EQ(EditorArguments(), expected);
}

TEST_F(UnityBridgeTest, NothingHappensWithoutAnArgumentOrAnEditor) {
    MakeFolder("Bridge/Builds/WINDOWS");
    MakeFile("Bridge/Builds/WINDOWS/old.txt", "old");
    EXPECT_FALSE(m_app->RunUnityBuild("", Path("Bridge\\Builds\\").c_str(), "windows"));
    EXPECT_FALSE(m_app->RunUnityBuild(Path("Bridge\\").c_str(), "", "windows"));
    EXPECT_FALSE(
        m_app->RunUnityBuild(Path("Bridge\\").c_str(), Path("Bridge\\Builds\\").c_str(), ""));
    // The old file shows that a call with an empty argument is refused before the folder is
    // emptied. The check stands ahead of the missing editor's case and says nothing about that
    // one.
    EXPECT_TRUE(OsExists("Bridge/Builds/WINDOWS/old.txt"));
    SetSetting("unity_exe", Path("Missing\\Unity").c_str(), /*compressed=*/false);
    EXPECT_FALSE(Build("windows"));
    EXPECT_EQ(Setting("unity_windows"), "");
    EXPECT_FALSE(m_app->windowsRuntimeCurrent);
}

TEST_F(UnityBridgeTest, ImportsPutTheBuiltPlayersInTheRuntimeFolder) {
    // The imports read the builds folder beside the program, where the stand-in
    // writes when its project is the bridge project there.
    const std::string project = PBuilder::GetUnityProjectFolder().GetText();
    // The stale files must be absent from the exact listings below, which shows that an import
    // replaces a player's folder instead of adding to it.
    for (const char* folder : {"WINDOWS", "IOS", "ANDROID", "WEB"}) {
        MakeFolder(std::string("Runtime/") + folder);
        MakeFile(std::string("Runtime/") + folder + "/stale.txt", "stale");
    }
    {
        ScopedEnvironment exit("VARNOK_UNITY_EXIT", "0");
        for (const char* target : {"windows", "ios", "android", "web"})
            ASSERT_TRUE(m_app->RunUnityBuild(project.c_str(),
                                             PBuilder::GetUnityBuildsFolder().GetText(), target));
    }
    m_app->ImportUnityWindowsRuntime();
    m_app->ImportUnityIosRuntime();
    m_app->ImportUnityAndroidRuntime();
    m_app->ImportUnityWebRuntime();

    EXPECT_EQ(OsNames("Runtime"), (Lines{"ANDROID", "IOS", "WEB", "WINDOWS"}));
    EXPECT_EQ(OsNames("Runtime/WINDOWS"), (Lines{"runtime.exe", "runtime_Data"}));
    EXPECT_EQ(ReadFile("Runtime/WINDOWS/runtime_Data/globalgamemanagers"), "data");
    EXPECT_EQ(OsNames("Runtime/IOS"), (Lines{"Unity-iPhone.xcodeproj"}));
    // The Android build is a bundle archive, and the import unpacks it: its entries become files
    // and folders here, including META-INF, which stays as an empty folder.
    EXPECT_EQ(OsNames("Runtime/ANDROID"), (Lines{"BundleConfig.pb", "META-INF", "base"}));
    EXPECT_TRUE(OsNames("Runtime/ANDROID/META-INF").empty());
    EXPECT_EQ(ReadFile("Runtime/ANDROID/base/manifest/AndroidManifest.xml"), "manifest");
    EXPECT_EQ(OsNames("Runtime/WEB"), (Lines{"Build", "index.html"}));
}

TEST_F(UnityBridgeTest, AMissingOrBrokenBuildLeavesTheOldPlayer) {
    const std::string projectOs = ProgramProjectOs();
    // Only Android has a build here, and its bundle cannot be unpacked. The other three targets
    // have none at all, so both ways of failing are covered.
    std::filesystem::create_directories(projectOs + "/Builds/ANDROID");
    std::ofstream(projectOs + "/Builds/ANDROID/runtime.aab", std::ios::binary) << "not a zip";
    for (const char* folder : {"WINDOWS", "IOS", "ANDROID", "WEB"}) {
        MakeFolder(std::string("Runtime/") + folder);
        MakeFile(std::string("Runtime/") + folder + "/player.txt", "old");
    }
    m_app->ImportUnityWindowsRuntime();
    m_app->ImportUnityIosRuntime();
    m_app->ImportUnityAndroidRuntime();
    m_app->ImportUnityWebRuntime();

    // The exact listing also shows that a failed import leaves no half-made folder beside the
    // players.
    EXPECT_EQ(OsNames("Runtime"), (Lines{"ANDROID", "IOS", "WEB", "WINDOWS"}));
    for (const char* folder : {"WINDOWS", "IOS", "ANDROID", "WEB"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ReadFile(std::string("Runtime/") + folder + "/player.txt"), "old");
    }
}
