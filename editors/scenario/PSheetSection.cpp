#include "editors/scenario/PSheetSection.h"

#include <memory>

#include "core/formats/SJsonObj.h"
#include "graph/SGraphSection.h"
#include "graph/diagram/SGuiDiagram.h"
#include "gui/core/SGui.h"
#include "gui/text/SGuiText.h"
#include "roles/PScenarioBoard.h"

void PSheetSection::Init() {
    const auto find = [this](uint32_t id) {
        SGuiBase* control = nullptr;
        if (window) window->controlsById.Find(ID{id}, control);
        return control;
    };
    titleField = dynamic_cast<SGuiText*>(find(kTitleId));
    descriptionField = dynamic_cast<SGuiText*>(find(kDescriptionId));
    diagramControl = dynamic_cast<SGuiDiagram*>(find(kDiagramId));
}

void PSheetSection::OnShow(WPARAM wParam, LPARAM, XPARAM*) {
    ShowOkCancel();
    ClearEnterMark();
    section = reinterpret_cast<SGraphSection*>(wParam);
    if (!section) return;
    if (titleField) {
        titleField->SetText(section->name.GetText());
        titleField->Select(0, titleField->GetLine(0).GetLength(), -1, -1, -1);
        titleField->SetFocus();
    }
    if (descriptionField) descriptionField->SetText(section->desc.GetText());
    if (diagramControl && !diagramControl->Load(section->diagram.get()))
        diagramControl->NewBoard();
}

void PSheetSection::AfterShow() {
    if (diagramControl) diagramControl->CenterView();
}

bool PSheetSection::OnOk(uint32_t) {
    if (!section) return true;
    SString title;
    SString description;
    if (titleField) titleField->GetText(title);
    if (descriptionField) descriptionField->GetText(description);
    SJsonObj diagram;
    if (diagramControl) diagramControl->SaveBoardJson(diagram);
    const SString before = section->diagram ? section->diagram->ToString(0) : SJsonObj().ToString(0);
    const bool changed = title.Differs(section->name.GetText()) ||
                         description.Differs(section->desc.GetText()) ||
                         diagram.ToString(0).Differs(before.GetText());
    if (!changed) return true;
    section->name = title;
    section->desc = description;
    if (!section->diagram) section->diagram = std::make_unique<SJsonObj>();
    section->diagram->CopyFrom(diagram);
    if (auto* board = dynamic_cast<PScenarioBoard*>(section->board)) board->OnModified();
    return true;
}
