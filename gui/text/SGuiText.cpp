/*
 * Stores the lines of a text control and carries out selection, editing, undo and word colouring
 * on them. A load keeps the whole text in one block, and a line gets a string of its own when
 * GetLine first asks for it or SetLineText changes it. Edits go through SetLineText, InsertLines
 * and RemoveLines, which keep the markers, line values and widest-line count in step; Select then
 * places the caret and CheckLineNumberWidth refreshes the layout where needed. The editing methods
 * take no undo snapshot themselves, so PushUndo has to run before them.
 */
#include "gui/text/SGuiText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "core/base/Characters.h"
#include "core/io/SMem.h"
#include "core/text/STextState.h"
#include "graphics/SGpu.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiMenu.h"
#include "gui/text/SGuiTextPopups.h"
#include "platform/Heap.h"

namespace {

// An entry's place is its meaning: the table is copied whole into colors, which is read by the
// kColor constants, so its order must match theirs.
constexpr uint32_t kDefaultColors[SGuiText::kColorCount] = {
    0x91603D, // selection, focused
    0x303030, // selection, unfocused
    0x3D372B, // current line
    0x3D372B, // highlight fill
    0x303030, // read-only background
    0x303030, // disabled background
    0x303030, // gutter
    0x303030, // gutter past the end
    0x303080, // marker A fill
    0x2E2920, // marker B fill
    0xD69C56, // word default
    0x89D0D1, // string
    0xC563BD, // constant
    0x606060, // comment
    0x606060, // line number
    0x606060, // line number, marked
    0x707070, // disabled text
};

constexpr uint32_t kEditorBackground = 0x25201C;
constexpr uint32_t kEditorTextColor = 0xC0C0C0;
constexpr uint32_t kEditorShortcuts = 0x3FF;
// Labels: margins, alignment and the colours chosen by the creation style.
constexpr int kLabelMargin = 2;
constexpr uint32_t kLabelAlignment = SFont::kAlignMiddle;
constexpr uint32_t kShadedBackground = 0x282828;
constexpr uint32_t kGripBackground = 0x101010;
constexpr uint32_t kDimTextColor = 0x606060;
constexpr uint32_t kShadedTextColor = 0x808080;

// The room for a stream that holds more than it said grows by at least this.
constexpr int kLoadBlock = 1 << 20;
// The length below must stay equal to the length of this mark, since both the insertion and the
// comparison in CommentLineRange rely on it.
constexpr const char* kCommentMark = "//";
constexpr int kCommentLength = 2;

// The bytes of a line that holds none: its start is still a place in memory.
constexpr std::string_view kEmptyLine = "";

// Line feeds are counted in byte counters a block at a time: counting straight
// into a wide total widens every byte and runs at a fraction of the speed.
size_t CountFeeds(const char* at, const char* end) {
    constexpr size_t kBlock = 255; // the most a byte counter holds
    size_t total = 0;
    while (at < end) {
        const size_t length = std::min(size_t(end - at), kBlock);
        uint8_t found = 0;
        for (size_t i = 0; i < length; i++)
            found += at[i] == '\n';
        // 600 bytes go in blocks of 255, 255 and 90. A block of nothing but feeds brings found to
        // 255; one more would wrap it to 0.
        total += found;
        at += length;
    }
    return total;
}

// Word characters of word bounds: digits, letters of the code page and '_'.
bool IsBoundsWordChar(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

int CountDigits(int n) {
    // Zero counts as one digit; 9 gives 1 and 10 gives 2.
    int digits = 1;
    for (; n >= 10; n /= 10)
        digits++;
    return digits;
}

int CountLeadingTabs(const SString& line) {
    int n = 0;
    while (n < line.GetLength() && line.GetText()[n] == '\t')
        n++;
    return n;
}

int CountLeadingBlanks(const SString& line) {
    int n = 0;
    while (n < line.GetLength() && IsBlank(line.GetText()[n]))
        n++;
    return n;
}

// The bytes of a text, zero bytes included.
SString Bytes(const char* text, int length) {
    SString result;
    result.SetN(length > 0 ? text : "", length);
    return result;
}

// The line with count bytes at index replaced by the inserted bytes.
SString Splice(const SString& line, int index, int count, const char* insert, int insertLength) {
    // The caller guarantees that index and count lie within the line; nothing is checked here.
    // "abcdef" with index 2, count 3 and "XY" gives "abXYf", of length 6 - 3 + 2 = 5. The result
    // has its own buffer, so the line may be the one about to be replaced.
    const int length = line.GetLength();
    SString result;
    result.Resize(length - count + insertLength, /*keep=*/false);
    char* out = result.GetBuffer();
    std::memcpy(out, line.GetText(), size_t(index));
    if (insertLength > 0) std::memcpy(out + index, insert, size_t(insertLength));
    std::memcpy(out + index + insertLength, line.GetText() + index + count,
                size_t(length - index - count));
    return result;
}

} // namespace

// What PopUndo needs to reverse one change: count lines from first stood there before, and 1 +
// added lines stand there after. Only text and caret are kept, not markers or line values.
struct SGuiText::_SUndo {
    SStringArray lines; // copies of the lines the change touches
    int first = 0;
    int count = 0;
    int added = 0; // lines the change adds after the first
    TEXTPOS caret; // before the change
};

SGuiText::SGuiText() {
    typeCode = kTypeCode;
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors);
    completionTriggers.Add('.');
    wordCharacters.Add('_');
    for (char c = 'A'; c <= 'Z'; c++)
        wordCharacters.Add(c);
    for (char c = 'a'; c <= 'z'; c++)
        wordCharacters.Add(c);
    for (char c = '0'; c <= '9'; c++)
        wordCharacters.Add(c);
}

SGuiText::~SGuiText() {
    DestroyPopups(/*findBoxOnly=*/false);
    if (SGpu* gpu = GetGpu())
        for (SSurface*& image : markerImages)
            gpu->ReleaseSurface(image);
}

void SGuiText::GetType(SString& type) const {
    type = "Text";
}

bool SGuiText::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    // Runs before the label settings below because it sets margins and alignment to zero. It loads
    // no text either: a new control has no lines until SetText or Reset provides the first.
    ResetDefaults();
    if (IsEditor()) {
        shortcutMask = kEditorShortcuts;
        return true;
    }
    std::fill(std::begin(margins), std::end(margins), kLabelMargin);
    alignment = kLabelAlignment;
    const bool grip = (style & kStyleSizeGrip) != 0, shaded = (style & kStyleShaded) != 0;
    if (grip || shaded) {
        // With both styles set, the shaded background wins but the text takes the dim colour of
        // the grip; the shaded text colour needs the shaded style alone.
        backgroundColor = shaded ? kShadedBackground : kGripBackground;
        textColor = shaded && !grip ? kShadedTextColor : kDimTextColor;
    }
    return true;
}

void SGuiText::ResetDefaults() {
    Clear();
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors);
    std::fill(std::begin(margins), std::end(margins), 0);
    option = kDefaultOptions;
    alignment = 0;
    tabWidth = kDefaultTabWidth;
    minGutterWidth = 0;
    if (IsEditor()) {
        ResetScroll();
        SetFonts(AppState ? AppState->fonts[kFontFixed].get() : nullptr,
                 AppState ? AppState->fonts[kFontFixedBold].get() : nullptr);
        backgroundColor = kEditorBackground;
        textColor = kEditorTextColor;
        // The words, their colours and their bold flags share one index, so the three lists are
        // emptied together.
        words.DeleteAll();
        wordColors.RemoveAll();
        wordBold.RemoveAll();
        ClearPrefixColors();
        findText = "";
        replaceText = "";
        findMatchCase = false;
        // Clear, at the top, asked for the find box only; here the other popups go as well.
        DestroyPopups(/*findBoxOnly=*/false);
    }
    UpdateLayout();
    if (!IsEditor()) return;
    SGpu* gpu = GetGpu();
    for (SSurface*& image : markerImages) {
        // The slot is emptied even without a gpu: the control lives on, and a pointer left behind
        // would be released a second time by the next reset or the destructor.
        if (gpu) gpu->ReleaseSurface(image);
        image = nullptr;
    }
}

void SGuiText::SetStyle(uint64_t optionWord) {
    if ((optionWord & kOptionSingleLine) && GetLineCount() > 1) {
        RemoveLines(1, GetLineCount() - 1);
        // The snapshots and the selection spoke of the lines that went.
        m_undo.clear();
        ClampSelection();
    }
    option = optionWord;
}

// Text in and out.

void SGuiText::SetText(const char* newText) {
    LoadFromString(newText);
}

bool SGuiText::LoadFromString(const char* newText) {
    SMem stream;
    stream.WriteString(newText ? newText : "", -1);
    // Writing left the stream at its end, where the load would find nothing to read.
    stream.Seek(0);
    return LoadFromStream(&stream);
}

// Fails only on a null stream. An empty stream, or one that stops early, still gives a loaded text
// of at least one line.
bool SGuiText::LoadFromStream(SStream* stream) {
    if (!stream) return false;
    Clear();
    // Clear returns early when no text is loaded, so the lines are dropped here in either case;
    // none may keep an offset into the block that is about to be replaced.
    DropLines();
    ReadLoadedBytes(stream);
    SplitLoadedBytes();
    const int count = GetLineCount();
    markersA.AddN(false, count);
    markersB.AddN(false, count);
    lineValues.AddN(0, count);
    // Done while m_loaded is still false, so Select puts the caret at the start without calling
    // OnSelectionChanged.
    Select(0, 0, -1, -1, -1);
    m_loaded = true;
    if (option & kOptionLineNumbers) UpdateLayout();
    return true;
}

void SGuiText::ReadLoadedBytes(SStream* stream) {
    m_loadedSize = 0;
    int room = std::max(stream->GetRemaining(), 0);
    // A plain new leaves the bytes unset, whereas make_unique would first fill the whole block
    // with zeros.
    m_loadedBytes.reset(new char[size_t(room)]);
    platform::AdviseHugePages(m_loadedBytes.get(), size_t(room));
    while (!stream->IsEnd()) {
        // A stream that holds more than it said grows the room.
        if (m_loadedSize == room) {
            // The room doubles, or grows by kLoadBlock if that is more: 0 becomes 1 MiB, and 3 MiB
            // becomes 6 MiB.
            const int grown = room + std::max(room, kLoadBlock);
            std::unique_ptr<char[]> larger(new char[size_t(grown)]);
            std::memcpy(larger.get(), m_loadedBytes.get(), size_t(m_loadedSize));
            m_loadedBytes = std::move(larger);
            room = grown;
        }
        const int read = stream->ReadData(m_loadedBytes.get() + m_loadedSize, room - m_loadedSize);
        // A failed read ends the load quietly; the bytes read so far become the text.
        if (read <= 0) break;
        m_loadedSize += read;
    }
}

void SGuiText::SplitLoadedBytes() {
    // Lines end at LF or CR LF; a lone CR stays in its line. Each line is
    // measured on the way and keeps its bytes in the block until it is asked for.
    const char* bytes = m_loadedBytes.get();
    const char* const end = bytes + m_loadedSize;
    // One line more than there are feeds, so emplace_back below never moves the array and the
    // advice on its memory stays true for the finished list.
    m_lines.reserve(CountFeeds(bytes, end) + 1);
    platform::AdviseHugePages(m_lines.data(), m_lines.capacity() * sizeof(LINE));
    m_widest = m_widestCount = 0;
    // Marks the widest line as known for this tab stop; the loop below then builds its width and
    // count line by line.
    m_widestTabStop = GetTabStop();
    const char* at = bytes;
    for (;;) {
        const auto* feed = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        const char* lineEnd = feed ? feed : end;
        int width = AdvanceColumn(at, int(lineEnd - at), 0);
        const bool broken = lineEnd < end;
        int length = int(lineEnd - at);
        // The CR of a CR LF goes with the break.
        if (broken && length > 0 && lineEnd[-1] == '\r') {
            length--;
            // AdvanceColumn counted the CR as one column, as it does with every byte but a tab.
            width--;
        }
        LINE& line = m_lines.emplace_back();
        line.offset = int(at - bytes);
        line.length = length;
        NoteWidthChange(-1, width);
        // The piece after the last feed is a line too, even when empty: "a\r\nb\n" gives "a", "b"
        // and "", and an empty text gives one empty line.
        if (!broken) break;
        at = lineEnd + 1;
    }
}

void SGuiText::GetText(SString& out) const {
    out = "";
    const int count = m_loaded ? GetLineCount() : 0;
    if (count == 0) return;
    // Two bytes for each break between lines. Breaks come out as CR LF whatever the load had:
    // "a\nb" is returned as "a\r\nb", and the last line gets none.
    int64_t total = 2 * int64_t(count - 1);
    for (int i = 0; i < count; i++)
        total += int64_t(GetLineBytes(i).size());
    out.Resize(int(total), /*keep=*/false);
    char* at = out.GetBuffer();
    for (int i = 0; i < count; i++) {
        // Read as raw bytes, so lines still in the loaded block are not turned into strings just
        // to be copied out.
        const std::string_view line = GetLineBytes(i);
        std::memcpy(at, line.data(), line.size());
        at += line.size();
        if (i + 1 < count) {
            *at++ = '\r';
            *at++ = '\n';
        }
    }
}

// A single empty line counts as no text, but two empty lines count as text.
bool SGuiText::HasText() const {
    return m_loaded && (GetLineCount() > 1 || !GetLine(0).IsEmpty());
}

// Leaves one empty line, ready for editing, where Clear leaves no line at all.
void SGuiText::Reset() {
    Clear();
    DropLines();
    InsertLines(0, 1);
    Select(0, 0, -1, -1, -1);
    m_loaded = true;
}

// Snapshots and selection are dropped together with the lines because they refer to them by index.
// When no text is loaded, only the find box is closed.
void SGuiText::Clear() {
    DestroyPopups(/*findBoxOnly=*/true);
    if (!m_loaded) return;
    m_loaded = false;
    auxiliary = "";
    scrollRequest = kScrollNone;
    ResetScroll();
    m_start = m_end = {};
    m_caretAtStart = true;
    DropLines();
    m_undo.clear();
}

// Empties the lines and the three lists that run parallel to them. The selection, the undo list
// and m_loaded are left alone, so the caller has to bring them in line.
void SGuiText::DropLines() {
    m_lines.clear();
    m_loadedBytes.reset();
    m_loadedSize = 0;
    markersA.RemoveAll();
    markersB.RemoveAll();
    lineValues.RemoveAll();
    // Measured again at the next use.
    m_widestTabStop = 0;
}

// Line storage.

const SString& SGuiText::GetLine(int index) const {
    if (index < 0 || index >= GetLineCount()) return TextState->emptyString;
    LINE& line = m_lines[size_t(index)];
    if (line.offset >= 0) {
        line.text = std::make_unique<SString>();
        line.text->SetN(m_loadedBytes.get() + line.offset, line.length);
        line.offset = -1;
    }
    return line.text ? *line.text : TextState->emptyString;
}

// Gives a line's bytes without making a string of them, for measuring and copying out. The view
// holds only until the line is changed or removed.
std::string_view SGuiText::GetLineBytes(int index) const {
    if (index < 0 || index >= GetLineCount()) return {};
    const LINE& line = m_lines[size_t(index)];
    if (line.offset >= 0) return {m_loadedBytes.get() + line.offset, size_t(line.length)};
    if (!line.text) return kEmptyLine;
    return {line.text->GetText(), size_t(line.text->GetLength())};
}

int SGuiText::GetLineWidth(int index) const {
    const std::string_view bytes = GetLineBytes(index);
    return AdvanceColumn(bytes.data(), int(bytes.size()), 0);
}

int SGuiText::GetTextWidth(const SString& text) const {
    return AdvanceColumn(text.GetText(), text.GetLength(), 0);
}

// Returns how far the column lies past the last stop, not the distance to the next one. Column 10
// gives 2 with stops every 8 (10 & 7) and 4 with stops every 6 (10 % 6).
int SGuiText::ToTabStop(int column) const {
    // Stops of a power of two need no division.
    const int stop = GetTabStop();
    return (stop & (stop - 1)) == 0 ? column & (stop - 1) : column % stop;
}

int SGuiText::AdvanceColumn(const char* text, int length, int column) const {
    const int stop = GetTabStop();
    const char* end = text + length;
    // Runs without tabs advance by their length.
    for (;;) {
        const auto* tab = static_cast<const char*>(std::memchr(text, '\t', size_t(end - text)));
        if (!tab) return column + int(end - text);
        column += int(tab - text);
        // A tab always moves at least one column. With stops every 4, "ab\tc" goes from 2 to 4 and
        // ends at 5, while a tab that starts at column 4 goes on to 8.
        column += stop - ToTabStop(column);
        text = tab + 1;
    }
}

// Keeps the greatest width and the number of lines that have it, so most edits need no new
// measuring. An old width of -1 stands for a line that arrives, a new width of -1 for one that
// goes. With widths 10, 10 and 7, shortening one 10 leaves a count of 1; shortening the other
// makes the widest unknown.
void SGuiText::NoteWidthChange(int oldWidth, int newWidth) {
    if (newWidth > m_widest) {
        m_widest = newWidth;
        m_widestCount = 1;
    } else if (newWidth == m_widest) {
        // A line that already had this width is in the count.
        if (oldWidth != m_widest) m_widestCount++;
    } else if (oldWidth == m_widest && --m_widestCount == 0) {
        // The only widest line narrowed: measure again at the next use.
        m_widestTabStop = 0;
    }
}

void SGuiText::SetLineText(int index, SString text) {
    // The old width has to be taken before the text is replaced. The index must be valid, as it is
    // not checked here.
    if (IsWidestKnown()) NoteWidthChange(GetLineWidth(index), GetTextWidth(text));
    LINE& line = m_lines[size_t(index)];
    if (line.text)
        *line.text = std::move(text);
    else
        line.text = std::make_unique<SString>(std::move(text));
    // With an offset left in place, GetLine would copy the loaded bytes over the new text.
    line.offset = -1;
}

// Adds empty lines and makes the same room in the parallel lists, which must keep one entry per
// line. The index may equal the line count, which appends.
void SGuiText::InsertLines(int index, int count) {
    if (count <= 0) return;
    std::vector<LINE> added(static_cast<size_t>(count));
    m_lines.insert(m_lines.begin() + index, std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    markersA.InsertN(false, index, count);
    markersB.InsertN(false, index, count);
    lineValues.InsertN(0, index, count);
    for (int i = 0; i < count && IsWidestKnown(); i++)
        NoteWidthChange(-1, 0);
}

void SGuiText::RemoveLines(int index, int count) {
    if (count <= 0) return;
    // Lines are measured before they are erased. Once a removal makes the widest line unknown, the
    // rest need no measuring and the loop stops.
    for (int i = index; i < index + count && IsWidestKnown(); i++)
        NoteWidthChange(GetLineWidth(i), -1);
    m_lines.erase(m_lines.begin() + index, m_lines.begin() + index + count);
    markersA.RemoveRange(index, count);
    markersB.RemoveRange(index, count);
    lineValues.RemoveRange(index, count);
}

// Takes the line count from before a change. The layout is redone only when the number of digits
// differs, as from 99 to 100 lines, but not from 98 to 99.
void SGuiText::CheckLineNumberWidth(int oldCount) {
    if ((option & kOptionLineNumbers) && CountDigits(oldCount) != CountDigits(GetLineCount()))
        UpdateLayout();
}

int SGuiText::InsertLine(int index) {
    // A single-line text that has its line gets no other; the caller receives the index of the
    // existing one.
    if ((option & kOptionSingleLine) && GetLineCount() >= 1) return 0;
    if (index < 0 || index > GetLineCount()) index = GetLineCount();
    InsertLines(index, 1);
    CheckLineNumberWidth(GetLineCount() - 1);
    return index;
}

void SGuiText::RemoveLine(int index) {
    if (index < 0 || index >= GetLineCount()) return;
    // The last line is emptied instead of removed, so a text keeps at least one line for the caret
    // to stand in.
    if (GetLineCount() == 1) {
        SetLineText(0, SString());
        return;
    }
    RemoveLines(index, 1);
    CheckLineNumberWidth(GetLineCount() + 1);
}

// Caret and selection.

void SGuiText::Select(int caretLine, int caretColumn, int anchorLine, int anchorColumn, int mode) {
    const int last = GetLineCount() - 1;
    // With no lines, last is -1, so every position becomes "no caret".
    auto clampLine = [last](int line) { return line < 0 ? -1 : std::min(line, last); };
    TEXTPOS caret{clampLine(caretLine), caretColumn < 0 ? -1 : caretColumn};
    TEXTPOS start = caret, end;
    bool order = true;
    if (caret.IsValid()) {
        TEXTPOS anchor{clampLine(anchorLine), anchorColumn};
        if (anchor.IsValid() && anchor < caret) {
            start = anchor;
            end = caret;
            order = false;
        } else if (anchor.IsValid() && caret < anchor) {
            end = anchor;
        }
    }
    if (mode == 0) order = true;
    if (start.line >= 0) start.column = std::min(start.column, GetLine(start.line).GetLength());
    if (end.IsValid()) end.column = std::min(end.column, GetLine(end.line).GetLength());
    // Columns clamped together make an empty selection, which is stored as none.
    if (end == start) end = {};
    // Mode 0 forces the caret to the start and mode 1 to the end; with -1 the order of caret and
    // anchor decides.
    const bool caretAtStart = order && mode != 1;
    const bool changed = start != m_start || end != m_end || caretAtStart != m_caretAtStart;
    m_start = start;
    m_end = end;
    m_caretAtStart = caretAtStart;
    if (changed && m_loaded) OnSelectionChanged();
}

void SGuiText::ClampSelection() {
    const TEXTPOS caret = GetCaret(), anchor = GetAnchor();
    Select(caret.line, caret.column, anchor.line, anchor.column, -1);
}

void SGuiText::SetSelectionNotify(int caretLine, int caretColumn, int anchorLine, int anchorColumn,
                                  int mode, bool centre) {
    Select(caretLine, caretColumn, anchorLine, anchorColumn, mode);
    RequestScroll(centre ? kScrollCentreCaret : kScrollToCaret);
    Repaint();
}

// Tells whether both ends still lie in the text. A column equal to the line's length is valid, as
// it is the place after the last character; having no caret is valid too.
bool SGuiText::IsSelectionValid() const {
    if (!m_loaded || !HasCaret()) return true;
    if (GetLineCount() == 1 && GetLine(0).IsEmpty()) return true;
    auto inText = [this](TEXTPOS at) {
        return at.line < GetLineCount() && at.column <= GetLine(at.line).GetLength();
    };
    return inText(m_start) && (!HasSelection() || inText(m_end));
}

// Selects the whole text with the caret at its end, since the anchor is the text's first position.
// In an empty text both coincide and nothing is selected.
void SGuiText::GotoEnd() {
    const int last = GetLineCount() - 1;
    Select(last, GetLine(last).GetLength(), 0, 0, -1);
}

void SGuiText::AppendLines(const std::vector<SString>& lines) {
    if (lines.empty()) return;
    // A console that never held a text has no line to append to.
    if (GetLineCount() == 0) SetText("");
    for (const SString& line : lines) {
        const int last = GetLineCount() - 1;
        const int end = GetLine(last).GetLength();
        // Caret and anchor in the same place leave no selection, so the replacement below takes
        // nothing away. A selection made before the call is lost.
        Select(last, end, last, end, -1);
        ReplaceSelection((WrapToWidth(line) + "\r\n").GetText());
    }
    if (SGui* window = GetWindow(); window && visible) window->Invalidate();
}

// m_caretAtStart may be false without a selection, for instance when clamping folded both ends
// together; the caret is then m_start all the same.
TEXTPOS SGuiText::GetCaret() const {
    return m_caretAtStart || !HasSelection() ? m_start : m_end;
}

TEXTPOS SGuiText::GetAnchor() const {
    if (!HasSelection()) return m_start;
    return m_caretAtStart ? m_end : m_start;
}

int SGuiText::GetFirstSelectedLine() const {
    return m_start.line;
}

int SGuiText::GetLastSelectedLine() const {
    return HasSelection() ? m_end.line : m_start.line;
}

// Both out values stay -1 when there is no caret or its line is empty. With the caret on
// punctuation, the "word" is that one character.
SString SGuiText::GetWordAtCaret(int& line, int& startColumn) const {
    line = startColumn = -1;
    const TEXTPOS caret = GetCaret();
    if (!caret.IsValid()) return SString();
    int start = -1, end = -1;
    GetWordBounds(caret.line, caret.column, start, end);
    if (start == end) return SString();
    line = caret.line;
    startColumn = start;
    return GetLine(caret.line).GetRange(start, end);
}

// Start and end are read as well as written: -1 asks for a bound to be found, another value is
// kept. In "foo  bar", columns 0 to 3 give 0..3, column 4 gives the blanks 3..5, and column 8,
// past the end, gives 5..8.
bool SGuiText::GetWordBounds(int line, int column, int& start, int& end) const {
    const SString& text = GetLine(line);
    const int length = text.GetLength();
    if (length == 0) {
        start = end = 0;
        return true;
    }
    const char* chars = text.GetText();
    const int at = std::clamp(column, 0, length - 1);
    if (start == -1) {
        start = at;
        if (IsBoundsWordChar(chars[at]) ||
            (IsBlank(chars[at]) && at > 0 && IsBoundsWordChar(chars[at - 1]))) {
            // A blank right after a word belongs to that word.
            if (!IsBoundsWordChar(chars[at])) start--;
            while (start > 0 && IsBoundsWordChar(chars[start - 1]))
                start--;
        } else if (IsBlank(chars[at])) {
            while (start > 0 && IsBlank(chars[start - 1]))
                start--;
        }
    }
    if (end == -1) {
        // A start passed in by the caller must be inside the line, since its character decides
        // which ones may follow.
        const char first = chars[start];
        auto sameClass = [first](char c) {
            // Punctuation matches nothing, not even itself, so it forms a range of one character.
            return IsBoundsWordChar(first) ? IsBoundsWordChar(c) : IsBlank(first) && IsBlank(c);
        };
        end = start + 1;
        while (end < length && sameClass(chars[end]))
            end++;
    }
    return true;
}

SString SGuiText::GetSelectedText() const {
    SString text;
    if (!HasCaret() || !HasSelection()) return text;
    if (m_start.line == m_end.line)
        return GetLine(m_start.line).GetRange(m_start.column, m_end.column);
    text = GetLine(m_start.line).Mid(m_start.column);
    for (int line = m_start.line + 1; line <= m_end.line; line++) {
        text.Append("\r\n");
        text.Append(line == m_end.line ? GetLine(line).Left(m_end.column) : GetLine(line));
    }
    return text;
}

// Editing primitives.

bool SGuiText::InsertText(const char* text, int length) {
    if (!text) text = "";
    if (length < 0) length = int(std::strlen(text));
    const char* end = text + length;
    const int breaks = int(std::count(text, end, '\n'));
    // A text of several lines is refused before the selection goes.
    if (breaks > 0 && (option & kOptionSingleLine)) return false;
    DeleteSelection();
    if (!HasCaret()) {
        m_caretAtStart = true;
        return false;
    }
    const TEXTPOS at = m_start;
    const int oldCount = GetLineCount();
    if (breaks == 0) {
        SetLineText(at.line, Splice(GetLine(at.line), at.column, 0, text, length));
        Select(at.line, at.column + length, -1, -1, -1);
        return true;
    }
    const SString& line = GetLine(at.line);
    // Both parts are copied now, because the first piece overwrites the line they come from. With
    // the caret in the middle of "abcd", inserting "X\r\nY" gives "abX" and "Ycd".
    SString tail = line.Mid(at.column);
    SString head = line.Left(at.column);
    InsertLines(at.line + 1, breaks);
    // Each piece but the last ends at a LF; a CR before that LF goes with it.
    const char* piece = text;
    for (int i = 0; i <= breaks; i++) {
        const char* pieceEnd =
            i < breaks ? static_cast<const char*>(std::memchr(piece, '\n', size_t(end - piece)))
                       : end;
        const int pieceLength = int(pieceEnd - piece);
        const int kept =
            i < breaks && pieceLength > 0 && pieceEnd[-1] == '\r' ? pieceLength - 1 : pieceLength;
        SString content = i == 0 ? std::move(head) : SString();
        content.Append(Bytes(piece, kept));
        if (i == breaks) content.Append(tail);
        SetLineText(at.line + i, std::move(content));
        // The last piece begins its own line, so its length is the caret's column, in front of the
        // old tail.
        if (i == breaks) Select(at.line + i, kept, -1, -1, -1);
        piece = pieceEnd + 1;
    }
    CheckLineNumberWidth(oldCount);
    return true;
}

// Returns true only when something was removed; Backspace and DeleteForward then stop, as the
// selection was all they had to delete.
bool SGuiText::DeleteSelection() {
    if (!HasCaret() || !HasSelection()) return false;
    const TEXTPOS start = m_start, end = m_end;
    const int oldCount = GetLineCount();
    const SString& first = GetLine(start.line);
    if (start.line == end.line) {
        SetLineText(start.line, Splice(first, start.column, end.column - start.column, "", 0));
    } else {
        // The start of the first line and the rest of the last become one line. Deleting from
        // (0,2) to (2,1) in "abcd", "x", "efgh" leaves "abfgh" and removes two lines.
        SString joined = first.Left(start.column);
        joined.Append(GetLine(end.line).Mid(end.column));
        SetLineText(start.line, std::move(joined));
        RemoveLines(start.line + 1, end.line - start.line);
    }
    Select(start.line, start.column, -1, -1, -1);
    CheckLineNumberWidth(oldCount);
    return true;
}

bool SGuiText::Backspace() {
    if (DeleteSelection()) return true;
    if (!HasCaret()) {
        m_caretAtStart = true;
        return false;
    }
    const TEXTPOS caret = m_start;
    if (caret.column > 0) {
        SetLineText(caret.line, Splice(GetLine(caret.line), caret.column - 1, 1, "", 0));
        Select(caret.line, caret.column - 1, -1, -1, -1);
        return true;
    }
    if (caret.line == 0) return false;
    const int oldCount = GetLineCount();
    // The length before joining is where the two texts meet, and so where the caret goes.
    const int joinColumn = GetLine(caret.line - 1).GetLength();
    SString joined = GetLine(caret.line - 1);
    joined.Append(GetLine(caret.line));
    SetLineText(caret.line - 1, std::move(joined));
    RemoveLines(caret.line, 1);
    Select(caret.line - 1, joinColumn, -1, -1, -1);
    CheckLineNumberWidth(oldCount);
    return true;
}

bool SGuiText::DeleteForward() {
    if (DeleteSelection()) return true;
    if (!HasCaret()) {
        m_caretAtStart = true;
        return false;
    }
    const TEXTPOS caret = m_start;
    const SString& line = GetLine(caret.line);
    if (caret.column < line.GetLength()) {
        SetLineText(caret.line, Splice(line, caret.column, 1, "", 0));
        // The text before the caret is unchanged, so the caret needs no Select.
        return true;
    }
    if (caret.line + 1 >= GetLineCount()) return false;
    const int oldCount = GetLineCount();
    SString joined = line;
    joined.Append(GetLine(caret.line + 1));
    SetLineText(caret.line, std::move(joined));
    RemoveLines(caret.line + 1, 1);
    CheckLineNumberWidth(oldCount);
    return true;
}

// A negative last means up to the end of the text. Lines that are empty or blank are skipped.
// Returns true for a valid range even if no line changed.
bool SGuiText::CommentLineRange(bool add, int first, int last) {
    if (last < 0) last = GetLineCount() - 1;
    if (first < 0 || last < first) return false;
    last = std::min(last, GetLineCount() - 1);
    TEXTPOS start = m_start, end = m_end;
    // A column of the selection's ends follows the text that moves under it.
    auto follow = [](TEXTPOS& at, int line, int mark, int shift) {
        if (at.line != line) return;
        if (shift > 0 && mark < at.column) at.column += shift;
        // The test for a column above 1 keeps it from going negative: with the mark at 0, column 2
        // becomes 0 and column 1 stays.
        if (shift < 0 && at.column > 1 && mark < at.column) at.column += shift;
    };
    for (int line = first; line <= last; line++) {
        const SString& text = GetLine(line);
        const int blanks = CountLeadingBlanks(text);
        if (blanks == text.GetLength()) continue;
        if (add) {
            // The mark goes after the leading tabs but before any spaces that follow them, so "\t
            // x" becomes "\t//  x". Removal looks past both.
            const int at = CountLeadingTabs(text);
            SetLineText(line, Splice(text, at, 0, kCommentMark, kCommentLength));
            follow(start, line, at, kCommentLength);
            follow(end, line, at, kCommentLength);
        } else if (std::strncmp(text.GetText() + blanks, kCommentMark, kCommentLength) == 0) {
            const int at = text.FindChar('/');
            SetLineText(line, Splice(text, at, kCommentLength, "", 0));
            follow(start, line, at, -kCommentLength);
            follow(end, line, at, -kCommentLength);
        }
    }
    // The start is passed as the caret, so the caret ends up at the upper end of the selection
    // whichever end it had before.
    Select(start.line, start.column, end.line, end.column, -1);
    return true;
}

// Undo.

void SGuiText::PushUndo(int first, int count, int added) {
    // Leaves room for the new snapshot: with a depth of 3 the two newest stay. A depth of 0 or
    // less sets no limit.
    if (undoDepth > 0 && int(m_undo.size()) >= undoDepth)
        m_undo.erase(m_undo.begin(), m_undo.end() - (undoDepth - 1));
    auto snapshot = std::make_unique<_SUndo>();
    snapshot->first = first;
    snapshot->count = count;
    snapshot->added = added;
    snapshot->caret = GetCaret();
    for (int line = first; line < first + count && line < GetLineCount(); line++)
        snapshot->lines.Add(SString(GetLine(line)));
    m_undo.push_back(std::move(snapshot));
}

void SGuiText::DropNewestUndo() {
    if (!m_undo.empty()) m_undo.pop_back();
}

bool SGuiText::PopUndo() {
    if (m_undo.empty()) return false;
    std::unique_ptr<_SUndo> snapshot = std::move(m_undo.back());
    m_undo.pop_back();
    const int oldCount = GetLineCount();
    // A snapshot that no longer fits the text (the owner edited it without one)
    // restores what still fits.
    const int first = std::clamp(snapshot->first, 0, oldCount);
    const int saved = snapshot->lines.GetCount();
    if (saved > 1) InsertLines(first, saved - 1);
    for (int i = 0; i < saved; i++) {
        if (first + i >= GetLineCount()) InsertLines(first + i, 1);
        SetLineText(first + i, snapshot->lines.GetAt(i));
    }
    const int removable = std::max(0, GetLineCount() - (first + saved));
    RemoveLines(first + saved, std::min(std::max(snapshot->added, 0), removable));
    Select(snapshot->caret.line, snapshot->caret.column, -1, -1, -1);
    CheckLineNumberWidth(oldCount);
    return true;
}

// Colouring tables.

bool SGuiText::AddWord(const char* word, uint32_t color) {
    if (!word || !IsIdentifier(word, 0)) return false;
    const int index = words.AddSortedUnique(word);
    if (index < 0) return false;
    words[index]->SetTag(0, 0);
    words[index]->SetTag(1, 0);
    // Inserted at the word's own index, so colours and bold flags stay matched to the sorted
    // words. The default colour is copied now; changing it later does not reach words already
    // added.
    wordColors.Insert(color == kNoColor ? colors[kColorWord] : color, index);
    wordBold.Insert(false, index);
    return true;
}

// A character has one colour: setting it again replaces the old one. The two lists share their
// index and grow together.
void SGuiText::SetPrefixColor(char character, uint32_t color) {
    const int index = prefixCharacters.Find(character);
    if (index >= 0) {
        prefixColors[index] = color;
        return;
    }
    prefixCharacters.Add(character);
    prefixColors.Add(color);
}

void SGuiText::ClearPrefixColors() {
    prefixCharacters.RemoveAll();
    prefixColors.RemoveAll();
}
