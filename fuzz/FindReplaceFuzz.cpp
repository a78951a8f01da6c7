// Searches and replaces in arbitrary text with an arbitrary search text: a search
// finds a match exactly when some line holds one, the match it selects is one,
// and undoing every replacement gives the loaded text back.
//
// Input: a byte of flags (match case, then the number of presses in the high
// bits), the lengths of the search and replacement texts, those texts, then the
// text searched.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFramework.h"
#include "core/io/SMem.h"
#include "gui/core/SGuiCell.h"
#include "gui/text/SGuiText.h"

namespace {

constexpr size_t kMaxInput = 1 << 14;
constexpr int kHeader = 3;

bool SameLetters(const std::string& a, const std::string& b, bool matchCase) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (matchCase ? a[i] != b[i] : lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Whether a line of the editor holds the search text.
bool AnyLineHolds(const SGuiText& editor, const std::string& find, bool matchCase) {
    for (int i = 0; i < editor.GetLineCount(); i++) {
        const std::string line(editor.GetLine(i).GetText(), size_t(editor.GetLine(i).GetLength()));
        for (size_t p = 0; p + find.size() <= line.size(); p++)
            if (SameLetters(line.substr(p, find.size()), find, matchCase)) return true;
    }
    return false;
}

std::string TextOf(const SGuiText& editor) {
    SString text;
    editor.GetText(text);
    return {text.GetText(), size_t(text.GetLength())};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader || size > kMaxInput) return 0;
    StartFuzzFramework();
    const bool matchCase = data[0] & 1;
    const int presses = data[0] >> 4;
    const size_t findEnd = std::min(size, size_t(kHeader) + data[1]);
    const size_t replaceEnd = std::min(size, findEnd + data[2]);
    const auto* bytes = reinterpret_cast<const char*>(data);
    // Search texts are one line each, as the box's field holds them.
    std::string find(bytes + kHeader, bytes + findEnd);
    std::string replacement(bytes + findEnd, bytes + replaceEnd);
    find.erase(std::remove_if(find.begin(), find.end(), [](char c) { return c == '\n' || !c; }),
               find.end());
    replacement.erase(std::remove(replacement.begin(), replacement.end(), '\0'), replacement.end());
    const std::string text(bytes + replaceEnd, bytes + size);

    SGuiCell cell{nullptr, nullptr, nullptr};
    auto made = std::make_unique<SGuiText>();
    SGuiText& editor = *made;
    cell.SetControl(std::move(made));
    editor.Create(SGuiText::kStyleEditor);
    SMem stream;
    stream.WriteData(text.data(), int(text.size()));
    stream.Seek(0);
    editor.LoadFromStream(&stream);
    const std::string loaded = TextOf(editor);
    editor.findText = find.c_str();
    editor.replaceText = replacement.c_str();
    editor.findMatchCase = matchCase;

    for (int i = 0; i < presses; i++) {
        const bool expected = !find.empty() && AnyLineHolds(editor, find, matchCase);
        const bool found = editor.FindNext(/*fromSelectionStart=*/i % 2 == 1);
        FuzzCheck(found == expected, "a search finds a match exactly when a line holds one");
        FuzzCheck(editor.IsSelectionValid(), "the selection lies in the text");
        if (found) {
            const SString selected = editor.GetSelectedText();
            FuzzCheck(
                SameLetters({selected.GetText(), size_t(selected.GetLength())}, find, matchCase),
                "the selection is a match");
        }
        if (i % 3 == 2) editor.ReplaceNext();
    }
    while (editor.PopUndo()) {
    }
    FuzzCheck(TextOf(editor) == loaded, "undoing every replacement gives the text back");
    return 0;
}
