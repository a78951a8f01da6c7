#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/controls/SGuiDiagramView.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"

namespace {

constexpr int kWholeText = -1;

// The id of the box's TEXT field, the first focus of most boxes; 0 for none.
uint32_t TextFocusId(const SGuiBox& box) {
    const SGuiBase* text = FindTextControl(&box);
    return text ? text->id : 0;
}

int64_t RunBox(SGuiBox& box, uint32_t focusId, const char* placementKey = nullptr,
               const SGui::MODALINIT& init = nullptr) {
    return box.DoModal(focusId, placementKey, init, /*disableAll=*/true);
}

// The caret of a one-line field: with select, from the position (or the whole
// text) to the end is selected with the caret at the end; without, the caret goes
// to the position (the end for -1, none for other negative positions).
void PlaceCaret(SGuiText& field, bool select, int position) {
    const int length = field.GetLine(0).GetLength();
    if (select && position == kWholeText)
        field.GotoEnd();
    else if (select)
        field.Select(0, length, 0, position, -1);
    else if (position == kWholeText)
        field.Select(0, length, -1, -1, -1);
    else if (position >= 0)
        field.Select(0, std::min(position, length), -1, -1, -1);
    else
        field.Select(-1, -1, -1, -1, -1);
}

} // namespace

void ShowMessageBox(const char* title, const char* text) {
    SGuiBox box;
    if (!box.Setup(SGuiBox::kMessage, title, nullptr)) return;
    box.SetValue(text, 0);
    RunBox(box, 0);
}

bool ShowInputBox(SString& out, SGui* parent, const char* title, const char* initialText,
                  bool select, int position, uint64_t extraOptions) {
    out = "";
    SGuiBox box;
    if (!box.Setup(SGuiBox::kInput, title, parent) || !box.textControl) return false;
    SGuiText& field = *box.textControl;
    if (extraOptions) field.SetStyle(field.option | extraOptions);
    box.SetValue(initialText, 0);
    PlaceCaret(field, select, position);
    const int64_t result = RunBox(box, TextFocusId(box));
    out = box.GetValue(0);
    if (field.option & SGuiText::kOptionUpperCase) out.MakeUpper();
    if (field.option & SGuiText::kOptionLowerCase) out.MakeLower();
    return result == SGuiBox::kResultOk;
}

bool ShowTextBox(SString& out, SGui* parent, const char* initialText) {
    out = "";
    SGuiBox box;
    if (!box.Setup(SGuiBox::kTextEdit, "Text", parent)) return false;
    box.SetValue(initialText, 0);
    const int64_t result = RunBox(box, TextFocusId(box));
    out = box.GetValue(0);
    return result == SGuiBox::kResultOk;
}

bool ShowListBox(SString& out, SGui* parent, const char* title, const SStringArray* entries,
                 const char* selected) {
    out = "";
    SGuiBox box;
    if (!box.Setup(SGuiBox::kList, title, parent)) return false;
    box.SetList(entries);
    box.SetValue(selected, 0);
    const int64_t result = RunBox(box, box.listControl ? box.listControl->id : 0);
    out = box.GetValue(0);
    return result == SGuiBox::kResultOk;
}

bool ShowSectionBox(SString& outName, SString& outDescription, SJsonObj* outDiagram, SGui* parent,
                    const char* name, const char* description, SJsonObj* diagram,
                    const char* placementKey) {
    outName = "";
    outDescription = "";
    if (!outDiagram || !diagram) return false;
    // The given diagram may be the out one.
    const SString given = diagram->ToEscapedString(0);
    SGuiBox box;
    if (!box.Setup(SGuiBox::kSection, "Section", parent)) return false;
    box.SetValue(name, 0);
    box.SetValue(description, 1);
    if (box.diagramControl && !box.diagramControl->Load(diagram)) box.diagramControl->NewBoard();
    if (box.textControl) PlaceCaret(*box.textControl, /*select=*/false, kWholeText);
    // OK, Escape and the close button all keep the edits.
    RunBox(box, TextFocusId(box), placementKey, [](SGui* window, WPARAM, LPARAM) {
        auto* section = static_cast<SGuiBox*>(window);
        if (section->diagramControl) section->diagramControl->CenterView();
    });
    outName = box.GetValue(0);
    outDescription = box.GetValue(1);
    if (box.diagramControl) {
        outDiagram->Clear();
        box.diagramControl->SaveBoardJson(outDiagram);
    } else if (outDiagram != diagram) {
        // Without a diagram control to refill it, emptying it would lose the diagram.
        outDiagram->CopyFrom(*diagram);
    }
    return outName.Differs(name ? name : "") ||
           outDescription.Differs(description ? description : "") ||
           outDiagram->ToEscapedString(0).Differs(given.GetText());
}
