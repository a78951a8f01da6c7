/*
 * Exercises editing in a property grid from opening a row's editor to the value that is stored. A
 * typed value opens a popup with a text box, which Return or a loss of focus commits and Escape
 * discards; a colour is chosen in a modal box instead. After each step the tests compare the row's
 * text, the list's editorOpen flag, the focus and the number of change notifications sent to the
 * owner. That number adds up over a whole test, so the later checks expect running totals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/text/SStringArray.h"
#include "graphics/Pictures.h"
#include "gui/boxes/BoxTest.h"
#include "gui/list/PropertyGridTest.h"
#include "gui/text/SGuiText.h"
#include "platform/Focus.h"

namespace {

// A property grid whose typed values are edited in a text box over the cell and
// whose colours are chosen in the colour box, which runs modally.
class SGuiListValueEditorTest : public PropertyGridTestOn<BoxTestOn<ListTest>> {
protected:
    SGuiText* Box(ID row) const { return Editor<SGuiText>(row); }
    // Opens a colour row's box, which runs the action inside its modal run.
    void OpenColour(ID row, ACTION action) {
        Painted();
        // The action has to be in place before the box opens, because it acts inside the modal
        // run. Each action passed in ends by pushing Return or Escape, which closes the box and
        // ends the run.
        DuringRun(std::move(action));
        Value(row).OpenEditor();
        DispatchWaiting();
    }
    // Opens the row's box, puts the text in as a paste would (past the key
    // filters) and presses the key.
    void Edit(ID row, const char* text, SDL_Keycode key = SDLK_RETURN) {
        Open(row);
        SGuiText* box = Box(row);
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_NE(box, nullptr);
        box->SetText(text);
        Key(key);
    }
};

TEST_F(SGuiListValueEditorTest, TypedValuesOpenAOneLineBoxOverTheCell) {
    struct CASE {
        const char* what;
        ID row;
        uint64_t options;
        const char* text;
    };
    const CASE cases[] = {
        {"integer", m_list->AddPropertyInt("i", "I", 12, 0, SGuiList::kRoot), 0xC04, "12"},
        {"decimal", m_list->AddPropertyFloat("d", "D", 1.5f, 0, SGuiList::kRoot), 0x1404, "1.5"},
        {"text", m_list->AddPropertyText2("t", "T", "words", "", 0, SGuiList::kRoot), 0x4, "words"},
        {"password", m_list->AddPropertyPassword("p", "P", "key", SGuiList::kRoot), 0x4004, "key"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.row);
        SGuiListPropertyGui* popup = Popup(c.row);
        SGuiText* box = Box(c.row);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(popup->shown);
        EXPECT_TRUE(m_list->editorOpen);
        EXPECT_TRUE(box->IsEditor());
        EXPECT_EQ(box->option & 0xFFFF, c.options | SGuiText::kDefaultOptions);
        EXPECT_STREQ(box->GetSelectedText().GetText(), c.text);
        EXPECT_TRUE(box->HasFocus());
        // Focus has two levels: the box is the focused control, and the popup holding it is the
        // focused window.
        EXPECT_EQ(platform::GetFocus(), popup->handle);
        // Over the painted cell, border included.
        const REC2 cell = PaintedCell(c.row);
        WINDOWRECT rect;
        ASSERT_TRUE(platform::GetWindowRect(popup->handle, rect));
        EXPECT_EQ((REC2{rect.x, rect.y, rect.width, rect.height}), cell);
        Key(SDLK_ESCAPE);
        EXPECT_FALSE(popup->shown);
    }
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 0u);
}

TEST_F(SGuiListValueEditorTest, CommitsNormaliseNumbersAndKeepThemInRange) {
    const ID decimal = m_list->AddPropertyFloat("d", "D", 1.0f, 7.0f, SGuiList::kRoot);
    const ID ranged = m_list->AddPropertyFloat("r", "R", 6.0f, 7.0f, SGuiList::kRoot);
    m_list->SetRangeFloat(ranged, 5.0f, 10.0f, 0.5f);
    const ID integer = m_list->AddPropertyInt("i", "I", 1, 3, SGuiList::kRoot);
    const ID bounded = m_list->AddPropertyInt("b", "B", 1, 3, SGuiList::kRoot);
    m_list->SetRangeInt(bounded, 0, 100, 1);
    const ID text = m_list->AddPropertyText2("t", "T", "", "", 0, SGuiList::kRoot);
    struct CASE {
        ID row;
        const char* typed;
        const char* committed;
    };
    // Text that is no number, or a decimal too large to hold, counts as 0. The plain decimal row
    // stores that 0 and ignores its fallback 7, while the ranged row refuses it because 0 lies
    // outside 5 to 10. Whole numbers are first held to 32 bits, and only then is the range
    // checked: 99999999999 becomes 2147483647, which is above 100, so the fallback 3 is stored and
    // not the upper limit. 9.25 stays as typed although the step is 0.5.
    const CASE cases[] = {
        {decimal, "1", "1.0"},
        {decimal, "2.50000", "2.5"},
        {decimal, "abc", "0.0"},
        {decimal, "-", "0.0"},
        {decimal, "1e999", "0.0"},
        {ranged, "abc", "7.0"}, // 0 is out of range: the fallback
        {ranged, "1e999", "7.0"},
        {ranged, "9.25", "9.25"},
        {integer, "99999999999", "2147483647"},
        {integer, "-99999999999", "-2147483648"},
        {integer, "-", "0"},
        {integer, "42abc", "42"},
        {bounded, "99999999999", "3"},
        {bounded, "100", "100"},
        {text, " as typed ", " as typed "},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        Edit(c.row, c.typed);
        EXPECT_EQ(ValueText(c.row), c.committed);
        EXPECT_FALSE(m_list->editorOpen);
        EXPECT_TRUE(m_list->HasFocus());
    }
    // One notification for each commit, even where the text stays the same: "abc", "-" and "1e999"
    // store 0.0 three times running.
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), std::size(cases));
}

TEST_F(SGuiListValueEditorTest, EscapeDiscardsAndTheWheelScrollsAgain) {
    // Thirty rows are more than the view holds, so the wheel has somewhere to scroll to.
    for (int i = 0; i < 30; i++)
        m_list->AddPropertyInt(("k" + std::to_string(i)).c_str(), "K", i, 0, SGuiList::kRoot);
    const ID row = m_list->GetItem(SGuiList::kFirst)->id;
    Open(row);
    Box(row)->SetText("55");
    EXPECT_TRUE(m_list->editorOpen);
    // While the box is open the wheel leaves the list alone.
    m_list->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_EQ(m_list->scroll.y, 0);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(ValueText(row), "0");
    EXPECT_FALSE(m_list->editorOpen);
    // The same message that did nothing before now scrolls, which shows that the open box held the
    // list still and not a lack of rows.
    m_list->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_GT(m_list->scroll.y, 0);
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 0u);
}

TEST_F(SGuiListValueEditorTest, APasswordIsTypedAsBulletsAndNeverCopied) {
    const ID row = m_list->AddPropertyPassword("p", "Password", "", SGuiList::kRoot);
    Open(row);
    SGuiText* box = Box(row);
    ASSERT_NE(box, nullptr);
    PushText("s3cret");
    DispatchWaiting();
    SGuiListPropertyGui* popup = Popup(row);
    popup->Paint();
    const auto masked = ReadAll(popup->gpu);
    SavePicture(*masked, "property-password");
    // Only the mask differs between the two paintings, since the text and the box stay the same.
    // Equal pixels would mean that the masked box had drawn the password itself.
    box->SetStyle(box->option & ~SGuiText::kOptionMasked);
    popup->Paint();
    const auto plain = ReadAll(popup->gpu);
    EXPECT_NE(PixelsOf(*masked), PixelsOf(*plain));
    // The mask must be back before Cut, which takes the text out of an unmasked box.
    box->SetStyle(box->option | SGuiText::kOptionMasked);
    // Copy and Cut leave a masked field's text where it is.
    box->SelectAll();
    box->Cut();
    SString kept;
    box->GetText(kept);
    EXPECT_STREQ(kept.GetText(), "s3cret");
    Key(SDLK_RETURN);
    EXPECT_EQ(ValueText(row), "s3cret");
}

TEST_F(SGuiListValueEditorTest, ColoursAreChosenInTheColourBox) {
    const ID rgb = m_list->AddPropertyColor("c", "C", 0x332211, 0, SGuiList::kRoot);
    const ID rgba = m_list->AddPropertyColorAlpha("a", "A", 0x80332211, 0, SGuiList::kRoot);
    uint32_t shown = 0;
    bool withoutAlpha = false;
    OpenColour(rgb, [&](SGui&) {
        SGuiBox& box = FocusedBox();
        shown = box.color;
        withoutAlpha = box.withoutAlpha;
        // Colours keep red in the lowest byte, while the stored text starts with red: 0x0000FF is
        // written as FF0000.
        box.SetColor(0x0000FF, true, false);
        PushPress(SDLK_RETURN);
    });
    EXPECT_EQ(shown, 0x332211u);
    EXPECT_TRUE(withoutAlpha);
    EXPECT_EQ(ValueText(rgb), "FF0000");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 1u);

    OpenColour(rgba, [&](SGui&) {
        SGuiBox& box = FocusedBox();
        shown = box.color;
        withoutAlpha = box.withoutAlpha;
        // The new colour carries no alpha, and keepAlpha retains the 0x80 of the old value. The
        // text puts alpha last, hence 00FF0080.
        box.SetColor(0x00FF00, true, /*keepAlpha=*/true);
        PushPress(SDLK_RETURN);
    });
    EXPECT_EQ(shown, 0x80332211u);
    EXPECT_FALSE(withoutAlpha);
    EXPECT_EQ(ValueText(rgba), "00FF0080");

    // Cancelled: nothing changes and the owner is not told.
    OpenColour(rgba, [](SGui&) { PushPress(SDLK_ESCAPE); });
    EXPECT_EQ(ValueText(rgba), "00FF0080");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 2u);
    EXPECT_FALSE(m_list->editorOpen);
}

// The owner told of a change may rebuild its grid, deleting the edited cell and
// the popup with it; nothing of either is used afterwards.
TEST_F(SGuiListValueEditorTest, AnOwnerMayClearTheGridWhileToldOfATypedValue) {
    struct CASE {
        const char* what;
        bool refuse;
        std::function<void()> commit;
    };
    const CASE cases[] = {
        {"Enter", false, [] { Key(SDLK_RETURN); }},
        {"Enter, refused", true, [] { Key(SDLK_RETURN); }},
        {"focus lost", false,
         [this] {
             // Moving the focus is what commits here, and the waiting events must be dispatched
             // before the checks can see the result.
             m_window.SetFocusControl(m_list, true);
             DispatchWaiting();
         }},
        {"focus lost, refused", true,
         [this] {
             platform::SetFocus(m_window.handle);
             DispatchWaiting();
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        m_list->Clear();
        const ID row = m_list->AddPropertyInt("i", "I", 1, 0, SGuiList::kRoot);
        m_window.answers = {{SGuiList::kNotifyValueChanged, c.refuse ? 1 : 0}};
        m_window.react = [this](uint32_t code) {
            if (code != SGuiList::kNotifyValueChanged) return;
            m_list->Clear();
            m_list->AddPropertyText2("t", "T", "new", "", 0, SGuiList::kRoot);
        };
        Open(row);
        ASSERT_NE(Box(row), nullptr);
        Box(row)->SetText("25");
        c.commit();
        m_window.react = nullptr;
        // The new row is reached through the root because the old id no longer names the edited
        // row; ids start over after Clear.
        EXPECT_EQ(ValueText(m_list->root->children[0]->id), "new");
        EXPECT_FALSE(m_list->editorOpen);
        // The popup went with its cell and is let go at the next edit.
        Open(m_list->root->children[0]->id);
        EXPECT_TRUE(m_list->retiredEditors.empty());
        Key(SDLK_ESCAPE);
    }
    // A flag commits at once.
    m_list->Clear();
    const ID flag = m_list->AddPropertyBool("f", "F", false, false, SGuiList::kRoot, true);
    m_window.react = [this](uint32_t code) {
        if (code == SGuiList::kNotifyValueChanged) m_list->Clear();
    };
    // Double-clicked, as a person toggles it.
    m_window.Redraw(true);
    DispatchWaiting();
    const REC2 cell = PaintedCell(flag);
    GUIMOUSE mouse{cell.x + cell.w / 2, cell.y + cell.h / 2};
    // A double click arrives as a press followed by the double-click message, both at the middle
    // of the cell.
    m_list->OnMouse(kCtrlLeftDown, mouse);
    m_list->OnMouse(kCtrlLeftDoubleClick, mouse);
    DispatchWaiting();
    m_window.react = nullptr;
    EXPECT_TRUE(m_list->root->children.empty());
    // Four typed commits and one flag make five, so the owner was told of the two refused commits
    // as well.
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 5u);
}

} // namespace
