/*
 * Tests the choice lists that the role editor's sheet offers and the fillers that put them into
 * rows. The first two tests call PRoleChoices directly on the fixture's open project and compare
 * whole lists, order included. The later ones go through the sheet: Select builds the rows of some
 * nodes, a filler adds or refreshes a row, and ReadSheet or Row reads it back. Where a filler
 * takes flags, kFillCreate adds a row and 0 refreshes the row already there, so a refresh needs a
 * selection's rows first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "editors/role/PRoleChoices.h"
#include "editors/role/ROLE_ROW.h"
#include "editors/role/RoleSheetTest.h"
#include "roles/RoleTypes.h"

namespace {

using Strings = std::vector<std::string>;

} // namespace

class PRoleChoicesTest : public RoleSheetTest {
protected:
    // Builds the provider on the first call and returns the same one for the rest of the test.
    // gtest makes a new fixture object for each test, so no provider is carried over to another
    // project.
    PRoleChoices& Choices() {
        if (!m_choices) m_choices = std::make_unique<PRoleChoices>(shell->project);
        return *m_choices;
    }
    // A filler's row made alone under a heading, for one node of the type.
    SHEET_ROW Made(int type, const std::function<void()>& add) {
        Select({Node(type, "N")});
        // Select has already filled the grid with the node's own rows, so they are cleared to
        // leave the filler's row as the single one read back.
        grid->Clear();
        sheet->AddHeading("N");
        add();
        const std::vector<SHEET_ROW> rows = ReadSheet();
        // This has to be an EXPECT, because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one. A wrong count is reported and the caller
        // goes on with the first row, or a blank one if there is none.
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? SHEET_ROW{} : rows.front();
    }

private:
    std::unique_ptr<PRoleChoices> m_choices;
};

// Entries keep a fixed order: a blank, keywords such as ANY or BACK, names sorted with capitals
// before small letters, then tags. The tags are a block of their own, since '@' would sort ahead
// of the letters.
TEST_F(PRoleChoicesTest, ListsFollowTheirContext) {
    const SString none;
    // An empty context widens a list to the whole project, while an unknown name leaves just the
    // blank. Without a scene the object no longer narrows the cells: O_KEY gives gate and porch in
    // S_YARD, but bench and rug join them when the scene is empty. One object's sub-objects keep
    // duplicates (ring twice), whereas the list over all objects names ring once.
    const struct {
        const char* name;
        // Called inside the loop, not while the table is built, so a failure within it is reported
        // under the case's name.
        std::function<SStringArray()> list;
        Strings expected;
    } cases[] = {
        {"animations of every object and player",
         [&] { return Choices().ListAnims(""); },
         {"", "GLOW", "IDLE", "RUN", "SPIN", "WALK"}},
        {"animations of an object",
         [&] { return Choices().ListAnims("O_KEY"); },
         {"", "IDLE", "WALK"}},
        {"animations of the object a clone shows",
         [&] { return Choices().ListAnims("O_LAMP"); },
         {"", "IDLE", "WALK"}},
        {"a clone of an unknown object", [&] { return Choices().ListAnims("O_ODD"); }, {""}},
        {"an object name no asset bears", [&] { return Choices().ListAnims("O_GONE"); }, {""}},
        {"a player is no object context",
         [&] { return Choices().ListAnims("P_HERO"); },
         {"", "GLOW", "IDLE", "RUN", "SPIN", "WALK"}},
        {"cells of every item of a scene",
         [&] { return Choices().ListCells("S_YARD", "", false); },
         {"", "bench", "gate", "porch"}},
        {"cells of one item",
         [&] { return Choices().ListCells("S_YARD", "O_KEY", false); },
         {"", "gate", "porch"}},
        {"event cells of one item",
         [&] { return Choices().ListCells("S_YARD", "O_KEY", true); },
         {"", "CELL", "porch"}},
        {"cells of an item the scene does not place",
         [&] { return Choices().ListCells("S_HALL", "O_KEY", false); },
         {""}},
        {"cells of every scene",
         [&] { return Choices().ListCells("", "O_KEY", false); },
         {"", "CELL", "bench", "gate", "porch", "rug"}},
        {"cells of a scene no asset bears",
         [&] { return Choices().ListCells("S_GONE", "", false); },
         {""}},
        {"spots of one item", [&] { return Choices().ListSpots("S_YARD", "O_KEY"); }, {"", "well"}},
        {"spots without an object",
         [&] { return Choices().ListSpots("S_YARD", ""); },
         {"", "SPOT", "corner", "well"}},
        {"doors of a scene",
         [&] { return Choices().ListDoors("S_HALL", kFillCreate); },
         {"", "arch"}},
        {"doors of every scene, with tags",
         [&] { return Choices().ListDoors("", kFillTags); },
         {"", "arch", "gate", "@exit"}},
        {"labels of a scene, with the labels' tags",
         [&] { return Choices().ListLabels("S_HALL", kFillTags); },
         {"", "plaque", "@notice"}},
        {"shots of a scene", [&] { return Choices().ListShots("S_YARD"); }, {"", "wide"}},
        {"stills of every scene, with tags",
         [&] { return Choices().ListStills("", kFillTags); },
         {"", "portrait", "sky", "@blue"}},
        {"timelines of every scene",
         [&] { return Choices().ListTimelines(""); },
         {"", "dawn", "dusk"}},
        {"timelines of a scene", [&] { return Choices().ListTimelines("S_HALL"); }, {"", "dusk"}},
        {"objects of a scene",
         [&] { return Choices().ListObjects("S_HALL", kFillCreate); },
         {"", "O_LAMP", "P_HERO", "P_SIDE"}},
        {"objects with ANY and NONE and tags",
         [&] { return Choices().ListObjects("S_YARD", kFillAny | kFillNone | kFillTags); },
         {"", "ANY", "NONE", "O_KEY", "P_HERO", "P_SIDE", "@metal", "@shiny"}},
        {"objects with NONE",
         [&] { return Choices().ListObjects("S_HALL", kFillNone); },
         {"", "NONE", "O_LAMP", "P_HERO", "P_SIDE"}},
        {"players with DUMP",
         [&] { return Choices().ListPlayers(kFillDump); },
         {"", "DUMP", "P_HERO", "P_SIDE"}},
        {"scenes with BACK and no tags",
         [&] { return Choices().ListScenes(kFillBack); },
         {"", "BACK", "S_HALL", "S_YARD"}},
        {"dialogs with tags",
         [&] { return Choices().ListDialogs(kFillTags); },
         {"", "D_TALK", "@chat"}},
        {"sub-objects of an object, twice named twice",
         [&] { return Choices().ListSubObjects("O_KEY"); },
         {"", "ANY", "NONE", "blade", "ring", "ring"}},
        {"sub-objects of every object",
         [&] { return Choices().ListSubObjects(""); },
         {"", "ANY", "NONE", "blade", "ring", "wick"}},
        {"sequences start their box", [&] { return Choices().ListSequences(); }, {"", "#Intro"}},
        {"songs", [&] { return Choices().ListSongs(); }, {"", "theme"}},
        {"cinematics", [&] { return Choices().ListCinematics(); }, {"", "C_INTRO"}},
        {"roles", [&] { return Choices().ListRoles(); }, {"", "R_GUARD"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(Texts(each.list()), each.expected);
    }
}

// ListSentences returns the entries and also sets its last argument to the entry whose id is the
// value, or to the value itself if no entry matches. So "2" gives "2: Hello", but with choicesOnly
// sentence 2 is not listed and "2" stays as it is.
TEST_F(PRoleChoicesTest, SentencesShowTheEntryOfTheirId) {
    const Strings sentences = {"", "4", "3: Byenow", "2: Hello"};
    const struct {
        const char* dialog;
        bool choicesOnly;
        // Passed as text, so variables and oversized numbers can be tried too. 4294967298 is 2^32
        // + 2: cut to 32 bits it would turn into 2 and show "2: Hello", so it must come back as
        // given.
        const char* value;
        Strings expected;
        const char* shown;
    } cases[] = {
        {"D_TALK", false, "2", sentences, "2: Hello"},
        {"D_TALK", false, "4", sentences, "4"},
        {"D_TALK", true, "3", {"", "4", "3: Byenow"}, "3: Byenow"},
        {"D_TALK", true, "2", {"", "4", "3: Byenow"}, "2"},
        {"D_TALK", false, "0", sentences, "0"},
        {"D_TALK", false, "1", sentences, "1"},
        {"D_TALK", false, "99999999999", sentences, "99999999999"},
        {"D_TALK", false, "4294967298", sentences, "4294967298"},
        {"D_TALK", false, "-1", sentences, "-1"},
        {"D_TALK", false, "$x", sentences, "$x"},
        {"", false, "2", {""}, "2"},
        {"S_YARD", false, "2", {""}, "2"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.dialog) + " " + each.value);
        // Declared afresh in each pass, so text left by an earlier case cannot satisfy the check.
        SString shown;
        EXPECT_EQ(
            Texts(Choices().ListSentences(each.dialog, each.choicesOnly, each.value, 0, shown)),
            each.expected);
        EXPECT_STREQ(shown.GetText(), each.shown);
    }
    SString shown;
    EXPECT_EQ(Texts(Choices().ListSentences("D_TALK", true, "", kFillTags, shown)),
              (Strings{"", "4", "3: Byenow", "@chat", "@greet"}));
}

// A row is stricter than ListSentences, which hands an unlisted id back unchanged: 7 is not among
// the row's choices, so it shows blank. A variable is appended to the choices instead, which lets
// $line stay selected.
TEST_F(PRoleChoicesTest, SentenceRowShowsItsEntryAndKeepsOtherValues) {
    const struct {
        const char* value;
        const char* shown;
        Strings choices;
    } cases[] = {
        {"3", "3: Byenow", {"", "4", "3: Byenow", "2: Hello"}},
        {"7", "", {"", "4", "3: Byenow", "2: Hello"}},
        {"$line", "$line", {"", "4", "3: Byenow", "2: Hello", "$line"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.value);
        // The dialog is set together with the sentence because it supplies the sentence list;
        // without one the list is a lone blank.
        Select({Node(kRoleActionTalk, "T", {{"dialog", "D_TALK"}, {"sentence", each.value}})});
        EXPECT_EQ(Row("sentence").value, each.shown);
        EXPECT_EQ(Row("sentence").choices, each.choices);
    }
}

// These fillers need a selection of one type. With two types they return an empty string and add
// no row, even when kFillCreate is given.
TEST_F(PRoleChoicesTest, FillersOfOneTypeAddNothingForTwoTypes) {
    Select({Node(kRoleActionAnim, "A"), Node(kRoleActionWalk, "A")});
    grid->Clear();
    sheet->AddHeading("A");
    const std::vector<std::function<SString()>> fillers = {
        [&] { return sheet->AddAnimRow("", "IDLE", kFillCreate); },
        [&] { return sheet->AddSceneRow("S_YARD", kFillCreate | kFillTags); },
        [&] { return sheet->AddSongRow("theme"); },
        [&] { return sheet->AddPuzzleRow(kRuleSameType, "#Attic"); },
        [&] { return sheet->AddSentenceRow("D_TALK", "2", false, nullptr, nullptr, kFillCreate); },
    };
    for (const auto& filler : fillers)
        EXPECT_STREQ(filler().GetText(), "");
    // Headings do not count as rows here, so an empty result means that none of the fillers added
    // one.
    EXPECT_TRUE(ReadSheet().empty());
    // Both nodes are actions, so the category rule is met where the type rule was not. The
    // returned string is empty all the same; the value is found in the row.
    EXPECT_STREQ(sheet->AddPuzzleRow(kRuleSameCategory, "#Attic").GetText(), "");
    ASSERT_EQ(ReadSheet().size(), 1u);
    EXPECT_EQ(Row("puzzle").value, "#Attic");
    // The row belongs to no single type, so its data is 0. A row made for one type holds that
    // type, as the cell row in the next test does.
    EXPECT_EQ(Row("puzzle").data, 0);
}

// Null stands for the filler's default: the cell row gets the key "cell" beside the given label
// "To cell", and the sub-object row gets the label "Sub-object".
TEST_F(PRoleChoicesTest, FillerDefaultsAndGivenKeys) {
    const SHEET_ROW cell = Made(kRoleActionWalk, [&] {
        sheet->AddCellRow("S_YARD", "", "porch", false, kFillCreate, "To cell", nullptr);
    });
    EXPECT_EQ(cell.key, "cell");
    EXPECT_EQ(cell.label, "To cell");
    EXPECT_EQ(cell.value, "porch");
    EXPECT_EQ(cell.data, kRoleActionWalk);
    EXPECT_TRUE(cell.variable);
    const SHEET_ROW sub =
        Made(kRoleEventUse, [&] { sheet->AddSubObjectRow("O_KEY", "ring", kFillCreate, nullptr); });
    EXPECT_EQ(sub.key, "sub");
    EXPECT_EQ(sub.label, "Sub-object");
    EXPECT_EQ(sub.value, "ring");
}

TEST_F(PRoleChoicesTest, RefreshKeepsOrEmptiesTheValue) {
    Select({Node(kRoleActionAnim, "A", {{"obj", "O_KEY"}, {"anim", "IDLE"}})});
    // With merge flag 0 a refresh replaces the row's choices, so the full list can return after
    // the O_ODD case has cut it down to a blank.
    sheet->SetMergeFlag(0);
    const struct {
        const char* object;
        const char* value;
        const char* kept;
        Strings choices;
    } cases[] = {
        {"O_LAMP", "IDLE", "IDLE", {"", "IDLE", "WALK"}},
        {"O_ODD", "IDLE", "", {""}},
        {"", "SPIN", "SPIN", {"", "GLOW", "IDLE", "RUN", "SPIN", "WALK"}},
        {"O_KEY", "$a", "$a", {"", "IDLE", "WALK", "$a"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.object);
        // The returned string must agree with the row: a value still offered or a variable is
        // kept, any other is emptied. IDLE survives the change to O_LAMP but not to O_ODD.
        EXPECT_STREQ(sheet->AddAnimRow(each.object, each.value, 0).GetText(), each.kept);
        EXPECT_EQ(Row("anim").value, each.kept);
        EXPECT_EQ(Row("anim").choices, each.choices);
    }
    // No row of the key: the value comes back unchanged.
    EXPECT_STREQ(sheet->AddTimelineRow("S_YARD", "dusk", 0).GetText(), "dusk");
    // Even without a row, this filler returns the entry's text rather than the bare id 3.
    EXPECT_STREQ(sheet->AddSentenceRow("D_TALK", "3", false, nullptr, "nothing", 0).GetText(),
                 "3: Byenow");
}

TEST_F(PRoleChoicesTest, RefreshOfSeveralNodesKeepsTheChoicesAllOffer) {
    Select({Node(kRoleActionWalk, "W"), Node(kRoleActionWalk, "W"), Node(kRoleActionWalk, "W")});
    sheet->SetMergeFlag(0);
    EXPECT_STREQ(sheet->AddCellRow("S_YARD", "", "porch", false, 0).GetText(), "porch");
    EXPECT_EQ(Row("cell").choices, (Strings{"", "bench", "gate", "porch"}));
    // From here each refresh keeps just those choices that the row already has and the new list
    // also offers.
    sheet->SetMergeFlag(1);
    EXPECT_STREQ(sheet->AddCellRow("S_YARD", "O_KEY", "porch", false, 0).GetText(), "porch");
    // The previous call left gate and porch. The event cells are CELL and porch, so porch alone is
    // in both.
    EXPECT_STREQ(sheet->AddCellRow("S_YARD", "O_KEY", "porch", true, 0).GetText(), "porch");
    EXPECT_EQ(Row("cell").choices, (Strings{"", "porch"}));
    // S_HALL offers only rug, which the row no longer has. The blank remains and the value is
    // emptied with it.
    EXPECT_STREQ(sheet->AddCellRow("S_HALL", "", "porch", false, 0).GetText(), "");
    EXPECT_EQ(Row("cell").choices, (Strings{""}));
}

// Filling a sheet must only read the project, so its document is compared as text before and
// after. One node of each role type is shown alone, then all of them together.
TEST_F(PRoleChoicesTest, SheetsLeaveTheDocumentAsItWas) {
    const SString before = shell->project.GetProjectDocument().ToString(0);
    std::vector<PRoleBox*> all;
    for (const ROLE_TYPE& type : GetRoleTypes()) {
        PRoleBox* node = Node(type.id, "Same", {});
        // The first letter picks a fitting asset: scene gets S_YARD, dialog gets D_TALK, and obj
        // and obj2 get O_KEY. Real names make the fillers look up existing assets.
        for (const char* key : {"scene", "obj", "obj2", "dialog"})
            node->SetParam(key, key[0] == 's' ? "S_YARD" : key[0] == 'd' ? "D_TALK" : "O_KEY");
        Select({node});
        all.push_back(node);
    }
    sheet->SetSelection(all);
    sheet->FillSelection(nullptr);
    EXPECT_STREQ(shell->project.GetProjectDocument().ToString(0).GetText(), before.GetText());
    // The vocabulary lists are checked too, since an entry added to them while rows are filled
    // would not show in the document's text.
    EXPECT_EQ(Texts(shell->project.GetVocabulary().booleanNames), (Strings{"", "True", "False"}));
    EXPECT_EQ(Texts(shell->project.GetVocabulary().comparisonOperators),
              (Strings{"==", "!=", "<", "<=", ">", ">="}));
}
