#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/PipelineFixture.h"
#include "builder/BuildFixture.h"
#include "builder/DataReader.h"
#include "builder/GameSections.h"
#include "common/ScopedEnvironment.h"
#include "common/TestPaths.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "project/Preferences.h"

namespace {
constexpr const char* kContent = "games/Demo/BINARIES/windows/Content";

// The sections after the items of a game whose items the walker cannot read: the
// first place from which they read to the end, whole, with the pictures a game
// must have, after the end of the items and the role numbers.
bool WalkAfterItems(const std::string& game, size_t from, int roles, GameSections*& found,
                    std::unique_ptr<DataReader>& reader, std::unique_ptr<GameSections>& sections) {
    const std::string itemsEnd(size_t(1 + 2 * roles), '\0');
    for (size_t at = from + itemsEnd.size(); at < game.size(); at++) {
        if (game.compare(at - itemsEnd.size(), 1, itemsEnd, 0, 1) != 0) continue;
        reader = std::make_unique<DataReader>(game.substr(at));
        sections = std::make_unique<GameSections>(*reader, 0);
        sections->checks = false;
        sections->AfterItems();
        if (reader->AtEnd() && !reader->overrun && sections->images.size() == 42 &&
            sections->images[3] != 0 && sections->images[4] != 0 && sections->images[5] != 0) {
            found = sections.get();
            return true;
        }
    }
    return false;
}
} // namespace

// A new project, opened once in the editor with its Windows switch on, built by the
// program's command line against the stand-in runtime.
TEST_F(BuildFixture, ANewProjectBuildsFromTheCommandLine) {
    // The editor's pipeline makes the starter object's frames and packs.
    RecordingAssetHost assetHost;
    PAssetPipeline pipeline{project, assetHost, switches};
    PipelineProvider provider{pipeline};
    project.SetAssetProvider(&provider);
    struct PROVIDER_RESET {
        PProjectModel& model;
        ~PROVIDER_RESET() { model.SetAssetProvider(nullptr); }
    } reset{project};
    MakeFolder("games");
    const SString path = project.NewProject(Path("games\\").c_str(), "Demo");
    ASSERT_FALSE(path.IsEmpty());
    ASSERT_TRUE(project.OpenProject(path.GetText(), false));
    project.GetProjectJson()->GetObj("build")->SetString("windows", "1");
    project.SetModified(true);
    ASSERT_TRUE(project.SaveProject());
    project.CloseProject();
    // What a missing template leaves out.
    for (const char* picture : {"MENU.png", "CURSOR.png"})
        if (!OsExists(std::string("games/Demo/IMAGE/") + picture))
            MakePicture(std::string("games/Demo/IMAGE/") + picture, 64, 64);
    SetSetting("runtime_folder", builder.GetRuntimeFolder().GetText(), false);
    const ScopedEnvironment leaks("LSAN_OPTIONS", "detect_leaks=0");
    const std::string program = (TestProgramFolder().parent_path() / "VarnokStudio").string();
    std::string output;
    const bool built = platform::RunPiped(
        {platform::ToInternalPath(program.c_str()), path.GetText(), "-build"}, nullptr, 0,
        [&output](const void* bytes, int count) {
            output.append(static_cast<const char*>(bytes), size_t(count));
        });
    ASSERT_TRUE(built) << output;
    EXPECT_NE(output.find("ALRIGHT!"), std::string::npos) << output;

    const DATA_FILES files = ReadDataFiles(kContent);
    DataReader game(files.game);
    GameSections sections(game, int(project.GetTerms().size()));
    sections.Header();
    sections.BeforeItems();
    EXPECT_FALSE(sections.debug);
    EXPECT_EQ(sections.languageNames, std::vector<std::string>{"English"});
    EXPECT_EQ(sections.boxTypes.front(), 257u);
    std::vector<int> counts;
    for (int i = 0; i < 7; i++)
        counts.push_back(game.U16());
    // The starter assets: an object, a player, a role and a scene.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 1, 1, 1, 1}));
    GameSections* after = nullptr;
    std::unique_ptr<DataReader> reader;
    std::unique_ptr<GameSections> tail;
    ASSERT_TRUE(WalkAfterItems(files.game, game.Position(), counts[5], after, reader, tail));
    EXPECT_TRUE(after->cjkFonts.empty());
    EXPECT_TRUE(after->soundTitles.empty());
    EXPECT_EQ(files.graphics.substr(0, 3), "ZEL");
    EXPECT_EQ(files.sounds, "ZEL");
}
