/*
 * Drives the text control's find, replace and go-to-line commands, first through its own methods
 * and then through the boxes and keys a person uses. The search settings live in the control
 * (findText, replaceText, findMatchCase); a box is filled from them or from the selection and
 * writes back when its OK runs. Expected results are read from the text, the caret and anchor, the
 * undo count and the focus. Keys and posted work wait in a queue, so the tests dispatch it before
 * they look at the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/boxes/BoxTest.h"
#include "gui/controls/SGuiButton.h"
#include "gui/text/TextTest.h"

namespace {

using SGuiTextFindTest = TextTestOn<BoxTest>;

// The text control keeps its find box as a window; the box library made it.
SGuiBox* FindBoxOf(const SGuiText& text) {
    // A control without a box gives null here, because dynamic_cast passes null through. Tests can
    // therefore compare the result with nullptr to ask whether a box exists.
    return dynamic_cast<SGuiBox*>(text.GetFindBox());
}

struct SPAN {
    TEXTPOS start, end; // the selection; end invalid without one
    bool operator==(const SPAN&) const = default;
};

// GoogleTest uses this to print both spans when a comparison fails.
std::ostream& operator<<(std::ostream& out, const SPAN& span) {
    return out << span.start << "-" << span.end;
}

TEST_F(SGuiTextFindTest, FindNextSearchesForwardAndWrapsOverTheWholeText) {
    struct CASE {
        const char* what;
        const char* text;
        SPAN selection;
        const char* find;
        bool matchCase;
        // In a found press the first position is the caret and the second the anchor, so {{0, 3},
        // {0, 0}} is a match over columns 0 to 3 with the caret behind it.
        std::vector<SPAN> presses; // an empty end: not found, nothing changed
    };
    // With "abc abc" and the caret at column 0, the presses select columns 0 to 3, then 4 to 7,
    // then 0 to 3 again, because the search goes on from the last match and wraps at the end. A
    // caret at column 2 of a lone "abc" finds that word too: nothing follows the caret, and the
    // wrapped search covers the whole line again.
    const CASE cases[] = {
        {"three presses wrap",
         "abc abc",
         {{0, 0}, {}},
         "abc",
         false,
         {{{0, 3}, {0, 0}}, {{0, 7}, {0, 4}}, {{0, 3}, {0, 0}}}},
        {"caret inside the only match", "abc", {{0, 2}, {}}, "abc", false, {{{0, 3}, {0, 0}}}},
        {"lines inside the selection",
         "x\r\nabc\r\ny",
         {{0, 0}, {2, 1}},
         "abc",
         false,
         {{{1, 3}, {1, 0}}}},
        {"match case off", "ABC", {{0, 0}, {}}, "abc", false, {{{0, 3}, {0, 0}}}},
        {"match case on", "ABC", {{0, 0}, {}}, "abc", true, {{{0, 0}, {}}}},
        {"absent word", "abc\r\nabd", {{1, 1}, {}}, "abx", false, {{{1, 1}, {}}}},
        {"empty find text", "abc", {{0, 1}, {}}, "", false, {{{0, 1}, {}}}},
        {"longer than every line", "ab\r\nc", {{0, 0}, {}}, "abc", false, {{{0, 0}, {}}}},
        {"next line from the end", "ab\r\nab", {{0, 2}, {}}, "ab", false, {{{1, 2}, {1, 0}}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        m_text->Select(c.selection.start.line, c.selection.start.column, c.selection.end.line,
                       c.selection.end.column, 0);
        m_text->findText = c.find;
        m_text->findMatchCase = c.matchCase;
        for (const SPAN& expected : c.presses) {
            // The validity of the second position doubles as the expected return value, so a row
            // needs no separate flag for a failed search.
            const bool found = expected.end.IsValid();
            EXPECT_EQ(m_text->FindNext(false), found);
            // Found: the match selected with the caret after it.
            const SPAN got = found ? SPAN{m_text->GetCaret(), m_text->GetAnchor()}
                                   : SPAN{m_text->GetSelectionStart(), m_text->GetSelectionEnd()};
            // After a failed search the selection set before the presses must still stand. The
            // start written in the row is not compared then.
            const SPAN want = found ? expected : SPAN{c.selection.start, c.selection.end};
            EXPECT_EQ(got, want);
        }
    }
}

// A replaced match stays selected with the caret in front of it, and that decides where the
// following search begins.
TEST_F(SGuiTextFindTest, ReplaceNextReplacesOneOccurrenceWithUndo) {
    Load("a a");
    m_text->Select(0, 0, -1, -1, -1);
    m_text->findText = "a";
    m_text->replaceText = "ab";
    EXPECT_TRUE(m_text->ReplaceNext());
    EXPECT_EQ(Text(), "ab a");
    EXPECT_STREQ(m_text->GetSelectedText().GetText(), "ab");
    // The caret stands before the new text, not behind it, so the next search meets the inserted
    // characters again.
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 0}));
    EXPECT_EQ(NotificationsOf(&m_window),
              (std::vector<uint32_t>{SGuiText::kNotifyChanged, kNotifyTextEdited}));
    // The 'a' just inserted is found again.
    EXPECT_TRUE(m_text->ReplaceNext());
    // The search starts at column 0 of "ab a" and finds the inserted 'a'. Putting "ab" in its
    // place gives "ab" + "b a", which is "abb a".
    EXPECT_EQ(Text(), "abb a");

    // An empty replacement deletes and leaves the caret where the match began.
    Load("one two two");
    m_text->Select(0, 0, -1, -1, -1);
    m_text->findText = "two";
    m_text->replaceText = "";
    EXPECT_TRUE(m_text->ReplaceNext());
    // The first "two" covers columns 4 to 7. Taking it out leaves the blanks on both sides, hence
    // two in a row, and the caret at column 4.
    EXPECT_EQ(Text(), "one  two");
    EXPECT_FALSE(m_text->HasSelection());
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 4}));
    m_text->Undo();
    EXPECT_EQ(Text(), "one two two");

    // A replacement of several lines comes out again with one undo.
    m_text->Select(0, 0, -1, -1, -1);
    // The find text is still "two" from the step before; only the replacement changes.
    m_text->replaceText = "2\r\nand 2";
    EXPECT_TRUE(m_text->ReplaceNext());
    EXPECT_EQ(Text(), "one 2\r\nand 2 two");
    m_text->Undo();
    EXPECT_EQ(Text(), "one two two");

    m_text->findText = "three";
    // A search that finds nothing must not leave an empty step in the undo list, or the next Undo
    // would seem to do nothing.
    const int undo = m_text->GetUndoCount();
    EXPECT_FALSE(m_text->ReplaceNext());
    EXPECT_EQ(m_text->GetUndoCount(), undo);

    m_text->SetStyle(m_text->option | SGuiText::kOptionReadOnly);
    // This word does occur in the text, so the refusal comes from the read-only option and not
    // from a failed search.
    m_text->findText = "one";
    EXPECT_FALSE(m_text->ReplaceNext());
    EXPECT_EQ(Text(), "one two two");
}

TEST_F(SGuiTextFindTest, TheFindAndReplaceBoxesNeverLiveTogether) {
    Load("alpha beta");
    // The selected word "alpha" is what Find puts into the new box.
    m_text->Select(0, 5, 0, 0, -1);
    m_text->Find();
    SGuiBox* find = FindBoxOf(*m_text);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->kind, SGuiBox::kFind);
    EXPECT_STREQ(find->caption.GetText(), "Find");
    SString shown;
    find->textControl->GetText(shown);
    EXPECT_STREQ(shown.GetText(), "alpha");
    EXPECT_TRUE(find->textControl->HasFocus());
    Picture(*find, "FindBox");

    // Reopened: the same box, its text kept and selected.
    find->textControl->SetText("alp");
    // An open box wins over the argument: "other" must not overwrite the "alp" typed there.
    m_text->ShowFindBox("other");
    EXPECT_EQ(FindBoxOf(*m_text), find);
    EXPECT_STREQ(find->textControl->GetSelectedText().GetText(), "alp");

    // The replacement reaches the box's REPLACE field from the control, while the null argument
    // gives no find text.
    m_text->replaceText = "gamma";
    m_text->ShowReplaceBox(nullptr);
    SGuiBox* replace = FindBoxOf(*m_text);
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->kind, SGuiBox::kReplace);
    SGuiBase* replacement = nullptr;
    replace->controlsByName.Find("REPLACE", replacement);
    ASSERT_NE(replacement, nullptr);
    replacement->GetText(shown);
    EXPECT_STREQ(shown.GetText(), "gamma");
    Picture(*replace, "ReplaceBox");

    // Its OK replaces once, with the box's match case, and gives the text the focus.
    SGuiBase* matchCase = nullptr;
    replace->controlsByName.Find("MATCHCASE", matchCase);
    static_cast<SGuiButton*>(matchCase)->SetChecked(true, false);
    replace->textControl->SetText("beta");
    m_text->Select(0, 0, -1, -1, -1);
    // The notification takes the place of a click on OK. Its command is only complete after the
    // waiting messages are dispatched, so the results are checked after that.
    replace->OnNotify(replace->okControl, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    DispatchWaiting();
    EXPECT_EQ(Text(), "alpha gamma");
    // The check mark set in the box has to come back to the control, where later searches read it.
    EXPECT_TRUE(m_text->findMatchCase);
    EXPECT_TRUE(m_text->HasFocus());

    // A read-only text has no replace box.
    m_text->SetStyle(m_text->option | SGuiText::kOptionReadOnly);
    m_text->Find();
    EXPECT_EQ(FindBoxOf(*m_text)->kind, SGuiBox::kFind);
    // The control refuses the replace box and leaves the find box opened just before in place.
    m_text->Replace();
    EXPECT_EQ(FindBoxOf(*m_text)->kind, SGuiBox::kFind);
}

// Listens to a text control and loads another text into it when told of a change.
class Reloader : public SGuiBase {
public:
    int64_t OnNotify(SGuiBase*, uint32_t code, WPARAM, LPARAM, XPARAM*) override {
        // The load happens inside the change notification, while the replacement that caused it is
        // still on the call stack.
        if (code == SGuiText::kNotifyChanged && text) text->LoadFromString("reloaded");
        return 0;
    }

    // Borrowed from the fixture and not released here; while it is null, notifications are
    // ignored.
    SGuiText* text = nullptr;
};

TEST_F(SGuiTextFindTest, AReplacementWhoseOwnerReloadsTheTextDropsTheBoxSafely) {
    Load("one two");
    Reloader reloader;
    reloader.text = m_text;
    m_text->listener = &reloader;
    m_text->replaceText = "three";
    m_text->ShowReplaceBox("two");
    SGuiBox* box = FindBoxOf(*m_text);
    ASSERT_NE(box, nullptr);
    box->OnNotify(box->okControl, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    DispatchWaiting();
    // Loading dropped the box while its command ran.
    EXPECT_EQ(Text(), "reloaded");
    // The box whose OK was clicked is gone by now, so the local pointer to it must not be used
    // from here on.
    EXPECT_EQ(FindBoxOf(*m_text), nullptr);
    EXPECT_TRUE(m_text->HasFocus());
    // The listener is a local object that goes away at the end of this test, while the control
    // belongs to the fixture, so the link is cut first.
    m_text->listener = nullptr;
    m_text->ShowFindBox(nullptr);
    ASSERT_NE(FindBoxOf(*m_text), nullptr);
    EXPECT_TRUE(FindBoxOf(*m_text)->shown);
}

TEST_F(SGuiTextFindTest, CtrlFTypingEnterThenF3FindInTurnAndEscapeCloses) {
    Load("abc abc abc");
    m_window.SetFocusControl(m_text, true);
    const auto press = [](SDL_Keycode key, bool ctrl = false) {
        // Ctrl goes down before the key and up after it, and the first dispatch runs with both
        // still held. Releasing Ctrl earlier would turn the shortcut into a plain letter.
        if (ctrl) PushKey(SDLK_LCTRL, true);
        PushKey(key, true);
        DispatchWaiting();
        PushKey(key, false);
        if (ctrl) PushKey(SDLK_LCTRL, false);
        DispatchWaiting();
    };
    press(SDLK_f, /*ctrl=*/true);
    SGuiBox* box = FindBoxOf(*m_text);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->textControl->HasFocus());
    PushText("bc");
    DispatchWaiting();
    press(SDLK_RETURN);
    EXPECT_STREQ(m_text->GetSelectedText().GetText(), "bc");
    // The matches of "bc" in "abc abc abc" end at columns 3, 7 and 11. Enter, F3 and Enter visit
    // them in turn, and the last F3 wraps round to 3.
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 3}));
    EXPECT_TRUE(m_text->HasFocus());
    press(SDLK_F3);
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 7}));
    // Back in the box, Enter goes on from the selection.
    press(SDLK_f, /*ctrl=*/true);
    EXPECT_EQ(FindBoxOf(*m_text), box);
    press(SDLK_RETURN);
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 11}));
    press(SDLK_F3);
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 3}));
    // Escape closes the box and gives the keys back to the text; the next Ctrl+F
    // there makes a new box with the last text.
    press(SDLK_f, /*ctrl=*/true);
    press(SDLK_ESCAPE);
    // Escape destroys the window, but the box object can still be read here; a null handle is how
    // a closed box shows.
    EXPECT_EQ(box->handle, nullptr);
    EXPECT_EQ(Text(), "abc abc abc");
    EXPECT_TRUE(m_text->HasFocus());
    m_text->Select(0, 0, -1, -1, -1);
    PushText("x");
    DispatchWaiting();
    EXPECT_EQ(Text(), "xabc abc abc");
    press(SDLK_f, /*ctrl=*/true);
    ASSERT_NE(FindBoxOf(*m_text), nullptr);
    // The control may hold a box without a window, so a box pointer alone does not prove that one
    // is open.
    ASSERT_NE(FindBoxOf(*m_text)->handle, nullptr);
    SString kept;
    FindBoxOf(*m_text)->textControl->GetText(kept);
    EXPECT_STREQ(kept.GetText(), "bc");
}

// Tab and Shift+Tab in the replace box go from field to field, round, and type
// nothing; the code editor keeps Tab for its indent.
TEST_F(SGuiTextFindTest, TabMovesBetweenTheReplaceBoxFieldsAndTheEditorKeepsIt) {
    Load("abc");
    // The whole word is selected so that the find field starts as "abc", which the check after the
    // Tab keys relies on.
    m_text->Select(0, 3, 0, 0, -1);
    m_window.SetFocusControl(m_text, true);
    PressKey(SDLK_h, {SDLK_LCTRL});
    SGuiBox* box = FindBoxOf(*m_text);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->kind, SGuiBox::kReplace);
    SGuiBase* replace = nullptr;
    ASSERT_TRUE(box->controlsByName.Find("REPLACE", replace));
    SGuiText* find = box->textControl;
    ASSERT_TRUE(find->HasFocus());
    const struct {
        bool shift;
        SGuiBase* focused;
    } presses[] = {{false, replace}, {false, find}, {true, replace}, {true, find}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.shift ? "Shift+Tab" : "Tab");
        if (press.shift)
            PressKey(SDLK_TAB, {SDLK_LSHIFT});
        else
            PressKey(SDLK_TAB);
        EXPECT_TRUE(press.focused->HasFocus());
    }
    SString found, replacement;
    find->GetText(found);
    replace->GetText(replacement);
    // A Tab typed as a character would have changed one of these texts.
    EXPECT_STREQ(found.GetText(), "abc");
    EXPECT_STREQ(replacement.GetText(), "");

    m_window.SetFocusControl(m_text, true);
    m_text->Select(0, 0, -1, -1, -1);
    PressKey(SDLK_TAB);
    EXPECT_EQ(Text(), "\tabc");
    EXPECT_TRUE(m_text->HasFocus());
}

TEST_F(SGuiTextFindTest, GoToMovesOnlyToALineOfTheText) {
    std::string lines;
    for (int i = 1; i <= 120; i++)
        lines += "line " + std::to_string(i) + (i < 120 ? "\r\n" : "");
    struct CASE {
        const char* typed;
        TEXTPOS caret;
    };
    const CASE cases[] = {{"5", {4, 0}},   {"120", {119, 0}},       {"0", {7, 2}},
                          {"121", {7, 2}}, {"99999999999", {7, 2}}, {"-3", {7, 2}},
                          {"abc", {7, 2}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        Load(lines);
        m_text->Select(7, 2, -1, -1, -1);
        // Cleared so that a request seen afterwards comes from the go-to command.
        m_text->scrollRequest = SGuiText::kScrollNone;
        SString title;
        // This must be set up before Goto is called, since the box runs inside that call and the
        // Return pushed here ends it.
        DuringRun([&](SGui&) {
            SGuiBox& box = FocusedBox();
            title = box.caption;
            EXPECT_EQ(box.kind, SGuiBox::kGoto);
            // Pasted past the key filter, as a person may.
            box.textControl->SetText(c.typed);
            Picture(box, "GotoBox");
            PushPress(SDLK_RETURN);
        });
        m_text->Goto();
        EXPECT_STREQ(title.GetText(), "1 - 120");
        EXPECT_EQ(m_text->GetCaret(), c.caret);
        EXPECT_FALSE(m_text->HasSelection());
        const bool moved = c.caret.line != 7;
        EXPECT_EQ(m_text->scrollRequest,
                  moved ? SGuiText::kScrollCentreCaret : SGuiText::kScrollNone);
        EXPECT_TRUE(m_text->HasFocus());
    }
    // Cancelled: nothing moves.
    DuringRun([](SGui&) { PushPress(SDLK_ESCAPE); });
    // The caret is still at the place where the last refused case left it.
    m_text->ShowGotoBox();
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{7, 2}));
}

} // namespace
