/*
 * Imports picture files as the frames of an object asset, new or existing, and places that object
 * in scenes. OnShow receives the files, fills the two lists, lays the pictures over one another in
 * the media view and preselects an object whose first frame is the same picture. Choosing an
 * object that stands in a scene, or clicking the media view, then moves the origin. OnOk settles
 * the name, cuts the files to one common box, writes them and stores the origin twice: relative to
 * the box in the object, and as it stands in the selected scenes.
 */
#include "editors/object/PSheetImportObject.h"

#include <algorithm>

#include "assets/FrameFiles.h"
#include "assets/ImportLayers.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "project/AssetNames.h"
#include "project/ObjectQueries.h"
#include "project/PAssetProvider.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/SceneQueries.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

// The left button's click, as notification 3004 tells it.
constexpr int32_t kLeftClick = GUICLICK::kLeft | GUICLICK::kClick;
constexpr int kOpaque = 255;

SString GetText(const SGuiBase* control) {
    SString text;
    if (control) control->GetText(text);
    return text;
}

// Empty text stands for no list or no row chosen, and the callers test for that instead of
// checking the row.
SString GetRowText(const SGuiList* list, ID row) {
    return list && row != SGuiList::kNone ? list->GetSubText(row, SGuiList::kRoot) : SString();
}

} // namespace

void PSheetImportObject::Init() {
    // Gives null when there is no window or no such control, and the casts below give null for a
    // control of another type. The other methods therefore test these pointers before using them.
    auto find = [this](uint32_t id) {
        SGuiBase* control = nullptr;
        if (window) window->controlsById.Find(ID{id}, control);
        return control;
    };
    scenes = dynamic_cast<SGuiList*>(find(kScenesId));
    objects = dynamic_cast<SGuiList*>(find(kObjectsId));
    locked = dynamic_cast<SGuiButton*>(find(kLockedId));
    fileCaption = find(kFileNameId);
    objectPreview = find(kPreviewId);
    scenePreview = find(kScenePreviewId);
    media = find(kMediaId);
    newToggle = dynamic_cast<SGuiButton*>(find(kNewId));
    nameField = dynamic_cast<SGuiText*>(find(kNewNameId));
}

// Frame 7 becomes STOP\RIGHT_007.png under the object's animation folder. ShowObjectPreview reads
// by this rule and WriteFrames writes by it, so both have to go through here.
SString PSheetImportObject::GetFramePath(const char* name, int frame) {
    SString number;
    number.Format("%03d", frame);
    const SString folder = HasApp() ? GetApp().GetProject().GetAssetAnimFolder(name) : SString();
    return folder + "STOP\\RIGHT_" + number + ".png";
}

REC2 PSheetImportObject::ComposeFrames(SImage& composite) const {
    return ComposeLayerFiles(files, composite);
}

// The picture is cut to its visible box before hashing, much as WriteFrames cuts the frames it
// saves, so margins outside that box do not hide a match. The result is empty when the cut fails.
// files must hold at least one entry, which OnShow ensures.
SString PSheetImportObject::GetSingleFrameMd5() const {
    SImage picture, piece;
    LoadLayerFile(files.GetAt(0).GetText(), picture);
    if (!CutToBox(picture, GetVisibleBox(picture), piece)) return SString();
    return GetPngMd5(piece);
}

void PSheetImportObject::ShowPlaceholder(SGuiBase* view) {
    if (view) view->SetSurface(GetEditorIcon(kPlaceholderIcon));
}

void PSheetImportObject::OnShow(WPARAM, LPARAM lParam, XPARAM*) {
    if (!HasApp()) return;
    PProjectModel& project = GetApp().GetProject();
    ShowOkCancel();
    // lParam points to the array of file names; 0 stands for an empty list.
    files.Assign(lParam ? *reinterpret_cast<const SStringArray*>(lParam) : SStringArray());
    for (SGuiList* list : {scenes, objects}) {
        if (!list) continue;
        list->Clear(false);
        SStringArray names;
        project.ListAssets(names, list == scenes ? "S" : "O", /*unique=*/true);
        list->AddTextItems(&names, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
        list->UpdateLayout();
    }
    SString chosen;
    // Only a lone file is matched by its hash. The search stops at the first object in sorted
    // order with the same first frame, and an empty hash ends it at once, so a picture that cannot
    // be cut matches nothing.
    if (files.GetCount() == 1) {
        const SString md5 = GetSingleFrameMd5();
        SArray<SJsonObj*> sorted;
        project.ListAssetsSorted(sorted, "O");
        for (int i = 0; i < sorted.GetCount() && !md5.IsEmpty() && chosen.IsEmpty(); i++)
            if (GetObjectFirstFrameMd5(project, sorted[i]).Compare(md5, /*caseSensitive=*/false) ==
                0)
                chosen = GetAssetUid(sorted[i]);
    }
    // The first file alone supplies the caption and the default name, however many are imported.
    const SString first = files.GetCount() > 0 ? files.GetAt(0) : SString();
    const SPath path(first.GetText());
    defaultName = path.GetTitle();
    if (fileCaption) fileCaption->SetText(path.GetFileName().GetText());
    SImage composite;
    ComposeFrames(composite);
    mediaWidth = composite.width;
    mediaHeight = composite.height;
    // The origin starts at the middle of the composite, rounded down: a width of 641 gives 320. It
    // has to be set before ShowObjectPreview runs below, which may replace it with the object's
    // place in a scene.
    originX = mediaWidth / 2;
    originY = mediaHeight / 2;
    if (media) {
        media->SetImageCopy(composite.pixels ? &composite : nullptr);
        media->Invalidate();
    }
    ShowPlaceholder(objectPreview);
    ShowPlaceholder(scenePreview);
    objectPreviewShown = false;
    scenePreviewShown = false;
    if (!chosen.IsEmpty() && objects) {
        const ID row = objects->FindItemByText(chosen.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                                               /*recursive=*/false, /*matchCase=*/false);
        if (row != SGuiList::kNone) {
            // The row is selected without a notice, so the preview is asked for directly.
            objects->SelectItem(row, /*show=*/true, /*user=*/false, /*notify=*/false);
            ShowObjectPreview();
        }
    }
    if (nameField) {
        // Raised around SetText so that the change notice is not taken for typing, which would set
        // nameEdited and stop later proposals.
        m_settingName = true;
        nameField->SetText(defaultName.Upper().GetText());
        m_settingName = false;
    }
}

// Shows the current object with its frames laid over one another, then selects the scenes that
// hold it and takes the origin and the lock from the first of them. With no object chosen it stops
// after clearing the scene selection and the preview.
void PSheetImportObject::ShowObjectPreview() {
    if (scenes) scenes->SelectItem(SGuiList::kNone, false, false, /*notify=*/false);
    ShowPlaceholder(objectPreview);
    objectMarkerX = objectMarkerY = -1;
    // OnNotify draws the cross only while this is set, so the frame size kept from a former object
    // is not used when the new picture fails to load.
    objectPreviewShown = false;
    const SString name = objects ? GetRowText(objects, objects->currentRow) : SString();
    if (name.IsEmpty() || !HasApp()) {
        if (window) window->Invalidate();
        return;
    }
    PProjectModel& project = GetApp().GetProject();
    SImage picture;
    LoadLayerFile(GetFramePath(name.GetText(), 0).GetText(), picture);
    if (picture.pixels) {
        objectFrameWidth = picture.width;
        objectFrameHeight = picture.height;
        int anchor[2];
        if (GetObjectPosition(project.FindAsset(name.GetText()), anchor)) {
            objectMarkerX = anchor[0];
            objectMarkerY = anchor[1];
        }
        SImage frame;
        // The first gap in the numbering ends the run: with files 0, 1 and 3 on disk, only 0 and 1
        // are shown. kMaxPreviewFrames bounds how many are added to frame 0.
        for (int n = 1; n <= kMaxPreviewFrames; n++) {
            const SString path = GetFramePath(name.GetText(), n);
            if (!disk.FileExists(path.GetText())) break;
            LoadLayerFile(path.GetText(), frame);
            AddLayer(picture, frame);
        }
        if (objectPreview) objectPreview->SetImageCopy(&picture);
        objectPreviewShown = true;
    }
    bool first = true;
    const SArray<ID> rows = scenes ? scenes->GetAllItems() : SArray<ID>();
    for (int i = 0; i < rows.GetCount(); i++) {
        const SJsonObj* scene = project.FindAsset(GetRowText(scenes, rows[i]).GetText());
        if (GetAssetKind(scene) != kAssetScene) continue;
        const SJsonObj* item = FindPlacedObject(scene, name.GetText());
        if (!item) continue;
        // Each scene holding the object is selected, because PlaceInScenes later writes to the
        // selected ones. The first alone sets the origin and the lock button.
        scenes->AddToSelection(rows[i], /*user=*/false);
        if (!first) continue;
        first = false;
        originX = item->GetInt("x");
        originY = item->GetInt("y");
        if (locked) locked->SetChecked(item->GetBool("locked"), /*notify=*/false);
    }
    ShowScenePreview();
    if (window) window->Invalidate();
}

// A thumbnail is shown only while a single scene is selected. scenePreviewShown also decides
// whether OnNotify draws the origin's cross over the composite, so the media view is redrawn as
// well.
void PSheetImportObject::ShowScenePreview() {
    ShowPlaceholder(scenePreview);
    scenePreviewShown = false;
    const bool single =
        scenes && scenes->currentRow != SGuiList::kNone && scenes->extraSelection.GetCount() == 0;
    if (single && HasApp()) {
        SImage thumbnail;
        const SString path = GetApp().GetProject().GetProjectTempFolder() +
                             GetRowText(scenes, scenes->currentRow) + ".png";
        LoadLayerFile(path.GetText(), thumbnail);
        if (thumbnail.pixels && scenePreview) {
            scenePreview->SetImageCopy(&thumbnail);
            scenePreviewShown = true;
        }
    }
    if (scenePreview) scenePreview->Invalidate();
    if (media) media->Invalidate();
    // A name typed by the user is kept; otherwise the proposal follows the scene now current.
    if (!nameEdited) ProposeName();
}

// The scene's name and the default name are joined and parsed as one, and only the number and the
// title are used. With number "12" and title "door" the field shows "O12S_DOOR". If parsing fails,
// the field stays as it is.
void PSheetImportObject::ProposeName() {
    const SString scene = scenes ? GetRowText(scenes, scenes->currentRow) : SString();
    SString letter, number, suffix, title;
    if (!ParseAssetName((scene + "_" + defaultName).GetText(), letter, number, suffix, title))
        return;
    if (!nameField) return;
    m_settingName = true;
    nameField->SetText(("O" + number + "S_" + title).Upper().GetText());
    m_settingName = false;
    nameField->Invalidate();
}

// Turns a click into composite pixels, the reverse of DrawCross. A composite 800 wide shown 400
// wide has factor 2, so a click 100 to the right of the box's left edge sets originX to 200. The
// factor does not fall below 1, so a picture smaller than its box is counted pixel for pixel. A
// click beside the box gives an origin outside the picture.
void PSheetImportObject::SetOriginFromClick(int x, int y) {
    if (!media || mediaWidth <= 0 || mediaHeight <= 0) return;
    const REC2 box = GetShownBox(media->GetViewRect(), mediaWidth, mediaHeight);
    if (box.w <= 0 || box.h <= 0) return;
    const float sx = std::max(1.0f, float(mediaWidth) / float(box.w));
    const float sy = std::max(1.0f, float(mediaHeight) / float(box.h));
    originX = int(sx * float(x - box.x));
    originY = int(sy * float(y - box.y));
}

// The click, the cross and the background take the box from here, so they agree on where the
// picture lies. Without a usable size the whole view is returned.
REC2 PSheetImportObject::GetShownBox(const REC2& view, int width, int height) {
    REC2 box = view;
    if (width > 0 && height > 0) box.FitAspect(width, height, /*fill=*/false);
    return box;
}

void PSheetImportObject::DrawCross(SGpu* gpu, const REC2& view, int pictureWidth, int pictureHeight,
                                   int x, int y) const {
    SSurface* cross = GetEditorIcon(kCrossIcon);
    if (!gpu || !cross || pictureWidth <= 0 || pictureHeight <= 0) return;
    const REC2 box = GetShownBox(view, pictureWidth, pictureHeight);
    // The factor is at most 1, matching the lower bound in SetOriginFromClick: 400 over 800 gives
    // 0.5, and an origin of 200 lands 100 into the box. A change to one of the two needs the same
    // change in the other.
    const float sx = std::min(1.0f, float(box.w) / float(pictureWidth));
    const float sy = std::min(1.0f, float(box.h) / float(pictureHeight));
    gpu->DrawSurfaceAt(cross, box.x + int(sx * float(x)) - kCrossHalf,
                       box.y + int(sy * float(y)) - kCrossHalf, nullptr, kOpaque, nullptr,
                       SGpu::kAnyTarget);
}

void PSheetImportObject::DrawMediaBackground(SGpu* gpu, const REC2& rect,
                                             uint32_t background) const {
    if (!gpu) return;
    const int64_t reach = int64_t(rect.x) + 2 * int64_t(std::max(rect.w, rect.h));
    for (int64_t k = kHatchStep; k < reach; k += kHatchStep)
        gpu->DrawLine(rect.x, int(rect.y + k), int(rect.x + k), rect.y, kHatchColor, 1);
    if (mediaWidth <= 0 || mediaHeight <= 0) return;
    const REC2 box = GetShownBox(rect, mediaWidth, mediaHeight);
    gpu->FillRect(box, background);
    // The frame lies one pixel outside the box on each side, so it does not cover the picture's
    // own edge.
    gpu->DrawRect({box.x - 1, box.y - 1, box.w + 2, box.h + 2}, kHatchColor, 1);
}

int64_t PSheetImportObject::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                                     XPARAM* x) {
    // The branches below test sender and code together, so a media notice other than a mouse one
    // goes on to the drawing branches further down.
    if (!sender) return 0;
    if (sender == media && code == kNotifyMouse && wParam) {
        const auto* click = reinterpret_cast<const GUICLICK*>(wParam);
        if (click->kind == kLeftClick) {
            SetOriginFromClick(click->x, click->y);
            if (window) window->Invalidate();
        }
    } else if (sender == newToggle && code == SGuiButton::kNotifyChecked) {
        // Clearing the selection with a notice leads to ShowObjectPreview through the objects
        // branch, which puts the placeholder back. The list is disabled after that.
        if (objects && newToggle->checked)
            objects->SelectItem(SGuiList::kNone, false, false, /*notify=*/true);
        if (objects) objects->Enable(!newToggle->checked);
    } else if (sender == objects && code == SGuiList::kNotifySelection) {
        ShowObjectPreview();
    } else if (sender == scenes && code == SGuiList::kNotifySelection && wParam == 1) {
        ShowScenePreview();
    } else if (sender == nameField && code == SGuiText::kNotifyChanged && !m_settingName) {
        nameEdited = true;
    } else if (code == kNotifyDrawn && sender == objectPreview && objectPreviewShown && lParam) {
        // In a drawing notice wParam is the SGpu and lParam the rectangle of the view.
        DrawCross(reinterpret_cast<SGpu*>(wParam), *reinterpret_cast<const REC2*>(lParam),
                  objectFrameWidth, objectFrameHeight, objectMarkerX, objectMarkerY);
    } else if (code == kNotifyDrawn && sender == media && scenePreviewShown && lParam) {
        DrawCross(reinterpret_cast<SGpu*>(wParam), *reinterpret_cast<const REC2*>(lParam),
                  mediaWidth, mediaHeight, originX, originY);
    } else if (code == SGuiText::kNotifyBackground && sender == media && lParam && x) {
        DrawMediaBackground(reinterpret_cast<SGpu*>(wParam), *reinterpret_cast<const REC2*>(lParam),
                            uint32_t(reinterpret_cast<uintptr_t>(x->item[0])));
    }
    return 0;
}

// Gives the target's name, or shows a message and returns empty text, so OnOk can stop without a
// message of its own. With the toggle off or missing, the selected object is the target. With it
// on, the typed name in upper case must be an object's name that is not yet in the list.
SString PSheetImportObject::TakeTargetName() {
    PShell& app = GetApp();
    if (!newToggle || !newToggle->checked) {
        const SString name = objects ? GetRowText(objects, objects->currentRow) : SString();
        if (name.IsEmpty()) app.ShowMessage(kSelectObject);
        return name;
    }
    const SString name = GetText(nameField).Upper();
    if (GetAssetKindOfName(name.GetText()) != kAssetObject) {
        app.ShowMessage(kNameNotValid);
        return SString();
    }
    if (objects && objects->FindItemByText(name.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                                           /*recursive=*/false,
                                           /*matchCase=*/true) != SGuiList::kNone) {
        app.ShowMessage(kNameExists);
        return SString();
    }
    return name;
}

// The files are all cut to the same box, so the frames keep their places relative to one another
// and one anchor fits them all. File i becomes frame i, and a skipped file does not shift the
// numbers after it.
void PSheetImportObject::WriteFrames(const char* name, const REC2& box) const {
    SImage picture, piece;
    for (int i = 0; i < files.GetCount(); i++) {
        LoadLayerFile(files.GetAt(i).GetText(), picture);
        // A picture that does not decode or misses the box leaves its frame file alone.
        if (!CutToBox(picture, box, piece)) continue;
        SMem png;
        if (piece.SavePng(&png, nullptr, /*grey=*/false))
            png.SaveFile(GetFramePath(name, i).GetText());
    }
}

// Relies on OnOk having checked HasApp before GetApp is used here.
void PSheetImportObject::PlaceInScenes(const char* name) const {
    if (!scenes) return;
    PProjectModel& project = GetApp().GetProject();
    const SArray<ID> rows = scenes->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        if (!scenes->IsSelected(rows[i])) continue;
        const SString sceneName = GetRowText(scenes, rows[i]);
        if (GetAssetKindOfName(sceneName.GetText()) != kAssetScene) continue;
        SJsonObj* scene = project.FindAsset(sceneName.GetText());
        if (!scene) continue;
        SJsonArray* items = scene->GetArray("objects");
        // The first record whose uid matches is moved, and a new one is appended only when there
        // is none, so importing again does not place the object in the scene twice.
        SJsonObj* item = nullptr;
        for (int k = 0; k < items->GetCount() && !item; k++) {
            SJsonObj* each = SJsonItem::AsObj(items->GetItemAt(k));
            if (each && each->GetString("uid").Compare(name, /*caseSensitive=*/false) == 0)
                item = each;
        }
        if (!item) {
            item = items->AddObj(-1);
            item->SetString("uid", name);
        }
        // A scene takes the origin as it stands, while the object's own anchor in OnOk is relative
        // to the cut box.
        item->SetInt("x", originX);
        item->SetInt("y", originY);
        item->SetBool("locked", locked && locked->checked);
    }
}

bool PSheetImportObject::OnOk(uint32_t) {
    if (!HasApp()) return false;
    PShell& app = GetApp();
    PProjectModel& project = app.GetProject();
    // The name and the box are settled before anything is created or written, so an unusable name
    // or files without a visible pixel leave the project as it was.
    const SString name = TakeTargetName();
    if (name.IsEmpty()) return false;
    SImage composite;
    const REC2 box = ComposeFrames(composite);
    if (box.w <= 0 || box.h <= 0) {
        app.ShowMessage(kNoVisiblePixel);
        return false;
    }
    if (newToggle && newToggle->checked &&
        !project.CreateAsset(name.GetText(), /*quiet=*/false, nullptr, nullptr)) {
        app.ShowMessage(kCannotCreate);
        return false;
    }
    // Pages are flushed and closed before the frame files and the asset change. The asset is
    // looked up only afterwards, so no pointer to it is held across the closing.
    project.GetHost().FlushPages();
    app.CloseAllAssets();
    WriteFrames(name.GetText(), box);
    SJsonObj* asset = project.FindAsset(name.GetText());
    if (GetAssetKindOfName(name.GetText()) != kAssetObject || !asset) return false;
    SJsonObj* settings = asset->GetObj("object");
    // The frames were cut at the box's corner, so the anchor moves by the same amount: an originX
    // of 320 with box.x 300 gives 20. An origin left of the box gives a negative anchor, such as
    // -200 for 100.
    const int anchorX = originX - box.x, anchorY = originY - box.y;
    settings->SetInt("x", anchorX);
    settings->SetInt("y", anchorY);
    settings->SetInt("px", anchorX);
    settings->SetInt("py", anchorY);
    // Comes after the frames and the anchor are written, so the update works from the new state.
    project.GetAssetProvider().UpdateObject(asset, /*force=*/false, /*quiet=*/true);
    PlaceInScenes(name.GetText());
    // Saving comes last so that it takes in the records PlaceInScenes has just changed.
    app.SaveProject();
    return true;
}
