#include "editors/scenario/PGuiScenario.h"

#include "core/formats/SJsonObj.h"
#include "editors/scenario/PPageScenario.h"
#include "editors/scenario/PSheetSection.h"
#include "graph/GRAPH_HIT.h"
#include "graph/SGraphBoard.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "roles/CheckScripts.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"
#include "roles/ScenarioTypes.h"
#include "script/FINDCODE.h"
#include "shell/PShell.h"

namespace {

constexpr int kKeyF2 = VK_F1 + 1;
constexpr int kKeyF3 = VK_F1 + 2;
constexpr int kKeyF4 = VK_F1 + 3;
constexpr int kSelectWhole = 0;
constexpr int kMenuFront = 0;

// The author's part of a name: after the last "_", else after the last "#".
int GetNameSelectionStart(const SString& name) {
    const int at = name.ReverseFindChars(-1, {'_', '#'});
    return at < 0 ? kSelectWhole : at + 1;
}

// The application's "Magnify boxes" toggle.
SGuiButton* FindMagnifyButton() {
    if (!HasApp()) return nullptr;
    SGuiBase* found = nullptr;
    GetApp().GetMainWindow().controlsById.Find(ID(PGuiScenario::kMagnifyButtonId), found);
    return dynamic_cast<SGuiButton*>(found);
}

bool HasInformation(const PBox* box) {
    const int type = box ? box->GetType() : 0;
    return type == kBoxPuzzle || type == kBoxSequenceStart || type == kBoxOr ||
           type == kBoxSequenceEnd;
}

} // namespace

void PGuiScenario::SetPage(SGuiPage* page) {
    m_page = dynamic_cast<PPageScenario*>(page);
}

void PGuiScenario::SetModified(bool flag) {
    if (HasApp()) GetApp().SetModified(flag);
}

void PGuiScenario::ShowBox(PBox* box) {
    if (m_page) m_page->ShowBox(box);
}

bool PGuiScenario::EditSection(SGraphSection* section) {
    if (section && HasApp())
        GetApp().ShowSheet(PSheetSection::kSheetIndex, WPARAM(section), 0, nullptr);
    return false;
}

void PGuiScenario::OnFitModeLeft() {
    if (SGuiButton* button = FindMagnifyButton()) button->SetChecked(false, /*notify=*/false);
}

bool PGuiScenario::AskText(const char* title, SString& text, int selectFrom) {
    return HasApp() &&
           GetApp().GetProject().GetHost().ShowInputBox(title, text, selectFrom, /*style=*/0);
}

PBox* PGuiScenario::GetCurrentBox() const {
    return board ? dynamic_cast<PBox*>(board->currentBox) : nullptr;
}

void PGuiScenario::RepaintWhenVisible() {
    if (visible) Invalidate();
}

// New boxes.

VEC2 PGuiScenario::GetNewBoxPoint(bool atCentre) const {
    const REC2 area = GetViewRect();
    VEC2 point{area.x + area.w / 2, area.y + area.h / 2};
    if (!atCentre) {
        VEC2 mouse{-1, -1};
        GetCursorPos(mouse);
        if (IsInView(mouse.x, mouse.y)) point = mouse;
    }
    return board ? board->ScreenToBoard(point.x, point.y) : point;
}

PBox* PGuiScenario::NewPuzzleBox(bool atCentre) {
    if (!board) return nullptr;
    PBox* box =
        AddNewBox(kBoxPuzzle, GetScenarioBoard()->NewBoxName().GetText(), GetNewBoxPoint(atCentre));
    RenameBox(box, /*propagate=*/false);
    return box;
}

PBox* PGuiScenario::NewSequenceBoxes(bool atCentre) {
    if (!board) return nullptr;
    PBox* start =
        AddSequenceBoxes(GetScenarioBoard()->NewBoxName().GetText(), GetNewBoxPoint(atCentre));
    if (!start) return nullptr;
    // The end box stays selected with its start box, which becomes the current one.
    if (board->selection.Find(start) < 0) board->selection.Add(start);
    board->currentBox = start;
    board->OnSelect(start);
    RenameBox(start, /*propagate=*/false);
    SetModified(true);
    return start;
}

PBox* PGuiScenario::NewLogicalBox(bool atCentre) {
    return board ? AddNewBox(kBoxOr, "", GetNewBoxPoint(atCentre)) : nullptr;
}

PBox* PGuiScenario::NewEndBox(bool atCentre) {
    return board ? AddNewBox(kBoxEnd, "", GetNewBoxPoint(atCentre)) : nullptr;
}

// Names and texts.

void PGuiScenario::RenameBox(PBox* box, bool propagate) {
    if (!box || box->fixedName || !m_page) return;
    SString text = box->name;
    for (;;) {
        if (!AskText("Name", text, GetNameSelectionStart(text))) return;
        if (text.Equals(box->name.GetText())) return;
        if (m_page->CheckBoxName(box, text, propagate)) break;
    }
    RepaintWhenVisible();
}

void PGuiScenario::EditInformation(PBox* box) {
    if (!HasInformation(box)) return;
    SString text = box->value;
    text.TrimLeft(-1, /*spacesOnly=*/true);
    text.TrimRight(-1, /*spacesOnly=*/true);
    if (!AskText("Information", text, kSelectWhole)) return;
    box->value = text;
    box->UpdateLayout();
    SetModified(true);
    RepaintWhenVisible();
}

// Marks and selections.

void PGuiScenario::ToggleResolved() {
    if (!board) return;
    if (PBox* box = GetCurrentBox()) {
        PBox::SetResolved(box, !box->resolved);
    } else {
        for (int i = 0; i < board->GetBoxCount(); i++)
            PBox::SetResolved(dynamic_cast<PBox*>(board->GetBox(i)), false);
    }
    SetModified(true);
}

void PGuiScenario::ToggleLost() {
    PBox* box = GetCurrentBox();
    if (!box || box->GetType() != kBoxPuzzle) return;
    PBox::ToggleLost(box);
    SetModified(true);
}

void PGuiScenario::SelectSequenceBoxes(PBox* box) {
    if (!box || !board) return;
    SArray<SGraphBox*> list;
    CollectSequenceBoxes(box, list);
    board->SetSelection(list, box, /*record=*/HasOption(kOptionUndo));
    board->OnSelect(box);
}

void PGuiScenario::FindSuccessCall() {
    PBox* box = GetCurrentBox();
    if (!box || !m_page || !HasApp()) return;
    FINDCODE index;
    BuildCodeIndex(GetApp().GetProject(), index);
    m_page->FindBoxCalls(index, box->name, nullptr, /*show=*/true);
    RepaintWhenVisible();
}

// The build's check.

bool PGuiScenario::CheckScripts(PScenarioView& copy, int& failedId, PScenarioCheckHost& host) {
    failedId = 0;
    SJsonObj scenario;
    if (!SaveBoardJson(scenario)) return false;
    return ::CheckScripts(scenario, copy, failedId, host);
}

// Input.

int64_t PGuiScenario::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (code == kCtrlKeyDown && !fitMode && OnKey(int(wParam))) RepaintWhenVisible();
    return PScenarioView::OnMessage(code, wParam, lParam, x);
}

int64_t PGuiScenario::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (code == kCtrlLeftDoubleClick && !fitMode && OnDoubleClick(VEC2{mouse.x, mouse.y}))
        RepaintWhenVisible();
    return PScenarioView::OnMouse(code, mouse);
}

bool PGuiScenario::OnKey(int key) {
    if (!board) return false;
    const uint32_t modifiers = GetKeyModifiers();
    PBox* current = GetCurrentBox();
    switch (key) {
    case kKeyF2:
        RenameBox(current, /*propagate=*/true);
        return true;
    case kKeyF3:
        if (current && HasApp()) GetApp().FindCode(current->name.GetText());
        return current != nullptr;
    case kKeyF4:
        FindSuccessCall();
        return current != nullptr;
    default:
        break;
    }
    if (key == VK_SPACE && modifiers == kModifierShift) {
        ToggleLost();
        return true;
    }
    if (modifiers != 0) return false;
    switch (key) {
    case VK_SPACE:
        ToggleResolved();
        return true;
    case 'P':
        NewPuzzleBox(/*atCentre=*/false);
        return true;
    case 'S':
        NewSequenceBoxes(/*atCentre=*/false);
        return true;
    case 'O':
        NewLogicalBox(/*atCentre=*/false);
        return true;
    case 'E':
        NewEndBox(/*atCentre=*/false);
        return true;
    case 'M':
        // The toggle's notification switches the overview.
        if (SGuiButton* button = FindMagnifyButton())
            button->SetChecked(!button->checked, /*notify=*/true);
        return true;
    default:
        return false;
    }
}

bool PGuiScenario::OnDoubleClick(VEC2 point) {
    if (!board || dragMode != kDragNone) return false;
    GRAPH_HIT hit;
    hit.board = board.get();
    hit.viewPoint = point;
    hit.boardPoint = board->ScreenToBoard(point.x, point.y);
    HitTest(hit);
    PBox* current = GetCurrentBox();
    if (hit.kind != GRAPH_HIT::kBox || !current || hit.box != current) return false;
    if (hit.title)
        RenameBox(current, /*propagate=*/true);
    else if (hit.body)
        EditInformation(current);
    else
        return false;
    return true;
}

// Context menus.

bool PGuiScenario::BuildContextMenu(SGuiMenu* menu) {
    if (!menu || !board || contextSection || contextPlug) return true;
    if (!contextBox) {
        menu->AddSeparator(-1);
        menu->AddItem(kCommandNewPuzzle, "New puzzle box\tP", false, -1);
        menu->AddItem(kCommandNewSequence, "New sequence boxes\tS", false, -1);
        menu->AddItem(kCommandNewLogical, "New logical box\tO", false, -1);
        menu->AddItem(kCommandNewEnd, "New end box\tE", false, -1);
        return true;
    }
    if (PBox* current = GetCurrentBox()) {
        if (current->GetType() == kBoxPuzzle) {
            menu->AddItem(kCommandFindSuccess, "Find 'success' call\tF4", false, kMenuFront);
            menu->AddSeparator(kMenuFront);
        }
        // A position names the row the item follows.
        int after = menu->GetItemIndex(kCommandSelectNext) - 1;
        menu->AddItem(kCommandResolved, "Mark as resolved\tSpace", false, after++);
        menu->AddItem(kCommandLost, "Mark as lost\tShift+Space", false, after++);
        if (PBox::IsSequence(current))
            menu->AddItem(kCommandSelectSequence, "Select sequence boxes", false, after);
    }
    menu->AddSeparator(-1);
    menu->AddItem(kCommandRenameBoxes, "Rename boxes", false, -1);
    return true;
}

void PGuiScenario::OnMenuCommand(int command) {
    switch (command) {
    case kCommandFindSuccess:
        FindSuccessCall();
        break;
    case kCommandRenameBoxes:
        if (m_page) m_page->RenameBoxes();
        break;
    case kCommandNewPuzzle:
        NewPuzzleBox(/*atCentre=*/false);
        break;
    case kCommandNewSequence:
        NewSequenceBoxes(/*atCentre=*/false);
        break;
    case kCommandNewLogical:
        NewLogicalBox(/*atCentre=*/false);
        break;
    case kCommandNewEnd:
        NewEndBox(/*atCentre=*/false);
        break;
    case kCommandSelectSequence: {
        auto* box = board && board->GetBoxArray().Find(contextBox) >= 0
                        ? dynamic_cast<PBox*>(contextBox)
                        : nullptr;
        if (box && box->GetType() == kBoxSequenceEnd)
            box = dynamic_cast<PBox*>(
                board->FindBox(kBoxSequenceStart, box->name.GetText(), nullptr, nullptr));
        SelectSequenceBoxes(box);
        break;
    }
    case kCommandResolved:
        ToggleResolved();
        break;
    case kCommandLost:
        ToggleLost();
        break;
    default:
        return;
    }
    RepaintWhenVisible();
}
