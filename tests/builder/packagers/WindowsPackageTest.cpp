#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "builder/BuildFixture.h"
#include "builder/GameProject.h"
#include "builder/PThreadBuild.h"
#include "builder/PackageFixture.h"
#include "builder/SmallDisk.h"
#include "common/PermissionsHold.h"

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

// A copy of the Windows package that fails names the file it could not read or make,
// why and what to do, never the run's temporary file alone. A live build keeps the
// folder that a case damages.
TEST_F(PackageFixture, AWindowsCopyThatFailsNamesTheFileAndWhy) {
    struct CASE {
        const char* name;
        bool player;
        const char* folder; // below the tree, made and then read-only; or null
        const char* file;   // below the tree, made with no permission at all; or null
        const char* failed; // what could not be done to the path
        const char* path;   // the file or folder named, below the tree
        const char* why;
    };
    const char* denied =
        "permission denied; make the file and its folder writable for you and try again";
    const CASE cases[] = {
        {"a data file", false, "Game/BINARIES/Tiny/Content", nullptr, "cannot write ",
         "Game/BINARIES/Tiny/Content/Game.dat", denied},
        {"a player file", true, "Game/BINARIES/Tiny/runtime_Data", nullptr, "cannot write ",
         "Game/BINARIES/Tiny/runtime_Data/globalgamemanagers", denied},
        {"a player file that may not be read", true, nullptr, "runtime/WINDOWS/runtime.exe",
         "cannot read ", "runtime/WINDOWS/runtime.exe", "check that you may read it"},
        {"a file in the songs folder's place", false, nullptr, "Game/BINARIES/Tiny/Content/SONGS",
         "cannot create ", "Game/BINARIES/Tiny/Content/SONGS/",
         "a file of that name is in the way; move it"},
    };
    ASSERT_TRUE(Open(GameProject()));
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Os("Game/BINARIES"));
        std::filesystem::remove_all(Os("runtime"));
        UseRuntimeCopy();
        if (!c.player) builder.SetRuntimeFolder(Path("none\\").c_str());
        MakeFolder("Game/BINARIES/Tiny/Content");
        if (c.folder) {
            MakeFolder(c.folder);
            ASSERT_EQ(chmod(Os(c.folder).c_str(), 0555), 0);
        }
        if (c.file) {
            MakeFile(c.file, "");
            ASSERT_EQ(chmod(Os(c.file).c_str(), 0), 0);
        }
        host.lines.clear();
        bool built = true;
        {
            const PermissionsHold hold;
            built = Build(BUILD_PARAMS::kLive | BUILD_PARAMS::kDebug);
        }
        if (c.folder) ASSERT_EQ(chmod(Os(c.folder).c_str(), 0755), 0);
        if (c.file) ASSERT_EQ(chmod(Os(c.file).c_str(), 0644), 0);
        EXPECT_FALSE(built);
        EXPECT_EQ(LastLine(), std::string("ERROR: ") + c.failed + Os(c.path) + ": " + c.why);
    }
}

namespace {
// Gives a file another size as soon as a reader first reads it, from a thread of its
// own; it gives up when nothing reads the file within a minute.
class ResizeOnFirstRead {
public:
    ResizeOnFirstRead(const std::string& osPath, uintmax_t size)
        : m_watch(inotify_init1(IN_CLOEXEC)) {
        inotify_add_watch(m_watch, osPath.c_str(), IN_ACCESS);
        m_resizer = std::thread([this, osPath, size] {
            pollfd ready{m_watch, POLLIN, 0};
            if (poll(&ready, 1, kLongestWaitMs) != 1) return;
            std::filesystem::resize_file(osPath, size);
        });
    }
    ~ResizeOnFirstRead() {
        m_resizer.join();
        close(m_watch);
    }
    ResizeOnFirstRead(const ResizeOnFirstRead&) = delete;
    ResizeOnFirstRead& operator=(const ResizeOnFirstRead&) = delete;

private:
    static constexpr int kLongestWaitMs = 60000;
    int m_watch;
    std::thread m_resizer;
};
} // namespace

// A runtime file cut short, or grown, while the build copies it fails the build with
// the line that says so, and the package never holds a copy of another size than the
// file had when its copy began. The file changes as soon as the copy first reads it;
// a copy that ended before is whole, and is tried again.
TEST_F(PackageFixture, ARuntimeFileThatChangesSizeWhileItIsCopiedFailsTheBuild) {
    constexpr size_t kBigFile = 16 << 20;
    constexpr int kMostTries = 20;
    UseRuntimeCopy();
    const std::string big = "runtime/WINDOWS/runtime_Data/sharedassets0.assets";
    const std::string copied = std::string(kWindowsOutput) + "Tiny_Data/sharedassets0.assets";
    std::string content(kBigFile, '\0');
    for (size_t i = 0; i < content.size(); i++)
        content[i] = char(i * 7 + i / 4096);
    const struct {
        const char* name;
        uintmax_t size;
    } cases[] = {{"cut short", kBigFile / 2}, {"grown", kBigFile + kBigFile / 2}};
    ASSERT_TRUE(Open(GameProject()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int changed = 0;
        for (int attempt = 0; attempt < kMostTries && changed == 0; attempt++) {
            MakeFile(big, content);
            host.lines.clear();
            bool built = false;
            {
                const ResizeOnFirstRead resizer(Os(big), c.size);
                built = Build();
            }
            if (built) {
                const std::string packaged = ReadFile(copied);
                ASSERT_EQ(packaged.size(), content.size()) << "a copy of another size was packaged";
                ASSERT_TRUE(packaged == content);
                continue;
            }
            changed++;
            EXPECT_EQ(LastLine(), "ERROR: cannot copy " + Os(big) +
                                      ": it changed while it was copied; try again");
            EXPECT_FALSE(OsExists(copied));
            EXPECT_FALSE(
                OsExists(std::string(kWindowsOutput) + "runtime_Data/sharedassets0.assets"));
        }
        EXPECT_EQ(changed, 1) << "each copy ended before the change";
    }
}

using SmallDiskFixture = SmallDisk<PackageFixture>;

// A disk that fills at each write of the Windows packager in turn: the output folder's
// file system has room for exactly the files written before, so that the next write
// finds it full. Every write that fails fails the build with the line that names its
// file and the reason; a build that ends ALRIGHT! had room for every file.
TEST_F(SmallDiskFixture, ADiskThatFillsAtEachWriteOfTheWindowsPackagerFailsTheBuild) {
    MakeFolder("Game/SONG");
    MakeFile("Game/SONG/theme.ogg", "song");
    MakeFolder("Game/ASSET/CINEMATIC/C_INTRO/MEDIA");
    MakeFile("Game/ASSET/CINEMATIC/C_INTRO/MEDIA/intro.mp4", "video");
    MakeFolder("Game/ASSET/DIALOG/D_TALK/VOICE");
    MakeFile("Game/ASSET/DIALOG/D_TALK/VOICE/ENGLISH_1.ogg", "voice");
    ASSERT_TRUE(Open(GameProject()));
    // The package as a build makes it on a roomy disk: each file's size.
    ASSERT_TRUE(Build());
    const std::filesystem::path roomy = Os("Game/BINARIES/Tiny");
    std::map<std::string, uintmax_t> sizes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(roomy))
        if (entry.is_regular_file())
            sizes[entry.path().lexically_relative(roomy).string()] = entry.file_size();
    uintmax_t packagePages = 0;
    for (const auto& [name, size] : sizes)
        packagePages += (size + PageSize() - 1) / PageSize();
    std::filesystem::remove_all(Os("Game/BINARIES"));
    MakeFolder("Game/BINARIES");
    // The player's files are written under their names in the player, then renamed.
    const auto asPackaged = [](std::string name) {
        for (const auto& [player, game] :
             {std::pair<std::string, std::string>{"runtime_Data/", "Tiny_Data/"},
              {"runtime.exe", "Tiny.exe"}})
            if (name.rfind(player, 0) == 0) name.replace(0, player.size(), game);
        return name;
    };
    const std::string lead = "ERROR: cannot write " + Os("Game/BINARIES/Tiny/");
    const std::string reason =
        ": no space left on device; free some space on the disk and try again";
    std::set<std::string> failed;
    uintmax_t pages = 0; // of the files written before the one that is to fail
    for (size_t run = 0; run <= sizes.size(); run++) {
        SCOPED_TRACE("room for " + std::to_string(pages) + " pages");
        const auto result = BuildOnSmallDisk("Game/BINARIES", pages);
        if (!result) GTEST_SKIP() << "no user namespace with a file system of its own here";
        ASSERT_FALSE(result->lines.empty());
        const std::string& last = result->lines.back();
        if (result->built) {
            EXPECT_EQ(last, "ALRIGHT!");
            EXPECT_EQ(pages, packagePages) << "ALRIGHT! without room for every file";
            break;
        }
        const bool named = last.rfind(lead, 0) == 0 && last.size() > lead.size() + reason.size() &&
                           last.compare(last.size() - reason.size(), reason.size(), reason) == 0;
        ASSERT_TRUE(named) << last;
        const std::string name =
            asPackaged(last.substr(lead.size(), last.size() - lead.size() - reason.size()));
        ASSERT_EQ(sizes.count(name), 1u) << name << " is not in the package";
        EXPECT_TRUE(failed.insert(name).second) << name << " failed twice";
        pages += (sizes[name] + PageSize() - 1) / PageSize();
    }
    std::set<std::string> written;
    for (const auto& [name, size] : sizes)
        if (size > 0) written.insert(name);
    EXPECT_EQ(failed, written) << "each file with bytes fails in its turn";
}
