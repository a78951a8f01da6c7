/*
 * Puts the scene questions of PProjectModel to the project that QueriesFixture supplies. Tables of
 * expected answers cover effects, adjustments and roles, and the project is then changed or closed
 * to show which answers rest on the scene and which on the game settings. Several threads also ask
 * at once, with nothing written to the document meanwhile.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "QueriesFixture.h"
#include "core/formats/SJsonArray.h"

namespace {

using SceneSettings = QueriesFixture;

TEST_F(SceneSettings, EffectAndAdjustmentsFallBackToTheGame) {
    // Lambdas without captures turn into plain function pointers, so getters that take an extra
    // index fit the same column as those that do not.
    struct CASE {
        const char* what;
        SString (*get)(const PProjectModel&, const SJsonObj*);
        const char* yard;
        const char* hall;
    } cases[] = {
        {"effect", [](const PProjectModel& p, const SJsonObj* s) { return p.GetSceneEffect(s); },
         "E_FOG", "E_RAIN"},
        {"adjustment",
         [](const PProjectModel& p, const SJsonObj* s) { return p.GetSceneAdjustment(s); }, "Night",
         "Dusk"},
        {"back",
         [](const PProjectModel& p, const SJsonObj* s) { return p.GetSceneBackAdjustment(s); },
         "Night", "Day"},
        {"mask 0",
         [](const PProjectModel& p, const SJsonObj* s) { return p.GetSceneMaskAdjustment(s, 0); },
         "Night", "Dusk"},
        {"mask 1",
         [](const PProjectModel& p, const SJsonObj* s) { return p.GetSceneMaskAdjustment(s, 1); },
         "Mist", "Dusk"},
        {"far 1",
         [](const PProjectModel& p, const SJsonObj* s) { return p.GetSceneFarAdjustment(s, 1); },
         "Night", "Dusk"},
        {"far 3",
         [](const PProjectModel& p, const SJsonObj* s) { return p.GetSceneFarAdjustment(s, 3); },
         "Haze", "Dusk"},
    };
    std::string yardBefore = yard->ToString(0).GetText();
    std::string documentBefore = project.GetProjectDocument().ToString(0).GetText();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(c.get(project, yard).GetText(), c.yard);
        EXPECT_STREQ(c.get(project, hall).GetText(), c.hall);
        EXPECT_STREQ(c.get(project, project.FindAsset("O_KEY")).GetText(), "");
        EXPECT_STREQ(c.get(project, nullptr).GetText(), "");
    }
    EXPECT_EQ(project.GetProjectDocument().ToString(0).GetText(), documentBefore)
        << "the reads make nothing";

    // The game's defaults come only with an open project.
    SJsonObj copy(*yard);
    // The copy must exist before this call, since closing empties the document. Afterwards the
    // effect goes from E_FOG to nothing, so it was the game's, while mask 1 still gives Mist, the
    // scene's own.
    project.CloseProject();
    EXPECT_STREQ(project.GetSceneEffect(&copy).GetText(), "");
    EXPECT_STREQ(project.GetSceneMaskAdjustment(&copy, 1).GetText(), "Mist");
    EXPECT_STREQ(project.GetSceneFarAdjustment(&copy, 0).GetText(), "");
    EXPECT_EQ(copy.ToString(0).GetText(), yardBefore);
}

// The build's workers ask their own scenes while the game settings stay as they are.
TEST_F(SceneSettings, WorkersReadTheGameSettingsTogether) {
    std::vector<std::thread> workers;
    std::vector<int> wrong(4, 0);
    for (int w = 0; w < 4; w++)
        workers.emplace_back([&, w] {
            // Odd workers expect Night from the yard and even ones Dusk from the hall. Each counts
            // into its own slot, read only after the joins, so no lock is needed.
            for (int i = 0; i < 500; i++)
                if (!project.GetSceneAdjustment(w % 2 ? yard : hall)
                         .Equals(w % 2 ? "Night" : "Dusk"))
                    wrong[w]++;
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(SceneSettings, RoleSceneIgnoresTheCaseOfLetters) {
    struct CASE {
        const char* role;
        const char* scene;
    } cases[] = {
        {"r_guard", "S_YARD"}, {"R_GUARD", "S_YARD"}, {"R_HOME", "S_HALL"},
        {"R_NONE", ""},        {"", "S_EMPTY"},       {nullptr, "S_EMPTY"},
    };
    // A null role and an empty one both lead to S_EMPTY, while the unmatched R_NONE gives an empty
    // text.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.role ? c.role : "null");
        EXPECT_STREQ(project.GetRoleScene(c.role).GetText(), c.scene);
    }
}

TEST_F(SceneSettings, ObjectMaxScaleOverEveryScene) {
    EXPECT_EQ(project.GetObjectMaxScale("O_KEY"), 100) << "the yard's 100 ends the walk";
    // With 140 stored here the answer becomes 90, not 140, so the yard no longer settles the walk.
    // An object that is in no scene gives -1.
    yard->GetArray("objects")->GetObjAt(0)->GetArray("depths")->GetObjAt(1)->SetInt("a", 140);
    EXPECT_EQ(project.GetObjectMaxScale("O_KEY"), 90);
    EXPECT_EQ(project.GetObjectMaxScale("O_NOWHERE"), -1);
    project.CloseProject();
    EXPECT_EQ(project.GetObjectMaxScale("O_KEY"), 100) << "no scenes";
}

} // namespace
