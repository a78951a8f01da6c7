/*
 * Exercises a combo box through its own calls and through pointer and key events. The combo keeps
 * its entries in a list inside a popup window: a click on the combo's line opens the popup, and a
 * choice there goes back to the combo's text and to the owner as a selection notification. That
 * notification tells the user's choices from changes made by the owner. One combo is built in a
 * designer preview, where it has no popup and so no entries.
 */
#include "gui/list/SGuiCombo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/SStringArray.h"
#include "gui/ListRows.h"
#include "gui/controls/ShownControl.h"
#include "gui/core/ControlFactory.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/Focus.h"

namespace {

constexpr int kWidth = 200, kHeight = 22;
constexpr const char* kCombo = R"({"type":4407887})";

class SGuiComboTest : public ShownControlTest {
protected:
    // Index -1 appends, so the entries end up in the order given.
    SGuiCombo* Combo(std::initializer_list<const char*> entries) {
        SGuiCombo* combo = BuildShown<SGuiCombo>(kCombo, kWidth, kHeight);
        for (const char* entry : entries)
            combo->AddItem(entry, -1);
        return combo;
    }
    // Reads the popup's list row by row, not the combo's own text, so the order seen is the one
    // the user would pick from.
    static std::vector<std::string> Entries(const SGuiCombo& combo) {
        std::vector<std::string> texts;
        for (const auto& row : combo.GetList()->root->children)
            texts.push_back(row->GetSub(SGuiList::kRoot)->text.GetText());
        return texts;
    }
    // The 4002 notifications as (by user, index).
    std::vector<std::pair<WPARAM, LPARAM>> Selections() const {
        std::vector<std::pair<WPARAM, LPARAM>> found;
        for (const EVENT& event : Told(SGuiCombo::kNotifySelection))
            found.push_back({event.wParam, event.lParam});
        return found;
    }
    void PopupKey(SDL_Keycode key) {
        PushKey(key, true);
        PushKey(key, false);
        DispatchWaiting();
    }
};

// An index of -1 or one past the end, such as 5 with two entries, appends instead of failing.
TEST_F(SGuiComboTest, EntriesGoInFrontOfTheEntryAtTheirIndex) {
    const struct {
        int index;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"x", "a", "b"}}, {1, {"a", "x", "b"}}, {-1, {"a", "b", "x"}}, {5, {"a", "b", "x"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SGuiCombo* combo = Combo({"a", "b"});
        EXPECT_TRUE(combo->AddItem("x", c.index));
        EXPECT_EQ(Entries(*combo), c.expected);
        // Each round needs an empty window, as the next combo is built in it anew.
        Destroy(m_window);
    }
}

TEST_F(SGuiComboTest, SelectionByTheOwnerShowsTheTextAndTellsZero) {
    SGuiCombo* combo = Combo({"Latin", "Cyrillic", "Vietnamese"});
    combo->SetSelection(1);
    EXPECT_STREQ(combo->text.GetText(), "Cyrillic");
    EXPECT_EQ(combo->GetSelection(), 1);
    EXPECT_TRUE(combo->SelectText("Vietnamese"));
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_STREQ(combo->text.GetText(), "Vietnamese");
    // Unknown text: nothing changes; letter case counts.
    EXPECT_FALSE(combo->SelectText("latin"));
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_STREQ(combo->text.GetText(), "Vietnamese");
    // Out of range: no entry and no text.
    combo->SetSelection(7);
    EXPECT_EQ(combo->GetSelection(), -1);
    EXPECT_STREQ(combo->text.GetText(), "");
    // The owner's changes are told as (0, 0) whatever the index: here for entry 1, for the text
    // found at 2 and for the out-of-range 7. The failed SelectText adds nothing.
    EXPECT_EQ(Selections(), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}, {0, 0}, {0, 0}}));
    // Clearing keeps the text.
    combo->SetSelection(0);
    combo->Clear();
    EXPECT_TRUE(combo->GetList()->root->children.empty());
    EXPECT_STREQ(combo->text.GetText(), "Latin");
    SStringArray more;
    more.Add("One");
    more.Add("Two");
    combo->AddItems(&more);
    combo->AddItems(nullptr);
    EXPECT_EQ(Entries(*combo), (std::vector<std::string>{"One", "Two"}));
}

// The popup opens one pixel below the line, at y 23 for a height of 22, as wide as the combo and
// three rows high.
TEST_F(SGuiComboTest, ChoosingWithTheMouseShowsHidesAndTellsTheUser) {
    SGuiCombo* combo = Combo({"Latin", "Cyrillic", "Vietnamese"});
    Click(50, 10);
    SGui* popup = combo->GetPopupWindow();
    ASSERT_TRUE(popup->shown);
    EXPECT_EQ(platform::GetFocus(), popup->handle);
    EXPECT_TRUE(combo->GetList()->HasFocus());
    WINDOWRECT rect;
    platform::GetWindowRect(popup->handle, rect);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, kHeight + 1);
    EXPECT_EQ(rect.width, kWidth);
    EXPECT_EQ(popup->GetClientSize().y, 3 * kListPitch);
    popup->Redraw(true);
    // Opening the popup sends events too; only those of the choice may count below.
    Events().clear();
    // The second row, in the popup's window inside its border.
    const uint32_t time = m_clock += kPressInterval;
    // The events are pushed by hand because Click goes to the combo's window, and the popup has a
    // handle and coordinates of its own.
    PushMotion(popup->handle, 30, 1 + kListPitch + 10);
    PushButton(popup->handle, SDL_BUTTON_LEFT, true, 30, 1 + kListPitch + 10, time);
    PushButton(popup->handle, SDL_BUTTON_LEFT, false, 30, 1 + kListPitch + 10, time + 10);
    DispatchWaiting();
    EXPECT_FALSE(popup->shown);
    EXPECT_STREQ(combo->text.GetText(), "Cyrillic");
    EXPECT_EQ(Selections(), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 1}}));
    EXPECT_EQ(platform::GetFocus(), m_window.handle);
}

TEST_F(SGuiComboTest, EnterAndEscapeHideThePopupKeepingTheEntry) {
    SGuiCombo* combo = Combo({"a", "b", "c"});
    combo->SetSelection(2);
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN}) {
        SCOPED_TRACE(key);
        Click(50, 10);
        ASSERT_TRUE(combo->GetPopupWindow()->shown);
        PopupKey(key);
        EXPECT_FALSE(combo->GetPopupWindow()->shown);
        EXPECT_EQ(combo->GetSelection(), 2);
        EXPECT_STREQ(combo->text.GetText(), "c");
    }
    // The arrows move the entry while the popup is open; the combo follows.
    Click(50, 10);
    Events().clear();
    // From entry 2 to entry 1, told as the user's at once, before the popup closes.
    PopupKey(SDLK_UP);
    EXPECT_STREQ(combo->text.GetText(), "b");
    EXPECT_EQ(Selections(), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 1}}));
}

// The height is worked out at each opening: one row for no entries, and 16 rows with a scroll bar
// for 40.
TEST_F(SGuiComboTest, ThePopupShowsSixteenRowsAtMostAndOneAtLeast) {
    SGuiCombo* combo = Combo({});
    Click(50, 10);
    EXPECT_EQ(combo->GetPopupWindow()->GetClientSize().y, kListPitch);
    PopupKey(SDLK_ESCAPE);
    for (int i = 0; i < 40; i++)
        combo->AddItem(("Entry " + std::to_string(i)).c_str(), -1);
    Click(50, 10);
    EXPECT_EQ(combo->GetPopupWindow()->GetClientSize().y, 16 * kListPitch);
    EXPECT_TRUE(combo->GetList()->IsVScrollVisible());
    combo->GetPopupWindow()->Paint();
    const auto image = ReadAll(combo->GetPopupWindow()->gpu);
    SavePicture(*image, "combo-popup");
}

TEST_F(SGuiComboTest, TheLineShowsTheTextAndTheHoverFrame) {
    SGuiCombo* combo = Combo({"Latin"});
    combo->SetSelection(0);
    Move(50, 10);
    EXPECT_TRUE(combo->hovered);
    Draw("combo");
    EXPECT_EQ(At(0, 10), SGuiCombo::kHoverFrame);
    EXPECT_EQ(At(100, kHeight - 1), SGuiCombo::kHoverFrame);
    EXPECT_EQ(At(100, 3), SGuiCombo::kBackground);
    EXPECT_TRUE(Shows({2, 0, 40, kHeight}, SGuiCombo::kText));
    // The pointer leaves first, so the disabled line is not drawn with the hover frame.
    Move(500, 500);
    combo->Enable(false);
    Draw("combo-disabled");
    EXPECT_EQ(At(100, kHeight - 1), SGuiCombo::kDisabledLine);
}

// Without a popup there is no list to hold entries, so adding and selecting fail and the index
// stays -1. OpenPopup and SetSelection only have to return.
TEST_F(SGuiComboTest, AComboInTheDesignersPreviewNeverOpens) {
    RecordingGui preview;
    ASSERT_TRUE(preview.Create(0, nullptr, 0, /*offscreenWindow=*/true));
    auto document = ParseDocument(kCombo);
    auto* combo = dynamic_cast<SGuiCombo*>(
        CreateControlFromJson(document.get(), &preview.rootCell, &preview, true));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetPopupWindow(), nullptr);
    EXPECT_FALSE(combo->AddItem("a", -1));
    EXPECT_FALSE(combo->SelectText("a"));
    EXPECT_EQ(combo->GetSelection(), -1);
    combo->OpenPopup();
    combo->SetSelection(0);
    Destroy(preview);
    // Without a cell there is no combo.
    EXPECT_EQ(CreateControlFromJson(document.get(), nullptr, false), nullptr);
}

} // namespace
