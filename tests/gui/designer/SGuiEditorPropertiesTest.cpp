/*
 * Checks how the property grid and the designed layout translate into each other: colours, flags,
 * numbers, choices and names. A test selects the window, a cell or a container, commits a text or
 * toggles a flag, then looks at the model and at the text the grid shows. The selection decides
 * which rows exist, and a row label that occurs in several groups is told apart by the group's
 * name. Selecting a cell again refills the rows from the model, which separates what was stored
 * from what was merely typed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gui/designer/EditorTest.h"

namespace {

using Rows = std::vector<std::string>;

class SGuiEditorPropertiesTest : public EditorTest {
protected:
    // Two columns, the second selected.
    void TwoColumns() {
        // The first call turns the root into a columns cell with one child, the second adds a
        // sibling and leaves it selected.
        ClickCell(Root());
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/true);
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
    }
};

TEST_F(SGuiEditorPropertiesTest, ColourTextsGoBothWays) {
    TwoColumns();
    SGuiCell* cell = Selected();
    EXPECT_EQ(Value("Color"), "FF000000");
    const struct {
        const char* text;
        uint32_t color;
        const char* shown;
    } cases[] = {
        {"800000FF", 0x80FF0000, "800000FF"}, // alpha 0x80, blue
        {"FF0000", 0x000000FF, "FF0000"},     // red
        {"#00FF00", 0x0000FF00, "00FF00"},    // a leading "#"
        {"FF000000", 0xFF000000, "FF000000"}, // not set
        {"01020304", 0x01040302, "01020304"},
        {"12345", 0, "000000"}, // other lengths give 0
        {"1234567", 0, "000000"},
        {"GG0000", 0, "000000"},
        {"", 0, "000000"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        Commit("Color", each.text);
        EXPECT_EQ(cell->color, each.color);
        // Selecting the cell again fills the row from the stored colour; before that it could
        // still hold the typed text, such as "#00FF00".
        m_editor->SelectCell(cell);
        EXPECT_EQ(Value("Color"), each.shown);
        // The shown text committed unchanged gives the same colour again.
        Commit("Color", each.shown);
        EXPECT_EQ(cell->color, each.color);
    }
}

TEST_F(SGuiEditorPropertiesTest, DependentWindowStylesSetAndClearTheirMasks) {
    Designed().style = 0;
    m_editor->FillProperties();
    // Setting a dependent style also sets what it needs, while clearing it takes away its own bit
    // alone. MINIMIZE goes from 0 to 0x7 and back to 0x3; RESIZE later turns 0x2 into 0x23, its
    // own 0x20 plus BORDER's 0x1.
    Toggle("MINIMIZE");
    EXPECT_EQ(Designed().style, 0x7u);
    EXPECT_EQ(Value("BORDER"), "True");
    Toggle("MINIMIZE");
    EXPECT_EQ(Designed().style, 0x3u);
    Toggle("BORDER");
    EXPECT_EQ(Designed().style, 0x2u);
    EXPECT_EQ(Value("CAPTION"), "True");
    Toggle("RESIZE");
    EXPECT_EQ(Designed().style, 0x23u);
    Toggle("TRAY");
    Toggle("TOPMOST");
    // TRAY and TOPMOST together add 0x280 and bring no other style with them.
    EXPECT_EQ(Designed().style, 0x2A3u);
    // The frame of the preview follows the style.
    EXPECT_EQ(Designed().contentOrigin, (VEC2{4, 26}));
    // CAPTION stays set here, yet without BORDER the preview has no frame at all and its content
    // starts at the corner.
    Toggle("BORDER");
    EXPECT_EQ(Designed().contentOrigin, (VEC2{0, 0}));
    Commit("Caption", "Options");
    EXPECT_STREQ(Designed().caption.GetText(), "Options");
}

TEST_F(SGuiEditorPropertiesTest, NumberRowsTakeTheLeadingInteger) {
    // The same text goes to two rows with different ranges. The nominal width keeps any int, so "
    // -5px" gives -5, while a window limit is held within 0 to 32767 and becomes 0. Numbers too
    // large for an int stop at INT_MAX or INT_MIN, and text without leading digits counts as 0.
    const struct {
        const char* text;
        int number;
        int limit; // as a window limit
    } cases[] = {{"640", 640, 640},
                 {"  -5px", -5, 0},
                 {"+12", 12, 12},
                 {"abc", 0, 0},
                 {"", 0, 0},
                 {"99999999999", INT_MAX, 32767},
                 {"-99999999999", INT_MIN, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        Commit("Width", each.text);
        Commit("Min Height", each.text);
        EXPECT_EQ(m_editor->width, each.number);
        EXPECT_EQ(Designed().minHeight, each.limit);
        EXPECT_EQ(Value("Width"), each.text); // the grid keeps what was typed
    }
}

TEST_F(SGuiEditorPropertiesTest, ASlotIsTheSameFromTheChildAndFromTheParent) {
    TwoColumns();
    SGuiCell* second = Selected();
    EXPECT_EQ(Properties(),
              (Rows{"[Cell]", "Width=-1", "Min width (auto)=0", "Flexible (no auto)=False",
                    "Color=FF000000", "Param=0", "Left Border=True", "Top Border=True",
                    "Right Border=True", "Bottom Border=True"}));
    Commit("Width", "120", "Cell");
    Commit("Min width (auto)", "30", "Cell");
    Toggle("Flexible (no auto)", "Cell");
    // The sizes of a slot are stored in the parent, at the child's index, and not in the child
    // itself. That is why both views below edit one value.
    EXPECT_EQ(Root()->declaredSizes[1], 120);
    EXPECT_EQ(Root()->minimumSizes[1], 30);
    EXPECT_TRUE(Root()->flexible[1]);
    // The last column on the preview, less the margin at the window's edge.
    EXPECT_EQ(second->rect.w, 120 - 2);
    // The parent's group of its second child edits the same slot.
    m_editor->SelectCell(Root());
    EXPECT_EQ(Value("Width", "Sub-Cell 2"), "120");
    EXPECT_EQ(Value("Flexible (no auto)", "Sub-Cell 2"), "True");
    Commit("Width", "130", "Sub-Cell 2");
    Commit("Min width (auto)", "99999", "Sub-Cell 2");
    EXPECT_EQ(Root()->declaredSizes[1], 130);
    // Sizes are held in range here too: 99999 becomes 32767, and the -7 below becomes 0, not the
    // -1 a new slot starts with.
    EXPECT_EQ(Root()->minimumSizes[1], 32767);
    EXPECT_EQ(Root()->declaredSizes[0], -1);
    Commit("Width", "-7", "Sub-Cell 1");
    EXPECT_EQ(Root()->declaredSizes[0], 0);
    // Rows are labelled by height.
    m_editor->SelectCell(second);
    // The new row is selected and its slot belongs to a parent split into rows, so the same
    // setting is now called "Height".
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/true);
    EXPECT_EQ(Value("Height", "Cell"), "-1");
}

TEST_F(SGuiEditorPropertiesTest, CellRowsEditTheCell) {
    TwoColumns();
    SGuiCell* cell = Selected();
    Commit("Param", "7");
    Toggle("Left Border");
    Toggle("Bottom Border");
    EXPECT_EQ(cell->param, 7);
    // Two toggles clear two bits and leave the others; the third puts the left border back without
    // touching the bottom one.
    EXPECT_EQ(cell->borders, SGuiCell::kBorderTop | SGuiCell::kBorderRight);
    Toggle("Left Border");
    EXPECT_EQ(cell->borders, SGuiCell::kBorderTop | SGuiCell::kBorderRight | SGuiCell::kBorderLeft);
    // A pages cell's "Page" row is its page number, not the page shown.
    m_editor->AddPage();
    // AddPage selects the page it made, so the pages cell is selected again before the next page
    // and before its rows are read.
    m_editor->SelectCell(cell);
    m_editor->AddPage();
    m_editor->SelectCell(cell);
    ASSERT_EQ(cell->kind, SGuiCell::kPages);
    // The cell has two pages, so 12 could not be one of them. It is accepted as a plain number and
    // the page shown stays 0.
    Commit("Page", "12");
    EXPECT_EQ(cell->id, 12);
    EXPECT_EQ(cell->currentPage, 0);
    // The pages cell's own group shows nothing of its pages.
    EXPECT_EQ(Properties(),
              (Rows{"[Cell]", "Width=-1", "Min width (auto)=0", "Flexible (no auto)=False",
                    "Color=FF000000", "Page=12", "Param=7", "Left Border=True", "Top Border=True",
                    "Right Border=True", "Bottom Border=False"}));
}

TEST_F(SGuiEditorPropertiesTest, AControlChangeRebuildsItAndResetsTheCell) {
    TwoColumns();
    SGuiCell* cell = Selected();
    SGuiBase* first = m_editor->AddControl(kTypeButton);
    // Colour, border and param are given unusual values first, so that the reset caused by the
    // caption change can be seen.
    Commit("Color", "FF0000");
    Toggle("Left Border");
    Commit("Param", "3");
    EXPECT_EQ(cell->color, 0x0000FFu);
    Commit("Caption", "OK");
    SGuiBase* rebuilt = cell->control.get();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, first);
    EXPECT_STREQ(rebuilt->text.GetText(), "OK");
    EXPECT_EQ(cell->color, SGuiCell::kNoColor);
    EXPECT_EQ(cell->borders, SGuiCell::kBordersAll);
    EXPECT_EQ(cell->param, 0);
    EXPECT_EQ(Value("Caption"), "OK");
    EXPECT_EQ(Value("Color"), "FF000000");
    // Style, option and choice rows.
    Toggle("CHECKBOX");
    Toggle("ROUND");
    Toggle("BOLD");
    Commit("Horz Align", "Right");
    Commit("Vert Align", "Bottom");
    Commit("Image Mode", "Fit");
    // The reference points into the present control's description. The next commit rebuilds the
    // control, so the later checks fetch the description again.
    const SJsonObj& copy = *cell->control->description;
    EXPECT_EQ(copy.GetInt("style"), 0x6);
    EXPECT_EQ(copy.GetInt("option"), 0x1);
    // Both alignments share one number: "Right" is 0x2 in the low digit and "Bottom" 0x20 in the
    // high one. Choosing "center" changes the low digit alone and gives 0x21; its lower-case
    // spelling is accepted.
    EXPECT_EQ(copy.GetInt("align"), 0x22);
    EXPECT_EQ(copy.GetInt("imageMode"), 11);
    EXPECT_EQ(cell->control->style, 0x6u);
    EXPECT_EQ(Value("CHECKBOX"), "True");
    EXPECT_EQ(Value("Horz Align"), "Right");
    EXPECT_EQ(Value("Image Mode"), "Fit");
    Commit("Horz Align", "center");
    EXPECT_EQ(cell->control->description->GetInt("align"), 0x21);
    // A text that matches no choice is stored as -1, and the grid then shows "Top Left".
    Commit("Image Mode", "Nowhere");
    EXPECT_EQ(cell->control->description->GetInt("imageMode"), -1);
    EXPECT_EQ(Value("Image Mode"), "Top Left");
}

TEST_F(SGuiEditorPropertiesTest, ListOptionsAndScrollRows) {
    ClickCell(Root());
    m_editor->AddControl(kTypeList);
    EXPECT_EQ(Value("Vert Scroll"), "True");
    Toggle("Vert Scroll");
    Toggle("Horz Scroll");
    Toggle("TREELINES");
    Toggle("MULTISEL");
    const SJsonObj& copy = *Root()->control->description;
    EXPECT_FALSE(copy.GetBool("vscroll"));
    EXPECT_TRUE(copy.GetBool("hscroll"));
    // TREELINES is 0x8000 and MULTISEL 0x800. The rebuilt control must carry the same bits as the
    // description it was made from.
    EXPECT_EQ(copy.GetInt("option"), 0x8800);
    EXPECT_EQ(Root()->control->option, 0x8800u);
    EXPECT_TRUE(Root()->control->hScroll);
    EXPECT_EQ(Value("Type", "Control"), "List");
}

TEST_F(SGuiEditorPropertiesTest, ANameMustBeAnIdentifier) {
    TwoColumns();
    m_editor->AddControl(kTypeButton);
    Commit("Name", "okButton");
    EXPECT_STREQ(Selected()->control->name.GetText(), "okButton");
    // The tree row is labelled with the control's name, so it has to be refreshed by the commit as
    // well.
    EXPECT_STREQ(m_editor->treePanel->GetSubText(TreeRowOf(Selected()), SGuiList::kRoot).GetText(),
                 "okButton\tButton");
    // The cases cover a blank, a leading digit, punctuation, a line break and a letter outside
    // ASCII. A refusal restores the old name in both the control and the grid.
    for (const char* bad : {"ok button", "1st", "a/*", "x\r\n#include", "naïve"}) {
        SCOPED_TRACE(bad);
        Commit("Name", bad);
        EXPECT_STREQ(Selected()->control->name.GetText(), "okButton");
        EXPECT_EQ(Value("Name"), "okButton");
    }
    // An empty name is allowed, unlike the ones above: it takes the name away and the tree shows
    // "Untitled".
    Commit("Name", "");
    EXPECT_STREQ(Selected()->control->name.GetText(), "");
    EXPECT_EQ(Tree(), (Rows{"Cols", "  None", "  Untitled\tButton"}));
}

TEST_F(SGuiEditorPropertiesTest, AContainerListsItsSubCells) {
    TwoColumns();
    m_editor->AddControl(kTypeButton);
    m_editor->SelectCell(Root());
    // The root has no parent slot, so there is no "Cell" group. Its children get a group each, and
    // the "Control" row appears just for the one that holds a control.
    EXPECT_EQ(Properties(), (Rows{"[Sub-Cell 1]", "Width=-1", "Min width (auto)=0",
                                  "Flexible (no auto)=False", "[Sub-Cell 2]", "Control=Button",
                                  "Width=-1", "Min width (auto)=0", "Flexible (no auto)=False"}));
    // Keys of no row and control keys without a control change nothing.
    SGuiListSub stray;
    // A row's key is its intData, so a sub-item made by hand reaches ApplyProperty without the
    // grid. The root is selected and has no control of its own; the button in its second column
    // must not be changed in its place.
    stray.intData = 1064;
    stray.text = "True";
    m_editor->ApplyProperty(&stray);
    stray.intData = 5000;
    m_editor->ApplyProperty(&stray);
    EXPECT_EQ(Root()->GetChild(1)->control->option, 0u);
}

} // namespace
