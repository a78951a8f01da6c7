#include "editors/object/PPageObject.h"

#include "assets/AtlasPages.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "editors/object/IconImport.h"
#include "editors/object/PPageObjectPreview.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "platform/Messages.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "project/ProjectFolders.h"
#include "project/SceneQueries.h"
#include "shell/EditorIcons.h"
#include "shell/PBusy.h"
#include "shell/PShell.h"

namespace {

constexpr uint32_t kAssetsColor = 0x282757;
constexpr uint32_t kAssetsTextColor = 0xE0E0E0;
constexpr const char* kTitle = "O B J E C T S";
// The panels' titles and the size texts.
constexpr uint32_t kPanelTitleIds[] = {150, 141, 143, 144, 147, 126, 152, 153};
constexpr uint32_t kPanelTitleColor = 0x505050;
constexpr uint32_t kPanelTitleTextColor = 0xC0C0C0;
constexpr const char* kStandardAnims[] = {"STOP", "WALK", "TALK"};
constexpr int kRightDirection = 1;
// The marker discs of the lists: the eight sub-object colours, then grey.
constexpr int kMarkerIcons[] = {621, 615, 617, 622, 616, 618, 619, 620, 614};
constexpr int kMarkerColumnWidth = 16;
constexpr int kPropertyLabelWidth = 150;
constexpr int kPlayIcon = 623;
// The panels' icons in their image order: spiral, crop, copy, folder, clipboard,
// rebuild, undo, stretch; and the sub-object panel's row: copy, paste, reset.
constexpr int kPanelIcons[] = {624, 627, 626, 625, 628, 629, 630, 631};
constexpr int kPanelIconSize = 24;
constexpr uint32_t kPanelColor = 0x464646;
constexpr int kSubPanelIcons[] = {2, 4, 6};
constexpr const char* kSubPanelTips[] = {"Copy sub-object frame", "Paste sub-object frame",
                                         "Reset sub-object frame"};
// The files panel's row: open folder, rebuild, estimate size.
constexpr int kFilesPanelIcons[] = {3, 5, 0};
constexpr const char* kFilesPanelTips[] = {"Open folder", "Rebuild", "Estimate size"};
// The resize panel's row: stretch, crop.
constexpr int kResizePanelIcons[] = {7, 1};
constexpr const char* kResizePanelTips[] = {"Stretch object frames", "Crop object frames"};
constexpr LPARAM kIconPositionMask = 0xFFFF;
// What the ICON folder's observer reports: files changed, for page kind 5.
constexpr uint64_t kFilesChanged = 4;
// What the page answers for files dropped on it.
constexpr int64_t kDropTaken = -1;

// Keys and clicks of the page.
constexpr WPARAM kKeySpace = 32;
constexpr WPARAM kKeyLeft = 37;
constexpr WPARAM kKeyRight = 39;
constexpr WPARAM kKeyDelete = 46;
constexpr WPARAM kKeyBackspace = 8;
constexpr WPARAM kKeyF2 = 113;
constexpr WPARAM kKeyF4 = 115;
constexpr int32_t kLeftDoubleClick = GUICLICK::kLeft | GUICLICK::kDoubleClick;
constexpr int32_t kRightPress = GUICLICK::kRight | GUICLICK::kDown;
constexpr int32_t kLeftClick = GUICLICK::kLeft | GUICLICK::kClick;

// The anchor of the object record: its "x" and "y", 0 when missing.
void ReadAnchor(const SJsonObj* object, int& x, int& y) {
    x = object ? object->GetInt("x") : 0;
    y = object ? object->GetInt("y") : 0;
}

} // namespace

PPageObject::PPageObject() = default;

PPageObject::~PPageObject() = default;

void PPageObject::Init() {
    if (SGuiBase* assets = FindControl(kAssetsId)) {
        assets->backgroundColor = kAssetsColor;
        assets->textColor = kAssetsTextColor;
        assets->SetText(kTitle);
    }
    MakeNavigator(kNavigatorId, kNavInputId, kNavPreviewId);
    title = MakeText(kLabelFileId);
    for (uint32_t panelTitle : kPanelTitleIds)
        if (SGuiBase* text = FindControl(panelTitle)) {
            text->backgroundColor = kPanelTitleColor;
            text->textColor = kPanelTitleTextColor;
        }
    clone = dynamic_cast<SGuiCombo*>(MakeCombo(kCloneId));
    for (int n = 0; n < kIconCount; n++)
        icons[size_t(n)] = MakeText(kFirstIconId + uint32_t(n));
    widthText = MakeText(kWidthId);
    heightText = MakeText(kHeightId);
    preview = dynamic_cast<_PPreview*>(
        MakeControl(kImageId, [] { return std::make_unique<_PPreview>(); }));
    if (preview) preview->SetPage(this);
    info = MakeText(kInfoId);
    play = dynamic_cast<SGuiButton*>(MakeButton(kPlayId));
    listDef = dynamic_cast<SGuiList*>(MakeList(kListDefId));
    listAnims = dynamic_cast<SGuiList*>(MakeList(kListId));
    subList = dynamic_cast<SGuiList*>(MakeList(kSubListId));
    // Several sub-objects are deleted in one go.
    if (subList) subList->style |= SGuiList::kStyleMultiSelect;
    subAdd = dynamic_cast<SGuiButton*>(MakeButton(kSubAddId));
    subDelete = dynamic_cast<SGuiButton*>(MakeButton(kSubDeleteId));
    MakePanels();
    properties = dynamic_cast<SGuiList*>(MakeList(kPropertiesId));
    for (size_t d = 0; d < directions.size(); d++)
        directions[d] = dynamic_cast<SGuiButton*>(MakeButton(kDirectionIds[d]));
    timeline = dynamic_cast<SGuiThumbnail*>(MakeThumbnailView(kTimelineId));
    // The mask commands wait for a frame to show.
    EnableMaskCommands(false);
    for (SGuiList* animList : {listDef, listAnims})
        if (animList) animList->AddCol("", kMarkerColumnWidth, 0, SGuiList::kLast);
    if (properties) {
        if (SGuiListCol* first = properties->GetCol(SGuiList::kRoot))
            first->width = kPropertyLabelWidth;
        properties->AddCol("", SGuiListCol::kFlexible, 0, SGuiList::kLast);
    }
    if (listDef)
        for (const char* name : kStandardAnims)
            listDef->AddTextItem(name, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    markerImages.RemoveAll();
    for (int icon : kMarkerIcons)
        markerImages.Add(GetEditorIcon(icon));
    for (SGuiList* markedList : {subList, listDef, listAnims})
        if (markedList) markedList->imageList = &markerImages;
    flame = nullptr;
    if (HasApp())
        effectChain = GetApp().GetMainWindow().gpu.CreateShader(MakeShaderClassId(kEffectChain));
    if (preview) preview->drawingEffect = effectChain;
    if (play) play->SetSurface(GetEditorIcon(kPlayIcon));
    PPageAsset::Init();
}

std::unique_ptr<SGuiBase> PPageObject::CreateControl(uint32_t type, uint32_t id, SJsonObj*) {
    if (type != kTypeText || id != kImageId) return nullptr;
    auto made = std::make_unique<_PPreview>();
    made->typeCode = kTypeText;
    return made;
}

bool PPageObject::Load(SJsonObj* asset) {
    if (!asset || !PPageAsset::Load(asset)) return false;
    object = asset->GetObj("object");
    anims = asset->GetArray("anims");
    subs = asset->GetArray("subs");
    if (clone) {
        SStringArray names;
        if (HasApp()) GetApp().GetProject().ListAssets(names, "O", /*unique=*/true);
        clone->Clear();
        clone->AddItem("", 0);
        for (int i = 0; i < names.GetCount(); i++)
            if (!names.GetString(i).Equals(openName.GetText()))
                clone->AddItem(names.GetString(i).GetText(), -1);
    }
    OnSubObjectSelected();
    ReloadPreview(/*refreshProperties=*/true);
    UpdateViews("", -1);
    observer.Stop();
    if (HasApp() && window) {
        const SString icons = GetApp().GetProject().GetAssetIconFolder(openName.GetText());
        observer.Watch(window->handle, kFilesChanged, kObjectPage, icons.GetText(),
                       /*subtree=*/false);
        observer.Start();
    }
    return true;
}

void PPageObject::Close() {
    StopAnimation();
    maskScene = SString();
    maskObject = SString();
    dragRect[0] = dragRect[1] = dragRect[2] = dragRect[3] = 0;
    framesChanged = false;
    object = nullptr;
    anims = nullptr;
    subs = nullptr;
    PPageAsset::Close();
}

void PPageObject::Save() {
    if (!IsOpen()) return;
    StopAnimation();
    if (framesChanged) {
        framesChanged = false;
        RunUpdate(GetSelectedAnimName().GetText(), GetSelectedDirection());
        return;
    }
    if (!HasApp()) return;
    PShell& app = GetApp();
    app.MakeObjectThumbnail(openName.GetText(), app.GetProject().GetProjectTempFolder().GetText());
    app.RefreshAssetThumbnail(openName.GetText());
}

void PPageObject::RefreshFromDisk() {
    framesChanged = false;
    RunUpdate(GetSelectedAnimName().GetText(), GetSelectedDirection());
}

void PPageObject::RunUpdate(const char* anim, int direction) {
    if (!HasApp() || !IsOpen()) return;
    const SString name = openName;
    const SString animName = anim;
    PBusy::RunObjectUpdate(GetApp(), name.GetText(), animName.GetText(), direction);
}

bool PPageObject::UpdateViews(const char* anim, int direction) {
    if (clone) clone->SelectText(object ? object->GetString("clone").GetText() : "");
    FillIcons();
    if (widthText) widthText->SetText(SString().Format("%d", GetObjectWidth()).GetText());
    if (heightText) heightText->SetText(SString().Format("%d", GetObjectHeight()).GetText());
    ReadAnchor(object, anchorX, anchorY);
    FillAnimList();
    if (subList) {
        subList->Clear(/*notify=*/false);
        for (int k = 0; subs && k < subs->GetCount(); k++) {
            SJsonObj* sub = subs->GetObjAt(k);
            ID row = subList->AddTextItem(sub->GetString("name").GetText(), SGuiList::kRoot,
                                          SGuiList::kLast, SGuiList::kRoot);
            subList->SetSubPartImage(row, k % int(kSubObjectColors.size()), SGuiList::kRoot, 0);
        }
    }
    UpdateSubObjectMarkers();
    EnableAnimLists(true);
    if (clone && clone->GetSelection() > 0) {
        EnableAnimLists(false);
        SelectNoAnimation();
    } else if (!anim || !*anim) {
        ShowDefaultAnimation();
    } else {
        SelectAnimRow(anim);
        SetDirection(direction);
        OnAnimationSelected(anim);
    }
    return true;
}

void PPageObject::FillIcons() {
    for (int n = 0; n < kIconCount; n++) {
        SGuiBase* icon = icons[size_t(n)];
        if (!icon) continue;
        SImage picture;
        const SString file = GetAssetIconFile(*this, n);
        if (!file.IsEmpty() && LoadPictureFile(file.GetText(), picture))
            icon->SetImageCopy(&picture);
        else
            icon->SetImageResource(kNoIconPicture);
    }
}

void PPageObject::FillAnimList() {
    if (!listAnims) return;
    listAnims->Clear(/*notify=*/false);
    SStringArray names;
    for (int i = 0; anims && i < anims->GetCount(); i++) {
        const SString name = anims->GetObjAt(i)->GetString("name");
        if (listDef &&
            listDef->FindItemByText(name.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                                    /*recursive=*/false, /*matchCase=*/true) != SGuiList::kNone)
            continue;
        names.AddSorted(name.GetText());
    }
    for (int i = 0; i < names.GetCount(); i++)
        listAnims->AddTextItem(names.GetString(i).GetText(), SGuiList::kRoot, SGuiList::kLast,
                               SGuiList::kRoot);
}

void PPageObject::EnableAnimLists(bool on) {
    for (SGuiBase* control : std::initializer_list<SGuiBase*>{listDef, listAnims, subList})
        if (control) control->Enable(on);
}

void PPageObject::SelectNoAnimation() {
    for (SGuiList* animList : {listDef, listAnims, subList})
        if (animList)
            animList->SelectItem(SGuiList::kNone, /*show=*/false, /*user=*/false, /*notify=*/true);
    OnAnimationSelected("");
}

void PPageObject::ShowDefaultAnimation() {
    SelectAnimRow("STOP");
    SetDirection(kRightDirection);
    OnAnimationSelected(GetSelectedAnimName().GetText());
}

void PPageObject::OnCloneChosen() {
    if (!clone || !object) return;
    if (clone->GetSelection() == 0) {
        EnableAnimLists(true);
        ShowDefaultAnimation();
        object->SetString("clone", "");
    } else {
        EnableAnimLists(false);
        SelectNoAnimation();
        SString chosen;
        clone->GetText(chosen);
        object->SetString("clone", chosen);
    }
    if (HasApp()) GetApp().SetModified(true);
}

int PPageObject::FindDirection(const SGuiBase* control) const {
    for (size_t d = 0; d < directions.size(); d++)
        if (control && directions[d] == control) return int(d);
    return -1;
}

// The arrows step through the strip unless a text control or the strip itself
// has the keys.
void PPageObject::StepFrameByKey(bool forward) {
    SGuiBase* focus = GetFocusControl();
    if (!timeline || !focus || focus == timeline || dynamic_cast<SGuiText*>(focus)) return;
    if (forward ? timeline->SelectNext() : timeline->SelectPrevious()) {
        if (window) window->Invalidate();
    }
}

void PPageObject::MakePanels() {
    panelImages.RemoveAll();
    for (int icon : kPanelIcons)
        panelImages.Add(GetEditorIcon(icon));
    panelSub = MakeIconPanel(kPanelSubId, kSubPanelIcons, kSubPanelTips);
    panelResize = MakeIconPanel(kPanelResizeId, kResizePanelIcons, kResizePanelTips);
    panelFiles = MakeIconPanel(kPanelFilesId, kFilesPanelIcons, kFilesPanelTips);
}

SGuiList* PPageObject::MakeIconPanel(uint32_t id, std::span<const int> icons,
                                     std::span<const char* const> tips) {
    auto* panel = dynamic_cast<SGuiList*>(MakeList(id));
    if (!panel) return nullptr;
    panel->rowHeight = kPanelIconSize;
    panel->imageSize = kPanelIconSize;
    panel->backgroundColor = kPanelColor;
    panel->imageList = &panelImages;
    panel->AddCol("", SGuiListCol::kFlexible, 0, SGuiList::kLast);
    SArray<int> images;
    SStringArray texts;
    for (size_t i = 0; i < icons.size() && i < tips.size(); i++) {
        images.Add(icons[i]);
        texts.Add(tips[i]);
    }
    panel->AddPropertyIcons(&images, &texts, SGuiList::kRoot);
    return panel;
}

void PPageObject::SetAnchor(const int point[2]) {
    if (!object) return;
    object->SetInt("x", point[0]);
    object->SetInt("y", point[1]);
    FillProperties();
    ShiftScenePlacements();
    if (HasApp()) GetApp().SetModified(true);
    if (window) window->Invalidate();
}

int64_t PPageObject::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                              XPARAM* x) {
    if (!IsOpen()) return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
    const int direction = FindDirection(sender);
    switch (code) {
    case kNotifyKeyDown:
        if (wParam == kKeyDelete && sender == subList && subList) DeleteSelectedSubObjects();
        if (wParam == kKeyDelete && sender == listAnims && listAnims) DeleteSelectedAnims();
        if (wParam == kKeyF2 && sender == listAnims && listAnims)
            RenameAnim(GetSelectedAnimName().GetText());
        if (wParam == kKeyBackspace && sender && (sender == listDef || sender == listAnims))
            EraseSelectedAnims();
        if (wParam == kKeySpace && play && play->enabled) play->Toggle();
        if (wParam == kKeyLeft || wParam == kKeyRight) StepFrameByKey(wParam == kKeyRight);
        if (wParam == kKeyF4 && sender == properties && properties) OpenPropertyAsset();
        break;
    case kNotifyMouse: {
        const auto* click = reinterpret_cast<const GUICLICK*>(wParam);
        for (int n = 0; n < kIconCount && click && click->kind == kLeftClick; n++)
            if (sender && sender == icons[size_t(n)]) ImportIcon(n);
        const bool hasFrame = timeline && timeline->selectedId != SGuiList::kNone;
        if (sender != preview || !click || !hasFrame) break;
        int point[2] = {click->x, click->y};
        if (click->kind == kLeftDoubleClick && PreviewToImage(point)) SetAnchor(point);
        const bool subObject = subList && subList->currentRow != SGuiList::kNone;
        if (click->kind == kRightPress && subObject && MapIntoPicture(point)) StartDrag(point);
        break;
    }
    case SGuiButton::kNotifyClicked:
    case SGuiButton::kNotifyChecked:
        // A direction toggle tells its flip: the page checks it alone either way.
        if (sender == subAdd && subAdd) {
            AddSubObject();
        } else if (sender == subDelete && subDelete) {
            DeleteSelectedSubObjects();
        } else if (sender && sender->id == kReindexId) {
            ReindexSelectedAnims();
        } else if (sender && sender->id == kRenameId) {
            RenameAnim(GetSelectedAnimName().GetText());
        } else if (sender && sender->id == kEraseId) {
            EraseSelectedAnims();
        } else if (sender && sender->id == kDeleteId) {
            DeleteSelectedAnims();
        } else if (sender &&
                   (sender->id == kMaskId || sender->id == kRepeatId || sender->id == kRevertId)) {
            OnMaskCommand(sender->id);
        } else if (direction >= 0) {
            SetDirection(direction);
            LoadFrames(GetSelectedAnimName().GetText(), GetSelectedDirection());
        } else if (code == SGuiButton::kNotifyChecked && sender == play) {
            if (play->checked)
                PlayAnimation();
            else
                StopAnimation();
        }
        break;
    case SGuiCombo::kNotifySelection:
        if (sender == clone && wParam != 0) OnCloneChosen();
        break;
    case kNotifyFilesDropped: {
        // A project among the files is the program's to open.
        const auto* paths = reinterpret_cast<const SStringArray*>(wParam);
        if (!paths || HasProjectFile(*paths)) break;
        ReplaceDirectionFrames(*paths);
        return kDropTaken;
    }
    case SGuiList::kNotifySelection:
        if (sender == listDef || sender == listAnims) {
            SGuiList* other = sender == listDef ? listAnims : listDef;
            if (wParam != 0 && other)
                other->SelectItem(SGuiList::kNone, false, false, /*notify=*/false);
            OnAnimationSelected(GetSelectedAnimName().GetText());
        } else if (sender == subList) {
            OnSubObjectSelected();
        }
        break;
    case SGuiList::kNotifyPart:
        if (sender == panelSub && panelSub) OnSubPanelIcon(int(lParam & kIconPositionMask));
        if (sender == panelResize && panelResize)
            OnResizePanelIcon(int(lParam & kIconPositionMask));
        if (sender == panelFiles && panelFiles) OnFilesPanelIcon(int(lParam & kIconPositionMask));
        break;
    case SGuiList::kNotifyValueChanged:
        if (sender == properties && properties && wParam) {
            if (!ApplyProperty(reinterpret_cast<SGuiListSub*>(wParam))) return -1;
            if (HasApp()) GetApp().SetModified(true);
        }
        break;
    case SGuiText::kNotifyBackground:
        if (sender == preview && preview && x)
            DrawPreviewBackground(reinterpret_cast<SGpu*>(wParam), reinterpret_cast<REC2*>(lParam),
                                  uint32_t(reinterpret_cast<uintptr_t>(x->item[0])));
        break;
    case kNotifyDrawn:
        if (sender == preview && preview && preview->image)
            DrawPreviewOverlay(reinterpret_cast<SGpu*>(wParam));
        break;
    case SGuiThumbnail::kNotifySelected:
        if (sender == timeline)
            ShowFrame(GetSelectedAnimName().GetText(), GetSelectedDirection(),
                      timeline->GetItemIndex(timeline->selectedId), true, true);
        break;
    default:
        break;
    }
    return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
}

void PPageObject::OpenPropertyAsset() {
    const SGuiListSub* cell = properties->GetValueCell(properties->currentRow);
    const SString value = cell ? cell->text : SString();
    if (!HasApp() || !IsAssetName(value.GetText())) return;
    GetApp().OpenAsset(value.GetText());
    if (window) window->Invalidate();
}

void PPageObject::ShiftScenePlacements() {
    if (!object || !HasApp()) return;
    int x = 0, y = 0;
    ReadAnchor(object, x, y);
    if (x == anchorX && y == anchorY) return;
    const int dx = x - anchorX, dy = y - anchorY;
    PShell& app = GetApp();
    SArray<SJsonObj*> scenes;
    app.GetProject().ListAssetsSorted(scenes, "S");
    for (int i = 0; i < scenes.GetCount(); i++) {
        SJsonObj* scene = scenes[i];
        const SString uid = GetAssetUid(scene);
        if (app.IsSceneOpen(uid.GetText())) {
            app.ShiftOpenSceneObject(openName.GetText(), dx, dy);
            app.SetModified(true);
        } else if (MoveSceneObject(scene, openName.GetText(), dx, dy)) {
            app.SetModified(true);
        }
    }
    anchorX = x;
    anchorY = y;
}

SString PPageObject::GetAnimFolder(const char* anim) const {
    if (!HasApp()) return SString();
    return GetApp().GetProject().GetAssetAnimFolder(openName.GetText()) + anim + "\\";
}

bool PPageObject::IsOwnFramePlace(const SString& path, bool tell) const {
    if (!HasApp()) return false;
    if (IsOwnPath(path, GetApp().GetProject().GetProjectFolder())) return true;
    if (tell)
        GetApp().ShowMessage("Frames left as they are: a folder or frame of the object is a link "
                             "to another place; put a real folder or file in its place");
    return false;
}

int PPageObject::GetObjectWidth() const {
    return IsOpen() && object ? object->GetInt("width") : 0;
}

int PPageObject::GetObjectHeight() const {
    return IsOpen() && object ? object->GetInt("height") : 0;
}

void PPageObject::ImportIcon(int n) {
    const SString path = AskIconFile();
    if (!path.IsEmpty()) ImportIconFile(n, path.GetText());
}

bool PPageObject::ImportIconFile(int n, const char* path) {
    if (n < 0 || n >= kIconCount || !IsOpen()) return false;
    return ReplaceAssetIcon(*this, n, path, icons[size_t(n)]);
}
