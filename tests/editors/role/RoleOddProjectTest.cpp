/*
 * Runs the choice lists and the sheet over a project full of members with unexpected types and
 * shapes. The fixture reuses the window, grid and sheet of RoleSheetTest, replaces the open
 * project with the odd one and makes a PRoleChoices over the same project object. Two tests
 * compare list contents, one adds a very deep dialog and checks that the walk reaches its end, and
 * the last checks that showing sheets does not change the project document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/role/PRoleChoices.h"
#include "editors/role/ROLE_ROW.h"
#include "editors/role/RoleSheetTest.h"
#include "roles/RoleTypes.h"

namespace {

using Strings = std::vector<std::string>;

// Also the id of the deepest sentence. The depth test writes that id as text, "1000" and "1000:
// d1000", so those strings must follow a change here.
constexpr int kDeepLevels = 1000;

} // namespace

// tests/data/role/Odd.varnok: members of the wrong types, more than eight grids,
// a path that is no object, clones of themselves and of nothing, ids of any size
// and type, tags of any bytes.
class RoleOddProjectTest : public RoleSheetTest {
protected:
    // The base set-up goes first because it makes the shell and the grid. OpenFixture then closes
    // the project opened there and puts the odd one in its place.
    void SetUp() override {
        RoleSheetTest::SetUp();
        OpenFixture("role/Odd.varnok");
        choices = std::make_unique<PRoleChoices>(shell->project);
    }
    // Gives the dialog a chain of sentences too deep for a file to hold.
    void MakeDeepDialog(const char* name) {
        SJsonObj* dialog = shell->project.FindAsset(name);
        ASSERT_NE(dialog, nullptr);
        // The chain starts in the dialog's existing top array, beside the sentences the file
        // already gives it, so later counts are the old count plus kDeepLevels.
        SJsonArray* level = dialog->GetObj("dialog")->GetObj("sentence")->GetArray("sentences");
        for (int id = 1; id <= kDeepLevels; id++) {
            SJsonObj* sentence = level->AddObj(-1);
            sentence->SetInt("id", id);
            sentence->GetObj("text")->SetString("en", ("d" + std::to_string(id)).c_str());
            // The next sentence goes inside the one just added, so the depth grows by one with
            // every id.
            level = sentence->GetArray("sentences");
        }
    }

    std::unique_ptr<PRoleChoices> choices;
};

TEST_F(RoleOddProjectTest, ListsTakeWhatHasTheirShapeAndSkipTheRest) {
    // The blank entry comes first, then g0 to g7: nine texts, with the grids after the eighth left
    // out.
    Strings eightGrids = {""};
    for (int i = 0; i < 8; i++)
        eightGrids.push_back("g" + std::to_string(i));
    // The lists are stored as functions so that they run inside the loop, under the trace that
    // names their case. Every expected list begins with the blank entry, so a source with nothing
    // usable gives {""} and not an empty array.
    const struct {
        const char* name;
        std::function<SStringArray()> list;
        Strings expected;
    } cases[] = {
        {"eight grids of an item", [&] { return choices->ListCells("S_ODD", "O_SELF", false); },
         eightGrids},
        {"eight grids of every item", [&] { return choices->ListCells("S_ODD", "", false); },
         eightGrids},
        {"paths up to one that is no object",
         [&] { return choices->ListSpots("S_ODD", "O_SELF"); },
         {"", "p0"}},
        {"an object that clones itself",
         [&] { return choices->ListAnims("O_SELF"); },
         {"", "SELFIE"}},
        {"an object that clones nothing", [&] { return choices->ListAnims("O_LOST"); }, {""}},
        {"an object of the wrong shape", [&] { return choices->ListAnims("O_FLAT"); }, {""}},
        {"sub-objects with names of the wrong type",
         [&] { return choices->ListSubObjects("O_SELF"); },
         {"", "ANY", "NONE", "s", "s"}},
        {"doors that are no array", [&] { return choices->ListDoors("S_ODD", kFillTags); }, {""}},
        {"labels of mixed types", [&] { return choices->ListLabels("S_ODD", 0); }, {"", "l"}},
        {"a shot without a name", [&] { return choices->ListShots("S_ODD"); }, {""}},
        {"timelines that are text", [&] { return choices->ListTimelines("S_ODD"); }, {""}},
        {"stills whose tags are no array",
         [&] { return choices->ListStills("S_ODD", kFillTags); },
         {"", "s"}},
        {"objects of a scene, tags of wrong types",
         [&] { return choices->ListObjects("S_ODD", kFillTags); },
         {"", "O_FLAT", "O_SELF", "P_ODD", "@self"}},
        {"a scene whose scene member is a number",
         [&] { return choices->ListObjects("S_EMPTY", 0); },
         {"", "P_ODD"}},
        {"players whose tags are text",
         [&] { return choices->ListPlayers(kFillTags); },
         {"", "P_ODD"}},
        {"scene tags of any bytes",
         [&] { return choices->ListScenes(kFillTags); },
         {"", "S_EMPTY", "S_ODD", "@\xFF\x01x"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(Texts(each.list()), each.expected);
    }
}

TEST_F(RoleOddProjectTest, SentenceIdsOfAnySizeAndType) {
    const Strings entries = {
        "", "7", "1215752191: huge", "8: linebreak", "-1: minus", "6: " + std::string(80, 'x')};
    // 99999999999 cut to 32 bits is 1215752191 (less 23 times 4294967296), which is the id of the
    // "huge" sentence. The shown text must stay 99999999999, so a wrapped id must not find that
    // sentence. Ids without a sentence, such as 5, are shown as they were given; 7 has a sentence
    // but no text, so it stands without a colon.
    const struct {
        const char* value;
        const char* shown;
    } cases[] = {
        {"99999999999", "99999999999"},
        {"1215752191", "1215752191: huge"},
        {"5", "5"},
        {"2", "2"},
        {"-1", "-1: minus"},
        {"7", "7"},
        {"$line", "$line"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.value);
        SString shown;
        // The entries are the same for every value; just the out parameter shown depends on it.
        EXPECT_EQ(Texts(choices->ListSentences("D_IDS", false, each.value, 0, shown)), entries);
        EXPECT_STREQ(shown.GetText(), each.shown);
    }
    SString shown;
    EXPECT_EQ(Texts(choices->ListSentences("D_IDS", true, "", 0, shown)), Strings{""});
}

TEST_F(RoleOddProjectTest, SentenceTreesOfAThousandLevels) {
    SString shown;
    // Counts include the blank first entry.
    EXPECT_EQ(choices->ListSentences("D_DEEP", false, "", 0, shown).GetCount(), 201);
    EXPECT_EQ(choices->ListSentences("D_DEEP", true, "", 0, shown).GetCount(), 101);
    MakeDeepDialog("D_DEEP");
    // The value names the innermost sentence, so its text in shown proves that the walk got to the
    // bottom and the count proves that no level was dropped.
    EXPECT_EQ(choices->ListSentences("D_DEEP", false, "1000", 0, shown).GetCount(),
              201 + kDeepLevels);
    EXPECT_STREQ(shown.GetText(), "1000: d1000");
}

TEST_F(RoleOddProjectTest, EverySheetLeavesTheDocumentAsItWas) {
    MakeDeepDialog("D_DEEP");
    // Taken after MakeDeepDialog, which changes the document itself; an earlier copy would differ
    // whatever the sheets do.
    const SString before = shell->project.GetProjectDocument().ToString(0);
    for (const char* scene : {"S_ODD", "S_EMPTY", "S_NONE", "$s", ""}) {
        SCOPED_TRACE(scene);
        for (const ROLE_TYPE& type : GetRoleTypes()) {
            PRoleBox* node = Node(type.id, "Same", {});
            // The same keys are tried on every type, so the results of SetParam are not checked
            // here, unlike those of the parameters passed to Node.
            for (const char* key : {"scene", "scene2", "curScene"})
                node->SetParam(key, scene);
            // The three scenes that begin with S get the object that clones itself and the deep
            // dialog; "$s" and the empty text get O_LOST and D_IDS. Reading scene[0] of the empty
            // text is fine, as it yields the terminator.
            for (const char* key : {"obj", "obj2", "light", "replace"})
                node->SetParam(key, scene[0] == 'S' ? "O_SELF" : "O_LOST");
            node->SetParam("dialog", scene[0] == 'S' ? "D_DEEP" : "D_IDS");
            for (const char* key : {"sentence", "sentence2", "choice", "said"})
                node->SetParam(key, "99999999999");
            // The same node twice makes a selection of two whose values agree, so this goes
            // through a multiple selection without mixed values.
            Select({node, node});
        }
    }
    EXPECT_STREQ(shell->project.GetProjectDocument().ToString(0).GetText(), before.GetText());
}
