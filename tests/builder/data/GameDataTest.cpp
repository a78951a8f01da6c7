#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "builder/BuildFixture.h"
#include "builder/DataReader.h"
#include "builder/GameProject.h"
#include "builder/GameSections.h"
#include "project/Preferences.h"

namespace {

// One item as the test compilers write it: header, kind, body and the slot of the
// pictured kinds.
void ExpectItem(DataReader& game, const char* uid, int sid, int kind, const char* body,
                int64_t slot) {
    SCOPED_TRACE(uid);
    EXPECT_EQ(game.Text(), uid);
    EXPECT_EQ(game.U16(), sid);
    EXPECT_EQ(game.U8(), kind);
    EXPECT_EQ(game.Text(), body);
    if (slot < 0) return;
    EXPECT_EQ(game.U32(), uint32_t(slot));
    EXPECT_EQ(game.U16(), 0);
}

// A game of roles R_100 on, with serial ids from 10 and start orders cycling below
// orders.
std::string RolesProject(int count, int orders) {
    std::string roles;
    for (int i = 0; i < count; i++)
        roles += (i ? "," : "") + std::string(R"({"uid":"R_)") + std::to_string(100 + i) +
                 R"(","sid":)" + std::to_string(10 + i) + R"(,"order":)" +
                 std::to_string(i % orders) + "}";
    return GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})", R"("roles":[)" + roles + "]");
}
} // namespace

TEST_F(BuildFixture, GameDataReadsBackWithTheTrailingKey) {
    ASSERT_TRUE(Open(GameProject()));
    ASSERT_TRUE(Build());
    const DATA_FILES files = ReadDataFiles(kTinyContent);
    DataReader game(files.game);
    for (const char* text :
         {"2.0.21", "com.tiny.game", "Tiny", "Tiny", "1.2.3", "Ann \xE9", "(c) Ann"})
        EXPECT_EQ(game.Text(), text);
    EXPECT_EQ(game.U8(), 0); // savegame version set
    EXPECT_EQ(game.U32(), 77u);
    EXPECT_EQ(game.U8(), 7); // no runtime built by this version
    EXPECT_EQ(game.U8(), 0); // live
    EXPECT_EQ(game.U8(), 1); // debug
    EXPECT_EQ(game.U8(), 0); // run
    EXPECT_EQ(game.Text(), "");
    EXPECT_EQ(game.U64(), 0u); // no live link yet
    EXPECT_EQ(game.U16(), 2026);
    EXPECT_EQ(game.U8(), 12);
    EXPECT_EQ(game.U8(), 24);
    GameSections sections(game, int(project.GetTerms().size()));
    sections.debug = true;
    sections.BeforeItems();
    // Item graphics follow the game font's pages.
    const uint32_t base = sections.gameFontPages.End();
    // Counts in the letter order C, D, E, O, P, R, S.
    for (int count : {1, 1, 1, 1, 1, 3, 1})
        EXPECT_EQ(game.U16(), count);
    // Items in the kind order E, C, O, D, P, R, S; names ordered within a kind.
    ExpectItem(game, "E_FX", 1, kAssetEffect, "fx", -1);
    ExpectItem(game, "C_INTRO", 2, kAssetCinematic, "", -1);
    ExpectItem(game, "O_KEY", 3, kAssetObject, "", base);
    ExpectItem(game, "D_TALK", 4, kAssetDialog, "", -1);
    ExpectItem(game, "P_HERO", 5, kAssetPlayer, "", base + 6);
    ExpectItem(game, "R_A", 7, kAssetRole, "", -1);
    ExpectItem(game, "R_B", 6, kAssetRole, "", -1);
    ExpectItem(game, "R_C", 8, kAssetRole, "", -1);
    ExpectItem(game, "S_HOME", 9, kAssetScene, "home", base + 13);
    EXPECT_EQ(game.Text(), "");
    // Role numbers by their written place, in ascending start order: R_C, R_B, R_A.
    for (int number : {2, 1, 0})
        EXPECT_EQ(game.U16(), number);
    sections.AfterItems();
    EXPECT_TRUE(game.AtEnd());
    EXPECT_FALSE(game.overrun);
    EXPECT_EQ(files.graphics.substr(0, 3), "ZEL");
    EXPECT_EQ(files.graphics.substr(base, 20), std::string("O_KEY\0P_HERO\0S_HOME\0", 20));
    EXPECT_EQ(files.sounds, "ZEL");
    EXPECT_EQ(
        std::count(host.lines.begin(), host.lines.end(), "Game-wide sections are not built yet"),
        0);
    EXPECT_TRUE(host.Logged(" \x95 TOTAL (0.1 KB)"));
}

TEST_F(BuildFixture, HeaderFieldsOfSavegameAndEarlyAccess) {
    struct CASE {
        const char* name;
        void (*change)(SJsonObj& game, SJsonObj& savegame);
    };
    const CASE cases[] = {
        {"zero version, two date parts",
         [](SJsonObj& game, SJsonObj& savegame) {
             savegame.SetString("version", "0");
             game.SetString("earlyAccessDate", "1/2");
         }},
        {"no number, four date parts",
         [](SJsonObj& game, SJsonObj& savegame) {
             savegame.SetString("version", "x");
             game.SetString("earlyAccessDate", "1/2/3/4");
         }},
        {"members of other types",
         [](SJsonObj& game, SJsonObj& savegame) {
             savegame.SetInt("version", 5);
             game.SetInt("earlyAccessDate", 3);
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(GameProject()));
        c.change(*project.GetGameJson(), *project.GetSavegameJson());
        ASSERT_TRUE(Build());
        DataReader game(ReadDataFiles(kTinyContent).game);
        for (int i = 0; i < 7; i++)
            game.Text();
        EXPECT_EQ(game.U8(), 1); // a random savegame version
        EXPECT_LT(game.U32(), 16777215u);
        for (int i = 0; i < 4; i++)
            game.U8();
        game.Text();
        game.U64();
        EXPECT_EQ(game.U16(), 0);
        GameSections sections(game, int(project.GetTerms().size()));
        sections.debug = true;
        sections.BeforeItems();
        EXPECT_EQ(game.U16(), 1); // the first count: no date bytes came between
        project.CloseProject();
    }
}

TEST_F(BuildFixture, OneAndManyWorkersWriteTheSameData) {
    ASSERT_TRUE(Open(RolesProject(40, 3)));
    SetSetting("no_mt", "1", false);
    switches.Reset();
    ASSERT_EQ(switches.GetThreadCount(), 1);
    ASSERT_TRUE(Build());
    const DATA_FILES single = ReadDataFiles(kTinyContent);
    SetSetting("no_mt", "0", false);
    switches.Reset();
    ASSERT_TRUE(Build());
    const DATA_FILES many = ReadDataFiles(kTinyContent);
    // The savegame version is set: nothing but the scrambling key is drawn at random.
    EXPECT_EQ(many.game, single.game);
    EXPECT_EQ(many.graphics, single.graphics);
}

// A run whose compile failed leaves none of its state to the builder's next run,
// and the runs that follow build the same data.
TEST_F(BuildFixture, AFailedRunLeavesTheWorkersReadyForTheNext) {
    ASSERT_TRUE(Open(RolesProject(20, 4)));
    std::atomic<bool> failing = true;
    builder.SetCompiler(kAssetRole, [&failing](ITEM_COMPILE& job) {
        if (failing && job.asset.GetString("uid").Equals("R_107")) return false;
        return TestCompiler(job, kAssetRole);
    });
    EXPECT_FALSE(Build());
    EXPECT_TRUE(host.Logged("ERROR: R_107 is not valid"));
    failing = false;
    ASSERT_TRUE(Build());
    const DATA_FILES second = ReadDataFiles(kTinyContent);
    ASSERT_TRUE(Build());
    const DATA_FILES third = ReadDataFiles(kTinyContent);
    EXPECT_EQ(second.game, third.game);
    EXPECT_EQ(second.graphics, third.graphics);
}

TEST_F(BuildFixture, SharedImageSlotsPointAtTheItemThatHoldsTheImage) {
    ASSERT_TRUE(Open(GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})",
                                 R"("objects":[{"uid":"O_A","sid":1}],)"
                                 R"("scenes":[{"uid":"S_A","sid":2},{"uid":"S_B","sid":3}])")));
    builder.SetCompiler(kAssetScene, [this](ITEM_COMPILE& job) {
        if (job.asset.GetString("uid").Equals("S_B")) {
            job.graphics.WriteStringZ("B");
            WriteGraphicsSlot(job.item, 1, 1); // shared image 1, one byte in
            WriteGraphicsSlot(job.item, 0, 0);
            return true;
        }
        job.graphics.WriteStringZ("AAAA");
        EXPECT_EQ(builder.GetSharedImages().AddRecord("S_A"), 1);
        return true;
    });
    ASSERT_TRUE(Build());
    const DATA_FILES files = ReadDataFiles(kTinyContent);
    DataReader whole(files.game);
    GameSections sections(whole, int(project.GetTerms().size()));
    sections.Header();
    sections.BeforeItems();
    const uint32_t base = sections.gameFontPages.End();
    EXPECT_EQ(files.graphics.substr(base, 11), std::string("O_A\0AAAA\0B\0", 11));
    const size_t slots = files.game.find(std::string("S_B\0\x03\0", 6)) + 6;
    DataReader game(files.game.substr(slots));
    EXPECT_EQ(game.U32(), base + 4u + 1u); // S_A's graphics start 4 bytes in
    EXPECT_EQ(game.U16(), 1);
    EXPECT_EQ(game.U32(), base + 9u); // S_B's own, 9 bytes in
    EXPECT_EQ(game.U16(), 0);
}
