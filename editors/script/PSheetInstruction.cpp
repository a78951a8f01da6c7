/*
 * Runs the side sheet that builds or edits one block with keyword buttons, a searchable function
 * catalogue and a preview. Init fills the catalogue from the script help once; OnShow then takes
 * an INSTRUCTION_EDIT and copies its block into workingCopy. OnNotify sends the choices into
 * workingCopy, which ShowWorkingCopy passes to the preview, and edits made in the preview come
 * back the same way. The real block, target, stays untouched until OnOk, which also puts a new
 * block into the view. OnClosed drops a new block that was not accepted.
 */
#include "editors/script/PSheetInstruction.h"

#include <cctype>
#include <utility>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/script/PGuiVisual.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "project/DocumentReads.h"
#include "script/HELP_BULLET.h"
#include "script/PFunctionInfo.h"
#include "script/PInstruction.h"
#include "script/PInterpreter.h"
#include "script/ScriptHelp.h"
#include "shell/PShell.h"

namespace {

// The same value that PGuiVisual::ClearPart stores for a removed keyword.
constexpr int kNoKeyword = -1;
constexpr int kBranchEnd = 11;
// Each of these three has its NOT form directly after it: 3 and 4, 6 and 7, 9 and 10. SetKeyword,
// OnShow and OnNotify convert between the two by adding or subtracting one.
constexpr int kElseIf = 3;
constexpr int kIf = 6;
constexpr int kWhile = 9;
// A keyword code with NOT, and the code it is shown as.
constexpr int kNotOffset = 1;
constexpr int kCommentPage = 0;
constexpr int kScriptPage = 1;
constexpr int kNameColumnWidth = 160;
constexpr int kCommentMargins[] = {4, 8, 4, 0};
constexpr int kPreviewMargin = 4;
constexpr const char* kFunctionsEntry = "Functions";
constexpr const char* kPlayCategory = "Play";

constexpr uint32_t kRowColor = 0x25201C;
constexpr uint32_t kSelectionColor = 0x91603D;
constexpr uint32_t kDisabledRowColor = 0x464646;
constexpr uint32_t kLinesColor = 0x505050;
constexpr uint32_t kHelpBackground = 0x303030;
constexpr uint32_t kLabelBackground = 0x273F57;
constexpr uint32_t kLabelText = 0xE0E0E0;
constexpr uint32_t kFunctionLabelId = 493;
constexpr int kCommentIcon = 733;
constexpr int kScriptIcon = 737;
constexpr int kClearIcon = 511;

// Knows only the plain codes. 7, the NOT form of 6, answers false, so the offset must be taken off
// first.
bool IsConditional(int code) {
    return code == kIf || code == kElseIf || code == kWhile;
}

// A branch end with nothing else counts as empty, just like no keyword. A block with the comment
// flag is never empty, even if its comment has no text.
bool IsEmptyResult(const PVisualInstruction& result) {
    return (result.keyword == kNoKeyword || result.keyword == kBranchEnd) && !result.function &&
           result.params.empty() && !result.comment && result.trailingComment.IsEmpty();
}

} // namespace

PSheetInstruction::PSheetInstruction() = default;

PSheetInstruction::~PSheetInstruction() = default;

SString PSheetInstruction::GetTitle() {
    return SString("ASSISTED SCRIPTING ") + SString(HELP_BULLET::kBullet).GetText() +
           " INSTRUCTION";
}

std::unique_ptr<SGuiBase> PSheetInstruction::CreateControl(uint32_t type, uint32_t id, SJsonObj*) {
    if (type != kTypeUser || id != kVisualId) return nullptr;
    return std::make_unique<PGuiVisual>();
}

// A control that is absent or of another type leaves its pointer null, which is why the code below
// tests before use. The order in the second half matters: the categories come first, then the list
// of all names, then the two special entries built from them.
void PSheetInstruction::Init() {
    commentButton = dynamic_cast<SGuiButton*>(FindControl(kCommentId));
    scriptButton = dynamic_cast<SGuiButton*>(FindControl(kScriptId));
    for (size_t i = 0; i < kKeywordIds.size(); i++)
        keywordButtons[i] = dynamic_cast<SGuiButton*>(FindControl(kKeywordIds[i]));
    notButton = dynamic_cast<SGuiButton*>(FindControl(kNotId));
    modeCell = window ? window->FindCell(kModeCell) : nullptr;
    commentField = dynamic_cast<SGuiText*>(FindControl(kCodeId));
    preview = dynamic_cast<PGuiVisual*>(FindControl(kVisualId));
    prototypeField = dynamic_cast<SGuiText*>(FindControl(kPrototypeId));
    clearButton = dynamic_cast<SGuiButton*>(FindControl(kClearId));
    searchField = dynamic_cast<SGuiText*>(FindControl(kSearchId));
    categoryList = dynamic_cast<SGuiList*>(FindControl(kCategoriesId));
    functionList = dynamic_cast<SGuiList*>(FindControl(kFunctionsId));
    functionHelp = dynamic_cast<SGuiText*>(FindControl(kHelpId));
    for (auto [button, icon] :
         {std::pair{commentButton, kCommentIcon}, std::pair{scriptButton, kScriptIcon},
          std::pair{clearButton, kClearIcon}})
        if (button) button->SetImageResource(icon);
    if (commentField)
        for (int side = 0; side < SGuiText::kMarginCount; side++)
            commentField->margins[side] = kCommentMargins[side];
    if (preview) {
        // In this mode the preview ignores keys, hover and middle clicks and opens no sheet for a
        // new block, but its arguments and trailing comment can still be edited.
        preview->mode = PGuiVisual::kModeInstruction;
        preview->margin = kPreviewMargin;
    }
    if (functionList) {
        parameterColumn = functionList->AddCol("", SGuiListCol::kFlexible, 0, SGuiList::kLast);
        if (SGuiListCol* names = functionList->GetCol(SGuiList::kRoot))
            names->width = kNameColumnWidth;
        functionList->colors[SGuiList::kColorRow] = kRowColor;
        functionList->colors[SGuiList::kColorSelected] = kSelectionColor;
        functionList->colors[SGuiList::kColorSelectedUnfocused] = kSelectionColor;
        functionList->colors[SGuiList::kColorHovered] = kSelectionColor;
        functionList->colors[SGuiList::kColorDisabled] = kDisabledRowColor;
        functionList->colors[SGuiList::kColorTreeLines] = kLinesColor;
    }
    for (SGuiText* text : {functionHelp, prototypeField})
        if (text) text->backgroundColor = kHelpBackground;
    if (SGuiBase* label = FindControl(kFunctionLabelId)) {
        label->backgroundColor = kLabelBackground;
        label->textColor = kLabelText;
    }
    // ApplySearch enables it as soon as the search field holds text.
    if (clearButton) clearButton->Enable(false);

    SJsonObj document;
    // Without the help document, the category and function lists stay empty while the rest of the
    // sheet is set up.
    if (!LoadScriptHelp(document)) return;
    // The kNone parent marks the outermost entry, which gets no row; its children become the top
    // rows.
    AddCategory(FindHelpEntry(document, kFunctionsEntry), SGuiList::kNone);
    allNames.RemoveAll();
    // Runs before the two joined entries are added below, so names are gathered only from the
    // categories themselves.
    catalogue.Begin();
    while (catalogue.Next())
        if (const SStringArray* names = catalogue.GetValue())
            for (int i = 0; i < names->GetCount(); i++)
                allNames.AddSorted(names->GetString(i).GetText());
    if (!categoryList) return;
    // Placed first on purpose: OnTypeAhead recognises this row by being the first child of the
    // root.
    allFunctionsItem = categoryList->AddTextItem(kAllFunctions, SGuiList::kRoot, SGuiList::kFirst,
                                                 SGuiList::kRoot);
    catalogue.Add(allFunctionsItem, allNames);
    const ID play = categoryList->FindItemByText(kPlayCategory, SGuiList::kRoot, SGuiList::kRoot,
                                                 /*recursive=*/true, /*matchCase=*/true);
    if (play != SGuiList::kNone) {
        SArray<ID> children;
        // Takes direct children only. Two of them with 3 and 4 names give this category a list of
        // 7.
        categoryList->GetChildren(&children, play, /*recursive=*/false);
        SStringArray joined;
        for (int i = 0; i < children.GetCount(); i++) {
            SStringArray names;
            catalogue.Find(children[i], names);
            for (int n = 0; n < names.GetCount(); n++)
                joined.Add(names.GetString(n).GetText());
        }
        // The joined list takes the place of the category's own names, so the old entry goes
        // first.
        catalogue.Remove(play);
        catalogue.Add(play, joined);
    }
    // Selecting with notification on lets OnNotify call ShowCategory, which fills the function
    // list for the first time.
    categoryList->SelectItem(allFunctionsItem, /*show=*/true, /*user=*/false, /*notify=*/true);
}

// Adds the entry and then, by recursion, its children below it. On the way it hands the
// descriptions and syntax found in the help to the interpreter, so the order in which entries are
// read is the order of the rows.
void PSheetInstruction::AddCategory(const SJsonObj* entry, ID parent) {
    if (!entry) return;
    // Stays the root for the outermost entry, so that its children have a parent to go under.
    ID item = SGuiList::kRoot;
    if (parent != SGuiList::kNone) {
        SStringArray names;
        PInterpreter* interpreter = Interpreter;
        for (const HELP_BULLET& bullet : ReadHelpBullets(ReadString(entry, "text"))) {
            names.Add(bullet.name.GetText());
            // The name is already stored at this point, so the catalogue is complete even without
            // an interpreter.
            if (!interpreter) continue;
            // An empty description is not passed on and so cannot replace help that is already
            // set.
            if (!bullet.description.IsEmpty())
                interpreter->SetHelp(bullet.name.GetText(), bullet.description.GetText());
            const int index = interpreter->FindFunction(bullet.name.GetText());
            // A name the interpreter does not know stays in the catalogue but has no function to
            // receive the syntax.
            if (index >= 0) ApplyFunctionSyntax(interpreter->GetFunction(index), bullet);
        }
        if (categoryList) {
            item = categoryList->AddTextItem(ReadString(entry, "name").GetText(), parent,
                                             SGuiList::kLast, SGuiList::kRoot);
            categoryList->ExpandItem(item, /*expand=*/true, /*withChildren=*/false,
                                     /*withParents=*/false, /*update=*/false);
        }
        catalogue.Add(item, names);
    }
    const SJsonArray* items = GetHelpItems(entry);
    for (int i = 0; i < CountOf(items); i++)
        AddCategory(ReadObjAt(items, i), item);
}

void PSheetInstruction::ShowCategory(ID item) {
    if (!functionList) return;
    // The rows are replaced without notification, so OnNotify does not react to the emptying of
    // the list.
    functionList->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    SStringArray names;
    catalogue.Find(item, names);
    for (int i = 0; i < names.GetCount(); i++)
        AddFunctionRow(names.GetString(i));
}

void PSheetInstruction::AddFunctionRow(const SString& name) {
    if (!functionList) return;
    const int index = Interpreter ? Interpreter->FindFunction(name.GetText()) : -1;
    const SString signature =
        index >= 0 ? Interpreter->GetFunction(index).GetRichText() : SString();
    // Splits the signature at its first blank. "SHOW_BOX name size" has it at 8: the first 8
    // characters become "SHOW BOX" in the name column, and the text from 9 becomes "name  size",
    // with doubled blanks, in the parameter column.
    const int blank = signature.Find(" ");
    SString shown = blank >= 0 ? signature.Left(blank) : signature;
    shown.ReplaceChar('_', ' ');
    const ID row = functionList->AddTextItem(shown.GetText(), SGuiList::kRoot, SGuiList::kLast,
                                             SGuiList::kRoot);
    // Keeps the unchanged name in the cell's format. The shown text has lost its underscores and
    // cannot be looked up, so FindRowFunction, ShowFunctionHelp and OnTypeAhead read the name from
    // here.
    functionList->SetSubFormat(row, name.GetText(), SGuiList::kRoot);
    if (blank < 0) return;
    SString parameters = signature.Mid(blank + 1);
    parameters.Replace(" ", "  ", /*wholeWord=*/false);
    functionList->SetSubText(row, parameters.GetText(), parameterColumn);
}

// Looks the function up by the name stored in the row. Null covers a missing list, row or
// interpreter as well as an unknown name. The pointer refers to the interpreter's own entry and is
// not owned here.
const PFunctionInfo* PSheetInstruction::FindRowFunction(ID row) const {
    const SGuiListItem* item = functionList ? functionList->GetItem(row) : nullptr;
    const SGuiListSub* first = item ? item->GetSub(SGuiList::kRoot) : nullptr;
    if (!first || !Interpreter) return nullptr;
    const int index = Interpreter->FindFunction(first->format.GetText());
    return index >= 0 ? &Interpreter->GetFunction(index) : nullptr;
}

void PSheetInstruction::ShowFunctionHelp(ID row) {
    if (!functionHelp) return;
    const SGuiListItem* item = functionList ? functionList->GetItem(row) : nullptr;
    const SGuiListSub* first = item ? item->GetSub(SGuiList::kRoot) : nullptr;
    // A row that is not there gives an empty text, so the help of the row before does not linger.
    const SString help =
        first && Interpreter ? Interpreter->GetHelp(first->format.GetText()) : SString();
    functionHelp->SetText(help.GetText());
}

void PSheetInstruction::ChooseFunction(ID row) {
    const PFunctionInfo* function = FindRowFunction(row);
    if (!function) return;
    workingCopy.function = function;
    // The arguments belonged to the function before. The keyword and the trailing comment are
    // kept.
    workingCopy.params.clear();
    ShowWorkingCopy();
    // Choosing a function while a comment is being edited turns the sheet back to script; in
    // script mode already, nothing needs to switch.
    if (!scriptButton || !scriptButton->checked) SetScriptMode();
}

void PSheetInstruction::ApplySearch() {
    SString text;
    if (searchField) searchField->GetText(text);
    if (clearButton) clearButton->Enable(!text.IsEmpty());
    // Clearing the search brings back the list of the selected category.
    if (text.IsEmpty()) {
        ShowCategory(categoryList ? categoryList->currentRow : SGuiList::kNone);
        return;
    }
    if (!functionList) return;
    functionList->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    // Both sides are lowered, and a match anywhere in the name counts, whatever category is
    // selected. The stored names are searched, not the shown ones: "box" finds "SHOW_BOX", while
    // "show box" with a blank does not.
    SString lower = text;
    lower.MakeLower();
    for (int i = 0; i < allNames.GetCount(); i++) {
        SString name = allNames.GetString(i);
        name.MakeLower();
        if (name.Find(lower.GetText()) >= 0) AddFunctionRow(allNames.GetString(i));
    }
}

void PSheetInstruction::SetCommentMode() {
    // The buttons are set without notification, because OnNotify answers a checked button by
    // calling this method again. They come before UpdatePrototype, which reads them to decide what
    // to show.
    if (commentButton) commentButton->SetChecked(true, /*notify=*/false);
    if (scriptButton) scriptButton->SetChecked(false, /*notify=*/false);
    if (modeCell) modeCell->SetPage(kCommentPage);
    if (window) window->LayoutCells(nullptr, /*recompute=*/true);
    UpdatePrototype();
    if (window && commentField) window->SetFocusControl(commentField, /*notify=*/true);
    EnableButtons();
}

// The counterpart of SetCommentMode, but it leaves the focus alone, so picking a function does not
// pull the user out of the list.
void PSheetInstruction::SetScriptMode() {
    if (commentButton) commentButton->SetChecked(false, /*notify=*/false);
    if (scriptButton) scriptButton->SetChecked(true, /*notify=*/false);
    if (modeCell) modeCell->SetPage(kScriptPage);
    if (window) window->LayoutCells(nullptr, /*recompute=*/true);
    UpdatePrototype();
    EnableButtons();
}

// Goes by keywordsAllowed alone, so NOT is enabled here for any keyword. SetKeyword narrows that
// afterwards and must therefore call this first.
void PSheetInstruction::EnableButtons() {
    if (commentButton) commentButton->Enable(keywordsAllowed);
    for (SGuiButton* button : keywordButtons)
        if (button) button->Enable(keywordsAllowed);
    if (notButton) notButton->Enable(keywordsAllowed);
    if (scriptButton) scriptButton->Enable(true);
}

// Makes the keyword buttons exclusive and stores the code in workingCopy. The caller passes the
// plain code; NOT is added from the state of its button, so that button has to be set before the
// call.
void PSheetInstruction::SetKeyword(int code) {
    for (SGuiButton* button : keywordButtons)
        if (button) button->SetChecked(false, /*notify=*/false);
    EnableButtons();
    const bool negated = notButton && notButton->checked;
    for (size_t i = 0; i < kKeywordCodes.size(); i++) {
        if (kKeywordCodes[i] != code) continue;
        if (keywordButtons[i]) keywordButtons[i]->SetChecked(true, /*notify=*/false);
        // With NOT down, 6 is stored as 7. A code that is not conditional is stored as it is,
        // whatever the NOT button says.
        workingCopy.keyword = IsConditional(code) && negated ? code + kNotOffset : code;
    }
    // A code that has no button and is not kNoKeyword reaches neither assignment: no button is
    // down, and workingCopy keeps the keyword it had.
    if (code == kNoKeyword) workingCopy.keyword = kNoKeyword;
    const bool script = scriptButton && scriptButton->checked;
    // NOT is offered only in script mode and with a conditional keyword down. The test uses the
    // button's plain code, since workingCopy may already hold the NOT form.
    if (notButton) notButton->Enable(script && IsConditional(GetChosenKeyword()));
    ShowWorkingCopy();
}

int PSheetInstruction::GetChosenKeyword() const {
    for (size_t i = 0; i < kKeywordIds.size(); i++)
        if (keywordButtons[i] && keywordButtons[i]->checked) return kKeywordCodes[i];
    return kNoKeyword;
}

void PSheetInstruction::UpdatePrototype() {
    if (!prototypeField) return;
    const bool comment = commentButton && commentButton->checked;
    // In comment mode, or without a function, the text is empty and so wipes the help shown
    // before.
    const SString help = !comment && workingCopy.function && Interpreter
                             ? Interpreter->GetHelp(workingCopy.function->name.GetText())
                             : SString();
    prototypeField->SetText(help.GetText());
}

void PSheetInstruction::ShowWorkingCopy() {
    if (preview) preview->SetInstruction(workingCopy);
    UpdatePrototype();
}

void PSheetInstruction::OnShow(WPARAM, LPARAM, XPARAM* x) {
    ShowOkCancel();
    auto* edit = x ? static_cast<INSTRUCTION_EDIT*>(x->item[0]) : nullptr;
    // A call without a block changes nothing of what the sheet held.
    if (!edit || !edit->instruction) return;
    view = edit->view;
    target = edit->instruction;
    insert = edit->insert;
    insertIndex = edit->index;
    keywordsAllowed = edit->keywords;
    // For a new block the sheet takes over ownership. The block itself does not move, so target,
    // set above, still points to it after the caller's INSTRUCTION_EDIT is gone.
    m_newInstruction = insert ? std::move(edit->created) : nullptr;
    workingCopy.CopyFrom(*target);
    // Inside the sheet the pressed button stands for comment mode; OnOk sets the flag again when
    // that button is down.
    workingCopy.comment = false;
    EnableButtons();
    if (commentField) commentField->SetText(target->commentText.GetText());
    if (preview) preview->SetInstruction(*target);
    if (target->comment) {
        SetCommentMode();
        if (commentField) commentField->SelectAll();
    } else {
        SetScriptMode();
    }
    // Where keywords are not allowed, the block is treated as having none, and SetKeyword below
    // clears the keyword in workingCopy too.
    int code = keywordsAllowed ? target->keyword : kNoKeyword;
    // if_not, else_if_not and while_not show as their keyword with NOT down.
    const bool negated =
        code == kIf + kNotOffset || code == kElseIf + kNotOffset || code == kWhile + kNotOffset;
    // A stored 7 becomes 6 with NOT down, and SetKeyword puts the offset back to give 7. That is
    // why NOT is set before the call.
    if (negated) code -= kNotOffset;
    if (notButton) notButton->SetChecked(negated, /*notify=*/false);
    // Ends in ShowWorkingCopy, so from here on the preview shows workingCopy in place of the block
    // itself.
    SetKeyword(code);
    if (window) {
        const bool comment = commentButton && commentButton->checked;
        window->SetFocusControl(comment ? commentField : searchField, /*notify=*/true);
    }
}

// Answers false without writing anything when there is no block or the result is empty. Otherwise
// it writes the block and, if it is new, moves its content into the view.
bool PSheetInstruction::OnOk(uint32_t) {
    if (!target) return false;
    PVisualInstruction result;
    // Works on a further copy, so that a refused OK leaves workingCopy as the user built it.
    result.CopyFrom(workingCopy);
    const bool comment = commentButton && commentButton->checked;
    if (comment) {
        result.comment = true;
        if (commentField) commentField->GetText(result.commentText);
    }
    if (IsEmptyResult(result)) return false;
    // In comment mode only the comment is written; the function, arguments and keyword already in
    // the block remain as they were.
    if (comment) {
        target->comment = true;
        target->commentText = result.commentText;
    } else {
        target->CopyFrom(result);
    }
    if (insert && view) {
        // Taken before AddBlock, so that the undo step holds the script without the new block.
        view->PushUndo();
        const PInstruction empty(Interpreter);
        const int count = int(view->GetBlocks().size());
        // The index is checked against the blocks there are now. With five blocks, 5 is still
        // accepted as the end, and 6 turns into -1, which appends.
        const int at = insertIndex >= 0 && insertIndex <= count ? insertIndex : -1;
        if (PVisualInstruction* added = view->AddBlock(empty, at, /*selected=*/false)) {
            added->CopyFrom(*target);
            // target has to move to the block owned by the view before the reset below frees the
            // one it pointed to.
            target = added;
        }
        m_newInstruction.reset();
        // From now on the sheet edits a block of the view: another OK changes it in place, and
        // OnClosed leaves it alone.
        insert = false;
    }
    FinishViewChange();
    return true;
}

// Takes the steps of PGuiVisual::FinishChange from outside, as that method is private. The
// notification is sent in the view's name, so the page sees it like an edit made in the view.
void PSheetInstruction::FinishViewChange() {
    if (!view) return;
    view->Layout(/*updateScroll=*/true);
    view->Validate();
    if (HasApp()) GetApp().SetModified(true);
    view->Notify(PGuiVisual::kNotifyBlocksChanged, 0, 0, nullptr);
}

// Does something only while a new block is still waiting. Its owner is reset and target cleared
// with it, so a later OnOk finds no block and refuses.
void PSheetInstruction::OnClosed() {
    if (!insert) return;
    m_newInstruction.reset();
    target = nullptr;
    insert = false;
}

void PSheetInstruction::OnTypeAhead(int key) {
    if (!functionList || !categoryList || GetKeyModifiers() != 0 || !std::isalpha(key)) return;
    SArray<ID> first;
    categoryList->GetChildren(&first, SGuiList::kRoot, /*recursive=*/false);
    // Works only while the row of all functions is selected, which Init placed as the first child
    // of the root.
    if (first.GetCount() == 0 || categoryList->currentRow != first[0]) return;
    const SArray<ID> rows = functionList->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        const SGuiListItem* item = functionList->GetItem(rows[i]);
        const SGuiListSub* cell = item ? item->GetSub(SGuiList::kRoot) : nullptr;
        if (!cell || cell->format.IsEmpty()) continue;
        // Compares the first letter of the stored name, ignoring case. The cast is needed because
        // std::tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(cell->format.GetText()[0])) !=
            std::tolower(key))
            continue;
        // The search starts from the top each time, so the same key selects the same first match
        // again. The notification lets OnNotify show its help.
        functionList->SelectItem(rows[i], /*show=*/true, /*user=*/true, /*notify=*/true);
        if (window) window->Invalidate();
        return;
    }
}

int64_t PSheetInstruction::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM,
                                    XPARAM*) {
    if (!sender) return 0;
    // The preview's parameter and comment edits are the working copy's.
    if (code == PGuiVisual::kNotifyBlocksChanged && sender == preview &&
        !preview->GetBlocks().empty()) {
        // The preview holds a block of its own, so its edits have to be copied back, or the next
        // ShowWorkingCopy would overwrite them.
        workingCopy.CopyFrom(*preview->GetBlocks().front());
        UpdatePrototype();
    }
    if (code == kNotifyKeyDown && sender == functionList) OnTypeAhead(int(wParam));
    if (code == SGuiButton::kNotifyClicked && sender == clearButton) {
        if (searchField) searchField->SetText("");
        // Called directly, so the category's list returns whether or not SetText reports a change.
        ApplySearch();
    }
    if (code == SGuiButton::kNotifyChecked) {
        const bool down = static_cast<SGuiButton*>(sender)->checked;
        // The state of the button is not asked for: a click that would release either mode button
        // presses it again, so one of the two stays down.
        if (sender == commentButton) SetCommentMode();
        if (sender == scriptButton) SetScriptMode();
        // Clicking the pressed keyword once more releases it and leaves the block without a
        // keyword.
        for (size_t i = 0; i < kKeywordIds.size(); i++)
            if (sender == keywordButtons[i]) SetKeyword(down ? kKeywordCodes[i] : kNoKeyword);
        if (sender == notButton) {
            const int chosen = GetChosenKeyword();
            const bool script = scriptButton && scriptButton->checked;
            // With 9 chosen, pressing NOT stores 10 and releasing it stores 9. In comment mode the
            // keyword is dropped.
            workingCopy.keyword = !script                         ? kNoKeyword
                                  : IsConditional(chosen) && down ? chosen + kNotOffset
                                                                  : chosen;
            ShowWorkingCopy();
        }
    }
    if (code == SGuiList::kNotifySelection && sender == categoryList)
        ShowCategory(categoryList->currentRow);
    // A single click only shows the help; it takes the double click below to put the function into
    // workingCopy.
    if (code == SGuiList::kNotifySelection && sender == functionList)
        ShowFunctionHelp(functionList->currentRow);
    if (code == SGuiList::kNotifyDoubleClick && sender == functionList)
        ChooseFunction(functionList->currentRow);
    if (code == SGuiText::kNotifyChanged && sender == searchField) ApplySearch();
    return 0;
}

