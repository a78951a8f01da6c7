/*
 * Builds a tiny game with the compilers of dialogs, cinematics, effects and players and reads the
 * written data files back. The fixture puts these compilers in after the base setup and opens a
 * project with one asset of each of the four kinds. One test compares the whole run of items, one
 * lets a dialog fail the build, and the last takes a new builder to see which compilers it brings
 * along.
 */
#include <gtest/gtest.h>

#include <string>

#include "builder/BuildFixture.h"
#include "builder/Bytes.h"
#include "builder/DataReader.h"
#include "builder/GameProject.h"
#include "builder/GameSections.h"
#include "builder/PThreadBuild.h"
#include "builder/compilers/CinematicCompiler.h"
#include "builder/compilers/DialogCompiler.h"
#include "builder/compilers/EffectCompiler.h"
#include "builder/compilers/PlayerCompiler.h"

namespace {

// The builder with the compilers of dialogs, cinematics, effects and players in
// place of the test ones.
class CompiledGameTest : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        builder.SetCompiler(kAssetCinematic, CompileCinematic);
        builder.SetCompiler(kAssetDialog, CompileDialog);
        builder.SetCompiler(kAssetEffect, CompileEffect);
        builder.SetCompiler(kAssetPlayer, CompilePlayer);
    }
    // The text is pasted into the dialog's JSON as it stands. An empty one compiles, and a name
    // such as #nowhere, which the project does not have, makes the dialog fail.
    bool OpenGame(const std::string& onSay) {
        return Open(
            GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})",
                        R"("effects":[{"uid":"E_FX","sid":1,"effect":{"items":[{"enabled":true,)"
                        R"("name":"GLOW","output":{"menu":{"hud":true}}}]}}],)"
                        R"("cinematics":[{"uid":"C_INTRO","sid":2,"cinematic":{"properties":)"
                        R"({"skip":"Click","effect":"E_FX"}}}],)"
                        R"("dialogs":[{"uid":"D_TALK","sid":3,"dialog":{"sentence":{"sentences":[)"
                        R"({"id":1,"onSay":")" +
                            onSay +
                            R"(","text":{"en":"Hi"}}]}}}],)"
                            R"("players":[{"uid":"P_HERO","sid":4,"player":{"noZoom":true}}])"));
    }
};
} // namespace

TEST_F(CompiledGameTest, EveryItemOfTheKindsReadsBack) {
    ASSERT_TRUE(OpenGame(""));
    ASSERT_TRUE(Build()) << LastLine();
    Bytes items;
    // Counts in the letter order C, D, E, O, P, R, S.
    items.U16(1).U16(1).U16(1).U16(0).U16(1).U16(0).U16(0);
    // The items come as E, C, D, P with their sid of 1 to 4 behind the name, and not in the letter
    // order of the counts.
    items.Text("E_FX").U16(1).U8(1).Text("GLOW").U8(2).Text("enabled").Text("true");
    items.Text("output").Text("").U32(0x01000000);
    // The effect switches on menu.hud alone, whose flag has index 24; the other flags stay 0.
    for (int k = 0; k < kEffectTargets; k++)
        items.U8(k == 24 ? 1 : 0);
    items.Text("C_INTRO").U16(2).Text("").Text("").U32(0).U8(1).Text("E_FX");
    items.Text("D_TALK").U16(3).U8(0).U16(1);
    items.U16(1).U8(0).U8(0).U8(0).U8(0).U16(0).U8(0).U8(255).Text("").U8(0).Text("").U8(0);
    items.U32(0).U32(0).U32(0).U8(0).U8(0).U8(0).U8(0).Text("").Wide(u"Hi").U8(0).U16(0).U8(0);
    items.Text("P_HERO").U16(4).U8(0).U8(0).U8(1).U8(0).U8(0).U8(0).U8(0).U32(0);
    items.U32(0).U32(0).U32(0).U32(0);
    // No role numbers follow the end of the items.
    items.Text("");
    const DATA_FILES files = ReadDataFiles(kTinyContent);
    DataReader game(files.game);
    GameSections sections(game, int(project.GetTerms().size()));
    // These two calls have to run in this order, since they move the reader up to the first item.
    sections.Header();
    sections.BeforeItems();
    // Stops the test on a file that is too short, because substr throws for a start past the end.
    // It asks for more than the items, as the tail is read from what follows them.
    ASSERT_GT(files.game.size(), game.Position() + items.Get().size());
    EXPECT_EQ(files.game.substr(game.Position(), items.Get().size()), items.Get());
    EXPECT_EQ(files.graphics.substr(0, 3), "ZEL");
    // The items add no graphics: the interface pictures follow the game font.
    DataReader after(files.game.substr(game.Position() + items.Get().size()));
    GameSections tail(after, 0);
    tail.AfterItems();
    // Nothing may be left over, so a byte too many behind the items would show here.
    EXPECT_TRUE(after.AtEnd());
    ASSERT_FALSE(tail.imageOffsets.empty());
    EXPECT_EQ(tail.imageOffsets.front(), sections.gameFontPages.End());
}

TEST_F(CompiledGameTest, AFailingDialogStopsTheBuild) {
    ASSERT_TRUE(OpenGame("#nowhere"));
    // The failure leaves two log lines, one for the property at fault and one for its asset, and
    // no Game.dat.
    EXPECT_FALSE(Build());
    EXPECT_TRUE(host.Logged("ERROR: #nowhere not found in onSay property"));
    EXPECT_TRUE(host.Logged("ERROR: D_TALK is not valid"));
    EXPECT_FALSE(OsExists(std::string(kTinyContent) + "/Game.dat"));
}

TEST_F(BuildFixture, TheBuilderComesWithTheCompilersOfItsKinds) {
    ASSERT_TRUE(Open(GameProject()));
    // No SetCompiler call is made on this builder, so the compilers it uses are the ones it was
    // created with.
    PBuilder fresh(project, host, switches);
    PThreadBuild worker(fresh);
    BUILD_PARAMS params;
    for (const char* name : {"E_FX", "C_INTRO", "D_TALK", "O_KEY", "P_HERO"}) {
        SCOPED_TRACE(name);
        SMem item;
        SMem graphics;
        ITEM_COMPILE job{fresh, *project.FindAsset(name), item, graphics, params, worker};
        // The first letter of the name gives the kind, so E_FX asks for the compiler of effects.
        EXPECT_TRUE(fresh.CompileItem(GetAssetKindOfLetter(name[0]), job));
        EXPECT_GT(item.GetSize(), 0);
    }
    EXPECT_TRUE(host.lines.empty());
}
