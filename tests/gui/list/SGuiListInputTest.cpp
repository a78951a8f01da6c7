/*
 * Drives a list with pointer, button, wheel and key events pushed into the queue, then checks its
 * state, its rows and the notifications its window recorded. The input helpers dispatch what they
 * push before returning, so an expectation after them sees the effect. Clicks are resolved by the
 * hit records of the last paint, so Click repaints first, while Press and Move leave that to the
 * caller. Further fixtures build on the plain one for check boxes, row drags and a property grid,
 * where values are toggled, edited, reset or dragged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/SStringArray.h"
#include "gui/ListRows.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/list/ListTest.h"
#include "gui/list/SGuiListHit.h"
#include "gui/list/SGuiListPropertyGui.h"
#include "gui/list/SGuiListRangeFloat.h"
#include "gui/list/SGuiListRangeInt.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace {

// Display milliseconds between presses that are never a double click.
constexpr uint32_t kPressInterval = 1000;

// Input reaching the list as the display gives it: pointer, buttons, wheel and keys.
class SGuiListInputTest : public ListTest {
protected:
    // A test may end in the middle of a drag, so the capture is let go before the base takes the
    // window down.
    void TearDown() override {
        platform::ReleaseCapture();
        ListTest::TearDown();
    }
    // Paints, so that the hit records are those of the rows now.
    void Painted() {
        m_window.Redraw(true);
        DispatchWaiting();
    }
    // The position counts visible rows from 0, opened children included, and takes no account of
    // scrolling.
    static int RowY(int index) { return index * kListPitch + 10; }
    void Move(int x, int y) {
        PushMotion(m_window.handle, x, y);
        DispatchWaiting();
    }
    // At the time given, else well after the last press.
    void Press(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT, uint32_t time = 0) {
        // Only a press without a time moves m_clock on. Explicit times leave it behind, so they
        // must stay short of the next default: DoubleClick ends 110 past m_clock, the next default
        // press comes at 1000.
        if (!time) time = m_clock += kPressInterval;
        PushMotion(m_window.handle, x, y);
        PushButton(m_window.handle, button, down, x, y, time);
        DispatchWaiting();
    }
    // A press and release at the point, the keys held around it.
    void Click(int x, int y, std::initializer_list<SDL_Keycode> held = {},
               uint8_t button = SDL_BUTTON_LEFT) {
        Painted();
        // The keys go down before the press and come up after the release, so both see them held.
        for (SDL_Keycode key : held)
            PushKey(key, true);
        // Press and release each take a time of their own, 1000 ms apart, so two Clicks at one
        // point remain two single clicks.
        Press(x, y, true, button);
        Press(x, y, false, button);
        for (SDL_Keycode key : held)
            PushKey(key, false);
        DispatchWaiting();
    }
    void Key(SDL_Keycode key, std::initializer_list<SDL_Keycode> held = {}) { PressKey(key, held); }
    // The list has the keyboard focus.
    void Focus() {
        m_list->SetFocus();
        DispatchWaiting();
    }
    std::vector<ListGui::NOTIFICATION> Told(uint32_t code) const {
        std::vector<ListGui::NOTIFICATION> found;
        for (const auto& each : m_window.notifications)
            if (each.code == code) found.push_back(each);
        return found;
    }
    // The ids come back in the order added, so in a list that was empty rows[i] is the row at
    // RowY(i).
    std::vector<ID> Rows(int count, ID parent = SGuiList::kRoot) {
        std::vector<ID> rows;
        for (int i = 0; i < count; i++)
            rows.push_back(Add(("Row " + std::to_string(i)).c_str(), parent));
        return rows;
    }
    std::vector<uint32_t> Selected() const { return Ids(m_list->GetSelection()); }
    // Forgets the raw events and the notifications, so later counts start from zero. The rows
    // stay: emptying the list is the list's own Clear.
    void Clear() {
        Events().clear();
        m_window.notifications.clear();
    }

    // The time of the last press that was given none, in SDL ticks.
    uint32_t m_clock = SDL_GetTicks();
};

TEST_F(SGuiListInputTest, AClickSelectsItsRowAndTakesTheFocus) {
    const std::vector<ID> rows = Rows(3);
    Click(50, RowY(1));
    EXPECT_EQ(m_list->currentRow, rows[1]);
    EXPECT_TRUE(m_list->HasFocus());
    const auto told = Told(SGuiList::kNotifySelection);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, 1u);
    // The text was clicked.
    EXPECT_EQ(Told(SGuiList::kNotifyTextClicked).size(), 1u);
}

// With three rows, position 6 lies below the last. In the read-only list the current row is set by
// SelectItem, which works there although a click does not select.
TEST_F(SGuiListInputTest, AClickBelowTheRowsClearsTheSelectionAlsoReadOnly) {
    for (uint64_t style : {uint64_t(0), SGuiList::kStyleNoSelect}) {
        SCOPED_TRACE(style);
        MakeList(style);
        const std::vector<ID> rows = Rows(3);
        m_list->SelectItem(rows[0], false, false, false);
        Click(50, RowY(6));
        EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
        // A read-only list is not selected by a click.
        Click(50, RowY(1));
        EXPECT_EQ(m_list->currentRow, style ? SGuiList::kNone : rows[1]);
    }
}

// The click still selects, so only the focus is withheld. The first row of the new list has the id
// 32.
TEST_F(SGuiListInputTest, AListWithoutFocusStyleLeavesTheFocus) {
    MakeList(SGuiList::kStyleNoFocus);
    Rows(2);
    Click(50, RowY(0));
    EXPECT_FALSE(m_list->HasFocus());
    EXPECT_EQ(m_list->currentRow, ID(32));
}

// Visible order: the parent at 0, its children at 1 to 3, the row after it at 4. The plain click
// makes child 0 the anchor, and shift at position 3 selects up to child 2.
TEST_F(SGuiListInputTest, ShiftClickSelectsTheAnchorsSiblings) {
    MakeList(SGuiList::kStyleMultiSelect);
    const ID parent = Add("parent");
    const std::vector<ID> children = Rows(3, parent);
    const ID after = Add("after");
    m_list->ExpandItem(parent, true, false, false, true);
    Click(50, RowY(1));
    Click(50, RowY(3), {SDLK_LSHIFT});
    EXPECT_EQ(Selected(),
              (std::vector<uint32_t>{children[0].value, children[1].value, children[2].value}));
    // A row under another parent: the anchor's siblings to the end of its parent.
    // (A click on a selected row keeps the selection.)
    Click(50, RowY(2));
    EXPECT_EQ(Selected().size(), 3u);
    // Clicking the parent drops the three selected children; otherwise the next click would land
    // on a selected row and keep them all. Child 1 then becomes the anchor, so shift on the row
    // after the parent selects children 1 and 2.
    Click(50, RowY(0));
    Click(50, RowY(2));
    Click(50, RowY(4), {SDLK_LSHIFT});
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{children[1].value, children[2].value}));
    EXPECT_FALSE(m_list->IsSelected(after));
    // Shift with Ctrl changes nothing.
    Click(50, RowY(1), {SDLK_LSHIFT, SDLK_LCTRL});
    EXPECT_EQ(Selected().size(), 2u);
}

// The same click adds row 2 and takes out row 0: Ctrl turns over the row's own state and leaves
// the others.
TEST_F(SGuiListInputTest, CtrlClickTogglesARowInAMultiSelection) {
    MakeList(SGuiList::kStyleMultiSelect);
    const std::vector<ID> rows = Rows(4);
    Click(50, RowY(0));
    Click(50, RowY(2), {SDLK_LCTRL});
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{rows[0].value, rows[2].value}));
    Click(50, RowY(0), {SDLK_LCTRL});
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{rows[2].value}));
    // Ctrl with Alt is no Ctrl: the click selects the row alone.
    Click(50, RowY(3), {SDLK_LCTRL, SDLK_LALT});
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{rows[3].value}));
}

// Rows 0 to 3 with check boxes in a multi-selection list.
class SGuiListCheckTest : public SGuiListInputTest {
protected:
    // MakeList replaces the base fixture's list, so the column flag is set on the new one. Setting
    // all checks to 0 gives the tests a known start.
    void SetUp() override {
        SGuiListInputTest::SetUp();
        MakeList(SGuiList::kStyleMultiSelect);
        m_list->GetCol(SGuiList::kRoot)->flags = SGuiListCol::kFlagCheckBoxes;
        m_rows = Rows(4);
        m_list->SetSubCheck(SGuiList::kAll, 0, SGuiList::kRoot);
    }
    std::vector<int> States() const {
        std::vector<int> states;
        for (ID row : m_rows)
            states.push_back(m_list->GetItem(row)->GetSub(SGuiList::kRoot)->check);
        return states;
    }
    void ClickBox(int index, std::initializer_list<SDL_Keycode> held = {}) {
        Click(8, RowY(index), held);
    }

    std::vector<ID> m_rows;
};

// Ctrl with shift leaves the selection of rows 0 and 2 as it is, so the box of row 2 checks both.
// The owner is told once, with the clicked cell.
TEST_F(SGuiListCheckTest, ABoxOfTheSelectionChecksEverySelectedRow) {
    Click(50, RowY(0));
    Click(50, RowY(2), {SDLK_LCTRL});
    Clear();
    ClickBox(2, {SDLK_LCTRL, SDLK_LSHIFT});
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 1, 0}));
    const auto told = Told(SGuiList::kNotifyChecked);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam,
              reinterpret_cast<WPARAM>(m_list->GetItem(m_rows[2])->GetSub(SGuiList::kRoot)));
    // A plain click selects the row alone and checks it alone.
    ClickBox(3);
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 1, 1}));
    ClickBox(3);
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 1, 0}));
}

// The selection changes before the box does: Ctrl takes row 1 out of rows 0 to 2, so its box then
// lies outside the selection and the other two stay unchecked.
TEST_F(SGuiListCheckTest, ARowCtrlTookOutOfTheSelectionChangesAlone) {
    Click(50, RowY(0));
    Click(50, RowY(1), {SDLK_LCTRL});
    Click(50, RowY(2), {SDLK_LCTRL});
    ClickBox(1, {SDLK_LCTRL});
    EXPECT_FALSE(m_list->IsSelected(m_rows[1]));
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 0, 0}));
}

// The selection is made by calls, as clicks select nothing here. Row 1 is outside it, so its box
// changes alone and rows 0 and 2 stay selected.
TEST_F(SGuiListCheckTest, InAReadOnlyListTheClickedRowChangesAlone) {
    m_list->style |= SGuiList::kStyleNoSelect;
    m_list->SelectItem(m_rows[0], false, false, false);
    m_list->AddToSelection(m_rows[2], false);
    ClickBox(1);
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{m_rows[0].value, m_rows[2].value}));
}

TEST_F(SGuiListInputTest, ExpandersToggleUnlessDisabled) {
    MakeList(SGuiList::kStyleExpandIcon);
    const ID parent = Add("parent");
    Add("child", parent);
    Click(8, RowY(0));
    EXPECT_TRUE(m_list->GetItem(parent)->expanded);
    EXPECT_EQ(m_list->contentSize.y, 2);
    auto told = Told(SGuiList::kNotifyExpanded);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, reinterpret_cast<WPARAM>(m_list->GetItem(parent)));
    m_list->style |= SGuiList::kStyleExpandDisable;
    // The owner is told of a click on a disabled expander too, hence the second notification, but
    // the row stays open.
    Click(8, RowY(0));
    EXPECT_TRUE(m_list->GetItem(parent)->expanded);
    EXPECT_EQ(Told(SGuiList::kNotifyExpanded).size(), 2u);
}

// Each place clicked has its own notification: a click on a part or on the browse button is not
// told as a text click as well.
TEST_F(SGuiListInputTest, PartsTextsAndBrowseButtonsTellTheOwner) {
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    const ID row = Add("row");
    m_list->SetSubPartImage(row, 0, SGuiList::kRoot, 0);
    m_list->SetSubPartImage(row, 0, SGuiList::kRoot, 1);
    m_list->SetSubText(row, "value", SGuiList::kSecond);
    m_list->SetSubType(row, SGuiListSub::kKindText | SGuiListSub::kTypeBrowseButton,
                       SGuiList::kSecond);
    // This cell has the browse button type without the text kind, and a click at the same place
    // tells nothing, so the browse count stays at 1.
    const ID plain = Add("plain");
    m_list->SetSubType(plain, SGuiListSub::kTypeBrowseButton, SGuiList::kSecond);
    const SGuiListSub* first = m_list->GetItem(row)->GetSub(SGuiList::kRoot);
    const SGuiListSub* value = m_list->GetItem(row)->GetSub(SGuiList::kSecond);
    // Parts at 2..18 and 20..36; the value's browse button at 282..298.
    Click(25, RowY(0));
    Click(25, RowY(0), {}, SDL_BUTTON_RIGHT);
    Click(kWidth - 10, RowY(0));
    Click(kWidth - 10, RowY(1));
    Click(200, RowY(0));
    const auto parts = Told(SGuiList::kNotifyPart);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].wParam, reinterpret_cast<WPARAM>(first));
    EXPECT_EQ(parts[0].lParam, 1);
    // The high word is 1 for the right button and the low word is the part's index, so the right
    // click on part 1 gives 65537 where the left gave 1.
    EXPECT_EQ(parts[1].lParam, 1 << 16 | 1);
    const auto browse = Told(SGuiList::kNotifyBrowse);
    ASSERT_EQ(browse.size(), 1u);
    EXPECT_EQ(browse[0].wParam, reinterpret_cast<WPARAM>(value));
    const auto texts = Told(SGuiList::kNotifyTextClicked);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].wParam, reinterpret_cast<WPARAM>(value));
    // The right click's release tells the owner with the position record.
    const auto right = Told(SGuiList::kNotifyRightClick);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NE(right[0].wParam, 0u);
}

// The press remembers the cell and the point that a later motion would drag from, and the release
// forgets the cell. Both values read 5, so it is the cell's kind that decides, not its text.
TEST_F(SGuiListInputTest, APressOnANumberValueMayStartAValueDrag) {
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    const ID number = Add("number");
    const ID text = Add("text");
    m_list->SetSubText(SGuiList::kAll, "5", SGuiList::kSecond);
    m_list->SetSubType(number, SGuiListSub::kKindInteger, SGuiList::kSecond);
    m_list->SetSubType(text, SGuiListSub::kKindText, SGuiList::kSecond);
    Painted();
    Press(200, RowY(0), true);
    EXPECT_EQ(m_list->valueDragCell, m_list->GetItem(number)->GetSub(SGuiList::kSecond));
    EXPECT_EQ(m_list->lastDragPoint, (VEC2{200, RowY(0)}));
    Press(200, RowY(0), false);
    EXPECT_EQ(m_list->valueDragCell, nullptr);
    Press(200, RowY(1), true);
    EXPECT_EQ(m_list->valueDragCell, nullptr);
    Press(200, RowY(1), false);
}

// The first two presses are 300 ms and one pixel apart, still a double click; the second pair, 600
// ms apart at one point, is not.
TEST_F(SGuiListInputTest, TwoQuickClicksInPlaceAreADoubleClick) {
    Rows(2);
    Painted();
    const uint32_t start = m_clock += kPressInterval;
    Press(50, RowY(0), true, SDL_BUTTON_LEFT, start);
    Press(50, RowY(0), false, SDL_BUTTON_LEFT, start + 50);
    Press(51, RowY(0), true, SDL_BUTTON_LEFT, start + 300);
    Press(51, RowY(0), false, SDL_BUTTON_LEFT, start + 350);
    EXPECT_EQ(Told(SGuiList::kNotifyDoubleClick).size(), 1u);
    // A slower second click is a click again.
    Press(50, RowY(1), true, SDL_BUTTON_LEFT, start + 2000);
    Press(50, RowY(1), false, SDL_BUTTON_LEFT, start + 2050);
    Press(50, RowY(1), true, SDL_BUTTON_LEFT, start + 2600);
    Press(50, RowY(1), false, SDL_BUTTON_LEFT, start + 2650);
    EXPECT_EQ(Told(SGuiList::kNotifyDoubleClick).size(), 1u);
    // The release after a double click is a click too.
    EXPECT_EQ(Told(SGuiList::kNotifyTextClicked).size(), 4u);
}

// The scroll counts rows, and negative notches turn the wheel down. With 30 rows and 10 in view
// the furthest scroll is 20: nine notches down would give 36 and stop there, and two up from 4
// stop at 0.
TEST_F(SGuiListInputTest, TheWheelScrollsFourRowsANotch) {
    Rows(30);
    Painted();
    Move(50, 50);
    const struct {
        int notches;
        int scroll;
    } turns[] = {{-1, 4}, {-1, 8}, {1, 4}, {2, 0}, {-9, 20}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.notches);
        for (int i = 0; i < std::abs(turn.notches); i++)
            PushWheel(m_window.handle, turn.notches < 0 ? -1 : 1, /*flipped=*/false);
        DispatchWaiting();
        EXPECT_EQ(m_list->scroll.y, turn.scroll);
    }
    m_list->style |= SGuiList::kStyleNoWheel;
    PushWheel(m_window.handle, 1, false);
    DispatchWaiting();
    EXPECT_EQ(m_list->scroll.y, 20);
    m_list->style &= ~SGuiList::kStyleNoWheel;
    // Set by hand without an editor: the flag alone holds the wheel back. One notch up would
    // otherwise give 16.
    m_list->editorOpen = true;
    PushWheel(m_window.handle, 1, false);
    DispatchWaiting();
    EXPECT_EQ(m_list->scroll.y, 20);
}

// A row that cannot be selected is not highlighted either, so row 1 leaves no hovered row. The tip
// belongs to the image at x 8 and goes when the pointer reaches the text of the same row.
TEST_F(SGuiListInputTest, HoveringHighlightsSelectableRowsAndShowsPartTips) {
    MakeList(SGuiList::kStyleHighlight);
    const std::vector<ID> rows = Rows(3);
    m_list->SetItemFlags(rows[1], SGuiListItem::kFlagNoSelect);
    m_list->SetSubPartImage(rows[2], 0, SGuiList::kRoot, 0);
    m_list->SetSubPartText(rows[2], "A tip", SGuiList::kRoot, 0);
    Painted();
    Move(50, RowY(0));
    EXPECT_EQ(m_list->hoveredRow, rows[0]);
    Move(50, RowY(1));
    EXPECT_EQ(m_list->hoveredRow, SGuiList::kNone);
    Move(8, RowY(2));
    EXPECT_EQ(m_list->hoveredRow, rows[2]);
    EXPECT_STREQ(m_window.tip.GetText(), "A tip");
    Move(50, RowY(2));
    EXPECT_TRUE(m_window.tip.IsEmpty());
    EXPECT_EQ(m_list->hoverHit.area, SGuiListHitResult::kAreaText);
}

// Down with no current row takes the first. Ctrl with Right opens the whole branch, so the walk
// passes through child and grandchild, and it stops at either end.
TEST_F(SGuiListInputTest, EnterArrowsAndDeleteActOnTheCurrentRow) {
    MakeList(SGuiList::kStyleDeletable);
    const ID parent = Add("parent");
    const ID child = Add("child", parent);
    const ID grandchild = Add("grandchild", child);
    const ID last = Add("last");
    Focus();
    Key(SDLK_DOWN);
    EXPECT_EQ(m_list->currentRow, parent);
    Key(SDLK_RETURN);
    auto enter = Told(SGuiList::kNotifyEnter);
    ASSERT_EQ(enter.size(), 1u);
    EXPECT_EQ(enter[0].wParam, parent.value);
    Key(SDLK_RIGHT, {SDLK_LCTRL});
    EXPECT_TRUE(m_list->GetItem(parent)->expanded);
    EXPECT_TRUE(m_list->GetItem(child)->expanded);
    const struct {
        SDL_Keycode key;
        ID current;
    } walk[] = {{SDLK_DOWN, child}, {SDLK_DOWN, grandchild}, {SDLK_DOWN, last},
                {SDLK_DOWN, last},  {SDLK_UP, grandchild},   {SDLK_UP, child},
                {SDLK_UP, parent},  {SDLK_UP, parent}};
    for (const auto& step : walk) {
        SCOPED_TRACE(step.current.value);
        Key(step.key);
        EXPECT_EQ(m_list->currentRow, step.current);
    }
    Key(SDLK_LEFT);
    EXPECT_FALSE(m_list->GetItem(parent)->expanded);
    Key(SDLK_DOWN);
    EXPECT_EQ(m_list->currentRow, last);
    Key(SDLK_UP);
    EXPECT_EQ(m_list->currentRow, parent);
    // Child and grandchild go with the parent, one notification each, three in all, and the row
    // that is left becomes current.
    Key(SDLK_DELETE);
    EXPECT_EQ(m_list->GetItem(parent), nullptr);
    EXPECT_EQ(m_list->currentRow, last);
    EXPECT_EQ(Told(SGuiList::kNotifyRemoved).size(), 3u);
}

TEST_F(SGuiListInputTest, ReadOnlyAndUnexpandableListsIgnoreTheirKeys) {
    MakeList(SGuiList::kStyleExpandDisable);
    const ID parent = Add("parent");
    Add("child", parent);
    Focus();
    Key(SDLK_DOWN);
    Key(SDLK_RIGHT);
    EXPECT_FALSE(m_list->GetItem(parent)->expanded);
    Key(SDLK_DELETE);
    EXPECT_NE(m_list->GetItem(parent), nullptr);
    // Assigned, not added: the expand style goes, so from here on the read-only style alone stops
    // Right, Delete and Enter. The parent is still the current row.
    m_list->style = SGuiList::kStyleNoSelect | SGuiList::kStyleDeletable;
    Key(SDLK_RIGHT);
    Key(SDLK_DELETE);
    Key(SDLK_RETURN);
    EXPECT_FALSE(m_list->GetItem(parent)->expanded);
    EXPECT_NE(m_list->GetItem(parent), nullptr);
    EXPECT_TRUE(Told(SGuiList::kNotifyEnter).empty());
}

// In the multi-selection list the anchor stays at row 0 while the current row moves to 2, so rows
// 0 to 2 are selected. An arrow without shift then selects row 3 alone.
TEST_F(SGuiListInputTest, ShiftArrowsExtendOnlyAMultiSelection) {
    const std::vector<ID> rows = Rows(5);
    Focus();
    Key(SDLK_DOWN);
    Key(SDLK_DOWN, {SDLK_LSHIFT});
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{rows[0].value}));
    MakeList(SGuiList::kStyleMultiSelect);
    const std::vector<ID> more = Rows(5);
    Focus();
    Key(SDLK_DOWN);
    Key(SDLK_DOWN, {SDLK_LSHIFT});
    Key(SDLK_DOWN, {SDLK_LSHIFT});
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{more[0].value, more[1].value, more[2].value}));
    EXPECT_EQ(m_list->currentRow, more[2]);
    Key(SDLK_DOWN);
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{more[3].value}));
}

// Row 3 is hidden first, so three of the four rows are selected, and the first becomes current.
// With shift held as well, the key selects nothing.
TEST_F(SGuiListInputTest, CtrlASelectsEveryRowOfAMultiSelection) {
    Rows(4);
    Focus();
    Key(SDLK_a, {SDLK_LCTRL});
    EXPECT_EQ(m_list->GetSelectionCount(), 0);
    MakeList(SGuiList::kStyleMultiSelect);
    const std::vector<ID> rows = Rows(4);
    m_list->ShowItem(rows[3], false, false, false, true);
    Focus();
    Key(SDLK_a, {SDLK_LCTRL, SDLK_LSHIFT});
    EXPECT_EQ(m_list->GetSelectionCount(), 0);
    Key(SDLK_a, {SDLK_LCTRL});
    EXPECT_EQ(Selected(), (std::vector<uint32_t>{rows[0].value, rows[1].value, rows[2].value}));
    EXPECT_EQ(m_list->currentRow, rows[0]);
}

// The search ignores letter case, as q finds Quest, and also reaches rows above the current one,
// as a finds alpha. A letter that begins no row changes nothing.
TEST_F(SGuiListInputTest, LettersFindRowsOnlyWithoutModifiers) {
    const ID alpha = Add("alpha");
    Add("Beta");
    const ID quest = Add("Quest");
    Focus();
    Key(SDLK_q, {SDLK_LSHIFT});
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
    // The virtual key code of F2 is 0x71, also the character code of q, so a search that took key
    // codes for characters would select Quest.
    Key(SDLK_F2);
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
    Key(SDLK_q);
    EXPECT_EQ(m_list->currentRow, quest);
    Key(SDLK_a);
    EXPECT_EQ(m_list->currentRow, alpha);
    Key(SDLK_z);
    EXPECT_EQ(m_list->currentRow, alpha);
}

// The view's width is in pixels, its height in whole rows. The scroll bar takes its thickness off
// the width.
TEST_F(SGuiListInputTest, LayingOutSetsTheViewToWholeRows) {
    EXPECT_EQ(m_list->viewSize, (VEC2{kWidth, 10}));
    m_list->vScroll = true;
    Rows(30);
    m_window.SetClientSize(kWidth, 200);
    DispatchWaiting();
    EXPECT_EQ(m_list->viewSize, (VEC2{kWidth - m_list->barThickness, 9}));
}

// Rows removed with the caller's records leave nothing behind that a click or a
// move could read.
TEST_F(SGuiListInputTest, RemovedRowsLeaveNoHitRecordsBehind) {
    MakeList(SGuiList::kStyleHighlight);
    const std::vector<ID> rows = Rows(3);
    Painted();
    Move(50, RowY(1));
    ASSERT_NE(m_list->hoverHit.hit, nullptr);
    SArray<SGuiListSubInfo> records;
    // Removal drops the hover record and the hit records at once, without waiting for a paint,
    // because they point to cells.
    EXPECT_EQ(m_list->RemoveItem(rows[1], /*notify=*/false, &records), 1);
    EXPECT_EQ(m_list->hoverHit.hit, nullptr);
    EXPECT_TRUE(m_list->hitParts.empty());
    EXPECT_EQ(m_list->contentSize.y, 2);
    // No paint between: the click and the move find nothing to read. A motion
    // first would repaint before the click, as a posted repaint comes before input.
    PushButton(m_window.handle, SDL_BUTTON_LEFT, true, 50, RowY(1), m_clock += kPressInterval);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, false, 50, RowY(1), m_clock += kPressInterval);
    PushMotion(m_window.handle, 52, RowY(1));
    DispatchWaiting();
    EXPECT_EQ(m_list->currentRow, SGuiList::kNone);
}

// Rows 0 to 3 with row drag on; the first is pressed and dragged.
class SGuiListDragTest : public SGuiListInputTest {
protected:
    // Row 3 stays closed until a test opens it, so its child takes no position. Clear comes last
    // to leave what the setup sent out of the counts.
    void SetUp() override {
        SGuiListInputTest::SetUp();
        MakeList(SGuiList::kStyleDrag);
        m_rows = Rows(4);
        m_child = Add("child", m_rows[3]);
        Painted();
        Clear();
    }
    // Presses the row and moves the pointer to the point, the keys held.
    void DragTo(int index, int x, int y, std::initializer_list<SDL_Keycode> held = {}) {
        // The press is dispatched before the keys go down, so it is a plain press and the
        // modifiers matter only to the drag.
        Press(50, RowY(index), true);
        for (SDL_Keycode key : held)
            PushKey(key, true);
        // Two motions, so that a drag begun by the first gets another at its target.
        Move(x, y);
        Move(x + 1, y);
    }
    void Drop(int x, int y, std::initializer_list<SDL_Keycode> held = {}) {
        // The button comes up while the keys are still held, so the drop sees the modifiers.
        Press(x, y, false);
        for (SDL_Keycode key : held)
            PushKey(key, false);
        DispatchWaiting();
    }
    // Searches from the newest event back, among those sent to the test window. The result refers
    // into the record, so read it before Clear; without a match it is an empty static one.
    const XPARAM& LastX(uint32_t code) const {
        for (auto event = Events().rbegin(); event != Events().rend(); ++event)
            if (event->code == code && event->receiver == &m_window) return event->x;
        static const XPARAM none;
        return none;
    }
    // The pointer-sized items carry ids as numbers here, so the value is converted and never
    // followed.
    static uint64_t Member(const XPARAM& x, int index) {
        return uint64_t(reinterpret_cast<uintptr_t>(x.item[index]));
    }
    std::vector<std::string> Texts() { return ChildTexts(SGuiList::kRoot); }

    std::vector<ID> m_rows;
    ID m_child;
};

// Row 0 is taken out and put in front of Row 2, giving 1, 0, 2, 3. After the release the drag
// mode, the capture and the cursor must all be cleared again.
TEST_F(SGuiListDragTest, ADroppedRowMovesBeforeTheTarget) {
    DragTo(0, 50, RowY(2));
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragRow);
    EXPECT_EQ(m_list->dropTarget, m_rows[2]);
    EXPECT_EQ(m_window.cursor, AppState->cursors[12]->handle);
    Drop(50, RowY(2));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Row 1", "Row 0", "Row 2", "Row 3"}));
    EXPECT_EQ(Told(SGuiList::kNotifyBeginDrag).size(), 1u);
    EXPECT_GE(Told(SGuiList::kNotifyDragOver).size(), 1u);
    EXPECT_EQ(Told(SGuiList::kNotifyCanDrop).size(), 1u);
    const XPARAM& dropped = LastX(SGuiList::kNotifyDropped);
    EXPECT_EQ(Member(dropped, 0), m_rows[0].value);
    EXPECT_EQ(Member(dropped, 1), m_rows[2].value);
    EXPECT_EQ(Member(dropped, 5), m_rows[0].value);
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragNone);
    EXPECT_EQ(platform::GetCapture(), nullptr);
    EXPECT_EQ(m_window.cursor, nullptr);
}

// Row 0 goes into Row 2, whose branch stays closed, so the visible rows are then 1, 2 and 3.
TEST_F(SGuiListDragTest, CtrlDropsIntoAndShiftAfterTheTarget) {
    DragTo(0, 50, RowY(2), {SDLK_LCTRL, SDLK_LSHIFT});
    EXPECT_TRUE(m_list->dragInto);
    EXPECT_TRUE(m_list->dragAfter);
    Drop(50, RowY(2), {SDLK_LCTRL, SDLK_LSHIFT});
    EXPECT_EQ(ChildTexts(m_rows[2]), (std::vector<std::string>{"Row 0"}));
    Painted();
    // Row 1 now first; shift alone: after row 3.
    DragTo(0, 50, RowY(2), {SDLK_LSHIFT});
    EXPECT_FALSE(m_list->dragInto);
    Drop(50, RowY(2), {SDLK_LSHIFT});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Row 2", "Row 3", "Row 1"}));
    // Ctrl with Alt is no Ctrl.
    Painted();
    // Row 2 is dropped before Row 3, where it already is, so the order stays; a drop into or after
    // Row 3 would change it.
    DragTo(0, 50, RowY(1), {SDLK_LCTRL, SDLK_LALT});
    EXPECT_FALSE(m_list->dragInto);
    EXPECT_FALSE(m_list->dragAfter);
    Drop(50, RowY(1), {SDLK_LCTRL, SDLK_LALT});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Row 2", "Row 3", "Row 1"}));
}

// Below the list the root becomes the target. Row 0 was first before as well, so it is the
// notification that shows the drop took place.
TEST_F(SGuiListDragTest, ARowFollowsThePointerOutsideTheList) {
    DragTo(0, 50, kHeight + 40, {SDLK_LCTRL});
    EXPECT_EQ(m_list->dropTarget, SGuiList::kRoot);
    Drop(50, kHeight + 40, {SDLK_LCTRL});
    // Into the root: the first top-level row.
    EXPECT_EQ(Texts().front(), "Row 0");
    EXPECT_EQ(Told(SGuiList::kNotifyDropped).size(), 1u);
    Painted();
    // Beside the root is no place: the drag ends without a drop.
    DragTo(0, 50, kHeight + 40);
    Drop(50, kHeight + 40);
    EXPECT_EQ(Told(SGuiList::kNotifyDropped).size(), 1u);
    EXPECT_EQ(Told(SGuiList::kNotifyDragCancelled).size(), 1u);
}

// Row 3 is opened so that its child lies at position 4. A row put below its own child would cut
// the branch off from the root, so neither the child nor the row itself is a target, and the
// release cancels without asking the owner.
TEST_F(SGuiListDragTest, NoDropOnTheRowItselfOrBelowIt) {
    m_list->ExpandItem(m_rows[3], true, false, false, true);
    Painted();
    DragTo(3, 50, RowY(4));
    EXPECT_EQ(m_list->dropTarget, SGuiList::kNone);
    EXPECT_EQ(m_window.cursor, AppState->cursors[6]->handle);
    Move(50, RowY(3));
    EXPECT_EQ(m_list->dropTarget, SGuiList::kNone);
    EXPECT_EQ(m_window.cursor, AppState->cursors[0]->handle);
    Drop(50, RowY(3));
    EXPECT_EQ(Told(SGuiList::kNotifyDragCancelled).size(), 1u);
    EXPECT_TRUE(Told(SGuiList::kNotifyCanDrop).empty());
    EXPECT_EQ(m_list->GetItem(m_child)->parent, m_list->GetItem(m_rows[3]));
}

// An answer of 1 refuses: first the start, then the target, then the drop. Assigning answers
// replaces the earlier ones, so one refusal is at work at a time.
TEST_F(SGuiListDragTest, TheOwnerRefusesDragsAndDrops) {
    m_window.answers[SGuiList::kNotifyBeginDrag] = 1;
    DragTo(0, 50, RowY(2));
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragNone);
    EXPECT_EQ(m_list->draggedRow, SGuiList::kNone);
    Drop(50, RowY(2));
    m_window.answers = {{SGuiList::kNotifyDragOver, 1}};
    Painted();
    DragTo(0, 50, RowY(2));
    EXPECT_EQ(m_list->dropTarget, SGuiList::kNone);
    EXPECT_EQ(m_window.cursor, AppState->cursors[6]->handle);
    Drop(50, RowY(2));
    m_window.answers = {{SGuiList::kNotifyCanDrop, 1}};
    Painted();
    Clear();
    DragTo(0, 50, RowY(2));
    Drop(50, RowY(2));
    // A refused drop moves nothing and tells neither a drop nor a cancel.
    EXPECT_EQ(Texts().front(), "Row 0");
    EXPECT_TRUE(Told(SGuiList::kNotifyDropped).empty());
    EXPECT_TRUE(Told(SGuiList::kNotifyDragCancelled).empty());
}

// The cancel is told once: the release that follows finds no drag, so it neither drops nor cancels
// again.
TEST_F(SGuiListDragTest, LosingTheFocusCancelsTheDrag) {
    DragTo(0, 50, RowY(2));
    PushWindowEvent(m_window.handle, SDL_WINDOWEVENT_FOCUS_LOST);
    DispatchWaiting();
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragNone);
    const XPARAM& cancelled = LastX(SGuiList::kNotifyDragCancelled);
    EXPECT_EQ(Member(cancelled, 0), m_rows[0].value);
    Drop(50, RowY(2));
    EXPECT_EQ(Told(SGuiList::kNotifyDragCancelled).size(), 1u);
    EXPECT_EQ(Texts().front(), "Row 0");
}

// The row goes without a notification. By the next motion the drag must be over and the capture
// released, so the button's release drops nothing.
TEST_F(SGuiListDragTest, ARowDeletedDuringTheDragEndsIt) {
    DragTo(0, 50, RowY(2));
    m_list->RemoveItem(m_rows[0], false, nullptr);
    Move(50, RowY(1));
    EXPECT_EQ(platform::GetCapture(), nullptr);
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragNone);
    Drop(50, RowY(1));
    EXPECT_TRUE(Told(SGuiList::kNotifyDropped).empty());
}

// A property grid: labels on the left half, values on the right.
class SGuiListPropertyInputTest : public SGuiListInputTest {
protected:
    static constexpr int kValueX = 200;

    void SetUp() override {
        SGuiListInputTest::SetUp();
        m_list->AddCol("Value", -1, 0, SGuiList::kLast);
        m_sides.Add("Left");
        m_sides.Add("Right");
    }
    // "Side": Left or Right, set to Right.
    ID AddSide() {
        return m_list->AddPropertyCombo("side", "Side", "Right", "Left", &m_sides, 0,
                                        SGuiList::kRoot);
    }
    // A row without a value cell gives (none), so it shows up as a wrong text instead of a null
    // being followed.
    std::string ValueText(ID row) const {
        const SGuiListSub* value = m_list->GetValueCell(row);
        return value ? value->text.GetText() : "(none)";
    }
    // Two presses 100 ms apart at one point. The next call's first press comes 890 ms after this
    // one's last release, so calls in a row stay separate double clicks.
    void DoubleClick(int x, int y) {
        Painted();
        const uint32_t time = m_clock += kPressInterval;
        Press(x, y, true, SDL_BUTTON_LEFT, time);
        Press(x, y, false, SDL_BUTTON_LEFT, time + 10);
        Press(x, y, true, SDL_BUTTON_LEFT, time + 100);
        Press(x, y, false, SDL_BUTTON_LEFT, time + 110);
    }
    // The centre of the reset button of the row's painted cell in the column.
    VEC2 ResetButton(ID row, ID column) {
        // The point comes from the records of this paint and holds while the row stays in place.
        // ADD_FAILURE marks the test failed but lets it run on with an empty point.
        Painted();
        const SGuiListSub* cell = m_list->GetItem(row)->GetSub(column);
        for (const auto& hit : m_list->hitParts)
            if (hit->cell == cell)
                return {hit->resetArea.x + hit->resetArea.w / 2,
                        hit->resetArea.y + hit->resetArea.h / 2};
        ADD_FAILURE() << "no painted cell";
        return {};
    }
    SGuiListPropertyGui* Popup(ID row, ID column = SGuiList::kSecond) const {
        SGuiListSub* cell = m_list->GetItem(row)->GetSub(column);
        return cell ? dynamic_cast<SGuiListPropertyGui*>(cell->editor.get()) : nullptr;
    }
    // Presses the value and drags it to the first point, then on to the others.
    void DragValue(int row, std::initializer_list<int> xs) {
        Painted();
        Press(kValueX, RowY(row), true);
        // Each point is dispatched by itself, so the list sees one motion for each. The button
        // stays down: the caller must release it with Press.
        for (int x : xs)
            Move(x, RowY(row));
    }
    int CursorX() const {
        int x = 0, y = 0;
        platform::GetCursorPos(x, y);
        return x;
    }

    SStringArray m_sides;
};

// A yes/no value opens no editor: the double click turns the text over at once. All six double
// clicks are told as such, even those that change nothing.
TEST_F(SGuiListPropertyInputTest, ADoubleClickTogglesAFlagAndTellsTheOwner) {
    const ID flag = m_list->AddPropertyBool("on", "Enabled", false, false, SGuiList::kRoot, true);
    DoubleClick(kValueX, RowY(0));
    EXPECT_EQ(ValueText(flag), "True");
    DoubleClick(kValueX, RowY(0));
    EXPECT_EQ(ValueText(flag), "False");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged).size(), 2u);
    EXPECT_EQ(Told(SGuiList::kNotifyDoubleClick).size(), 2u);
    EXPECT_FALSE(m_list->editorOpen);
    // The owner rejects the change, or refuses the edit.
    m_window.answers[SGuiList::kNotifyValueChanged] = 1;
    DoubleClick(kValueX, RowY(0));
    EXPECT_EQ(ValueText(flag), "False");
    m_window.answers = {{SGuiList::kNotifyBeforeEdit, 1}};
    DoubleClick(kValueX, RowY(0));
    EXPECT_EQ(ValueText(flag), "False");
    // A disabled value opens nothing; the label is no value.
    m_window.answers.clear();
    DoubleClick(50, RowY(0));
    m_list->SetSubEnabled(flag, false, SGuiList::kSecond);
    DoubleClick(kValueX, RowY(0));
    EXPECT_EQ(ValueText(flag), "False");
    EXPECT_EQ(Told(SGuiList::kNotifyDoubleClick).size(), 6u);
}

// The owner empties the grid inside the notification and then refuses the change. Putting the old
// text back would write to a cell that is gone, so the toggle may not go on with the cell it
// started from.
TEST_F(SGuiListPropertyInputTest, AnOwnerMayClearTheGridWhileToldOfAToggle) {
    m_list->AddPropertyBool("on", "Enabled", false, false, SGuiList::kRoot, true);
    m_window.answers[SGuiList::kNotifyValueChanged] = 1;
    m_window.react = [this](uint32_t code) {
        if (code == SGuiList::kNotifyValueChanged) m_list->Clear();
    };
    DoubleClick(kValueX, RowY(0));
    EXPECT_TRUE(m_list->root->children.empty());
    EXPECT_EQ(Told(SGuiList::kNotifyDoubleClick).size(), 1u);
    m_window.react = nullptr;
}

// Enter edits the value in the second column, F2 the cell in the first.
TEST_F(SGuiListPropertyInputTest, EnterOpensTheValuesChoicesAndF2TheFirstCells) {
    const ID choice = AddSide();
    const ID quick = Add("Quick");
    Focus();
    m_list->SelectItem(choice, false, false, false);
    Painted();
    Key(SDLK_RETURN);
    SGuiListPropertyGui* popup = Popup(choice);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->shown);
    EXPECT_TRUE(m_list->editorOpen);
    EXPECT_EQ(Told(SGuiList::kNotifyEnter).size(), 1u);
    // Escape in the choices cancels; the list has the focus again.
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(popup->shown);
    EXPECT_FALSE(m_list->editorOpen);
    EXPECT_TRUE(m_list->HasFocus());
    // F2 is no letter: it opens the first cell's editor, which for a choice in
    // the first column is the popup, and selects no row beginning with Q.
    m_list->SetSubType(choice, SGuiListSub::kKindChoice, SGuiList::kRoot);
    m_list->SetSubChoices(choice, &m_sides, SGuiList::kRoot, 0);
    Key(SDLK_F2);
    EXPECT_NE(m_list->currentRow, quick);
    ASSERT_NE(Popup(choice, SGuiList::kRoot), nullptr);
    EXPECT_TRUE(Popup(choice, SGuiList::kRoot)->shown);
    Key(SDLK_ESCAPE);
    // F2 without the editable style on a plain first cell opens nothing.
    m_list->SelectItem(quick, false, false, false);
    Key(SDLK_F2);
    EXPECT_EQ(m_list->GetItem(quick)->GetSub(SGuiList::kRoot)->editor, nullptr);
    EXPECT_FALSE(m_list->editorOpen);
}

// Enter that edits the row's value is the grid's alone: a sheet around it, which
// closes on an Enter it is given, stays with the edit. Enter on a row with nothing
// to edit goes on to the window.
TEST_F(SGuiListPropertyInputTest, EnterThatEditsAValueGoesNoFurther) {
    const ID choice = AddSide();
    const ID flag = m_list->AddPropertyBool("on", "On", true, true, SGuiList::kRoot, false);
    const ID fixed = m_list->AddProperty(SGuiListSub::kKindFixed, "id", "Id", "7", "7", nullptr, 0,
                                         SGuiList::kRoot, /*expand=*/false);
    const ID title = m_list->AddPropertyTitle("More");
    // A choice opens its popup and a yes/no value is toggled, so both count as edits. A fixed
    // value and a title have nothing to edit.
    const struct {
        const char* name;
        ID row;
        bool edits;
    } cases[] = {
        {"a choice", choice, true},
        {"a yes/no value", flag, true},
        {"a fixed value", fixed, false},
        {"a title", title, false},
    };
    Focus();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        m_list->SelectItem(each.row, false, false, false);
        Painted();
        Clear();
        Key(SDLK_RETURN);
        EXPECT_EQ(Told(SGuiList::kNotifyEnter).size(), 1u);
        // Looks for the key itself arriving at the window, which is apart from the enter
        // notification told in all four cases.
        bool passedOn = false;
        for (const EVENT& event : Events())
            passedOn |= event.receiver == &m_window && event.code == kGuiKeyDown &&
                        event.wParam == VK_RETURN;
        EXPECT_EQ(passedOn, !each.edits);
        EXPECT_EQ(Told(kNotifyKeyDown).empty(), each.edits);
        // The choice's popup has to close, or it would still be open when the next row gets its
        // Enter.
        if (m_list->editorOpen) Key(SDLK_ESCAPE);
    }
    EXPECT_EQ(ValueText(flag), "False");
}

// Each round puts 9 back in, as the reset before it left the default 1.
TEST_F(SGuiListPropertyInputTest, TheResetButtonRestoresOnEitherButton) {
    const ID count = m_list->AddPropertyInt("count", "Count", 5, 1, SGuiList::kRoot);
    for (uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT}) {
        SCOPED_TRACE(int(button));
        m_list->SetSubText(count, "9", SGuiList::kSecond);
        const VEC2 reset = ResetButton(count, SGuiList::kSecond);
        Click(reset.x, reset.y, {}, button);
        EXPECT_EQ(ValueText(count), "1");
    }
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged).size(), 2u);
    // An owner refusing the reset and clearing the grid meanwhile.
    m_window.answers[SGuiList::kNotifyValueChanged] = 1;
    m_window.react = [this](uint32_t code) {
        if (code == SGuiList::kNotifyValueChanged) m_list->Clear();
    };
    // The value is at its default already, yet the click is told all the same. The grid is emptied
    // during that notification, so the reset has no cell left to restore.
    const VEC2 reset = ResetButton(count, SGuiList::kSecond);
    Click(reset.x, reset.y);
    EXPECT_TRUE(m_list->root->children.empty());
    m_window.react = nullptr;
}

// c hangs under b, so the walk must go below the title's direct children: 5, x and 7 go back to 1,
// y and 3.
TEST_F(SGuiListPropertyInputTest, ATitlesResetButtonResetsItsProperties) {
    const ID title = m_list->AddPropertyTitle("General");
    const ID a = m_list->AddPropertyInt("a", "A", 5, 1, SGuiList::kNone);
    const ID b = m_list->AddPropertyText2("b", "B", "x", "y", 0, title);
    const ID c = m_list->AddPropertyInt("c", "C", 7, 3, b);
    const VEC2 reset = ResetButton(title, SGuiList::kRoot);
    Click(reset.x, reset.y);
    EXPECT_EQ(ValueText(a), "1");
    EXPECT_EQ(ValueText(b), "y");
    EXPECT_EQ(ValueText(c), "3");
    // An owner rebuilding the grid on the first reset ends the walk.
    m_list->SetSubText(a, "5", SGuiList::kSecond);
    m_list->SetSubText(b, "x", SGuiList::kSecond);
    int rebuilds = 0;
    // The rebuild adds rows in the same order, so b is again the id of the text row. A walk going
    // on by its old ids would reset it to y; the x and the single rebuild show that it stops.
    m_window.react = [&](uint32_t code) {
        if (code != SGuiList::kNotifyValueChanged) return;
        rebuilds++;
        m_list->Clear();
        m_list->AddPropertyTitle("General");
        m_list->AddPropertyInt("a", "A", 5, 1, SGuiList::kNone);
        m_list->AddPropertyText2("b", "B", "x", "y", 0, SGuiList::kNone);
    };
    Click(reset.x, reset.y);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(ValueText(b), "x");
    // The reaction refers to the local rebuilds, so it must go before the test returns.
    m_window.react = nullptr;
}

// The title colour in the first cell is what makes a row a title, so one row serves first as a
// plain head and then as a title. Where the walk ends depends on which it is.
TEST_F(SGuiListPropertyInputTest, ARowsResetButtonWalksThePropertiesAfterIt) {
    // A plain row heading the properties that follow it as siblings.
    const ID head = Add("Head");
    m_list->SetSubType(head, SGuiListSub::kTypeResetButton, SGuiList::kSecond);
    const ID a = m_list->AddPropertyInt("a", "A", 5, 1, SGuiList::kRoot);
    const ID title = Add("Empty title");
    m_list->SetSubColor(title, SGuiList::kTitleBand, SGuiList::kRoot);
    const ID b = m_list->AddPropertyInt("b", "B", 6, 2, SGuiList::kRoot);
    Add("Plain");
    const ID d = m_list->AddPropertyInt("d", "D", 8, 4, SGuiList::kRoot);
    const VEC2 reset = ResetButton(head, SGuiList::kSecond);
    Click(reset.x, reset.y);
    // Past the childless title, up to the plain row.
    EXPECT_EQ(ValueText(a), "1");
    EXPECT_EQ(ValueText(b), "2");
    EXPECT_EQ(ValueText(d), "8");
    // From a title, a childless title ends the walk.
    m_list->SetSubText(a, "5", SGuiList::kSecond);
    m_list->SetSubText(b, "6", SGuiList::kSecond);
    m_list->SetSubColor(head, SGuiList::kTitleBand, SGuiList::kRoot);
    Click(reset.x, reset.y);
    EXPECT_EQ(ValueText(a), "1");
    EXPECT_EQ(ValueText(b), "6");
}

// The drag takes one step for every two pixels from the last point: 210 to 220 is 5 steps of 0.5,
// so 1.0 becomes 3.5. The motion that starts the drag changes nothing.
TEST_F(SGuiListPropertyInputTest, ADecimalDragsByItsStepAndWrapsAtTheEdges) {
    const ID scale = m_list->AddPropertyFloat("scale", "Scale", 1.0f, 1.0f, SGuiList::kRoot);
    m_list->SetRangeFloat(scale, SGuiListRangeFloat::kOpenMinimum, SGuiListRangeFloat::kOpenMaximum,
                          0.5f);
    // Six pixels are still a press; the seventh starts the drag.
    DragValue(0, {kValueX + 6});
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragNone);
    Move(kValueX + 10, RowY(0));
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragValue);
    EXPECT_NE(platform::GetCapture(), nullptr);
    Move(kValueX + 20, RowY(0));
    EXPECT_EQ(ValueText(scale), "3.5");
    EXPECT_EQ(m_window.cursor, AppState->cursors[11]->handle);
    // At the right edge the pointer jumps to the left one and the drag goes on
    // from there.
    Move(kWidth - 1, RowY(0));
    EXPECT_EQ(CursorX(), 1);
    // The 79 pixels from 220 to 299 hold 39 whole steps, 19.5 in all, so 3.5 becomes 23.0.
    EXPECT_EQ(ValueText(scale), "23.0");
    // Measured from the pointer's new place at 1, these 10 pixels are 5 steps, 2.5 more. Measured
    // from the right edge they would be a long drag back.
    Move(11, RowY(0));
    EXPECT_EQ(ValueText(scale), "25.5");
    Move(0, RowY(0));
    EXPECT_EQ(CursorX(), kWidth - 2);
    Press(kWidth - 2, RowY(0), false);
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragNone);
    EXPECT_EQ(m_list->valueDragCell, nullptr);
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged).size(), 4u);
}

// The motion to 230 is 10 steps of 5, and 95 + 50 is cut to 100. The next motion cannot raise the
// value and is told all the same, which makes two.
TEST_F(SGuiListPropertyInputTest, AnIntegerDragStaysInItsRangeAndTellsEveryStep) {
    const ID count = m_list->AddPropertyInt("count", "Count", 95, 0, SGuiList::kRoot);
    m_list->SetRangeInt(count, 0, 100, 5);
    DragValue(0, {kValueX + 10, kValueX + 30, kValueX + 50});
    EXPECT_EQ(ValueText(count), "100");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged).size(), 2u);
    // The owner refusing keeps the value at every step.
    m_window.answers[SGuiList::kNotifyValueChanged] = 1;
    // Each motion to the left would lower the value, but the refusal keeps 100. The owner is asked
    // anew each time, so the count goes from 2 to 4.
    Move(kValueX - 30, RowY(0));
    Move(kValueX - 60, RowY(0));
    EXPECT_EQ(ValueText(count), "100");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged).size(), 4u);
    Press(kValueX - 60, RowY(0), false);
    // Labels and texts do not drag.
    const ID name = m_list->AddPropertyText2("name", "Name", "x", "", 0, SGuiList::kRoot);
    DragValue(1, {kValueX + 20, kValueX + 40});
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragNone);
    Press(kValueX + 40, RowY(1), false);
    EXPECT_EQ(ValueText(name), "x");
}

// The owner replaces the dragged row on each change, and the drag must find it again in the new
// grid. Each motion of 10 pixels is 5 steps of 1, so 0 becomes 5 and then 10.
TEST_F(SGuiListPropertyInputTest, ADragFollowsItsRowThroughRebuildsAndEndsWhenItIsGone) {
    m_list->AddPropertyInt("count", "Count", 0, 0, SGuiList::kRoot);
    bool refill = true;
    m_window.react = [&](uint32_t code) {
        if (code != SGuiList::kNotifyValueChanged) return;
        const std::string value = ValueText(m_list->root->children[0]->id);
        m_list->Clear();
        if (refill) m_list->AddPropertyInt("count", "Count", std::stoi(value), 0, SGuiList::kRoot);
    };
    DragValue(0, {kValueX + 10, kValueX + 20, kValueX + 30});
    ASSERT_EQ(m_list->root->children.size(), 1u);
    EXPECT_EQ(ValueText(m_list->root->children[0]->id), "10");
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragValue);
    refill = false;
    // The first motion still changes the value, after which the owner leaves the grid empty. By
    // the second there is no row to go on with, so the drag ends and gives the capture back.
    Move(kValueX + 40, RowY(0));
    Move(kValueX + 50, RowY(0));
    EXPECT_EQ(m_list->dragMode, SGuiList::kDragNone);
    EXPECT_EQ(platform::GetCapture(), nullptr);
    Press(kValueX + 50, RowY(0), false);
    // The reaction refers to this test's locals, so it goes before they do.
    m_window.react = nullptr;
}

// The 30 rows only make the list long enough to scroll. Closing the popup clears editorOpen, and
// the notch that did nothing before then scrolls to 4.
TEST_F(SGuiListPropertyInputTest, TheWheelWaitsWhileAnEditorIsOpen) {
    SStringArray choices;
    choices.Add("a");
    choices.Add("b");
    const ID first = m_list->AddPropertyCombo("k", "K", "a", "a", &choices, 0, SGuiList::kRoot);
    for (int i = 0; i < 30; i++)
        Add(("Row " + std::to_string(i)).c_str());
    m_list->SelectItem(first, false, false, false);
    Painted();
    m_list->GetValueCell(first)->OpenEditor();
    ASSERT_TRUE(m_list->editorOpen);
    PushWheel(m_window.handle, -1, /*flipped=*/false);
    DispatchWaiting();
    EXPECT_EQ(m_list->scroll.y, 0);
    Popup(first)->Close(/*cancel=*/true);
    EXPECT_FALSE(m_list->editorOpen);
    PushWheel(m_window.handle, -1, /*flipped=*/false);
    DispatchWaiting();
    EXPECT_EQ(m_list->scroll.y, 4);
}

} // namespace
