/*
 * Checks how a list keeps its tree of rows: adding, copying, removing, moving, showing, scrolling
 * to, searching and sorting them, and setting their cells. Tests build small trees with Add, keep
 * the IDs it returns and compare the children's texts or the recorded events afterwards. Events
 * pile up over a test, so some tests clear them before the step they look at. The sorting tests
 * set the list against a model: ReferenceSort gives the exact order expected among equal keys,
 * HostileKeys builds its deepest case, and DepthList measures how much stack the list's own sort
 * takes on that case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/text/SStringArray.h"
#include "gui/list/ListTest.h"

namespace {

using SGuiListRowsTest = ListTest;

// The cases build on one another: all add to the same parent, and each expects the full list of
// children so far. They cannot be reordered on their own.
TEST_F(SGuiListRowsTest, RowsGoWhereThePositionSaysUnderTheirParent) {
    const ID parent = Add("parent");
    const ID other = Add("other");
    const ID childOfOther = Add("x", other);
    const struct {
        const char* text;
        ID position;
        std::vector<std::string> after;
    } cases[] = {
        {"a", SGuiList::kSecond, {"a"}},           // fewer children: appended
        {"b", SGuiList::kFirst, {"b", "a"}},       // at index 0
        {"c", SGuiList::kLast, {"b", "a", "c"}},   // at the end
        {"d", childOfOther, {"b", "a", "c", "d"}}, // not a child of the parent: appended
        {"e", SGuiList::kAll, {"b", "a", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_list->AddTextItem(c.text, parent, c.position, SGuiList::kRoot);
        EXPECT_EQ(ChildTexts(parent), c.after);
    }
    const ID b = m_list->FindItemByText("b", SGuiList::kRoot, parent, false, true);
    // A position that is the ID of a child of this parent puts the new row right after that child,
    // here at index 1.
    m_list->AddTextItem("after b", parent, b, SGuiList::kRoot);
    EXPECT_EQ(ChildTexts(parent)[1], "after b");
    // An unknown parent or a column the list does not have makes no row, and the answer is kNone.
    EXPECT_EQ(m_list->AddTextItem("nowhere", ID(99), SGuiList::kLast, SGuiList::kRoot),
              SGuiList::kNone);
    EXPECT_EQ(m_list->AddTextItem("no column", parent, SGuiList::kLast, SGuiList::kThird),
              SGuiList::kNone);
}

// The first text goes to the position and the others follow it. Putting each one at the front in
// turn would give three, two, one.
TEST_F(SGuiListRowsTest, TextItemsKeepTheirOrderFromThePosition) {
    Add("old");
    SStringArray texts;
    for (const char* text : {"one", "two", "three"})
        texts.Add(text);
    m_list->AddTextItems(&texts, SGuiList::kRoot, SGuiList::kFirst, SGuiList::kRoot);
    EXPECT_EQ(ChildTexts(SGuiList::kRoot),
              (std::vector<std::string>{"one", "two", "three", "old"}));
    // The content height is counted in rows: three new ones and the old one.
    EXPECT_EQ(m_list->contentSize.y, 4);
}

// A template is a row that is filled in outside the list. AddItem makes a row of its own from it,
// so the template may go away afterwards.
TEST_F(SGuiListRowsTest, TemplatesAreCopiedWithTheirCells) {
    SGuiListItem source(m_list);
    source.flags = SGuiListItem::kFlagBoldLabel;
    source.label = "label";
    source.expanded = true;
    SGuiListSub* cell = source.AddSub(m_list->GetCol(SGuiList::kRoot), "text");
    cell->key = "key";
    // Image 3 at part 1, so the copy is looked up at index 1 below.
    cell->SetPartImage(3, 1);
    cell->choices.Add("choice");
    const ID row = m_list->AddItem(source, SGuiList::kRoot, SGuiList::kLast, true);
    const SGuiListItem* made = m_list->GetItem(row);
    EXPECT_EQ(made->flags, SGuiListItem::kFlagBoldLabel);
    EXPECT_STREQ(made->label.GetText(), "label");
    EXPECT_TRUE(made->expanded);
    const SGuiListSub* copy = made->GetSub(SGuiList::kRoot);
    ASSERT_NE(copy, cell);
    // The copied cell must point to its new row. A pointer taken over from the template would
    // dangle once that is destroyed.
    EXPECT_EQ(copy->row, made);
    EXPECT_STREQ(copy->key.GetText(), "key");
    EXPECT_EQ(copy->partImages[1], 3);
    EXPECT_STREQ(copy->choices.GetFirst().GetText(), "choice");
    // A row has one cell per column.
    EXPECT_EQ(made->cells.size(), 1u);
}

// The row with children A (child C) and D.
class SGuiListRemoveTest : public ListTest {
protected:
    // A gets a key and data so that its record can be told from the defaults that a row without a
    // cell leaves.
    void SetUp() override {
        ListTest::SetUp();
        m_row = Add("row");
        m_a = Add("A", m_row);
        m_c = Add("C", m_a);
        m_d = Add("D", m_row);
        m_other = Add("other");
        m_list->SetSubKey(m_a, "key of A", SGuiList::kRoot);
        m_list->SetSubData(m_a, 7, SGuiList::kRoot);
    }

    // Named in the order of adding. The last ID given out is m_other, which the test of counting
    // relies on.
    ID m_row, m_a, m_c, m_d, m_other;
};

// Children are reported before their parent, so an owner that frees its data row by row never
// meets a child whose parent was reported earlier: C, A, D, then the row.
TEST_F(SGuiListRemoveTest, RemovalReportsTheSubtreeBeforeItsRoot) {
    m_list->SelectItem(m_other, false, false, false);
    EXPECT_EQ(m_list->RemoveItem(m_row, /*notify=*/true, nullptr), 4);
    const std::vector<EVENT> removed = Notifications(SGuiList::kNotifyRemoved);
    // Stops here on a wrong count, since the loop reads four events.
    ASSERT_EQ(removed.size(), 4u);
    const ID order[] = {m_c, m_a, m_d, m_row};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(removed[size_t(i)].wParam, order[i].value);
    // The selection ends, also of a row that stayed.
    EXPECT_EQ(Notifications(SGuiList::kNotifySelection).size(), 1u);
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
    // The map from ID to row must lose the whole subtree, not just its root; C, two levels down,
    // is looked up to prove it.
    EXPECT_EQ(m_list->rowMap.GetCount(), 1);
    EXPECT_EQ(m_list->GetItem(m_c), nullptr);
    EXPECT_EQ(m_list->contentSize.y, 1);
}

TEST_F(SGuiListRemoveTest, RecordsHoldTheMainCellOrDefaults) {
    SArray<SGuiListSubInfo> records;
    m_list->SetSubText(m_d, "", SGuiList::kAll);
    // Leaves D without any cell, so its record has nothing to copy from.
    m_list->GetItem(m_d)->DeleteSubs();
    EXPECT_EQ(m_list->RemoveItem(m_row, /*notify=*/true, &records), 4);
    // The caller's records: nothing is told.
    EXPECT_TRUE(Notifications(SGuiList::kNotifyRemoved).empty());
    EXPECT_TRUE(Notifications(SGuiList::kNotifySelection).empty());
    ASSERT_EQ(records.GetCount(), 4);
    // Records come in the same order as the notifications: C at 0, A at 1, D at 2 and the row at
    // 3.
    const SGuiListSubInfo& a = records[1];
    EXPECT_EQ(a.row, m_a);
    // The record names the column by its own ID and not by the position kRoot that the setters
    // were called with.
    EXPECT_EQ(a.column, ID(32));
    EXPECT_STREQ(a.text.GetText(), "A");
    EXPECT_STREQ(a.key.GetText(), "key of A");
    EXPECT_EQ(a.intData, 7);
    const SGuiListSubInfo& d = records[2];
    EXPECT_EQ(d.row, m_d);
    EXPECT_TRUE(d.key.IsEmpty() && d.text.IsEmpty() && d.format.IsEmpty());
    EXPECT_EQ(d.intData, 0);
    EXPECT_EQ(d.pointerData, nullptr);
    // The layout follows the removal all the same.
    EXPECT_EQ(m_list->contentSize.y, 1);
}

// Removes all rows at once. IDs are not given out again afterwards, so an owner that still holds
// an old one does not reach a new row with it.
TEST_F(SGuiListRemoveTest, RemovingEveryRowKeepsCounting) {
    m_list->SelectItem(m_c, /*show=*/true, false, false);
    // Drops what selecting the row brought about, so that the one event expected below comes from
    // the removal.
    Events().clear();
    EXPECT_EQ(m_list->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr), 5);
    EXPECT_TRUE(Notifications(SGuiList::kNotifyRemoved).empty());
    const std::vector<EVENT> selection = Notifications(SGuiList::kNotifySelection);
    // Told even with notify false: that argument silences the reports of removed rows, not the end
    // of the selection.
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(Member(selection[0], 0), 0u);
    EXPECT_EQ(Member(selection[0], 1), 0u);
    EXPECT_TRUE(m_list->root->children.empty());
    EXPECT_EQ(m_list->rowMap.GetCount(), 0);
    // Five rows are gone, yet the next ID is one above the highest given out before.
    EXPECT_EQ(Add("next"), ID(m_other.value + 1));
    EXPECT_EQ(m_list->RemoveItem(ID(99), true, nullptr), 0);
    // The list holds just the row added above, and an unknown ID removes nothing.
    EXPECT_EQ(m_list->RemoveItem(SGuiList::kRoot, true, nullptr), 1);
}

TEST_F(SGuiListRowsTest, ShowAndExpandTellWhetherAnyFlagChanged) {
    const ID row = Add("row");
    const ID child = Add("child", row);
    Add("grandchild", child);
    // Hides the child and what is below it, but not the row above, so the next call still has a
    // flag to change.
    m_list->ShowItem(child, false, true, false, false);
    EXPECT_TRUE(m_list->ShowItem(row, false, /*withChildren=*/true, false, true));
    // Asked again, it finds the whole subtree hidden already, and nothing changes.
    EXPECT_FALSE(m_list->ShowItem(row, false, true, false, true));
    // Showing the child alone would leave it below a hidden row; withParents shows the row above
    // it as well.
    EXPECT_TRUE(m_list->ShowItem(child, true, false, /*withParents=*/true, true));
    EXPECT_TRUE(m_list->GetItem(row)->visible);
    // The root cannot be collapsed: the call answers false and the root stays expanded.
    EXPECT_FALSE(m_list->ExpandItem(SGuiList::kRoot, false, true, true, true));
    EXPECT_TRUE(m_list->root->expanded);
    // kAll stands for every row at any depth. Rows start out collapsed, so there is something to
    // change.
    EXPECT_TRUE(m_list->ExpandItem(SGuiList::kAll, true, false, false, true));
    SArray<ID> all = m_list->GetAllItems();
    for (int i = 0; i < all.GetCount(); i++)
        EXPECT_TRUE(m_list->GetItem(all[i])->expanded);
    EXPECT_FALSE(m_list->ExpandItem(ID(77), true, false, false, true));
}

// Each move starts from what the one before left behind. A move answers with the moved row, or
// kNone when it is refused.
TEST_F(SGuiListRowsTest, RowsMoveIntoAndBesideTargets) {
    const ID a = Add("a"), b = Add("b"), c = Add("c");
    const ID b1 = Add("b1", b);
    // Into the target, after decides the end: false puts the row before b1, true behind it.
    EXPECT_EQ(m_list->MoveItem(a, b, /*into=*/true, /*after=*/false), a);
    EXPECT_EQ(ChildTexts(b), (std::vector<std::string>{"a", "b1"}));
    EXPECT_EQ(m_list->MoveItem(a, b, true, /*after=*/true), a);
    EXPECT_EQ(ChildTexts(b), (std::vector<std::string>{"b1", "a"}));
    // Beside: before the target, or after it; the target's place is taken after
    // the row left.
    EXPECT_EQ(m_list->MoveItem(c, b, false, false), c);
    EXPECT_EQ(ChildTexts(SGuiList::kRoot), (std::vector<std::string>{"c", "b"}));
    // From c, b the row c leaves first, so b is at index 0 and c goes to index 1. A place worked
    // out before it left would be one too far.
    EXPECT_EQ(m_list->MoveItem(c, b, false, /*after=*/true), c);
    EXPECT_EQ(ChildTexts(SGuiList::kRoot), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(m_list->MoveItem(a, c, false, true), a);
    EXPECT_EQ(m_list->GetItem(a)->parent, m_list->root.get());
    // 4009 tells each move, with the moved row in the first and sixth members.
    const std::vector<EVENT> moves = Notifications(SGuiList::kNotifyMoved);
    ASSERT_EQ(moves.size(), 5u);
    // The second move is looked at because there both into and after are 1: row, target, into,
    // after.
    EXPECT_EQ(Member(moves[1], 0), a.value);
    EXPECT_EQ(Member(moves[1], 1), b.value);
    EXPECT_EQ(Member(moves[1], 2), 1u);
    EXPECT_EQ(Member(moves[1], 3), 1u);
    EXPECT_EQ(Member(moves[1], 5), a.value);

    Events().clear();
    // Moving b into b1 or beside it would put b below itself and cut both off from the root. The
    // root has no parent, so nothing can stand beside it.
    const struct {
        const char* name;
        ID row, target;
        bool into;
    } refused[] = {
        {"onto itself", b, b, true},         {"beside the root", b, SGuiList::kRoot, false},
        {"into its child", b, b1, true},     {"beside its child", b, b1, false},
        {"an unknown row", ID(99), b, true}, {"the root", SGuiList::kRoot, b, true}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Each refusal must also leave the tree as it was and tell nobody, which is checked after
        // the loop.
        EXPECT_EQ(m_list->MoveItem(r.row, r.target, r.into, false), SGuiList::kNone);
    }
    EXPECT_TRUE(Notifications(SGuiList::kNotifyMoved).empty());
    EXPECT_EQ(m_list->GetItem(b1)->parent, m_list->GetItem(b));
    EXPECT_EQ(m_list->MoveItem(b1, SGuiList::kRoot, true, true), b1);
    EXPECT_EQ(ChildTexts(SGuiList::kRoot).back(), "b1");
}

// A parent comes before its children and these before its next sibling, whether or not the rows
// are expanded.
TEST_F(SGuiListRowsTest, WalksFollowTheDisplayOrder) {
    const ID a = Add("a");
    const ID a1 = Add("a1", a);
    const ID a11 = Add("a11", a1);
    const ID b = Add("b");
    EXPECT_EQ(Ids(m_list->GetAllItems()),
              (std::vector<uint32_t>{a.value, a1.value, a11.value, b.value}));
    // Without an array the call just counts. The row asked about is not part of its own count.
    EXPECT_EQ(m_list->GetChildren(nullptr, SGuiList::kRoot, /*recursive=*/true), 4);
    EXPECT_EQ(m_list->GetChildren(nullptr, SGuiList::kRoot, false), 2);
    EXPECT_EQ(m_list->GetChildren(nullptr, a11, true), 0);
    SArray<ID> below;
    EXPECT_EQ(m_list->GetChildren(&below, a, true), 2);
    EXPECT_EQ(Ids(below), (std::vector<uint32_t>{a1.value, a11.value}));
    // Next and previous go between siblings: from a to b, past a1 and a11.
    EXPECT_EQ(m_list->GetNextItem(a), b);
    EXPECT_EQ(m_list->GetPrevItem(b), a);
    EXPECT_EQ(m_list->GetPrevItem(a), SGuiList::kNone);
    EXPECT_EQ(m_list->GetNextItem(SGuiList::kRoot), SGuiList::kNone);
}

// The topmost ancestor comes first and the root adds nothing. An unknown row and a row with empty
// text both give an empty path.
TEST_F(SGuiListRowsTest, PathsJoinTheCellsOfTheAncestors) {
    const ID a = Add("a");
    const ID b = Add("b", a);
    const ID c = Add("c", b);
    const ID blank = Add("");
    EXPECT_STREQ(m_list->GetItemPath(c, SGuiList::kRoot).GetText(), "a\\b\\c");
    EXPECT_STREQ(m_list->GetItemPath(a, SGuiList::kRoot).GetText(), "a");
    EXPECT_STREQ(m_list->GetItemPath(blank, SGuiList::kRoot).GetText(), "");
    EXPECT_STREQ(m_list->GetItemPath(ID(99), SGuiList::kRoot).GetText(), "");
    // Rows without a cell add nothing.
    m_list->GetItem(b)->DeleteSubs();
    // One separator, not two: b is left out altogether, not put in as an empty name.
    EXPECT_STREQ(m_list->GetItemPath(c, SGuiList::kRoot).GetText(), "a\\c");
}

// With true the rows inside a collapsed one are not counted, so last is at 2 rather than 3.
TEST_F(SGuiListRowsTest, RowIndicesCountTheShownRows) {
    const ID first = Add("first");
    const ID collapsed = Add("collapsed");
    const ID inside = Add("inside", collapsed);
    const ID last = Add("last");
    EXPECT_EQ(m_list->GetRowIndex(first, true), 0);
    EXPECT_EQ(m_list->GetRowIndex(last, true), 2);
    EXPECT_EQ(m_list->GetRowIndex(inside, true), 2); // not met: the last row met
    EXPECT_EQ(m_list->GetRowIndex(inside, false), 2);
    EXPECT_EQ(m_list->GetRowIndex(last, false), 3);
    EXPECT_EQ(m_list->GetRowIndex(SGuiList::kRoot, true), -1);
    m_list->RemoveItem(SGuiList::kAll, false, nullptr);
    // In an empty list no row is met at all, so the answer is -1 and not an index.
    EXPECT_EQ(m_list->GetRowIndex(ID(40), true), -1);
}

TEST_F(SGuiListRowsTest, ScrollingBringsARowIntoTheView) {
    std::vector<ID> rows;
    for (int i = 0; i < 30; i++)
        rows.push_back(Add(std::to_string(i).c_str()));
    // Ten whole rows show: the row three below the last whole one scrolls three.
    EXPECT_TRUE(m_list->ScrollToItem(rows[12]));
    // Row 12 becomes the last of ten whole rows: 12 - 10 + 1 = 3.
    EXPECT_EQ(m_list->scroll.y, 3);
    EXPECT_FALSE(m_list->ScrollToItem(rows[12]));
    EXPECT_TRUE(m_list->ScrollToItem(rows[1]));
    // A row above the view becomes its first one, so the scroll goes back to 1 and no further.
    EXPECT_EQ(m_list->scroll.y, 1);
    EXPECT_FALSE(m_list->ScrollToItem(SGuiList::kRoot));
    EXPECT_FALSE(m_list->ScrollToItem(ID(999)));
    EXPECT_EQ(m_list->scroll.y, 1);

    // A row partly shown at the bottom counts as shown.
    m_list->cell->laidOutSize.y = 200;
    m_list->scroll.y = 0;
    EXPECT_FALSE(m_list->ScrollToItem(rows[9]));
    EXPECT_TRUE(m_list->ScrollToItem(rows[10]));
    // Row 9 was left where it was, partly shown in the tenth place. A scroll that does happen
    // brings its row in whole: at 2, row 10 is the ninth in the view.
    EXPECT_EQ(m_list->scroll.y, 2);
}

TEST_F(SGuiListRowsTest, WithAHeaderTheViewHoldsOneRowLess) {
    MakeList(SGuiList::kStyleColumnHeader);
    std::vector<ID> rows;
    for (int i = 0; i < 30; i++)
        rows.push_back(Add(std::to_string(i).c_str()));
    // The header takes the place of one row, which leaves nine: row 8 still shows, and row 9
    // scrolls 9 - 9 + 1 = 1.
    EXPECT_FALSE(m_list->ScrollToItem(rows[8]));
    EXPECT_TRUE(m_list->ScrollToItem(rows[9]));
    EXPECT_EQ(m_list->scroll.y, 1);
}

TEST_F(SGuiListRowsTest, SettersReachEveryRowAndColumnAndMakeTheCells) {
    // A type of no named meaning, so that the added flags show apart from it.
    constexpr uint64_t kSetType = 0x10;
    constexpr uint32_t kDimmedText = 0x606060;
    const ID a = Add("a");
    const ID b = Add("b", a);
    const ID second = m_list->AddCol("2", -1, 0, SGuiList::kLast);
    // kAll for both row and column writes four cells here, also that of b, which is below a.
    m_list->SetSubText(SGuiList::kAll, "all", SGuiList::kAll);
    for (ID row : {a, b})
        for (ID column : {ID(32), second})
            EXPECT_STREQ(m_list->GetSubText(row, column).GetText(), "all");
    // A template without cells makes a row without cells. The getters answer with an empty text or
    // null and must not make a cell by looking.
    const ID bare = m_list->AddItem(SGuiListItem(m_list), SGuiList::kRoot, SGuiList::kLast, true);
    EXPECT_TRUE(m_list->GetSubText(bare, second).IsEmpty());
    EXPECT_EQ(m_list->GetItem(bare)->cells.size(), 0u);
    EXPECT_EQ(m_list->GetSubPtr(bare, second), nullptr);
    // A column that does not resolve makes nothing.
    m_list->SetSubText(bare, "x", ID(99));
    EXPECT_EQ(m_list->GetItem(bare)->cells.size(), 0u);

    int data = 0;
    // The first setter to reach the column makes the cell, and the ones after it write to the same
    // cell.
    m_list->SetSubPtr(bare, &data, second);
    m_list->SetSubData(bare, 5, second);
    m_list->SetSubFormat(bare, "*", second);
    m_list->SetSubDefault(bare, "d", second);
    m_list->SetSubColor(bare, 0x112233, second);
    m_list->SetSubCheck(bare, 1, second);
    m_list->SetSubEnabled(bare, false, second);
    m_list->CenterSub(bare, second);
    m_list->DimSub(bare, second);
    // Has to come before the flags: setting the type replaces it, while AddSubFlags adds to it.
    m_list->SetSubType(bare, kSetType, second);
    EXPECT_NE(m_list->AddSubFlags(bare, SGuiListSub::kTypeBold, second), nullptr);
    // For one row the answer is its cell; for kAll there is no single cell to give, so null does
    // not mean that nothing was set.
    EXPECT_EQ(m_list->AddSubFlags(SGuiList::kAll, SGuiListSub::kTypeImageStrip, second), nullptr);
    const SGuiListSub* cell = m_list->GetItem(bare)->GetSub(second);
    EXPECT_EQ(m_list->GetSubPtr(bare, second), &data);
    EXPECT_EQ(cell->intData, 5);
    EXPECT_STREQ(cell->format.GetText(), "*");
    EXPECT_STREQ(cell->defaultText.GetText(), "d");
    EXPECT_EQ(cell->backgroundColor, 0x112233u);
    EXPECT_EQ(cell->check, 1);
    EXPECT_FALSE(cell->enabled);
    EXPECT_EQ(cell->alignment, SGuiListSub::kCentred);
    // Dimmed: the one grey of dimmed cells, not the text colour of a plain one.
    const ID plain = m_list->AddTextItem("plain", SGuiList::kRoot, SGuiList::kLast, second);
    const SGuiListSub* plainCell = m_list->GetItem(plain)->GetSub(second);
    // Kept by value, since plainCell is the list's own cell and shows the new colour after the
    // call.
    const uint32_t undimmed = plainCell->textColor;
    m_list->DimSub(plain, second);
    EXPECT_EQ(cell->textColor, kDimmedText);
    EXPECT_EQ(plainCell->textColor, kDimmedText);
    EXPECT_NE(undimmed, kDimmedText);
    // The flags add to the type set, on every row for kAll.
    EXPECT_EQ(cell->type, kSetType | SGuiListSub::kTypeBold | SGuiListSub::kTypeImageStrip);
}

// The last argument decides: 0 takes the new list, MergeAppend adds it, MergeKeepFound leaves what
// is also in it. From a, b, c with the list a, b that gives a, b.
TEST_F(SGuiListRowsTest, ChoicesAreCopiedEmptiedOrMerged) {
    const ID row = Add("row");
    SStringArray list;
    list.Add("a");
    list.Add("b");
    m_list->SetSubChoices(row, &list, SGuiList::kRoot, 0);
    SStringArray more;
    more.Add("c");
    m_list->SetSubChoices(row, &more, SGuiList::kRoot, SStringArray::MergeAppend);
    const SGuiListSub* cell = m_list->GetItem(row)->GetSub(SGuiList::kRoot);
    EXPECT_STREQ(cell->choices.Join(",").GetText(), "a,b,c");
    m_list->SetSubChoices(row, &list, SGuiList::kRoot, SStringArray::MergeKeepFound);
    EXPECT_STREQ(cell->choices.Join(",").GetText(), "a,b");
    // With no list and mode 0 the choices are emptied.
    m_list->SetSubChoices(row, nullptr, SGuiList::kRoot, 0);
    EXPECT_EQ(cell->choices.GetCount(), 0);
}

TEST_F(SGuiListRowsTest, SearchesFollowTheCaseRules) {
    const ID parent = Add("Parent");
    const ID first = Add("Hello", parent);
    const ID nested = Add("World", first);
    const ID second = Add("Help me", parent);
    Add("no cell");
    // A row whose cell is missing stands among those searched, so each search has to step over it.
    m_list->GetItem(Add("", parent))->DeleteSubs();
    const ID root = SGuiList::kRoot;
    EXPECT_EQ(m_list->FindItemByText("hello", root, parent, false, /*matchCase=*/false), first);
    EXPECT_EQ(m_list->FindItemByText("hello", root, parent, false, true), SGuiList::kNone);
    // World is two levels below Parent, so it is found just when the search goes through the whole
    // tree.
    EXPECT_EQ(m_list->FindItemByText("world", root, root, /*recursive=*/true, false), nested);
    EXPECT_EQ(m_list->FindItemByText("world", root, root, false, false), SGuiList::kNone);
    // Both Hello and Help me match; the first in display order is the answer. An empty prefix
    // matches any text, so it finds the first row too.
    EXPECT_EQ(m_list->FindItemByPrefix("HEL", root, parent, false, false), first);
    EXPECT_EQ(m_list->FindItemByPrefix("", root, parent, false, true), first);
    EXPECT_EQ(m_list->FindItemByText("x", root, ID(99), true, true), SGuiList::kNone);
    SArray<ID> found;
    // With an array the matches are collected in it and the answer is kNone, even though rows were
    // found.
    EXPECT_EQ(m_list->FindItemsContaining("EL", root, parent, true, false, &found),
              SGuiList::kNone);
    EXPECT_EQ(Ids(found), (std::vector<uint32_t>{first.value, second.value}));
    // Without an array the first match is the answer. An empty text finds nothing here, unlike an
    // empty prefix.
    EXPECT_EQ(m_list->FindItemsContaining("p M", root, parent, false, false, nullptr), second);
    EXPECT_EQ(m_list->FindItemsContaining("", root, parent, false, false, nullptr),
              SGuiList::kNone);

    m_list->SetSubKey(second, "Key", root);
    m_list->SetSubData(second, 3, root);
    // The pointer is just an address to search for, so any object will do.
    m_list->SetSubPtr(nested, &found, root);
    EXPECT_EQ(m_list->FindItemByKey("key", root, parent, false, false), second);
    EXPECT_EQ(m_list->FindItemByKey("key", root, parent, false, true), SGuiList::kNone);
    // Key and data must both fit: the right key with data 4 finds nothing.
    EXPECT_EQ(m_list->FindItemByKeyAndData("KEY", 3, root, parent, false, false), second);
    EXPECT_EQ(m_list->FindItemByKeyAndData("Key", 4, root, parent, false, true), SGuiList::kNone);
    // These two take no argument for depth and search below the row at any level; this one reaches
    // World from the root.
    EXPECT_EQ(m_list->FindItemByPtr(&found, root, root), nested);
    EXPECT_EQ(m_list->FindItemByData(3, root, root), second);

    // An insensitive list ignores case even when asked to match it.
    m_list->style |= SGuiList::kStyleInsensitive;
    EXPECT_EQ(m_list->FindItemByText("hello", root, parent, false, true), first);
    EXPECT_EQ(m_list->FindItemByKey("key", root, parent, false, true), second);
}

// An unchecked row does not hide the checked ones below it: a is left out, a1 is in.
TEST_F(SGuiListRowsTest, CheckedRowsAreCollectedInDisplayOrder) {
    const ID a = Add("a");
    const ID a1 = Add("a1", a);
    const ID b = Add("b");
    m_list->SetSubCheck(a1, 1, SGuiList::kRoot);
    m_list->SetSubCheck(b, 1, SGuiList::kRoot);
    m_list->SetSubCheck(a, 0, SGuiList::kRoot);
    SArray<ID> checked;
    EXPECT_EQ(m_list->GetCheckedItems(&checked, SGuiList::kRoot, SGuiList::kRoot), 2);
    EXPECT_EQ(Ids(checked), (std::vector<uint32_t>{a1.value, b.value}));
    SStringArray texts;
    EXPECT_EQ(m_list->GetCheckedTexts(&texts, SGuiList::kRoot, SGuiList::kRoot), 2);
    EXPECT_STREQ(texts.Join(",").GetText(), "a1,b");
    // Without an array the answer is 0, not the number of checked rows; GetChildren does count in
    // that case.
    EXPECT_EQ(m_list->GetCheckedItems(nullptr, SGuiList::kRoot, SGuiList::kRoot), 0);
    // The search starts below the row given, so b itself, though checked, is not found.
    EXPECT_EQ(m_list->GetCheckedItems(&checked, b, SGuiList::kRoot), 0);
}

// Texts compare by character code: B is 66 and a is 97. An end of -1 means up to the last child.
TEST_F(SGuiListRowsTest, SortingPutsCapitalsBeforeSmallLetters) {
    const ID parent = Add("parent");
    for (const char* text : {"a", "B", "c"})
        Add(text, parent);
    m_list->GetItem(parent)->SortChildren(0, -1, SGuiList::kRoot, 0, SGuiList::kCompareText);
    EXPECT_EQ(ChildTexts(parent), (std::vector<std::string>{"B", "a", "c"}));
    // Rows without a cell in the column come first; a range leaves the rest.
    const ID bare = m_list->AddItem(SGuiListItem(m_list), parent, SGuiList::kLast, true);
    Add("A", parent);
    // Sorts from index 1 on, so B keeps its place at the front although A would come before it.
    m_list->GetItem(parent)->SortChildren(1, -1, SGuiList::kRoot, 0, SGuiList::kCompareText);
    EXPECT_EQ(m_list->GetItem(parent)->children[1]->id, bare);
    EXPECT_EQ(ChildTexts(parent), (std::vector<std::string>{"B", "", "A", "a", "c"}));
    // Out-of-range bounds change nothing.
    m_list->GetItem(parent)->SortChildren(-1, -1, SGuiList::kRoot, 0, SGuiList::kCompareText);
    m_list->GetItem(parent)->SortChildren(0, 9, SGuiList::kRoot, 0, SGuiList::kCompareText);
    EXPECT_EQ(ChildTexts(parent), (std::vector<std::string>{"B", "", "A", "a", "c"}));
}

// The sort as the list's format describes it: the middle child as pivot, the
// smaller keys gathered behind it, the left part sorted first by recursion.
// Answers the depth of that recursion.
int ReferenceSort(const std::vector<int>& keys, std::vector<int>& order, int start, int end) {
    int depth = 0;
    while (end - start >= 2) {
        std::swap(order[size_t((start + end - 1) / 2)], order[size_t(start)]);
        const int pivot = keys[size_t(order[size_t(start)])];
        int last = start;
        for (int j = start + 1; j < end; j++)
            if (keys[size_t(order[size_t(j)])] < pivot)
                std::swap(order[size_t(++last)], order[size_t(j)]);
        std::swap(order[size_t(start)], order[size_t(last)]);
        depth = std::max(depth, 1 + ReferenceSort(keys, order, start, last));
        start = last + 1;
    }
    return depth;
}

// Records the deepest stack the comparisons run on.
class DepthList : public SGuiList {
public:
    // The stack grows towards lower addresses on the usual platforms, so the lowest frame address
    // seen is the deepest. The answer is the base's own, so the measuring does not change the
    // order.
    int CompareItems(const SGuiListItem* a, const SGuiListItem* b, ID columnId, int type) override {
        const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        deepest = std::min(deepest, here);
        return SGuiList::CompareItems(a, b, columnId, type);
    }

    // Starts at the highest value, so the first comparison sets it.
    uintptr_t deepest = UINTPTR_MAX;
};

// Rows with equal data must come out in one particular order, not merely next to each other. A
// stable sort, or another choice of pivot, would in general fail here.
TEST_F(SGuiListRowsTest, SortingEqualKeysOrdersThemAsTheListFormatDoes) {
    std::vector<int> keys;
    // Two hundred keys share 13 values, so each value is held by 15 or 16 rows and ties are
    // plentiful.
    for (int i = 0; i < 200; i++)
        keys.push_back(int((i * 7919) % 13));
    std::vector<int> order(keys.size());
    // Starts as the order of adding, so that after the sort order[i] names the row expected at
    // place i.
    std::iota(order.begin(), order.end(), 0);
    ReferenceSort(keys, order, 0, int(order.size()));
    SGuiListItem& root = *m_list->root;
    std::vector<ID> rows;
    for (int key : keys) {
        rows.push_back(Add("row"));
        m_list->SetSubData(rows.back(), key, SGuiList::kRoot);
    }
    root.SortChildren(0, -1, SGuiList::kRoot, 0, SGuiList::kCompareData);
    for (size_t i = 0; i < order.size(); i++)
        ASSERT_EQ(root.children[i]->id, rows[size_t(order[i])]) << i;
}

// Keys that make the middle child the largest of every part, so that each
// partition only peels the pivot off the end: the deepest recursion a sort that
// always recurses into the left part can meet.
std::vector<int> HostileKeys(int count) {
    std::vector<int> slots(static_cast<size_t>(count));
    std::iota(slots.begin(), slots.end(), 0);
    std::vector<int> keys(size_t(count), 0);
    int next = count;
    for (int end = count; end >= 2; end--) {
        std::swap(slots[size_t((end - 1) / 2)], slots[0]);
        keys[size_t(slots[0])] = next--;
        // Every other child is smaller: each is swapped with itself in turn.
        std::swap(slots[0], slots[size_t(end - 1)]);
    }
    // One child is left, and next has come down to 1, so the keys are the numbers 1 to count, each
    // used once.
    keys[size_t(slots[0])] = next;
    return keys;
}

TEST_F(SGuiListRowsTest, AHostileOrderSortsOnAShallowStack) {
    auto made = std::make_unique<DepthList>();
    DepthList* list = made.get();
    ASSERT_TRUE(list->Create(0));
    constexpr int kRows = 2000;
    const std::vector<int> keys = HostileKeys(kRows);
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Proves the keys do their work: every partition takes off one child, so 2000 rows make a
    // depth of 1999.
    EXPECT_EQ(ReferenceSort(keys, order, 0, kRows), kRows - 1);
    for (int key : keys) {
        SGuiListItem source(list);
        source.AddSub(list->GetCol(SGuiList::kRoot), "")->intData = key;
        list->AddItem(source, SGuiList::kRoot, SGuiList::kLast, false);
    }
    // Taken in the same way as in CompareItems, so the difference of the two addresses is the
    // stack used between here and the deepest comparison.
    const auto top = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    list->root->SortChildren(0, -1, SGuiList::kRoot, 0, SGuiList::kCompareData);
    // The keys are all different, so the order must rise strictly.
    for (int i = 1; i < kRows; i++)
        ASSERT_LT(list->root->children[size_t(i - 1)]->GetSub(SGuiList::kRoot)->intData,
                  list->root->children[size_t(i)]->GetSub(SGuiList::kRoot)->intData);
    // A recursion as deep as the rows would take far more than this.
    EXPECT_LT(top - list->deepest, 32u * 1024u);
}

// Swapping the two rows must turn the sign round, also with a missing cell, or a sort could not
// rely on the answers.
TEST_F(SGuiListRowsTest, ComparisonsPutRowsWithoutACellFirst) {
    const ID a = Add("a");
    const ID b = Add("b");
    const ID bare = m_list->AddItem(SGuiListItem(m_list), SGuiList::kRoot, SGuiList::kLast, true);
    const SGuiListItem* x = m_list->GetItem(a);
    const SGuiListItem* y = m_list->GetItem(b);
    const SGuiListItem* none = m_list->GetItem(bare);
    EXPECT_EQ(m_list->CompareItems(x, y, SGuiList::kRoot, SGuiList::kCompareText), -1);
    EXPECT_EQ(m_list->CompareItems(y, x, SGuiList::kRoot, SGuiList::kCompareText), 1);
    EXPECT_EQ(m_list->CompareItems(none, x, SGuiList::kRoot, SGuiList::kCompareText), -1);
    EXPECT_EQ(m_list->CompareItems(x, none, SGuiList::kRoot, SGuiList::kCompareKey), 1);
    // Two rows without a cell are equal; neither may come before the other.
    EXPECT_EQ(m_list->CompareItems(none, none, SGuiList::kRoot, SGuiList::kCompareData), 0);
    // A type of 0 names nothing to compare, so even a and b count as equal.
    EXPECT_EQ(m_list->CompareItems(x, y, SGuiList::kRoot, 0), 0);
}

} // namespace
