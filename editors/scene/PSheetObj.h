#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "editors/scene/Forward.h"
#include "gui/list/Forward.h"
#include "shell/PSheet.h"

// The side sheet that places objects in the open scene: the project's objects the
// scene lacks, a preview of the one selected, the selected ones added on OK.
class PSheetObj : public PSheet {
public:
    static constexpr int kSheetIndex = 2;
    static constexpr uint32_t kListId = 479;
    static constexpr uint32_t kPreviewId = 480;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) override;
    SString GetTitle() override { return "SELECT OBJECT"; }
    void OnShow(WPARAM, LPARAM, XPARAM*) override;
    bool OnOk(uint32_t) override;

    SGuiList* objectList = nullptr;
    SGuiBase* preview = nullptr;
    // Asset names of the selected rows.
    SStringArray chosenNames;

private:
    // The visible scene page's view, or null.
    PGuiScene* GetView() const;
    void OnSelection();
    void ShowPreview();
    void EnableOk(bool on);
};
