/*
 * Checks the search through all code of a project. BuildCodeIndex collects the scripts and text
 * properties as items, and FindInCode then fills the index's results with hits that point back at
 * those items, so the index has to be built first and kept while results are read. The fixture
 * opens a copied project and lends it a set of scenario boxes for the length of each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonObj.h"
#include "project/PProjectModel.h"
#include "script/FINDCODE.h"
#include "script/TwoBoxes.h"

namespace {

// The project of tests/data/script/FindCode.varnok, whose assets lack members
// or hold them in other types here and there.
class FindCodeTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        std::ifstream file(TestDataPath("script/FindCode.varnok"), std::ios::binary);
        MakeFolder("Demo");
        MakeFile("Demo/Demo.varnok", {std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
        project.SetScenarioScripts(&boxes);
    }
    // The project gives up its pointer to the boxes before it is closed, and the tree goes last.
    void TearDown() override {
        project.SetScenarioScripts(nullptr);
        project.CloseProject();
        TempTree::TearDown();
    }
    // The whole document as text, so that a change anywhere in it shows in one comparison.
    std::string Document() const { return project.GetProjectDocument().ToText(0).GetText(); }

    // Declared before project so that the boxes are destroyed after it, as the project is given
    // their address.
    TwoBoxes boxes;
    PProjectModel project;
    FINDCODE index;
};

TEST_F(FindCodeTest, SearchingLeavesTheDocumentAsItWas) {
    // Taken before the index is built, because reading assets with absent or mistyped members must
    // not add or convert them.
    const std::string before = Document();
    BuildCodeIndex(project, index);
    EXPECT_GT(FindInCode(SString("aa"), index), 0);
    EXPECT_EQ(Document(), before);
}

TEST_F(FindCodeTest, ItemsInIndexOrder) {
    BuildCodeIndex(project, index);
    std::vector<std::string> texts;
    for (const auto& item : index.items)
        texts.emplace_back(item->text.GetText());
    // Empty scripts keep their place as items. The indices below count them: entry 7 is "aa here",
    // 8 is "show aa", 9 is "AA hook" and 11 is the text that begins with a tab.
    const std::vector<std::string> expected = {
        "set aa 1\r\n\tsay \"AAAA\"", "aa in", "", "", "leave AA",
        // Roles: the box's script, then its string parameters; a box without
        // "script" gives an empty item.
        "walk aa", "", "aa here",
        // Scenes, objects, dialogs.
        "show aa", "AA hook", "aa face", "\twalk aa\t now\r\nquit", "aa said", "aa enter"};
    EXPECT_EQ(texts, expected);
    // Item 7 is a string parameter of a role box: the label names the parameter, and textProperty
    // marks it as a property instead of a script.
    EXPECT_STREQ(index.items[7]->label.GetText(), "target");
    EXPECT_EQ(index.items[7]->roleBoxType, 3);
    EXPECT_TRUE(index.items[7]->textProperty);
    EXPECT_EQ(index.items[8]->timelineId, 2);
    EXPECT_EQ(index.items[8]->time, 5);
    EXPECT_STREQ(index.items[9]->uid.GetText(), "O_KEY");
    EXPECT_STREQ(index.items[9]->label.GetText(), "Attach to");
    EXPECT_EQ(index.items[11]->sentenceId, 2);
}

// Hits do not overlap, as the search goes on behind the last one: "AA" in "aaaa" is found at 0 and
// 2, but in "aaa" only at 0, since a single letter is left. An empty search text finds nothing.
TEST_F(FindCodeTest, HitsAreFoundWithoutRegardToCase) {
    struct CASE {
        const char* item;
        const char* text;
        std::vector<int> positions;
    } cases[] = {
        {"aaaa", "AA", {0, 2}}, {"xAbx", "ab", {1}}, {"aaa", "aa", {0}},
        {"abc", "", {}},        {"", "a", {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " / " + c.text);
        // A fresh index for each case, so that its results hold the hits of this one item.
        FINDCODE one;
        FINDCODE_ITEM item;
        item.text = c.item;
        one.AddItem(item);
        const int found = FindInCode(SString(c.text), one);
        std::vector<int> positions;
        for (const FINDCODE_RESULT& result : one.results) {
            positions.push_back(result.position);
            EXPECT_EQ(result.length, int(std::string(c.text).size()));
        }
        EXPECT_EQ(found, int(c.positions.size()));
        EXPECT_EQ(positions, c.positions);
    }
}

TEST_F(FindCodeTest, PropertyHitsCarryNoPosition) {
    BuildCodeIndex(project, index);
    FindInCode(SString("aa said"), index);
    ASSERT_EQ(index.results.size(), 1u);
    // The text matches from its first letter, yet position is -1 and length 0 instead of 0 and 7,
    // so a reader of results must not use them as a range.
    EXPECT_EQ(index.results[0].position, -1);
    EXPECT_EQ(index.results[0].length, 0);
    EXPECT_STREQ(index.results[0].item->label.GetText(), "onSay");
}

} // namespace
