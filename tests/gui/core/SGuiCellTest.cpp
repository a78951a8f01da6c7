/*
 * Checks the tree of cells that divides a window into rows, columns and pages. AddCell and AddPage
 * build the tree, LayoutCells turns declared sizes into working sizes and then into rectangles,
 * and neighbours are kept one pixel apart for a separator. Page cells show one child at a time,
 * and collapsible cells use their pages to hide and return. Most tests build a tree under the
 * window's root cell, lay it out and read the rectangles, so edits made directly to sizes or flags
 * need another LayoutCells before they show.
 */
#include "gui/core/SGuiCell.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "gui/GuiTest.h"

namespace {

// A window without a frame whose content is 400 x 300.
class SGuiCellTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_window.Create(0, nullptr, 0, false));
        m_window.SetClientSize(400, 300);
    }
    void TearDown() override {
        Destroy(m_window);
        GuiTest::TearDown();
    }
    SGuiCell& Root() { return m_window.rootCell; }
    // The children's extents along the cell's axis.
    static std::vector<int> Extents(const SGuiCell& cell) {
        std::vector<int> extents;
        for (const auto& child : cell.children)
            extents.push_back(cell.kind == SGuiCell::kColumns ? child->rect.w : child->rect.h);
        return extents;
    }
    // The children's first coordinates on the same axis. A start plus its extent plus one
    // separator pixel gives the next start, as in 0 + 100 + 1 = 101.
    static std::vector<int> Starts(const SGuiCell& cell) {
        std::vector<int> starts;
        for (const auto& child : cell.children)
            starts.push_back(cell.kind == SGuiCell::kColumns ? child->rect.x : child->rect.y);
        return starts;
    }

    RecordingGui m_window;
};

TEST_F(SGuiCellTest, SizesAreSharedOutAlongRowsAndColumns) {
    struct CHILD {
        // A fixed size in pixels, or -1 for a share of what the fixed cells leave.
        int size;
        // The least size of a cell that takes a share.
        int minimum = 0;
        // Lets a fixed cell shrink when the room runs out; cells of size -1 take their share
        // without it.
        bool flexible = false;
    };
    // Separators come off the extent first. In the case with 11 pixels, 9 remain for 24: the
    // shortfall of 15 is split over two shrinkable cells as 8 and 7, which leaves 0 and 1, while
    // the fixed 8 stays.
    const struct {
        const char* name;
        int kind;
        int extent; // of the root along its axis
        std::vector<CHILD> children;
        // Shares are whole pixels: 9 less two separators is 7, which three cells split as 3, 2 and
        // 2. With 400 to share and a minimum of 300 on one cell, that cell takes 300 and the other
        // the remaining 100.
        std::vector<int> sizes;
        // Cells without any extent still have their separator, so two empty rows put the third at
        // 2.
        std::vector<int> starts;
    } cases[] = {
        {"fixed columns around a flexible one",
         SGuiCell::kColumns,
         400,
         {{100}, {-1}, {100}},
         {100, 198, 100},
         {0, 101, 300}},
        {"a minimum above the share is taken whole",
         SGuiCell::kRows,
         401,
         {{-1, 0}, {-1, 300}},
         {100, 300},
         {0, 101}},
        {"flexible rows get nothing when fixed ones overflow",
         SGuiCell::kRows,
         100,
         {{-1}, {-1}, {150}},
         {0, 0, 150},
         {0, 1, 2}},
        {"a shrinkable row gives up the shortfall",
         SGuiCell::kRows,
         100,
         {{-1}, {-1}, {150, 0, true}},
         {0, 0, 98},
         {0, 1, 2}},
        {"the rest of the share goes to the first",
         SGuiCell::kColumns,
         9,
         {{-1}, {-1}, {-1}},
         {3, 2, 2},
         {0, 4, 7}},
        {"the shortfall's rest comes off the first shrinkable",
         SGuiCell::kColumns,
         11,
         {{8, 0, true}, {8}, {8, 0, true}},
         {0, 8, 1},
         {0, 1, 10}},
        {"sizes below -1 count as 0, above the limit as the limit",
         SGuiCell::kColumns,
         400,
         {{-5}, {40000}},
         {0, SGuiCell::kMaxSize},
         {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's children; a root that still had two of them would refuse the
        // other orientation.
        Root().Clear(true);
        m_window.SetClientSize(c.kind == SGuiCell::kColumns ? c.extent : 50,
                               c.kind == SGuiCell::kRows ? c.extent : 50);
        for (const CHILD& child : c.children)
            ASSERT_NE(Root().AddCell(c.kind, child.size, child.minimum, -1), nullptr);
        // AddCell takes no such flag, so it is set afterwards in the array that runs parallel to
        // the children, and before the layout reads it.
        for (int i = 0; i < Root().GetChildCount(); i++)
            Root().flexible[i] = c.children[size_t(i)].flexible;
        ASSERT_TRUE(m_window.LayoutCells(nullptr, /*recompute=*/true));
        EXPECT_EQ(Extents(Root()), c.sizes);
        EXPECT_EQ(Starts(Root()), c.starts);
    }
}

TEST_F(SGuiCellTest, AStackOfFixedRowsMakesItsBranchAsHigh) {
    SGuiCell* stack = Root().AddCell(SGuiCell::kRows, -1, 0, -1);
    SGuiCell* rest = Root().AddCell(SGuiCell::kRows, -1, 0, -1);
    for (int size : {20, 30, 40})
        stack->AddCell(SGuiCell::kRows, size, 0, -1);
    // Columns in the branch count for the columns above them, not for these rows.
    SGuiCell* columns = rest->AddCell(SGuiCell::kColumns, 70, 0, -1)->parent;
    // The variable columns is rest itself, the parent of the cell just added. Its widths of 70 and
    // 80 say nothing about its height, so its working size stays -1.
    columns->AddCell(SGuiCell::kColumns, 80, 0, -1);
    ASSERT_TRUE(m_window.LayoutCells(nullptr, /*recompute=*/true));
    // 20 + 30 + 40 and two separators make 92. The result goes into the working sizes, not the
    // declared ones.
    EXPECT_EQ(Root().workingSizes[0], 92);
    EXPECT_EQ(Root().workingSizes[1], -1);
    EXPECT_EQ(stack->rect.h, 92);
    EXPECT_EQ(rest->rect.y, 93);
    // The flexible branch gets what is left below the separator: 300 - 93 = 207.
    EXPECT_EQ(rest->rect.h, 207);
    // A larger declared size stays.
    Root().declaredSizes[0] = 120;
    ASSERT_TRUE(m_window.LayoutCells(nullptr, /*recompute=*/true));
    EXPECT_EQ(stack->rect.h, 120);
}

TEST_F(SGuiCellTest, EditingTheTreeKeepsControlsAndColoursAndRefusesWrongKinds) {
    RecordingControl* control = AddControl(Root(), 100);
    // Kept now, because the split below moves the control to another cell and changes
    // control->cell.
    SGuiCell* holder = control->cell;
    holder->color = 0x123456;
    // A control cell split keeps its control in its first child.
    SGuiCell* moved = holder->AddCell(SGuiCell::kRows, 30, 0, -1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(holder->kind, SGuiCell::kRows);
    // Splitting a control cell adds no further cell: the child returned is the one the control
    // moved into, and it takes the size given in the call.
    ASSERT_EQ(holder->GetChildCount(), 1);
    EXPECT_EQ(moved, holder->GetChild(0));
    EXPECT_EQ(moved->control.get(), control);
    EXPECT_EQ(control->cell, moved);
    // The colour stays with the split cell, unlike that of an empty cell further down, which
    // passes to the child.
    EXPECT_EQ(moved->color, SGuiCell::kNoColor);
    EXPECT_EQ(holder->declaredSizes[0], 30);
    // The holder now has a child, so this call adds a second, empty cell.
    SGuiCell* second = holder->AddCell(SGuiCell::kRows, 30, 0, -1);
    ASSERT_EQ(holder->GetChildCount(), 2);

    // Two children refuse the other orientation; one child changes it.
    EXPECT_EQ(holder->AddCell(SGuiCell::kColumns, 10, 0, -1), nullptr);
    EXPECT_EQ(holder->AddCell(4, 10, 0, -1), nullptr);
    // An empty cell takes either orientation. With this one child it can still turn to rows below,
    // and once it has two it refuses columns.
    EXPECT_EQ(second->AddCell(SGuiCell::kColumns, 10, 0, -1)->parent, second);
    EXPECT_NE(second->AddCell(SGuiCell::kRows, 10, 0, 0), nullptr);
    EXPECT_EQ(second->kind, SGuiCell::kRows);
    EXPECT_EQ(second->AddCell(SGuiCell::kColumns, 10, 0, 0), nullptr);

    // An empty coloured cell passes its colour to its first child.
    SGuiCell* leaf = Root().AddCell(SGuiCell::kColumns, 10, 0, -1);
    leaf->color = 0xABCDEF;
    leaf->AddCell(SGuiCell::kRows, 5, 0, -1);
    EXPECT_EQ(leaf->GetChild(0)->color, 0xABCDEFu);
    EXPECT_EQ(leaf->color, SGuiCell::kNoColor);

    // Pages take no rows; rows take no pages.
    SGuiCell* pages = Root().AddCell(SGuiCell::kColumns, 10, 0, -1);
    ASSERT_NE(pages->AddPage(), nullptr);
    EXPECT_EQ(pages->AddCell(SGuiCell::kRows, 10, 0, -1), nullptr);
    EXPECT_EQ(holder->AddPage(), nullptr);

    // Removing the last child empties the cell; a wrong index does nothing.
    leaf->RemoveCell(5);
    EXPECT_EQ(leaf->GetChildCount(), 1);
    leaf->RemoveCell(0);
    EXPECT_EQ(leaf->kind, SGuiCell::kEmpty);
    // The size array shrinks with the children, so no entry is left behind for the next one.
    EXPECT_EQ(leaf->declaredSizes.GetCount(), 0);
}

TEST_F(SGuiCellTest, ControlsAreListedInTreeOrderAndFoundThroughShownPages) {
    RecordingControl* a = AddControl(Root(), 50);
    SGuiCell* pages = Root().AddCell(SGuiCell::kColumns, -1, 0, -1);
    RecordingControl* b = AddControl(*pages->AddPage(), 10);
    RecordingControl* c = AddControl(*pages->AddPage(), 10);
    auto owner = std::make_unique<RecordingControl>();
    RecordingControl* composite = owner.get();
    // A cell can belong to a control itself, besides the controls inside its pages.
    pages->ownerControl = std::move(owner);

    SArray<SGuiBase*> all;
    m_window.GetControls(all);
    // GetControls also enters pages that are not shown, so c is among them. The owner of a cell
    // comes before the controls inside it.
    ASSERT_EQ(all.GetCount(), 4);
    EXPECT_EQ(all[0], a);
    EXPECT_EQ(all[1], composite);
    EXPECT_EQ(all[2], b);
    EXPECT_EQ(all[3], c);

    // Unlike the list above, this search follows the shown page only, and the cell's own owner
    // does not count as content.
    EXPECT_TRUE(pages->ContainsControl(b));
    EXPECT_FALSE(pages->ContainsControl(c));
    EXPECT_FALSE(pages->ContainsControl(composite));
    EXPECT_FALSE(Root().ContainsControl(nullptr));
    EXPECT_EQ(Root().FindFirstLeaf(), a->cell);
    EXPECT_EQ(pages->FindFirstLeaf(), b->cell);
    EXPECT_EQ(pages->GetIndex(), 1);
    EXPECT_EQ(Root().GetIndex(), -1);

    // Only the shown page is laid out, listed and told.
    Events().clear();
    ASSERT_TRUE(m_window.LayoutCells(nullptr, /*recompute=*/true));
    EXPECT_EQ(m_window.leafCells.GetCount(), 2);
    EXPECT_EQ(m_window.containerCells.GetCount(), 2);
    EXPECT_EQ(CodesOf(a), (std::vector<uint32_t>{kCtrlLaidOut}));
    EXPECT_EQ(CodesOf(b), (std::vector<uint32_t>{kCtrlLaidOut}));
    EXPECT_TRUE(CodesOf(c).empty());
    std::vector<uint32_t> told = CodesOf(&m_window);
    // One notification for each of the two controls laid out; without a page object they go to the
    // window.
    EXPECT_EQ(told, (std::vector<uint32_t>{kNotifyLaidOut, kNotifyLaidOut}));
    // The shown page's fixed columns make the pages cell as wide.
    EXPECT_EQ(pages->laidOutSize, (VEC2{10, 300}));
    EXPECT_EQ(pages->GetChild(0)->laidOutSize, (VEC2{10, 300}));
    EXPECT_EQ(b->cell->laidOutSize, (VEC2{10, 300}));
    // The first control covers 0 to 49 and the separator 50, so the pages cell starts at 51 and
    // its 10 pixels include 60.
    EXPECT_EQ(m_window.GetControlAt(60, 10), b);
}

TEST_F(SGuiCellTest, PagesClampTheirIndexAndCarryTheFocus) {
    SGuiCell* pages = Root().AddCell(SGuiCell::kColumns, -1, 0, -1);
    RecordingControl* first = AddControl(*pages->AddPage(), -1);
    pages->AddPage();
    RecordingControl* third = AddControl(*pages->AddPage(), -1);
    RecordingControl* outside = AddControl(Root(), 50);
    pages->SetPage(99);
    // An index past the end becomes the last page, and one below zero the first.
    EXPECT_EQ(pages->currentPage, 2);
    pages->SetPage(-1);
    EXPECT_EQ(pages->currentPage, 0);

    // The focus leaves with its page and comes back with it.
    m_window.SetFocusControl(first, true);
    pages->SetPage(2);
    // Page 2 has no remembered focus yet, so the focus goes nowhere, while page 0 notes which
    // control to give it back to.
    EXPECT_EQ(GetFocusControl(), nullptr);
    EXPECT_EQ(pages->pageFocus[0], first);
    m_window.SetFocusControl(third, true);
    pages->SetPage(0);
    EXPECT_EQ(GetFocusControl(), first);
    EXPECT_EQ(pages->pageFocus[2], third);
    // A focus elsewhere in the window stays.
    m_window.SetFocusControl(outside, true);
    pages->SetPage(2);
    // The third control is remembered for this page, but it does not take the focus from a control
    // outside the pages cell.
    EXPECT_EQ(GetFocusControl(), outside);
}

TEST_F(SGuiCellTest, CollapsibleCellsHideAndShowWithTheirSize) {
    SGuiCell* panel = Root().AddCell(SGuiCell::kRows, 80, 0, -1);
    Root().AddCell(SGuiCell::kRows, -1, 0, -1);
    // Page 0 is the panel's open state and page 1 its collapsed one.
    panel->AddPage();
    panel->AddPage();
    panel->collapsible = true;
    panel->id = 7;
    // Collapsing sets the declared size to 0, so the height to return to is held here.
    panel->expandedSize = 80;
    // FindCell and ShowCell look cells up by this map, so setting the id alone would not be
    // enough.
    m_window.cellsById.Add(7, panel);
    EXPECT_EQ(m_window.FindCell(7), panel);
    EXPECT_EQ(m_window.FindCell(0), nullptr);
    EXPECT_EQ(m_window.FindCell(8), nullptr);

    m_window.ShowCell(7, true);
    EXPECT_EQ(panel->currentPage, 0);
    m_window.ShowCell(7, false);
    EXPECT_EQ(panel->currentPage, 1);
    EXPECT_EQ(Root().declaredSizes[0], 0);
    // The height changes without a LayoutCells call here: ShowCell lays the window out itself.
    EXPECT_EQ(panel->rect.h, 0);
    m_window.ShowCell(7, true);
    EXPECT_EQ(panel->currentPage, 0);
    EXPECT_EQ(Root().declaredSizes[0], 80);
    EXPECT_EQ(panel->rect.h, 80);

    // The collapsed state goes into a layout object and comes back from it.
    RecordingControl* expander = AddControl(Root(), 20);
    expander->collapsibleCell = panel;
    m_window.ShowCell(7, false);
    SJsonObj saved;
    ASSERT_TRUE(Root().SaveCollapsed(&saved));
    EXPECT_STREQ(saved.GetArray("collapsed")->GetItemAt(0)->GetText().GetText(), "7");
    // Opened again first, so that the collapsed page seen after the load can only come from the
    // saved object.
    m_window.ShowCell(7, true);
    ASSERT_TRUE(Root().LoadCollapsed(&saved));
    EXPECT_EQ(panel->currentPage, 1);
    EXPECT_EQ(Root().declaredSizes[0], 0);
    EXPECT_FALSE(Root().SaveCollapsed(nullptr));
    EXPECT_FALSE(Root().LoadCollapsed(nullptr));
    // Entries that are no integers or name no cell are skipped.
    SJsonObj odd;
    // The text "7" names the panel but is no integer, and 12 is an integer that no cell has. The
    // load skips both and still succeeds.
    odd.GetArray("collapsed")->SetStringAt(0, "7");
    odd.GetArray("collapsed")->AddInt(12);
    m_window.ShowCell(7, true);
    EXPECT_TRUE(Root().LoadCollapsed(&odd));
    EXPECT_EQ(panel->currentPage, 0);
}

TEST_F(SGuiCellTest, AnEditedTreeIsLaidOutAgainFromTheRoot) {
    SGuiCell* line = Root().AddCell(SGuiCell::kColumns, -1, 0, -1);
    line->AddCell(SGuiCell::kColumns, 100, 0, -1);
    ASSERT_TRUE(m_window.LayoutCells(nullptr, /*recompute=*/true));
    SGuiCell* added = line->AddCell(SGuiCell::kColumns, 50, 0, -1);
    // The new cell has no working size yet, so the layout cannot continue from this branch. It
    // starts over at the root and answers false, but the rectangles are filled in all the same.
    EXPECT_FALSE(m_window.LayoutCells(line, /*recompute=*/false));
    EXPECT_EQ(added->rect, (REC2{101, 0, 50, 300}));
    EXPECT_EQ(line->workingSizes.GetCount(), 2);
}

TEST_F(SGuiCellTest, ATitledButtonCoversTheSeparatorBeforeAnEmptyCell) {
    RecordingControl* button = AddControl(Root(), 60);
    button->typeCode = 0x42544E;
    button->style = 0x2;
    button->text = "OK";
    Root().AddCell(SGuiCell::kColumns, -1, 0, -1);
    ASSERT_TRUE(m_window.LayoutCells(nullptr, true));
    // The button takes the separator pixel as well, 60 + 1. Without a title it falls back to 60,
    // as checked below.
    EXPECT_EQ(button->cell->rect.w, 61);
    button->text = "";
    ASSERT_TRUE(m_window.LayoutCells(nullptr, true));
    EXPECT_EQ(button->cell->rect.w, 60);
}

TEST_F(SGuiCellTest, AnOffscreenPreviewKeepsAMarginAroundItsCells) {
    RecordingGui preview;
    ASSERT_TRUE(preview.Create(0, nullptr, 0, /*offscreenWindow=*/true));
    preview.designWidth = 408;
    preview.designHeight = 326;
    SGuiCell* left = preview.rootCell.AddCell(SGuiCell::kColumns, 100, 0, -1);
    SGuiCell* right = preview.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
    ASSERT_TRUE(preview.LayoutCells(nullptr, true));
    // The frame takes 8 from the design width and 26 from its height: 408 x 326 leaves 400 x 300.
    EXPECT_EQ(preview.rootCell.rect, (REC2{0, 0, 400, 300}));
    // A margin of 2 comes off the outer sides only: the left cell shrinks from 100 to 98, and both
    // heights are 300 - 4 = 296. The right cell runs from 101 to 398, which is 297.
    EXPECT_EQ(left->rect, (REC2{2, 2, 98, 296}));
    EXPECT_EQ(right->rect, (REC2{101, 2, 297, 296}));
    // A preview too small for its frame has no room: the fixed cell keeps its
    // size, the flexible one has none, and no margin goes below nothing.
    preview.designWidth = 3;
    ASSERT_TRUE(preview.LayoutCells(nullptr, true));
    // 3 - 8 would be negative; the width stops at 0.
    EXPECT_EQ(preview.rootCell.rect.w, 0);
    EXPECT_EQ(left->rect.w, 98);
    EXPECT_EQ(right->rect.w, 0);
}

TEST_F(SGuiCellTest, ManyLargeCellsLayOutWithoutOverflow) {
    SGuiCell* stack = Root().AddCell(SGuiCell::kRows, -1, 0, -1);
    for (int i = 0; i < 70000; i++)
        stack->AddCell(SGuiCell::kRows, SGuiCell::kMaxSize, 0, -1);
    Root().AddCell(SGuiCell::kRows, -1, 0, -1);
    ASSERT_TRUE(m_window.LayoutCells(nullptr, /*recompute=*/true));
    // The sum of 70000 cells of the largest size is held at the limit instead of growing with each
    // one.
    EXPECT_EQ(Root().workingSizes[0], SGuiCell::kMaxSize);
    EXPECT_EQ(stack->rect.h, SGuiCell::kMaxSize);
    // Positions are held at the same limit, so the last cells of the stack share one start.
    EXPECT_EQ(stack->GetChild(69999)->rect.y, SGuiCell::kMaxSize);
}

} // namespace
