/*
 * Feeds the text control typed characters, keys, mouse messages, clipboard commands and menu
 * choices, and checks the lines, selection, undo list and notifications that come out. Most tests
 * are tables: load a text, place caret and anchor, run one action, compare. Some call the control
 * directly; others push events into the display's queue and dispatch them, which also covers focus
 * and routing. A drag runs its own loop inside the press, so the rest of the gesture must be
 * queued beforehand, pushed when the loop waits, or sent from another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gui/core/SAPPSTATE.h"
#include "gui/list/SGuiMenu.h"
#include "gui/text/SGuiText.h"
#include "gui/text/TextTest.h"
#include "platform/DisplayEvents.h"
#include "platform/Focus.h"

namespace {

using LineList = std::vector<std::string>;

// Key takes these codes, and letters as capitals, such as 'Y'. It sends a key press and no
// character; text, including the line break of Enter, goes through Type.
constexpr int kBack = 8, kTab = 9, kEnter = 13, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36,
              kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

class SGuiTextInputTest : public TextTest {};
// Tests that touch the clipboard need the fixture that can offer content and read it back, so they
// form a suite of their own.
class SGuiTextClipboardTest : public TextClipboardTest {};

// Each undoable action, then Ctrl+Z, gives back the exact lines and caret.
TEST_F(SGuiTextClipboardTest, UndoRestoresWhatEachActionChanged) {
    // The text has something for every action to change: tabs for Shift+Tab to take away, a "//"
    // on the last line for Ctrl+U, and a tab at the start of a line for Enter to repeat.
    const std::string text = "\tfirst line\n\t\tsecond\nthird\n\t//fourth";
    const struct {
        const char* name;
        // An empty anchor means a caret without a selection. Several rows put the caret before the
        // anchor and others behind it, since undo has to bring back either direction.
        TEXTPOS caret, anchor;
        std::function<void()> act;
    } cases[] = {
        {"typing over two lines", {1, 3}, {0, 2}, [this] { Type("a"); }},
        {"Enter with auto-indent", {1, 4}, {}, [this] { Type("\r"); }},
        {"a paste ending in LF",
         {2, 2},
         {},
         [this] {
             // The trailing line feed makes the paste end on a new line, so undo has to join the
             // rest of the old line on again.
             Offer("UTF8_STRING", "x\ny\n");
             m_text->Paste();
         }},
        {"a replacement of several lines",
         {3, 1},
         {0, 4},
         [this] { m_text->ReplaceSelection("1\r\n2\r\n3"); }},
        {"Tab over lines", {0, 0}, {2, 0}, [this] { Key(kTab); }},
        {"Shift+Tab over lines", {0, 3}, {3, 2}, [this] { Key(kTab, /*shift=*/true); }},
        {"Tab in a line", {2, 2}, {2, 4}, [this] { Key(kTab); }},
        {"Backspace at column 0", {2, 0}, {}, [this] { Key(kBack); }},
        {"Backspace over lines", {2, 3}, {0, 1}, [this] { Key(kBack); }},
        {"Delete at a line end", {0, 11}, {}, [this] { m_text->Delete(); }},
        {"Delete of a selection ending a line", {0, 11}, {0, 3}, [this] { m_text->Delete(); }},
        {"Shift+Delete",
         {1, 2},
         {},
         [this] {
             // Delete takes no argument for Shift, so the key has to count as held while it runs.
             // The object holds it until the end of the block.
             HeldKeys shift(true, false);
             m_text->Delete();
         }},
        {"Shift+Delete on the last line",
         {3, 2},
         {},
         [this] {
             // The last line has no line break after it, so the break before it has to go and come
             // back instead.
             HeldKeys shift(true, false);
             m_text->Delete();
         }},
        {"Cut", {2, 1}, {0, 5}, [this] { m_text->Cut(); }},
        {"Ctrl+Y", {1, 0}, {3, 0}, [this] { Key('Y', false, /*ctrl=*/true); }},
        {"Ctrl+U", {3, 3}, {}, [this] { Key('U', false, /*ctrl=*/true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(text);
        m_text->Select(c.caret.line, c.caret.column, c.anchor.line, c.anchor.column, -1);
        // Taken after the selection is set, so that undo is measured against the state just before
        // the action.
        const LineList before = Lines();
        const TEXTPOS caret = m_text->GetCaret();
        c.act();
        // Without this check an action that did nothing would pass as perfectly undone.
        EXPECT_NE(Lines(), before);
        // However many lines an action touches, it is one step: Tab over two lines must not need
        // two undos.
        EXPECT_EQ(m_text->GetUndoCount(), 1);
        m_text->Undo();
        EXPECT_EQ(Lines(), before);
        EXPECT_EQ(m_text->GetCaret(), caret);
        EXPECT_EQ(m_text->GetUndoCount(), 0);
        // The widest line has to be right again after the action and its undo, so the control's
        // answer is compared with WalkWidest.
        EXPECT_EQ(m_text->GetMaxLineWidth(), WalkWidest());
    }
}

TEST_F(SGuiTextClipboardTest, CopyAndPasteGoThroughTheClipboard) {
    Load("abc\ndef");
    m_text->Select(1, 1, 0, 1, -1);
    m_text->Copy();
    // The text was loaded with plain line feeds, but the clipboard gets a carriage return and line
    // feed between lines.
    EXPECT_EQ(Content(), "bc\r\nd");
    m_text->Select(1, 3, -1, -1, -1);
    m_text->Paste();
    // The paste at the end of "def" splits into "defbc" and a new line "d", and the caret goes
    // behind the 'd'.
    EXPECT_EQ(Lines(), (LineList{"abc", "defbc", "d"}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{2, 1}));
    m_text->Select(0, 0, 0, 2, -1);
    m_text->Cut();
    EXPECT_EQ(Content(), "ab");
    EXPECT_EQ(Lines(), (LineList{"c", "defbc", "d"}));
    m_text->Select(2, 1, -1, -1, -1);
    m_text->Cut();
    // A cut without a selection must neither empty the clipboard nor add an undo step. The count
    // of 2 stands for the paste and the first cut.
    EXPECT_EQ(Content(), "ab");
    EXPECT_EQ(m_text->GetUndoCount(), 2);
}

TEST_F(SGuiTextClipboardTest, AMaskedFieldKeepsItsTextOffTheClipboard) {
    Load("secret");
    m_text->SetStyle(SGuiText::kOptionMasked);
    // Known content is put on the clipboard first, so a leak of the masked text would show as a
    // change.
    Offer("UTF8_STRING", "before");
    m_text->SelectAll();
    Key('C', false, true);
    m_text->Copy();
    m_text->Cut();
    EXPECT_EQ(Content(), "before");
    EXPECT_EQ(Lines(), (LineList{"secret"}));
    EXPECT_EQ(m_text->GetUndoCount(), 0);
    m_text->Paste();
    // Pasting into a masked field is allowed. The whole text was still selected, so the clipboard
    // text replaces it.
    EXPECT_EQ(Lines(), (LineList{"before"}));

    // The shortcuts as the display delivers them reach the same commands.
    const auto pressCtrl = [](SDL_Keycode key) {
        // Going through the display's queue tests the whole way of a shortcut, where the calls
        // above reach the control directly.
        PushKey(SDLK_LCTRL, true);
        PushKey(key, true);
        DispatchWaiting();
        PushKey(key, false);
        PushKey(SDLK_LCTRL, false);
        DispatchWaiting();
    };
    Offer("UTF8_STRING", "other");
    m_text->SelectAll();
    // Pushed keys go to the control with the focus, so without this the refusals below would prove
    // nothing.
    m_text->SetFocus();
    pressCtrl(SDLK_c);
    pressCtrl(SDLK_x);
    EXPECT_EQ(Content(), "other");
    EXPECT_EQ(Lines(), (LineList{"before"}));
    // The selection is still there, so the cut was refused and did not remove text without copying
    // it.
    EXPECT_TRUE(m_text->HasSelection());
    // Unmasked, the same keys cut: they did arrive.
    m_text->SetStyle(0);
    pressCtrl(SDLK_x);
    EXPECT_EQ(Content(), "before");
    EXPECT_EQ(Lines(), (LineList{""}));
}

TEST_F(SGuiTextClipboardTest, ASingleLineFieldRefusesAPasteOfSeveralLinesWhole) {
    Load("HOME");
    m_text->SetStyle(SGuiText::kOptionSingleLine);
    m_text->Select(0, 3, 0, 1, -1);
    // The line break at the end is enough to make this a paste of several lines. Taking just "ab"
    // would be a partial paste, which must not happen.
    Offer("UTF8_STRING", "ab\r\n");
    // Earlier notifications are dropped, so the empty list below speaks for the paste alone.
    Events().clear();
    m_text->Paste();
    EXPECT_EQ(Lines(), (LineList{"HOME"}));
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 1}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{0, 3}));
    EXPECT_EQ(m_text->GetUndoCount(), 0);
    EXPECT_TRUE(NotificationsOf(&m_window).empty());
    Offer("UTF8_STRING", "x");
    m_text->Paste();
    // The selection of "OM" outlived the refused paste, and the 'x' now takes its place.
    EXPECT_EQ(Lines(), (LineList{"HxE"}));
    EXPECT_EQ(m_text->GetUndoCount(), 1);
}

TEST_F(SGuiTextInputTest, EditsGiveTheTextTheyShould) {
    const struct {
        const char* name;
        const char* text;
        TEXTPOS caret, anchor;
        // The Enter rows repeat the tabs to the left of the caret only. With the caret at column 1
        // of "\t\txy", one tab is repeated and the other moves down with the text, so the new line
        // is again "\t\txy" and the caret stands at column 1.
        std::function<void()> act;
        LineList lines;
        TEXTPOS after;
    } cases[] = {
        {"Enter repeats the tabs",
         "\t\txy",
         {0, 3},
         {},
         [this] { Type("\r"); },
         {"\t\tx", "\t\ty"},
         {1, 2}},
        {"Enter repeats the tabs before it",
         "\t\txy",
         {0, 1},
         {},
         [this] { Type("\r"); },
         {"\t", "\t\txy"},
         {1, 1}},
        {"Tab indents the lines before the end column 0",
         "a\nb\nc\nd",
         {1, 0},
         {3, 0},
         [this] { Key(kTab); },
         {"a", "\tb", "\tc", "d"},
         {1, 0}},
        {"Shift+Tab takes one tab",
         "\t\ta\n  b\n\tc",
         {0, 1},
         {2, 2},
         [this] { Key(kTab, true); },
         {"\ta", "  b", "c"},
         {0, 0}},
        {"Shift+Tab without a selection inserts one",
         "ab",
         {0, 1},
         {},
         [this] { Key(kTab, true); },
         {"a\tb"},
         {0, 2}},
        {"Tab to the last line",
         "a\nb",
         {0, 0},
         {1, 1},
         [this] { Key(kTab); },
         {"\ta", "\tb"},
         {0, 0}},
        {"Shift+Delete takes a line",
         "a\nb\nc",
         {1, 1},
         {},
         [this] {
             // The whole line goes with its break, and the caret lands at the start of the line
             // that moves up.
             HeldKeys shift(true, false);
             m_text->Delete();
         },
         {"a", "c"},
         {1, 0}},
        {"Shift+Delete takes the last line",
         "a\nb\nc",
         {2, 1},
         {},
         [this] {
             // No line moves up after the last one, so the caret goes to the end of the line
             // before.
             HeldKeys shift(true, false);
             m_text->Delete();
         },
         {"a", "b"},
         {1, 1}},
        {"Shift+Delete empties a lone line",
         "abc",
         {0, 1},
         {},
         [this] {
             // A text keeps at least one line, so a lone line is emptied and not removed.
             HeldKeys shift(true, false);
             m_text->Delete();
         },
         {""},
         {0, 0}},
        {"Ctrl+Y comments the lines",
         "a\n\tb\nc",
         {0, 0},
         {2, 0},
         [this] { Key('Y', false, true); },
         {"//a", "\t//b", "c"},
         {0, 0}},
        {"Ctrl+U uncomments",
         "//a\n\t//b",
         {1, 4},
         {},
         [this] { Key('U', false, true); },
         {"//a", "\tb"},
         {1, 2}},
        {"Escape collapses onto the caret",
         "abcdef",
         {0, 4},
         {0, 1},
         [this] { m_text->Escape(); },
         {"abcdef"},
         {0, 4}},
        {"Select all", "ab\ncd", {0, 1}, {}, [this] { m_text->SelectAll(); }, {"ab", "cd"}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        m_text->Select(c.caret.line, c.caret.column, c.anchor.line, c.anchor.column, -1);
        c.act();
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(m_text->GetCaret(), c.after);
    }
    Load("abc");
    m_text->Select(0, 1, 0, 3, -1);
    // A selection inside one line is replaced by the tab and not indented. "abc" becomes 'a' and a
    // tab, two characters, so selecting everything ends at column 2 although the tab looks wider.
    Key(kTab);
    m_text->SelectAll();
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 0}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{0, 2}));
}

TEST_F(SGuiTextInputTest, AnEditReportsTheChangeThenTheUserEdit) {
    Load("abc");
    m_text->Select(0, 3, -1, -1, -1);
    // Loading and selecting may have reported something already; only the typing should be in the
    // list.
    Events().clear();
    Type("x.");
    EXPECT_EQ(Lines(), (LineList{"abcx."}));
    // Each character brings 4031, 4028 and 3001 in that order, and 4029 follows once after both:
    // two times three codes and one more.
    EXPECT_EQ(NotificationsOf(&m_window),
              (std::vector<uint32_t>{4031, 4028, 3001, 4031, 4028, 3001, 4029}));
    // The control's own list has the same order without 3001, which appears only in the window's
    // list.
    EXPECT_EQ(NotificationsOf(m_text), (std::vector<uint32_t>{4031, 4028, 4031, 4028, 4029}));
    // The closing notification carries the last character typed.
    EXPECT_EQ(Events().back().wParam, WPARAM('.'));
    EXPECT_EQ(m_text->typed, (std::vector<int>{'x', '.'}));
    EXPECT_EQ(m_text->scrollRequest, SGuiText::kScrollToCaret);
}

TEST_F(SGuiTextInputTest, TypedCharactersPassTheFilters) {
    const struct {
        const char* name;
        uint64_t options;
        std::string typed;
        // The integer option keeps digits and the minus sign, and the number option keeps the
        // point as well; both drop the letters, blank or line break typed here. The case options
        // also change the single byte E9 to C9 and back, so they reach beyond plain ASCII. The
        // control codes need an explicit length of 7, because the string holds a zero byte.
        std::string kept;
    } cases[] = {
        {"integers", 0xC00, "x-7.\r ", "-7"},
        {"numbers", 0x1400, "x-7.\re", "-7."},
        {"identifiers", 0x20000, "a_5- \xE9Z", "a_5Z"},
        {"upper case", 0x8000,
         "ab\xE9"
         "1",
         "AB\xC9"
         "1"},
        {"lower case", 0x10000,
         "AB\xC9"
         "1",
         "ab\xE9"
         "1"},
        {"control codes", 0x0, std::string("\x01\x08\x09\x1B\x1F\x7F\0", 7) + "x", "x"},
        {"read-only", SGuiText::kOptionReadOnly, "abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("");
        // Loading comes first, and the options are set only for the typing that follows.
        m_text->SetStyle(c.options);
        Type(c.typed);
        EXPECT_EQ(Lines(), (LineList{c.kept}));
    }
    m_text->SetStyle(0);
    Load("");
    // Either side can refuse a character: the window stops 'b' and the control stops 'c', so "ad"
    // is left of "abcd".
    m_window.refusedChar = 'b';
    m_text->refusedChar = 'c';
    Type("abcd");
    EXPECT_EQ(Lines(), (LineList{"ad"}));
    m_text->SetStyle(SGuiText::kOptionInputOff);
    Type("e");
    // With input off, keys must be ignored as well as characters, so the caret stays at column 2.
    Key(kLeft);
    EXPECT_EQ(Lines(), (LineList{"ad"}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 2}));
}

TEST_F(SGuiTextInputTest, WithoutACaretNothingIsDoneOrRecorded) {
    // An owner takes the caret away by line, or by column only.
    for (const TEXTPOS none : {TEXTPOS{-1, -1}, TEXTPOS{1, -1}}) {
        SCOPED_TRACE(testing::Message() << none);
        Load("abc\ndef");
        // The break tag option is on so that Ctrl+Enter would insert something if the missing
        // caret were not checked.
        m_text->SetStyle(SGuiText::kDefaultOptions | SGuiText::kOptionBreakTag);
        m_text->Select(none.line, none.column, -1, -1, -1);
        Type("x\r");
        // Each of these would edit or move if a caret existed. One that treated -1 as a real line
        // or column would read outside the text.
        for (int key : {kBack, kTab, kEnter, kLeft, kRight, kUp, kDown, kHome, kEnd, kPageDown})
            Key(key);
        Key(kTab, /*shift=*/true);
        Key(kEnter, false, /*ctrl=*/true);
        Key('Y', false, true);
        Key('U', false, true);
        m_text->Delete();
        {
            // The block limits how long Shift is held, so that the commands after it run without
            // it.
            HeldKeys shift(true, false);
            m_text->Delete();
        }
        m_text->Cut();
        m_text->CommentLines();
        m_text->UncommentLines();
        m_text->ReplaceSelection("y");
        m_text->Escape();
        m_text->Undo();
        EXPECT_EQ(Lines(), (LineList{"abc", "def"}));
        // An action that changes nothing must not add an undo step either, which the unchanged
        // lines alone would not show.
        EXPECT_EQ(m_text->GetUndoCount(), 0);
        EXPECT_FALSE(m_text->HasCaret());
        // Having no caret is still a valid state of the selection.
        EXPECT_TRUE(m_text->IsSelectionValid());
    }
}

TEST_F(SGuiTextInputTest, KeysMoveTheCaret) {
    const struct {
        const char* name;
        const char* text;
        TEXTPOS caret, anchor;
        int key;
        bool shift, ctrl;
        // start and end are the selection in text order, and after is the caret, which may be at
        // either one. An empty end means that nothing is selected.
        TEXTPOS start, end, after;
    } cases[] = {
        {"Ctrl+Left into a word",
         "hello world",
         {0, 8},
         {},
         kLeft,
         false,
         true,
         {0, 6},
         {},
         {0, 6}},
        {"Ctrl+Left over the blank after a word",
         "hello world",
         {0, 6},
         {},
         kLeft,
         false,
         true,
         {0, 0},
         {},
         {0, 0}},
        {"Ctrl+Right to a word's end",
         "hello world",
         {0, 0},
         {},
         kRight,
         false,
         true,
         {0, 5},
         {},
         {0, 5}},
        {"Ctrl+Right at a word's end",
         "hello world",
         {0, 5},
         {},
         kRight,
         false,
         true,
         {0, 6},
         {},
         {0, 6}},
        {"Right at a line end", "ab\ncd", {0, 2}, {}, kRight, false, false, {1, 0}, {}, {1, 0}},
        {"Right at the end", "ab\ncd", {1, 2}, {}, kRight, false, false, {1, 2}, {}, {1, 2}},
        {"Left at a line start", "ab\ncd", {1, 0}, {}, kLeft, false, false, {0, 2}, {}, {0, 2}},
        {"Left collapses to the start",
         "abcd",
         {0, 3},
         {0, 1},
         kLeft,
         false,
         false,
         {0, 1},
         {},
         {0, 1}},
        {"Right collapses to the end",
         "abcd",
         {0, 1},
         {0, 3},
         kRight,
         false,
         false,
         {0, 3},
         {},
         {0, 3}},
        {"Shift+Left extends", "abcd", {0, 3}, {0, 1}, kLeft, true, false, {0, 1}, {0, 2}, {0, 2}},
        {"Shift+Right extends", "ab\ncd", {0, 1}, {}, kRight, true, false, {0, 1}, {0, 2}, {0, 2}},
        {"Down keeps the visual column",
         "abcdefgh\n\tx\nabcdefgh",
         {0, 4},
         {},
         kDown,
         false,
         false,
         {1, 1},
         {},
         {1, 1}},
        {"Down past a tab",
         "abcdefgh\n\tx\nabcdefgh",
         {1, 1},
         {},
         kDown,
         false,
         false,
         {2, 4},
         {},
         {2, 4}},
        {"Up into a tab",
         "abcdefgh\n\tx\nabcdefgh",
         {2, 2},
         {},
         kUp,
         false,
         false,
         {1, 0},
         {},
         {1, 0}},
        {"Up at the top", "abc\ndef", {0, 2}, {}, kUp, false, false, {0, 2}, {}, {0, 2}},
        {"Shift+Down extends",
         "abc\ndef\nghi",
         {0, 1},
         {},
         kDown,
         true,
         false,
         {0, 1},
         {1, 1},
         {1, 1}},
        {"Down from a selection's end",
         "abc\ndef\nghi",
         {0, 1},
         {1, 2},
         kDown,
         false,
         false,
         {2, 2},
         {},
         {2, 2}},
        {"End", "abc\ndefg\nh", {0, 1}, {1, 1}, kEnd, false, false, {1, 4}, {}, {1, 4}},
        {"Shift+End", "abc\ndefg", {0, 1}, {}, kEnd, true, false, {0, 1}, {0, 3}, {0, 3}},
        {"Ctrl+End", "abc\ndefg", {0, 1}, {}, kEnd, false, true, {1, 4}, {}, {1, 4}},
        {"Ctrl+Home", "abc\ndefg", {1, 2}, {}, kHome, false, true, {0, 0}, {}, {0, 0}},
        {"Shift+Home over lines",
         "\tabc\n\tdefg",
         {1, 3},
         {0, 2},
         kHome,
         true,
         false,
         {0, 2},
         {1, 0},
         {1, 0}},
    };
    // Up and Down aim for the visual column. From column 4 of "abcdefgh" Down reaches "\tx" behind
    // its tab, which is column 1; Up from column 2 falls inside the tab and gives column 0.
    // Without Shift, Left goes to the start of a selection, while Right, Down and End start from
    // its end, even when the caret is at the other side: Down from {0, 1} with the anchor at {1,
    // 2} gives {2, 2}.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        m_text->Select(c.caret.line, c.caret.column, c.anchor.line, c.anchor.column, -1);
        Key(c.key, c.shift, c.ctrl);
        EXPECT_EQ(m_text->GetSelectionStart(), c.start);
        EXPECT_EQ(m_text->GetSelectionEnd(), c.end);
        EXPECT_EQ(m_text->GetCaret(), c.after);
        // The control has recorded the key, so a row where the caret stays put, such as Up at the
        // top, still shows that the key arrived.
        EXPECT_EQ(m_text->keys.back(), c.key);
    }
}

TEST_F(SGuiTextInputTest, HomeTogglesBetweenTheIndentAndTheLineStart) {
    Load("\t\txyz");
    m_text->Select(0, 4, -1, -1, -1);
    std::vector<int> columns;
    // From column 4 the first press goes to the end of the two tabs, the second to column 0, and
    // the third back to 2.
    for (int i = 0; i < 3; i++) {
        Key(kHome);
        columns.push_back(m_text->GetCaret().column);
    }
    EXPECT_EQ(columns, (std::vector<int>{2, 0, 2}));
}

TEST_F(SGuiTextInputTest, PagesMoveByTheVisibleRows) {
    std::string text;
    for (int i = 0; i < 100; i++)
        text += "line\n";
    Load(text);
    // A page is the number of whole rows that fit, so the expected line follows from the font and
    // not from a constant.
    const int rows = int(float(m_text->textRect.h) / LineHeight());
    m_text->Select(1, 2, -1, -1, -1);
    Key(kPageDown);
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{1 + rows, 2}));
    Key(kPageUp);
    Key(kPageUp);
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 2}));
    // The scroll range depends on the sizes from the layout, so they must be current before the
    // view is moved.
    LayOut();
    m_text->scroll.y = 10;
    Key(kDown, false, /*ctrl=*/true);
    // Ctrl with an arrow scrolls the view by 5 lines and leaves the caret alone: 10 becomes 15,
    // and three steps up lead to 0.
    EXPECT_EQ(m_text->scroll.y, 15);
    Key(kUp, false, true);
    Key(kUp, false, true);
    Key(kUp, false, true);
    EXPECT_EQ(m_text->scroll.y, 0);
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 2}));
}

TEST_F(SGuiTextInputTest, CtrlEnterInsertsABreakTagWhenAsked) {
    Load("ab");
    m_text->SetStyle(SGuiText::kDefaultOptions | SGuiText::kOptionBreakTag);
    m_text->Select(0, 1, -1, -1, -1);
    Key(kEnter, false, true);
    EXPECT_EQ(Lines(), (LineList{"a<br>", "b"}));
    m_text->Undo();
    // The tag and the line break are two undo steps, so it takes two calls to get "ab" back.
    m_text->Undo();
    EXPECT_EQ(Lines(), (LineList{"ab"}));
    Key(kEnter);
    // The key alone inserts nothing; a plain line break comes from the character typed with it.
    EXPECT_EQ(Lines(), (LineList{"ab"}));
}

TEST_F(SGuiTextInputTest, TheWheelScrollsWithinTheRange) {
    std::string text;
    for (int i = 0; i < 50; i++)
        text += "x\n";
    Load(text);
    LayOut();
    const int range = m_text->contentSize.y - m_text->viewSize.y;
    // The range must be larger than one step, or the first turn would stop early and not show the
    // full 5 lines.
    ASSERT_GT(range, 5);
    // Reading on must stay possible in a control that takes no input, so the wheel is tried with
    // input off.
    m_text->SetStyle(SGuiText::kOptionInputOff);
    m_text->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_EQ(m_text->scroll.y, 5);
    // Twenty turns of 5 lines are more than the 51 lines of the text, so the view has to stop at
    // the end of its range and later at 0.
    for (int i = 0; i < 20; i++)
        m_text->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_EQ(m_text->scroll.y, range);
    for (int i = 0; i < 20; i++)
        m_text->OnMessage(kCtrlWheel, 0, 0, nullptr);
    EXPECT_EQ(m_text->scroll.y, 0);
}

TEST_F(SGuiTextInputTest, ClicksPlaceTheCaret) {
    Load("ab\tc\nxyz");
    LayOut();
    const VEC2 tab = m_text->PositionToPoint(0, 2);
    // The difference between the two x values is the width of the tab on screen, which gives its
    // middle without assuming a tab width.
    const int tabEnd = m_text->PositionToPoint(0, 3).x;
    const int y = int(LineHeight() / 2);
    const struct {
        const char* name;
        VEC2 point;
        TEXTPOS caret;
    } cases[] = {
        {"left of a tab's middle", {tab.x + (tabEnd - tab.x) / 2 - 2, y}, {0, 2}},
        {"right of a tab's middle", {tab.x + (tabEnd - tab.x) / 2 + 2, y}, {0, 3}},
        {"below the last line", {5, kHeight - 3}, {1, 3}},
        {"on a character", PointAt(1, 1), {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mouse(kCtrlLeftDown, c.point.x, c.point.y);
        EXPECT_EQ(m_text->GetCaret(), c.caret);
        // The press runs with no button recorded as held, so it must end as a click and not begin
        // a selection.
        EXPECT_FALSE(m_text->HasSelection());
        EXPECT_TRUE(m_text->HasFocus());
    }
    Mouse(kCtrlMouseMove, 5, 5);
    EXPECT_EQ(m_window.cursor, AppState->cursors[5]->handle);
}

TEST_F(SGuiTextInputTest, ShiftClicksExtendFromTheOtherEnd) {
    Load("0123456789");
    const VEC2 a = m_text->PositionToPoint(0, 4), b = m_text->PositionToPoint(0, 8),
               c = m_text->PositionToPoint(0, 1);
    Mouse(kCtrlLeftDown, a.x, 2);
    {
        HeldKeys shift(true, false);
        Mouse(kCtrlLeftDown, b.x, 2);
        EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 4}));
        EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{0, 8}));
        // The anchor stays at column 4, where the first click was. The selection flips from 4 to 8
        // over to 1 to 4, and the caret is then at its start.
        Mouse(kCtrlLeftDown, c.x, 2);
    }
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 1}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{0, 4}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 1}));
}

TEST_F(SGuiTextInputTest, DoubleClickSelectsTheWord) {
    Load("call foo_bar(1)");
    const VEC2 point = PointAt(0, 7);
    // A double-click message normally follows a plain press, so that press is sent first.
    Mouse(kCtrlLeftDown, point.x, point.y);
    // Reset here, so that only the changes made by the double click are counted.
    m_text->selectionChanges = 0;
    Mouse(kCtrlLeftDoubleClick, point.x, point.y);
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 5}));
    // The underscore belongs to the word: "foo_bar" begins after "call " at column 5 and ends at
    // 12, before the bracket.
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{0, 12}));
    EXPECT_FALSE(m_text->IsCaretAtStart());
    // The word must be selected in one change; setting the caret first and extending it afterwards
    // would report two.
    EXPECT_EQ(m_text->selectionChanges, 1);
}

// A box a shortcut opened took the keys between the two presses: the second press
// is the person clicking back into the text.
TEST_F(SGuiTextInputTest, ADoubleClickAfterTheKeysWentElsewhereIsAClickOfItsOwn) {
    Load("call foo_bar(1)");
    const VEC2 point = PointAt(0, 7);
    Mouse(kCtrlLeftDown, point.x, point.y);
    TextGui box;
    ASSERT_TRUE(box.Create(0, nullptr, 0, false));
    box.Show(true);
    // The focus moves to another window between the presses, which is what tells this case from an
    // ordinary double click.
    platform::SetFocus(box.handle);
    ASSERT_FALSE(m_text->HasFocus());
    Mouse(kCtrlLeftDoubleClick, point.x, point.y);
    EXPECT_TRUE(m_text->HasFocus());
    // The press only places the caret, in the middle of the word, and selects nothing.
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 7}));
    EXPECT_FALSE(m_text->HasSelection());
    // The window is taken down before the local object that belongs to it goes out of scope.
    platform::DestroyWindow(box.handle);
}

TEST_F(SGuiTextInputTest, ARightPressInsideTheSelectionKeepsIt) {
    Load("0123456789\nabc");
    m_text->Select(0, 7, 0, 2, -1);
    const VEC2 inside = m_text->PositionToPoint(0, 5), outside = PointAt(1, 1);
    // A right press usually leads to the context menu, whose Cut and Copy need the selection to
    // survive it.
    Mouse(kCtrlRightDown, inside.x, 2);
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 2}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{0, 7}));
    Mouse(kCtrlRightClick, inside.x, 2);
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{0, 7}));
    Mouse(kCtrlRightDown, outside.x, outside.y);
    // Outside the selection the press acts like a left one: it moves the caret and drops the
    // selection.
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{1, 1}));
    EXPECT_FALSE(m_text->HasSelection());
}

TEST_F(SGuiTextInputTest, ContextMenuItemsRunTheCommands) {
    Load("abc\ndef");
    RecordingControl menu;
    // The item's command travels in the argument after the code. The plain control only plays the
    // part of the sender, so no menu has to be open.
    m_text->OnNotify(&menu, 4025, SGuiText::kMenuSelectAll, 0, nullptr);
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{1, 3}));
    m_text->OnNotify(&menu, 4025, SGuiText::kMenuDelete, 0, nullptr);
    EXPECT_EQ(Lines(), (LineList{""}));
    m_text->OnNotify(&menu, 4025, SGuiText::kMenuUndo, 0, nullptr);
    EXPECT_EQ(Lines(), (LineList{"abc", "def"}));
    m_text->OnNotify(&menu, 4024, SGuiText::kMenuSelectAll, 0, nullptr);
    // Code 4024 with the same command must not run it; the selection stays empty after the undo.
    EXPECT_EQ(m_text->GetSelectionEnd(), TEXTPOS{});
}

TEST_F(SGuiTextInputTest, ARightClickOpensTheContextMenuWhoseItemsRunTheCommands) {
    Load("abc\ndef");
    const VEC2 at = PointAt(0, 1);
    m_text->allowMenu = false;
    Mouse(kCtrlRightClick, at.x, at.y);
    // The control asks before it opens a menu, and each question is recorded with its point. A
    // refusal leaves one entry and no menu.
    ASSERT_EQ(m_text->menuPoints.size(), 1u);
    EXPECT_EQ(m_text->GetContextMenu(), nullptr);
    // A click outside the text opens nothing and asks nobody.
    Mouse(kCtrlRightClick, m_text->textRect.x - 1, at.y);
    EXPECT_EQ(m_text->menuPoints.size(), 1u);

    m_text->allowMenu = true;
    Mouse(kCtrlRightClick, at.x, at.y);
    ASSERT_EQ(m_text->menuPoints.size(), 2u);
    EXPECT_EQ(m_text->menuPoints[1], m_text->menuPoints[0]);
    SGuiMenu* menu = m_text->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsOpen());
    const struct {
        uint32_t command;
        const char* label;
    } items[] = {{SGuiText::kMenuUndo, "Undo"},     {SGuiText::kMenuCut, "Cut"},
                 {SGuiText::kMenuCopy, "Copy"},     {SGuiText::kMenuPaste, "Paste"},
                 {SGuiText::kMenuDelete, "Delete"}, {SGuiText::kMenuSelectAll, "Select All"}};
    for (size_t i = 0; i < std::size(items); i++) {
        SCOPED_TRACE(items[i].label);
        // The items must stand in this order. The index and the label are looked up by command, so
        // a wrong number or a swapped text shows up separately.
        EXPECT_EQ(menu->GetItemIndex(int(items[i].command)), int(i));
        EXPECT_STREQ(menu->GetItemText(int(items[i].command)).GetText(), items[i].label);
    }
    // Choosing "Select All" with the pointer runs the command.
    constexpr int kRowPitch = 23;
    const int row = menu->GetItemIndex(int(SGuiText::kMenuSelectAll));
    HWND popup = menu->GetPopupWindow()->handle;
    // Aims at the middle of the row: 1 pixel for the border, full rows above it, and half a row.
    // For row 5 that is 1 + 115 + 11 = 127.
    const int y = 1 + row * kRowPitch + kRowPitch / 2;
    const uint32_t time = SDL_GetTicks() + 1000;
    // The pointer is moved onto the row before the button goes down, as it would be with a real
    // mouse.
    PushMotion(popup, 30, y);
    PushButton(popup, SDL_BUTTON_LEFT, true, 30, y, time);
    PushButton(popup, SDL_BUTTON_LEFT, false, 30, y, time + 10);
    DispatchWaiting();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 0}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{1, 3}));
}

// What a drag pushes once its loop waits: the window, where the button comes up
// and the text typed right after, if any.
struct RESTOFDRAG {
    // Also the sign that a gesture is still to be pushed; null means there is nothing to do.
    HWND window = nullptr;
    VEC2 to;
    const char* typed = nullptr;
};
// PushRestOfDrag is static and takes no argument, so the gesture is handed to it through this
// variable.
RESTOFDRAG dragRest;

// Drags: the button is down as the display last said; the rest of the gesture
// waits in the display's queue for the loop to take it.
class SGuiTextDragTest : public TextTest {
protected:
    void Press(VEC2 at) {
        PushButton(m_window.handle, SDL_BUTTON_LEFT, true, at.x, at.y);
        // The display has to take the press in before a test sends the control its mouse message;
        // otherwise the drag would not find the button held.
        platform::WaitForEvents(0);
    }
    void MoveAndRelease(VEC2 to) {
        // Queued in advance, because the drag does not return to the test until it has seen the
        // release.
        PushMotion(m_window.handle, to.x, to.y);
        PushButton(m_window.handle, SDL_BUTTON_LEFT, false, to.x, to.y);
    }
    // A whole drag as a person makes it, through the window: the press; then, as
    // the drag's loop first waits for the display, the move, the release and, right
    // after it, End and the typed text, which the loop reads all at once. Every
    // message is handled.
    void DragThenType(VEC2 from, VEC2 to, const char* typed = nullptr) {
        // Has to be filled before the press is dispatched, since the whole drag runs inside that
        // dispatch.
        dragRest = {m_window.handle, to, typed};
        platform::DISPLAYWAITSEAMS seams;
        seams.beforeSleep = PushRestOfDrag;
        platform::SetDisplayWaitSeams(seams);
        PushButton(m_window.handle, SDL_BUTTON_LEFT, true, from.x, from.y);
        DispatchWaiting();
        // The hook is removed at once, so that later waits, in this test or another, do not call
        // it.
        platform::SetDisplayWaitSeams({});
        EXPECT_EQ(dragRest.window, nullptr) << "the press started no drag";
        // Handles what the drag's loop left in the queue, such as the End key and the typed text.
        DispatchWaiting();
    }

private:
    static void PushRestOfDrag() {
        // The hook can be called for each wait, so it acts only while a gesture is pending and
        // clears the window when done.
        if (!dragRest.window) return;
        PushMotion(dragRest.window, dragRest.to.x, dragRest.to.y);
        PushButton(dragRest.window, SDL_BUTTON_LEFT, false, dragRest.to.x, dragRest.to.y);
        if (dragRest.typed) {
            // End drops the selection made by the drag. Without it the typed text would replace
            // the selected text instead of following it.
            PushKey(SDLK_END, true);
            PushKey(SDLK_END, false);
            PushText(dragRest.typed);
        }
        dragRest.window = nullptr;
    }
};

TEST_F(SGuiTextDragTest, DraggingSelectsFromTheClick) {
    Load("first line\nsecond line\nthird line");
    const VEC2 from = PointAt(0, 2), to = m_text->PositionToPoint(2, 5);
    Press(from);
    // Two pixels further down, the end point lies inside its row and not on the edge to the row
    // above.
    MoveAndRelease({to.x, to.y + 2});
    // This call runs the drag from start to finish, so the selection is complete when it returns.
    Mouse(kCtrlLeftDown, from.x, from.y);
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 2}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{2, 5}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{2, 5}));
    // Clears leftovers of the gesture from the queue before the fixture goes away.
    DispatchWaiting();
}

TEST_F(SGuiTextDragTest, DraggingTheGutterSelectsWholeLines) {
    m_text->SetStyle(SGuiText::kOptionLineNumbers);
    Load("one\ntwo\nthree\nfour\nfive");
    const int middle = int(LineHeight() / 2);
    const VEC2 from{2, int(3 * LineHeight()) + middle}, to{2, int(LineHeight()) + middle};
    // The rest of the gesture, handed on after the loop, leaves the lines selected.
    DragThenType(from, to);
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{1, 0}));
    // The line where the drag began is included up to its end, the 4 characters of "four".
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{3, 4}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{1, 0}));
    // A press near the bottom edge of the gutter leaves the start of the selection where it is.
    Mouse(kCtrlLeftDown, 2, kHeight - 2);
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{1, 0}));
}

// Keys typed right after the release wait in the queue while the drag's loop ends,
// and then reach the text, whether the drag was in the gutter or in the text.
TEST_F(SGuiTextDragTest, KeysTypedRightAfterTheReleaseReachTheText) {
    m_text->SetStyle(SGuiText::kOptionLineNumbers);
    const int middle = int(LineHeight() / 2);
    const struct {
        const char* name;
        // Each area has its own way to turn a line into a point, so both run through the same
        // steps below.
        std::function<VEC2(int line)> pointAt;
    } cases[] = {
        {"the gutter",
         [&](int line) {
             return VEC2{2, int(float(line) * LineHeight()) + middle};
         }},
        {"the text", [&](int line) { return PointAt(line, 1); }},
    };
    for (const auto& drag : cases) {
        SCOPED_TRACE(drag.name);
        Load("one\ntwo\nthree");
        DragThenType(drag.pointAt(0), drag.pointAt(1), "!?");
        EXPECT_EQ(Lines(), (LineList{"one", "two!?", "three"}));
        EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{1, 5}));
    }
}

TEST_F(SGuiTextDragTest, DraggingBelowScrollsWithinTheRange) {
    std::string text;
    // The last line break adds an empty line, so there are 61 lines and 60 is the highest line
    // number.
    for (int i = 0; i < 60; i++)
        text += "line " + std::to_string(i) + "\n";
    Load(text);
    LayOut();
    const VEC2 from = PointAt(0, 1);
    Press(from);
    PushMotion(m_window.handle, from.x, kHeight + 100);
    // Far below the text the view scrolls at 60 lines a second.
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        PushButton(m_window.handle, SDL_BUTTON_LEFT, false, 5, kHeight + 100);
    });
    Mouse(kCtrlLeftDown, from.x, from.y);
    // The thread uses the fixture's window, so it must have ended before the test does.
    release.join();
    const int range = m_text->contentSize.y - m_text->viewSize.y;
    EXPECT_GT(m_text->scroll.y, 0);
    // How far the view got depends on timing, so the test asks only that it moved and stayed
    // within the range.
    EXPECT_LE(m_text->scroll.y, range);
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 1}));
    // The caret follows the pointer to the line just below the last whole row, or stops at the
    // last line once the view reaches the end.
    EXPECT_EQ(m_text->GetCaret().line, std::min(m_text->scroll.y + m_text->viewSize.y, 60));
    DispatchWaiting();
}

} // namespace
