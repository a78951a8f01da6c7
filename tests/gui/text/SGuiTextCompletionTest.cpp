/*
 * Drives the word popup of an editor with queued key, text and button events, then checks the
 * text, the caret and the current row that result. A trigger such as '.' makes the editor notify
 * its window, and onAsked answers inside that notification with ShowCompletion and three words. A
 * choice comes back through onChosen, whose result decides whether the editor inserts the word.
 * Pushed input has no effect until DispatchWaiting runs, so a check must come after it. SetUp
 * leaves the text "x" with the caret behind it, so a '.' typed first lands in column 1 and the
 * word starts at column 2.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/text/SStringArray.h"
#include "graphics/Pictures.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/TextTest.h"
#include "platform/Focus.h"
#include "platform/WindowPosition.h"

namespace {

// A window that offers words when asked (4029) and answers the choice (4030).
class CompletionGui : public TextGui {
public:
    // TextGui handles each code first and its result is dropped. Only a chosen word with onChosen
    // set can return anything but 0. On 0 the editor inserts the word that x->item[6] holds; on 1
    // it inserts nothing.
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        TextGui::OnNotify(sender, code, wParam, lParam, x);
        if (code == SGuiText::kNotifyCompletion && onAsked) onAsked(wParam);
        if (code == SGuiText::kNotifyCompletionChosen && onChosen) return onChosen(x);
        return 0;
    }

    // Runs within the notification, so a popup it shows is open once the trigger has been
    // dispatched. While it is empty, nobody offers words.
    std::function<void(WPARAM)> onAsked;
    std::function<int64_t(XPARAM*)> onChosen;
};

class SGuiTextCompletionTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_window.Create(0, nullptr, 0, false));
        m_window.SetClientSize(400, 300);
        m_window.Show(true);
        SGuiCell* cell = m_window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
        auto made = std::make_unique<SGuiText>();
        m_text = made.get();
        cell->SetControl(std::move(made));
        ASSERT_TRUE(m_text->Create(SGuiText::kStyleEditor));
        ASSERT_TRUE(m_window.LayoutCells(nullptr, true));
        m_text->LoadFromString("x");
        // The first pair is the caret; -1 in the second pair means that nothing is selected.
        m_text->Select(0, 1, -1, -1, -1);
        m_window.SetFocusControl(m_text, true);
        m_window.onAsked = [this](WPARAM) {
            // Tests type several triggers, so the list is emptied first; otherwise the second
            // popup would offer six words.
            m_words.DeleteAll();
            for (const char* word : {"alpha", "beta", "gamma"})
                m_words.Add(word);
            // -1 opens the popup with no current row, which is why Tab right after a trigger has
            // nothing to insert.
            EXPECT_TRUE(m_text->ShowCompletion(&m_words, -1, nullptr, 77));
        };
        // Whatever the set-up caused is handled and forgotten here, so a test finds only its own
        // events.
        DispatchWaiting();
        Events().clear();
    }
    void TearDown() override {
        // The window goes while the hooks and m_words still exist, since members outlast TearDown.
        Destroy(m_window);
        GuiTest::TearDown();
    }
    // Typed as a person types, through the window with the focus.
    void Type(const char* text) {
        PushText(text);
        DispatchWaiting();
    }
    void Press(SDL_Keycode key) {
        PushKey(key, true);
        PushKey(key, false);
        DispatchWaiting();
    }
    // Line breaks come back as "\r\n" even where the text was loaded with "\n".
    std::string Text() const {
        SString text;
        m_text->GetText(text);
        return text.GetText();
    }
    // The current word of the popup, or "" for none.
    std::string Current() const {
        // A popup can be open without a current row, so "" does not prove that it is closed; tests
        // check IsCompletionVisible for that.
        SGuiList* list = m_text->GetCompletionList();
        if (!list || list->currentRow <= SGuiList::kRoot) return "";
        return list->GetSubText(list->currentRow, SGuiList::kFirst).GetText();
    }

    CompletionGui m_window;
    // Owned by the cell, into which SetUp moved it; not to be used once TearDown has destroyed the
    // window.
    SGuiText* m_text = nullptr;
    SStringArray m_words;
};

TEST_F(SGuiTextCompletionTest, ATriggerOpensThePopupUnderTheCaretWithoutTheFocus) {
    Type(".");
    ASSERT_TRUE(m_text->IsCompletionVisible());
    bool asked = false;
    for (const EVENT& event : Events())
        asked = asked || (event.code == SGuiText::kNotifyCompletion && event.wParam == '.');
    EXPECT_TRUE(asked);
    SGuiList* list = m_text->GetCompletionList();
    EXPECT_EQ(list->root->children.size(), 3u);
    EXPECT_EQ(Current(), "");
    // Under the caret's line.
    VEC2 caret = m_text->PositionToPoint(0, 2);
    // Converted in place, because GetWindowRect gives the popup's position on the screen.
    m_window.ClientToScreen(caret);
    WINDOWRECT popup;
    ASSERT_TRUE(platform::GetWindowRect(m_text->GetCompletionWindow()->handle, popup));
    EXPECT_GT(popup.y, caret.y);
    // One line height for the caret's own line and at most one more of distance.
    EXPECT_LE(popup.y, caret.y + 2 * int(m_text->font->lineHeight));
    SGui* window = m_text->GetCompletionWindow();
    window->Paint();
    SavePicture(*ReadAll(window->gpu), "CompletionPopup");
    // The focus stays: typing goes on in the text.
    EXPECT_TRUE(m_text->HasFocus());
    EXPECT_EQ(platform::GetFocus(), m_window.handle);
    Type("a");
    EXPECT_EQ(Text(), "x.a");
}

TEST_F(SGuiTextCompletionTest, TypedWordCharactersNarrowTheChoice) {
    Type(".");
    struct CASE {
        const char* typed;
        const char* current;
    };
    // The letters add up to "a", "am" and "amx". "a" takes alpha although beta and gamma contain
    // it too, "am" is found inside gamma, and "amx" fits no word, which clears the current row but
    // keeps the popup open.
    for (const CASE& c : {CASE{"a", "alpha"}, CASE{"m", "gamma"}, CASE{"x", ""}}) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        EXPECT_TRUE(m_text->IsCompletionVisible());
        EXPECT_EQ(Current(), c.current);
    }
    // Tab without a current word only closes.
    Press(SDLK_TAB);
    EXPECT_FALSE(m_text->IsCompletionVisible());
    EXPECT_EQ(Text(), "x.amx");
}

TEST_F(SGuiTextCompletionTest, AcceptingReplacesWhatWasTypedSinceTheTrigger) {
    Type(".am");
    EXPECT_EQ(Current(), "gamma");
    Press(SDLK_TAB);
    EXPECT_EQ(Text(), "x.gamma");
    EXPECT_FALSE(m_text->IsCompletionVisible());
    // The word replaces columns 2 to 4, the typed "am", so the caret ends at 2 + 5 = 7.
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 7}));
    // One undo takes the word back out.
    m_text->Undo();
    EXPECT_EQ(Text(), "x.am");
    // Puts the caret behind "x.am" wherever the undo left it, so the next '.' follows the text.
    Press(SDLK_END);

    // Up and Down choose; Enter accepts.
    Type(".");
    // With no current row, the first Down goes to alpha and the second to beta.
    Press(SDLK_DOWN);
    Press(SDLK_DOWN);
    EXPECT_EQ(Current(), "beta");
    Press(SDLK_UP);
    EXPECT_EQ(Current(), "alpha");
    Press(SDLK_RETURN);
    EXPECT_EQ(Text(), "x.am.alpha");
}

TEST_F(SGuiTextCompletionTest, TheOwnerMayTakeTheInsertionOverOrRewriteTheWord) {
    XPARAM seen;
    m_window.onChosen = [&seen](XPARAM* x) {
        seen = *x;
        // 1 says that the owner has dealt with the word: the typed "ga" stays and the popup still
        // closes.
        return int64_t(1);
    };
    Type(".ga");
    Press(SDLK_TAB);
    EXPECT_EQ(Text(), "x.ga");
    EXPECT_FALSE(m_text->IsCompletionVisible());
    EXPECT_EQ(intptr_t(seen.item[2]), 2); // gamma's row
    EXPECT_EQ(intptr_t(seen.item[3]), 0); // start line
    EXPECT_EQ(intptr_t(seen.item[4]), 2); // start column
    EXPECT_EQ(intptr_t(seen.item[5]), 4); // caret column
    EXPECT_EQ(seen.item[7], nullptr);

    // What the owner leaves in the word is inserted.
    m_window.onChosen = [](XPARAM* x) {
        *static_cast<SString*>(x->item[6]) = "12 // Hello there";
        return int64_t(0);
    };
    // The '.' takes column 4 of "x.ga", so only the "b" in column 5 is replaced by the owner's
    // text.
    Type(".b");
    Press(SDLK_RETURN);
    EXPECT_EQ(Text(), "x.ga.12 // Hello there");

    // An owner that reopens the popup while told keeps the new one.
    m_window.onChosen = [this](XPARAM*) {
        EXPECT_TRUE(m_text->ShowCompletion(&m_words, 0, nullptr, 0));
        return int64_t(0);
    };
    Type(".be");
    Press(SDLK_TAB);
    EXPECT_TRUE(m_text->IsCompletionVisible());
    // The old popup stood on beta; alpha, row 0 of the new one, shows that closing the old popup
    // did not take the new one along.
    EXPECT_EQ(Current(), "alpha");
}

TEST_F(SGuiTextCompletionTest, AnOwnerMayDropThePopupWhileToldOfADoubleClickedWord) {
    Type(".");
    SGuiList* list = m_text->GetCompletionList();
    ASSERT_NE(list, nullptr);
    m_text->GetCompletionWindow()->Paint();
    // The owner drops the popup and asks for none.
    m_window.onAsked = nullptr;
    // This runs while the list is still inside its own double click. The request finds nobody to
    // answer and drops the popup, yet the list must last until its mouse handler returns.
    m_window.onChosen = [this](XPARAM*) {
        m_text->RequestCompletion('.');
        return int64_t(0);
    };
    // Two pixels into the second row, which is beta.
    GUIMOUSE mouse{4, list->GetRowPitch() + 2};
    list->OnMouse(kCtrlLeftDown, mouse);
    list->OnMouse(kCtrlLeftDoubleClick, mouse);
    DispatchWaiting();
    EXPECT_EQ(m_text->GetCompletionWindow(), nullptr);
    // Although the hook returned 0, a choice whose popup was dropped meanwhile inserts nothing.
    EXPECT_EQ(Text(), "x.");
    // The next popup lets the dropped one go.
    m_window.onAsked = nullptr;
    ASSERT_TRUE(m_text->ShowCompletion(&m_words, 0, nullptr, 0));
    EXPECT_TRUE(m_text->IsCompletionVisible());
}

// A left click at a point of a window's content, as the display gives it.
void Click(const SGui& window, VEC2 point) {
    // Callers count from the window's content, while the pushed event counts from the window
    // itself; contentOrigin is the difference.
    const int x = point.x + window.contentOrigin.x, y = point.y + window.contentOrigin.y;
    PushButton(window.handle, SDL_BUTTON_LEFT, /*down=*/true, x, y);
    PushButton(window.handle, SDL_BUTTON_LEFT, /*down=*/false, x, y);
}

TEST_F(SGuiTextCompletionTest, AClickOnTheListPicksAWordAndLeavesTheKeysToTheText) {
    Type(".");
    SGui* popup = m_text->GetCompletionWindow();
    ASSERT_NE(popup, nullptr);
    SGuiList* list = m_text->GetCompletionList();
    const int pitch = list->GetRowPitch();
    // Row n starts at n * pitch, so one and a half pitches hit the middle of beta, and two and a
    // half further down that of gamma.
    Click(*popup, {4, pitch + pitch / 2});
    DispatchWaiting();
    EXPECT_EQ(Current(), "beta");
    EXPECT_TRUE(m_text->HasFocus());
    // A letter typed next goes on with the word in the text.
    Type("a");
    // The letter both enters the text and moves the choice from the clicked beta to alpha.
    EXPECT_EQ(Text(), "x.a");
    EXPECT_EQ(Current(), "alpha");
    // Enter takes the word chosen.
    Click(*popup, {4, pitch * 2 + pitch / 2});
    DispatchWaiting();
    Press(SDLK_RETURN);
    EXPECT_EQ(Text(), "x.gamma");
}

TEST_F(SGuiTextCompletionTest, AClickMadeBeforeTheListShowedGoesToTheTextUnderIt) {
    m_text->LoadFromString("x\nyy\nzz");
    m_text->Select(0, 1, -1, -1, -1);
    // The list opens under the caret's line, over line 1: the person clicked
    // there at the end of "yy" before the program took the trigger.
    const int lineHeight = int(m_text->font->lineHeight);
    VEC2 point = m_text->PositionToPoint(1, 2);
    // PositionToPoint counts from the control, so the cell's corner is added; 2 pixels and half a
    // line keep the point inside the row.
    point.x += m_text->cell->rect.x + 2;
    point.y += m_text->cell->rect.y + lineHeight / 2;
    // All three are queued before any is handled. The click names the main window, although the
    // popup covers that spot by the time the click is dispatched.
    PushText(".");
    Click(m_window, point);
    PushText("q");
    DispatchWaiting();
    // The click moved the caret behind "yy", so the "q" lands there and the popup ends.
    EXPECT_EQ(Text(), "x.\r\nyyq\r\nzz");
    EXPECT_FALSE(m_text->IsCompletionVisible());
}

TEST_F(SGuiTextCompletionTest, ThePopupIsSizedForTenRows) {
    struct CASE {
        int count;
        int extraWidth;
    };
    // Ten words just fit. From eleven on a scroll bar adds 8 pixels of width, while the height
    // stays at ten rows.
    for (const CASE& c : {CASE{10, 0}, CASE{11, 8}, CASE{10000, 8}}) {
        SCOPED_TRACE(c.count);
        SStringArray words;
        // The names repeat from w0 to w9, so each word has two characters and the count cannot
        // change the width.
        for (int i = 0; i < c.count; i++)
            words.Add(("w" + std::to_string(i % 10)).c_str());
        ASSERT_TRUE(m_text->ShowCompletion(&words, c.count - 1, nullptr, 0));
        SGuiList* list = m_text->GetCompletionList();
        const VEC2 size = m_text->GetCompletionWindow()->GetClientSize();
        EXPECT_EQ(size.y, list->GetRowsHeight(10));
        EXPECT_EQ(list->IsVScrollVisible(), c.count > 10);
        SFont* font = list->font ? list->font : &list->ownFont;
        EXPECT_EQ(size.x, font->MeasureText("w0", 2).x + 4 + c.extraWidth);
        // The chosen last word is scrolled into view.
        EXPECT_GT(list->scroll.y, c.count > 10 ? 0 : -1);
        // The last word is w9 of 10, w0 of 11 and w9 of 10000.
        EXPECT_EQ(Current(), "w" + std::to_string((c.count - 1) % 10));
    }
}

TEST_F(SGuiTextCompletionTest, AtTheScreensBottomThePopupOpensAboveTheCaret) {
    const REC2 work = m_window.GetMonitorWorkArea();
    ASSERT_GT(work.h, 0);
    WINDOWRECT placed;
    ASSERT_TRUE(platform::GetWindowRect(m_window.handle, placed));
    // Leaves 40 pixels between the window's top and the end of the work area, too few for the list
    // under the caret's line. The size of 0 by 0 is ignored because of SWP_NOSIZE.
    platform::SetWindowPos(m_window.handle, work.x, work.y + work.h - 40, 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOACTIVATE);
    DispatchWaiting();
    Type(".");
    VEC2 caret = m_text->PositionToPoint(0, 2);
    m_window.ClientToScreen(caret);
    WINDOWRECT popup;
    ASSERT_TRUE(platform::GetWindowRect(m_text->GetCompletionWindow()->handle, popup));
    EXPECT_LE(popup.y + popup.height, caret.y);
}

TEST_F(SGuiTextCompletionTest, RefusalsAndTheKeysThatEndThePopup) {
    SStringArray three;
    for (const char* word : {"a", "b", "c"})
        three.Add(word);
    // The numbers must match the words one to one: two for three words are refused, and after the
    // third is added row 1 carries the 2.
    SArray<int> two;
    two.Add(1);
    two.Add(2);
    EXPECT_FALSE(m_text->ShowCompletion(&three, 0, &two, 0));
    EXPECT_EQ(m_text->GetCompletionWindow(), nullptr);
    SStringArray none;
    EXPECT_FALSE(m_text->ShowCompletion(&none, 0, nullptr, 0));
    two.Add(3);
    EXPECT_TRUE(m_text->ShowCompletion(&three, 1, &two, 0));
    SGuiList* list = m_text->GetCompletionList();
    EXPECT_EQ(list->GetItem(list->currentRow)->GetSub(SGuiList::kFirst)->intData, 2);

    // Escape drops the popup; Up moves the caret again.
    m_text->LoadFromString("ab\r\ncd");
    m_text->Select(1, 1, -1, -1, -1);
    Type(".");
    ASSERT_TRUE(m_text->IsCompletionVisible());
    Press(SDLK_ESCAPE);
    EXPECT_EQ(m_text->GetCompletionWindow(), nullptr);
    Press(SDLK_UP);
    EXPECT_EQ(m_text->GetCaret().line, 0);

    // A character that is no word character ends it; so does moving the caret.
    Type(".");
    Type(" ");
    EXPECT_FALSE(m_text->IsCompletionVisible());
    Type(".");
    Press(SDLK_LEFT);
    EXPECT_FALSE(m_text->IsCompletionVisible());

    m_text->SetStyle(m_text->option | SGuiText::kOptionReadOnly);
    EXPECT_FALSE(m_text->ShowCompletion(&three, 0, nullptr, 0));
}

} // namespace
