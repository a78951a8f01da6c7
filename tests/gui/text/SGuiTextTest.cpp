/*
 * Drives the text control in the fixture's m_text through loading, selecting, editing, wrapping,
 * word lookup, commenting and undo. A typical test loads a text, places the caret or selection
 * with Select, makes an edit, then compares lines, caret and often the widest width with expected
 * values. Table-driven tests mostly reload the text for each case, while the last one lets each
 * edit build on the one before. Positions are zero-based line and column pairs, and a loaded text
 * with n line feeds has n + 1 lines.
 */
#include "gui/text/SGuiText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FileLikeStream.h"
#include "core/text/SStringArray.h"
#include "graphics/SFont.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/text/TextTest.h"

namespace {

using LineList = std::vector<std::string>;

class SGuiTextTest : public TextTest {};

TEST_F(SGuiTextTest, AnEditorStartsEmptyWithItsDefaults) {
    EXPECT_FALSE(m_text->IsLoaded());
    EXPECT_EQ(m_text->GetLineCount(), 0);
    EXPECT_FALSE(m_text->HasText());
    EXPECT_EQ(Text(), "");
    SString type;
    m_text->GetType(type);
    EXPECT_STREQ(type.GetText(), "Text");
    EXPECT_EQ(m_text->typeCode, 0x545854u);
    EXPECT_EQ(m_text->option, SGuiText::kOptionAutoIndent);
    EXPECT_EQ(m_text->shortcutMask, 0x3FFu);
    EXPECT_EQ(m_text->font, AppState->fonts[kFontFixed].get());
    EXPECT_EQ(m_text->boldFont, AppState->fonts[kFontFixedBold].get());
    EXPECT_EQ(m_text->backgroundColor, 0x25201Cu);
    EXPECT_EQ(m_text->textColor, 0xC0C0C0u);
    EXPECT_EQ(m_text->colors[SGuiText::kColorSelection], 0x91603Du);
    EXPECT_EQ(m_text->colors[SGuiText::kColorDisabledText], 0x707070u);
    EXPECT_EQ(m_text->hSpacing, 5);
    EXPECT_EQ(m_text->completionTriggers.GetCount(), 1);
    EXPECT_EQ(m_text->wordCharacters.GetCount(), 63);
    EXPECT_EQ(m_text->undoDepth, 256);
}

TEST_F(SGuiTextTest, LabelsTakeTheirColoursFromTheStyle) {
    const struct {
        uint64_t style;
        uint32_t background, text;
    } cases[] = {{0x0, SGuiBase::kBackgroundColor, SGuiBase::kTextColor},
                 {0x2, 0x101010, 0x606060},
                 {0x4, 0x282828, 0x808080},
                 {0x6, 0x282828, 0x606060}};
    // The two style bits act separately: 0x4 alone lightens the background, and 0x6 keeps that
    // background but takes the dimmer text of 0x2. With neither bit set the base class colours
    // apply.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Make(c.style);
        EXPECT_FALSE(m_text->IsEditor());
        EXPECT_EQ(m_text->backgroundColor, c.background);
        EXPECT_EQ(m_text->textColor, c.text);
        EXPECT_EQ(m_text->margins[SGuiText::kMarginLeft], 2);
        EXPECT_EQ(m_text->alignment, 0x10u);
        EXPECT_EQ(m_text->shortcutMask, 0u);
    }
}

TEST_F(SGuiTextTest, TextComesBackWithItsLineBreaksAsCrLf) {
    const struct {
        std::string in;
        LineList lines;
        std::string out;
    } cases[] = {
        {"", {""}, ""},
        {"a\r\n", {"a", ""}, "a\r\n"},
        {"a\rb", {"a\rb"}, "a\rb"},
        {"a\nb\n\nc", {"a", "b", "", "c"}, "a\r\nb\r\n\r\nc"},
        {"x\r\n\r\n", {"x", "", ""}, "x\r\n\r\n"},
        {std::string("\0\x01\x80\xFF\r", 5),
         {std::string("\0\x01\x80\xFF\r", 5)},
         std::string("\0\x01\x80\xFF\r", 5)},
        {std::string("a\0\nb\0", 5),
         {std::string("a\0", 2), std::string("b\0", 2)},
         std::string("a\0\r\nb\0", 6)},
    };
    // Only a line feed ends a line; a CR directly before it is dropped and any other CR stays in
    // the line. So "a\nb\n\nc" gives four lines and comes back with three CR LF pairs. The rows
    // with null bytes are built with explicit lengths, since a plain literal would stop at the
    // first null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        Load(c.in);
        EXPECT_TRUE(m_text->IsLoaded());
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Text(), c.out);
        EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 0}));
        EXPECT_FALSE(m_text->HasSelection());
        // An empty text counts as loaded and has one empty line, yet HasText stays false. That
        // separates it from a control that was never loaded, which has no lines at all.
        EXPECT_EQ(m_text->HasText(), !c.in.empty());
        EXPECT_EQ(m_text->GetMaxLineWidth(), WalkWidest());
    }
    m_text->SetText("one\ntwo");
    EXPECT_EQ(Lines(), (LineList{"one", "two"}));
}

TEST_F(SGuiTextTest, LargeTextsLoadWhole) {
    std::string lines;
    for (int i = 0; i < 1000000; i++)
        lines += "x\n";
    Load(lines);
    // The last of the 1,000,000 line feeds opens one more, empty line.
    EXPECT_EQ(m_text->GetLineCount(), 1000001);
    const std::string long1(10 * 1024 * 1024, 'q');
    Load(long1);
    EXPECT_EQ(m_text->GetLineCount(), 1);
    EXPECT_EQ(Text(), long1);
    // The width is counted in columns, not pixels: a line without tabs is as wide as it has
    // characters.
    EXPECT_EQ(m_text->GetMaxLineWidth(), int(long1.size()));
}

// A stream that tells no size, as one of unknown length would.
class SizelessStream : public FileLikeStream {
public:
    // The size equals the current position, so size minus position is 0 wherever the stream
    // stands. A loader that trusted it would read nothing; it has to read on until the data runs
    // out.
    int GetSize() const override { return Tell(); }
};

TEST_F(SGuiTextTest, StreamsLoadFromTheirPositionToTheirEnd) {
    SizelessStream stream;
    std::string text = "skip\n";
    for (int i = 0; i < 300000; i++)
        text += "line " + std::to_string(i) + "\r\n";
    stream.data.WriteData(text.data(), int(text.size()));
    stream.Seek(5);
    ASSERT_TRUE(m_text->LoadFromStream(&stream));
    EXPECT_EQ(m_text->GetLineCount(), 300001);
    EXPECT_EQ(Text(), text.substr(5));
    // A null stream is refused before the control is touched, so the text loaded above is still
    // there.
    EXPECT_FALSE(m_text->LoadFromStream(nullptr));
    EXPECT_EQ(m_text->GetLineCount(), 300001);
}

TEST_F(SGuiTextTest, LoadingCallsNoHookAndClearForgetsEverything) {
    m_text->SetText("abc\ndef");
    EXPECT_EQ(m_text->selectionChanges, 0);
    m_text->Select(1, 2, -1, -1, -1);
    EXPECT_EQ(m_text->selectionChanges, 1);
    // Puts a snapshot in the undo list so that the count of 0 after Clear proves something.
    m_text->PushUndo(0, 1, 0);
    m_text->Clear();
    EXPECT_FALSE(m_text->IsLoaded());
    EXPECT_EQ(m_text->GetLineCount(), 0);
    EXPECT_EQ(m_text->GetUndoCount(), 0);
    EXPECT_FALSE(m_text->HasCaret());
    EXPECT_EQ(m_text->markersA.GetCount(), 0);
    // Clear leaves no lines and no caret, whereas Reset leaves one empty line with the caret at
    // its start, ready for typing. Neither call adds to selectionChanges, which still holds the 1
    // from Select.
    m_text->Reset();
    EXPECT_EQ(Lines(), (LineList{""}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 0}));
    EXPECT_EQ(m_text->selectionChanges, 1);
}

TEST_F(SGuiTextTest, SelectOrdersClampsAndPlacesTheCaretByMode) {
    Load("0\n1\n22\n3\n4\n55555\n6\n7\n8\n9");
    const struct {
        int caretLine, caretColumn, anchorLine, anchorColumn, mode;
        TEXTPOS start, end, caret;
    } cases[] = {
        {5, 2, 1, 0, -1, {1, 0}, {5, 2}, {5, 2}},
        {1, 0, 5, 2, -1, {1, 0}, {5, 2}, {1, 0}},
        {5, 2, 1, 0, 0, {1, 0}, {5, 2}, {1, 0}},
        {1, 0, 5, 2, 1, {1, 0}, {5, 2}, {5, 2}},
        {1, 0, 1, 0, -1, {1, 0}, {}, {1, 0}},
        {20, 99, -1, -1, -1, {9, 1}, {}, {9, 1}},
        {2, 9, 2, 1, -1, {2, 1}, {2, 2}, {2, 2}},
        {2, 5, 2, 9, -1, {2, 2}, {}, {2, 2}}, // both ends clamp onto one place
        {3, 0, 1, -1, -1, {3, 0}, {}, {3, 0}},
        {-4, 0, 1, 0, -1, {-1, 0}, {}, {-1, 0}},
        {3, -2, 1, 0, -1, {3, -1}, {}, {3, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caretLine << "," << c.caretColumn << " "
                                        << c.anchorLine << "," << c.anchorColumn);
        m_text->Select(c.caretLine, c.caretColumn, c.anchorLine, c.anchorColumn, c.mode);
        EXPECT_EQ(m_text->GetSelectionStart(), c.start);
        EXPECT_EQ(m_text->GetSelectionEnd(), c.end);
        EXPECT_EQ(m_text->GetCaret(), c.caret);
        EXPECT_TRUE(m_text->IsSelectionValid());
    }
}

TEST_F(SGuiTextTest, TheHookHearsOnlyChanges) {
    Load("abc\ndef");
    m_text->Select(1, 1, -1, -1, -1);
    m_text->Select(1, 1, -1, -1, -1);
    // The second call asks for the place the caret already has, so it isn't counted.
    EXPECT_EQ(m_text->selectionChanges, 1);
    m_text->Select(1, 1, 0, 0, -1);
    // The range stays the same here and only the caret moves, from its end to its start; that
    // alone counts as a change.
    m_text->Select(1, 1, 0, 0, 0);
    EXPECT_EQ(m_text->selectionChanges, 3);
    // The caret stands at {0, 0}, the start of the selection. GotoEnd keeps that start and carries
    // the end, with the caret, from {1, 1} to {1, 3}.
    m_text->GotoEnd();
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 0}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{1, 3}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{1, 3}));
}

TEST_F(SGuiTextTest, InsertTextSplitsAtLineFeeds) {
    const struct {
        const char* text;
        LineList lines;
        TEXTPOS caret;
    } cases[] = {
        {"x\ny", {"abx", "ycd"}, {1, 1}}, {"x\r\ny", {"abx", "ycd"}, {1, 1}},
        {"x\r", {"abx\rcd"}, {0, 4}}, // a lone CR stays
        {"\n", {"ab", "cd"}, {1, 0}},     {"1\n2\n3\n", {"ab1", "2", "3", "cd"}, {3, 0}},
        {"", {"abcd"}, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Load("abcd");
        m_text->Select(0, 2, -1, -1, -1);
        EXPECT_TRUE(m_text->InsertText(c.text));
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(m_text->GetCaret(), c.caret);
        // The arrays kept per line must grow with the lines; if one lagged behind, its entries
        // would belong to the wrong lines.
        EXPECT_EQ(m_text->markersA.GetCount(), m_text->GetLineCount());
        EXPECT_EQ(m_text->lineValues.GetCount(), m_text->GetLineCount());
        EXPECT_EQ(m_text->GetMaxLineWidth(), WalkWidest());
    }
}

TEST_F(SGuiTextTest, InsertTextReplacesTheSelection) {
    Load("abc\ndef\nghi");
    // The caret is given after the anchor in the text, yet the selected text reads forwards, with
    // CR LF between its lines.
    m_text->Select(2, 1, 0, 1, -1);
    EXPECT_STREQ(m_text->GetSelectedText().GetText(), "bc\r\ndef\r\ng");
    // The length is passed because the text holds a null byte. The caret ends at column 4: one
    // kept character plus three inserted.
    EXPECT_TRUE(m_text->InsertText(std::string("Z\0Y", 3).c_str(), 3));
    EXPECT_EQ(Lines(), (LineList{std::string("aZ\0Yhi", 6)}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{0, 4}));
}

TEST_F(SGuiTextTest, ASingleLineControlRefusesSeveralLinesBeforeTouchingTheSelection) {
    Load("HOME");
    m_text->SetStyle(SGuiText::kOptionSingleLine);
    m_text->Select(0, 4, 0, 1, -1);
    // The line feed would make a second line, so the call fails as a whole. The checks below show
    // that "OME" is neither deleted nor deselected, and the next insert can still replace it.
    EXPECT_FALSE(m_text->InsertText("ab\r\n"));
    EXPECT_EQ(Lines(), (LineList{"HOME"}));
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 1}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{0, 4}));
    EXPECT_TRUE(m_text->InsertText("x"));
    EXPECT_EQ(Lines(), (LineList{"Hx"}));
    EXPECT_EQ(m_text->InsertLine(5), 0);
    EXPECT_EQ(m_text->GetLineCount(), 1);
}

TEST_F(SGuiTextTest, AppendedLinesGoAfterTheTextWhateverTheSelection) {
    struct CASE {
        const char* name;
        const char* loaded; // null: never loaded
        std::vector<SString> lines;
        LineList expected;
    };
    const CASE cases[] = {
        {"never loaded", nullptr, {"a", "b"}, {"a", "b", ""}},
        {"nothing to add", nullptr, {}, {}},
        {"after a log", "one\n", {"two"}, {"one", "two", ""}},
        {"after an open line", "x\ny", {"z", ""}, {"x", "yz", "", ""}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the control back to the unloaded state, which the rows with a null text need and
        // which the previous case would otherwise spoil.
        m_text->Clear();
        if (c.loaded) {
            Load(c.loaded);
            // Selects the first character, so an append that went through the selection would
            // replace it and show up in the lines.
            m_text->Select(0, 0, 0, 1, -1);
        }
        // The first added line continues an open last line, and each added line is closed with a
        // break. So "x\ny" plus "z" and "" gives "x", "yz", "" and a final empty line.
        m_text->AppendLines(c.lines);
        EXPECT_EQ(Lines(), c.expected);
        // With no lines, last would be -1 and there would be no line to measure.
        if (c.expected.empty()) continue;
        const int last = m_text->GetLineCount() - 1;
        EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{last, m_text->GetLine(last).GetLength()}));
        EXPECT_FALSE(m_text->HasSelection());
    }
}

// A line too wide for the control is broken at spaces into lines the font draws
// within the view beside its bar; the words stay in order, and a continuation is
// indented past its line's leading spaces and bullet.
TEST_F(SGuiTextTest, ALineTooWideIsWrappedWithItsIndent) {
    std::string words;
    for (int i = 0; i < 40; i++)
        words += " word" + std::to_string(i);
    words.erase(0, 1);
    struct CASE {
        const char* name;
        std::string line;
        std::string hang; // how each continuation starts
    };
    const CASE cases[] = {
        {"plain", words, ""},
        {"indented", "   " + words, "   "},
        {"dash", "- " + words, "  "},
        {"bullet", " \x95 " + words, "   "},
    };
    // The width left for text once the bar has its share; no wrapped line may be drawn wider, in
    // pixels of the control's font.
    const int room = m_text->GetViewRect().w - m_text->barThickness;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SStringArray lines;
        m_text->WrapToWidth(SString(c.line.c_str())).SplitLines(&lines, /*skipEmpty=*/false);
        // At least two continuations are wanted, so that the indent is checked beyond the first
        // one.
        ASSERT_GT(lines.GetCount(), 2);
        std::string joined;
        for (int i = 0; i < lines.GetCount(); i++) {
            const std::string line = lines.GetAt(i).GetText();
            SCOPED_TRACE(line);
            EXPECT_LE(m_text->font->MeasureText(line.c_str(), -1).x, room);
            if (i == 0) {
                // Searching backwards from position 0 can match only there, so this tests that the
                // line starts with the original indent, bullet and first letter. For "- word0" the
                // prefix is "- w".
                EXPECT_EQ(line.rfind(c.line.substr(0, c.hang.size() + 1), 0), 0u);
            } else {
                EXPECT_EQ(line.substr(0, c.hang.size()), c.hang);
                // No further space may follow the indent: the space at which the line was broken
                // has to vanish, not move to the next line.
                EXPECT_NE(line[c.hang.size()], ' ');
            }
            // Strips the indent and bullet and puts one space back for each break. The result
            // equals words only if no word was lost, split, repeated or moved.
            joined += (i > 0 ? " " : "") + line.substr(line.find_first_not_of(" -\x95"));
        }
        EXPECT_EQ(joined, words);
    }
}

// Joined first, a list wrapped by hand flows again: a line indented to the words of
// a bulleted line above continues it; other lines stay apart.
TEST_F(SGuiTextTest, AListWrappedByHandFlowsAgain) {
    const char* text = "Title\r\n- one\r\n  more of one\r\n  - inner\r\n    more of inner\r\n"
                       "\r\n  apart\r\nplain\r\n  indented";
    // "more of one" starts at column 2, under the "o" of "- one", and "more of inner" at column 4,
    // under its own item, so both are joined. The empty line keeps "apart" separate, and "plain"
    // has no bullet for "indented" to hang from.
    EXPECT_STREQ(m_text->WrapToWidth(SString(text), /*joinBulletLines=*/true).GetText(),
                 "Title\r\n- one more of one\r\n  - inner more of inner\r\n\r\n  apart\r\n"
                 "plain\r\n  indented");
    EXPECT_STREQ(m_text->WrapToWidth(SString(text)).GetText(), text);
}

// A text that fits, or a control without a width, leaves the text as it was.
TEST_F(SGuiTextTest, ATextThatFitsIsNotWrapped) {
    for (const char* text : {"short\r\nlines\r\n", "a\rb", "\tx"}) {
        SCOPED_TRACE(text);
        EXPECT_STREQ(m_text->WrapToWidth(SString(text)).GetText(), text);
    }
    // Takes the laid-out size away and has the control adopt it, so there is no width to wrap to
    // and even 500 characters stay on one line.
    m_text->cell->laidOutSize = {};
    m_text->UpdateLayout();
    const std::string wide(500, 'x');
    EXPECT_EQ(m_text->WrapToWidth(SString(wide.c_str())).GetText(), wide);
}

TEST_F(SGuiTextTest, SingleLineOptionKeepsTheFirstLine) {
    Load("one\ntwo\nthree");
    // The selection and the snapshot both lie on lines that the option removes. The selection must
    // be brought back into the text, and the undo list emptied, since its lines no longer exist.
    m_text->Select(2, 3, 1, 0, -1);
    m_text->PushUndo(1, 2, 0);
    m_text->SetStyle(SGuiText::kOptionSingleLine);
    EXPECT_EQ(Lines(), (LineList{"one"}));
    EXPECT_TRUE(m_text->IsSelectionValid());
    EXPECT_EQ(m_text->GetUndoCount(), 0);
    EXPECT_EQ(m_text->markersB.GetCount(), 1);
}

TEST_F(SGuiTextTest, DeletingJoinsLinesAtTheirEdges) {
    const struct {
        const char* name;
        TEXTPOS caret;
        bool forward;
        bool changed;
        LineList lines;
        TEXTPOS after;
    } cases[] = {
        {"backspace inside", {1, 2}, false, true, {"ab", "c", "e", "f"}, {1, 1}},
        {"backspace at column 0", {3, 0}, false, true, {"ab", "cd", "ef"}, {2, 1}},
        {"backspace at the start", {0, 0}, false, false, {"ab", "cd", "e", "f"}, {0, 0}},
        {"delete inside", {0, 0}, true, true, {"b", "cd", "e", "f"}, {0, 0}},
        {"delete at a line end", {1, 2}, true, true, {"ab", "cde", "f"}, {1, 2}},
        {"delete at the end", {3, 1}, true, false, {"ab", "cd", "e", "f"}, {3, 1}},
    };
    // At column 0 Backspace joins the line to the one above, with the caret at the seam: "e" and
    // "f" give "ef" and {2, 1}. DeleteForward at a line end pulls the next line up and leaves the
    // caret alone. At the outer edges of the text both return false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("ab\ncd\ne\nf");
        m_text->Select(c.caret.line, c.caret.column, -1, -1, -1);
        EXPECT_EQ(c.forward ? m_text->DeleteForward() : m_text->Backspace(), c.changed);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(m_text->GetCaret(), c.after);
    }
    Load("abc\ndef\nghi");
    m_text->Select(0, 1, 2, 2, -1);
    // With a selection, Backspace deletes just that: the "a" before it meets the "i" after it.
    EXPECT_TRUE(m_text->Backspace());
    EXPECT_EQ(Lines(), (LineList{"ai"}));
    // Takes the caret away; without one, each of the three edits returns false and leaves the text
    // alone.
    m_text->Select(-1, -1, -1, -1, -1);
    EXPECT_FALSE(m_text->Backspace());
    EXPECT_FALSE(m_text->DeleteForward());
    EXPECT_FALSE(m_text->InsertText("x"));
    EXPECT_EQ(Lines(), (LineList{"ai"}));
}

TEST_F(SGuiTextTest, WordBoundsTakeABlankAfterAWord) {
    Load("foo  bar(x_1)\n\n\t\tz");
    const struct {
        int line, column, start, end;
    } cases[] = {
        {0, 0, 0, 3},  {0, 2, 0, 3},    {0, 3, 0, 3}, {0, 4, 3, 5}, {0, 5, 5, 8}, {0, 8, 8, 9},
        {0, 9, 9, 12}, {0, 99, 12, 13}, {1, 0, 0, 0}, {2, 1, 0, 2}, {2, 2, 2, 3},
    };
    // A column just behind a word still takes the word if a blank follows: column 3 gives "foo".
    // At column 8 a bracket follows "bar", so the bracket itself is taken. Runs of blanks form one
    // range, as 3 to 5 does, column 99 clamps to the last character, and an empty line gives an
    // empty range.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "," << c.column);
        int start = -1, end = -1;
        EXPECT_TRUE(m_text->GetWordBounds(c.line, c.column, start, end));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    m_text->Select(0, 6, -1, -1, -1);
    int line = 0, start = 0;
    EXPECT_STREQ(m_text->GetWordAtCaret(line, start).GetText(), "bar");
    EXPECT_EQ(line, 0);
    EXPECT_EQ(start, 5);
    m_text->Select(1, 0, -1, -1, -1);
    EXPECT_STREQ(m_text->GetWordAtCaret(line, start).GetText(), "");
    // Both outputs still held 0 and 5 from the call before, so this shows that they are reset when
    // no word is found.
    EXPECT_EQ(line, -1);
    EXPECT_EQ(start, -1);
}

TEST_F(SGuiTextTest, WordsAreListedOnceInTheirLetterCase) {
    EXPECT_TRUE(m_text->AddWord("if", 0x112233));
    EXPECT_TRUE(m_text->AddWord("If", SGuiBase::kNoColor));
    EXPECT_TRUE(m_text->AddWord("else_2", 0x445566));
    // A word already listed is refused and keeps its first colour, 0x112233, which the loop below
    // checks.
    EXPECT_FALSE(m_text->AddWord("if", 0x000001));
    EXPECT_FALSE(m_text->AddWord("a-b", 0x000001));
    EXPECT_FALSE(m_text->AddWord("", 0x000001));
    EXPECT_FALSE(m_text->AddWord(nullptr, 0x000001));
    ASSERT_EQ(m_text->words.GetCount(), 3);
    EXPECT_EQ(m_text->wordColors.GetCount(), 3);
    EXPECT_EQ(m_text->wordBold.GetCount(), 3);
    for (int i = 0; i < 3; i++) {
        const SString& word = m_text->words.GetAt(i);
        SCOPED_TRACE(word.GetText());
        // Expected colours are looked up by word, as the list is kept in Compare order, not in
        // order of adding. Colours and bold flags must be moved along with their words. "If" was
        // added with kNoColor and so takes the control's word colour.
        const uint32_t expected = word.Equals("if")   ? 0x112233u
                                  : word.Equals("If") ? m_text->colors[SGuiText::kColorWord]
                                                      : 0x445566u;
        EXPECT_EQ(m_text->wordColors[i], expected);
        EXPECT_FALSE(m_text->wordBold[i]);
        if (i > 0) {
            EXPECT_LT(m_text->words.GetAt(i - 1).Compare(word), 0);
        }
    }
    m_text->SetPrefixColor('#', 0x4AA657);
    m_text->SetPrefixColor('@', 0x010203);
    // Setting a known prefix again replaces its colour in place: the count stays 2 and '#' keeps
    // index 0.
    m_text->SetPrefixColor('#', 0x0000FF);
    ASSERT_EQ(m_text->prefixCharacters.GetCount(), 2);
    EXPECT_EQ(m_text->prefixColors[0], 0x0000FFu);
    m_text->ClearPrefixColors();
    EXPECT_EQ(m_text->prefixColors.GetCount(), 0);
}

TEST_F(SGuiTextTest, CommentingGoesAfterTheLeadingTabs) {
    Load("\tx\n  y\n\t \n//z\n \t// w");
    // The marker goes behind leading tabs but before leading spaces, so "  y" becomes "//  y".
    EXPECT_TRUE(m_text->CommentLineRange(/*add=*/true, 0, 1));
    EXPECT_EQ(Lines(), (LineList{"\t//x", "//  y", "\t ", "//z", " \t// w"}));
    // An end of -1 means the last line. Removal looks past both spaces and tabs, so the marker in
    // " \t// w" is found too, and lines without one stay as they are.
    EXPECT_TRUE(m_text->CommentLineRange(/*add=*/false, 0, -1));
    EXPECT_EQ(Lines(), (LineList{"\tx", "  y", "\t ", "z", " \t w"}));
    EXPECT_FALSE(m_text->CommentLineRange(true, 3, 2));
    EXPECT_FALSE(m_text->CommentLineRange(true, -1, 2));
}

TEST_F(SGuiTextTest, CommentingMovesTheSelectionWithTheText) {
    Load("\tabc\n\tdef");
    m_text->Select(0, 3, 1, 0, -1);
    // The marker goes in at column 1, so an end at column 3 moves to 5, while the end at column 0
    // lies before it and stays.
    m_text->CommentLineRange(true, 0, 1);
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 5}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{1, 0}));
    m_text->Select(0, 4, 1, 5, -1);
    // Removing the two characters shifts both ends back by 2, from 4 to 2 and from 5 to 3.
    m_text->CommentLineRange(false, 0, 1);
    EXPECT_EQ(Lines(), (LineList{"\tabc", "\tdef"}));
    EXPECT_EQ(m_text->GetSelectionStart(), (TEXTPOS{0, 2}));
    EXPECT_EQ(m_text->GetSelectionEnd(), (TEXTPOS{1, 3}));
}

TEST_F(SGuiTextTest, PopUndoRestoresTheLinesAndTheCaret) {
    Load("one\ntwo\nthree");
    m_text->Select(1, 1, -1, -1, -1);
    m_text->PushUndo(1, 1, 2);
    m_text->InsertText("X\nY\nZ");
    EXPECT_EQ(Lines(), (LineList{"one", "tX", "Y", "Zwo", "three"}));
    EXPECT_TRUE(m_text->PopUndo());
    EXPECT_EQ(Lines(), (LineList{"one", "two", "three"}));
    EXPECT_EQ(m_text->GetCaret(), (TEXTPOS{1, 1}));
    EXPECT_EQ(m_text->GetMaxLineWidth(), WalkWidest());
    EXPECT_FALSE(m_text->PopUndo());
}

TEST_F(SGuiTextTest, TheUndoListKeepsTheNewestSnapshots) {
    Load("0");
    for (int i = 0; i < 257; i++) {
        m_text->PushUndo(0, 1, 0);
        m_text->SetText(std::to_string(i + 1).c_str());
    }
    EXPECT_EQ(m_text->GetUndoCount(), 0); // loading forgets the list
    Load("0");
    for (int i = 0; i < 257; i++) {
        m_text->PushUndo(0, 1, 0);
        // Column 99 clamps to the line end, so the whole number is selected and replaced. Editing,
        // unlike SetText, keeps the undo list.
        m_text->Select(0, 0, 0, 99, -1);
        m_text->InsertText(std::to_string(i + 1).c_str());
    }
    EXPECT_EQ(m_text->GetUndoCount(), 256);
    while (m_text->PopUndo()) {
    }
    // The first snapshot, of "0", went out with the 257th.
    EXPECT_EQ(Lines(), (LineList{"1"}));
}

TEST_F(SGuiTextTest, TheWidestWidthFollowsEveryEdit) {
    Load("a\tb\nlonger line\n\t\tx\nshort");
    m_text->tabWidth = 4;
    const struct {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers; they get the
        // control as an argument.
        void (*edit)(SGuiText&);
    } edits[] = {
        {"widen a short line",
         [](SGuiText& t) {
             // "short" grows from 5 to 20 columns and overtakes "longer line" with its 11. The
             // next edit removes exactly these 20, so the maximum has to be found again among the
             // other lines.
             t.Select(3, 5, -1, -1, -1);
             t.InsertText("---------------");
         }},
        {"narrow the widest",
         [](SGuiText& t) {
             t.Select(3, 0, 3, 20, -1);
             t.DeleteSelection();
         }},
        {"join two lines",
         [](SGuiText& t) {
             t.Select(1, 0, -1, -1, -1);
             t.Backspace();
         }},
        {"split a line",
         [](SGuiText& t) {
             t.Select(0, 3, -1, -1, -1);
             t.InsertText("\n\n");
         }},
        {"remove lines",
         [](SGuiText& t) {
             t.RemoveLine(0);
             t.RemoveLine(0);
         }},
        {"comment", [](SGuiText& t) { t.CommentLineRange(true, 0, -1); }},
        {"uncomment", [](SGuiText& t) { t.CommentLineRange(false, 0, -1); }},
        {"tab stop change", [](SGuiText& t) { t.tabWidth = 8; }},
        {"undo",
         [](SGuiText& t) {
             t.PushUndo(0, 1, 0);
             t.Select(0, 0, -1, -1, -1);
             t.InsertText("\t\t\t\t\t\t");
             t.PopUndo();
         }},
        {"insert empty lines",
         [](SGuiText& t) {
             t.InsertLine(0);
             t.InsertLine(-1);
         }},
    };
    // The order matters: columns and line numbers in each edit fit the text left by the ones
    // before it.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        e.edit(*m_text);
        EXPECT_EQ(m_text->GetMaxLineWidth(), WalkWidest());
    }
}

} // namespace
