// A dialog asset of arbitrary bytes laid out and drawn into a 320 x 200 off-screen
// context with fixed measuring, every box selected, then hit-tested at points of
// the input: the rectangle table holds exactly the boxes of the tree, no two
// rectangles overlap, and a hit is a box whose rectangle holds the point; painted
// again scrolled, every rectangle moves by the scroll; a search for the input's
// first bytes matches inside a text of a box of the tree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "common/DialogMeasureFixed.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "dialog/BoxSearch.h"
#include "dialog/BoxWalk.h"
#include "editors/dialog/PGuiDialog.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr size_t kHitPoints = 16;
// Hit points reach a little past the context on every side.
constexpr int kHitMargin = 40;
constexpr size_t kSearchLength = 3;

// A view that reads texts in English, having no page to ask.
class EnglishView : public PGuiDialog {
public:
    using PGuiDialog::PGuiDialog;
    void GetLanguageKey(SString& key) const override { key = "en"; }
};

bool Overlap(const REC2& a, const REC2& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 16) return 0;
    static const PProjectModel project;
    static SGpu gpu;
    static const bool drawing = gpu.InitOffscreen(kWidth, kHeight);
    SMem mem;
    FillMem(mem, data, size);
    SJsonObj asset;
    if (!asset.Read(&mem, -1)) return 0;

    SGuiCell cell{nullptr, nullptr, nullptr};
    cell.laidOutSize = VEC2{kWidth, kHeight};
    EnglishView view(project);
    view.cell = &cell;
    view.Create(0);
    DialogMeasureFixed measure;
    view.SetMeasure(&measure);
    FuzzCheck(view.GetTree().Load(&asset), "an asset loads");
    view.GetTree().SelectAll();
    if (drawing && gpu.BeginDraw()) {
        view.Draw(&gpu, REC2{0, 0, kWidth, kHeight});
        gpu.EndDraw();
    } else {
        view.Layout();
    }

    std::unordered_set<const SJsonObj*> boxes;
    WalkBoxes(view.GetRoot(), [&](SJsonObj* box, const BOX_PLACE&) {
        boxes.insert(box);
        return true;
    });
    auto table = view.GetRectTable();
    FuzzCheck(table.size() == boxes.size(), "every box has a rectangle");
    for (const auto& [box, rect] : table)
        FuzzCheck(boxes.count(box) == 1, "the table holds boxes of the tree only");
    std::sort(table.begin(), table.end(),
              [](const auto& a, const auto& b) { return a.second.y < b.second.y; });
    for (size_t i = 0; i < table.size(); i++)
        for (size_t j = i + 1;
             j < table.size() && table[j].second.y < table[i].second.y + table[i].second.h; j++)
            FuzzCheck(!Overlap(table[i].second, table[j].second), "no two rectangles overlap");

    for (size_t i = 0; i + 1 < size && i / 2 < kHitPoints; i += 2) {
        const int x = data[i] * (kWidth + 2 * kHitMargin) / 256 - kHitMargin;
        const int y = data[i + 1] * (kHeight + 2 * kHitMargin) / 256 - kHitMargin;
        if (const SJsonObj* hit = view.HitTest(x, y))
            FuzzCheck(view.GetBoxRect(hit).Contains(x, y), "a hit holds the point");
    }

    const auto before = view.GetRectTable();
    const VEC2 from = view.scroll;
    view.ScrollBy(view.contentSize.x / 2, view.contentSize.y / 2);
    if (drawing && gpu.BeginDraw()) {
        view.Draw(&gpu, REC2{0, 0, kWidth, kHeight});
        gpu.EndDraw();
    } else {
        view.Layout();
    }
    const VEC2 moved{view.scroll.x - from.x, view.scroll.y - from.y};
    for (const auto& [box, rect] : before) {
        const REC2 now = view.GetBoxRect(box);
        FuzzCheck(now.x == rect.x - moved.x && now.y == rect.y - moved.y && now.w == rect.w &&
                      now.h == rect.h,
                  "a scrolled rectangle moves by the scroll");
    }

    const SString search(
        std::string(reinterpret_cast<const char*>(data), std::min(size, kSearchLength)).c_str());
    TEXT_MATCH match;
    if (FindBoxText(view.GetRoot(), search, nullptr, 0, "en", match)) {
        FuzzCheck(boxes.count(match.box) == 1, "a match is a box of the tree");
        FuzzCheck(match.index >= 0 &&
                      match.index + search.GetLength() <= ReadBoxText(match.box, "en").GetLength(),
                  "a match lies inside its text");
    }
    view.cell = nullptr;
    return 0;
}
