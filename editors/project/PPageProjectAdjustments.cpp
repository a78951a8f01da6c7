#include <iterator>

#include "assets/FrameFiles.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/geometry/Color.h"
#include "editors/project/PPageProject.h"
#include "effects/EffectAdjustments.h"
#include "effects/EffectDocument.h"
#include "effects/PShader.h"
#include "effects/PreviewHistogram.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/AssetNames.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

constexpr int kLumChannel = 0;
constexpr int kSatChannel = 1;
constexpr int kHueChannel = 2;
constexpr int kCurveModes[] = {SGuiCurve::kModeSlidingEnds, SGuiCurve::kModeSlidingEndsToo,
                               SGuiCurve::kModeHue};
static_assert(std::size(kCurveModes) == kCurveDefaults.size());
constexpr int kHistogramWidth = 250;
constexpr int kHistogramHeight = 100;
constexpr float kPreviewTime = 1.0f;
constexpr const char* kNewAdjustmentName = "ADJUSTMENT";
constexpr const char* kDeleteWhat = "adjustment";
constexpr const char* kModelLetters = "SO";
constexpr int kColorDigits = 6;
constexpr int kSmoothMax = 100;
constexpr int kSmoothStep = 1;
constexpr const char* kDefaultStyle = "Basic";
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kDefaultSmooth = 10;

// The value of an edited row as its kind reads it; false for a kind the sheet
// never shows.
bool ReadRowValue(const SGuiListSub& cell, ADJUSTMENT_VALUE& value) {
    const char* text = cell.text.GetText();
    if (cell.IsKind(SGuiListSub::kKindColorAlpha) || cell.IsKind(SGuiListSub::kKindPassword))
        return false;
    if (cell.IsKind(SGuiListSub::kKindColor))
        value = cell.text.GetLength() == kColorDigits ? int(HexRGBToColor(text)) : 0;
    else if (cell.IsKind(SGuiListSub::kKindFlag))
        value = ParseFlagText(text);
    else if (cell.IsKind(SGuiListSub::kKindDecimal) || cell.IsKind(SGuiListSub::kKindFixed))
        value = ParseDecimalText(text);
    else if (cell.IsKind(SGuiListSub::kKindInteger))
        value = ParseIntegerText(text);
    else if (cell.IsKind(SGuiListSub::kKindChoice) || cell.IsKind(SGuiListSub::kKindText))
        value = cell.text;
    else
        return false;
    return true;
}

bool IsJsonTrue(const SJsonObj* item, const char* key) {
    const SJsonItem* member = item->Get(key);
    return member && member->IsTrue();
}

} // namespace

// Binding and the project.

void PPageProject::BindAdjustmentControls() {
    adjustModels = dynamic_cast<SGuiList*>(FindControl(kAdjustModelsId));
    adjustNames = dynamic_cast<SGuiList*>(FindControl(kAdjustNamesId));
    adjustColor = dynamic_cast<SGuiList*>(FindControl(kAdjustColorId));
    adjustPreview = FindControl(kAdjustPreviewId);
    adjustHistogram = FindControl(kAdjustHistogramId);
    const uint32_t curves[] = {kAdjustLumId, kAdjustSatId, kAdjustHueId};
    const uint32_t resets[] = {kAdjustResetLumId, kAdjustResetSatId, kAdjustResetHueId};
    for (size_t channel = 0; channel < kCurveDefaults.size(); channel++) {
        adjustCurves[channel] = dynamic_cast<SGuiCurve*>(FindControl(curves[channel]));
        adjustResets[channel] = FindControl(resets[channel]);
        if (adjustCurves[channel]) adjustCurves[channel]->SetMode(kCurveModes[channel]);
    }
}

void PPageProject::OpenAdjustments() {
    adjustHistogramImage.Create(kHistogramWidth, kHistogramHeight, SImage::kKindOpaque);
    UseSamplePicture();
    ShowAdjustmentProperties();
    LoadAdjustmentCurves();
    if (adjustNames) {
        adjustNames->Clear(/*notify=*/false);
        for (int i = 0; adjustmentsJson && i < adjustmentsJson->GetCount(); i++) {
            const SJsonObj* adjustment = SJsonItem::AsObj(adjustmentsJson->GetItemAt(i));
            const SString name = adjustment ? adjustment->GetString("name") : SString();
            adjustNames->AddTextItem(name.GetText(), SGuiList::kRoot, SGuiList::kLast,
                                     SGuiList::kRoot);
        }
        adjustNames->UpdateLayout();
    }
    RefreshAdjustmentPreview();
}

void PPageProject::CloseAdjustments() {
    if (adjustNames) adjustNames->Clear(/*notify=*/false);
    if (adjustModels) adjustModels->Clear(/*notify=*/false);
    adjustmentsJson = nullptr;
    adjustRenderer->Reset();
    adjustRenderer->asset = nullptr;
    adjustRenderer->items = nullptr;
    ShowAdjustmentProperties();
    LoadAdjustmentCurves();
    adjustPreviewImage.Free();
    adjustHistogramImage.Free();
    for (SGuiBase* view : {adjustPreview, adjustHistogram})
        if (view) view->SetSurface(nullptr);
}

void PPageProject::FillAdjustmentModels() {
    if (!adjustModels) return;
    adjustModels->Clear(/*notify=*/false);
    if (IsOpen()) {
        SStringArray names;
        GetApp().GetProject().ListAssets(names, kModelLetters, true);
        adjustModels->AddTextItems(&names, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    }
    adjustModels->UpdateLayout();
}

// Rows and adjustments.

int PPageProject::GetSelectedAdjustmentRow() const {
    if (!adjustNames || adjustNames->currentRow == SGuiList::kNone) return -1;
    return adjustNames->GetRowIndex(adjustNames->currentRow, false);
}

SJsonObj* PPageProject::GetSelectedAdjustment() {
    const int row = GetSelectedAdjustmentRow();
    if (row < 0 || !adjustmentsJson) return nullptr;
    while (adjustmentsJson->GetCount() < row)
        adjustmentsJson->AddObj(-1);
    return adjustmentsJson->GetObjAt(row);
}

SJsonObj* PPageProject::GetCurveItem() {
    return GetAdjustmentItem(GetSelectedAdjustment(), kAdjustmentCurve);
}

SJsonObj* PPageProject::GetColorizationItem() {
    return GetAdjustmentItem(GetSelectedAdjustment(), kAdjustmentColorization);
}

SJsonObj* PPageProject::GetLutItem() {
    return GetAdjustmentItem(GetSelectedAdjustment(), kAdjustmentLut);
}

void PPageProject::SelectAdjustment() {
    SJsonObj* adjustment = GetSelectedAdjustment();
    adjustRenderer->asset = adjustment;
    adjustRenderer->items = adjustment ? adjustment->GetArray("items") : nullptr;
    ShowAdjustmentProperties();
    LoadAdjustmentCurves();
    RefreshAdjustmentPreview();
}

SJsonObj* PPageProject::AddAdjustment() {
    if (!IsOpen() || !adjustmentsJson) return nullptr;
    if (adjustNames) adjustNames->SelectItem(SGuiList::kNone, false, false, false);
    SelectAdjustment();
    // Appended, not sorted: each row edits the adjustment at its position.
    SJsonObj* adjustment = InsertNewAdjustment(adjustmentsJson, -1);
    if (adjustNames) {
        adjustNames->AddTextItem(kNewAdjustmentName, SGuiList::kRoot, SGuiList::kLast,
                                 SGuiList::kRoot);
        adjustNames->UpdateLayout();
    }
    MarkModified();
    return adjustment;
}

bool PPageProject::RemoveAdjustment() {
    const int row = GetSelectedAdjustmentRow();
    if (row < 0 || !adjustmentsJson || !HasApp()) return false;
    if (!GetApp().ConfirmDelete(kDeleteWhat, nullptr)) return false;
    const ID selected = adjustNames->currentRow;
    adjustNames->SelectItem(SGuiList::kNone, false, false, false);
    SelectAdjustment();
    adjustNames->RemoveItem(selected, /*notify=*/false, nullptr);
    adjustNames->UpdateLayout();
    adjustmentsJson->Remove(adjustmentsJson->GetItemAt(row));
    MarkModified();
    return true;
}

bool PPageProject::RenameAdjustment() {
    const int row = GetSelectedAdjustmentRow();
    if (row < 0 || !HasApp()) return false;
    const ID selected = adjustNames->currentRow;
    SString name = adjustNames->GetSubText(selected, SGuiList::kRoot);
    if (!GetApp().GetProject().GetHost().ShowInputBox("", name, 0, 0)) return false;
    SJsonObj* adjustment = GetSelectedAdjustment();
    if (!adjustment) return false;
    adjustNames->SetSubText(selected, name.GetText(), SGuiList::kRoot);
    adjustment->SetString("name", name);
    MarkModified();
    return true;
}

// The sheet.

void PPageProject::ShowAdjustmentProperties() {
    if (!adjustColor) return;
    adjustColor->Clear(/*notify=*/false);
    SJsonObj* curves = GetCurveItem();
    SJsonObj* colorization = GetColorizationItem();
    SJsonObj* lut = GetLutItem();
    if (curves && colorization && lut) {
        adjustColor->AddPropertyTitle("CURVE");
        adjustColor->AddPropertyBool("crv_enabled", "Enabled", IsJsonTrue(curves, "enabled"), true,
                                     SGuiList::kNone, false);
        adjustColor->AddPropertyTitle("COLORIZATION");
        adjustColor->AddPropertyBool("clr_enabled", "Enabled", IsJsonTrue(colorization, "enabled"),
                                     false, SGuiList::kNone, false);
        adjustColor->AddPropertyColor("clr_highlight", "Highlight color",
                                      uint32_t(colorization->GetInt("highlight")), kWhite,
                                      SGuiList::kNone);
        adjustColor->AddPropertyColor("clr_shadow", "Shadow color",
                                      uint32_t(colorization->GetInt("shadow")), kWhite,
                                      SGuiList::kNone);
        const ID smooth = adjustColor->AddPropertyInt("clr_smooth", "Color smoothless",
                                                      colorization->GetInt("smooth"),
                                                      kDefaultSmooth, SGuiList::kNone);
        adjustColor->SetRangeInt(smooth, 0, kSmoothMax, kSmoothStep);
        adjustColor->AddPropertyTitle("LUT");
        adjustColor->AddPropertyBool("lut_enabled", "Enabled", IsJsonTrue(lut, "enabled"), false,
                                     SGuiList::kNone, false);
        adjustColor->AddPropertyCombo("lut_style", "Style", lut->GetString("style").GetText(),
                                      kDefaultStyle, &m_vocabulary.lutStyles, 0, SGuiList::kNone);
    }
    adjustColor->UpdateLayout();
}

bool PPageProject::ApplyAdjustmentProperty(SGuiListSub* cell) {
    ADJUSTMENT_VALUE value;
    if (!cell || !ReadRowValue(*cell, value)) return false;
    if (!WriteAdjustmentValue(GetSelectedAdjustment(), cell->key.GetText(), value)) return false;
    RefreshAdjustmentPreview();
    return true;
}

// The curves.

void PPageProject::LoadAdjustmentCurves() {
    for (SGuiCurve* control : adjustCurves)
        if (control) {
            control->curve.points.RemoveAll();
            control->curve.Compute();
            control->Invalidate();
        }
    for (SGuiBase* reset : adjustResets)
        if (reset) reset->Enable(false);
    SJsonObj* curves = GetCurveItem();
    if (!curves) return;
    for (SGuiBase* reset : adjustResets)
        if (reset) reset->Enable(true);
    // Hue first: a missing "curve" gains its arrays in this order.
    for (int channel : {kHueChannel, kSatChannel, kLumChannel}) {
        const CURVE_DEFAULT& defaults = kCurveDefaults[size_t(channel)];
        const SJsonArray* points = curves->GetObj("curve")->GetArray(defaults.channel);
        SGuiCurve* control = adjustCurves[size_t(channel)];
        if (!control) continue;
        // Fewer than two points show the defaults, written only by the next edit.
        if (!control->curve.LoadJson(points)) SetDefaultCurve(control->curve, defaults);
    }
}

void PPageProject::ResetAdjustmentCurve(int channel) {
    SJsonObj* curves = GetCurveItem();
    if (!curves) return;
    const CURVE_DEFAULT& defaults = kCurveDefaults[size_t(channel)];
    ResetEffectCurve(curves, defaults);
    if (SGuiCurve* control = adjustCurves[size_t(channel)]) {
        SetDefaultCurve(control->curve, defaults);
        control->Invalidate();
    }
    RefreshAdjustmentPreview();
}

void PPageProject::ResetHueCurve() {
    ResetAdjustmentCurve(kHueChannel);
}

void PPageProject::ResetSatCurve() {
    ResetAdjustmentCurve(kSatChannel);
}

void PPageProject::ResetLumCurve() {
    ResetAdjustmentCurve(kLumChannel);
}

void PPageProject::StoreAdjustmentCurve(SGuiBase* curve) {
    for (size_t channel = 0; channel < adjustCurves.size(); channel++) {
        if (!curve || adjustCurves[channel] != curve) continue;
        SJsonObj* curves = GetCurveItem();
        if (!curves) return;
        adjustCurves[channel]->curve.SaveJson(
            curves->GetObj("curve")->GetArray(kCurveDefaults[channel].channel));
        RefreshAdjustmentPreview();
        return;
    }
}

// The preview.

void PPageProject::UseSamplePicture() {
    adjustRenderer->SetSource(nullptr);
}

bool PPageProject::TakePreviewPicture(SImage& picture) {
    return adjustRenderer->SetSource(&picture);
}

void PPageProject::SelectPreviewModel() {
    if (!adjustModels || !IsOpen()) return;
    const ID row = adjustModels->currentRow;
    const SString name =
        row == SGuiList::kNone ? SString() : adjustModels->GetSubText(row, SGuiList::kRoot);
    const int kind = name.IsEmpty() ? -1 : GetAssetKindOfName(name.GetText());
    SImage picture;
    bool taken = false;
    if (kind == kAssetScene) {
        // Rendered once; afterwards only the adjustment runs over the captured picture.
        if (adjustRenderer->LoadScene(name.GetText())) {
            adjustRenderer->Render(kPreviewTime, /*ownContext=*/false);
            taken = adjustRenderer->GetImage(&picture, /*ownContext=*/false);
        }
        adjustRenderer->Reset();
    } else if (kind == kAssetObject) {
        PProjectModel& project = GetApp().GetProject();
        SJsonObj* asset = project.FindAsset(name.GetText());
        taken = asset && LoadObjectIconFrame(project, asset, picture, /*apply=*/false, nullptr);
    } else if (!name.IsEmpty()) {
        return;
    }
    if (!taken || !TakePreviewPicture(picture)) UseSamplePicture();
    RefreshAdjustmentPreview();
}

void PPageProject::RefreshAdjustmentPreview() {
    bool shown = false;
    if (adjustRenderer->items || adjustRenderer->source) {
        adjustRenderer->Render(kPreviewTime, /*ownContext=*/true);
        shown = adjustRenderer->GetImage(&adjustPreviewImage, /*ownContext=*/true);
    }
    if (!shown) {
        adjustPreviewImage.Free();
        for (SGuiBase* view : {adjustPreview, adjustHistogram})
            if (view) view->SetSurface(nullptr);
        return;
    }
    if (adjustPreview) {
        adjustPreview->SetImageCopy(&adjustPreviewImage);
        adjustPreview->Invalidate();
    }
    DrawAdjustmentHistogram();
}

void PPageProject::DrawAdjustmentHistogram() {
    if (!adjustHistogram) return;
    if (!DrawPreviewHistogram(adjustPreviewImage, adjustHistogramImage)) {
        adjustHistogram->SetSurface(nullptr);
        return;
    }
    adjustHistogram->SetImageCopy(&adjustHistogramImage);
    adjustHistogram->Invalidate();
}
