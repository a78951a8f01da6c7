/*
 * Checks the editors that open on the value cells of a property grid. Opening a flag toggles it on
 * the spot, while typed values and choices get a popup that stays until a key, a click or a loss
 * of focus ends it. The tests compare three things after each step: the cell's text, the grid's
 * editorOpen state and the number of notifications the owner received. The owner can refuse an
 * edit or a change through the answers set on m_window, and can even clear the grid from inside a
 * notification.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/SStringArray.h"
#include "graphics/Pictures.h"
#include "gui/ListRows.h"
#include "gui/list/PropertyGridTest.h"
#include "gui/list/SGuiListProperty.h"
#include "platform/Focus.h"

namespace {

// The number in each text is its index, from 0 to count - 1, so an expected text also tells which
// row was taken.
SStringArray Numbered(int count) {
    SStringArray texts;
    for (int i = 0; i < count; i++)
        texts.Add(("Choice " + std::to_string(i)).c_str());
    return texts;
}

class SGuiListSubEditorTest : public PropertyGridTestOn<ListTest> {
protected:
    // The result can be null when no choice list is open for the row, so tests assert it before
    // use.
    SGuiListProperty* Choices(ID row) const { return Editor<SGuiListProperty>(row); }
};

TEST_F(SGuiListSubEditorTest, FlagsToggleAtOnceWhenPainted) {
    // "1" and "true" in any letter case count as true and turn into "False"; other text such as
    // "yes" counts as false and turns into "True".
    const struct {
        const char* text;
        const char* toggled;
    } cases[] = {
        {"False", "True"}, {"True", "False"}, {"1", "False"}, {"tRUE", "False"}, {"yes", "True"}};
    const ID flag = m_list->AddPropertyBool("f", "F", false, false, SGuiList::kRoot, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_list->SetSubText(flag, c.text, SGuiList::kSecond);
        Open(flag);
        EXPECT_EQ(ValueText(flag), c.toggled);
        EXPECT_EQ(Popup(flag), nullptr);
        EXPECT_FALSE(m_list->editorOpen);
    }
    // One of each per opening, five in all: the SetSubText calls that prepare the cases are not
    // told as changes.
    EXPECT_EQ(Told(SGuiList::kNotifyBeforeEdit), 5u);
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 5u);
    // A hidden row is not painted: nothing changes.
    m_list->ShowItem(flag, false, false, false, true);
    Open(flag);
    // The last case, "yes", left "True", and the hidden row keeps it.
    EXPECT_EQ(ValueText(flag), "True");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 5u);
}

TEST_F(SGuiListSubEditorTest, TypedValuesLeaveTheValueUntilCommitted) {
    const ID rows[] = {
        m_list->AddPropertyInt("i", "I", 1, 0, SGuiList::kRoot),
        m_list->AddPropertyFloat("d", "D", 1, 0, SGuiList::kRoot),
        m_list->AddPropertyText2("t", "T", "x", "", 0, SGuiList::kRoot),
        m_list->AddPropertyPassword("p", "P", "x", SGuiList::kRoot),
    };
    for (ID row : rows) {
        SCOPED_TRACE(row.value);
        // The text is read from the cell and not spelled out, because the test asks only that
        // opening leaves it as it was, however each kind of row displays its value.
        const std::string before = ValueText(row);
        Open(row);
        EXPECT_EQ(ValueText(row), before);
        EXPECT_NE(Popup(row), nullptr);
        EXPECT_TRUE(m_list->editorOpen);
        // Each editor is ended before the next row opens, and cancelling counts as no change.
        Key(SDLK_ESCAPE);
        EXPECT_FALSE(m_list->editorOpen);
    }
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 0u);
}

TEST_F(SGuiListSubEditorTest, ChoicesOpenUnderTheCellWithTheValueSelected) {
    const SStringArray choices = Numbered(3);
    const ID row =
        m_list->AddPropertyCombo("k", "K", "Choice 1", "Choice 0", &choices, 0, SGuiList::kRoot);
    Open(row);
    SGuiListPropertyGui* popup = Popup(row);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->shown);
    EXPECT_TRUE(m_list->editorOpen);
    // Focus has two levels: the platform's is on the popup window, and within that window the
    // choice list holds it.
    EXPECT_EQ(platform::GetFocus(), popup->handle);
    SGuiListProperty* list = Choices(row);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->HasFocus());
    // The choices live in a list of the popup's own; the grid still has its single row.
    EXPECT_EQ(ChildTexts(SGuiList::kRoot).size(), 1u);
    EXPECT_EQ(list->root->children.size(), 3u);
    EXPECT_STREQ(list->GetSubText(list->currentRow, SGuiList::kRoot).GetText(), "Choice 1");
    // Under the cell, as wide as it, three rows high inside a 1-pixel border.
    const REC2 cell = PaintedCell(row);
    WINDOWRECT rect;
    ASSERT_TRUE(platform::GetWindowRect(popup->handle, rect));
    // The cell's client coordinates are compared directly with the popup's screen rectangle, which
    // works only while the window's client area starts at the screen's origin.
    EXPECT_EQ(rect.x, cell.x);
    EXPECT_EQ(rect.y, cell.y + cell.h);
    EXPECT_EQ(rect.width, cell.w);
    // The client height leaves out the border, so it is exactly three rows and no scroll bar is
    // needed.
    EXPECT_EQ(popup->GetClientSize().y, 3 * kListPitch);
    EXPECT_FALSE(list->IsVScrollVisible());
    popup->Redraw(true);
    SavePicture(*ReadAll(popup->gpu), "property-choices");
    // Down and Enter take the next choice.
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    EXPECT_FALSE(popup->shown);
    EXPECT_FALSE(m_list->editorOpen);
    EXPECT_TRUE(m_list->HasFocus());
    EXPECT_EQ(ValueText(row), "Choice 2");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 1u);
    // Escape keeps the value.
    Open(row);
    // Up moves the popup's selection to "Choice 1", but the grid's value is not touched until the
    // popup commits.
    Key(SDLK_UP);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(ValueText(row), "Choice 2");
    EXPECT_FALSE(m_list->editorOpen);
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 1u);
    // The focus going elsewhere takes the choice.
    Open(row);
    Key(SDLK_UP);
    m_list->SetFocus();
    // The loss of focus reaches the popup through the event queue, so it closes only once the
    // waiting events are handled. Up had moved from "Choice 2" to "Choice 1", and that is stored.
    DispatchWaiting();
    EXPECT_FALSE(Popup(row)->shown);
    EXPECT_EQ(ValueText(row), "Choice 1");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 2u);
}

TEST_F(SGuiListSubEditorTest, AReleaseInTheChoicesTakesTheRowUnderThePointer) {
    const SStringArray choices = Numbered(4);
    const ID row =
        m_list->AddPropertyCombo("k", "K", "Choice 0", "Choice 0", &choices, 0, SGuiList::kRoot);
    Open(row);
    SGuiListPropertyGui* popup = Popup(row);
    ASSERT_NE(popup, nullptr);
    popup->Redraw(true);
    // The popup's client area starts inside its border.
    const int x = 20, y = 2 * kListPitch + 10;
    // Two whole rows and 10 pixels down is inside the third row, index 2. The motion goes first to
    // put the pointer there before the press and the release.
    PushMotion(popup->handle, x, y);
    PushButton(popup->handle, SDL_BUTTON_LEFT, true, x, y, SDL_GetTicks());
    PushButton(popup->handle, SDL_BUTTON_LEFT, false, x, y, SDL_GetTicks() + 10);
    DispatchWaiting();
    EXPECT_FALSE(popup->shown);
    EXPECT_EQ(ValueText(row), "Choice 2");
}

TEST_F(SGuiListSubEditorTest, SeventeenChoicesShowSixteenRowsAndNoneOpenNothing) {
    const SStringArray many = Numbered(17);
    const ID row =
        m_list->AddPropertyCombo("k", "K", "Choice 16", "Choice 0", &many, 0, SGuiList::kRoot);
    // Without an array of choices there is nothing to list, so neither a popup nor an open editor
    // is expected.
    const ID empty = m_list->AddPropertyCombo("e", "E", "", "", nullptr, 0, SGuiList::kRoot);
    Open(row);
    ASSERT_NE(Popup(row), nullptr);
    // The height stops at 16 rows; the seventeenth choice is reached through the scroll bar.
    EXPECT_EQ(Popup(row)->GetClientSize().y, 16 * kListPitch);
    EXPECT_TRUE(Choices(row)->IsVScrollVisible());
    Popup(row)->Close(/*cancel=*/true);
    Open(empty);
    EXPECT_EQ(Popup(empty), nullptr);
    EXPECT_FALSE(m_list->editorOpen);
}

TEST_F(SGuiListSubEditorTest, NearTheWorkAreasBottomTheChoicesOpenAbove) {
    const REC2 work = m_window.GetMonitorWorkArea();
    ASSERT_GT(work.h, 0);
    // The first row's cell ends 40 pixels above the bottom.
    platform::MoveWindow(m_window.handle, work.x, work.y + work.h - 40 - kListPitch, kWidth,
                         kHeight);
    // The move has to be taken in before the editor opens, as the popup's place depends on where
    // the window is.
    DispatchWaiting();
    const SStringArray choices = Numbered(5);
    const ID row =
        m_list->AddPropertyCombo("k", "K", "Choice 0", "Choice 0", &choices, 0, SGuiList::kRoot);
    Open(row);
    ASSERT_NE(Popup(row), nullptr);
    VEC2 cellTop{PaintedCell(row).x, PaintedCell(row).y};
    // PaintedCell gives client coordinates, and the window is no longer at its first position, so
    // they are converted in place before the comparison.
    m_window.ClientToScreen(cellTop);
    WINDOWRECT rect;
    ASSERT_TRUE(platform::GetWindowRect(Popup(row)->handle, rect));
    // The popup is five rows high plus one border pixel above and below. Its top is therefore that
    // much above the cell, and its lower edge meets the cell's upper edge.
    EXPECT_EQ(rect.y, cellTop.y - 5 * kListPitch - 2);
}

TEST_F(SGuiListSubEditorTest, AMixedChoiceLeftAloneIsNoChange) {
    // The new list replaces the fixture's, so its value column has to be added again.
    MakeList(SGuiList::kStyleMultiProperty);
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    const SStringArray choices = Numbered(2);
    const ID row =
        m_list->AddPropertyCombo("k", "K", "Choice 0", "Choice 0", &choices, 0, SGuiList::kRoot);
    // The second row has the same name but another value. The grid merges it into the first, whose
    // cell then shows "{...}" for the differing values.
    m_list->AddPropertyCombo("k", "K", "Choice 1", "Choice 0", &choices, 0, SGuiList::kRoot);
    ASSERT_EQ(ValueText(row), "{...}");
    Open(row);
    ASSERT_NE(Choices(row), nullptr);
    EXPECT_STREQ(Choices(row)->GetSubText(Choices(row)->currentRow, SGuiList::kRoot).GetText(),
                 "{...}");
    Key(SDLK_RETURN);
    EXPECT_EQ(ValueText(row), "{...}");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 0u);
    // Another choice is a change.
    Open(row);
    // The "{...}" entry stands ahead of the real choices, so one step down reaches "Choice 0".
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    EXPECT_EQ(ValueText(row), "Choice 0");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 1u);
}

TEST_F(SGuiListSubEditorTest, TheOwnerRefusesEditsAndChanges) {
    const SStringArray choices = Numbered(2);
    const ID row =
        m_list->AddPropertyCombo("k", "K", "Choice 0", "Choice 0", &choices, 0, SGuiList::kRoot);
    // An answer of 1 refuses the edit before any popup is made.
    m_window.answers[SGuiList::kNotifyBeforeEdit] = 1;
    Open(row);
    EXPECT_EQ(Popup(row), nullptr);
    EXPECT_FALSE(m_list->editorOpen);
    // Assigning the whole map also drops the earlier refusal, so the editor opens now and only the
    // change is refused. The owner is still told once, since its answer to that notification is
    // the refusal.
    m_window.answers = {{SGuiList::kNotifyValueChanged, 1}};
    Open(row);
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    EXPECT_EQ(ValueText(row), "Choice 0");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 1u);
}

TEST_F(SGuiListSubEditorTest, AnOwnerMayClearTheGridWhileToldOfTheChoice) {
    const SStringArray choices = Numbered(2);
    const ID row =
        m_list->AddPropertyCombo("k", "K", "Choice 0", "Choice 0", &choices, 0, SGuiList::kRoot);
    m_window.answers[SGuiList::kNotifyValueChanged] = 1;
    // This runs while the popup's Return key is still being handled: the row being edited
    // disappears and another is added before the list gets its answer.
    m_window.react = [this](uint32_t code) {
        if (code != SGuiList::kNotifyValueChanged) return;
        m_list->Clear();
        m_list->AddPropertyText2("t", "T", "new", "", 0, SGuiList::kRoot);
    };
    Open(row);
    // The pointer is checked only before the keys; after Clear the popup is reached through
    // retiredEditors.
    SGuiListPropertyGui* popup = Popup(row);
    ASSERT_NE(popup, nullptr);
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    // The refused change is not put into the new row, and the popup stays
    // hidden until the next edit lets it go.
    m_window.react = nullptr;
    EXPECT_EQ(ValueText(m_list->root->children[0]->id), "new");
    EXPECT_FALSE(m_list->editorOpen);
    // The popup was in use when the grid was cleared, so it is set aside here instead of being
    // destroyed under its own key handling.
    ASSERT_EQ(m_list->retiredEditors.size(), 1u);
    EXPECT_FALSE(m_list->retiredEditors[0]->shown);
    // Opening the next editor empties the retired ones, by which time the old popup's call has
    // returned.
    Open(m_list->root->children[0]->id);
    EXPECT_TRUE(m_list->retiredEditors.empty());
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(m_list->HasFocus());
}

} // namespace
