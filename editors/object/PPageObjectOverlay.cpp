/*
 * Paints what surrounds the picture in the object page's preview: a hatch and a framed box, then
 * the sub-object rectangles of the selected timeline frame and the anchor icon. Both methods turn
 * picture coordinates into preview coordinates with ImageToPreview and leave out what it cannot
 * map.
 */
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/base/REC2.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPageObjectPreview.h"
#include "graphics/SGpu.h"
#include "graphics/SSurface.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/SGuiList.h"
#include "shell/EditorIcons.h"

namespace {

constexpr uint32_t kHatchColor = 0x606060;
constexpr float kBoxLine = 1.0f;
constexpr float kSubFrameLine = 2.0f;
constexpr int kAnchorIcon = 600;
constexpr int kAnchorHalf = 8;
constexpr int kOpaque = 255;
// Drawn into exactly the destination rectangle.
constexpr int kDrawStretched = 9;

// x + w held inside the integers.
int AddClamped(int a, int b) {
    // Adding in 64 bits avoids signed overflow: INT_MAX + 1 gives INT_MAX, so a huge stored width
    // cannot wrap round to a negative edge.
    return int(std::clamp<int64_t>(int64_t(a) + b, INT_MIN, INT_MAX));
}

} // namespace

void PPageObject::DrawPreviewBackground(SGpu* gpu, const REC2* rect, uint32_t background) {
    if (!gpu) return;
    const bool target = gpu->HasDeviceResources();
    if (target && rect) gpu->FillHatch(rect, kHatchColor);
    int origin[2] = {0, 0};
    int corner[2] = {GetObjectWidth(), GetObjectHeight()};
    if (!ImageToPreview(origin) || !ImageToPreview(corner)) return;
    // The box is one pixel larger than the picture on each side: edges mapped to 10 and 110 give x
    // 9 and width 102, ending at 111.
    const REC2 box{origin[0] - 1, origin[1] - 1, std::max(0, corner[0] - origin[0] + 2),
                   std::max(0, corner[1] - origin[1] + 2)};
    if (target) gpu->FillRect(box, background);
    gpu->DrawRect(box, kHatchColor, kBoxLine);
}

void PPageObject::DrawPreviewOverlay(SGpu* gpu) {
    if (!gpu) return;
    const bool target = gpu->HasDeviceResources();
    const int f = timeline && timeline->selectedId != SGuiList::kNone
                      ? timeline->GetItemIndex(timeline->selectedId)
                      : -1;
    SJsonObj* entry = GetAnimDir(GetSelectedAnimName().GetText(), GetSelectedDirection());
    if (entry && timeline && f < int(timeline->items.size())) {
        SJsonArray* subFrames = entry->GetArray("subs");
        for (int k = 0; k < subFrames->GetCount(); k++) {
            SJsonArray* frames = subFrames->GetObjAt(k)->GetArray("frames");
            // A sub-object may hold fewer frames than the timeline, and f is -1 without a
            // selection; either way the record is null and the sub-object is skipped.
            const SJsonObj* record =
                f >= 0 && f < frames->GetCount() ? SJsonItem::AsObj(frames->GetItemAt(f)) : nullptr;
            if (!record) continue;
            const int x = record->GetInt("x"), y = record->GetInt("y");
            int p0[2] = {x, y};
            int p1[2] = {AddClamped(x, record->GetInt("w")), AddClamped(y, record->GetInt("h"))};
            if (!ImageToPreview(p0) || !ImageToPreview(p1)) continue;
            // An empty or reversed rectangle is not drawn. The colour follows k, so a skipped
            // sub-object does not shift the colours of later ones.
            if (p0[0] < p1[0] && p0[1] < p1[1] && target)
                gpu->DrawRect(REC2{p0[0], p0[1], p1[0] - p0[0], p1[1] - p0[1]},
                              kSubObjectColors[size_t(k) % kSubObjectColors.size()], kSubFrameLine);
        }
    }
    int anchor[2] = {object ? object->GetInt("x") : 0, object ? object->GetInt("y") : 0};
    SSurface* marker = GetEditorIcon(kAnchorIcon);
    if (!target || !marker || !ImageToPreview(anchor)) return;
    // Taking 8 off both coordinates centres a 16 by 16 icon on the anchor; an icon of another size
    // would need another half.
    const REC2 place{anchor[0] - kAnchorHalf, anchor[1] - kAnchorHalf, std::max(0, marker->width),
                     std::max(0, marker->height)};
    gpu->DrawSurface(marker, &place, kDrawStretched, nullptr, kOpaque, /*additive=*/false, 0,
                     nullptr, nullptr, SGpu::kAnyTarget);
}
