/*
 * Keeps an object's sub-objects and their per-frame rectangles, and shows them as coloured markers
 * and outlines. One index identifies a sub-object everywhere: its row in subList, its entry in
 * subs, and its entry in the "subs" array of each direction of each animation. Adding and deleting
 * change all three together, and the index also picks the colour. The selected row, animation,
 * direction and frame lead to one rectangle record, which the panel's icons copy, paste or reset.
 * After such a change the markers in the animation lists and the current timeline thumbnail are
 * drawn anew from the document.
 */
#include <algorithm>
#include <cstdint>

#include "assets/FrameFiles.h"
#include "core/base/REC2.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "project/NameConverters.h"
#include "project/ObjectFrames.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kNewSubName = "SUB";
constexpr int kNoMarker = -1;
// Row identifiers above this are rows; 31 is the root.
constexpr ID kLastReservedRow{30};
// Scaled values are held inside 64-bit integers before they are converted, and
// edges far outside any thumbnail are held there, so nothing overflows.
constexpr float kScaledLimit = float(int64_t(1) << 40);
constexpr int64_t kEdgeLimit = int64_t(1) << 24;
// The sub-object panel's icons.
constexpr int kCopySubFrame = 0;
constexpr int kPasteSubFrame = 1;
constexpr int kResetSubFrame = 2;
// Their order is also the slot order of subFrameClipboard, so copy and paste must both walk this
// array.
constexpr const char* kRectMembers[] = {"x", "y", "w", "h"};

// The cast drops the fraction towards zero: 7 at scale 0.5 gives 3, and -7 gives -3. Two held
// results add up to at most 2^41, far inside 64 bits.
int64_t ScaleToThumbnail(int value, float scale) {
    return int64_t(std::clamp(float(value) * scale, -kScaledLimit, kScaledLimit));
}

// Both edges stay within 2^24 of zero, so a width taken as their difference is at most 2^25 and
// fits an int.
int HoldEdge(int64_t edge) {
    return int(std::clamp(edge, -kEdgeLimit, kEdgeLimit));
}

// The rectangle record at the frame, when the item there is an object; never made.
SJsonObj* FindFrameRecord(SJsonArray* frames, int frame) {
    return frame >= 0 && frame < frames->GetCount() ? SJsonItem::AsObj(frames->GetItemAt(frame))
                                                    : nullptr;
}

// A record of zeros, as AddSubObject makes, counts as no rectangle, and so does a null one. Either
// size at zero is enough; x and y play no part.
bool HasRectangle(const SJsonObj* record) {
    return record && record->GetInt("w") != 0 && record->GetInt("h") != 0;
}

} // namespace

// The marker is the colour index of the one sub-object with a rectangle anywhere in the animation,
// kSeveralSubObjects when two or more have one, and kNoMarker when none has or the list is empty.
// result holds the first index found, and a different index after it ends the search.
int PPageObject::GetAnimSubObjectMarker(const char* name) const {
    if (!subList || subList->GetAllItems().GetCount() == 0) return kNoMarker;
    SJsonObj* anim = FindAnim(name);
    if (!anim) return kNoMarker;
    int result = kNoMarker;
    SJsonArray* dirs = anim->GetArray("dirs");
    for (int d = 0; d < dirs->GetCount(); d++) {
        SJsonArray* subFrames = dirs->GetObjAt(d)->GetArray("subs");
        for (int k = 0; k < subFrames->GetCount(); k++) {
            SJsonArray* frames = subFrames->GetObjAt(k)->GetArray("frames");
            for (int f = 0; f < frames->GetCount(); f++) {
                if (!HasRectangle(FindFrameRecord(frames, f))) continue;
                if (result == kNoMarker) result = k;
                if (result != k) return kSeveralSubObjects;
            }
        }
    }
    return result == kNoMarker ? kNoMarker : result % int(kSubObjectColors.size());
}

bool PPageObject::AddSubObject() {
    if (!IsOpen() || !subs || !anims) return false;
    // Counted before the row is added, so n is the new row's index and gives it the colour that
    // DrawSubFrames takes for the same index.
    const int n = subList ? subList->GetAllItems().GetCount() : 0;
    if (subList && !subList->columns.empty()) {
        const ID row =
            subList->AddTextItem(kNewSubName, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
        subList->SetSubPartImage(row, n % int(kSubObjectColors.size()), SGuiList::kRoot, 0);
    }
    subs->AddObj(-1)->SetString("name", kNewSubName);
    for (int a = 0; a < anims->GetCount(); a++) {
        SJsonArray* dirs = anims->GetObjAt(a)->GetArray("dirs");
        for (int d = 0; d < dirs->GetCount(); d++) {
            SJsonObj* entry = dirs->GetObjAt(d);
            const int count = entry->GetInt("count");
            SJsonArray* frames = entry->GetArray("subs")->AddObj(-1)->GetArray("frames");
            // Each direction gets one zeroed record per frame, so a later lookup by frame number
            // finds a record to edit. A direction with count 3 gets records 0 to 2.
            for (int f = 0; f < count; f++) {
                SJsonObj* record = frames->AddObj(-1);
                for (const char* member : kRectMembers)
                    record->SetInt(member, 0);
            }
        }
    }
    if (HasApp()) GetApp().SetModified(true);
    return true;
}

bool PPageObject::DeleteSubObject(ID row) {
    if (!subList || row <= kLastReservedRow || row == SGuiList::kRoot) return false;
    const SGuiListItem* item = subList->GetItem(row);
    if (!item || !item->parent) return false;
    // The index must be read before the row goes, since it is the only link from the row to the
    // entries in subs and in the animations.
    const int i = item->GetIndex();
    if (i < 0 || i >= subList->GetAllItems().GetCount()) return false;
    subList->SelectItem(SGuiList::kNone, /*show=*/false, /*user=*/false, /*notify=*/false);
    subList->RemoveItem(row, /*notify=*/false, nullptr);
    if (subs && i < subs->GetCount()) subs->Remove(subs->GetItemAt(i));
    for (int a = 0; anims && a < anims->GetCount(); a++) {
        SJsonArray* dirs = anims->GetObjAt(a)->GetArray("dirs");
        for (int d = 0; d < dirs->GetCount(); d++) {
            SJsonArray* subFrames = dirs->GetObjAt(d)->GetArray("subs");
            // A shorter array is left alone, so a direction lacking this entry does not stop the
            // deletion.
            if (i < subFrames->GetCount()) subFrames->Remove(subFrames->GetItemAt(i));
        }
    }
    // Rows below the deleted one have moved up, so the colours are dealt again: with row 1 gone,
    // the former row 2 takes the colour of index 1.
    const SArray<ID> rows = subList->GetAllItems();
    for (int j = 0; j < rows.GetCount(); j++)
        subList->SetSubPartImage(rows[j], j % int(kSubObjectColors.size()), SGuiList::kRoot, 0);
    return true;
}

void PPageObject::DeleteSelectedSubObjects() {
    if (!subList || !HasApp() || !GetApp().ConfirmDelete("all selected sub-objects", nullptr))
        return;
    // A copy is needed because DeleteSubObject clears the list's selection on each call. Indexes
    // may shift between calls, as each call looks its index up again from the row identifier.
    SArray<ID> selected = subList->GetSelection();
    selected.SortAll();
    for (int i = 0; i < selected.GetCount(); i++)
        DeleteSubObject(selected[i]);
    // DeleteSubObject leaves the redraw and the modified flag to its caller, so both are done once
    // after the loop.
    UpdateSubObjectMarkers();
    GetApp().SetModified(true);
    OnSubObjectSelected();
    if (window) window->Invalidate();
}

// Only a single selected row has an index; with several selected, or none, the answer is -1 and
// the sub-frame commands find no record.
int PPageObject::GetSelectedSubObjectIndex() const {
    if (!subList || subList->currentRow <= kLastReservedRow ||
        subList->currentRow == SGuiList::kRoot || subList->GetSelectionCount() != 1)
        return -1;
    const SGuiListItem* item = subList->GetItem(subList->currentRow);
    return item && item->parent ? item->GetIndex() : -1;
}

void PPageObject::OnSubObjectSelected() {
    if (subDelete && subList) subDelete->Enable(subList->GetSelectionCount() > 0);
    OnAnimationSelected(GetSelectedAnimName().GetText());
}

void PPageObject::UpdateSubObjectMarkers() {
    MarkAnimRows(nullptr);
    RedrawCurrentThumbnail();
}

// A null name marks the rows of both lists; otherwise only rows whose text matches, whatever the
// case. The marker sits in the second column, so a list with fewer than two is passed over.
void PPageObject::MarkAnimRows(const char* only) {
    for (SGuiList* animList : {listDef, listAnims}) {
        if (!animList || animList->columns.size() < 2) continue;
        const ID markerColumn = animList->columns[1]->id;
        const SArray<ID> rows = animList->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++) {
            const SString name = animList->GetSubText(rows[i], SGuiList::kRoot);
            if (only && name.Compare(only, /*caseSensitive=*/false) != 0) continue;
            animList->SetSubPartImage(rows[i], GetAnimSubObjectMarker(name.GetText()), markerColumn,
                                      0);
        }
    }
}

void PPageObject::RedrawCurrentThumbnail() {
    const int g = GetCurrentFrame();
    const SString name = GetSelectedAnimName();
    if (g < 0 || !FindAnim(name.GetText()) || !HasApp()) return;
    const int d = GetSelectedDirection();
    bool mirrored = false;
    SJsonObj* entry = GetStoredDir(name.GetText(), d, mirrored);
    if (!entry || g >= entry->GetInt("count")) return;
    SImage picture;
    // The picture is loaded afresh, so the former outlines are gone before the new ones are drawn.
    // It is looked up by the animation's stored name, not by the text of the row.
    LoadFramePreview(GetApp().GetProject(), &picture, openName.GetText(),
                     FindAnim(name.GetText())->GetString("name").GetText(),
                     GetDirectionName(d, mirrored).GetText(), g, mirrored);
    DrawSubFramesOnThumbnail(&picture, entry->GetArray("subs"), g);
    timeline->SetItemImage(timeline->selectedId, &picture);
}

// Walks from the animation and direction to the sub-object's entry and then to the frame. A
// negative frame passes the range test here and is turned away in FindFrameRecord.
SJsonObj* PPageObject::GetSelectedSubFrame() const {
    const int f = GetCurrentFrame();
    SJsonObj* entry = GetAnimDir(GetSelectedAnimName().GetText(), GetSelectedDirection());
    if (!entry || !timeline || f >= int(timeline->items.size())) return nullptr;
    const int k = GetSelectedSubObjectIndex();
    SJsonArray* subFrames = entry->GetArray("subs");
    if (k < 0 || k >= subFrames->GetCount()) return nullptr;
    SJsonObj* sub = SJsonItem::AsObj(subFrames->GetItemAt(k));
    return sub ? FindFrameRecord(sub->GetArray("frames"), f) : nullptr;
}

// The longer side decides, so both sides fit within kThumbnailSize; for an object of 64 by 256 the
// divisor is 256. An object without a size gives false, which also keeps the division from meeting
// zero.
bool PPageObject::GetThumbnailScale(float& scale) const {
    const int longer = std::max(GetObjectWidth(), GetObjectHeight());
    if (longer <= 0) return false;
    scale = float(kThumbnailSize) / float(longer);
    return true;
}

void PPageObject::DrawSubFramesOnThumbnail(SImage* thumbnail, SJsonArray* subFrames,
                                           int frame) const {
    float scale = 0;
    if (!thumbnail || !thumbnail->pixels || !subFrames || !GetThumbnailScale(scale)) return;
    DrawSubFrames(thumbnail, subFrames, frame, scale);
}

void PPageObject::DrawSubFrames(SImage* picture, SJsonArray* subFrames, int frame,
                                float scale) const {
    for (int k = 0; k < subFrames->GetCount(); k++) {
        const SJsonObj* record = FindFrameRecord(subFrames->GetObjAt(k)->GetArray("frames"), frame);
        if (!HasRectangle(record)) continue;
        // The size is scaled on its own: the right edge is the scaled x plus the scaled w.
        const int64_t left = ScaleToThumbnail(record->GetInt("x"), scale);
        const int64_t top = ScaleToThumbnail(record->GetInt("y"), scale);
        const int x = HoldEdge(left), y = HoldEdge(top);
        // For x 3 and w 3 at scale 0.5 the right edge is 1 + 1 = 2, not the 3 that scaling their
        // sum would give.
        const REC2 outline{x, y, HoldEdge(left + ScaleToThumbnail(record->GetInt("w"), scale)) - x,
                           HoldEdge(top + ScaleToThumbnail(record->GetInt("h"), scale)) - y};
        picture->DrawRect(&outline, kSubObjectColors[size_t(k) % kSubObjectColors.size()]);
    }
}

// Copy only reads. Paste and reset write the four members of the live record and then refresh the
// grid and the markers, since a rectangle going to or from zero size can change the animation's
// marker.
void PPageObject::OnSubPanelIcon(int icon) {
    SJsonObj* record = GetSelectedSubFrame();
    if (!record) return;
    if (icon == kCopySubFrame) {
        for (size_t m = 0; m < std::size(kRectMembers); m++)
            subFrameClipboard[m] = record->GetInt(kRectMembers[m]);
        return;
    }
    if (icon != kPasteSubFrame && icon != kResetSubFrame) return;
    for (size_t m = 0; m < std::size(kRectMembers); m++)
        record->SetInt(kRectMembers[m], icon == kPasteSubFrame ? subFrameClipboard[m] : 0);
    FillProperties();
    UpdateSubObjectMarkers();
}
