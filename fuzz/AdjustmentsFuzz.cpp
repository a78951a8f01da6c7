// Opens a project document of the input (the bytes up to the first zero), whose
// "adjustments" may be of any shape, on the project page of an offscreen main
// window, and edits its adjustments with the input's tail: one is added, each
// row is selected and every sheet row takes the tail, the curves are reset and
// edited, and the selected one is removed. The rows must name the adjustments
// in document order throughout, and the document must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "FuzzProjectPage.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/project/PPageProject.h"
#include "effects/PShader.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"

namespace {

// The preview's source: the renders are not what is fuzzed, so a small one.
constexpr int kSourceWidth = 16;
constexpr int kSourceHeight = 9;

// Every rename types the text given.
class TypingHost : public PProjectHost {
public:
    bool ShowInputBox(const char*, SString& text, int, uint32_t) override {
        text = typed;
        return true;
    }
    SString typed;
};

// The project page, every delete confirmed, and the preview's source.
struct ADJUSTMENTSFUZZ : FuzzProjectPage<TypingHost> {
    ADJUSTMENTSFUZZ() : FuzzProjectPage("Adjustments") {
        shell.confirmDeletes = true;
        if (!source.Create(kSourceWidth, kSourceHeight, SImage::kKindOpaque)) std::abort();
    }
    SImage source;
};

// Every row shows the name of the adjustment at its position.
bool RowsFollowTheDocument(PPageProject& page) {
    const SArray<ID> rows = page.adjustNames->GetAllItems();
    SJsonArray* adjustments = page.adjustmentsJson;
    if (!adjustments || rows.GetCount() > adjustments->GetCount()) return false;
    for (int i = 0; i < rows.GetCount(); i++) {
        const SJsonObj* adjustment = SJsonItem::AsObj(adjustments->GetItemAt(i));
        const SString name = adjustment ? adjustment->GetString("name") : SString();
        if (!page.adjustNames->GetSubText(rows[i], SGuiList::kRoot).Equals(name.GetText()))
            return false;
    }
    return true;
}

void SelectRow(PPageProject& page, int row) {
    page.adjustNames->SelectRow(row, /*notify=*/false);
    page.OnNotify(page.adjustNames, SGuiList::kNotifySelection, 0, 0, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ADJUSTMENTSFUZZ* fuzz = new ADJUSTMENTSFUZZ;
    SString tail;
    if (!fuzz->OpenInput(data, size, tail)) return 0;
    PPageProject& page = fuzz->page;
    FuzzCheck(page.adjustNames && page.adjustColor, "the tab's controls are bound");
    page.adjustRenderer->SetSource(&fuzz->source);
    FuzzCheck(RowsFollowTheDocument(page), "the opened rows name the adjustments");
    page.AddAdjustment();
    FuzzCheck(RowsFollowTheDocument(page), "an added row names the new adjustment");

    fuzz->shell.answeringHost.typed = tail;
    const int count = page.adjustNames->GetAllItems().GetCount();
    for (int row = 0; row < count; row++) {
        SelectRow(page, row);
        const SArray<ID> sheet = page.adjustColor->GetAllItems();
        for (int i = 0; i < sheet.GetCount(); i++) {
            SGuiListSub* cell = page.adjustColor->GetValueCell(sheet[i]);
            if (!cell) continue;
            cell->text = tail;
            page.OnNotify(page.adjustColor, SGuiList::kNotifyValueChanged, WPARAM(cell), 0,
                          nullptr);
        }
        page.ResetHueCurve();
        page.ResetSatCurve();
        page.ResetLumCurve();
        for (SGuiCurve* curve : page.adjustCurves) {
            if (!curve) continue;
            curve->curve.points.Add({float(tail.GetLength() % 7) / 7.0f, 0.5f});
            page.OnNotify(curve, SGuiCurve::kNotifyChanging, 0, 0, nullptr);
        }
        if (row == 0) page.RenameAdjustment();
        FuzzCheck(RowsFollowTheDocument(page), "edits keep the rows in step");
    }
    page.RemoveAdjustment();
    FuzzCheck(RowsFollowTheDocument(page), "a removal keeps the rows in step");
    fuzz->CheckDocumentReads();
    fuzz->Close();
    return 0;
}
