/*
 * Edits one argument of a script block in a modal dialog, with lists of fitting values beside a
 * text field. Open creates the controls, and Setup then loads the block's argument and fills the
 * lists according to the parameter's kind. List selections only rewrite the text field, which
 * holds the value being edited. The block itself is changed by Apply, which runs when the modal
 * loop ends with OK, so the block given to Setup must stay alive until then.
 */
#include "editors/script/PDlgParam.h"

#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/PVisualInstruction.h"
#include "editors/script/ParamValues.h"
#include "gui/core/GUIWM.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "platform/Messages.h"
#include "project/AssetNames.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "script/COMPLETION_REQUEST.h"
#include "script/CompletionList.h"
#include "script/PFunctionInfo.h"
#include "script/PFunctionParamInfo.h"
#include "script/PInterpreter.h"
#include "script/ParamKinds.h"
#include "script/ScriptText.h"
#include "shell/PShell.h"

namespace {

constexpr uint32_t kNotifyClicked = 4000;
constexpr uint32_t kDarkBackground = 0x303030;
constexpr uint32_t kNoColor = 0xFF000000;
constexpr uint32_t kParamBackground = 0x273F57;
constexpr uint32_t kParamText = 0xE0E0E0;
constexpr int kValueMargins[SGuiText::kMarginCount] = {4, 6, 4, 2};
constexpr const char* kCommentSeparator = " // ";

bool IsChoiceKind(int kind) {
    return kind == kKindChoice || kind == kKindSentence;
}

// Gives empty text when no real row is current, so callers that build a value from it check
// HasCurrentRow first where an empty result would matter.
SString CurrentText(const SGuiList* list) {
    if (!list || list->currentRow == SGuiList::kNone || list->currentRow == SGuiList::kRoot)
        return SString();
    return list->GetSubText(list->currentRow, SGuiList::kFirst);
}

bool HasCurrentRow(const SGuiList* list) {
    return list && list->currentRow != SGuiList::kNone && list->currentRow != SGuiList::kRoot;
}

void SelectRow(SGuiList* list, ID row) {
    // A search without a result gives kNone, which leaves the selection alone. No notification is
    // sent, since OnNotify would answer by overwriting the text field.
    if (row != SGuiList::kNone)
        list->SelectItem(row, /*show=*/true, /*user=*/false, /*notify=*/false);
}

void SelectText(SGuiList* list, const SString& text) {
    SelectRow(list, list->FindItemByText(text.GetText(), SGuiList::kFirst, SGuiList::kRoot,
                                         /*recursive=*/false, /*matchCase=*/true));
}

void AddRows(SGuiList* list, const SStringArray& entries) {
    for (int i = 0; i < entries.GetCount(); i++)
        list->AddTextItem(entries.GetAt(i).GetText(), SGuiList::kRoot, SGuiList::kLast,
                          SGuiList::kFirst);
}

} // namespace

PDlgParam::PDlgParam(PGuiVisual* owner) : view(owner) {}

PDlgParam::~PDlgParam() = default;

bool PDlgParam::Open(SGui* parent) {
    SMem layout("BINARY", kLayoutResource);
    SJsonObj document;
    // The controls tested at the end are set by Init, which OnMessage runs on kGuiLayoutLoaded, so
    // that message has to arrive before CreateFromJson returns. Help and parameter texts are not
    // required, which is why their uses test for null.
    return layout.GetSize() > 0 && document.Read(&layout, -1) &&
           CreateFromJson(&document, parent ? parent->handle : nullptr, 0, /*design=*/false) &&
           valueControl && listControl && list2Control && protoControl;
}

void PDlgParam::Init() {
    const auto find = [this](uint32_t id) {
        SGuiBase* control = nullptr;
        controlsById.Find(ID{id}, control);
        return control;
    };
    protoControl = dynamic_cast<SGuiList*>(find(kProtoId));
    helpControl = dynamic_cast<SGuiText*>(find(kHelpId));
    listControl = dynamic_cast<SGuiList*>(find(kListId));
    list2Control = dynamic_cast<SGuiList*>(find(kList2Id));
    valueControl = dynamic_cast<SGuiText*>(find(kValueId));
    paramControl = dynamic_cast<SGuiText*>(find(kParamId));
    if (valueControl)
        for (int side = 0; side < SGuiText::kMarginCount; side++)
            valueControl->margins[side] = kValueMargins[side];
    if (helpControl) helpControl->backgroundColor = kDarkBackground;
    if (protoControl) {
        protoControl->colors[SGuiList::kColorRow] = kDarkBackground;
        for (int color :
             {SGuiList::kColorSelected, SGuiList::kColorSelectedUnfocused, SGuiList::kColorHovered,
              SGuiList::kColorDisabled, SGuiList::kColorHeader})
            protoControl->colors[color] = kNoColor;
        // This single row holds the prototype; Setup replaces its text through protoRow.
        protoRow =
            protoControl->AddTextItem("", SGuiList::kRoot, SGuiList::kLast, SGuiList::kFirst);
    }
    if (SGuiBase* icon = find(kProtoIconId)) icon->SetImageResource(kPrototypeIcon);
    if (paramControl) {
        paramControl->backgroundColor = kParamBackground;
        paramControl->textColor = kParamText;
    }
    // Centering applies to the view's instruction mode alone, and needs the view's window.
    if (view && view->mode == PGuiVisual::kModeInstruction)
        if (SGui* window = view->GetWindow()) CenterOnParent(window);
}

SString PDlgParam::GetValue() const {
    SString value;
    if (valueControl) valueControl->GetText(value);
    return value;
}

void PDlgParam::SetValue(const SString& value) {
    if (valueControl) valueControl->SetText(value.GetText());
}

// Empty without an app. FillScenes uses this scene for a value without a dot, and Apply passes it
// on with the value.
SString PDlgParam::GetRoleScene() const {
    SString scene;
    if (HasApp()) GetApp().GetProject().GetHost().GetCurrentRoleScene(scene);
    return scene;
}

// Loads one argument into the dialog and answers false, before touching any control, if the block
// has no function with parameters, there is no interpreter or the prototype comes out empty. It
// needs a successful Open first, and argument must not be negative.
bool PDlgParam::Setup(PVisualInstruction* edited, int argument) {
    if (!edited || !edited->function || edited->function->GetParamCount() == 0 || !Interpreter)
        return false;
    const PFunctionInfo& function = *edited->function;
    const SString prototype = MarkPrototype(function.GetRichText(), argument);
    if (prototype.IsEmpty()) return false;
    protoControl->SetSubText(protoRow, prototype.GetText(), SGuiList::kFirst);
    if (helpControl) helpControl->SetText(Interpreter->GetHelp(function.name.GetText()).GetText());
    const int count = function.GetParamCount();
    // Arguments past the declared ones reuse the last parameter if the function is repeatable:
    // with 3 parameters, argument 5 takes parameters[2]. Otherwise there is no parameter, and kind
    // and flags become 0.
    const PFunctionParamInfo* param = argument < count ? &function.parameters[size_t(argument)]
                                      : function.IsRepeatable()
                                          ? &function.parameters[size_t(count - 1)]
                                          : nullptr;
    if (paramControl) paramControl->SetText(param ? param->plainName.GetText() : "");
    // An argument that the block does not have yet, or has as unset, starts as empty text.
    const bool set =
        argument < int(edited->params.size()) && !edited->params[size_t(argument)].unset;
    SetValue(set ? SString(edited->params[size_t(argument)].text) : SString());
    block = edited;
    index = argument;
    kind = param ? param->kind : 0;
    flags = param ? param->flags : 0;
    // FillLists reads the block, index, kind, flags and the text field, so all of them are set
    // before it.
    FillLists();
    // Selected last, because FillChoices may have replaced the text.
    valueControl->SelectAll();
    return true;
}

void PDlgParam::FillChoices(COMPLETION_REQUEST& request) {
    // Looks back from the argument before the edited one for the nearest that names an existing
    // dialog. For index 3 it tries 2, 1 and 0. Places the block has no argument for are skipped.
    for (int i = index - 1; i >= 0 && request.dialog.IsEmpty(); i--) {
        if (i >= int(block->params.size())) continue;
        const SString text(block->params[size_t(i)].text);
        if (GetAssetKindOfName(text.GetText()) != kAssetDialog) continue;
        if (const SJsonObj* dialog = GetApp().GetProject().FindAsset(text.GetText()))
            request.dialog = GetAssetUid(dialog);
    }
    SStringArray entries;
    request.list = &entries;
    FillCompletionList(GetApp().GetProject(), request);
    const int current = ParseInt(GetValue().GetText());
    for (int i = 0; i < entries.GetCount(); i++) {
        const SString& entry = entries.GetAt(i);
        const int id = ParseInt(entry.GetText());
        SString row;
        row.Format("%d", id);
        // The entry "12 Good morning" has its blank at 2, so the row reads "12 // Good morning".
        // An entry of "12" alone, or with nothing after the blank, gives just "12".
        const int space = entry.Find(" ");
        if (space >= 0 && space + 1 < entry.GetLength()) {
            row += kCommentSeparator;
            row += entry.Mid(space + 1);
        }
        const ID added = listControl->AddTextItem(row.GetText(), SGuiList::kRoot, SGuiList::kLast,
                                                  SGuiList::kFirst);
        // The id is stored with the row, so the current value is found by number whatever text
        // follows it.
        listControl->SetSubData(added, id, SGuiList::kFirst);
    }
    SelectRow(listControl, listControl->FindItemByData(current, SGuiList::kFirst, SGuiList::kRoot));
    // With 0 there is no id to write out, and the text stays as Setup put it.
    if (current == 0) return;
    SString value;
    value.Format("%d", current);
    // The block's own trailing comment is put back behind the id, so it is visible and can be
    // edited with the value.
    if (!block->trailingComment.IsEmpty()) {
        value += kCommentSeparator;
        value += block->trailingComment;
    }
    SetValue(value);
}

void PDlgParam::FillScenes(COMPLETION_REQUEST& request) {
    SStringArray scenes;
    // A request of its own asks for the scene names, so the caller's kind and list stay as they
    // are.
    COMPLETION_REQUEST sceneRequest;
    sceneRequest.list = &scenes;
    sceneRequest.kind = kKindScene;
    FillCompletionList(GetApp().GetProject(), sceneRequest);
    AddRows(listControl, scenes);
    const SString value = GetValue();
    // A value "Hall.Lamp" has its dot at 4: "Hall" is selected in the first list and "Lamp" in the
    // second. Without a dot the whole value is the item, and its scene is the current role's.
    const int dot = value.Find(".");
    const SString roleScene = GetRoleScene();
    if (dot >= 0) {
        SelectText(listControl, value.Left(dot));
    } else if (!roleScene.IsEmpty()) {
        SelectText(listControl, roleScene);
    } else {
        // Neither the value nor the role names a scene, so the second list stays empty until the
        // user selects one.
        return;
    }
    // The items must be listed before one can be selected, and they depend on the scene selected
    // just above.
    FillSceneItems();
    SelectText(list2Control, dot >= 0 ? value.Mid(dot + 1) : value);
    request.scene = CurrentText(listControl);
}

void PDlgParam::FillLists() {
    // Both lists are cleared without notifying, ahead of the early return, so no rows of an
    // earlier argument remain.
    listControl->Clear(/*notify=*/false);
    list2Control->Clear(/*notify=*/false);
    if (!block || !HasApp()) return;
    PProjectModel& project = GetApp().GetProject();
    COMPLETION_REQUEST request;
    request.kind = kind;
    request.flags = flags;
    // The nearest earlier argument that names an existing scene gives the scene for the
    // completion. A name that finds no asset does not end the search.
    for (int i = index - 1; i >= 0 && request.scene.IsEmpty(); i--) {
        if (i >= int(block->params.size())) continue;
        const SString text(block->params[size_t(i)].text);
        if (GetAssetKindOfName(text.GetText()) != kAssetScene) continue;
        if (const SJsonObj* scene = project.FindAsset(text.GetText()))
            request.scene = GetAssetUid(scene);
    }
    request.object = block->GetObjectUid(project, index);
    // Choices and scene items have their own way of filling and selecting; other kinds list the
    // entries as they are and select the one equal to the value.
    if (IsChoiceKind(kind)) {
        FillChoices(request);
        return;
    }
    if (kind == kKindSceneItem) {
        FillScenes(request);
        return;
    }
    SStringArray entries;
    request.list = &entries;
    FillCompletionList(project, request);
    AddRows(listControl, entries);
    SelectText(listControl, GetValue());
}

// Refills the second list from the scene current in the first. FillScenes calls it during setup,
// and OnNotify when the user changes the scene.
void PDlgParam::FillSceneItems() {
    if (kind != kKindSceneItem || !HasApp()) return;
    list2Control->Clear(/*notify=*/false);
    SStringArray items;
    COMPLETION_REQUEST request;
    request.list = &items;
    request.kind = kKindSceneItem;
    request.scene = CurrentText(listControl);
    FillCompletionList(GetApp().GetProject(), request);
    AddRows(list2Control, items);
}

void PDlgParam::Apply() {
    // Without a completed Setup there is no block to write to.
    if (!block || index < 0) return;
    ApplyParamValue(*block, index, kind, GetValue(), GetRoleScene());
}

int64_t PDlgParam::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kGuiLayoutLoaded:
        Init();
        return 0;
    case kGuiDestroying:
        // The controls go away with the window, so the pointers are dropped here, and later calls
        // to GetValue or SetValue find null and do nothing.
        protoControl = listControl = list2Control = nullptr;
        helpControl = valueControl = paramControl = nullptr;
        return 0;
    case kGuiCloseRequest:
        // A request to close counts as Cancel, and only while the modal loop runs.
        if (modalRunning) EndModal(kResultCancel);
        return -1;
    case kGuiModalShown:
        if (valueControl) valueControl->SetFocus();
        return 0;
    case kGuiModalEnded:
        // The one place where the block is changed. The OK button, Enter and a double click all
        // arrive here through EndModal(kResultOk), while other results leave the block as it was.
        if (wParam == WPARAM(kResultOk)) Apply();
        return 0;
    case kGuiKeyDown:
        if (wParam == VK_RETURN) EndModal(kResultOk);
        if (wParam == VK_ESCAPE) EndModal(kResultCancel);
        return 0;
    default:
        return SGui::OnMessage(code, wParam, lParam, x);
    }
}

int64_t PDlgParam::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender) return 0;
    const bool sceneItem = kind == kKindSceneItem;
    switch (code) {
    case kNotifyClicked:
        if (sender->id == kOkId) EndModal(kResultOk);
        if (sender->id == kCancelId) EndModal(kResultCancel);
        return 0;
    case SGuiList::kNotifySelection:
        if (sender == listControl) {
            // For scene items, selecting a scene only lists its items; the text changes once an
            // item is selected, as in "Hall" + "." + "Lamp". For other kinds the row's text
            // becomes the value at once.
            if (sceneItem)
                FillSceneItems();
            else if (HasCurrentRow(listControl))
                SetValue(CurrentText(listControl));
        } else if (sender == list2Control && sceneItem && HasCurrentRow(list2Control)) {
            SString value = CurrentText(listControl);
            value += ".";
            value += CurrentText(list2Control);
            SetValue(value);
        }
        return 0;
    case SGuiList::kNotifyDoubleClick:
        // A double click confirms only in the list that completes a value, so one on a scene does
        // not close the dialog before an item is picked.
        if ((sender == listControl && !sceneItem && HasCurrentRow(listControl)) ||
            (sender == list2Control && sceneItem && HasCurrentRow(list2Control)))
            EndModal(kResultOk);
        return 0;
    default:
        return 0;
    }
}
