/*
 * Checks how an SGuiList changes its selection and what it tells its owner about it. The selection
 * is one current row, held in currentRow, plus further rows in extraSelection. Most tests start
 * from the fixture's 41 rows, act through the list's calls, and then compare the list's state with
 * the events recorded on the way. Those events pile up across calls, so the helpers clear them
 * once the starting state is built. The final test uses a window of its own whose handler changes
 * the list during the notifications.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/text/SStringArray.h"
#include "gui/list/ListTest.h"

namespace {

// A multi-selection list of rows 32 to 71: row 33 holds a child, 72.
class SGuiListSelectionTest : public ListTest {
protected:
    // The rows are added in order so that each text carries its own id: "row 40" is ID(40). The
    // child comes last and so takes 72 without shifting the others; tests rely on these literal
    // ids.
    void SetUp() override {
        ListTest::SetUp();
        MakeList(SGuiList::kStyleMultiSelect);
        for (int i = 0; i < 40; i++)
            Add(("row " + std::to_string(32 + i)).c_str());
        m_child = Add("child", ID(33));
        Events().clear();
    }
    // Rows 40 (current), 33 and 57 selected, nothing told.
    void SelectThree() {
        // SelectItem has to come first because it sets the current row; the two additions then
        // leave 40 current and go in as extra rows.
        m_list->SelectItem(ID(40), false, false, false);
        m_list->AddToSelection(ID(33), false);
        m_list->AddToSelection(ID(57), false);
        Events().clear();
    }
    std::vector<EVENT> Selections() const { return Notifications(SGuiList::kNotifySelection); }

    ID m_child;
};

TEST_F(SGuiListSelectionTest, SelectingASelectedRowChangesNothing) {
    SelectThree();
    // One call names the current row and the other an extra one. Selecting 33 neither drops the
    // other two nor makes 33 current, and nothing is told although notify is true.
    m_list->SelectItem(ID(40), true, false, true);
    m_list->SelectItem(ID(33), true, false, true);
    EXPECT_TRUE(Selections().empty());
    EXPECT_EQ(m_list->GetSelectionCount(), 3);
    EXPECT_EQ(m_list->currentRow, ID(40));
}

TEST_F(SGuiListSelectionTest, SelectingNoneEmptiesTheSelectionOnce) {
    SelectThree();
    m_list->SelectItem(SGuiList::kNone, true, false, true);
    std::vector<EVENT> told = Selections();
    ASSERT_EQ(told.size(), 1u);
    // In these tests the first member is the row's id and the second is 1 for selected, 0 for
    // deselected. The third is 0 here and 1 where a row is added or removed singly.
    EXPECT_EQ(Member(told[0], 0), 0u);
    EXPECT_EQ(Member(told[0], 1), 0u);
    EXPECT_EQ(Member(told[0], 2), 0u);
    EXPECT_EQ(m_list->GetSelectionCount(), 0);
    m_list->SelectItem(SGuiList::kNone, true, false, true);
    // ID(5) is none of the fixture's rows. With the selection already empty, neither this call nor
    // the repeated kNone adds an event, so the count stays at 1.
    m_list->SelectItem(ID(5), true, false, true);
    EXPECT_EQ(Selections().size(), 1u);
}

TEST_F(SGuiListSelectionTest, SelectingARowTellsItAndShowsIt) {
    m_list->SelectItem(m_child, /*show=*/true, /*user=*/true, /*notify=*/true);
    std::vector<EVENT> told = Selections();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, 1u);
    EXPECT_EQ(Member(told[0], 0), m_child.value);
    EXPECT_EQ(Member(told[0], 1), 1u);
    // The child can be seen only if its parent is open, so showing 72 has to expand row 33.
    EXPECT_TRUE(m_list->GetItem(ID(33))->expanded);
    m_list->SelectItem(ID(71), true, false, false);
    // With 33 expanded, 41 rows are in view order and 71 is the last. Ten fit, so the list scrolls
    // to 31. The event count stays at 1 because notify is false.
    EXPECT_EQ(m_list->scroll.y, 41 - 10);
    EXPECT_EQ(Selections().size(), 1u);
    // The root is no row to select.
    m_list->SelectItem(SGuiList::kRoot, true, false, true);
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
}

TEST_F(SGuiListSelectionTest, TheUserCannotSelectHiddenUnselectableOrReadOnlyRows) {
    m_list->ShowItem(ID(34), false, false, false, true);
    m_list->SetItemFlags(ID(35), SGuiListItem::kFlagNoSelect);
    const struct {
        const char* name;
        ID row;
        uint64_t style;
    } cases[] = {{"hidden", ID(34), SGuiList::kStyleMultiSelect},
                 {"not selectable", ID(35), SGuiList::kStyleMultiSelect},
                 {"read-only", ID(36), SGuiList::kStyleMultiSelect | SGuiList::kStyleNoSelect}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The read-only case keeps the multi-selection style, so a refused AddToSelection cannot
        // be put down to that style being absent.
        m_list->style = c.style;
        m_list->SelectItem(SGuiList::kNone, false, false, false);
        m_list->SelectItem(c.row, false, /*user=*/true, true);
        EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
        EXPECT_FALSE(m_list->AddToSelection(c.row, /*user=*/true));
        // The same row is accepted when the program asks: hiding and the two no-select flags bind
        // the user only.
        m_list->SelectItem(c.row, false, /*user=*/false, true);
        EXPECT_EQ(m_list->currentRow, c.row);
    }
}

TEST_F(SGuiListSelectionTest, AddingNeedsMultiSelectionOnlyForTheUser) {
    // This replaces the fixture's list with a single-selection one, so the ids come from Add and
    // not from the 32 to 71 range.
    MakeList(0);
    const ID a = Add("a"), b = Add("b");
    m_list->SelectItem(a, false, false, false);
    EXPECT_FALSE(m_list->AddToSelection(b, /*user=*/true));
    EXPECT_TRUE(Selections().empty());
    // The program may extend the selection even without the multi-selection style, and the owner
    // is told although user is false.
    EXPECT_TRUE(m_list->AddToSelection(b, false));
    std::vector<EVENT> told = Selections();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(Member(told[0], 0), b.value);
    EXPECT_EQ(Member(told[0], 1), 1u);
    EXPECT_EQ(Member(told[0], 2), 1u);
    // A row already selected and an id without a row both give false.
    EXPECT_FALSE(m_list->AddToSelection(b, false));
    EXPECT_FALSE(m_list->AddToSelection(ID(99), false));
}

TEST_F(SGuiListSelectionTest, TheFirstRowAddedBecomesCurrent) {
    EXPECT_TRUE(m_list->AddToSelection(ID(50), true));
    EXPECT_EQ(m_list->currentRow, ID(50));
    std::vector<EVENT> told = Selections();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(Member(told[0], 0), 50u);
    EXPECT_EQ(Member(told[0], 1), 1u);
    EXPECT_EQ(Member(told[0], 2), 1u);
}

TEST_F(SGuiListSelectionTest, RemovingTheCurrentRowPromotesTheLargestId) {
    SelectThree();
    EXPECT_TRUE(m_list->RemoveFromSelection(ID(40), true));
    // Rows 33 and 57 are left, and the larger id takes over as current. The single event names
    // only the removed row 40; the promotion gets no event of its own.
    EXPECT_EQ(m_list->currentRow, ID(57));
    EXPECT_EQ(Ids(m_list->GetSelection()), (std::vector<uint32_t>{33, 57}));
    std::vector<EVENT> told = Selections();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(Member(told[0], 0), 40u);
    EXPECT_EQ(Member(told[0], 1), 0u);
    EXPECT_EQ(Member(told[0], 2), 1u);
    EXPECT_FALSE(m_list->RemoveFromSelection(ID(40), true));
    // Removing the extra row 33 leaves 57 current; removing 57 then leaves nothing to promote, so
    // currentRow becomes kNone.
    EXPECT_TRUE(m_list->RemoveFromSelection(ID(33), true));
    EXPECT_TRUE(m_list->RemoveFromSelection(ID(57), true));
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
}

TEST_F(SGuiListSelectionTest, CountsAndTextsStartWithTheCurrentRow) {
    EXPECT_EQ(m_list->GetSelectionCount(), 0);
    EXPECT_EQ(m_list->GetSelection().GetCount(), 0);
    m_list->SelectItem(ID(40), false, false, false);
    EXPECT_EQ(m_list->GetSelectionCount(), 1);
    SelectThree();
    EXPECT_EQ(m_list->GetSelectionCount(), 3);
    SStringArray texts;
    EXPECT_EQ(m_list->GetSelectedTexts(&texts), 3);
    // The current row 40 leads although 33 has the smaller id; the extra rows follow.
    EXPECT_STREQ(texts.Join(",").GetText(), "row 40,row 33,row 57");
    EXPECT_EQ(m_list->GetSelectedTexts(nullptr), 0);
    EXPECT_TRUE(m_list->IsSelected(ID(33)));
    EXPECT_FALSE(m_list->IsSelected(ID(34)));
    EXPECT_FALSE(m_list->IsSelected(ID(99)));
}

TEST_F(SGuiListSelectionTest, TheCurrentRowMovesWithinTheSelectionSilently) {
    m_list->SelectItem(ID(57), false, false, false);
    m_list->AddToSelection(ID(33), false);
    Events().clear();
    EXPECT_TRUE(m_list->SetCurrentInSelection(ID(33)));
    EXPECT_EQ(m_list->currentRow, ID(33));
    // The two rows trade places: 33 leaves the extra rows and the former current row 57 joins
    // them. The set of selected rows is the same, so nothing is told. A row that is already
    // current or is not selected gives false.
    EXPECT_EQ(Ids(m_list->extraSelection), (std::vector<uint32_t>{57}));
    EXPECT_FALSE(m_list->SetCurrentInSelection(ID(33)));
    EXPECT_FALSE(m_list->SetCurrentInSelection(ID(40)));
    EXPECT_TRUE(Selections().empty());
}

TEST_F(SGuiListSelectionTest, FirstAndLastTellTheCurrentRowsPlace) {
    EXPECT_FALSE(m_list->IsFirstSelected());
    m_list->SelectItem(ID(32), false, false, false);
    EXPECT_TRUE(m_list->IsFirstSelected());
    EXPECT_FALSE(m_list->IsLastSelected());
    m_list->SelectItem(m_child, false, false, false);
    // The place is counted among siblings, so an only child is both first and last.
    EXPECT_TRUE(m_list->IsFirstSelected());
    EXPECT_TRUE(m_list->IsLastSelected());
    m_list->SelectItem(ID(71), false, false, false);
    EXPECT_TRUE(m_list->IsLastSelected());
}

TEST_F(SGuiListSelectionTest, DeletingOneRowSelectsItsNeighbour) {
    // The next sibling takes over, 40 giving 41; the last row falls back to the one before, 71
    // giving 70. An only child leaves no selection, as its parent is not a substitute. The cases
    // share one list, so each runs on what the previous one left.
    const struct {
        ID deleted;
        ID then;
    } cases[] = {{ID(40), ID(41)}, {ID(71), ID(70)}, {m_child, SGuiList::kNone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted.value);
        m_list->SelectItem(c.deleted, false, false, false);
        Events().clear();
        m_list->DeleteSelection();
        EXPECT_EQ(m_list->GetItem(c.deleted), nullptr);
        EXPECT_EQ(m_list->currentRow, c.then);
        // The removal is told before the new selection, and there are no other events.
        ASSERT_EQ(Events().size(), 2u);
        EXPECT_EQ(Events()[0].code, SGuiList::kNotifyRemoved);
        EXPECT_EQ(Events()[0].wParam, c.deleted.value);
        EXPECT_EQ(Events()[1].code, SGuiList::kNotifySelection);
    }
}

TEST_F(SGuiListSelectionTest, DeletingSeveralRowsEndsWithoutSelection) {
    SelectThree();
    m_list->AddToSelection(m_child, false);
    Events().clear();
    m_list->DeleteSelection();
    // The child went with its parent 33 and is told once.
    const std::vector<EVENT> removed = Notifications(SGuiList::kNotifyRemoved);
    ASSERT_EQ(removed.size(), 4u);
    // The child is removed ahead of its parent, so an owner hears of 72 while handling nothing yet
    // about 33.
    EXPECT_EQ(removed[0].wParam, m_child.value);
    EXPECT_EQ(removed[1].wParam, 33u);
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
    EXPECT_EQ(Selections().size(), 1u);
    // 41 rows less the four removed; the root is not counted in rowMap.
    EXPECT_EQ(m_list->rowMap.GetCount(), 37);
}

TEST_F(SGuiListSelectionTest, SelectRowTakesTopLevelPlaces) {
    // The argument is a zero-based place among the top-level rows, so 2 is ID(34) and 39 is
    // ID(71).
    m_list->SelectRow(2, /*notify=*/false);
    EXPECT_EQ(m_list->currentRow, ID(34));
    EXPECT_TRUE(Selections().empty());
    m_list->SelectRow(39, false);
    // Row 33 is collapsed here, so 40 rows are in view order and the scroll is 40 - 10.
    EXPECT_EQ(m_list->scroll.y, 30);
    m_list->SelectRow(-1, true);
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
    EXPECT_EQ(Selections().size(), 1u);
    // Place 40 is one past the end; with the selection already empty it tells nothing.
    m_list->SelectRow(40, true);
    EXPECT_EQ(Selections().size(), 1u);
}

// A page that adds a row for each selection it is told of.
class GrowingGui : public RecordingGui {
public:
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        // The new row goes in at the front, shifting the rows the list is still walking. A null
        // list turns this off.
        if (code == SGuiList::kNotifySelection && list)
            list->AddTextItem("added", SGuiList::kRoot, SGuiList::kFirst, SGuiList::kRoot);
        return RecordingGui::OnNotify(sender, code, wParam, lParam, x);
    }

    SGuiList* list = nullptr;
};

TEST_F(SGuiListSelectionTest, EveryRowWalksTheRowsThatWereThere) {
    GrowingGui window;
    ASSERT_TRUE(window.Create(0, nullptr, 0, false));
    SGuiCell* cell = window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
    auto made = std::make_unique<SGuiList>();
    // The raw pointer is taken before the cell receives ownership and is used from then on.
    SGuiList* list = made.get();
    ASSERT_TRUE(list->Create(SGuiList::kStyleMultiSelect));
    cell->SetControl(std::move(made));
    for (int i = 0; i < 100; i++)
        list->AddTextItem("row", SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    // Set only after the 100 rows exist, so that the handler acts on the walks below.
    window.list = list;
    EXPECT_TRUE(list->AddToSelection(SGuiList::kAll, false));
    EXPECT_EQ(list->GetSelectionCount(), 100);
    // Each of the 100 additions is told and inserts one row, making 200. The inserted rows are not
    // selected, so the walk did not pick up rows that arrived during it.
    EXPECT_EQ(list->rowMap.GetCount(), 200);
    EXPECT_TRUE(list->RemoveFromSelection(SGuiList::kAll, false));
    EXPECT_EQ(list->GetSelectionCount(), 0);
    // Cleared before the window goes, so that a late notification cannot add rows to a list being
    // destroyed.
    window.list = nullptr;
    Destroy(window);
}

} // namespace
