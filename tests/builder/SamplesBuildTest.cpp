#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestProgramLocation.h"
#include "builder/BuildFixture.h"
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
    // "<program> <project> -build"; true when it ended with status 0.
    bool RunProgramBuild(const std::string& file) {
        const std::string program =
            (TestProgramFolder() / VARNOK_PROGRAM_FROM_TEST_PROGRAMS).lexically_normal();
        output.clear();
        platform::OutputSink sink = [this](const void* bytes, int count) {
            output.append(static_cast<const char*>(bytes), size_t(count));
        };
        return platform::RunOsForOutput({program, Os(file), "-build"}, nullptr, 0, &sink);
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

// A sample copied into a folder that may not be written, built from the command line
// by a user the permission bits hold: the build stops at its saving stage, saying why
// and what to do, before it writes anything.
TEST_F(SamplesBuildTest, ASampleInAFolderThatMayNotBeWrittenSaysItCannotBeSaved) {
    SetSetting("runtime_folder", TestDataPath("builder/RUNTIME").c_str(), false);
    const std::string file = CopySample("Gadabout", "Locked");
    const std::string before = ReadFile(file);
    const std::filesystem::path folder = Os("Locked/Gadabout");
    std::vector<std::filesystem::path> places = {folder};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        places.push_back(entry.path());
    constexpr auto kWrite = std::filesystem::perms::owner_write |
                            std::filesystem::perms::group_write |
                            std::filesystem::perms::others_write;
    for (const auto& place : places)
        std::filesystem::permissions(place, kWrite, std::filesystem::perm_options::remove);
    bool built = true;
    RunHeldToPermissions([&] { built = RunProgramBuild(file); });
    for (const auto& place : places)
        std::filesystem::permissions(place, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    EXPECT_FALSE(built) << output;
    const std::string line = "ERROR: cannot save project: cannot write " + Os(file) +
                             ": permission denied; make the file and its folder writable for "
                             "you and try again\n";
    EXPECT_NE(output.find("Saving project\u2026\n" + line), std::string::npos) << output;
    EXPECT_EQ(output.find("Solidifying"), std::string::npos) << output;
    EXPECT_FALSE(OsExists("Locked/Gadabout/BINARIES"));
    EXPECT_EQ(ReadFile(file), before);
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
