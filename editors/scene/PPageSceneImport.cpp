/*
 * Imports, removes, hides and shows the pictures behind a scene's background, depth map, mask
 * layers and far layers, and copies a still's picture into a new object asset. An import decodes
 * the chosen picture, writes it as PNG into its layer's file and only then has the view load it
 * again, so the view reads what is on disk. Visibility is kept in the scene's document, in the
 * view's flags and in the icon colours of the layer row, and the methods that change it update all
 * three. Each layer change ends in RefreshAfterLayerChange, which relies on its caller having
 * checked the view.
 */
#include "core/desktop/FileDialogs.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "graphics/SClipboard.h"
#include "graphics/SImage.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "scene/SceneLayers.h"
#include "shell/PBusy.h"
#include "shell/PShell.h"

namespace {
constexpr const char* kImageFilter = "Image|*.bmp;*.jpg;*.jpeg;*.png";
constexpr const char* kDeleteQuestion = "Do you want to delete the PNG file?";
constexpr int kFirstFarPart = PPageScene::kBackPart + 1;
constexpr const char* kClonedFrame = "STOP\\RIGHT_000.png";
constexpr int kNoDirection = -1;

// Rejects part 4 as well as out-of-range values, because the background is handled by methods of
// its own. The helpers below do no range check, so a part has to pass here first.
bool IsLayerPart(int part) {
    return part >= 0 && part < PPageScene::kLayerParts && part != PPageScene::kBackPart;
}

bool IsFarPart(int part) {
    return part >= kFirstFarPart;
}

// The index 0-3 within the part's group.
int GroupIndex(int part) {
    // Far parts 5-8 become 0-3, and mask parts 0-3 stay as they are.
    return IsFarPart(part) ? part - kFirstFarPart : part;
}

// The layer of a mask or far layer part, as the document names it.
const char* LayerTitleOf(int part) {
    return kSceneLayerTitles[IsFarPart(part) ? kSceneFirstFarLayer + GroupIndex(part)
                                             : kSceneFirstMaskLayer + GroupIndex(part)];
}

// The view's flag row: masks 0-3, far layers 4-7.
size_t FlaggedIndex(int part) {
    // The flag row has no entry for the background, so far parts move down by one: part 5 uses
    // flag 4 and part 8 uses flag 7.
    return size_t(IsFarPart(part) ? part - 1 : part);
}

// Written as PNG through a temporary file that replaces the target only whole.
bool WritePicture(const SImage& image, const SString& path) {
    SMem png;
    // The encoding finishes in memory before the target is touched, so a failed encoding leaves
    // the old file alone. An empty path counts as a failed write.
    return !path.IsEmpty() && image.SavePng(&png, nullptr, /*grey=*/false) &&
           png.SaveFile(path.GetText());
}
} // namespace

bool PPageScene::ReadChosenPicture(SImage& image, const char* layerTitle) const {
    SStringArray filters;
    filters.Add(kImageFilter);
    HWND owner = HasApp() ? GetApp().GetMainWindow().handle : HWND();
    const SString title = SString("Import ") + layerTitle + " picture";
    const SStringArray files = ::OpenFileDialog(owner, title.GetText(), &filters, 0);
    // A cancelled dialog gives no files and ends like an unreadable or empty file: false, with
    // nothing changed.
    if (files.GetCount() == 0) return false;
    SMem file;
    if (!file.LoadFile(files.GetAt(0).GetText()) || file.GetSize() == 0) return false;
    return image.LoadFromMemory(file.GetBuffer(), file.GetSize());
}

void PPageScene::ImportBackPicture(const char* title, bool fromClipboard) {
    if (!view || !IsOpen() || !HasApp()) return;
    SImage image;
    if (fromClipboard) {
        SClipboard clipboard;
        // The clipboard is decoded before the question, so the author is not asked when it holds
        // no picture.
        if (!clipboard.GetImage(&image) || !image.pixels) return;
        const SString question = SString("Are you sure to replace ") +
                                 GetSceneLayerFileName(title) + " by the content of the clipboard?";
        if (!GetApp().AskYesNo(question.GetText())) return;
    } else if (!ReadChosenPicture(image, title)) {
        return;
    }
    const SString folder = GetApp().GetProject().GetAssetLayerFolder(openName.GetText());
    if (!WritePicture(image, folder + GetSceneLayerFileName(title))) return;
    // This one call also serves the depth map, which is why both imports and RemoveDepthImage use
    // it.
    view->LoadBackImage();
    UpdateLayerMenu();
    RefreshAfterLayerChange();
}

void PPageScene::ImportBackImage(bool fromClipboard) {
    ImportBackPicture(kSceneLayerTitles[kSceneBackLayer], fromClipboard);
}

void PPageScene::ImportDepthImage(bool fromClipboard) {
    ImportBackPicture(kSceneDepthTitle, fromClipboard);
}

void PPageScene::RemoveDepthImage() {
    if (!view || !IsOpen()) return;
    const SString path = view->GetDepthImagePath();
    if (!path.IsEmpty()) SDisk::MoveToRecycleBin(path.GetText());
    view->LoadBackImage();
    RefreshAfterLayerChange();
}

void PPageScene::ToggleBackHidden(bool shown) {
    if (!view || !IsOpen()) return;
    // The document stores "hidden" while the view stores "visible", hence the negation.
    GetSceneJson()->SetBool("backHiddenEditor", !shown);
    view->backVisibleInEditor = shown;
    // With items selected, the Properties sheet is left as it is.
    if (view->selection.GetCount() == 0) FillPropertySheet();
    SetLayerColor(kBackPart, shown ? kShownColor : kHiddenColor);
    RefreshAfterLayerChange();
}

void PPageScene::ImportLayerImage(int part) {
    if (!view || !IsOpen() || !IsLayerPart(part)) return;
    SJsonObj* layer = GetLayerJson(part);
    SImage image;
    // The write is tried only after a successful decode. Either failure returns before the
    // document, the flags or the icon change.
    if (!ReadChosenPicture(image, LayerTitleOf(part)) || !WritePicture(image, GetLayerPath(part)))
        return;
    // A new picture makes a hidden layer visible again, in the document and in the view's flag
    // alike.
    layer->SetBool("hiddenEditor", false);
    view->layerVisible[FlaggedIndex(part)][PSceneModel::kShownInEditor] = true;
    ReloadLayer(part);
    SetLayerColor(part, kShownColor);
    RefreshAfterLayerChange();
}

void PPageScene::RemoveLayerImage(int part) {
    if (!view || !IsOpen() || !IsLayerPart(part) || !HasApp()) return;
    if (!GetApp().AskYesNo(kDeleteQuestion)) return;
    // The file has to be gone before the reload, or the view would load the old picture again.
    SDisk::MoveToRecycleBin(GetLayerPath(part).GetText());
    ReloadLayer(part);
    SetLayerColor(part, kNoImageColor);
    RefreshAfterLayerChange();
}

void PPageScene::ToggleLayerHidden(int part, bool shown) {
    if (!view || !IsOpen() || !IsLayerPart(part)) return;
    view->layerVisible[FlaggedIndex(part)][PSceneModel::kShownInEditor] = shown;
    GetLayerJson(part)->SetBool("hiddenEditor", !shown);
    if (view->selection.GetCount() == 0) FillPropertySheet();
    SetLayerColor(part, shown ? kShownColor : kHiddenColor);
    RefreshAfterLayerChange();
}

SJsonObj* PPageScene::GetLayerJson(int part) {
    // Needs an open scene and a mask or far part, which the callers check first.
    return GetSceneJson()->GetObj("layers")->GetObj(LayerTitleOf(part));
}

SString PPageScene::GetLayerPath(int part) const {
    const auto layer = unsigned(GroupIndex(part));
    return IsFarPart(part) ? view->GetFarLayerImagePath(layer) : view->GetMaskLayerImagePath(layer);
}

void PPageScene::ReloadLayer(int part) {
    if (IsFarPart(part)) {
        view->LoadFarLayerImage(GroupIndex(part));
    } else {
        view->LoadMaskLayerImage(GroupIndex(part));
    }
}

void PPageScene::SetLayerColor(int part, uint32_t color) {
    SGuiListSub* icons = GetLayerIcons();
    if (icons) icons->SetPartColor(color, part);
    if (layerPanel) layerPanel->Invalidate();
}

void PPageScene::RefreshAfterLayerChange() {
    view->Invalidate();
    RefreshTimelineShots();
    if (HasApp()) GetApp().SetModified(true);
}

bool PPageScene::CloneStillAsObject(const PSceneModel::_PItem* still) {
    if (!HasApp() || !IsOpen() || !still || still->kind != PSceneModel::kKindStill) return false;
    PProjectModel& project = GetApp().GetProject();
    // The still's file is named after its id, so id 12 is read from "12.png" in the scene's still
    // folder.
    const SString source = project.GetAssetStillFolder(openName.GetText(), /*create=*/false) +
                           SString(still->id) + ".png";
    const SString name = project.NewAsset(kAssetObject, /*fromLibrary=*/false);
    if (name.IsEmpty() || !project.FindObject(name.GetText())) return false;
    const SString target = project.GetAssetAnimFolder(name.GetText()) + kClonedFrame;
    SDisk disk;
    // The target lies in a STOP subfolder of the animation folder, so the copy is told to make
    // missing folders.
    if (!disk.CopyFile(source.GetText(), target.GetText(), /*makeFolder=*/true)) return false;
    // The new object by its name: the object page shows it when it is the one open.
    PBusy::RunObjectUpdate(GetApp(), name.GetText(), "", kNoDirection);
    RefreshTimelineShots();
    return true;
}
