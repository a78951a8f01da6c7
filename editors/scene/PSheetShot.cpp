/*
 * Offers the open scene's shots as pictures and applies the picked one to the timeline. OnShow
 * records what OK will change, either an existing entry or the time for a new one, and fills the
 * list. A selection sets chosenShot and enables OK, and OnOk carries out the change. Page and
 * timeline are looked up again at each step, as either may have closed in between.
 */
#include "editors/scene/PSheetShot.h"

#include <cstdlib>
#include <cstring>

#include "core/base/Numbers.h"
#include "core/containers/SHash32.h"
#include "core/text/SStringArray.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "project/SceneQueries.h"
#include "shell/PShell.h"

namespace {

// Thumbnail ids up to this one stand for places, not items: 4 the last, 5 all.
constexpr uint32_t kLastReservedId = 30;
constexpr ID kLastPlace{4};
constexpr ID kEveryItem{5};

// The number after the first ":" of a "name : id" line, blanks skipped; 0
// without one. A name may hold a colon and digits of any length.
int ReadShotId(const SString& line) {
    const char* text = line.GetText();
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    // For "Hall : 7" the text after the colon is " 7"; strtoll skips the blank and gives 7.
    return colon ? SaturateToInt(std::strtoll(colon + 1, nullptr, 10)) : 0;
}

} // namespace

void PSheetShot::Init() {
    SGuiBase* control = nullptr;
    if (window) window->controlsById.Find(ID{kShotListId}, control);
    shotList = dynamic_cast<SGuiThumbnail*>(control);
}

PPageScene* PSheetShot::GetPage() const {
    return HasApp() ? GetApp().GetPageScene() : nullptr;
}

void PSheetShot::EnableOk(bool on) {
    if (SGuiBase* ok = FindControl(PShell::kSheetOkId)) ok->Enable(on);
}

void PSheetShot::OnShow(WPARAM wParam, LPARAM lParam, XPARAM*) {
    ShowOkCancel();
    PPageScene* page = GetPage();
    // The pointer is only compared with the timeline's own entries until one matches; it may be
    // stale, so it must not be read before that.
    const auto* entry = reinterpret_cast<const PGuiTimeline::_SHOT*>(wParam);
    hasEntry = false;
    // Only an entry of the open timeline is read.
    if (entry && page && page->timeline)
        for (const auto& shot : page->timeline->shots)
            hasEntry |= shot.get() == entry;
    entryTime = hasEntry ? entry->time : 0;
    currentShot = hasEntry ? entry->id : 0;
    time = int(lParam);
    uint32_t remembered = 0;
    FillShots(page, remembered);
    EnableOk(false);
    // The current shot is marked without a notification, so chosenShot stays 0 and OK stays
    // disabled until the user selects a picture.
    if (shotList) shotList->SelectItem(ID{remembered}, /*byUser=*/false, /*notify=*/false);
    chosenShot = 0;
}

void PSheetShot::FillShots(PPageScene* page, uint32_t& remembered) {
    if (!shotList) return;
    shotList->RemoveItem(kEveryItem);
    if (!page || !page->IsOpen()) return;
    SStringArray lines;
    ListSceneShots(page->GetSceneAsset(), lines, /*withIds=*/true);
    SHash32<SImage*> images;
    const bool effectsOff = true;
    // One call renders the pictures into a table keyed by shot id, and each line then finds its
    // own through the id in its text.
    page->RenderShots(images, -1, /*onlyTimeline=*/false, &effectsOff, kPictureHeight,
                      kPictureSeconds);
    for (int i = 0; i < lines.GetCount(); i++) {
        const int shotId = ReadShotId(lines.GetAt(i));
        SImage* image = images.Get(uint32_t(shotId));
        const ID item =
            shotList->AddItem(image, lines.GetAt(i).GetText(), kLastPlace, /*fill=*/false);
        if (SGuiThumbnail::_SItem* record = shotList->FindItem(item)) record->value = shotId;
        // The first row of the current shot is remembered. The test for 0 matters for a new entry,
        // where currentShot is 0 and would match a line without an id.
        if (shotId != 0 && shotId == currentShot && remembered == 0) remembered = item.value;
    }
    images.DeleteAll();
}

int64_t PSheetShot::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender || sender != shotList) return 0;
    if (code == SGuiThumbnail::kNotifySelected) {
        const ID selected = shotList->selectedId;
        // Ids up to kLastReservedId name no item, so they count as no choice and disable OK.
        const SGuiThumbnail::_SItem* record =
            selected.value > kLastReservedId ? shotList->FindItem(selected) : nullptr;
        chosenShot = record ? record->value : 0;
        EnableOk(chosenShot != 0);
    } else if (code == SGuiThumbnail::kNotifyDoubleClick && HasApp()) {
        GetApp().OkSheet(/*fromKeyboard=*/false);
    }
    return 0;
}

bool PSheetShot::OnOk(uint32_t) {
    // False means nothing was chosen. The later exits answer true even when nothing changed, but
    // only a real change reaches SetModified.
    if (chosenShot == 0) return false;
    PPageScene* page = GetPage();
    PGuiTimeline* timeline = page ? page->timeline : nullptr;
    if (!timeline || !timeline->IsOpen()) return true;
    if (hasEntry) {
        // The entry found again where it was; gone, nothing changes.
        const auto found = timeline->shotTimes.find(entryTime);
        if (found == timeline->shotTimes.end() || found->second->id != currentShot) return true;
        PGuiTimeline::_SHOT* shot = found->second;
        const auto byId = timeline->shotIds.find(shot->id);
        // Another entry may show the same shot, so the id's record is removed only if it points to
        // this entry. This has to happen before shot->id changes, because the old id is the key.
        if (byId != timeline->shotIds.end() && byId->second == shot) timeline->shotIds.erase(byId);
        shot->id = chosenShot;
        timeline->shotIds.emplace(chosenShot, shot);
        timeline->SetTime(timeline->currentTime);
        // The entry shows its new shot's picture.
        page->RefreshTimelineShots();
    } else {
        // If the timeline refuses the new entry, the document is not marked as modified.
        if (!timeline->AddShot(chosenShot, time, kNewShotDuration, /*clampToNext=*/true))
            return true;
        page->RefreshTimelineShots();
    }
    GetApp().SetModified(true);
    return true;
}
