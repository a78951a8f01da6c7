#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "assets/FrameFiles.h"
#include "core/desktop/FileDialogs.h"
#include "core/disk/SDisk.h"
#include "core/text/SPath.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "editors/scene/PSheetObj.h"
#include "graphics/SClipboard.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiMenu.h"
#include "platform/Input.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "shell/PShell.h"

// The command icons of the scene, layer, item and pen panels, their popup menus,
// new items, stills from files and files dropped on the page.

namespace {
constexpr int kButtonRight = 1;
constexpr int kPartButtonShift = 16;
constexpr uint64_t kPartMask = 0xFFFF;
// The scene panel's parts.
constexpr int kOpenFolderPart = 0;
constexpr int kLinkedRolePart = 2;
constexpr int kSnapshotPart = 3;
constexpr int kEstimatePart = 4;
// The item panel's parts: the object picker, then the other kinds by their number.
constexpr int kObjectPickerPart = 0;
// The pen menu opens this far up and left of the pointer.
constexpr int kPenMenuOffset = 4;
constexpr float kRenderTime = 1.0f;
constexpr int64_t kKilobyte = 1024;
constexpr int64_t kDropTaken = -1;
constexpr int kMaxStills = 512;
constexpr const char* kStillFilter = "PNG files|*.png";
// The titles of the file dialogs, after the menu items that open them.
constexpr const char* kAddStillsTitle = "Add stills";
constexpr const char* kReplaceStillTitle = "Replace still";
constexpr const char* kFolderFailed = "Cannot import folder";
constexpr WPARAM kLeftPress = 1;
constexpr ID kAppend{4};

bool OwnsGridOrPath(const PSceneModel::_PItem& object) {
    for (int i = 0; i < PSceneModel::kGridCount; i++)
        if (object.grids[size_t(i)].GetCount() > 0) return true;
    for (int i = 0; i < PSceneModel::kPathCount; i++)
        if (object.paths[size_t(i)].GetCount() > 0) return true;
    return false;
}

struct MENUENTRY {
    int command;
    const char* text;
    bool separatorAfter;
};
// "…" is the ellipsis of the 8-bit character set.
constexpr MENUENTRY kBackEntries[] = {{301, "Import from file\x85", false},
                                      {302, "Import from clipboard", true},
                                      {303, "Import depth from file\x85", false},
                                      {304, "Import depth from clipboard\x85", false},
                                      {305, "Remove depth", true},
                                      {306, "Show in editor", false},
                                      {307, "Hide in editor", false}};
constexpr MENUENTRY kLayerEntries[] = {{401, "Import\x85", false},
                                       {402, "Remove", true},
                                       {403, "Show in editor", false},
                                       {404, "Hide in editor", false}};
constexpr MENUENTRY kPenEntries[] = {{500, "Pen 1x1", false},
                                     {501, "Pen 2x2", false},
                                     {502, "Pen 4x4", false},
                                     {503, "Pen 8x8", false}};
constexpr int kShowBack = 306;
constexpr int kHideBack = 307;
constexpr int kRemoveLayer = 402;
constexpr int kShowLayer = 403;
constexpr int kHideLayer = 404;

template <size_t Count>
std::unique_ptr<SGuiMenu> MakeMenu(HWND owner, SGuiPage* page, const MENUENTRY (&entries)[Count]) {
    auto menu = std::make_unique<SGuiMenu>();
    menu->ownerHandle = owner;
    menu->SetPage(page);
    menu->Create(0);
    for (const MENUENTRY& entry : entries) {
        menu->AddItem(entry.command, entry.text, false, -1);
        if (entry.separatorAfter) menu->AddSeparator(-1);
    }
    return menu;
}

bool IsPngPath(const SString& path) {
    SPath parsed;
    parsed.Set(path.GetText());
    return parsed.GetExtension().Compare("png", /*caseSensitive=*/false) == 0;
}
} // namespace

void PPageScene::CreatePanelMenus() {
    if (backMenu || !HasApp()) return;
    HWND owner = GetApp().GetMainWindow().handle;
    backMenu = MakeMenu(owner, this, kBackEntries);
    layerMenu = MakeMenu(owner, this, kLayerEntries);
    penMenu = MakeMenu(owner, this, kPenEntries);
}

void PPageScene::OpenPanelMenu(SGuiMenu* menu, int offset) {
    if (!menu) return;
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    menu->ShowAt(x - offset, y - offset, nullptr);
}

void PPageScene::OnPanelIcon(SGuiList* panel, int part, int button) {
    if (!panel) return;
    if (panel == scenePanel) OnScenePanelIcon(part);
    if (panel == layerPanel) OnLayerPanelIcon(part, button == kButtonRight);
    if (panel == itemPanel) OnItemPanelIcon(part);
    if (panel == penPanel) OpenPanelMenu(penMenu.get(), kPenMenuOffset);
}

void PPageScene::OnScenePanelIcon(int part) {
    if (!HasApp() || !view || !IsOpen()) return;
    PShell& app = GetApp();
    switch (part) {
    case kOpenFolderPart:
        SDisk().OpenFolder(app.GetProject().GetAssetFolder(openName.GetText()).GetText());
        break;
    case kStillPart:
        view->EnterStillEditing();
        view->Invalidate();
        break;
    case kLinkedRolePart:
        if (const SString role = GetLinkedRole(); !role.IsEmpty()) app.OpenAsset(role.GetText());
        break;
    case kSnapshotPart: {
        SImage image;
        if (RenderImage(image, nullptr, /*prepare=*/true, kRenderTime, nullptr))
            SClipboard().SetImage(&image);
        break;
    }
    case kEstimatePart: {
        const SString text =
            SString("Size \x97 Release build\r\n\r\n") +
            SString::FromIntGrouped(int(std::min<int64_t>(EstimateSize() / kKilobyte, INT32_MAX))) +
            " KB";
        app.ShowMessage(text.GetText());
        break;
    }
    default:
        break;
    }
}

// The icon colours hold each layer's state; the right button opens its menu.
void PPageScene::OnLayerPanelIcon(int part, bool rightButton) {
    if (part < 0 || part >= kLayerParts || !IsOpen()) return;
    bool hasImage = false;
    bool shown = false;
    GetLayerState(part, hasImage, shown);
    if (part == kBackPart && rightButton) {
        if (!backMenu) return;
        backMenu->EnableItem(kShowBack, hasImage && !shown);
        backMenu->EnableItem(kHideBack, hasImage && shown);
        OpenPanelMenu(backMenu.get(), 0);
    } else if (part == kBackPart) {
        if (hasImage)
            ToggleBackHidden(!shown);
        else
            ImportBackImage(/*fromClipboard=*/false);
    } else if (rightButton) {
        if (!layerMenu) return;
        menuLayer = part;
        layerMenu->EnableItem(kRemoveLayer, hasImage);
        layerMenu->EnableItem(kShowLayer, hasImage && !shown);
        layerMenu->EnableItem(kHideLayer, hasImage && shown);
        OpenPanelMenu(layerMenu.get(), 0);
    } else if (!hasImage) {
        ImportLayerImage(part);
    } else {
        ToggleLayerHidden(part, !shown);
    }
}

void PPageScene::OnItemPanelIcon(int part) {
    if (part == kObjectPickerPart)
        OpenObjectPicker();
    else
        NewItemOfKind(part);
}

// The picker is a sheet of its own; without it the icon does nothing.
void PPageScene::OpenObjectPicker() {
    if (HasApp() && IsOpen() && GetApp().GetSheet(PSheetObj::kSheetIndex))
        GetApp().ShowSheet(PSheetObj::kSheetIndex, 0, 0, nullptr);
}

// New items live in scene editing: another mode is left first.
PSceneModel::_PItem* PPageScene::NewItemOfKind(int kind) {
    if (!view || !IsOpen()) return nullptr;
    if (view->editMode != PSceneModel::kModeScene) view->EnterSceneEditing();
    view->ClearSelection(/*unmark=*/true);
    PSceneModel::_PItem* item = nullptr;
    switch (kind) {
    case PSceneModel::kKindLabel:
        item = view->AddLabel();
        break;
    case PSceneModel::kKindDoor:
        item = view->AddDoor();
        break;
    case PSceneModel::kKindShot:
        item = view->AddShot();
        break;
    case PSceneModel::kKindWall:
        item = view->AddWall();
        break;
    case PSceneModel::kKindBokeh:
        item = view->AddBokeh();
        break;
    default:
        return nullptr;
    }
    if (item) view->SelectItem(item, /*mark=*/true);
    FillPropertySheet();
    SetModified();
    view->Invalidate();
    return item;
}

PSceneModel::_PItem* PPageScene::NewLabel() {
    return NewItemOfKind(PSceneModel::kKindLabel);
}

PSceneModel::_PItem* PPageScene::NewDoor() {
    return NewItemOfKind(PSceneModel::kKindDoor);
}

PSceneModel::_PItem* PPageScene::NewShot() {
    return NewItemOfKind(PSceneModel::kKindShot);
}

PSceneModel::_PItem* PPageScene::NewWall() {
    return NewItemOfKind(PSceneModel::kKindWall);
}

PSceneModel::_PItem* PPageScene::NewBokeh() {
    return NewItemOfKind(PSceneModel::kKindBokeh);
}

// The view refreshes the shot pictures itself when stills were added.
PSceneModel::_PItem* PPageScene::ImportStills() {
    if (!view || !IsOpen() || !HasApp()) return nullptr;
    SStringArray filters;
    filters.Add(kStillFilter);
    SStringArray files = ::OpenFileDialog(GetApp().GetMainWindow().handle, kAddStillsTitle,
                                          &filters, kOpenMultipleFiles);
    if (files.GetCount() == 0) return nullptr;
    while (files.GetCount() > kMaxStills)
        files.RemoveAt(files.GetCount() - 1);
    PSceneModel::_PItem* first = view->AddStills(files, nullptr);
    if (first) {
        SetModified();
        view->Invalidate();
    }
    return first;
}

bool PPageScene::ReplaceStill(PSceneModel::_PItem* still) {
    if (!view || !IsOpen() || !HasApp() || !still || still->kind != PSceneModel::kKindStill)
        return false;
    SStringArray filters;
    filters.Add(kStillFilter);
    const SStringArray files =
        ::OpenFileDialog(GetApp().GetMainWindow().handle, kReplaceStillTitle, &filters, 0);
    if (files.GetCount() == 0 || !view->ReplaceStillImage(still, files.GetAt(0).GetText()))
        return false;
    SetModified();
    view->Invalidate();
    return true;
}

void PPageScene::RefreshShotPreviews() {
    RefreshTimelineShots();
}

// The first path decides; a project among the paths is the program's to open.
int64_t PPageScene::OnFilesDropped(const SStringArray& paths, const VEC2* point) {
    if (!HasApp() || paths.GetCount() == 0 || HasProjectFile(paths)) return 0;
    const SString first = paths.GetAt(0);
    if (IsPngPath(first)) {
        if (!view || !IsOpen() || view->editMode != PSceneModel::kModeStill) {
            GetApp().ImportImages(&paths);
            return kDropTaken;
        }
        if (view->AddStills(paths, point)) {
            SetModified();
            view->Invalidate();
        }
        return kDropTaken;
    }
    if (SDisk().FolderExists(first.GetText())) {
        if (!GetApp().ImportScenesFromFolder(first.GetText())) GetApp().ShowMessage(kFolderFailed);
        return kDropTaken;
    }
    return 0;
}

void PPageScene::RefreshGridObjectList() {
    auto* strip = dynamic_cast<SGuiThumbnail*>(thumbStrip);
    if (!strip || !view || !HasApp()) return;
    for (int i = 0; i < view->items.GetCount(); i++) {
        const PSceneModel::_PItem& object = *view->items[i];
        if (object.kind != PSceneModel::kKindObject) continue;
        const bool listed = gridObjectNames.FindSorted(object.name.GetText()) >= 0;
        const bool owns = OwnsGridOrPath(object);
        if (owns && !listed) {
            SImage icon;
            const bool loaded =
                LoadAssetThumbnail(GetApp().GetProject(), object.name.GetText(), icon);
            const int place = gridObjectNames.AddSorted(object.name.GetText());
            const ID before =
                size_t(place) < strip->items.size() ? strip->items[size_t(place)]->id : kAppend;
            const ID made = strip->AddItem(loaded ? &icon : nullptr, "", before, /*fill=*/false);
            strip->SetItemData(made, object.name.GetText());
            strip->SetItemTip(made, object.name.GetText());
        } else if (!owns && listed) {
            RemoveGridObject(object.name);
        }
    }
    strip->UpdateLayout();
    strip->Invalidate();
}

void PPageScene::RemoveGridObject(const SString& name) {
    gridObjectNames.Remove(name.GetText());
    auto* strip = dynamic_cast<SGuiThumbnail*>(thumbStrip);
    if (!strip) return;
    for (const auto& item : strip->items)
        if (strcmp(item->dataText.GetText(), name.GetText()) == 0) {
            strip->RemoveItem(item->id);
            break;
        }
}

// Any button but the left one edits the object's other kind of walk.
void PPageScene::OnGridObjectPressed(ID item, WPARAM button) {
    auto* strip = dynamic_cast<SGuiThumbnail*>(thumbStrip);
    const SGuiThumbnail::_SItem* pressed = strip ? strip->FindItem(item) : nullptr;
    PSceneModel::_PItem* object =
        pressed && view ? view->FindObject(pressed->dataText.GetText()) : nullptr;
    if (!object) return;
    view->SetFocus();
    view->EditItem(object, /*alternate=*/button != kLeftPress);
    view->Invalidate();
}
