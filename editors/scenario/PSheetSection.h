#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "editors/scenario/Forward.h"
#include "graph/Forward.h"
#include "gui/text/Forward.h"
#include "shell/PSheet.h"

// The side sheet that edits a section of the scenario graph: its title, its
// description and its diagram, written back on OK only. Only the OK button
// accepts it: Enter belongs to the fields.
class PSheetSection : public PSheet {
public:
    // Its place in the application's sheet stack.
    static constexpr int kSheetIndex = 12;
    static constexpr uint32_t kTitleId = 503;
    static constexpr uint32_t kDescriptionId = 504;
    static constexpr uint32_t kDiagramId = 505;

    void Init() override;
    int64_t OnNotify(SGuiBase*, uint32_t, WPARAM, LPARAM, XPARAM*) override { return 0; }
    SString GetTitle() override { return "SECTION"; }
    // w: the section.
    void OnShow(WPARAM wParam, LPARAM, XPARAM*) override;
    void AfterShow() override;
    bool OnOk(uint32_t) override;
    void OnClosed() override { section = nullptr; }

    SGraphSection* GetSection() const { return section; }

    SGuiText* titleField = nullptr;
    SGuiText* descriptionField = nullptr;
    SGuiDiagram* diagramControl = nullptr;

private:
    SGraphSection* section = nullptr;
};
