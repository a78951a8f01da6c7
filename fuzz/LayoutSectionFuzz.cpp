// The interface layout of the input's document (the bytes up to the first zero
// become project.layout of a project file) on the project page of an offscreen
// main window: every item is selected and each of its sheet rows takes the
// input's tail, the selected item is moved and sized, and the view is drawn
// once. The bar cells then run at sizes from the input. Every item must keep an
// object in the layout, and the document must read again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFramework.h"
#include "FuzzProjectFile.h"
#include "common/QuietShell.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/project/LayoutGeometry.h"
#include "editors/project/PGuiLayout.h"
#include "editors/project/PPageProject.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/LayoutSection.h"

namespace {

constexpr int kMainLayout = 200;
constexpr int kPageStackCell = 1;
constexpr int kDrawSide = 256;
// Cells are visited in an area of the drawing's size at most.
constexpr int64_t kMostCells = int64_t(kDrawSide) * kDrawSide;

class LayoutWindow : public SGui {
public:
    PPageProject* page = nullptr;
    SGuiPage* GetPage(SGuiCell* pagesCell, int pageIndex) override {
        return pagesCell && pagesCell->id == kPageStackCell && pageIndex == 0 ? page : nullptr;
    }
};

class LayoutShell : public QuietShell {
public:
    PProjectModel& GetProject() override { return answering; }
    SGui& GetMainWindow() override { return main; }

    PProjectHost answeringHost;
    PProjectModel answering{answeringHost};
    LayoutWindow main;
};

struct LAYOUTFUZZ {
    LAYOUTFUZZ() {
        StartFuzzFramework();
        main.page = &page;
        SMem text("BINARY", kMainLayout);
        SJsonObj layout;
        if (!layout.Read(&text, -1) || !shell.main.CreateFromJson(&layout, nullptr, 0, false) ||
            !gpu.InitOffscreen(kDrawSide, kDrawSide))
            std::abort();
    }
    LayoutShell shell;
    LayoutWindow& main = shell.main;
    PPageProject page{shell.answering.GetVocabulary()};
    FuzzProjectFile file{"LayoutSection"};
    SGpu gpu;
};

int ReadInt(const std::string& bytes, size_t at) {
    int32_t value = 0;
    if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void RunCells(const std::string& tail) {
    const REC2 rect{ReadInt(tail, 0), ReadInt(tail, 4), ReadInt(tail, 8), ReadInt(tail, 12)};
    const REC2 area{0, 0, kDrawSide, kDrawSide};
    const int dynamic = ReadInt(tail, 16);
    int64_t visited = ForEachStripCell(rect, GetStripCells(rect, (dynamic & 1) != 0, dynamic), area,
                                       [](int64_t, const REC2&) {});
    FuzzCheck(visited <= kMostCells, "a strip visits the cells of the area only");
    const CELL_GRID grid = GetGridCells(rect, ReadInt(tail, 20), dynamic);
    visited = ForEachGridCell(rect, grid, area, [](const REC2&) {});
    FuzzCheck(visited <= kMostCells && visited <= grid.GetDrawnCount(),
              "a grid visits the cells of the area only");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LAYOUTFUZZ* fuzz = new LAYOUTFUZZ;
    if (size > 1 << 14) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string tail = split == std::string::npos ? "" : input.substr(split + 1);
    RunCells(tail);
    const std::string document =
        R"({"general": {"version": "15"}, "project": {"layout": )" + input.substr(0, split) + "}}";
    PProjectModel& project = fuzz->shell.answering;
    PPageProject& page = fuzz->page;
    if (!fuzz->file.Open(project, reinterpret_cast<const uint8_t*>(document.data()),
                         document.size()))
        return 0;
    page.OnProjectOpen();
    PGuiLayout* view = page.layoutView;
    auto* items = dynamic_cast<SGuiList*>(page.FindControl(PPageProject::kLayoutItemId));
    auto* sheet = dynamic_cast<SGuiList*>(page.FindControl(PPageProject::kLayoutPropertyId));
    FuzzCheck(view && items && sheet, "the tab's controls are bound");
    FuzzCheck(view->items.size() == size_t(kLayoutItemCount), "every item is loaded");
    for (int row = 0; row < kLayoutItemCount; row++) {
        items->SelectRow(row, /*notify=*/true);
        const SArray<ID> rows = sheet->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++) {
            SGuiListSub* cell = sheet->GetValueCell(rows[i]);
            if (!cell) continue;
            cell->text = tail.c_str();
            page.OnNotify(sheet, SGuiList::kNotifyValueChanged, WPARAM(cell), 0, nullptr);
        }
        view->MoveItem(ReadInt(tail, 0), ReadInt(tail, 4));
        view->CycleItemSize();
    }
    for (const auto& item : view->items)
        FuzzCheck(item->json && view->GetLayoutJson()->FindItem(item->json) >= 0,
                  "each item keeps its object");
    if (fuzz->gpu.BeginDraw()) {
        view->Draw(&fuzz->gpu, REC2{0, 0, kDrawSide, kDrawSide});
        fuzz->gpu.EndDraw();
    }
    SJsonObj again;
    FuzzCheck(again.Parse(project.GetProjectDocument().ToString(0).GetText(), nullptr),
              "the document reads again");
    page.OnProjectClose();
    project.CloseProject();
    return 0;
}
