/*
 * Checks the list's structure and arithmetic, with no painting or pointer input: how ids and
 * positions find rows and columns, how a width is divided among columns, how collapsed and hidden
 * rows count, and how a cell's part lists grow. The fixture supplies m_list with one column
 * already made, and MakeList gives a list of another style where a test needs it. Row ids and
 * column ids each count from 32, which leaves small values free to stand for positions.
 */
#include "gui/list/SGuiList.h"

#include <gtest/gtest.h>

#include "gui/list/ListTest.h"

namespace {

using SGuiListTest = ListTest;

TEST_F(SGuiListTest, CreateGivesOneFlexibleUntitledMainColumn) {
    ASSERT_EQ(m_list->columns.size(), 1u);
    const SGuiListCol& column = *m_list->columns.front();
    EXPECT_EQ(column.id, ID(32));
    EXPECT_EQ(column.width, SGuiListCol::kFlexible);
    EXPECT_TRUE(column.title.IsEmpty());
    EXPECT_EQ(m_list->mainColumn, ID(32));
    EXPECT_EQ(m_list->GetItem(SGuiList::kFirst), nullptr);
    EXPECT_EQ(m_list->contentSize.y, 0);
    EXPECT_EQ(m_list->colors[SGuiList::kColorSelected], 0x91603Du);
    EXPECT_EQ(m_list->colors[SGuiList::kColorCheckFrame], 0x101010u);
    EXPECT_EQ(m_list->vSpacing, 4);
    SString type;
    m_list->GetType(type);
    EXPECT_STREQ(type.GetText(), "List");
    EXPECT_EQ(m_list->typeCode, 0x4C5354u);

    MakeList(SGuiList::kStyleColumnHeader);
    EXPECT_EQ(m_list->contentSize.y, 1);
}

TEST_F(SGuiListTest, ReservedIdsResolveToTopLevelRowsAndTheRoot) {
    EXPECT_EQ(m_list->GetItem(SGuiList::kRoot), m_list->root.get());
    const ID a = Add("a"), b = Add("b"), c = Add("c"), d = Add("d");
    // The child is the fifth row in the list, yet id 5 below must still find nothing.
    const SGuiListItem* child = m_list->GetItem(Add("child", a));
    const struct {
        uint32_t id;
        ID expected;
    } cases[] = {{0, SGuiList::kNone},
                 {1, a},
                 {2, b},
                 {3, c},
                 {4, d},
                 {5, SGuiList::kNone},
                 {17, SGuiList::kNone},
                 {30, SGuiList::kNone},
                 {a.value, a}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const SGuiListItem* row = m_list->GetItem(ID(c.id));
        // A missing row is turned into kNone, so one comparison serves both the ids that find a
        // row and those that do not.
        EXPECT_EQ(row ? row->id : SGuiList::kNone, c.expected);
    }
    // Positions reach top-level rows only.
    EXPECT_EQ(child->parent, m_list->GetItem(a));
    EXPECT_EQ(m_list->GetItem(child->id), child);
}

TEST_F(SGuiListTest, ColumnPositionsNeedThatManyColumns) {
    const SGuiListCol* only = m_list->columns.front().get();
    EXPECT_EQ(m_list->GetCol(SGuiList::kLast), only);
    EXPECT_EQ(m_list->GetCol(SGuiList::kRoot), only);
    EXPECT_EQ(m_list->GetCol(SGuiList::kFirst), only);
    EXPECT_EQ(m_list->GetCol(SGuiList::kSecond), nullptr);
    EXPECT_EQ(m_list->GetCol(SGuiList::kAll), nullptr);
    EXPECT_EQ(m_list->GetCol(ID(33)), nullptr);

    const ID row = Add("text");
    // kAll writes to every column there is, which is one here, so kSecond finds no cell until a
    // second column is added and written below.
    m_list->SetSubText(row, "x", SGuiList::kAll);
    const SGuiListItem* item = m_list->GetItem(row);
    EXPECT_EQ(item->GetSub(SGuiList::kSecond), nullptr);
    EXPECT_EQ(item->GetSub(SGuiList::kRoot), item->GetSub(ID(32)));
    EXPECT_EQ(item->GetSub(ID(6)), nullptr);

    const ID second = m_list->AddCol("Second", 40, 0, SGuiList::kLast);
    m_list->SetSubText(row, "y", second);
    EXPECT_STREQ(item->GetSub(SGuiList::kSecond)->text.GetText(), "y");
    EXPECT_EQ(m_list->GetCol(SGuiList::kLast)->id, second);
    EXPECT_EQ(m_list->GetCol(second)->width, 40);
}

// One pixel goes between neighbouring columns and the flexible ones split the rest, an odd pixel
// going to the first. In 102 two columns share 101, hence 51 and 50; beside a fixed 80 in 100 they
// share 100 - 80 - 2 = 18, hence 9 and 9. Fixed widths are kept here even without room, so the
// rest can fall below zero: 100 - 160 - 2 = -62. The row header takes 51 of the 200 pixels.
TEST_F(SGuiListTest, FlexibleColumnsShareWhatTheFixedOnesLeave) {
    const struct {
        const char* name;
        std::vector<int> declared;
        uint64_t style;
        int available;
        std::vector<int> widths;
    } cases[] = {
        {"two flexible in 101", {-1, -1}, 0, 101, {50, 50}},
        {"two flexible in 102", {-1, -1}, 0, 102, {51, 50}},
        {"fixed 80 and two flexible", {80, -1, -1}, 0, 100, {80, 9, 9}},
        {"gutter", {-1}, SGuiList::kStyleRowHeader, 200, {149}},
        {"fixed ones do not fit", {80, 80, -1}, 0, 100, {80, 80, -62}},
        {"only fixed", {30, 40}, 0, 10, {30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList(c.style);
        m_list->RemoveAllColumns();
        for (int width : c.declared)
            m_list->AddCol("", width, 0, SGuiList::kLast);
        EXPECT_EQ(m_list->GetColumnWidths(c.available), c.widths);
    }
    m_list->RemoveAllColumns();
    EXPECT_TRUE(m_list->GetColumnWidths(100).empty());
}

// A list that keeps its values in sight (a property grid) narrows its labels first.
TEST_F(SGuiListTest, FixedColumnsGiveWayToTheLeastWidthOfTheFlexibleOnes) {
    // With a least width set, the fixed columns give up what the flexible one lacks. In 145
    // pixels, 1 goes between the columns and 80 is kept back, which leaves 64 of the declared 160.
    // Two fixed columns shrink in proportion: 102 - 2 - 40 = 60 is split into 40 and 20, as 100 is
    // to 50. They stop at 0, so with no room the flexible one ends at -1.
    const struct {
        const char* name;
        std::vector<int> declared;
        int least;
        int available;
        std::vector<int> widths;
    } cases[] = {
        {"room for both", {160, -1}, 80, 400, {160, 239}},
        {"exactly the least left", {160, -1}, 80, 241, {160, 80}},
        {"labels narrow", {160, -1}, 80, 145, {64, 80}},
        {"two fixed narrow in proportion", {100, 50, -1}, 40, 102, {40, 20, 40}},
        {"no room at all", {160, -1}, 80, 0, {0, -1}},
        {"without a least width the fixed ones keep theirs", {160, -1}, 0, 145, {160, -16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_list->RemoveAllColumns();
        for (int width : c.declared)
            m_list->AddCol("", width, 0, SGuiList::kLast);
        m_list->leastFlexibleWidth = c.least;
        EXPECT_EQ(m_list->GetColumnWidths(c.available), c.widths);
    }
}

TEST_F(SGuiListTest, TheContentIsAsWideAsTheListAndAsHighAsItsShownRows) {
    const ID a = Add("a");
    Add("b", a);
    Add("c");
    // The width is in pixels but the height is in rows: b sits under the collapsed a, so only a
    // and c count.
    EXPECT_EQ(m_list->contentSize, (VEC2{kWidth, 2}));
    m_list->ExpandItem(a, true, false, false, /*update=*/true);
    EXPECT_EQ(m_list->contentSize.y, 3);
    // With the defaults and a small font a row takes 21 pixels, its line included.
    EXPECT_EQ(m_list->GetRowPitch(), 21);
    EXPECT_EQ(m_list->GetRowsHeight(3), 63);
    EXPECT_EQ(m_list->GetVisibleRowCount(/*wholeOnly=*/true), 10);
    m_list->rowHeight = 30;
    // rowHeight leaves out the line, so 30 gives a pitch of 31. Six such rows take 186 pixels and
    // fit whole where ten of 21 did; the seventh shows only in part.
    EXPECT_EQ(m_list->GetRowPitch(), 31);
    EXPECT_EQ(m_list->GetVisibleRowCount(/*wholeOnly=*/true), 6);
    EXPECT_EQ(m_list->GetVisibleRowCount(/*wholeOnly=*/false), 7);
}

// A hidden row takes its subtree out of the content, the row indices and the
// scrolling, as it does out of painting.
TEST_F(SGuiListTest, AHiddenRowTakesItsSubtreeWithIt) {
    const ID hidden = Add("hidden");
    Add("one", hidden);
    Add("two", hidden);
    m_list->ExpandItem(hidden, true, false, false, false);
    m_list->ShowItem(hidden, false, false, false, /*update=*/true);
    EXPECT_EQ(m_list->contentSize.y, 0);
    std::vector<ID> below;
    for (int i = 0; i < 20; i++)
        below.push_back(Add("row"));
    EXPECT_EQ(m_list->contentSize.y, 20);
    EXPECT_EQ(m_list->GetRowIndex(below[0], /*expandedOnly=*/true), 0);
    EXPECT_EQ(m_list->GetRowIndex(below[0], /*expandedOnly=*/false), 0);
    // The 13th row shown is the 13th painted: the view of ten whole rows ends on it.
    EXPECT_TRUE(m_list->ScrollToItem(below[12]));
    // below[12] has index 12, so with ten whole rows in view the first one shown is 12 - 10 + 1 =
    // 3. Counting the hidden subtree would scroll too far.
    EXPECT_EQ(m_list->scroll.y, 3);
}

TEST_F(SGuiListTest, PartListsGrowWithFillers) {
    SGuiListSub cell;
    cell.SetPartImage(7, 3);
    EXPECT_EQ(cell.GetPartCount(), 4);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(cell.partImages[i], -1);
    EXPECT_EQ(cell.partImages[3], 7);
    cell.SetPartColor(0x123456, 1);
    // Each property of a part has its own list, which grows only as far as the highest part set in
    // it: colours reach part 1 and hold two entries, while images reach part 3 and hold four.
    ASSERT_EQ(cell.partKinds.GetCount(), 2);
    EXPECT_EQ(cell.partKinds[0], -1);
    EXPECT_EQ(cell.partKinds[1], 1);
    EXPECT_EQ(cell.partColors[0], 0xFF000000u);
    EXPECT_EQ(cell.partColors[1], 0x123456u);
    EXPECT_EQ(cell.partWidths[0], -1);
    EXPECT_EQ(cell.partWidths[1], 8);
    cell.SetPartImage(2, 1);
    EXPECT_EQ(cell.partImages[1], 2);
    cell.SetPartText("tip", 2);
    EXPECT_STREQ(cell.GetPartText(2).GetText(), "tip");
    EXPECT_TRUE(cell.GetPartText(0).IsEmpty());
    EXPECT_TRUE(cell.GetPartText(5).IsEmpty());
    // Negative parts change nothing.
    cell.SetPartImage(1, -1);
    cell.SetPartColor(1, -1);
    cell.SetPartText("x", -1);
    EXPECT_EQ(cell.GetPartCount(), 4);
    EXPECT_EQ(cell.partKinds.GetCount(), 2);
    EXPECT_EQ(cell.partTexts.GetCount(), 3);
    EXPECT_TRUE(cell.GetPartText(-1).IsEmpty());
}

TEST_F(SGuiListTest, PropertyValuesAreTheNineKinds) {
    // A value needs 0x8 together with one of nine kind bits. 0x8 alone fails, and so does 0x10
    // without it; 0x4008 has 0x8 but no kind bit. 0x818 passes because the extra 0x800 does not
    // disturb 0x10.
    const struct {
        uint64_t type;
        bool value;
    } cases[] = {{0x8, false},  {0x18, true},  {0x28, true},    {0x48, true},   {0x88, true},
                 {0x108, true}, {0x208, true}, {0x408, true},   {0x1008, true}, {0x2008, true},
                 {0x818, true}, {0x10, false}, {0x4008, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SGuiListSub cell;
        cell.type = c.type;
        EXPECT_EQ(cell.IsPropertyValue(), c.value);
    }
}

TEST_F(SGuiListTest, ClearReportsTheDroppedSelectionAndCountsIdsAgain) {
    const ID a = Add("a");
    Add("b", a);
    EXPECT_EQ(a, ID(32));
    m_list->SelectItem(a, false, false, false);
    m_list->Clear();
    EXPECT_EQ(Notifications(SGuiList::kNotifySelection).size(), 1u);
    EXPECT_EQ(m_list->rowMap.GetCount(), 0);
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
    // Ids start over after Clear, so an id kept from before can name another row: 32 was "a" and
    // is now "again".
    EXPECT_EQ(Add("again"), ID(32));
    // With nothing selected Clear says nothing.
    Events().clear();
    m_list->Clear();
    EXPECT_TRUE(Notifications(SGuiList::kNotifySelection).empty());
    EXPECT_EQ(m_list->columns.size(), 1u);
}

TEST_F(SGuiListTest, RemovingAllColumnsTakesEveryCellAndStartsTheColumnsAgain) {
    const ID row = Add("text");
    m_list->AddCol("Second", -1, 0, SGuiList::kLast);
    m_list->SetSubText(row, "x", SGuiList::kAll);
    m_list->RemoveAllColumns();
    EXPECT_EQ(m_list->mainColumn, SGuiList::kNone);
    EXPECT_TRUE(m_list->GetItem(row)->cells.empty());
    const ID made = m_list->AddCol("New", -1, 0, SGuiList::kLast);
    EXPECT_EQ(made, ID(32));
    EXPECT_EQ(m_list->mainColumn, ID(32));
    // The new column has the id of the removed one. Had the cells stayed, the old text would show
    // up under it.
    EXPECT_TRUE(Text(row).IsEmpty());
    EXPECT_EQ(m_list->rowMap.GetCount(), 1);
}

TEST_F(SGuiListTest, ColumnsGoWhereThePositionSays) {
    m_list->RemoveAllColumns();
    const ID a = m_list->AddCol("a", -1, 0, SGuiList::kLast);
    const ID b = m_list->AddCol("b", -1, 0, SGuiList::kFirst);
    const ID c = m_list->AddCol("c", -1, 0, a);
    const ID d = m_list->AddCol("d", -1, 0, SGuiList::kThird);
    // No column has the id 99, so e goes to the end. The order grows from a to b a, then b a c
    // because c is placed behind a, then b a d c with d in third place, and last comes e.
    const ID e = m_list->AddCol("e", -1, 0, ID(99));
    std::vector<ID> order;
    for (const auto& column : m_list->columns)
        order.push_back(column->id);
    EXPECT_EQ(order, (std::vector<ID>{b, a, d, c, e}));
    // The first column inserted stays the main one.
    EXPECT_EQ(m_list->mainColumn, a);
}

} // namespace
