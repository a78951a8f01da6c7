/*
 * Builds small whole projects with a builder that keeps its own role compiler, and checks the
 * outcome, the log and whether Game.dat was written. SetUp gives the other asset kinds test
 * compilers, then puts the global script interpreter and the scenario board in place before a
 * build can need them. Each test opens a project whose role graphs come from Roles() and runs
 * BuildGame on it. Roles A and B give one role that names a puzzle and one whose script the test
 * chooses.
 */
#include <gtest/gtest.h>

#include <string>

#include "builder/BuildFixture.h"
#include "builder/GameProject.h"
#include "roles/ScenarioFixture.h"
#include "script/PInterpreter.h"

namespace {

// Roles A (a start box leading to a Puzzle condition on "#door" and a script box)
// and B, whose script box holds the text.
std::string Roles(const std::string& script) {
    // The start plug targets 4 and 7, which are plug ids of the condition box and the script box,
    // not box ids. The script is pasted into the JSON unescaped, so a line break has to arrive as
    // the escape characters themselves.
    return R"("roles":[{"uid":"R_A","sid":1,"role":{"order":3,"start":true},"graph":{"board":{"boxes":[)"
           R"({"type":257,"id":1,"plugs":[{"id":2,"type":3,"trgs":[4,7]}]},)"
           R"({"type":1031,"id":3,"puzzle":"#door","plugs":[{"id":4,"type":2},{"id":5,"type":3}]},)"
           R"({"type":513,"id":6,"script":"if resolved #door\nquit\nend","plugs":[{"id":7,"type":2}]})"
           R"(]}}},{"uid":"R_B","sid":2,"graph":{"board":{"boxes":[)"
           R"({"type":513,"id":1,"script":")" +
           script + R"(","plugs":[]}]}}}])";
}

} // namespace

// The builder as the application makes it, with its own role compiler, against a
// scenario with the puzzle "#door"; the other kinds keep the test compilers.
class RoleItemTest : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        // The lambda captures kind by value because it is called long after the loop variable is
        // gone.
        for (int kind = 0; kind < kAssetKindCount; kind++)
            if (kind != kAssetRole)
                real.SetCompiler(kind,
                                 [kind](ITEM_COMPILE& job) { return TestCompiler(job, kind); });
        Interpreter = &language;
        scenario.SetMeasure(&measure);
        SJsonObj document;
        ASSERT_TRUE(document.Parse(
            R"({"board":{"boxes":[{"type":256,"id":7,"name":"#door","plugs":[]}]}})", nullptr));
        ASSERT_TRUE(scenario.Load(document, nullptr));
        real.SetScenarioBoard(scenario.GetScenarioBoard());
        real.SetRuntimeFolder(builder.GetRuntimeFolder().GetText());
    }
    void TearDown() override {
        // The interpreter is a member of this fixture, so the global pointer must be cleared
        // before the object dies.
        Interpreter = nullptr;
        BuildFixture::TearDown();
    }

    PInterpreter language;
    RoleMeasure measure;
    PScenarioView scenario;
    // Being the last member, it is destroyed first, before the scenario whose board it was given.
    PBuilder real{project, host, switches};
};

TEST_F(RoleItemTest, RolesBuildThroughTheBuildersOwnCompiler) {
    ASSERT_TRUE(Open(GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})", Roles("quit"))));
    EXPECT_TRUE(real.BuildGame(Jobs(), BUILD_PARAMS::kDebug, "", nullptr)) << LastLine();
    EXPECT_TRUE(OsExists("Game/BINARIES/Tiny/Content/Game.dat"));
    for (const std::string& line : host.lines)
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(RoleItemTest, ABrokenScriptFailsTheBuildWithItsLine) {
    ASSERT_TRUE(Open(
        GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})", Roles(R"(quit\r\nfoo bar)"))));
    EXPECT_FALSE(real.BuildGame(Jobs(), BUILD_PARAMS::kDebug, "", nullptr));
    EXPECT_TRUE(host.Logged("ERROR: instruction not valid at line 1\r\n\tfoo bar"));
    EXPECT_TRUE(host.Logged("ERROR: R_B is not valid"));
    EXPECT_FALSE(OsExists("Game/BINARIES/Tiny/Content/Game.dat"));
}

TEST_F(RoleItemTest, WithoutAScenarioANamedPuzzleFailsTheRole) {
    ASSERT_TRUE(Open(
        GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})", Roles("quit"), R"({})")));
    EXPECT_FALSE(real.BuildGame(Jobs(), BUILD_PARAMS::kDebug, "", nullptr));
    // The Puzzle condition or the script, whichever the order writes first.
    EXPECT_TRUE(
        host.Logged("ERROR: #door was not found") ||
        host.Logged("ERROR: #door was not found\r\n\tif resolved #door\r\n\tquit\r\n\tend"));
    // R_A is the role that fails because both its condition and its script name #door, while R_B
    // only quits.
    EXPECT_TRUE(host.Logged("ERROR: R_A is not valid"));
}
