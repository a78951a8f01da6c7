// Values typed into the scene's Properties sheet: the bytes are lines, the
// first character of a line picks the edit mode and what is selected, the rest
// up to a tab is the row key and after it the value. Each line is applied as
// the page applies an edit, the sheet is filled again, and a fresh load of the
// scene document gives the view's records.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFramework.h"
#include "FuzzSceneFixture.h"
#include "editors/scene/PGuiScene.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelSpot.h"

namespace {

constexpr size_t kLargestInput = 4096;
// The scene page's sheet: a property grid in update mode.
constexpr uint64_t kSheetStyle = 0x108030;
constexpr int kColumnWidth = 100;

struct FuzzSetup {
    FuzzSetup() {
        view.SetHost(&scene.host);
        sheet.Create(kSheetStyle);
        sheet.AddCol("", kColumnWidth, 0, SGuiList::kLast);
        sheet.AddCol("", kColumnWidth, 0, SGuiList::kLast);
        view.SetPropertyList(&sheet);
    }
    FuzzFramework& framework = StartFuzzFramework();
    fuzzscene::FuzzSceneProject scene{"sceneproperty"};
    SGuiList sheet;
    PGuiScene view;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

// Modes 0 to 3; bit 2 selects everything the mode selects, bit 3 leaves the
// selection as it is.
void EnterMode(PGuiScene& view, uint8_t pick) {
    if (pick & 8) return;
    fuzzscene::EnterEditMode(view, pick, view.FindObject("O_HERO"));
    if (!(pick & 4)) return;
    const bool stills = view.editMode == PSceneModel::kModeStill;
    for (int i = 0; i < view.items.GetCount(); i++)
        if ((view.items[i]->kind == PSceneModel::kKindStill) == stills)
            view.SelectItem(view.items[i], /*mark=*/false);
    for (PSceneModel::_PItem* item : {view.gridItem, view.pathItem}) {
        for (int i = 0; item && i < item->GetCellCount(); i++)
            item->GetCell(i)->selected = true;
        for (int i = 0; item && i < item->GetSpotCount(); i++)
            item->GetSpot(i)->selected = true;
    }
}

void ApplyLine(PGuiScene& view, const std::string& line) {
    if (line.empty()) return;
    EnterMode(view, uint8_t(line[0]));
    view.FillPropertySheet();
    const size_t tab = line.find('\t');
    SGuiListSub cell;
    cell.key = line.substr(1, tab == std::string::npos ? std::string::npos : tab - 1).c_str();
    cell.text = tab == std::string::npos ? "" : line.substr(tab + 1).c_str();
    if (view.editMode == PSceneModel::kModeScene && view.selection.GetCount() == 0)
        view.ApplyLayerProperty(&cell);
    else
        view.ApplyItemProperty(&cell);
    view.FillPropertySheet();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    PGuiScene& view = setup.view;
    view.PSceneModel::Clear(/*closing=*/true);
    setup.scene.host.asset->Parse(fuzzscene::kDamagedScene, nullptr);
    setup.scene.host.nextId = 100;
    view.sceneWidth = view.sceneHeight = fuzzscene::kSceneSide;
    view.LoadItems(/*imagesOnly=*/false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        ApplyLine(view,
                  text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        fuzzscene::CheckReloadsEqual(setup.scene.host, view);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    setup.sheet.Clear(/*notify=*/false);
    view.PSceneModel::Clear(/*closing=*/true);
    return 0;
}
