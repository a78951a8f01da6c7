/*
 * Ties the text control to the script language, the project and the application. Completion takes
 * two notifications: the first carries the typed character and opens a list, the second rewrites
 * the accepted entry with the value kept beside it. Typing also re-indents the lines it touched,
 * and moving the caret refreshes the function hint. SetPage has to come first for completion to
 * know the owner's scene, and UpdateKeywords has to run again when functions or assets change,
 * because the coloured words are rebuilt only there.
 */
#include "editors/script/PGuiCode.h"

#include <memory>
#include <string_view>

#include "core/text/SStringArray.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGui.h"
#include "project/AssetNames.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "script/COMPLETION_REQUEST.h"
#include "script/CodeAssist.h"
#include "script/CompletionList.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"
#include "script/ParamKinds.h"
#include "script/ScriptText.h"
#include "shell/PPageAsset.h"
#include "shell/PShell.h"

namespace {

constexpr int kKeyHelp = VK_F1;
constexpr int kKeyGoTo = VK_F1 + 3; // F4
constexpr uint64_t kCodeOptions = SGuiText::kOptionAutoIndent | SGuiText::kOptionComments;
constexpr const char* kAssetLetters = "RSODCPE";
constexpr const char* kTriggers = " #@";

// The view does not own its characters, so it holds only while the string lives unchanged.
std::string_view ViewOf(const SString& text) {
    return {text.GetText(), size_t(text.GetLength())};
}

// Counts tabs alone: a space ends the count, so a tab, a space and a tab give 1.
int CountLeadingTabs(const SString& text) {
    int tabs = 0;
    while (tabs < text.GetLength() && text.GetText()[tabs] == '\t')
        tabs++;
    return tabs;
}

void SetHint(const char* name) {
    if (HasApp()) GetApp().SetFunctionHint(name);
}

} // namespace

// The cast gives null for a page of another type, and Complete then passes an empty owner scene.
void PGuiCode::SetPage(SGuiPage* page) {
    m_page = dynamic_cast<PPageAsset*>(page);
    colors[kColorGutter] = kGutterColor;
    colors[kColorGutterPastEnd] = kGutterColor;
    minGutterWidth = kMinGutterWidth;
    UpdateLayout();
    margins[kMarginLeft] = kTextMargin;
    margins[kMarginRight] = kTextMargin;
    UpdateLayout();
    // The search before each Add keeps a second call from adding the same trigger twice.
    for (const char* trigger = kTriggers; *trigger; trigger++)
        if (completionTriggers.Find(*trigger) < 0) completionTriggers.Add(*trigger);
}

// Rebuilds the colouring from nothing. Without an interpreter only the asset names are added, and
// without an application only the interpreter's words.
void PGuiCode::UpdateKeywords() {
    SetStyle(option | kCodeOptions);
    ClearPrefixColors();
    SetPrefixColor('#', kBoxColor);
    for (char prefix : {'$', '&', '@'})
        SetPrefixColor(prefix, kVariableColor);
    // The word, its colour and its boldness sit in separate arrays, so all three are emptied
    // together before AddWord fills them again.
    words.DeleteAll();
    wordColors.RemoveAll();
    wordBold.RemoveAll();
    if (Interpreter) {
        const SStringArray& keywords = Interpreter->GetKeywords();
        for (int i = 0; i < keywords.GetCount(); i++)
            AddWord(keywords.GetAt(i).GetText(), kNoColor);
        const SStringArray& functions = Interpreter->GetFunctionNames();
        for (int i = 0; i < functions.GetCount(); i++)
            AddWord(functions.GetAt(i).GetText(), kFunctionColor);
    }
    if (!HasApp()) return;
    SStringArray assets;
    GetApp().GetProject().ListAssets(assets, kAssetLetters, /*unique=*/true);
    for (int i = 0; i < assets.GetCount(); i++)
        AddWord(assets.GetAt(i).GetText(), kAssetColor);
}

// Empty text is not parsed, so a mark that an earlier check left on the first line is taken off
// here.
void PGuiCode::SetCode(const char* text) {
    SetText(text);
    if (HasText())
        CheckErrors();
    else if (markersA.GetCount() > 0)
        markersA[0] = false;
}

void PGuiCode::CheckErrors() {
    // Old marks go before the interpreter is tested, so without one no line stays marked.
    for (int i = 0; i < markersA.GetCount(); i++)
        markersA[i] = false;
    if (!Interpreter) return;
    SString text;
    GetText(text);
    PInstructionList instructions;
    int errorLine = -1;
    if (Interpreter->Parse(instructions, text, errorLine, /*keepComments=*/false)) return;
    // A failure with no line leaves errorLine at -1 and marks every line. A line number beyond the
    // markers marks nothing.
    if (errorLine < 0) {
        for (int i = 0; i < markersA.GetCount(); i++)
            markersA[i] = true;
    } else if (errorLine < markersA.GetCount()) {
        markersA[errorLine] = true;
    }
}

int64_t PGuiCode::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    // Losing the focus clears the hint, which belongs to this view's caret line. The base class
    // still gets the message.
    if (code == kCtrlFocus && wParam == 0) SetHint("");
    return SGuiText::OnMessage(code, wParam, lParam, x);
}

int64_t PGuiCode::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                           XPARAM* x) {
    if (sender == this && code == kNotifyCompletion) {
        Complete(int(wParam));
        return 0;
    }
    if (sender == this && code == kNotifyCompletionChosen && x) {
        const auto* values = static_cast<const SArray<int>*>(x->item[1]);
        const int index = int(reinterpret_cast<intptr_t>(x->item[2]));
        auto* word = static_cast<SString*>(x->item[6]);
        // The value is looked up by the entry's index. The scenario box list is shown without
        // values, so its entries get 0, as does an index out of range.
        const int value = values && index >= 0 && index < values->GetCount() ? (*values)[index] : 0;
        *word = RewriteAcceptedEntry(intptr_t(lParam), *word, value);
        return 0;
    }
    return SGuiText::OnNotify(sender, code, wParam, lParam, x);
}

void PGuiCode::OnKey(int key, bool, bool) {
    if (key == kKeyHelp)
        ShowHelpAtCaret();
    else if (key == kKeyGoTo)
        GoToNameAtCaret();
}

// Re-indents every line from the start of the selection to its end, or the one caret line. A
// selection whose caret is at its end is left alone.
void PGuiCode::OnCharTyped(int) {
    if (!HasCaret() || (HasSelection() && !IsCaretAtStart())) return;
    const int first = GetSelectionStart().line;
    const int last = HasSelection() ? GetSelectionEnd().line : first;
    for (int line = first; line <= last; line++)
        IndentLine(line);
}

void PGuiCode::OnSelectionChanged() {
    if (!HasCaret() || (HasSelection() && !IsCaretAtStart()) || !Interpreter) {
        SetHint("");
        return;
    }
    SetHint(GetHintFunction(*Interpreter, ViewOf(GetLine(GetCaret().line))).GetText());
}

void PGuiCode::Complete(int character) {
    if (!HasCaret() || !HasApp() || !Interpreter) return;
    const TEXTPOS caret = GetCaret();
    PProjectModel& project = GetApp().GetProject();
    SStringArray entries;
    if (character == '#') {
        // Box names need no parameter context, so this branch ends before the line is analysed.
        project.GetHost().ListScenarioBoxNames(entries, 0);
        if (entries.GetCount() > 0) ShowCompletion(&entries, -1, nullptr, kCompletionTagBoxes);
        return;
    }
    // Only the text left of the caret decides which parameter is being typed; what follows it on
    // the line is ignored.
    const std::string_view left = ViewOf(GetLine(caret.line)).substr(0, size_t(caret.column));
    CODE_PARAM_CONTEXT context;
    if (!FindCompletionParam(*Interpreter, left, char(character), context)) return;
    COMPLETION_REQUEST request;
    request.list = &entries;
    const char* ownerScene = m_page ? m_page->openName.GetText() : "";
    FillCodeCompletionRequest(*Interpreter, project, context, char(character), ownerScene, request);
    FillCompletionList(project, request);
    if (entries.GetCount() == 0) return;
    // One value per entry, in the same order, so that the index reported on acceptance finds its
    // value in OnNotify.
    SArray<int> values;
    for (int i = 0; i < entries.GetCount(); i++)
        values.Add(entries.GetAt(i).GetTag(0));
    ShowCompletion(&entries, request.selection, &values, request.kind);
}

void PGuiCode::IndentLine(int line) {
    const auto lineAt = [this](int index) { return ViewOf(GetLine(index)); };
    const int target = GetIndentTarget(lineAt, GetLineCount(), line);
    // A negative target means the line is to keep its tabs. This return and the next one come
    // before PushUndo, so a line that needs no change adds no undo step.
    if (target < 0) return;
    const int tabs = CountLeadingTabs(GetLine(line));
    if (target == tabs) return;
    const int shift = target - tabs;
    // The edits below go through the selection, so both ends and the caret's side are saved first
    // and restored at the end.
    TEXTPOS start = GetSelectionStart();
    TEXTPOS end = GetSelectionEnd();
    const bool caretAtStart = IsCaretAtStart();
    PushUndo(line, 1, 0);
    if (shift > 0) {
        Select(line, 0, -1, -1, -1);
        InsertText(SString().InsertChars('\t', 0, shift).GetText());
    } else {
        // With 3 tabs and a target of 1, shift is -2 and columns 0 to 2 are selected and deleted.
        Select(line, -shift, line, 0, -1);
        DeleteSelection();
    }
    // Only an end on this line moves with the text. After a shift of -2, column 5 becomes 3 and
    // column 1 is clamped to 0. The list takes the address of the outer end; inside the loop the
    // name means the pointer.
    for (TEXTPOS* end : {&start, &end}) {
        if (!end->IsValid() || end->line != line) continue;
        end->column = std::clamp(end->column + shift, 0, GetLine(line).GetLength());
    }
    if (!end.IsValid())
        Select(start.line, start.column, -1, -1, -1);
    else if (caretAtStart)
        Select(start.line, start.column, end.line, end.column, 0);
    else
        Select(end.line, end.column, start.line, start.column, 1);
}

void PGuiCode::ShowHelpAtCaret() {
    if (!Interpreter || !HasApp()) return;
    int line = -1;
    int column = -1;
    const SString word = GetWordAtCaret(line, column);
    if (word.IsEmpty()) return;
    // A word that is neither a function nor a keyword opens no help.
    if (Interpreter->FindFunction(ViewOf(word)) < 0 && Interpreter->FindKeyword(ViewOf(word)) < 0)
        return;
    GetApp().FindFunction(word.GetText());
}

void PGuiCode::GoToNameAtCaret() {
    if (!HasCaret() || !HasApp()) return;
    const TEXTPOS caret = GetCaret();
    int start = -1;
    int end = -1;
    if (!GetWordBounds(caret.line, caret.column, start, end)) return;
    const SString& text = GetLine(caret.line);
    const SString word = text.Mid(start, end - start);
    // The word bounds may leave out the '#', so the character before the word tells a box name
    // from an asset name.
    if (start > 0 && text.GetText()[start - 1] == '#') {
        SString box("#");
        box += word;
        GetApp().GoToScenarioBox(box.GetText());
        if (SGui* window = GetWindow()) window->Invalidate();
        return;
    }
    const int kind = GetAssetKindOfName(word.GetText());
    // The name must have an asset's form and also exist in the project, otherwise the key does
    // nothing.
    if (kind < 0 || !GetApp().GetProject().FindAsset(word.GetText())) return;
    SString place;
    if (kind == kAssetDialog) {
        // The digits that begin the trimmed text after a dialog's name become the place: "12 x"
        // gives "12", and text that starts with no digit gives an empty place.
        const std::string_view rest = TrimBlanks(ViewOf(text).substr(size_t(end)));
        size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            digits++;
        place = MakeText(rest.substr(0, digits));
    }
    GetApp().OpenAsset(word.GetText(), place.GetText(), nullptr, /*force=*/false);
}
