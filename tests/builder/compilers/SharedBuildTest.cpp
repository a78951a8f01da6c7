/*
 * Builds one project of three scenes four times, with the no_mt setting alternating between 1 and
 * 0, and compares each build's game and graphics bytes with those of the first. The first build is
 * then searched for two scenes whose backgrounds hold the same pixels: their records must name one
 * texture, which must decode from the graphics data.
 */
#include <gtest/gtest.h>

#include <string>

#include "builder/DataReader.h"
#include "builder/GameProject.h"
#include "builder/compilers/SceneFixture.h"
#include "project/Preferences.h"

namespace {

constexpr uint32_t kDusk = 0xFF4080C0;

// Where a scene's background tile record lies in the joined game data: its item
// header, then the fields before the background.
size_t FindBackgroundRecord(const std::string& game, const std::string& uid, int sid) {
    // The key is the uid, a zero byte, then the sid as a low byte and a zero, so it suits only
    // sids below 256. For S_AWAY the record lies at item + 6 + 3 + 27, that is item + 36.
    const size_t item = game.find(uid + std::string(1, '\0') + char(sid) + '\0');
    if (item == std::string::npos) return item;
    // No tags, role or effect (3 bytes), light and bokeh (12), sizes (4), header (8).
    return item + uid.size() + 3 + 3 + 12 + 4 + 8;
}

TEST_F(SceneFixture, SharedBackgroundsBuildAlikeOnAnyWorkerCount) {
    ASSERT_TRUE(OpenScenes("[]", R"([{"uid":"S_AWAY","sid":10},{"uid":"S_HOME","sid":9},)"
                                 R"({"uid":"S_LONE","sid":11}])"));
    for (const char* scene : {"S_AWAY", "S_HOME"})
        SaveLayer(scene, "BACK.png", *FilledImage(96, 64, kDusk));
    SaveLayer("S_LONE", "BACK.png", *FilledImage(96, 64, 0xFF000000));
    std::string first;
    std::string firstGraphics;
    // Each setting runs twice, so a difference between two runs with the same setting fails as
    // well as one between the settings.
    for (const char* single : {"1", "0", "1", "0"}) {
        SCOPED_TRACE(single);
        SetSetting("no_mt", single, false);
        switches.Reset();
        ASSERT_TRUE(Build()) << LastLine();
        const DATA_FILES files = ReadDataFiles(kTinyContent);
        if (first.empty()) {
            first = files.game;
            firstGraphics = files.graphics;
        }
        // The savegame version is fixed: nothing but the scrambling key is random.
        EXPECT_EQ(files.game, first);
        EXPECT_EQ(files.graphics, firstGraphics);
    }
    const size_t away = FindBackgroundRecord(first, "S_AWAY", 10);
    const size_t home = FindBackgroundRecord(first, "S_HOME", 9);
    ASSERT_NE(away, std::string::npos);
    ASSERT_NE(home, std::string::npos);
    DataReader awayRecord(first.substr(away, 18));
    DataReader homeRecord(first.substr(home, 18));
    const uint32_t size = awayRecord.U32();
    EXPECT_EQ(homeRecord.U32(), size);
    awayRecord.U32();
    homeRecord.U32();
    const uint32_t position = awayRecord.U32();
    EXPECT_EQ(homeRecord.U32(), position) << "both point at the one texture";
    EXPECT_EQ(awayRecord.U16(), 0);
    EXPECT_EQ(homeRecord.U16(), 1);
    SImage texture;
    // The position counts from the start of the graphics data, and the size is that of the encoded
    // image.
    ASSERT_TRUE(texture.LoadFromMemory(
        reinterpret_cast<const uint8_t*>(firstGraphics.data()) + position, int(size)));
    EXPECT_EQ(texture.width, 128);
}

} // namespace
