#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestProgramLocation.h"
#include "builder/BuildFixture.h"
#include "builder/FolderSnapshot.h"
#include "common/PermissionsHold.h"
#include "common/ReservedCharacters.h"
#include "common/ScopedEnvironment.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "platform/Process.h"
#include "project/Preferences.h"

namespace {
constexpr const char* kSamples[] = {"Gadabout", "Fable"};
constexpr const char* kStorePassword = "storepass1";
constexpr const char* kKeyPassword = "keypass1";

// The sample as shipped: samples/Demo/<name> of the source tree.
std::string SampleFolder(const std::string& name) {
    return TestDataPath("../../samples/Demo/" + name);
}
} // namespace

// The samples as a new user builds them: copied fresh, then "<program> <sample>
// -build" as a person runs it, once with no runtime players anywhere (the game data
// only) and once into every platform with the stand-in players.
class SamplesBuildTest : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        MakeFolder("home");
        MakeFolder("data");
        MakeFile("leaks.supp", "leak:libfontconfig.so\nleak:libdbus-1.so\n");
        m_home.emplace("HOME", Os("home").c_str());
        m_data.emplace("XDG_DATA_HOME", Os("data").c_str());
        m_leaks.emplace("LSAN_OPTIONS",
                        ("suppressions=" + Os("leaks.supp") + ":print_suppressions=0").c_str());
    }
    void TearDown() override {
        m_leaks.reset();
        m_data.reset();
        m_home.reset();
        BuildFixture::TearDown();
    }

    // A fresh copy of the sample below the tree; its project file, relative.
    std::string CopySample(const std::string& name, const std::string& folder) {
        MakeFolder(folder);
        std::filesystem::copy(SampleFolder(name), Os(folder + "/" + name),
                              std::filesystem::copy_options::recursive);
        return folder + "/" + name + "/" + name + ".varnok";
    }
    // "<program> <project> -build", after the words of a command that runs it when given;
    // true when it ended with status 0.
    bool RunProgramBuild(const std::string& file, std::vector<std::string> command = {}) {
        const std::string program =
            (TestProgramFolder() / VARNOK_PROGRAM_FROM_TEST_PROGRAMS).lexically_normal();
        output.clear();
        platform::OutputSink sink = [this](const void* bytes, int count) {
            output.append(static_cast<const char*>(bytes), size_t(count));
        };
        command.insert(command.end(), {program, Os(file), "-build"});
        return platform::RunOsForOutput(command, nullptr, 0, &sink);
    }

    // The internal path of a file below the tree given with '/'.
    std::string Backslashed(std::string relative) const {
        for (char& c : relative)
            if (c == '/') c = '\\';
        return Path(relative);
    }

    std::string output;

private:
    std::optional<ScopedEnvironment> m_home;
    std::optional<ScopedEnvironment> m_data;
    std::optional<ScopedEnvironment> m_leaks;
};

TEST_F(SamplesBuildTest, EachSampleBuildsItsGameDataWithoutRuntimePlayers) {
    // The runtime folder names a RUNTIME that does not exist.
    SetSetting("runtime_folder", Path("RUNTIME\\").c_str(), false);
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        const std::string file = CopySample(name, "Bare");
        const std::string before = ReadFile(file);
        ASSERT_TRUE(RunProgramBuild(file)) << output;
        EXPECT_NE(output.find("ALRIGHT!"), std::string::npos) << output;
        EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
        EXPECT_NE(output.find("No Windows runtime player in " + Os("RUNTIME/WINDOWS/")),
                  std::string::npos)
            << output;
        const std::string content = std::string("Bare/") + name + "/BINARIES/windows/Content/";
        for (const char* data : {"Game.dat", "Graphics.dat", "Sounds.dat", "Config.dat"})
            EXPECT_TRUE(OsExists(content + data)) << data;
        EXPECT_EQ(ReadFile(file), before) << "the build changed the sample";
    }
}

// A sample whose project file alone is read-only, as version control may keep it, builds
// as it is: an unchanged project is not saved.
TEST_F(SamplesBuildTest, ASampleWhoseProjectFileAloneIsReadOnlyBuilds) {
    SetSetting("runtime_folder", Path("RUNTIME\\").c_str(), false);
    const std::string file = CopySample("Gadabout", "Kept");
    const std::string before = ReadFile(file);
    std::filesystem::permissions(Os(file), std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    bool built = false;
    RunHeldToPermissions([&] { built = RunProgramBuild(file); });
    EXPECT_TRUE(built) << output;
    EXPECT_NE(output.find("ALRIGHT!"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    EXPECT_TRUE(OsExists("Kept/Gadabout/BINARIES/windows/Content/Game.dat"));
    EXPECT_EQ(ReadFile(file), before);
}

// A sample copied into a folder that may not be written, built from the command line
// by a user the permission bits hold: the build stops where it first writes there,
// saying which folder it cannot create, why and what to do, and changes nothing.
TEST_F(SamplesBuildTest, ASampleInAFolderThatMayNotBeWrittenSaysWhichFolderItCannotCreate) {
    SetSetting("runtime_folder", TestDataPath("builder/RUNTIME").c_str(), false);
    const std::string file = CopySample("Gadabout", "Locked");
    const std::filesystem::path folder = Os("Locked/Gadabout");
    std::vector<std::filesystem::path> places = {folder};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        places.push_back(entry.path());
    constexpr auto kWrite = std::filesystem::perms::owner_write |
                            std::filesystem::perms::group_write |
                            std::filesystem::perms::others_write;
    for (const auto& place : places)
        std::filesystem::permissions(place, kWrite, std::filesystem::perm_options::remove);
    const auto before = SnapshotFolder(Os("Locked/Gadabout"));
    bool built = true;
    RunHeldToPermissions([&] { built = RunProgramBuild(file); });
    for (const auto& place : places)
        std::filesystem::permissions(place, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    EXPECT_FALSE(built) << output;
    const std::string line = "ERROR: cannot create " + Os("Locked/Gadabout/BINARIES/windows/") +
                             ": permission denied; make the project's folder writable for you "
                             "and try again\n";
    EXPECT_NE(output.find("Build started.\n\n" + line), std::string::npos) << output;
    EXPECT_EQ(output.find("cannot save project"), std::string::npos) << output;
    EXPECT_EQ(SnapshotFolder(Os("Locked/Gadabout")), before) << "the build changed the sample";
}

// A disk that fills up while the build copies its data files: a small file system of
// its own on the sample's BINARIES folder, mounted by the build's user in a namespace
// of its own. The line names the file being made, the system's reason and what to do.
// Where the system allows no such namespace, the test is skipped.
TEST_F(SamplesBuildTest, ADiskThatFillsWhilePackagingSaysWhichFileAndWhy) {
    SetSetting("runtime_folder", Path("RUNTIME\\").c_str(), false);
    const std::string file = CopySample("Gadabout", "Full");
    MakeFolder("Full/Gadabout/BINARIES");
    // Smaller than the sample's graphics data, larger than the rest.
    const std::string mount = "mount -t tmpfs -o size=64k tmpfs \"$1\" && shift && exec \"$@\"";
    const std::vector<std::string> onSmallDisk = {
        "unshare", "--user", "--map-root-user",           "--mount", "sh", "-c",
        mount,     "sh",     Os("Full/Gadabout/BINARIES")};
    std::vector<std::string> trial = onSmallDisk;
    trial.push_back("true");
    if (!platform::RunOsForOutput(trial, nullptr, 0, nullptr))
        GTEST_SKIP() << "no user namespace with a file system of its own can be made here";
    EXPECT_FALSE(RunProgramBuild(file, onSmallDisk)) << output;
    const std::string line = "ERROR: cannot write " +
                             Os("Full/Gadabout/BINARIES/windows/Content/Graphics.dat") +
                             ": no space left on device; free some space on the disk and try "
                             "again\n";
    EXPECT_NE(output.find(line), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR: cannot copy"), std::string::npos) << output;
}

TEST_F(SamplesBuildTest, EachSampleBuildsEveryPlatformWithThePlayers) {
    SetSetting("runtime_folder", TestDataPath("builder/RUNTIME").c_str(), false);
    MakeFolder("keys");
    const std::string keystore = Os("keys/release.jks");
    const std::string keytool = "keytool -genkeypair -storetype JKS -keystore '" + keystore +
                                "' -storepass " + kStorePassword + " -keypass " + kKeyPassword +
                                " -alias sample -keyalg RSA -keysize 2048 -validity 2 "
                                "-dname CN=Test >/dev/null 2>&1";
    ASSERT_EQ(std::system(keytool.c_str()), 0);
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        const std::string file = CopySample(name, "All");
        SJsonObj document;
        ASSERT_TRUE(document.LoadFile(Backslashed(file).c_str()));
        // Every platform switched on; the Android build signed with the test's key.
        SJsonObj* switches = document.GetObj("project")->GetObj("build");
        for (const char* platform : {"windows", "ios", "android", "web"})
            switches->SetString(platform, "1");
        SJsonArray* builds = document.GetObj("project")->GetObj("game")->GetArray("builds");
        for (int i = 0; i < builds->GetCount(); i++) {
            SJsonObj* build = builds->GetObjAt(i);
            if (!build->GetString("platform").Equals("ANDROID")) continue;
            build->SetString("signFile", keystore.c_str());
            build->SetString("signStore", kStorePassword);
            build->SetString("signAlias", "sample");
            build->SetString("signPass", kKeyPassword);
        }
        ASSERT_TRUE(document.SaveFile(Backslashed(file).c_str(), 1, 0));
        ASSERT_TRUE(RunProgramBuild(file)) << output;
        EXPECT_NE(output.find("ALRIGHT!"), std::string::npos) << output;
        EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
        const std::string binaries = std::string("All/") + name + "/BINARIES/";
        const std::string game = name;
        for (const std::string& made : std::vector<std::string>{
                 "windows/" + game + ".exe", "windows/Content/Game.dat", "ios/Info.plist",
                 "ios/Data/Content/Game.dat", "android/" + game + ".aab", "web/index.html",
                 "web/Content/Game.dat"})
            EXPECT_TRUE(OsExists(binaries + made)) << made;
    }
}

// A sample copied into a folder whose name holds a character that no Windows name
// holds builds from the command line as anywhere else: a person names folders freely.
class OddFolderBuildTest : public SamplesBuildTest,
                           public testing::WithParamInterface<RESERVED_CHARACTER> {};

TEST_P(OddFolderBuildTest, ASampleInTheFolderBuilds) {
    SetSetting("runtime_folder", Path("RUNTIME\\").c_str(), false);
    const std::string folder = FolderNamedWith(GetParam().character);
    const std::string file = CopySample("Gadabout", folder);
    ASSERT_TRUE(RunProgramBuild(file)) << output;
    EXPECT_NE(output.find("ALRIGHT!"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    for (const char* data : {"Game.dat", "Graphics.dat", "Sounds.dat", "Config.dat"})
        EXPECT_TRUE(OsExists(folder + "/Gadabout/BINARIES/windows/Content/" + data)) << data;
}

INSTANTIATE_TEST_SUITE_P(Characters, OddFolderBuildTest, testing::ValuesIn(kReservedCharacters),
                         [](const testing::TestParamInfo<RESERVED_CHARACTER>& info) {
                             return std::string(info.param.name);
                         });
