#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiMenu.h"
#include "scene/PSceneModelItem.h"
#include "shell/PShell.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyDelete = 46;
constexpr int kKeyF4 = 115;
// Right button released.
constexpr int32_t kRightRelease = GUICLICK::kRight | GUICLICK::kClick;
// Menu commands: the background and depth map, the menu layer, the pen, and
// the first command of the view.
constexpr int kImportBackFile = 301;
constexpr int kImportBackClipboard = 302;
constexpr int kImportDepthFile = 303;
constexpr int kImportDepthClipboard = 304;
constexpr int kRemoveDepth = 305;
constexpr int kShowBack = 306;
constexpr int kHideBack = 307;
constexpr int kImportLayer = 401;
constexpr int kRemoveLayer = 402;
constexpr int kShowLayer = 403;
constexpr int kHideLayer = 404;
constexpr int kFirstPenCommand = 500;
constexpr int kPenSizes[] = {1, 2, 4, 8};
constexpr int kFirstViewCommand = 200;
// The zoom panel's parts.
constexpr int kZoomFit = 0;
constexpr int kZoomReset = 1;
constexpr uint64_t kPartMask = 0xFFFF;
constexpr int kPartButtonShift = 16;

const char* const kDeleteWords[] = {"these selected objects", "these selected labels",
                                    "these selected doors",   "these selected shots",
                                    "these selected walls",   "these selected bokehs"};

} // namespace

int64_t PPageScene::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                             XPARAM* x) {
    if (int64_t answer = 0; OnTimelineNotify(sender, code, wParam, lParam, answer)) return answer;
    if (OnItemListsNotify(sender, code, wParam, x))
        return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
    int kind = -1;
    for (int k = 0; k < int(itemLists.size()); k++)
        if (sender && sender == itemLists[size_t(k)]) kind = k;
    SGuiList* list = kind >= 0 ? itemLists[size_t(kind)] : nullptr;
    switch (code) {
    case SGuiMenu::kNotifyChosen:
        OnMenuCommand(reinterpret_cast<SGuiMenu*>(lParam), int(wParam));
        break;
    case kNotifyKeyDown:
        if (list && list->currentRow != SGuiList::kNone) OnItemListKey(kind, int(wParam));
        break;
    case kNotifyMouse:
        if (list && view && wParam &&
            reinterpret_cast<const GUICLICK*>(wParam)->kind == kRightRelease) {
            const auto* click = reinterpret_cast<const GUICLICK*>(wParam);
            VEC2 point{click->screenX, click->screenY};
            if (SGui* window = view->GetWindow()) window->ScreenToClient(point);
            if (view->cell) point = {point.x - view->cell->rect.x, point.y - view->cell->rect.y};
            view->OnContextMenu(point);
        }
        break;
    case SGuiList::kNotifyDoubleClick:
        if (list && view && list->currentRow != SGuiList::kNone) view->SetFocus();
        break;
    case SGuiList::kNotifyValueChanged:
        if (sender && sender == properties)
            return OnPropertyEdited(reinterpret_cast<SGuiListSub*>(wParam));
        break;
    case SGuiSlider::kNotifyChanged:
        if (sender && sender == zoomSlider) SetZoom(zoomSlider->value + kMinZoom, nullptr);
        break;
    case SGuiList::kNotifyPart:
        if (sender && sender == zoomPanel && view) {
            const int part = int(uint64_t(lParam) & kPartMask);
            if (part == kZoomReset) view->SetZoomStep(0);
            if (part == kZoomFit || part == kZoomReset) ZoomToFit();
        } else if (sender) {
            OnPanelIcon(dynamic_cast<SGuiList*>(sender), int(uint64_t(lParam) & kPartMask),
                        int(uint64_t(lParam) >> kPartButtonShift));
        }
        break;
    case SGuiThumbnail::kNotifyPressed:
        if (sender && sender == thumbStrip) OnGridObjectPressed(ID(uint32_t(wParam)), WPARAM(lParam));
        break;
    case kNotifyFilesDropped:
        if (wParam) {
            // The point arrives in the receiving control's pixels.
            VEC2 at = lParam ? *reinterpret_cast<const VEC2*>(lParam) : VEC2();
            if (sender && sender->cell && view && view->cell && sender != view)
                at = {at.x + sender->cell->rect.x - view->cell->rect.x,
                      at.y + sender->cell->rect.y - view->cell->rect.y};
            const auto& paths = *reinterpret_cast<const SStringArray*>(wParam);
            if (const int64_t taken = OnFilesDropped(paths, lParam ? &at : nullptr)) return taken;
        }
        break;
    default:
        break;
    }
    return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
}

void PPageScene::FillPropertySheet() {
    if (view && properties) view->FillPropertySheet();
}

// Scene settings and layers with nothing selected in scene editing, else the
// selection; a refused value goes back in the sheet.
int64_t PPageScene::OnPropertyEdited(SGuiListSub* cell) {
    SJsonObj* asset = GetSceneAsset();
    if (!view || !cell || !asset || asset->GetCount() == 0) return -1;
    const bool applied =
        view->editMode == PSceneModel::kModeScene && view->selection.GetCount() == 0
            ? view->ApplyLayerProperty(cell)
            : view->ApplyItemProperty(cell);
    if (!applied) return -1;
    RefreshTimelineShots();
    UpdateTimelineTime();
    SetModified();
    return 0;
}

void PPageScene::OnMenuCommand(SGuiMenu* menu, int command) {
    switch (command) {
    case kImportBackFile:
    case kImportBackClipboard:
        ImportBackImage(command == kImportBackClipboard);
        break;
    case kImportDepthFile:
    case kImportDepthClipboard:
        ImportDepthImage(command == kImportDepthClipboard);
        break;
    case kRemoveDepth:
        RemoveDepthImage();
        break;
    case kShowBack:
    case kHideBack:
        ToggleBackHidden(command == kShowBack);
        break;
    case kImportLayer:
        ImportLayerImage(menuLayer);
        break;
    case kRemoveLayer:
        RemoveLayerImage(menuLayer);
        break;
    case kShowLayer:
    case kHideLayer:
        ToggleLayerHidden(menuLayer, command == kShowLayer);
        break;
    default:
        if (command >= kFirstPenCommand && command < kFirstPenCommand + int(std::size(kPenSizes))) {
            SetPenSize(kPenSizes[command - kFirstPenCommand]);
        } else if (command >= kFirstViewCommand) {
            if (view) view->OnCommand(menu, command, 0);
            return;
        } else {
            // Commands below the view's are the timeline's.
            if (timeline) timeline->OnMenuCommand(command);
            return;
        }
        break;
    }
    if (HasApp()) GetApp().GetMainWindow().Invalidate();
}

// Rows carry their items, so that two items of one name are told apart.
void PPageScene::OnItemListKey(int kind, int key) {
    SGuiList* list = itemLists[size_t(kind)];
    if (!view) return;
    if (key == kKeyEnter) {
        view->SetFocus();
    } else if (key == kKeyDelete) {
        if (!HasApp() || !GetApp().ConfirmDelete(kDeleteWords[kind], nullptr)) return;
        SArray<ID> rows;
        rows.Add(list->currentRow);
        for (int i = 0; i < list->extraSelection.GetCount(); i++)
            rows.Add(list->extraSelection[i]);
        SArray<PSceneModel::_PItem*> doomed;
        for (int i = 0; i < rows.GetCount(); i++)
            if (auto* item =
                    static_cast<PSceneModel::_PItem*>(list->GetSubPtr(rows[i], SGuiList::kFirst)))
                doomed.Add(item);
        for (int i = 0; i < doomed.GetCount(); i++)
            view->DeleteItem(doomed[i]);
        UpdateUpDownButtons();
        if (kind != PSceneModel::kKindDoor) RefreshShotPreviews();
        SetModified();
    } else if (key == 'K' || (key == 'V' && kind == PSceneModel::kKindObject)) {
        if (key == 'K')
            view->ToggleLockSelected();
        else
            view->ToggleHideSelected();
        SetModified();
    } else if (key == kKeyF4 && kind == PSceneModel::kKindObject) {
        if (view->selection.GetCount() != 1 || !view->focusItem ||
            view->focusItem->kind != PSceneModel::kKindObject || !HasApp())
            return;
        GetApp().OpenAsset(view->focusItem->name.GetText());
    } else {
        return;
    }
    if (HasApp()) GetApp().GetMainWindow().Invalidate();
}
