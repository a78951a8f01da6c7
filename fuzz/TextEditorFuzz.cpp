// Loads arbitrary bytes into the code editor, edits them with keys, typed
// characters and commands the input chooses, draws the result, and undoes every
// edit: the text must come back as it was loaded, and the editor's own records
// must agree with its lines throughout.
//
// Input: a byte of options, a byte with the number of edits, three bytes an
// edit, then the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFramework.h"
#include "core/io/SMem.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"
#include "gui/text/SGuiText.h"
#include "platform/Messages.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;
constexpr int kMaxEdits = 48;
constexpr int kWidth = 160, kHeight = 120;

// The option bits the input may choose among.
constexpr uint64_t kOptionChoices[8] = {SGuiText::kOptionSingleLine, SGuiText::kOptionAutoIndent,
                                        SGuiText::kOptionBreakTag,   SGuiText::kOptionLineNumbers,
                                        SGuiText::kOptionComments,   SGuiText::kOptionStrings,
                                        SGuiText::kOptionConstants,  SGuiText::kOptionMasked};
constexpr int kKeys[] = {VK_BACK, VK_TAB, VK_RETURN, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN,
                         VK_HOME, VK_END, VK_PRIOR,  VK_NEXT, 'Y',      'U',   VK_DELETE};
constexpr const char* kPieces[] = {"x", "\r\n", "a\nb", "\t\t", "//", "\"s", "one\r\ntwo\n", ""};

// The text as the editor gives it back: every LF, with its CR before it or
// without, becomes CR LF.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
    return out;
}

std::string TextOf(const SGuiText& editor) {
    SString text;
    editor.GetText(text);
    return {text.GetText(), size_t(text.GetLength())};
}

void CheckRecords(SGuiText& editor) {
    FuzzCheck(editor.IsSelectionValid(), "the selection lies in the text");
    FuzzCheck(editor.GetLineCount() >= 1, "a loaded editor has a line");
    FuzzCheck(editor.markersA.GetCount() == editor.GetLineCount() &&
                  editor.lineValues.GetCount() == editor.GetLineCount(),
              "the per-line records follow the lines");
    int widest = 0;
    for (int i = 0; i < editor.GetLineCount(); i++)
        widest = std::max(widest, editor.GetVisualColumn(i, editor.GetLine(i).GetLength()));
    FuzzCheck(editor.GetMaxLineWidth() == widest, "the widest line is known");
}

void Edit(SGuiText& editor, uint8_t kind, uint8_t a, uint8_t b) {
    switch (kind % 8) {
    case 0:
        editor.Select(a % 8, b % 16, (a >> 3) % 8 - 1, b >> 4, -1);
        break;
    case 1:
        editor.OnMessage(kCtrlChar, a, 0, nullptr);
        break;
    case 2:
        editor.OnMessage(kCtrlKeyDown, WPARAM(kKeys[a % std::size(kKeys)]), 0, nullptr);
        break;
    case 3:
        editor.ReplaceSelection(kPieces[a % std::size(kPieces)]);
        break;
    case 4:
        editor.Delete();
        break;
    case 5:
        if (a % 2)
            editor.CommentLines();
        else
            editor.UncommentLines();
        break;
    case 6:
        if (a % 2)
            editor.SelectAll();
        else
            editor.Escape();
        break;
    default:
        editor.Undo();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > kMaxInput) return 0;
    StartFuzzFramework();
    const int edits = std::min<int>(data[1], kMaxEdits);
    const size_t textStart = std::min(size, size_t(2 + 3 * edits));
    const std::string text(reinterpret_cast<const char*>(data) + textStart, size - textStart);

    SGuiCell cell{nullptr, nullptr, nullptr};
    auto made = std::make_unique<SGuiText>();
    SGuiText& editor = *made;
    cell.SetControl(std::move(made));
    editor.Create(SGuiText::kStyleEditor);
    uint64_t options = 0;
    for (int bit = 0; bit < 8; bit++)
        if (data[0] & (1 << bit)) options |= kOptionChoices[bit];
    editor.SetStyle(options);
    editor.AddWord("if", SGuiBase::kNoColor);
    editor.SetPrefixColor('#', 0x4AA657);
    cell.laidOutSize = {kWidth, kHeight};
    SMem stream;
    stream.WriteData(text.data(), int(text.size()));
    stream.Seek(0);
    editor.LoadFromStream(&stream);
    editor.OnMessage(kCtrlLaidOut, 0, 0, nullptr);
    const std::string loaded = TextOf(editor);
    FuzzCheck(loaded == WithCrLf(text), "the text comes back with CR LF breaks");
    CheckRecords(editor);

    for (int i = 0; i < edits && 2 + 3 * i + 2 < int(size); i++) {
        Edit(editor, data[2 + 3 * i], data[3 + 3 * i], data[4 + 3 * i]);
        CheckRecords(editor);
    }
    SGpu gpu;
    if (gpu.InitOffscreen(kWidth, kHeight) && gpu.BeginDraw()) {
        editor.Draw(&gpu, editor.GetViewRect());
        gpu.EndDraw();
    }
    while (editor.PopUndo()) {
    }
    FuzzCheck(TextOf(editor) == loaded, "undoing every edit gives the loaded text back");
    return 0;
}
