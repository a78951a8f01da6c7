#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "builder/BuildFixture.h"
#include "builder/GameProject.h"
#include "builder/PThreadBuild.h"

namespace {
constexpr const char* kWindowsOutput = "Game/BINARIES/Tiny/";
} // namespace

TEST_F(BuildFixture, WindowsFolderCarriesTheGameName) {
    ASSERT_TRUE(Open(GameProject()));
    ASSERT_TRUE(Build());
    const std::string output = kWindowsOutput;
    for (const char* file :
         {"Tiny.exe", "Tiny_Data/globalgamemanagers", "Content/Game.dat", "Content/Graphics.dat",
          "Content/Sounds.dat", "Content/Config.dat", "Content/runtime.txt"})
        EXPECT_TRUE(OsExists(output + file)) << file;
    EXPECT_FALSE(OsExists(output + "runtime.exe"));
    EXPECT_FALSE(OsExists(output + "runtime_Data"));
    EXPECT_EQ(ReadFile(output + "Tiny_Data/app.info"), "Ann \xC3\xA9\nTiny Quest");
    EXPECT_EQ(ReadFile(output + "Content/Config.dat"), std::string("\0\0\0\0\x80\0\0\0"
                                                                   "0.0\0\x01\x01\x01",
                                                                   15));
    const auto finished = std::find_if(host.lines.begin(), host.lines.end(), [](const auto& line) {
        return line.rfind("Windows build finished 00:", 0) == 0 && line.back() == '.';
    });
    ASSERT_NE(finished, host.lines.end());
    EXPECT_EQ(*(finished + 1), "");
}

// Without the runtime player of its platform (no folder, or an empty one) an iOS,
// Android or web job stops before any work with one line naming the folder as the
// file system spells it; a Windows job says so and holds the game data only.
TEST_F(BuildFixture, AMissingRuntimePlayerIsNamedWithItsFolder) {
    struct CASE {
        const char* platform;
        const char* name; // in the line
        bool built;
    };
    const CASE cases[] = {
        {"WINDOWS", "Windows", true},
        {"IOS", "iOS", false},
        {"ANDROID", "Android", false},
        {"WEB", "WebGL", false},
    };
    const std::string where =
        ": the runtime players are made by the runtime bridge (Unity menu) and go there, or in "
        "the runtime folder of the settings (runtime_folder)";
    for (bool made : {false, true}) {
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(c.platform) + (made ? " empty" : " missing"));
            std::filesystem::remove_all(Os("Players"));
            MakeFolder("Players");
            if (made) MakeFolder(std::string("Players/") + c.platform);
            builder.SetRuntimeFolder(Path("Players\\").c_str());
            host.lines.clear();
            ASSERT_TRUE(Open(GameProject("", std::string(R"({"name":"Out","platform":")") +
                                                 c.platform + "\"}")));
            EXPECT_EQ(Build(), c.built);
            const std::string folder = Os("Players/") + c.platform + "/";
            const std::string line =
                c.built
                    ? std::string("No ") + c.name + " runtime player in " + folder +
                          ", so the build holds the game data only" + where
                    : std::string("ERROR: no ") + c.name + " runtime player in " + folder + where;
            EXPECT_TRUE(host.Logged(line)) << LastLine();
            if (c.built) {
                EXPECT_EQ(LastLine(), "ALRIGHT!");
                for (const char* file : {"Game.dat", "Graphics.dat", "Sounds.dat", "Config.dat"})
                    EXPECT_TRUE(OsExists(std::string("Game/BINARIES/Out/Content/") + file)) << file;
                EXPECT_FALSE(OsExists("Game/BINARIES/Out/Tiny.exe"));
                EXPECT_FALSE(OsExists("Game/BINARIES/Out/Tiny_Data"));
            } else {
                EXPECT_EQ(LastLine(), line);
                EXPECT_TRUE(std::filesystem::is_empty(Os("Game/BINARIES/Out")))
                    << "work began on the job";
            }
            EXPECT_TRUE(std::filesystem::is_empty(Os("tmp")));
            project.CloseProject();
        }
    }
}

TEST_F(BuildFixture, MediaCopiesFollowTheSwitches) {
    MakeFolder("Game/SONG");
    MakeFile("Game/SONG/theme.ogg", "song");
    MakeFile("Game/SONG/theme.mp3", "other");
    MakeFolder("Game/ASSET/CINEMATIC/C_INTRO/MEDIA");
    MakeFile("Game/ASSET/CINEMATIC/C_INTRO/MEDIA/intro.mp4", "video");
    MakeFile("Game/ASSET/CINEMATIC/C_INTRO/MEDIA/intro.ogg", "track");
    MakeFolder("Game/ASSET/DIALOG/D_TALK/VOICE");
    MakeFile("Game/ASSET/DIALOG/D_TALK/VOICE/ENGLISH_1.ogg", "voice");
    struct CASE {
        const char* switches;
        bool media;
    };
    for (const CASE& c :
         {CASE{"", true}, CASE{R"(,"noSong":"True","noVideo":"1","noVoice":"true")", false}}) {
        SCOPED_TRACE(c.switches);
        ASSERT_TRUE(Open(GameProject("", std::string(R"({"name":"Tiny","platform":"WINDOWS")") +
                                             c.switches + "}")));
        SStringArray voices;
        builder.SetCompiler(kAssetDialog, [&voices](ITEM_COMPILE& job) {
            voices.Assign(job.worker.voiceList);
            return true;
        });
        ASSERT_TRUE(Build());
        const std::string content = std::string(kWindowsOutput) + "Content/";
        EXPECT_EQ(OsExists(content + "SONGS"), c.media);
        EXPECT_EQ(OsExists(content + "VIDEOS"), c.media);
        EXPECT_EQ(OsExists(content + "VOICES"), c.media);
        if (c.media) {
            EXPECT_EQ(ReadFile(content + "SONGS/theme.ogg"), "song");
            EXPECT_FALSE(OsExists(content + "SONGS/theme.mp3"));
            EXPECT_EQ(ReadFile(content + "VIDEOS/C_INTRO-INTRO.mp4"), "video");
            EXPECT_EQ(ReadFile(content + "VIDEOS/C_INTRO-INTRO.ogg"), "track");
            EXPECT_EQ(ReadFile(content + "VOICES/D_TALK/ENGLISH_1.ogg"), "voice");
        }
        ASSERT_EQ(voices.GetCount(), 1);
        EXPECT_STREQ(voices.GetAt(0).GetText(), "D_TALK/ENGLISH_1.ogg");
        project.CloseProject();
    }
}
