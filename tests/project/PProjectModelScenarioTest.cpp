/*
 * Tests the renaming of a scenario reference such as "#Door" throughout a project. Each test opens
 * the same fixture, calls RenameScenarioReference and compares scripts, box values and cell links
 * in the document, along with the calls the project recorded. Two kinds of matching are covered: a
 * value is replaced when it equals the old name as a whole, and a script has the name replaced
 * word by word outside strings and comments. Editors are closed and the project is marked as
 * modified only if something changed.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "core/formats/SJsonArray.h"

namespace {

using Calls = std::vector<std::string>;

class ScenarioRenaming : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on an open project.
        ASSERT_TRUE(OpenFixture("Scenario.varnok"));
    }
    // The whole document as text, so that comparing before and after reveals any added member as
    // well as changed values.
    std::string DocumentText() { return project.GetProjectDocument().ToString(0).GetText(); }
    SString Init() { return project.GetScriptsJson()->GetString("init"); }
    SJsonObj* FirstBox() {
        return project.FindAsset("R_GUARD")
            ->GetObj("graph")
            ->GetObj("board")
            ->GetArray("boxes")
            ->GetObjAt(0);
    }
    // Reaches only into the first placed object of S_HALL; grid and cell are indexes from 0 and
    // must exist.
    SJsonObj* Cell(int grid, int cell) {
        return project.FindAsset("S_HALL")
            ->GetArray("objects")
            ->GetObjAt(0)
            ->GetArray("grids")
            ->GetObjAt(grid)
            ->GetArray("cells")
            ->GetObjAt(cell);
    }
};

// Renaming in the whole fixture changes the init script, the role's box values
// and scripts, the cells of the placed object's grids and the deep dialog values,
// and nothing else: the saved file is the expected one byte for byte.
TEST_F(ScenarioRenaming, SavedProjectHasEveryReferenceRenamed) {
    project.RenameScenarioReference("#Door", "#Gate");
    // The scenario page's boxes are asked first, because their answer helps decide whether the two
    // later calls happen at all.
    EXPECT_EQ(project.TakeCalls(), (Calls{"RenameBoxScriptReferences #Door #Gate",
                                          "CloseAssetEditors 1", "OnModifiedChanged 1"}));
    ASSERT_TRUE(project.SaveProject());
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"), ReadFixture("ScenarioRenamed.varnok"));
}

TEST_F(ScenarioRenaming, WordsAndValuesMatchWithoutRegardToCase) {
    project.RenameScenarioReference("#Door", "#Gate");
    // Only the first #Door is a free-standing word. The others sit in a comment or a string, or
    // are part of a longer word: #Doorway, #Door# and x#Door.
    EXPECT_STREQ(Init().GetText(),
                 "if (#Gate) x = 1; // #Door\r\nsay(\"#Door\"); #Doorway = #Door#; "
                 "x#Door = 2;");
    SJsonObj* box = FirstBox();
    EXPECT_STREQ(box->GetString("puzzle").GetText(), "#Gate");
    EXPECT_STREQ(box->GetString("Puzzle").GetText(), "#Door") << "keys compare exactly";
    EXPECT_STREQ(box->GetString("script").GetText(), "if (#Gate) #Gate.close(); // #Door");
    EXPECT_STREQ(box->GetArray("plugs")->GetObjAt(0)->GetString("resolved").GetText(), "#Gate");
    EXPECT_STREQ(Cell(0, 0)->GetObj("linkUse")->GetString("puzzle").GetText(), "#Gate");
    // A link value must match as a whole, so #Doorway stays.
    EXPECT_STREQ(Cell(0, 0)->GetObj("linkSelObj")->GetString("puzzle").GetText(), "#Doorway");
    // The value equals the old name, but "linkEnter" is not among the links that are renamed.
    EXPECT_STREQ(Cell(0, 0)->GetObj("linkEnter")->GetString("puzzle").GetText(), "#Door");
    EXPECT_STREQ(Cell(1, 0)->GetObj("linkDetach")->GetString("puzzle").GetText(), "#Gate");
}

TEST_F(ScenarioRenaming, CaseOnlyRenameRewritesTheReferences) {
    // Matching ignores case, but the check for equal names must not, or this rename would be
    // dropped as no change.
    project.RenameScenarioReference("#Door", "#door");
    EXPECT_STREQ(FirstBox()->GetString("puzzle").GetText(), "#door");
    EXPECT_STREQ(FirstBox()->GetString("script").GetText(), "if (#door) #door.close(); // #Door");
    EXPECT_STREQ(Init().Left(10).GetText(), "if (#door)");
    EXPECT_EQ(project.CallsOf("OnModifiedChanged"), Calls{"OnModifiedChanged 1"});
}

TEST_F(ScenarioRenaming, BadOrEqualNamesChangeNothing) {
    std::string before = DocumentText();
    // Both names need a leading # with a valid word after it, and they must differ. Null and empty
    // names are refused as well.
    const char* pairs[][2] = {
        {"#Door", "Gate"}, {"Door", "#Gate"}, {"#Door", "#Door"}, {"#Door", "#Ga te"},
        {"#", "#Gate"},    {"#Door", ""},     {nullptr, "#Gate"}, {"#Door", nullptr},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair[0] ? pair[0] : "null") + " -> " +
                     (pair[1] ? pair[1] : "null"));
        project.RenameScenarioReference(pair[0], pair[1]);
        EXPECT_EQ(DocumentText(), before);
        // Bad names are turned away before the scenario page's boxes are even asked.
        EXPECT_TRUE(project.TakeCalls().empty());
    }
}

TEST_F(ScenarioRenaming, WithoutReferencesNoEditorClosesAndNothingIsMarked) {
    std::string before = DocumentText();
    project.RenameScenarioReference("#Window", "#Gate");
    EXPECT_EQ(project.TakeCalls(), Calls{"RenameBoxScriptReferences #Window #Gate"});
    EXPECT_EQ(DocumentText(), before) << "no container is made on the way";
    EXPECT_FALSE(project.IsModified());

    // A change in the scenario page's boxes alone is a change.
    project.boxScriptsChange = true;
    project.RenameScenarioReference("#Window", "#Gate");
    EXPECT_EQ(project.TakeCalls(), (Calls{"RenameBoxScriptReferences #Window #Gate",
                                          "CloseAssetEditors 1", "OnModifiedChanged 1"}));
}

// Cells live in the grids of the placed objects, and the walk makes no member.
TEST_F(ScenarioRenaming, CellLinksOfPlacedObjectsAreRenamedAndNothingIsAdded) {
    SJsonObj* yard = project.FindAsset("S_YARD");
    // Parsing replaces the fixture scene's content. The second cell is empty on purpose: a walk
    // that creates missing links would show up there.
    ASSERT_TRUE(yard->Parse(R"({"uid":"S_YARD","sid":4,"objects":[{"uid":"O_KEY","grids":[
        {"cells":[{"linkUse":{"puzzle":"#box1"}},{}]}]}]})",
                            nullptr));
    std::string before = yard->ToString(0).GetText();
    project.RenameScenarioReference("#box1", "#box2");
    SJsonObj* cell = yard->GetArray("objects")
                         ->GetObjAt(0)
                         ->GetArray("grids")
                         ->GetObjAt(0)
                         ->GetArray("cells")
                         ->GetObjAt(0);
    EXPECT_STREQ(cell->GetObj("linkUse")->GetString("puzzle").GetText(), "#box2");
    std::string expected = before;
    // Exactly one place may differ; 5 is the length of "#box1".
    expected.replace(expected.find("#box1"), 5, "#box2");
    EXPECT_EQ(yard->ToString(0).GetText(), expected);
    EXPECT_EQ(yard->GetCount(), 3) << "the scene gains no member";
}

TEST_F(ScenarioRenaming, BoxScriptsUseTheSameWordReplacement) {
    struct CASE {
        const char* script;
        const char* renamed;
        // The return value, true only if at least one word was replaced. The script is changed in
        // place.
        bool replaced;
    } cases[] = {
        {"#Door.open();", "#Gate.open();", true},
        {"a=#DOOR;b=#door", "a=#Gate;b=#Gate", true},
        {"\"#Door\" // #Door", "\"#Door\" // #Door", false},
        {"#Door_2 #Door2 #Door# _#Door", "#Door_2 #Door2 #Door# _#Door", false},
        {"(#Door)", "(#Gate)", true},
        {"", "", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.script);
        SString script(c.script);
        // Has to run before the text is compared, since it edits the string passed in.
        EXPECT_EQ(PProjectModel::ReplaceBoxReference(script, "#Door", "#Gate"), c.replaced);
        EXPECT_STREQ(script.GetText(), c.renamed);
    }
}

} // namespace
