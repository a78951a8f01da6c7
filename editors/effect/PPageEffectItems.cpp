#include <utility>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/geometry/Color.h"
#include "editors/effect/PPageEffect.h"
#include "effects/EffectDocument.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/controls/SGuiTab.h"
#include "gui/core/SGui.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

constexpr float kDecimalStep = 0.01f;
constexpr int kIntegerStep = 1;
constexpr const char* kTrueText = "True";
constexpr const char* kFalseText = "False";
constexpr const char* kDefaultFusion = "Default";
constexpr const char* kDefaultStyle = "Basic";
constexpr int kCurveModes[] = {SGuiCurve::kModeSlidingEnds, SGuiCurve::kModeSlidingEndsToo,
                               SGuiCurve::kModeHue};

// The member's flag in the item's outputs, the objects made when missing.
SJsonObj* GetOutputGroup(SJsonObj* item, const char* group) {
    return item->GetObj("output")->GetObj(group);
}

bool IsTargetSet(SJsonObj* item, const EFFECT_TARGET& target) {
    const SJsonItem* member = GetOutputGroup(item, target.group)->Get(target.member);
    return member && member->IsTrue();
}

} // namespace

int PPageEffect::GetSelectedIndex() const {
    if (!itemList || itemList->currentRow == SGuiList::kNone) return -1;
    return itemList->GetRowIndex(itemList->currentRow, false);
}

int PPageEffect::FindBuiltInIndex(const char* name) const {
    if (!builtIn || !name) return -1;
    const SArray<ID> rows = builtIn->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++)
        if (builtIn->GetSubText(rows[i], SGuiList::kRoot).Compare(name, false) == 0) return i;
    return -1;
}

SJsonObj* PPageEffect::GetSelectedItem(int* kind) const {
    const int index = GetSelectedIndex();
    if (index < 0 || !items) return nullptr;
    const int found =
        FindBuiltInIndex(itemList->GetSubText(itemList->currentRow, SGuiList::kRoot).GetText());
    SJsonObj* item = SJsonItem::AsObj(items->GetItemAt(index));
    if (found < 0 || !item) return nullptr;
    if (kind) *kind = found;
    return item;
}

void PPageEffect::FillItemList() {
    if (!itemList) return;
    itemList->Clear(false);
    for (int i = 0; items && i < items->GetCount(); i++) {
        const SJsonObj* item = SJsonItem::AsObj(items->GetItemAt(i));
        const SString name = item ? item->GetString("name") : SString();
        itemList->AddTextItem(name.GetText(), SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    }
}

void PPageEffect::UpdateButtons() {
    const int index = GetSelectedIndex();
    const int count = itemList ? itemList->GetAllItems().GetCount() : 0;
    if (add) add->Enable(builtIn && builtIn->currentRow != SGuiList::kNone);
    if (remove) remove->Enable(index >= 0);
    if (up) up->Enable(index > 0);
    if (down) down->Enable(index >= 0 && index < count - 1);
}

void PPageEffect::AfterItemsChanged() {
    ShowCurve();
    UpdateButtons();
    RenderPreview();
    MarkModified();
    if (HasApp()) GetApp().GetMainWindow().Invalidate();
}

void PPageEffect::AddItem() {
    if (!items || !builtIn || builtIn->currentRow == SGuiList::kNone) return;
    const SString name = builtIn->GetSubText(builtIn->currentRow, SGuiList::kRoot);
    if (!AddEffectItem(items, FindBuiltInIndex(name.GetText()), name.GetText())) return;
    if (itemList)
        itemList->AddTextItem(name.GetText(), SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    AfterItemsChanged();
}

void PPageEffect::DeleteItem() {
    const int index = GetSelectedIndex();
    if (index < 0 || !items || !HasApp() || !GetApp().AskYesNo(kDeleteQuestion)) return;
    itemList->RemoveItem(itemList->currentRow, false, nullptr);
    items->Remove(items->GetItemAt(index));
    if (index < itemList->GetAllItems().GetCount())
        itemList->SelectRow(index, false);
    else
        itemList->SelectItem(SGuiList::kNone, false, false, false);
    FillParameterSheet();
    FillOutputList();
    AfterItemsChanged();
}

void PPageEffect::MoveItem(int step) {
    const int index = GetSelectedIndex();
    const int other = index + step;
    if (index < 0 || !items || other < 0 || other >= itemList->GetAllItems().GetCount() ||
        other >= items->GetCount() || index >= items->GetCount())
        return;
    items->Swap(items->GetItemAt(index), items->GetItemAt(other));
    const SArray<ID> rows = itemList->GetAllItems();
    const SString moved = itemList->GetSubText(rows[index], SGuiList::kRoot);
    itemList->SetSubText(rows[index], itemList->GetSubText(rows[other], SGuiList::kRoot).GetText(),
                         SGuiList::kRoot);
    itemList->SetSubText(rows[other], moved.GetText(), SGuiList::kRoot);
    itemList->SelectItem(rows[other], true, false, false);
    AfterItemsChanged();
}

void PPageEffect::FillParameterSheet() {
    if (!properties) return;
    properties->Clear(false);
    int kind = -1;
    SJsonObj* item = GetSelectedItem(&kind);
    if (!item) return;
    properties->AddPropertyTitle(m_vocabulary.effectNames.GetAt(kind).GetText());
    const SJsonItem* enabled = item->Get("enabled");
    properties->AddPropertyBool("enabled", "Enabled", enabled && enabled->IsTrue(), true,
                                SGuiList::kNone, false);
    for (const EFFECT_PARAMETER& parameter : GetEffectParameters(kind)) {
        const bool ranged = parameter.low != parameter.high;
        ID row;
        switch (parameter.type) {
        case EffectParameterType::kFloat:
            row = properties->AddPropertyFloat(parameter.key, parameter.caption,
                                               item->GetFloat(parameter.key), parameter.value,
                                               SGuiList::kNone);
            if (ranged) properties->SetRangeFloat(row, parameter.low, parameter.high, kDecimalStep);
            break;
        case EffectParameterType::kInt:
            row = properties->AddPropertyInt(parameter.key, parameter.caption,
                                             item->GetInt(parameter.key), int(parameter.value),
                                             SGuiList::kNone);
            if (ranged)
                properties->SetRangeInt(row, int(parameter.low), int(parameter.high), kIntegerStep);
            break;
        case EffectParameterType::kColour:
            properties->AddPropertyColor(parameter.key, parameter.caption,
                                         uint32_t(item->GetInt(parameter.key)),
                                         uint32_t(parameter.value), SGuiList::kNone);
            break;
        case EffectParameterType::kBool:
            properties->AddPropertyBool(parameter.key, parameter.caption,
                                        item->GetBool(parameter.key), parameter.value != 0.0f,
                                        SGuiList::kNone, false);
            break;
        case EffectParameterType::kFusion:
            properties->AddPropertyCombo(parameter.key, parameter.caption,
                                         item->GetString(parameter.key).GetText(), kDefaultFusion,
                                         &m_vocabulary.fusionModes, 0, SGuiList::kNone);
            break;
        case EffectParameterType::kStyle:
            properties->AddPropertyCombo(parameter.key, parameter.caption,
                                         item->GetString(parameter.key).GetText(), kDefaultStyle,
                                         &m_vocabulary.lutStyles, 0, SGuiList::kNone);
            break;
        }
    }
}

bool PPageEffect::ApplyParameter(const SGuiListSub* cell) {
    SJsonObj* item = GetSelectedItem(nullptr);
    if (!item || !cell || cell->key.IsEmpty()) return false;
    const char* key = cell->key.GetText();
    const char* text = cell->text.GetText();
    if (cell->IsKind(SGuiListSub::kKindChoice))
        item->SetString(key, text);
    else if (cell->IsKind(SGuiListSub::kKindInteger))
        item->SetInt(key, ParseIntegerText(text));
    else if (cell->IsKind(SGuiListSub::kKindDecimal))
        item->SetFloat(key, ParseDecimalText(text));
    else if (cell->IsKind(SGuiListSub::kKindColorAlpha))
        return false;
    else if (cell->IsKind(SGuiListSub::kKindColor))
        item->SetInt(key, int32_t(HexRGBToColor(text)));
    else if (cell->IsKind(SGuiListSub::kKindFlag))
        item->SetBool(key, ParseFlagText(cell->text.GetText()));
    else
        return false;
    RenderPreview();
    return true;
}

void PPageEffect::FillOutputList() {
    if (!outputs) return;
    int kind = -1;
    SJsonObj* item = GetSelectedItem(&kind);
    if (!item) {
        outputs->Enable(false);
        return;
    }
    outputs->Enable(true);
    const bool parallax = kind == kEffectKindParallax;
    const SArray<ID> rows = outputs->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        const ID row = rows[i];
        const bool on = !parallax || row == layerTitleRow ||
                        row == m_targetRows[size_t(FindEffectTarget("layer_back"))];
        outputs->SetSubEnabled(row, on, SGuiList::kRoot);
        outputs->SetSubEnabled(row, on, valueColumn);
    }
    for (int k = 0; k < kEffectTargets; k++) {
        const EFFECT_TARGET& target = kEffectTargetTable[size_t(k)];
        outputs->SetSubText(m_targetRows[size_t(k)],
                            IsTargetSet(item, target) ? kTrueText : kFalseText, valueColumn);
    }
}

bool PPageEffect::ApplyOutputToggle(const char* key, const char* text) {
    SJsonObj* item = GetSelectedItem(nullptr);
    if (!item || !key) return false;
    const SString whole(key);
    const int split = whole.Find("_");
    if (split <= 0) return false;
    const SString group = whole.Left(split);
    const SString member = whole.Mid(split + 1);
    GetOutputGroup(item, group.GetText())->SetBool(member.GetText(), ParseFlagText(text));
    ApplyOutputOrder(key);
    MarkModified();
    // On a picture every item applies whatever its targets.
    if (renderer.sceneRenderer) RenderPreview();
    return true;
}

bool PPageEffect::ApplyOutputOrder(const char* key) {
    SJsonObj* item = GetSelectedItem(nullptr);
    const int toggled = FindEffectTarget(key);
    if (!item || toggled < 0) return false;
    std::array<bool, kOrderedTargets> ordered{};
    for (int k = kFirstOrderedTarget; k < kEffectTargets; k++)
        ordered[size_t(k - kFirstOrderedTarget)] = IsTargetSet(item, kEffectTargetTable[size_t(k)]);
    if (!::ApplyOutputOrder(ordered, toggled)) return false;
    for (int k = kFirstOrderedTarget; k < kEffectTargets; k++) {
        const EFFECT_TARGET& target = kEffectTargetTable[size_t(k)];
        GetOutputGroup(item, target.group)
            ->SetBool(target.member, ordered[size_t(k - kFirstOrderedTarget)]);
    }
    FillOutputList();
    return true;
}

int PPageEffect::GetCurveChannel() const {
    if (!curveTabs) return -1;
    const int index = curveTabs->GetTabIndex(curveTabs->selectedId);
    return index >= 0 && index < int(kCurveDefaults.size()) ? index : -1;
}

void PPageEffect::ShowCurve() {
    if (!curve) return;
    curve->curve.points.RemoveAll();
    curve->curve.Compute();
    const int channel = GetCurveChannel();
    if (channel >= 0) {
        curve->SetMode(kCurveModes[channel]);
        int kind = -1;
        SJsonObj* item = GetSelectedItem(&kind);
        if (item && kind == kEffectKindCurve) {
            const CURVE_DEFAULT& defaults = kCurveDefaults[size_t(channel)];
            // A channel of fewer than two points shows its defaults, left unwritten.
            if (!curve->curve.LoadJson(item->GetObj("curve")->GetArray(defaults.channel)))
                SetDefaultCurve(curve->curve, defaults);
        }
    }
    curve->Invalidate();
}

void PPageEffect::StoreCurve() {
    int kind = -1;
    SJsonObj* item = GetSelectedItem(&kind);
    const int channel = GetCurveChannel();
    if (!curve || !item || kind != kEffectKindCurve || channel < 0) return;
    curve->curve.SaveJson(item->GetObj("curve")->GetArray(kCurveDefaults[size_t(channel)].channel));
}

void PPageEffect::ResetCurve() {
    int kind = -1;
    SJsonObj* item = GetSelectedItem(&kind);
    if (!curve || !item || kind != kEffectKindCurve) return;
    const int channel = GetCurveChannel();
    if (channel >= 0) {
        SetDefaultCurve(curve->curve, kCurveDefaults[size_t(channel)]);
        StoreCurve();
        curve->Invalidate();
    }
    RenderPreview();
    MarkModified();
}
