// An object asset of any bytes opened in an offscreen object page, its first
// line holding value texts: every key of the property sheet is applied with one
// of them and the sheet refilled, sub-objects are added and deleted, the
// markers and one overlay painted, and the document reparses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFramework.h"
#include "FuzzObjectPage.h"
#include "core/base/REC2.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPageObjectPreview.h"
#include "graphics/SGpu.h"
#include "graphics/SShader.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectModel.h"

namespace {

// The limit counts the whole input, the value line included: 1 << 16 is 65536 bytes, and a longer
// input is dropped before it is parsed.
constexpr size_t kLargestInput = 1 << 16;

// One page is built on the first call and never freed, so later inputs meet what earlier ones
// left. Each run therefore refills the asset at its start and closes the page at its end.
FuzzObjectPage& GetSetup() {
    static auto* setup = new FuzzObjectPage("object-properties");
    return *setup;
}

// The order matters: a key's place in this table picks its text from the first line, so a key
// inserted in the middle shifts the texts of those after it.
constexpr const char* kKeys[] = {"frame_x",
                                 "frame_y",
                                 "frame_w",
                                 "frame_h",
                                 "sub_name",
                                 "sub_title:en",
                                 "anim_flip",
                                 "anim_turning",
                                 "anim_turningStop",
                                 "anim_fps",
                                 "anim_action",
                                 "anim_loopCount",
                                 "anim_loopRangeMin",
                                 "anim_loopRangeMax",
                                 "anim_loopRangeCount",
                                 "anim_random",
                                 "anim_profile",
                                 "anim_groupType",
                                 "anim_groupScene",
                                 "obj_tags:2",
                                 "obj_title:en",
                                 "obj_x",
                                 "obj_y",
                                 "obj_speedX",
                                 "obj_speedY",
                                 "obj_tolerance",
                                 "obj_color",
                                 "obj_movie",
                                 "obj_avatar",
                                 "obj_avatarImage",
                                 "obj_avatarText",
                                 "obj_avatarTextAlign",
                                 "obj_avatarOpacity",
                                 "obj_enabled",
                                 "obj_bbox",
                                 "obj_subEnabled",
                                 "obj_adjustment",
                                 "obj_animation",
                                 "obj_animationSpeed",
                                 "obj_animationScale",
                                 "obj_monochrome",
                                 "obj_packsize",
                                 "obj_low",
                                 "obj_trim"};
constexpr int kCanvasSide = 64;

// The first animation facing right, its first frame and the first sub-object.
void SelectFirst(PPageObject& page) {
    // Without animations the name is empty, and the calls below still run with it, so that case is
    // exercised too.
    const SString name =
        page.anims->GetCount() > 0 ? page.anims->GetObjAt(0)->GetString("name") : SString();
    // The page outlives an input, so both lists drop their selection before a row of the new
    // document is chosen.
    for (SGuiList* list : {page.listDef, page.listAnims})
        list->SelectItem(SGuiList::kNone, false, false, false);
    page.SelectAnimRow(name.GetText());
    page.SetDirection(1);
    page.LoadFrames(name.GetText(), 1);
    page.subList->SelectRow(0, /*notify=*/false);
}

// The key's row edited as the grid does, or a bare cell when the sheet has no such row.
void ApplyKey(PPageObject& page, const char* key, const SString& value) {
    // The sheet is refilled before the lookup because an earlier key may have changed which rows
    // it should show; the row found then belongs to the current state.
    page.FillProperties();
    const ID column = page.properties->columns[1]->id;
    const ID row = page.properties->FindItemByKey(key, column, SGuiList::kRoot, true, false);
    // This cell lives on the stack, so the pointer given to ApplyProperty is good only for that
    // call. It lets a key without a row reach ApplyProperty as well.
    SGuiListSub bare;
    SGuiListSub* cell = row != SGuiList::kNone ? page.properties->GetValueCell(row) : &bare;
    if (!cell) return;
    // The bare cell has no key until this line, and ApplyProperty receives nothing but the cell.
    cell->key = key;
    cell->text = value;
    page.ApplyProperty(cell);
}

void PaintOverlay(PPageObject& page) {
    SGpu gpu;
    // Without an offscreen surface only the painting is skipped; the caller goes on to close the
    // page and make its checks.
    if (!gpu.InitOffscreen(kCanvasSide, kCanvasSide) || !gpu.BeginDraw()) return;
    const REC2 rect{0, 0, kCanvasSide, kCanvasSide};
    page.DrawPreviewBackground(&gpu, &rect, 0);
    page.DrawPreviewOverlay(&gpu);
    gpu.EndDraw();
}

} // namespace

// The order is parse, refill the asset, load the page, edit, paint, close, then check. Input
// without a line end or with unreadable JSON returns before the shared asset is touched. After
// that a failed load, a changed surface count or unreadable output aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzObjectPage& setup = GetSetup();
    if (size > kLargestInput) return 0;
    const std::string whole(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = whole.find('\n');
    if (lineEnd == std::string::npos) return 0;
    SJsonObj input;
    if (!input.Parse(whole.substr(lineEnd + 1).c_str(), nullptr)) return 0;
    SJsonObj* asset = setup.shell.project.FindAsset(kFuzzObject);
    if (!asset) std::abort();
    asset->Clear();
    // Items are cloned because the asset stays in the shared project while the parsed input ends
    // with this call. The input's own uid is left out, and the fixed one is set after the loop, so
    // the next run can find the asset again.
    for (int i = 0; i < input.GetCount(); i++)
        if (std::string(input.GetKeyAt(i)) != "uid")
            asset->Add(input.GetKeyAt(i), input.GetItemAt(i)->Clone());
    asset->SetString("uid", kFuzzObject);
    setup.page.openName = kFuzzObject;
    if (!setup.page.Load(asset)) std::abort();
    PPageObject& page = setup.page;
    SelectFirst(page);
    const std::string first = whole.substr(0, lineEnd);
    int n = 0;
    for (const char* key : kKeys) {
        // The value texts of the first line, separated by '|', in turn.
        size_t start = 0;
        // For the line "a|b" the first key starts at 0 and takes "a", and the second skips one
        // bar, starts at 2 and takes "b". The third finds no further bar, start becomes npos and
        // falls back to 0, so it and all later keys take "a".
        for (int skip = n++; skip > 0 && start != std::string::npos; skip--) {
            start = first.find('|', start);
            if (start != std::string::npos) start++;
        }
        if (start == std::string::npos) start = 0;
        // For the last text find gives npos, and the huge count that results is cut by substr at
        // the end of the line. Two bars in a row give an empty text.
        const std::string value = first.substr(start, first.find('|', start) - start);
        ApplyKey(page, key, SString(value));
        page.FillProperties();
    }
    page.AddSubObject();
    // The row deleted is the first in the list, which need not be the one just added. The check
    // keeps index 0 from being read in an empty list.
    page.DeleteSubObject(page.subList->GetItem(SGuiList::kFirst) ? page.subList->GetAllItems()[0]
                                                                 : SGuiList::kNone);
    page.UpdateSubObjectMarkers();
    PaintOverlay(page);
    page.Close();
    // The animation is deselected and the effect chain cleared before the count below, so surfaces
    // they hold are not taken for leaks.
    page.OnAnimationSelected("");
    page.effectChain->ClearChain();
    // The count must be back at the one kept in the setup; as the window is shared, a surface left
    // over would otherwise add up from input to input.
    if (setup.shell.window.gpu.GetSurfaceCount() != setup.surfaces) std::abort();
    SJsonObj reparsed;
    if (!reparsed.Parse(asset->ToString(0).GetText(), nullptr)) std::abort();
    return 0;
}
