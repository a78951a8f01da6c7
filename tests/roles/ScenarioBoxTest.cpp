/*
 * Covers the scenario boxes themselves: loading and saving them, deciding whether one lacks a
 * link, and spreading the resolved and lost marks along links. Boxes come either from JSON text,
 * which also shows how loading corrects names and wrong value types, or from the fixture's AddBox
 * and Link. Marks travel in opposite directions: setting resolved follows links back to the
 * sources, and clearing follows them on to the targets. Both walks must also end on scenarios
 * whose links form a loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScenarioFixture.h"
#include "roles/PBoxPuzzle.h"
#include "roles/ScenarioTypes.h"

namespace {

// start -> #puzzle -> end, as a new project's scenario holds them.
constexpr const char* kChain =
    R"({"type":257,"id":1,"name":"x","plugs":[{"id":2,"type":3,"trgs":[6]}]},)"
    R"({"type":256,"id":5,"name":"puzzle","x":100,"plugs":[{"id":6,"type":2},{"id":7,"type":3,"trgs":[4]}]},)"
    R"({"type":260,"id":3,"name":"fin","x":200,"plugs":[{"id":4,"type":2}]})";

} // namespace

class ScenarioBoxTest : public ScenarioFixture {};

TEST_F(ScenarioBoxTest, EachKindLoadsWithItsClassColoursAndFixedName) {
    struct KIND {
        int type;
        const char* stored;
        const char* loaded;
        uint32_t outline;
        bool fixed;
    };
    // Free names gain a "#" when they lack one, so "door" loads as "#door", but an empty name
    // stays empty. Kinds with a fixed name ignore the stored one: "x" becomes "start" and "either"
    // becomes "or".
    const KIND kinds[] = {
        {256, "door", "#door", 0x573127, false},    {257, "x", "start", 0x285727, true},
        {258, "#seq", "#seq", 0x272857, false},     {260, "exit", "end", 0x285727, true},
        {261, "either", "or", 0x285727, true},      {262, "seq", "#seq", 0x272857, false},
        {256, "", "", 0x573127, false},
    };
    for (const KIND& kind : kinds) {
        SCOPED_TRACE(kind.type);
        ASSERT_TRUE(LoadBoxes(R"({"type":)" + std::to_string(kind.type) + R"(,"id":1,"name":")" +
                              kind.stored + "\"}"));
        PBox* box = Box(0);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetType(), kind.type);
        EXPECT_STREQ(box->name.GetText(), kind.loaded);
        EXPECT_EQ(box->titleColor, kind.outline);
        EXPECT_EQ(box->textColor, 0xE0E0E0u);
        EXPECT_EQ(box->fixedName, kind.fixed);
    }
    std::unique_ptr<PBox> made = PBox::Create(256);
    auto* puzzle = dynamic_cast<PBoxPuzzle*>(made.get());
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->successCount, -1);
    EXPECT_EQ(PBox::Create(259), nullptr);
}

TEST_F(ScenarioBoxTest, UnknownTypesFailTheLoadAndTypeZeroIsAPlainBox) {
    EXPECT_FALSE(LoadBoxes(R"({"type":259,"id":1})"));
    // A failed load leaves the view without a board, not with the boxes read so far.
    EXPECT_EQ(view.board, nullptr);
    // 1025 is 0x401, an id the role types use; scenario boxes do not accept it.
    EXPECT_FALSE(LoadBoxes(R"({"type":1025,"id":1})"));
    ASSERT_TRUE(LoadBoxes(R"({"id":1,"name":"plain"})"));
    // Box gives null for a box that is not a PBox, so the count below is what shows that the plain
    // box was loaded.
    EXPECT_EQ(Box(0), nullptr);
    EXPECT_EQ(view.board->GetBoxCount(), 1);
}

TEST_F(ScenarioBoxTest, WrongTypesLoadEmptyAndTheScriptsAndMarksSaveInOrder) {
    // "enter" holds a number where text is expected; it loads as empty and does not fail the load.
    // "lost" is kept as stored, even with no "resolved" beside it.
    ASSERT_TRUE(LoadBoxes(R"({"type":256,"id":1,"name":"#a","enter":5,"exit":"quit","lost":true})"));
    PBox* box = Box(0);
    EXPECT_STREQ(box->enterScript.GetText(), "");
    EXPECT_STREQ(box->exitScript.GetText(), "quit");
    EXPECT_FALSE(box->resolved);
    EXPECT_TRUE(box->lost);
    std::string saved = SaveBox(0);
    size_t enter = saved.find("\"enter\":\"\"");
    size_t exit = saved.find("\"exit\":\"quit\"");
    size_t resolved = saved.find("\"resolved\":false");
    size_t lost = saved.find("\"lost\":true");
    // A failed find returns npos, the largest size_t, so a missing "type", "exit" or "resolved"
    // key also fails one of the comparisons below.
    ASSERT_NE(enter, std::string::npos) << saved;
    EXPECT_LT(saved.find("\"type\":256"), enter);
    EXPECT_LT(enter, exit);
    EXPECT_LT(exit, resolved);
    EXPECT_LT(resolved, lost);
    EXPECT_EQ(saved.find("success"), std::string::npos);
}

TEST_F(ScenarioBoxTest, ASavedScenarioReloadsToTheSameText) {
    ASSERT_TRUE(LoadBoxes(kChain));
    // The first save is the reference, not kChain, because loading already changes the names: "x"
    // to "start", "puzzle" to "#puzzle" and "fin" to "end".
    std::string first = SaveBoard();
    ASSERT_TRUE(LoadBoard(first));
    EXPECT_EQ(SaveBoard(), first);
    EXPECT_NE(first.find("\"name\":\"start\""), std::string::npos);
    EXPECT_NE(first.find("\"name\":\"#puzzle\""), std::string::npos);
    ASSERT_NE(view.startBox, nullptr);
    EXPECT_EQ(view.startBox->id, 1);
    EXPECT_EQ(view.FindUnlinkedBox(), nullptr);
}

TEST_F(ScenarioBoxTest, UnlinkedFollowsThePlugsEachKindNeeds) {
    // One box and the indexes of its plugs to be linked, counted over inputs and outputs together:
    // plug 1 is the second input of an "or" box but the output of a puzzle.
    struct CASE {
        const char* name;
        int type;
        std::vector<int> sources; // plugs given a box linked in
        std::vector<int> targets; // plugs linked out to a box
        bool unlinked;
    };
    // An "or" box needs just one of its inputs and one of its outputs linked, so input 1 with
    // output 4 will do. Puzzles and sequence boxes need both their plugs, a start box its output
    // and an end box its input.
    const CASE cases[] = {
        {"start alone", 257, {}, {}, true},
        {"start linked", 257, {}, {0}, false},
        {"end alone", 260, {}, {}, true},
        {"end linked", 260, {0}, {}, false},
        {"or in 1 out 4", 261, {1}, {4}, false},
        {"or in 0 only", 261, {0}, {}, true},
        {"or out 2 only", 261, {}, {2}, true},
        {"or in 0 out 3", 261, {0}, {3}, false},
        {"puzzle in only", 256, {0}, {}, true},
        {"puzzle out only", 256, {}, {1}, true},
        {"puzzle both", 256, {0}, {1}, false},
        {"sequence end both", 262, {0}, {1}, false},
        {"sequence start in only", 258, {0}, {}, true},
    };
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.name);
        // A new board for each case keeps the helper boxes and links of earlier cases away.
        view.board = view.CreateBoard();
        PBox* box = AddBox(test.type, "#b");
        for (int plug : test.sources)
            Link(AddBox(256, "#src"), 1, box, plug);
        for (int plug : test.targets)
            Link(box, plug, AddBox(256, "#dst"), 0);
        EXPECT_EQ(box->IsUnlinked(), test.unlinked);
    }
}

TEST_F(ScenarioBoxTest, ResolvingMarksUpstreamAndClearingClearsDownstream) {
    // start -> a -> or(in 0); b -> or(in 1); or(out 2) -> c -> end
    PBox* start = AddBox(257);
    PBox* a = AddBox(256, "#a");
    PBox* b = AddBox(256, "#b");
    PBox* either = AddBox(261);
    PBox* c = AddBox(256, "#c");
    PBox* end = AddBox(260);
    Link(start, 0, a, 0);
    Link(a, 1, either, 0);
    Link(b, 1, either, 1);
    Link(either, 2, c, 0);
    Link(c, 1, end, 0);

    // Marks c and everything that leads to it. That includes b, which joins through the second
    // input of the "or" box, while end lies after c and stays unmarked.
    PBox::SetResolved(c, true);
    for (PBox* box : {start, a, b, either, c}) {
        SCOPED_TRACE(box->id);
        EXPECT_TRUE(box->resolved);
    }
    EXPECT_FALSE(end->resolved);

    PBox::ToggleLost(c);
    // Has no effect: a start box does not take the lost mark, although this one is resolved.
    PBox::ToggleLost(start);
    EXPECT_TRUE(c->lost);
    EXPECT_FALSE(start->lost);
    PBox::SetResolved(end, true);
    // Set directly in the field, so that the clearing below has a lost mark to remove on a box
    // further down than c.
    end->lost = true;
    // Clears both marks on the "or" box and on all that follows it. The boxes before it keep
    // theirs.
    PBox::SetResolved(either, false);
    for (PBox* box : {either, c, end}) {
        SCOPED_TRACE(box->id);
        EXPECT_FALSE(box->resolved);
        EXPECT_FALSE(box->lost);
    }
    for (PBox* box : {start, a, b}) {
        SCOPED_TRACE(box->id);
        EXPECT_TRUE(box->resolved);
    }
    // Lost on an unresolved puzzle resolves it and what leads to it.
    PBox::ToggleLost(c);
    EXPECT_TRUE(c->lost && c->resolved && either->resolved);
    // Null is accepted; the test only needs the call to return.
    PBox::SetResolved(nullptr, true);
}

TEST_F(ScenarioBoxTest, WalksEndOnLoopedFiles) {
    // a -> b -> a, stored by a file edited elsewhere.
    ASSERT_TRUE(LoadBoxes(
        R"({"type":256,"id":1,"name":"a","plugs":[{"id":2,"type":2},{"id":3,"type":3,"trgs":[5]}]},)"
        R"({"type":256,"id":4,"name":"b","plugs":[{"id":5,"type":2},{"id":6,"type":3,"trgs":[2]}]})"));
    // In a loop each box lies both before and after the other, so setting and clearing on one must
    // reach the second box and then stop.
    PBox::SetResolved(Box(0), true);
    EXPECT_TRUE(Box(1)->resolved);
    PBox::SetResolved(Box(0), false);
    EXPECT_FALSE(Box(1)->resolved);
    EXPECT_EQ(view.FindUnlinkedBox(), nullptr);
}
