/*
 * Checks what role nodes show on the board: duration lines, the state text of events, summaries,
 * measured sizes and badges. These depend on one another: a node with badges gets an extra line
 * feed in its summary, Measure turns the text into a size and sets textHeight, and GetRoleBadges
 * places its row by textHeight and bodyRect. The tests of node text load their nodes from JSON
 * through the fixture, while the duration and badge tests work without a board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleFixture.h"
#include "roles/AppendDurationLine.h"
#include "roles/PRoleBoxEvent.h"
#include "roles/PRoleBoxTask.h"
#include "roles/RoleBadges.h"

TEST(AppendDurationLine, WritesMinutesSecondsAndMillisecondsOrTheReference) {
    struct CASE {
        // When false the value is left out, but a text that already has content still gets its
        // line feed, so the line is counted.
        bool full;
        const char* before;
        const char* label;
        const char* value;
        // When true the label goes only before a reference such as $t or @tag, and a number stands
        // alone.
        bool labelOnlyForVariables;
        const char* after;
    };
    // Numbers are milliseconds: 61500 is 1 minute, 1 second and 500, shown as 1:01.500. An empty
    // value and 0 add nothing, -5 shows as zero, and a full hour gives 0:00.000. A line feed comes
    // first only when the text has content.
    const CASE cases[] = {
        {true, "", "Duration", "0", true, ""},
        {true, "a", "Duration", "", false, "a"},
        {true, "", "Duration", "1500", true, "0:01.500"},
        {true, "", "Duration", "$t", true, "Duration: $t"},
        {true, "", "Duration", "@tag", true, "Duration: @tag"},
        {true, "", "Duration", "3600000", true, "0:00.000"},
        {true, "", "Duration", "61500", false, "Duration: 1:01.500"},
        {true, "a", nullptr, "250", false, "a\n0:00.250"},
        {false, "a", "Duration", "1500", false, "a\n"},
        {false, "", "Duration", "1500", false, ""},
        {true, "", "", "-5", false, "0:00.000"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        SString text = c.before;
        AppendDurationLine(c.full, text, c.label, SString(c.value), c.labelOnlyForVariables);
        EXPECT_STREQ(text.GetText(), c.after);
    }
}

TEST_F(RoleFixture, TheStateBandListsTheFiltersSet) {
    struct CASE {
        const char* filters;
        const char* values;
        const char* labels;
    };
    // A player or scene gets a label only when it is a reference, while the puzzle and sequence
    // filters here have one with plain names too. A comparison without varName shows nothing, and
    // a missing varCmp leaves two blanks between name and value.
    const CASE cases[] = {
        {R"("curPlayer":"$_player","curScene":"S_HOME","resolved":"P1")",
         "\n$_player\nS_HOME\n\nP1", "player\n\n\nresolved\n"},
        {R"("curPlayer":"Bob")", "Bob", ""},
        {R"("curPlayer":"@hero")", "\n@hero", "player\n"},
        {R"("curScene":"$s","unstarted":"Q")", "\n$s\n\nQ", "scene\n\nunstarted\n"},
        {R"("resolving":"A","playing":"B","ended":"C")", "\nA\n\nB\n\nC",
         "resolving\n\nplaying\n\nended\n"},
        {R"("varName":"v","varValue":"3")", "\nv  3", "variable\n"},
        {R"("varName":"v","varCmp":">=","varValue":"$w")", "\nv >= $w", "variable\n"},
        {R"("varCmp":">=","varValue":"3")", "", ""},
        {"", "", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.filters);
        std::string node = R"({"type":1281,"id":1)";
        ASSERT_TRUE(LoadBoxes(node + (*c.filters ? "," : "") + c.filters + "}"));
        auto* event = NodeAs<PRoleBoxEvent>(0);
        // A label stands on the line above its value, and each text leaves the other's lines
        // blank, so the two match line by line. In the first case the values are blank, $_player,
        // S_HOME, blank, P1 and the labels player, blank, blank, resolved, blank.
        SString values, labels, neither;
        EXPECT_STREQ(event->GetStateText(values, true, false).GetText(), c.values);
        EXPECT_STREQ(event->GetStateText(labels, false, true).GetText(), c.labels);
        // Values win when both are asked for.
        EXPECT_STREQ(event->GetStateText(values, true, true).GetText(), c.values);
        // With neither asked for, nothing but line feeds may remain.
        std::string breaks = event->GetStateText(neither, false, false).GetText();
        EXPECT_EQ(breaks.find_first_not_of('\n'), std::string::npos);
    }
}

TEST_F(RoleFixture, SummariesShowTheOrderTheTaskAndTheStateLine) {
    struct CASE {
        const char* node;
        const char* summary;
    };
    // The closing line feed makes room for the badges, so it needs a script or lock on an action,
    // or an order or propagate on an event. A task node has it only after a task text, and types
    // 256 and 513 show nothing for a script.
    const CASE cases[] = {
        {R"({"type":257,"id":1})", "0"},
        {R"({"type":261,"id":1,"order":-5,"script":"x"})", "-5\n"},
        {R"({"type":264,"id":1,"task":"T"})", "T"},
        {R"({"type":264,"id":1,"task":"T","script":"x"})", "T\n"},
        {R"({"type":264,"id":1,"script":"x"})", ""},
        {R"({"type":769,"id":1,"lock":true})", "\n"},
        {R"({"type":769,"id":1})", ""},
        {R"({"type":1025,"id":1,"script":"x"})", "\n"},
        {R"({"type":1281,"id":1,"order":3})", "\n"},
        {R"({"type":1281,"id":1,"propagate":true})", "\n"},
        {R"({"type":513,"id":1,"script":"x","comment":"c"})", ""},
        {R"({"type":256,"id":1,"script":"x"})", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_TRUE(LoadBoxes(c.node));
        // The old content must be gone afterwards, also where the summary is empty.
        SString summary = "stale";
        Node(0)->GetSummaryText(summary, /*full=*/true);
        EXPECT_STREQ(summary.GetText(), c.summary);
    }
}

TEST_F(RoleFixture, NodesMeasureTheirTextOverOrBelowThePlugs) {
    struct CASE {
        const char* node;
        // What Measure returns; when false, the size must come back as it went in.
        bool dictates;
        // The width is the longest line at 6 a character plus 10, or plus 50 for a task, so abc
        // gives 18 + 50 = 68. In the last case $_player is the longest, 48 + 10 = 58. Its five
        // lines and 8 more make a textHeight of 58, and 10 on top gives the height 68.
        VEC2 size;
        int textHeight;
    };
    // Sizes grow from a framework size of 10 x 10; text is 6 x 10 a character.
    const CASE cases[] = {
        {R"({"type":257,"id":1})", true, {16, 20}, 0},
        {R"({"type":257,"id":1,"script":"x"})", true, {16, 30}, 0},
        {R"({"type":264,"id":1,"task":"abc"})", true, {68, 20}, 0},
        {R"({"type":264,"id":1})", false, {10, 10}, 0},
        {R"({"type":513,"id":1,"comment":"a\nbb\nccc"})", true, {28, 50}, 30},
        {R"({"type":513,"id":1,"script":"x"})", false, {10, 10}, 0},
        {R"({"type":258,"id":1,"script":"x"})", false, {10, 10}, 0},
        // A lone line feed counts as one line.
        {R"({"type":769,"id":1,"script":"x"})", true, {10, 20}, 0},
        {R"({"type":777,"id":1,"lock":true})", true, {10, 30}, 10},
        {R"({"type":1025,"id":1})", true, {10, 20}, 0},
        {R"({"type":1025,"id":1,"script":"x"})", true, {10, 30}, 10},
        {R"({"type":1281,"id":1,"script":"x"})", true, {10, 20}, 0},
        {R"({"type":1281,"id":1,"curScene":"S_HOME"})", true, {46, 28}, 18},
        {R"({"type":1281,"id":1,"curPlayer":"$_player","curScene":"S_HOME","resolved":"P1"})",
         true,
         {58, 68},
         58},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_TRUE(LoadBoxes(c.node));
        // Goes in as the framework's size and comes out as the node's, so each case needs a new
        // one.
        VEC2 size{10, 10};
        EXPECT_EQ(Node(0)->Measure(size), c.dictates);
        EXPECT_EQ(size.x, c.size.x);
        EXPECT_EQ(size.y, c.size.y);
        EXPECT_EQ(Node(0)->textHeight, c.textHeight);
    }
}

TEST_F(RoleFixture, TheFrameworksSizeIsTheLeast) {
    ASSERT_TRUE(
        LoadBoxes(R"({"type":257,"id":1},{"type":264,"id":2,"task":"abcdefghijklmnopqrst"})"));
    // Larger than the text of node 0 needs, so neither side may shrink.
    VEC2 size{200, 100};
    EXPECT_TRUE(Node(0)->Measure(size));
    EXPECT_EQ(size.x, 200);
    EXPECT_EQ(size.y, 100);
    // The layout takes what the node measured as its body.
    EXPECT_EQ(Node(1)->bodyRect.w, 20 * RoleMeasure::kCharWidth + 50);
}

TEST(RoleBadges, IconsInTheirOrder) {
    struct CASE {
        int type;
        bool script, lock, propagate;
        int order;
        std::vector<int> icons;
    };
    // The icons come in the order script, lock, propagate, order. On an event an order below 0
    // gives kIconOrderHigh and one above 0 kIconOrderLow; 0x101, 0x105 and 0x108 have an order
    // here but no badge for it. 0x201 and 0x402 show none even with everything set.
    const CASE cases[] = {
        {0x301, true, true, false, 0, {kIconScript, kIconLock}},
        {0x501, true, false, true, -5, {kIconScript, kIconPropagate, kIconOrderHigh}},
        {0x501, false, false, false, 7, {kIconOrderLow}},
        {0x101, true, false, false, 5, {kIconScript}},
        {0x105, false, false, false, -5, {}},
        {0x108, false, false, false, 5, {}},
        {0x201, true, true, true, 5, {}},
        {0x402, true, true, true, 5, {}},
        {0x401, true, false, false, 0, {kIconScript}},
        {0x102, false, false, false, 0, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<PRoleBox> box = PRoleBox::Create(c.type);
        box->script = c.script ? "x" : "";
        box->lock = c.lock;
        box->propagate = c.propagate;
        box->order = c.order;
        std::vector<int> icons;
        for (const ROLE_BADGE& badge : GetRoleBadges(*box))
            icons.push_back(badge.icon);
        EXPECT_EQ(icons, c.icons);
    }
}

TEST(RoleBadges, ARowCentredOnTheBodyAboveItsText) {
    struct CASE {
        int type;
        int textHeight;
        int top;
    };
    // Conditions lay their text below the badges' row; the others above it.
    const CASE cases[] = {{0x301, 0, 90}, {0x309, 12, 78}, {0x501, 18, 72}, {0x401, 12, 90}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<PRoleBox> box = PRoleBox::Create(c.type);
        box->script = "x";
        box->lock = true;
        // The centre is at 100 + 40 = 140 and two badges take 2 x 20, so the row starts at 120.
        // The lower edge is at 50 + 60 = 110 and the row's top 20 above it, at 90, less
        // textHeight: 78 for 12 and 72 for 18. For 0x401 the text height does not count.
        box->bodyRect = REC2{100, 50, 80, 60};
        box->textHeight = c.textHeight;
        std::vector<ROLE_BADGE> badges = GetRoleBadges(*box);
        // The x values below hold for exactly two badges, because the start of a centred row moves
        // with their number.
        ASSERT_EQ(badges.size(), 2u);
        for (size_t i = 0; i < badges.size(); i++) {
            EXPECT_EQ(badges[i].x, 120 + 20 * int(i));
            EXPECT_EQ(badges[i].y, c.top);
        }
    }
}
