#pragma once
#include <gtest/gtest.h>

#include <strings.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builder/ITEM_COMPILE.h"
#include "builder/ItemFields.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "common/ScopedEnvironment.h"
#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"
#include "script/PInterpreter.h"

// The log lines of the build, in order, and the answers a test gives it.
class RecordingBuildHost : public PBuildHost {
public:
    void Log(const char* text) override {
        std::lock_guard<std::mutex> guard(m_lock);
        lines.emplace_back(text);
    }
    void ShowFailedBox(int boxId) override { shownBoxes.push_back(boxId); }
    bool ConfirmAfterBuildCommand(const char* command) override {
        asked.emplace_back(command);
        return confirms;
    }
    // The live link's port and boards, when a test gives them.
    uint64_t GetLiveLinkPort() override { return liveBuilder ? liveBuilder->GetLiveLinkPort() : 0; }
    SGraphBoard* GetLiveScenarioBoard() override { return scenarioBoard; }
    bool Logged(const std::string& line) {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const std::string& text : lines)
            if (text == line) return true;
        return false;
    }
    std::vector<std::string> lines;
    std::vector<int> shownBoxes;
    // The after-build commands asked about, and the answer.
    std::vector<std::string> asked;
    bool confirms = false;
    PBuilder* liveBuilder = nullptr;
    SGraphBoard* scenarioBoard = nullptr;

private:
    std::mutex m_lock;
};

// A project "Game" under a fresh folder with its own preferences and temporary
// folder, a builder over it using the stand-in runtime of tests/data/builder, and test
// compilers that write a small body for every kind.
class BuildFixture : public TempTree {
protected:
    // Kind byte, then the asset's "body" text; pictured kinds add a slot pointing at
    // their graphics, which holds the uid.
    static bool TestCompiler(ITEM_COMPILE& job, int kind) {
        job.item.WriteU8(uint8_t(kind));
        job.item.WriteStringZ(job.asset.GetString("body").GetText());
        if (kind == kAssetScene || kind == kAssetObject || kind == kAssetPlayer) {
            job.graphics.WriteStringZ(job.asset.GetString("uid").GetText());
            WriteGraphicsSlot(job.item, 0, 0);
        }
        job.order = job.asset.GetInt("order");
        return true;
    }

    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("config");
        MakeFolder("tmp");
        m_config.emplace("XDG_CONFIG_HOME", Os("config").c_str());
        m_temp.emplace("TMPDIR", Os("tmp").c_str());
        switches.Reset();
        Interpreter = &m_language;
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        builder.SetRuntimeFolder(
            (platform::ToInternalPath(TestDataPath("builder/RUNTIME").c_str()) + "\\").c_str());
        for (int kind = 0; kind < kAssetKindCount; kind++)
            builder.SetCompiler(kind,
                                [kind](ITEM_COMPILE& job) { return TestCompiler(job, kind); });
    }
    void TearDown() override {
        project.CloseProject();
        Interpreter = nullptr;
        m_temp.reset();
        m_config.reset();
        TempTree::TearDown();
    }

    // Opens the project of the document's text; the game is "Tiny" with one Windows
    // build "Tiny" unless the text says otherwise.
    bool Open(const std::string& document) {
        MakeFolder("Game/IMAGE");
        MakeFile("Game/Game.varnok", document);
        // The two interface pictures a game cannot do without.
        MakePicture("Game/IMAGE/MENU.png", 64, 64);
        MakePicture("Game/IMAGE/CURSOR.png", 32, 32);
        return project.OpenProject(Path("Game\\Game.varnok").c_str(), false);
    }
    // A PNG of the size, half opaque blue.
    void MakePicture(const std::string& relative, int width, int height) const {
        SImage image;
        SMem png;
        ASSERT_TRUE(image.Create(width, height, SImage::kKindAlpha));
        for (int i = 0; i < image.pixelCount; i++) {
            image.pixels[4 * i + 2] = 0xFF;
            image.pixels[4 * i + 3] = 0x80;
        }
        ASSERT_TRUE(image.SavePng(&png, nullptr, false));
        MakeFile(relative, std::string(reinterpret_cast<const char*>(png.GetBuffer()),
                                       size_t(png.GetSize())));
    }
    // The build definitions of the document, in order.
    std::vector<SJsonObj*> Jobs() {
        std::vector<SJsonObj*> jobs;
        SJsonArray* builds = project.GetBuilds();
        for (int i = 0; builds && i < builds->GetCount(); i++)
            jobs.push_back(builds->GetObjAt(i));
        return jobs;
    }
    bool Build(int flags = BUILD_PARAMS::kDebug) {
        return builder.BuildGame(Jobs(), flags, "", nullptr);
    }
    // The three data files of a Content folder (relative to the tree), unscrambled.
    struct DATA_FILES {
        std::string game;
        std::string graphics;
        std::string sounds;
    };
    DATA_FILES ReadDataFiles(const std::string& content) const;
    std::string LastLine() const { return host.lines.empty() ? "" : host.lines.back(); }

    RecordingBuildHost host;
    PProjectModel project;
    PSwitches switches;
    PBuilder builder{project, host, switches};

private:
    // The game's scripts compile against it.
    PInterpreter m_language;
    std::optional<ScopedEnvironment> m_config;
    std::optional<ScopedEnvironment> m_temp;
};

// The key of a run is derived from the random bytes that end the game data: a
// reader that has only the files gets every stream back with it.
inline BuildFixture::DATA_FILES BuildFixture::ReadDataFiles(const std::string& content) const {
    DATA_FILES files;
    std::string game = ReadFile(content + "/Game.dat");
    if (game.size() < 256) return files;
    const std::string drawn = game.substr(game.size() - 256);
    game.resize(game.size() - 256);
    std::string key(128, '\0');
    for (int i = 0; i < 128; i++)
        key[i] = char(uint8_t(uint8_t(drawn[2 * i]) + uint8_t(drawn[2 * i + 1])));
    auto unscramble = [&key](std::string data) {
        for (size_t i = 0; i < data.size(); i++)
            data[i] = char(uint8_t(uint8_t(data[i]) - uint8_t(key[i % key.size()])));
        return data;
    };
    files.game = unscramble(game);
    files.graphics = unscramble(ReadFile(content + "/Graphics.dat"));
    files.sounds = unscramble(ReadFile(content + "/Sounds.dat"));
    return files;
}
