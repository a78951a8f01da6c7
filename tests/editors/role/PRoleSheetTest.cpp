/*
 * Tests which headings and rows the sheet shows for a selection of nodes, and how stored values
 * turn into shown ones. Each test makes nodes with chosen parameters, hands them to the sheet, and
 * reads the rows back by key. Nodes that disagree show kMixed, and lists are cut to the choices
 * they share. Values a row cannot show fall back to its default, while variables pass through in
 * the rows that take them. With nothing selected, the rows come from the role's JSON, given to
 * FillSelection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "editors/role/RoleSheetTest.h"
#include "roles/PRoleBoxConditionList.h"
#include "roles/RoleTypes.h"

namespace {

// Shown in a row when the selected nodes hold different values for its key.
constexpr const char* kMixed = "{...}";

// "key=value" of every value row, in order.
std::vector<std::string> KeyValues(const std::vector<SHEET_ROW>& rows) {
    std::vector<std::string> pairs;
    for (const SHEET_ROW& row : rows)
        pairs.push_back(row.key + "=" + row.value);
    return pairs;
}

} // namespace

// A selection, the headings it shows and its rows' keys and values.
struct SELECTION_CASE {
    const char* name;
    // A function, so a case's nodes are made when its turn comes and not while the table is being
    // built.
    std::function<std::vector<PRoleBox*>()> select;
    std::vector<std::string> headings;
    std::vector<std::string> rows;
};

class PRoleSheetSelectionTest : public RoleSheetTest {
protected:
    // Compares complete lists of headings and rows, so an extra row or a changed order fails just
    // as a missing one does.
    void Check(const std::vector<SELECTION_CASE>& cases) {
        for (const SELECTION_CASE& each : cases) {
            SCOPED_TRACE(each.name);
            const std::vector<PRoleBox*> selection = each.select();
            sheet->SetSelection(selection);
            sheet->FillSelection(nullptr);
            EXPECT_EQ(Headings(), each.headings);
            EXPECT_EQ(KeyValues(ReadSheet()), each.rows);
        }
    }
    // Returns the node it was given, so that a locked node can be written inline in a selection.
    PRoleBox* Locked(PRoleBox* node) {
        node->lock = true;
        return node;
    }
};

// Each entry is a key and its default joined by "=", so "varCmp===" is the key varCmp with the
// value "==".
const std::vector<std::string> kEventFilters = {
    "resolved=", "resolving=", "unresolved=", "started=",  "playing=",
    "ended=",    "unstarted=", "varName=",    "varCmp===", "varValue="};

// Nodes of different types share only the option rows of their category, and nodes of different
// categories share none. The specific rows of a type appear only if the selection allows them, so
// two different actions are left with the lock row alone.
TEST_F(PRoleSheetSelectionTest, SelectionsShowTheRowsTheirNodesShare) {
    const std::vector<std::string> eventGroup = {"Event options",
                                                 "Only if the specified parameters match"};
    std::vector<std::string> twoEvents = {"order=0", "consume=True"};
    twoEvents.insert(twoEvents.end(), kEventFilters.begin(), kEventFilters.end());
    Check({
        {"restart", [&] { return std::vector{Node(kRoleRestart, "R")}; }, {}, {}},
        {"OR", [&] { return std::vector{Node(kRoleOr, "O")}; }, {}, {}},
        {"random", [&] { return std::vector{Node(kRoleRandom, "R")}; }, {}, {}},
        {"end", [&] { return std::vector{Node(kRoleEnd, "E")}; }, {}, {}},
        {"skip", [&] { return std::vector{Node(kRoleSkip, "S")}; }, {}, {}},
        {"call",
         [&] { return std::vector{Node(kRoleConditionCall, "C")}; },
         {"Condition options"},
         {"while=False"}},
        {"two actions of two types, one locked",
         [&] {
             // One node is locked and the other is not, so the shared lock row has no single value
             // to show.
             return std::vector{Locked(Node(kRoleActionDelay, "Wait")),
                                Node(kRoleActionPopup, "Ask")};
         },
         {"Action options"},
         {std::string("lock=") + kMixed}},
        {"two actions of two types, both locked",
         [&] {
             return std::vector{Locked(Node(kRoleActionDelay, "Wait")),
                                Locked(Node(kRoleActionPopup, "Ask"))};
         },
         {"Action options"},
         {"lock=True"}},
        {"an event and an action",
         [&] {
             return std::vector{Node(kRoleEventSong, "E"), Node(kRoleActionDelay, "A")};
         },
         {},
         {}},
        {"two events of two types",
         [&] {
             return std::vector{Node(kRoleEventSong, "E"), Node(kRoleEventInput, "F")};
         },
         eventGroup, twoEvents},
        {"two starts and an update",
         [&] {
             // The common name S does not help: one type differs and no option rows are shared,
             // although a start selected alone has an order row.
             return std::vector{Node(kRoleStart, "S"), Node(kRoleStart, "S"),
                                Node(kRoleUpdate, "S")};
         },
         {},
         {}},
    });
}

// Nodes of the same type and name are merged under one heading. Each row then shows the common
// value or kMixed, and its choices are those that suit every node.
TEST_F(PRoleSheetSelectionTest, NodesOfOneNameShareOneSetOfRows) {
    PRoleBox* first = Node(kRoleActionWalk, "Go", {{"scene", "S_YARD"}, {"px", "10"}});
    PRoleBox* second = Node(kRoleActionWalk, "Go", {{"scene", "S_HALL"}, {"px", "20"}});
    Select({first, second});
    EXPECT_EQ(Headings(), (std::vector<std::string>{"Go", "Action options"}));
    EXPECT_EQ(ReadSheet().size(), 15u);
    EXPECT_EQ(Row("scene").value, kMixed);
    EXPECT_EQ(Row("px").value, kMixed);
    // Neither node sets anim, so both agree on an empty value and the row is not mixed.
    EXPECT_EQ(Row("anim").value, "");
    // The objects both scenes place: the players, then O_KEY or O_LAMP, so none.
    EXPECT_EQ(Row("obj").choices, (std::vector<std::string>{"", "P_HERO", "P_SIDE"}));
    // Cells of the scene's items: S_YARD bench, gate, porch; S_HALL rug.
    EXPECT_EQ(Row("cell").choices, (std::vector<std::string>{""}));

    // With different names each node gets its own heading, even though the type is the same. The
    // action options are still shown once, after the first node's rows.
    Node(kRoleActionWalk, "Other");
    Select({first, nodes.back().get()});
    EXPECT_EQ(Headings(), (std::vector<std::string>{"Go", "Action options", "Other"}));
}

// The cases span several kinds of value, such as a flag, a number, text and a colour, because each
// must detect a difference. "Hi" against "hi" shows that text is compared with regard to case.
TEST_F(PRoleSheetSelectionTest, MixedRowsOfEveryKind) {
    const struct {
        int type;
        const char* key;
        const char* first;
        const char* second;
    } cases[] = {
        {kRoleActionShow, "visible", "True", "False"},
        {kRoleConditionObject, "frame", "3", "4"},
        {kRoleActionPopup, "title", "Hi", "hi"},
        {kRoleActionAnim, "dir", "LEFT", "RIGHT"},
        {kRoleActionLight, "diffuse", "FF0000FF", "00FF00FF"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.key);
        Select({Node(each.type, "Same", {{each.key, each.first}}),
                Node(each.type, "Same", {{each.key, each.second}})});
        EXPECT_EQ(Row(each.key).value, kMixed);
        // The same value in both nodes is the counter-check: without it, a row that always showed
        // kMixed would pass.
        Select({Node(each.type, "Same", {{each.key, each.first}}),
                Node(each.type, "Same", {{each.key, each.first}})});
        EXPECT_NE(Row(each.key).value, kMixed);
    }
}

// A list row can only select what it offers, so a variable is added after the regular choices.
// Keywords such as DUMP keep their place at the front.
TEST_F(PRoleSheetSelectionTest, VariableValuesAreOfferedLastAndStaySelected) {
    const struct {
        int type;
        const char* key;
        std::vector<std::string> choices;
    } cases[] = {
        {kRoleEventCell, "mode", {"", "IN", "OUT", "$m"}},
        {kRoleActionPopup, "style", {"", "QUESTION", "$m"}},
        {kRoleActionShow, "door", {"", "arch", "gate", "$m"}},
        {kRoleActionAnim, "reverse", {"", "True", "False", "$m"}},
        {kRoleActionShow, "cursor", {"", "True", "False", "$m"}},
        {kRoleActionTake, "player", {"", "DUMP", "P_HERO", "P_SIDE", "$m"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.key);
        Select({Node(each.type, "V", {{each.key, "$m"}})});
        EXPECT_EQ(Row(each.key).choices, each.choices);
        EXPECT_EQ(Row(each.key).value, "$m");
    }
    // The puzzle rows take no variable.
    Select({Node(kRoleActionSuccess, "P", {{"puzzle", "$m"}})});
    // Here "$m" is neither added nor kept, so the row falls back to its blank.
    EXPECT_EQ(Row("puzzle").choices, (std::vector<std::string>{"", "#Attic", "#Cellar"}));
    EXPECT_EQ(Row("puzzle").value, "");
    // A name no list offers shows the row's default.
    Select({Node(kRoleEventCell, "V", {{"mode", "SIDEWAYS"}, {"scene", "S_GONE"}})});
    // The default depends on the row: mode falls back to IN even though its list has a blank,
    // while scene falls back to the blank.
    EXPECT_EQ(Row("mode").value, "IN");
    EXPECT_EQ(Row("scene").value, "");
}

// A number outside its range is replaced by the row's default and not moved to the nearest bound:
// scale 150 shows 75, and opacity -1 shows 100, not 0. Bounds differ between rows, as 360 is valid
// for angle but not for dir.
TEST_F(PRoleSheetSelectionTest, NumbersKeepToTheirRanges) {
    const struct {
        int type;
        const char* key;
        const char* value;
        // An empty string is the default of some rows, which keeps "not set" apart from zero:
        // opacity 0 is shown as 0.
        const char* shown;
    } cases[] = {
        {kRoleActionLight, "ambient", "255", "255"},
        {kRoleActionLight, "ambient", "256", ""},
        {kRoleActionLight, "angle", "360", "360"},
        {kRoleActionLight, "dir", "360", ""},
        {kRoleActionExamine, "scale", "150", "75"},
        {kRoleActionExamine, "opacity", "-1", "100"},
        {kRoleActionExamine, "opacity", "0", "0"},
        {kRoleActionCamera, "zoom", "99", ""},
        {kRoleActionCamera, "zoom", "", ""},
        {kRoleActionAnim, "startFrame", "", ""},
        {kRoleActionAnim, "actionFrame", "$frame", "$frame"},
        {kRoleEventClick, "rx", "-5000", "-5000"},
        {kRoleEventClick, "rw", "99999", "99999"},
        {kRoleActionWalk, "px", "", ""},
        {kRoleActionSong, "channel", "4", "0"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.key) + "=" + each.value);
        Select({Node(each.type, "N", {{each.key, each.value}})});
        EXPECT_EQ(Row(each.key).value, each.shown);
    }
}

// These rows read fields of the node itself, such as plugCount or order, instead of its
// parameters.
TEST_F(PRoleSheetSelectionTest, NodeSettingsShowInTheirRows) {
    PRoleBox* schedule = Node(kRoleSchedule, "S");
    PRoleBox* task = Node(kRoleTask, "T");
    PRoleBox* script = Node(kRoleScript, "X");
    const struct {
        PRoleBox* node;
        // The smallest count depends on the type: a schedule starts at 2, a task or script at 1.
        // Counts outside the range show that minimum, so 11 plugs on a schedule appear as 2, while
        // 10 is still accepted.
        int plugs;
        const char* shown;
    } cases[] = {
        {schedule, 1, "2"}, {schedule, 2, "2"}, {schedule, 10, "10"}, {schedule, 11, "2"},
        {task, 0, "1"},     {task, 10, "10"},   {script, 0, "1"},     {script, 7, "7"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.plugs);
        each.node->plugCount = each.plugs;
        Select({each.node});
        EXPECT_EQ(Row("plugCount").value, each.shown);
    }

    // For this type the text is the node's name, whereas the script below shows its comment field
    // under the same key.
    PRoleBox* comment = Node(kRoleComment, "Remember the key");
    Select({comment});
    EXPECT_EQ(Headings(), std::vector<std::string>{"Information box"});
    EXPECT_EQ(Row("comment").value, "Remember the key");
    script->comment = "opens the gate";
    Select({script});
    EXPECT_EQ(Row("comment").value, "opens the gate");

    PRoleBox* event = Node(kRoleEventSong, "E");
    event->order = -7;
    // The row shows the opposite of the field: an event that propagates is not consumed, so true
    // appears as False.
    event->propagate = true;
    Select({event});
    EXPECT_EQ(Row("order").value, "-7");
    EXPECT_EQ(Row("consume").value, "False");
    PRoleBox* start = Node(kRoleStart, "S");
    start->order = 100;
    Select({start});
    EXPECT_EQ(Row("order").value, "100");
}

// Values are numbered from 0 in the node but from 1 in the row keys, so index 0 appears as value1
// and index 3 as value4.
TEST_F(PRoleSheetSelectionTest, ListConditionShowsItsFourValues) {
    // The cast is unchecked and relies on Node creating a PRoleBoxConditionList for this type.
    auto* list = static_cast<PRoleBoxConditionList*>(Node(kRoleConditionList, "L"));
    for (int i = 0; i < PRoleBoxConditionList::kValueCount; i++)
        list->SetValue(i, SString(std::to_string(i).c_str()));
    list->SetParam("variable", "$level");
    Select({list});
    EXPECT_EQ(KeyValues(ReadSheet()),
              (std::vector<std::string>{"value1=0", "value2=1", "value3=2", "value4=3",
                                        "variable=$level", "while=False"}));
    for (const char* key : {"value1", "value2", "value3", "value4"})
        EXPECT_TRUE(Row(key).variable) << key;
}

// Values must have the right JSON type and range: the number 1 is not taken as true, nor the
// string "7" as 7. 4294967303 is 2^32 + 7, which would pass as 7 if cut to 32 bits, so it must
// give the default 0.
TEST_F(PRoleSheetSelectionTest, RoleRowsWithNothingSelected) {
    const struct {
        const char* json;
        const char* start;
        const char* order;
    } cases[] = {
        {R"({"start": true, "order": 7})", "True", "7"},
        {R"({"start": 1, "order": "7"})", "False", "0"},
        {R"({})", "False", "0"},
        {R"({"order": -100})", "False", "-100"},
        {R"({"order": 101})", "False", "0"},
        {R"({"order": 4294967303})", "False", "0"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.json);
        SJsonObj role;
        ASSERT_TRUE(role.Parse(each.json, nullptr));
        // The selection is emptied first, because the role's own rows are shown when no node is
        // selected.
        sheet->SetSelection({});
        sheet->FillSelection(&role);
        EXPECT_EQ(Headings(), std::vector<std::string>{"Role"});
        EXPECT_EQ(KeyValues(ReadSheet()),
                  (std::vector<std::string>{std::string("start=") + each.start,
                                            std::string("order=") + each.order}));
        // Both bounds belong to the range, which is why -100 is kept above while 101 turns into 0.
        EXPECT_EQ(Row("order").range, "-100..100");
        EXPECT_FALSE(Row("order").variable);
        EXPECT_FALSE(Row("start").variable);
    }
}
