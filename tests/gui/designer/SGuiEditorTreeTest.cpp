/*
 * Checks the designer's tree panel, where a click selects a cell, a double click shows a page and
 * dragging a row moves its cell. The fixture turns cells into row positions and sends the mouse
 * and key events of a drag to the host window. A plain drop puts the cell before the target and
 * Shift puts it after; Ctrl puts it inside, at the front of a pages cell or, with Shift, at the
 * end. The tests compare cell pointers, which show that a cell was moved and not rebuilt, and the
 * row texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ListRows.h"
#include "gui/designer/EditorTest.h"

namespace {

using Rows = std::vector<std::string>;

class SGuiEditorTreeTest : public EditorTest {
protected:
    // A point 10 pixels below the top of the row, so that a click falls inside it and not on its
    // edge.
    static int RowY(int index) { return index * kListPitch + 10; }
    int RowIndex(const SGuiCell* cell) {
        // Counts only the rows that are not hidden under a collapsed parent, because the index is
        // turned into a place on the screen.
        return m_editor->treePanel->GetRowIndex(TreeRowOf(cell), /*expandedOnly=*/true);
    }
    void Move(int x, int y) {
        PushMotion(m_host.handle, x, y);
        DispatchWaiting();
    }
    // Drags the row of one cell onto the row of another with the keys held.
    void Drag(const SGuiCell* from, const SGuiCell* onto,
              std::initializer_list<SDL_Keycode> held = {}) {
        // Brings the list on the screen up to date first, since the rows may have changed since it
        // was last painted.
        m_host.Redraw(true);
        DispatchWaiting();
        // Both places are worked out before the button goes down, while the rows are still in
        // their old order.
        const int fromY = RowY(RowIndex(from)), ontoY = RowY(RowIndex(onto));
        Press(50, fromY, true);
        // The keys go down after the mouse button and come up after it is released, so they are
        // held at the drop but not at the press, where they could change what the click selects.
        for (SDL_Keycode key : held)
            PushKey(key, true);
        Move(50, ontoY);
        Move(51, ontoY);
        Press(51, ontoY, false);
        for (SDL_Keycode key : held)
            PushKey(key, false);
        DispatchWaiting();
    }
    // Rows of three cells: a button, an empty cell and a pages cell of two pages.
    void BuildRows() {
        ClickCell(Root());
        m_editor->AddCell(SGuiCell::kRows, /*inside=*/true);
        m_editor->AddControl(kTypeButton);
        m_editor->AddCell(SGuiCell::kRows, /*inside=*/false);
        SGuiCell* pages = m_editor->AddCell(SGuiCell::kRows, /*inside=*/false);
        m_editor->AddPage();
        // AddPage selected the new page, so the pages cell is selected again to get the second
        // page beside the first.
        m_editor->SelectCell(pages);
        m_editor->AddPage();
        ASSERT_EQ(Tree(),
                  (Rows{"Rows", "  Untitled\tButton", "  None", "  Page", "    None", "    None"}));
    }
};

TEST_F(SGuiEditorTreeTest, ATreeRowSelectsItsCell) {
    BuildRows();
    Click(50, RowY(1));
    EXPECT_EQ(Selected(), Root()->GetChild(0));
    EXPECT_EQ(Value("Type"), "Button");
    Click(50, RowY(0));
    EXPECT_EQ(Selected(), Root());
}

TEST_F(SGuiEditorTreeTest, ACtrlDropOntoAnEmptyCellMakesItALine) {
    BuildRows();
    SGuiCell* button = Root()->GetChild(0);
    SGuiCell* empty = Root()->GetChild(1);
    // Ctrl drops into the target. An empty cell cannot hold a child as it is, so it becomes a rows
    // cell with the button as its only child, and the root goes from three children to two.
    Drag(button, empty, {SDLK_LCTRL});
    ASSERT_EQ(Root()->GetChildCount(), 2);
    ASSERT_EQ(empty->kind, SGuiCell::kRows);
    ASSERT_EQ(empty->GetChildCount(), 1);
    EXPECT_EQ(empty->GetChild(0), button);
    EXPECT_EQ(button->parent, empty);
    EXPECT_EQ(Selected(), button);
    // The list moved the row itself; the cell tree matches it.
    EXPECT_EQ(Tree(),
              (Rows{"Rows", "  None", "    Untitled\tButton", "  Page", "    None", "    None"}));
    // Builds the rows anew from the cells. Only now does the target's label change from "None" to
    // "Rows".
    m_editor->BuildTree(nullptr, SGuiList::kRoot);
    EXPECT_EQ(Tree(),
              (Rows{"Rows", "  Rows", "    Untitled\tButton", "  Page", "    None", "    None"}));
}

TEST_F(SGuiEditorTreeTest, ACtrlDropOntoPagesMakesAPage) {
    BuildRows();
    SGuiCell* pages = Root()->GetChild(2);
    SGuiCell* button = Root()->GetChild(0);
    SGuiCell* firstPage = pages->GetChild(0);
    Drag(button, pages, {SDLK_LCTRL});
    ASSERT_EQ(pages->GetChildCount(), 3);
    EXPECT_EQ(pages->GetChild(0), button);
    EXPECT_EQ(pages->GetChild(1), firstPage);
    // With Shift it becomes the last page.
    SGuiCell* empty = Root()->GetChild(0);
    Drag(empty, pages, {SDLK_LCTRL, SDLK_LSHIFT});
    ASSERT_EQ(pages->GetChildCount(), 4);
    EXPECT_EQ(pages->GetChild(3), empty);
    // The rows cell lost both: one child left.
    EXPECT_EQ(Root()->GetChildCount(), 1);
}

TEST_F(SGuiEditorTreeTest, RefusedDropsChangeNothing) {
    BuildRows();
    SGuiCell* button = Root()->GetChild(0);
    SGuiCell* empty = Root()->GetChild(1);
    SGuiCell* pages = Root()->GetChild(2);
    // Into a control cell; beside the root; a page into an empty cell.
    Drag(empty, button, {SDLK_LCTRL});
    Drag(empty, Root());
    Drag(pages->GetChild(1), empty, {SDLK_LCTRL});
    // Comparing the cells themselves shows that none was exchanged or moved, as all three drags
    // ran on the same layout.
    EXPECT_EQ(Root()->GetChild(0), button);
    EXPECT_EQ(Root()->GetChild(1), empty);
    EXPECT_EQ(empty->kind, SGuiCell::kEmpty);
    EXPECT_EQ(pages->GetChildCount(), 2);
    EXPECT_EQ(Tree(),
              (Rows{"Rows", "  Untitled\tButton", "  None", "  Page", "    None", "    None"}));
}

TEST_F(SGuiEditorTreeTest, ADropBesideARowBelowLandsAfterIt) {
    BuildRows();
    SGuiCell* button = Root()->GetChild(0);
    SGuiCell* empty = Root()->GetChild(1);
    SGuiCell* pages = Root()->GetChild(2);
    // Gives the button's slot a size of its own, to see whether it stays at index 0 or follows the
    // button to index 1.
    Root()->declaredSizes[0] = 40;
    Drag(button, empty, {SDLK_LSHIFT});
    EXPECT_EQ(Root()->GetChild(0), empty);
    EXPECT_EQ(Root()->GetChild(1), button);
    EXPECT_EQ(Root()->GetChild(2), pages);
    // The slot went with the cell.
    EXPECT_EQ(Root()->declaredSizes[1], 40);
    EXPECT_EQ(button->rect.h, 40);
    // Without Shift, before the target.
    Drag(pages, empty);
    EXPECT_EQ(Root()->GetChild(0), pages);
}

TEST_F(SGuiEditorTreeTest, MovingTheOnlyChildOutEmptiesItsLine) {
    ClickCell(Root());
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/true);
    SGuiCell* inner = m_editor->AddCell(SGuiCell::kRows, /*inside=*/false);
    SGuiCell* only = m_editor->AddCell(SGuiCell::kColumns, /*inside=*/true);
    m_editor->AddControl(kTypeButton);
    ASSERT_EQ(Tree(), (Rows{"Rows", "  None", "  Cols", "    Untitled\tButton"}));
    // The dragged cell is the only child of inner. Inner must not stay a columns cell without
    // columns, so it turns empty but keeps its place in the root, which ends up with three
    // children.
    Drag(only, Root()->GetChild(0));
    EXPECT_EQ(inner->kind, SGuiCell::kEmpty);
    EXPECT_EQ(Root()->GetChild(0), only);
    m_editor->BuildTree(nullptr, SGuiList::kRoot);
    EXPECT_EQ(Tree(), (Rows{"Rows", "  Untitled\tButton", "  None", "  None"}));
}

TEST_F(SGuiEditorTreeTest, PagesAreNamedAfterTheirFirstNamedControl) {
    ClickCell(Root());
    m_editor->AddPage();
    SGuiCell* first = Selected();
    m_editor->AddCell(SGuiCell::kColumns, /*inside=*/true);
    m_editor->AddControl(kTypeButton);
    Commit("Name", "_hidden");
    m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
    m_editor->AddControl(kTypeList);
    Commit("Name", "main_list");
    m_editor->SelectCell(Root());
    SGuiCell* second = m_editor->AddPage();
    m_editor->AddControl(kTypeButton);
    SavePreview("designer-pages");
    // The first page is called "main", the part of main_list before the underscore; _hidden comes
    // earlier but has nothing before its underscore. The second page is itself a control cell and
    // shows that control's label.
    EXPECT_EQ(Tree(), (Rows{"Page", "  Cols (main)", "    _hidden\tButton", "    main_list\tList",
                            "  Untitled\tButton"}));
    // The page not shown is dimmed and collapsed.
    const SGuiListItem* secondRow = m_editor->treePanel->GetItem(TreeRowOf(second));
    // Adding a page does not show it: the first page stays current, so the second has a text
    // colour of its own and the first has none.
    EXPECT_NE(secondRow->GetSub(SGuiList::kRoot)->textColor, SGuiListSub::kNoColor);
    EXPECT_EQ(m_editor->treePanel->GetItem(TreeRowOf(first))->GetSub(SGuiList::kRoot)->textColor,
              SGuiListSub::kNoColor);
}

TEST_F(SGuiEditorTreeTest, ADoubleClickShowsAPage) {
    BuildRows();
    SGuiCell* pages = Root()->GetChild(2);
    SGuiCell* hidden = pages->GetChild(1);
    const ID row = TreeRowOf(hidden);
    EXPECT_NE(m_editor->treePanel->GetItem(row)->GetSub(SGuiList::kRoot)->textColor,
              SGuiListSub::kNoColor);
    m_host.Redraw(true);
    DispatchWaiting();
    const int y = RowY(RowIndex(hidden));
    // Moves the clock well past earlier clicks, so the first press cannot pair up with one of
    // them.
    const uint32_t start = m_clock += 1000;
    for (uint32_t at : {start, start + 50, start + 300, start + 350}) {
        PushMotion(m_host.handle, 50, y);
        // The button is down at 0 and 300 and up at 50 and 350, so the two presses are 300 apart
        // and count as a double click.
        PushButton(m_host.handle, SDL_BUTTON_LEFT, at == start || at == start + 300, 50, y, at);
        DispatchWaiting();
    }
    EXPECT_EQ(pages->currentPage, 1);
    EXPECT_EQ(Selected(), hidden);
    EXPECT_EQ(m_editor->treePanel->GetItem(TreeRowOf(hidden))->GetSub(SGuiList::kRoot)->textColor,
              SGuiListSub::kNoColor);
    // The button and the empty cell are leaves 0 and 1, and the page now shown follows as 2.
    EXPECT_EQ(Designed().leafCells.Find(hidden), 2);
}

} // namespace
