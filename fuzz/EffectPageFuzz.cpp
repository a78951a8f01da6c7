// Opens arbitrary bytes as an effect asset on an effect page whose controls stand
// alone, adds an item of each kind, then edits the items with the input's tail:
// every parameter row gets it as its new text, each output row is toggled by it,
// and the shown curve is stored. The document must still read as JSON, and each
// ordered output group of every item must hold a tail. The preview is held while
// the edits run and rendered once at the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFramework.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/effect/PPageEffect.h"
#include "effects/EffectDocument.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/controls/SGuiTab.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/VOCABULARY.h"

namespace {

const VOCABULARY& GetVocabulary() {
    static VOCABULARY* vocabulary = [] {
        auto* made = new VOCABULARY;
        FillVocabulary(*made);
        return made;
    }();
    return *vocabulary;
}

// Whether every ordered group of the item's outputs is a tail: no set member
// before a clear one.
bool HoldsTails(const SJsonObj* item) {
    const SJsonObj* output = SJsonItem::AsObj(item->Get("output"));
    if (!output) return true;
    for (const EFFECT_GROUP& group : kEffectGroupTable) {
        if (group.first < kFirstOrderedTarget) continue;
        const SJsonObj* members = SJsonItem::AsObj(output->Get(group.name));
        bool set = false;
        for (int k = group.first; k <= group.last && members; k++) {
            const SJsonItem* member = members->Get(kEffectTargetTable[size_t(k)].member);
            const bool on = member && member->IsTrue();
            if (set && !on) return false;
            set = set || on;
        }
    }
    return true;
}

// Controls of the page's kinds, made without a window.
template <class CONTROL> CONTROL* Made(std::unique_ptr<CONTROL>& owner) {
    owner = std::make_unique<CONTROL>();
    owner->Create(0);
    return owner.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzFramework();
    if (size > 1 << 14) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The asset is the text up to the first zero byte; the rest is typed in.
    const size_t split = input.find('\0');
    const std::string json = input.substr(0, split);
    const std::string tail = split == std::string::npos ? std::string() : input.substr(split + 1);
    SJsonObj asset;
    if (!asset.Parse(json.c_str(), nullptr)) return 0;

    PPageEffect page(GetVocabulary());
    std::unique_ptr<SGuiList> builtIn, items, properties, outputs;
    std::unique_ptr<SGuiTab> tabs;
    std::unique_ptr<SGuiCurve> curve;
    page.builtIn = Made(builtIn);
    page.itemList = Made(items);
    page.properties = Made(properties);
    page.outputs = Made(outputs);
    page.curveTabs = Made(tabs);
    page.curve = Made(curve);
    page.PrepareControls();
    page.openName = "E_FUZZ";
    page.previewHeld = true;
    FuzzCheck(page.Load(&asset), "any object opens");
    for (int kind = 0; kind < kEffectKindCount; kind++) {
        page.builtIn->SelectRow(kind, false);
        page.AddItem();
    }
    const int count = page.itemList->GetAllItems().GetCount();
    for (int row = 0; row < count; row++) {
        page.itemList->SelectRow(row, false);
        page.FillParameterSheet();
        page.FillOutputList();
        page.ShowCurve();
        const SArray<ID> sheetRows = page.properties->GetAllItems();
        for (int i = 0; i < sheetRows.GetCount(); i++) {
            SGuiListSub* cell = page.properties->GetValueCell(sheetRows[i]);
            if (!cell) continue;
            cell->text = tail.c_str();
            page.ApplyParameter(cell);
        }
        for (const EFFECT_TARGET& target : kEffectTargetTable)
            page.ApplyOutputToggle(target.key, tail.c_str());
        page.StoreCurve();
    }
    SJsonArray* all = GetEffectItems(&asset);
    for (int i = 0; i < all->GetCount(); i++)
        if (const SJsonObj* item = SJsonItem::AsObj(all->GetItemAt(i)))
            FuzzCheck(HoldsTails(item), "every ordered group is a tail");
    page.previewHeld = false;
    page.RenderPreview();
    SJsonObj again;
    FuzzCheck(again.Parse(asset.ToString(0).GetText(), nullptr), "the document reads again");
    page.Close();
    return 0;
}
