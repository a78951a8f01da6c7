#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "graphics/Forward.h"
#include "gui/core/Forward.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/Forward.h"
#include "gui/text/Forward.h"
#include "gui/text/TEXTPOS.h"

// The framework's text control. With creation style bit 0x1 it is a multi-line
// text and code editor (caret, selection, undo, gutter with line numbers and
// markers, syntax colouring, the edit shortcuts); without it a label that draws
// its whole text as one block. The text is held as lines without their breaks;
// a position is a line index and a byte column. Data operations never repaint:
// the owner invalidates the control afterwards.
class SGuiText : public SGuiBase {
public:
    class _SGuiBox;
    class _SCompletion;

    static constexpr uint32_t kTypeCode = 0x545854; // "TXT"
    // Creation style bits.
    static constexpr uint64_t kStyleEditor = 0x1;
    // Plain mode: a size grip in the corner; with kStyleShaded the grey label colours.
    static constexpr uint64_t kStyleSizeGrip = 0x2;
    static constexpr uint64_t kStyleShaded = 0x4;

    // Option bits.
    static constexpr uint64_t kOptionBold = 0x1; // plain mode
    static constexpr uint64_t kOptionReadOnly = 0x2;
    static constexpr uint64_t kOptionSingleLine = 0x4;
    static constexpr uint64_t kOptionWordWrap = 0x8; // plain mode
    static constexpr uint64_t kOptionAutoIndent = 0x10;
    static constexpr uint64_t kOptionBreakTag = 0x20; // Ctrl+Enter inserts "<br>"
    static constexpr uint64_t kOptionLineNumbers = 0x40;
    static constexpr uint64_t kOptionComments = 0x80;
    static constexpr uint64_t kOptionStrings = 0x100;
    static constexpr uint64_t kOptionConstants = 0x200;
    static constexpr uint64_t kOptionNoEditKeys = 0x400;
    static constexpr uint64_t kOptionIntegers = 0x800; // with kOptionNoEditKeys
    static constexpr uint64_t kOptionNumbers = 0x1000; // with kOptionNoEditKeys
    static constexpr uint64_t kOptionInputOff = 0x2000;
    static constexpr uint64_t kOptionMasked = 0x4000;
    static constexpr uint64_t kOptionUpperCase = 0x8000;
    static constexpr uint64_t kOptionLowerCase = 0x10000;
    static constexpr uint64_t kOptionIdentifier = 0x20000;
    static constexpr uint64_t kOptionOwnerBackground = 0x100000000;
    static constexpr uint64_t kDefaultOptions = kOptionAutoIndent;

    // Notifications the control sends.
    static constexpr uint32_t kNotifyChanged = 4028;
    static constexpr uint32_t kNotifyCompletion = 4029;       // wParam: the trigger character
    static constexpr uint32_t kNotifyCompletionChosen = 4030; // sent by the completion popup
    static constexpr uint32_t kNotifyCharComing = 4031;       // non-zero drops the character
    static constexpr uint32_t kNotifyBackground = 4032;       // wParam SGpu*, lParam REC2*

    // Items of the editor's context menu.
    static constexpr uint32_t kMenuUndo = 1000;
    static constexpr uint32_t kMenuCut = 1001;
    static constexpr uint32_t kMenuCopy = 1002;
    static constexpr uint32_t kMenuPaste = 1003;
    static constexpr uint32_t kMenuDelete = 1004;
    static constexpr uint32_t kMenuSelectAll = 1005;

    // The colour slots; kNoColor in a slot falls back as the slot's use says.
    enum ColorSlot {
        kColorSelection,
        kColorSelectionUnfocused,
        kColorCurrentLine,
        kColorHighlight, // for owners; the control does not draw it
        kColorReadOnly,
        kColorDisabled,
        kColorGutter,
        kColorGutterPastEnd,
        kColorMarkerA,
        kColorMarkerB,
        kColorWord,
        kColorString,
        kColorConstant,
        kColorComment,
        kColorLineNumber,
        kColorLineNumberMarked,
        kColorDisabledText,
        kColorCount
    };
    enum MarginSide { kMarginLeft, kMarginTop, kMarginRight, kMarginBottom, kMarginCount };
    enum Marker { kMarkerA, kMarkerB, kMarkerCount };

    static constexpr int kDefaultTabWidth = 4;
    static constexpr int kDefaultUndoDepth = 256;
    static constexpr int kDefaultScrollStep = 5;
    // Scroll requests served at the next drawing.
    static constexpr int kScrollNone = 0;
    static constexpr int kScrollToCaret = 1;
    static constexpr int kScrollCentreCaret = 3;

    SGuiText();
    ~SGuiText() override;

    // Construction and set-up.
    void GetType(SString& type) const override;
    bool Create(uint64_t styleWord) override;
    void ResetDefaults();
    // Keeps only the first line with kOptionSingleLine, then stores the options.
    void SetStyle(uint64_t optionWord) override;
    bool IsEditor() const { return (style & kStyleEditor) != 0; }
    // An editor that takes input is a stop; a one-line one passes Tab on, unless
    // its completion list shows, where Tab takes the word.
    bool IsTabStop() const override;
    bool PassesTab() const override;

    // Text in and out. Loading ends with the caret at (0, 0); line breaks are LF
    // or CR LF, a lone CR stays in its line. GetText joins the lines with CR LF.
    void SetText(const char* newText) override;
    bool LoadFromString(const char* newText);
    bool LoadFromStream(SStream* stream);
    void GetText(SString& out) const override;
    bool HasText() const override;
    // One empty line, loaded.
    void Reset();
    // No lines, not loaded, no undo; nothing while not loaded.
    void Clear() override;
    bool IsLoaded() const { return m_loaded; }
    int GetLineCount() const { return int(m_lines.size()); }
    // The text of a line; empty outside the lines.
    const SString& GetLine(int index) const;

    // Caret and selection. Select clamps into the text; mode 0 puts the caret on
    // the start of the selection, 1 on its end, -1 where the caret was given.
    void Select(int caretLine, int caretColumn, int anchorLine, int anchorColumn, int mode);
    virtual void SetSelectionNotify(int caretLine, int caretColumn, int anchorLine,
                                    int anchorColumn, int mode, bool centre);
    bool IsSelectionValid() const;
    // All selected, the caret at the end; no repaint.
    void GotoEnd();
    // Each line with a line break at the end of the text, the caret after it, and
    // a repaint of the window while the control shows: the log of a console. A line
    // wider than the control is wrapped as WrapToWidth does.
    void AppendLines(const std::vector<SString>& lines);
    // The text with each line too wide for the control broken at spaces, clear of
    // the vertical bar the control may show; a continuation is indented to where
    // its line's words start, past a leading "- " or bullet. With joinBulletLines,
    // the lines that continue a bulleted line (indented to its words) are first
    // joined to it, so that a list wrapped by hand flows again. Unchanged while the
    // control has no width.
    SString WrapToWidth(const SString& text, bool joinBulletLines = false) const;
    TEXTPOS GetSelectionStart() const { return m_start; }
    TEXTPOS GetSelectionEnd() const { return m_end; }
    bool HasSelection() const { return m_end.IsValid(); }
    bool HasCaret() const { return m_start.IsValid(); }
    bool IsCaretAtStart() const { return m_caretAtStart; }
    TEXTPOS GetCaret() const;
    // The other end of the selection; the caret without one.
    TEXTPOS GetAnchor() const;
    // The word around the caret and its line and start column; empty and -1s
    // without a caret or a word.
    SString GetWordAtCaret(int& line, int& startColumn) const;
    // The bounds of the word, blank run or single character at the column; a
    // bound given other than -1 is kept. The end is exclusive.
    bool GetWordBounds(int line, int column, int& start, int& end) const;
    SString GetSelectedText() const;

    // Editing primitives: no undo, notification or repaint. Each answers whether
    // the text changed. Line indexes name existing lines.
    // The new empty line, or with kOptionSingleLine the first line.
    int InsertLine(int index);
    void RemoveLine(int index);
    // Replaces the selection by the text at the caret; length -1 reads to the
    // zero byte. A text of several lines is refused in single-line mode.
    bool InsertText(const char* text, int length = -1);
    bool DeleteSelection();
    bool Backspace();
    bool DeleteForward();
    // Adds or removes "//" after the leading tabs of the non-blank lines; a
    // negative last means the last line.
    bool CommentLineRange(bool add, int first, int last);

    // Commands, with undo and notifications.
    void Undo() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void SelectAll() override;
    void Escape() override;
    virtual void ReplaceSelection(const char* text, int length = -1);
    virtual void CommentLines();
    virtual void UncommentLines();
    // The selected text (its first 256 characters) as the initial search text.
    void Find() override;
    void Replace() override;
    void Goto() override;

    // Find, replace and go-to. The find box and the replace box are modeless and
    // owned, one at a time; the search runs forward from the selection over each
    // line on its own and wraps around once.
    void ShowFindBox(const char* initialText);
    void ShowReplaceBox(const char* initialText);
    void ShowGotoBox();
    // True when a match was found and selected, the caret after it.
    bool FindNext(bool fromSelectionStart);
    // Replaces the next match at or after the selection's start; true when it did.
    bool ReplaceNext();
    // The find or replace box (an SGuiBox), or null.
    SGui* GetFindBox() const;

    // Completion: a popup of candidate words under the caret, shown without
    // taking the focus; typed word characters narrow the choice.
    bool ShowCompletion(const SStringArray* candidates, int index, const SArray<int>* values,
                        intptr_t data);
    // Drops the popup and asks the owner (4029).
    void RequestCompletion(int character);
    bool UpdateCompletion();
    bool IsCompletionVisible() const;
    // The popup window and its word list; null without a popup.
    SGui* GetCompletionWindow() const;
    SGuiList* GetCompletionList() const;

    // Undo snapshots: the lines a coming change touches and how many lines it
    // adds after the first; PopUndo restores the newest.
    void PushUndo(int first, int count, int added);
    bool PopUndo();
    int GetUndoCount() const { return int(m_undo.size()); }

    // Colouring tables. Words are kept in the case-sensitive text order; a word
    // is letters, digits and '_'.
    bool AddWord(const char* word, uint32_t color);
    void SetPrefixColor(char character, uint32_t color);
    void ClearPrefixColors();

    // Geometry: visual columns expand tabs to the next tab stop.
    void UpdateLayout();
    VEC2 PositionToPoint(int line, int column) const;
    // The position under a point of the text rectangle, (-1, -1) outside it.
    TEXTPOS PointToPosition(int x, int y) const;
    // The visible row and visual column of a position; -1s and false for no
    // position.
    bool PositionToCell(int line, int column, int& row, int& visualColumn) const;
    int GetMaxLineWidth();
    // Whole columns the text rectangle shows, at least 1.
    int GetVisibleColumns() const;
    int GetVisualColumn(int line, int column) const;
    void ScrollToLine(int line);
    void ResetScroll();
    void UpdateCaret();

    // Drawing.
    void Draw(SGpu* gpu, const REC2& view) override;
    uint32_t DrawBackground(SGpu* gpu, const REC2& rect);
    void DrawLines(SGpu* gpu);
    void DrawRow(SGpu* gpu, int row);
    void DrawPlaceholder(SGpu* gpu);
    // Draws one run of a line at x, advancing the visual column by its width;
    // the word and prefix indexes are -1 for none.
    virtual void DrawToken(SGpu* gpu, const char* run, int length, float x, int rowY,
                           int& visualColumn, bool inString, bool inComment, int wordIndex,
                           int prefixIndex);
    // The colour a run is drawn in, and whether in the bold font.
    uint32_t GetTokenColor(const char* run, int length, bool inString, bool inComment,
                           int wordIndex, int prefixIndex, bool& bold) const;

    // Events.
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    // Hooks for subclasses.
    // First for every key down of an editor; false drops the key.
    virtual bool OnKeyFilter(int key, bool shift, bool ctrl);
    // After every key down that passed the filter, handled or not.
    virtual void OnKey(int key, bool shift, bool ctrl);
    // For every typed character that passed the options; false drops it.
    virtual bool OnCharFilter(int character);
    // After a typed character was inserted; 13 after Enter.
    virtual void OnCharTyped(int character);
    virtual void OnSelectionChanged();
    // Before the context menu opens at the screen point; false keeps it closed.
    virtual bool OnContextMenu(int screenX, int screenY);
    // Non-zero leaves a listed word uncoloured.
    virtual int SkipWordColor(int wordIndex, int line, int columnBefore, int columnAfter);

    // The editor's context menu, made with the window as its owner when it
    // first opens; null before.
    SGuiMenu* GetContextMenu() const { return m_contextMenu.get(); }

    // Layout of the editor, control coordinates.
    REC2 textRect;
    REC2 gutterRect;
    int margins[kMarginCount] = {};
    int tabWidth = kDefaultTabWidth;
    int minGutterWidth = 0;
    uint32_t colors[kColorCount] = {};
    // Drawn in the gutter of marked lines; made by the window's drawing context,
    // released through it.
    SSurface* markerImages[kMarkerCount] = {};
    bool crossed = false;
    // The effect the picture is drawn through; the owner keeps it.
    SShader* drawingEffect = nullptr;
    SString auxiliary;
    // Shown in the disabled-text colour while the editor holds no text.
    SString placeholder;
    int scrollRequest = kScrollNone;
    // One entry per line each.
    SArray<bool> markersA;
    SArray<bool> markersB;
    SArray<int> lineValues;
    // Coloured words, sorted, with their colours and bold flags at the same index.
    SStringArray words;
    SArray<uint32_t> wordColors;
    SArray<bool> wordBold;
    // Characters that start a prefix-coloured token, and their colours.
    SArray<char> prefixCharacters;
    SArray<uint32_t> prefixColors;
    // Typed characters that ask the owner for completion (4029).
    SArray<char> completionTriggers;
    // Characters that keep a completion going.
    SArray<char> wordCharacters;
    int undoDepth = kDefaultUndoDepth;
    // The last search, its replacement and whether case counts; F3 goes on with them.
    SString findText;
    SString replaceText;
    bool findMatchCase = false;

protected:
    // Input (editor mode).
    void OnKeyDown(int key);
    void OnChar(int character);
    void OnLeftDown(VEC2 point);
    // Places the caret at the point, then with drag follows the held button.
    bool ClickText(VEC2 point, bool drag);
    void OnDoubleClick(VEC2 point);
    void OnRightButton(VEC2 point, bool click);
    // Opens the context menu at a screen point, making it the first time.
    void ShowContextMenu(SGui* window, VEC2 screen);
    // The position n characters on (back for negative n); a line break counts one.
    TEXTPOS OffsetPosition(TEXTPOS position, int n) const;

private:
    struct _SUndo;

    void OpenFindBox(bool replacing, const char* initialText);
    // Popups: the find box only, or every popup and box.
    void DestroyPopups(bool findBoxOnly);
    void DestroyCompletion();
    // Hides a visible popup.
    void CloseCompletion();
    // A key while the completion popup shows; true when the popup took it.
    bool OnCompletionKey(int key);
    // Accepts the chosen word, or closes the popup without one.
    void AcceptOrCloseCompletion();
    // Whether a match of the find text starts at the column of the line.
    bool MatchesAt(const SString& line, int column) const;

    // The fonts text is drawn with: the control's, else its own; the bold font
    // falls back to the normal one. The metrics are 0 without a font.
    SFont* GetNormalFont();
    SFont* GetBoldFont();
    float GetCharWidth() const;
    float GetLineHeight() const;
    // Whole rows the text rectangle shows, at least 1.
    int GetVisibleRows() const;
    int GetTabStop() const { return tabWidth > 0 ? tabWidth : 1; }
    // How far a visual column lies past its tab stop.
    int ToTabStop(int column) const;
    // The visual column after the bytes, starting at a visual column.
    int AdvanceColumn(const char* text, int length, int column) const;
    // The column of the first character whose visual end passes visual column v.
    int ColumnAtVisual(int line, int visual) const;
    // The selection's first and last lines; the caret's line twice without one.
    int GetFirstSelectedLine() const;
    int GetLastSelectedLine() const;

    // Line storage; every change of a line's text goes through these, which keep
    // the widest width and the per-line arrays in step.
    void SetLineText(int index, SString text);
    void InsertLines(int index, int count);
    void RemoveLines(int index, int count);
    // Deletes every line with its per-line entries.
    void DropLines();
    bool IsWidestKnown() const { return m_widestTabStop == GetTabStop(); }
    // Widths of -1 stand for a line that is not there.
    void NoteWidthChange(int oldWidth, int newWidth);
    // Visual widths of a line and of a text.
    int GetLineWidth(int index) const;
    int GetTextWidth(const SString& text) const;
    // A line's bytes wherever they are; none outside the lines.
    std::string_view GetLineBytes(int index) const;
    // Loading: the stream's bytes into the block, then the lines out of it.
    void ReadLoadedBytes(SStream* stream);
    void SplitLoadedBytes();
    // Lays out again when the digits of the line count changed with line numbers.
    void CheckLineNumberWidth(int oldCount);
    // Clamps the stored selection into the text, keeping its ends.
    void ClampSelection();

    // Commands' shared steps.
    bool IsReadOnly() const;
    void PushSelectionUndo(int added);
    void DropNewestUndo();
    // Notifications 4028, then 3001 to the owner only.
    void ReportChange();
    // The change reported, the caret brought into view and the window repainted.
    void ReportEdit();
    void RequestScroll(int request);
    void Repaint();
    void CommentSelectedLines(bool add);

    // Keys; each answers whether it acted.
    void MoveVertically(int key, bool shift);
    void MoveLeftRight(bool right, bool shift, bool ctrl);
    void MoveHome(bool shift, bool ctrl);
    void MoveEnd(bool shift, bool ctrl);
    void ScrollByStep(bool down);
    bool PressBackspace();
    bool PressTab(bool shift, bool ctrl);
    void PressEnter(bool shift, bool ctrl);
    void TypeEnter();
    // A typed character after the option filters; -1 when it is dropped.
    int FilterChar(int character);

    // Drag loops: they poll the held button and the pointer, pumping the
    // display's events between passes.
    void DragGutter(int firstLine);
    void DragText(TEXTPOS anchor, TEXTPOS clicked);
    // Scrolls at the speed for a pointer above or below the text over the
    // elapsed milliseconds; the first visible line above, the line past the
    // last visible row below.
    int ScrollVertically(float& lines, int pointerY, uint32_t elapsed, bool& scrolled);
    // The position under a point in the text rectangle, past a tab when the
    // point lies right of the tab's middle.
    TEXTPOS PositionNear(int x, int y) const;

    // Drawing.
    void DrawPlain(SGpu* gpu, const REC2& rect);
    void DrawSizeGrip(SGpu* gpu, const REC2& rect);
    // Rows drawn, the last one maybe in part.
    int GetDrawnRows() const;
    void DrawSelectionBand(SGpu* gpu, int line, int y);
    // Cuts the line into runs by the colouring rules and draws each.
    void DrawColoredLine(SGpu* gpu, int line, int rowY);
    // Content and view sizes from the text, laying out again when a scroll bar
    // came or went; true when they changed.
    bool UpdateContentSize();
    // Event 2040: the layout, the content and the view from scratch.
    void OnLaidOut();

    // A line: its own text, held apart, or, until it is first asked for, its
    // bytes in the block of loaded bytes, so that a long text loads without a
    // string a line and its table stays small: most lines are never edited.
    struct LINE {
        std::unique_ptr<SString> text; // none while the line is in the block, or empty
        int offset = -1;               // in the block; -1 once the line left it
        int length = 0;
    };
    mutable std::vector<LINE> m_lines;
    std::unique_ptr<char[]> m_loadedBytes;
    int m_loadedSize = 0;
    TEXTPOS m_start;
    TEXTPOS m_end;
    bool m_caretAtStart = true;
    bool m_loaded = false;
    std::vector<std::unique_ptr<_SUndo>> m_undo;
    std::unique_ptr<SGuiMenu> m_contextMenu;
    // The widest line's visual width and how many lines have it, as of the tab
    // stop they were measured with; a stop of 0 means measure again.
    int m_widest = 0;
    int m_widestCount = 0;
    int m_widestTabStop = 0;
    // The background colour of the last drawing.
    uint32_t m_background = 0;
    // The boxes are made by the library of boxes (TextBoxes.h): the find box is a
    // _SGuiBox, the go-to box an SGuiBox.
    std::unique_ptr<SGui> m_findBox;
    // A box dropped while its command ran, kept hidden until that returns.
    std::unique_ptr<SGui> m_droppedFindBox;
    bool m_inFindCommand = false;
    std::unique_ptr<SGui> m_gotoBox;
    std::unique_ptr<_SCompletion> m_completion;
    // A popup dropped while it told the owner of its choice, kept until that returns.
    std::unique_ptr<_SCompletion> m_droppedCompletion;
    bool m_inCompletionAccept = false;
    // Counts the popups made, so that an accepting popup sees its replacement.
    uint64_t m_completionSerial = 0;
};
