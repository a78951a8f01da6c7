/*
 * Checks the node types of PRoleBox against a table typed by hand. Helpers and a few literal rows
 * fill the table, and one test walks it, creating a box from each id and comparing its category,
 * title, plugs, labels and colours. The title is asked of a PRoleView, the rest of the box itself.
 * Further tests cover ids that yield nothing, type zero, which the view and PRoleBox::Create treat
 * differently, and the view's option value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "RoleFixture.h"
#include "roles/PRoleBox.h"
#include "roles/PRoleView.h"
#include "roles/RoleTypes.h"

namespace {

// One row of the table. Rows and helpers fill it by position, so a field moved or inserted here
// shifts the values in all of them.
struct EXPECTED_TYPE {
    int id;
    int category;
    const char* title;
    bool input;
    int outputs;
    const char* labels; // joined with ","
    uint32_t border;
    uint32_t fill;
    uint32_t text;
};

constexpr uint32_t kControlBorder = 0x285727, kControlFill = 0x3A8039;
constexpr uint32_t kScriptBorder = 0x273757, kScriptFill = 0x395080;
constexpr uint32_t kActionBorder = 0x272857, kActionFill = 0x393A80;
constexpr uint32_t kConditionBorder = 0x573127, kConditionFill = 0x804939;
constexpr uint32_t kEventBorder = 0x572737, kEventFill = 0x803950;
constexpr uint32_t kText = 0xE0E0E0;
constexpr const char* kTrueFalse = "true,false";

// Input flag and output count are passed in because they vary within this category. The labels do
// not set the count: "schedule" has two outputs but ten labels, "task" one output and ten labels.
EXPECTED_TYPE Control(int id, const char* title, bool input, int outputs, const char* labels = "") {
    return {id, 1, title, input, outputs, labels, kControlBorder, kControlFill, kText};
}
EXPECTED_TYPE Action(int id, const char* title) {
    return {id, 3, title, true, 1, "", kActionBorder, kActionFill, kText};
}
EXPECTED_TYPE Condition(int id, const char* title, const char* labels) {
    // The count is one more than the commas in the labels, so "0,1,2,3,default" with four commas
    // gives 5 outputs. An empty string would still give 1.
    int outputs = 1;
    for (const char* p = labels; *p; p++)
        outputs += *p == ',';
    return {id, 4, title, true, outputs, labels, kConditionBorder, kConditionFill, kText};
}
EXPECTED_TYPE Event(int id, const char* title) {
    return {id, 5, title, false, 1, "", kEventBorder, kEventFill, kText};
}

// The tables of the node types, typed in from their description.
const EXPECTED_TYPE kExpected[] = {
    {0x100, 0, "Information", true, 0, "", 0xC0C0C0, 0xFF000000, 0x101010},
    Control(0x101, "start", false, 1),
    Control(0x102, "end", true, 0),
    Control(0x103, "restart", true, 0),
    Control(0x104, "or", true, 1),
    Control(0x105, "update", false, 1),
    Control(0x106, "random", true, 1),
    Control(0x107, "schedule", true, 2, "1,2,3,4,5,6,7,8,9,10"),
    Control(0x108, "task", false, 1, "0,1,2,3,4,5,6,7,8,9"),
    Control(0x109, "skip", true, 1),
    {0x201, 2, "script", true, 1, "0,1,2,3,4,5,6,7,8,9", kScriptBorder, kScriptFill, kText},
    Action(0x301, "animate"),
    Action(0x302, "cinematic"),
    Action(0x303, "wait"),
    Action(0x305, "examine"),
    Action(0x306, "light"),
    Action(0x307, "jump"),
    Action(0x308, "path"),
    {0x309, 3, "popup", true, 3, "ok,yes,no", kActionBorder, kActionFill, kText},
    Action(0x30a, "role"),
    Action(0x30b, "interpolate"),
    Action(0x30c, "success"),
    Action(0x30d, "talk"),
    Action(0x30e, "timeline"),
    Action(0x30f, "walk"),
    Action(0x310, "camera"),
    Action(0x311, "stop"),
    Action(0x312, "show"),
    Action(0x313, "song"),
    Action(0x314, "take"),
    Action(0x315, "player"),
    Action(0x316, "select"),
    Action(0x317, "task"),
    Condition(0x401, "boolean is", kTrueFalse),
    Condition(0x402, "result is", kTrueFalse),
    Condition(0x403, "dialog is", kTrueFalse),
    Condition(0x404, "value is", "0,1,2,3,default"),
    Condition(0x405, "object has", kTrueFalse),
    Condition(0x406, "player is", kTrueFalse),
    Condition(0x407, "puzzle is", "resolved,resolving,unresolved,catch-all"),
    Condition(0x408, "scene is", kTrueFalse),
    Condition(0x409, "sequence is", "started,playing,ended,unstarted,catch-all"),
    Condition(0x40a, "player has", kTrueFalse),
    Condition(0x40b, "dialog has", kTrueFalse),
    Condition(0x40c, "scene has", kTrueFalse),
    Event(0x501, "on reach cell"),
    Event(0x502, "on detach object"),
    Event(0x503, "on select door"),
    Event(0x504, "on enter scene"),
    Event(0x505, "on select label"),
    Event(0x506, "on say"),
    Event(0x507, "on select object"),
    Event(0x508, "on end song"),
    Event(0x509, "on switch player"),
    Event(0x50a, "on use object"),
    Event(0x50b, "on use label"),
    Event(0x50c, "on select layout"),
    Event(0x50d, "on exit scene"),
    Event(0x50e, "on click"),
    Event(0x50f, "on drag object"),
    Event(0x510, "on drop object"),
    Event(0x511, "on reach spot"),
    Event(0x513, "on input"),
    Event(0x514, "on walk"),
    Event(0x515, "on show choice"),
    Event(0x516, "on repeat"),
    Event(0x517, "on success"),
    Event(0x518, "on enter dialog"),
    Event(0x519, "on exit dialog"),
};

// Flattens a box's labels so that one string comparison covers their number, text and order. The
// comma is left out while the result is still empty, so "true" and "false" become "true,false",
// and no labels give the "" that unlabelled rows expect.
std::string Join(std::span<const char* const> labels) {
    std::string joined;
    for (const char* label : labels)
        joined += (joined.empty() ? "" : ",") + std::string(label);
    return joined;
}

} // namespace

TEST(PRoleBoxCreate, EveryTypeWithItsTitlePlugsAndColours) {
    // A type counted in kRoleTypeCount but given no row here fails at once; the loop alone would
    // pass over it.
    ASSERT_EQ(std::size(kExpected), size_t(kRoleTypeCount));
    PRoleView view;
    for (const EXPECTED_TYPE& expected : kExpected) {
        // Titles are not unique: "task" belongs to both 0x108 and 0x317, so the trace alone does
        // not tell those two rows apart.
        SCOPED_TRACE(expected.title);
        std::unique_ptr<PRoleBox> box = PRoleBox::Create(expected.id);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetType(), expected.id);
        EXPECT_EQ(box->GetCategory(), expected.category);
        EXPECT_STREQ(view.GetBoxTitle(expected.id).GetText(), expected.title);
        EXPECT_EQ(box->HasInputPlug(), expected.input);
        EXPECT_EQ(box->plugCount, expected.outputs);
        EXPECT_EQ(Join(box->GetPlugLabels()), expected.labels);
        EXPECT_EQ(box->titleColor, expected.border);
        EXPECT_EQ(box->bodyColor, expected.fill);
        EXPECT_EQ(box->textColor, expected.text);
        EXPECT_EQ(box->resizable, expected.id == 0x100);
        // Create sets plugCount but adds no plug objects, so this list is empty even for 0x404
        // with its five outputs.
        EXPECT_EQ(box->plugs.GetCount(), 0);
        EXPECT_TRUE(box->name.IsEmpty());
    }
}

TEST(PRoleBoxCreate, IdsOutsideTheTablesMakeNothing) {
    PRoleView view;
    // 0x304 and 0x512 are gaps inside the tables, 0x500 lies just before the first event id and
    // 0x1FF between 0x109 and 0x201. Both lookups must refuse them, so a plain range check on the
    // id would not do.
    for (int id : {0, 0x304, 0x500, 0x512, 0x600, -1, 0x1FF}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(PRoleBox::Create(id));
        EXPECT_TRUE(view.GetBoxTitle(id).IsEmpty());
    }
}

TEST(PRoleView, TypeZeroIsAPlainFrameworkNode) {
    PRoleView view;
    std::unique_ptr<SGraphBox> box = view.CreateBox(0);
    ASSERT_TRUE(box);
    // PRoleBox::Create(0) makes nothing, yet the view returns a box for 0 that is not a PRoleBox.
    // An unknown id such as 0x304 gets null from both.
    EXPECT_FALSE(dynamic_cast<PRoleBox*>(box.get()));
    EXPECT_FALSE(view.CreateBox(0x304));
    EXPECT_TRUE(dynamic_cast<PRoleBox*>(view.CreateBox(0x101).get()));
}

TEST(PRoleView, KeepsTheRoleOptions) {
    PRoleView view;
    EXPECT_EQ(view.options, 0x61);
}
