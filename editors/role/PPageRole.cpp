#include "editors/role/PPageRole.h"

#include <utility>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PRoleSheet.h"
#include "editors/role/RoleEdits.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/ScriptViews.h"
#include "graph/SGraphBoard.h"
#include "graphics/SClipboard.h"
#include "graphics/SImage.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectModel.h"
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

// The answer to the grid's change notification that makes it show the old value.
constexpr int64_t kRefused = 1;
constexpr uint32_t kPaletteIds[PPageRole::kPaletteCount] = {
    PPageRole::kPaletteSystemId, PPageRole::kPaletteBoxId, PPageRole::kPaletteEditId,
    PPageRole::kPaletteViewId, PPageRole::kPaletteSceneId};
constexpr uint32_t kCaptionIds[] = {PPageRole::kCaptionSystemId, PPageRole::kCaptionBoxId,
                                    PPageRole::kCaptionEditId, PPageRole::kCaptionViewId,
                                    PPageRole::kCaptionSceneId};
constexpr const char* kAssetsTitle = "R O L E S";
// The position of an icon of an icon row is in the low 16 bits of the parameter.
constexpr LPARAM kIconPositionMask = 0xFFFF;
// The view's grid: nodes keep the places the author gives them.
constexpr int kRoleGrid = 1;

struct PALETTEICON {
    int icon;
    const char* text;
};
constexpr PALETTEICON kSystemIcons[] = {{18, "start"}, {20, "update"},  {19, "task"},
                                        {9, "or"},     {12, "random"},  {14, "schedule"},
                                        {16, "skip"},  {11, "restart"}, {7, "end"}};
constexpr PALETTEICON kBoxIcons[] = {
    {0, "Synced actions"}, {3, "Conditions"}, {8, "Events"}, {15, "Script"}, {2, "Information"}};
constexpr PALETTEICON kEditIcons[] = {
    {5, "Cut\tCtrl+X"}, {4, "Copy\tCtrl+C"}, {10, "Paste\tCtrl+V"}, {6, "Delete\tDel"}};
constexpr PALETTEICON kViewIcons[] = {{1, "Fit\tF"}, {17, "Snapshot"}};
constexpr PALETTEICON kSceneIcons[] = {{13, "Go to linked scene\tF9"}};
// The system palette's node types, in the order of its icons.
constexpr int kSystemTypes[] = {kRoleStart,    kRoleUpdate, kRoleTask,    kRoleOr, kRoleRandom,
                                kRoleSchedule, kRoleSkip,   kRoleRestart, kRoleEnd};
static_assert(std::size(kSystemTypes) == std::size(kSystemIcons));

template <size_t Count> ID AddIconRow(SGuiList& palette, const PALETTEICON (&icons)[Count]) {
    SArray<int> images;
    SStringArray tips;
    for (const PALETTEICON& icon : icons) {
        images.Add(icon.icon);
        tips.Add(icon.text);
    }
    return palette.AddPropertyIcons(&images, &tips, SGuiList::kRoot);
}

SString WithoutDollar(const SString& text) {
    return text.GetText()[0] == '$' ? SString(text.GetText() + 1) : SString();
}

} // namespace

PGuiRole* MakeRoleView(PPageAsset& page, uint32_t controlId) {
    return dynamic_cast<PGuiRole*>(
        page.MakeControl(controlId, [] { return std::make_unique<PGuiRole>(); }));
}

PPageRole::PPageRole() = default;

PPageRole::~PPageRole() = default;

std::unique_ptr<SGuiBase> PPageRole::CreateControl(uint32_t type, uint32_t id, SJsonObj*) {
    if (type == kTypeGraph) return std::make_unique<PGuiRole>();
    if (type == kTypeText && id == kCodeId) return std::make_unique<PGuiCode>();
    if (type == kTypeUser && id == kVisualId) return std::make_unique<PGuiVisual>();
    return nullptr;
}

void PPageRole::Init() {
    if (instance == kRendererInstance) {
        view = MakeRoleView(*this, 0);
        if (view) view->grid = kRoleGrid;
        return;
    }
    MakeNavigatorHead(
        {kAssetsId, kNavigatorId, kNavInputId, kNavPreviewId, kNavClearId, kLabelFileId},
        kAssetsTitle);
    paletteIcons.RemoveAll();
    for (int i = 0; i < kPaletteIconCount; i++)
        paletteIcons.Add(GetEditorIcon(kFirstEditorIcon + kFirstPaletteIcon + i));
    code = dynamic_cast<PGuiCode*>(MakeCodeView(*this, kCodeId));
    visual = dynamic_cast<PGuiVisual*>(MakeVisualView(*this, kVisualId));
    properties = MakePropertyGrid(kPropertyId, kPropertyLabelWidth);
    scenePreview = MakeText(kScenePreviewId);
    sceneCombo = dynamic_cast<SGuiCombo*>(MakeCombo(kSceneComboId));
    MakeColoredText(kScriptLabelId, kScriptLabelBackground, kLabelText);
    InitCaptions();
    InitPalettes();
    view = MakeRoleView(*this, kGraphId);
    if (view) {
        view->options = PGuiRole::kRoleOptions;
        view->SetPlacementKey(kPlacementCompany, kPlacementProduct, kPlacementValue);
        view->grid = kRoleGrid;
    }
    ClearScriptPanel();
    PPageAsset::Init();
}

void PPageRole::InitCaptions() {
    for (uint32_t id : kCaptionIds)
        MakeColoredText(id, kCaptionBackground, kCaptionText);
}

void PPageRole::InitPalettes() {
    for (int i = 0; i < kPaletteCount; i++) {
        palettes[i] = dynamic_cast<SGuiList*>(MakeList(kPaletteIds[i]));
        SGuiList* palette = palettes[i];
        if (!palette) continue;
        palette->rowHeight = kPaletteRowHeight;
        palette->imageSize = kPaletteRowHeight;
        palette->backgroundColor = kPaletteBackground;
        palette->imageList = &paletteIcons;
        palette->AddCol("", -1, 0, SGuiList::kLast);
    }
    const auto add = [this](int index, const auto& icons) {
        if (palettes[index]) paletteRows[index] = AddIconRow(*palettes[index], icons);
    };
    add(0, kSystemIcons);
    add(1, kBoxIcons);
    add(2, kEditIcons);
    add(3, kViewIcons);
    add(4, kSceneIcons);
}

int64_t PPageRole::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                            XPARAM* x) {
    if (sender) {
        if (code == SGuiList::kNotifyPart) {
            for (int i = 0; i < kPaletteCount; i++)
                if (sender == palettes[i])
                    OnPaletteClick(kPaletteIds[i], int(lParam & kIconPositionMask));
        } else if (code == SGuiCombo::kNotifySelection && sender == sceneCombo && wParam) {
            LinkScene(int(lParam));
        } else if (sender == properties && code == SGuiList::kNotifyValueChanged) {
            const bool taken = ApplyBoxProperty(reinterpret_cast<SGuiListSub*>(wParam));
            if (HasApp()) GetApp().SetModified(true);
            // The grid shows the kept value again.
            if (!taken) return kRefused;
        } else if (sender == properties && code == SGuiList::kNotifyBrowse) {
            PromptVariable(reinterpret_cast<SGuiListSub*>(wParam));
        } else if (sender == properties && code == SGuiList::kNotifyValueTyped) {
            return PRoleSheet::AnswerValueTyped(reinterpret_cast<const SGuiListSub*>(wParam));
        } else if (code == SGuiText::kNotifyChanged && sender == this->code) {
            OnCodeChanged();
        } else if (code == PGuiVisual::kNotifyBlocksChanged && sender == visual) {
            OnBlocksChanged();
        }
    }
    return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
}

void PPageRole::OnPaletteClick(uint32_t paletteId, int position) {
    if (!view) return;
    switch (paletteId) {
    case kPaletteSystemId:
        if (position < 0 || position >= int(std::size(kSystemTypes))) return;
        view->AddBox(kSystemTypes[position], nullptr);
        view->SetFocus();
        break;
    case kPaletteBoxId:
        if (position == 0) view->OpenActionMenu();
        if (position == 1) view->OpenConditionMenu();
        if (position == 2) view->OpenEventMenu();
        if (position == 3) view->AddBox(kRoleScript, nullptr);
        if (position == 4) view->AddBox(kRoleComment, nullptr);
        break;
    case kPaletteEditId:
        if (position == 0) view->Cut();
        if (position == 1) view->Copy();
        if (position == 2) view->Paste();
        if (position == 3) view->Delete();
        break;
    case kPaletteViewId:
        if (position == 0 && view->GetBoard()) view->GetBoard()->CenterView();
        if (position == 1) TakeSnapshot();
        break;
    case kPaletteSceneId:
        if (position == 0 && !linkedScene.IsEmpty() && HasApp())
            GetApp().OpenAsset(linkedScene.GetText());
        break;
    default:
        break;
    }
    view->Invalidate();
}

void PPageRole::TakeSnapshot() {
    if (!view || !view->GetBoard()) return;
    SImage image;
    if (!view->GetBoard()->RenderImage(image, kSnapshotBackground) || !image.pixels) return;
    SClipboard clipboard;
    clipboard.SetImage(&image);
}

bool PPageRole::AskVariableName(const SString& initial, SString& name) {
    SGui* parent = HasApp() ? &GetApp().GetMainWindow() : nullptr;
    return ShowInputBox(name, parent, kVariableCaption, initial.GetText(), /*select=*/true, -1, 0);
}

void PPageRole::PromptVariable(SGuiListSub* cell) {
    if (!cell) return;
    const bool choiceRow = cell->IsKind(kChoiceRowFlags);
    int dollarChoice = -1;
    SString initial;
    if (choiceRow) {
        for (int i = 0; i < cell->choices.GetCount() && dollarChoice < 0; i++)
            if (cell->choices.GetAt(i).GetText()[0] == '$') dollarChoice = i;
        if (dollarChoice >= 0) initial = WithoutDollar(cell->choices.GetAt(dollarChoice));
    } else {
        initial = WithoutDollar(cell->text);
    }
    SString name;
    if (!AskVariableName(initial, name)) return;
    SString value("$");
    value += name;
    // A name the rows would not take is told to the author rather than dropped.
    if (!IsVariableValue(value)) {
        if (HasApp()) GetApp().ShowMessage(kVariableRefused);
        return;
    }
    const SString previousText = cell->text;
    const SStringArray previousChoices = cell->choices;
    cell->text = value;
    if (choiceRow) {
        if (dollarChoice >= 0)
            cell->choices.SetAt(dollarChoice, value.GetText());
        else
            cell->choices.Add(value.GetText());
    }
    if (!ApplyBoxProperty(cell)) {
        // No node took it: the row shows what the nodes still hold.
        cell->text = previousText;
        cell->choices = previousChoices;
        if (HasApp()) GetApp().ShowMessage(kVariableRefused);
        return;
    }
    if (HasApp()) GetApp().SetModified(true);
}

void PPageRole::FillBoxProperties(PRoleBox* box) {
    if (!properties || !HasApp()) return;
    if (!sheet) sheet = std::make_unique<PRoleSheet>(*properties, GetApp().GetProject());
    std::vector<PRoleBox*> selected;
    if (const SGraphBoard* board = view ? view->GetBoard() : nullptr)
        for (int i = 0; i < board->selection.GetCount(); i++)
            if (auto* node = dynamic_cast<PRoleBox*>(board->selection[i])) selected.push_back(node);
    sheet->SetSelection(selected);
    // The board clears the sheet, then adds each selected node; none: the role's rows.
    if (box)
        sheet->FillBoxProperties(box);
    else
        sheet->FillSelection(roleJson);
    properties->Invalidate();
}

void PPageRole::ClearBoxProperties() {
    if (properties) properties->Clear(/*notify=*/false);
}

bool PPageRole::Load(SJsonObj* json) {
    if (!json || !view) return false;
    // A member of another type would be replaced by an empty one, and the next
    // save would write an empty graph over it.
    const SJsonItem* role = json->Get("role");
    const SJsonItem* graph = json->Get("graph");
    if ((role && !SJsonItem::AsObj(role)) || (graph && !SJsonItem::AsObj(graph))) return false;
    // Nothing of the document changes until the board has loaded.
    const SJsonObj* graphObject = SJsonItem::AsObj(graph);
    if (!view->Load(graphObject ? *graphObject : SJsonObj(), nullptr)) return false;
    PPageAsset::Load(json);
    roleJson = json->GetObj("role");
    graphJson = json->GetObj("graph");
    if (instance != kRendererInstance && code) code->UpdateKeywords();
    return true;
}

void PPageRole::Reload() {
    ShowLinkedScene();
    FillBoxProperties(nullptr);
    if (!HasApp()) return;
    GetApp().ReplayLiveLink();
    GetApp().GetMainWindow().Invalidate();
}

void PPageRole::Close() {
    ClearScriptPanel();
    roleJson = nullptr;
    graphJson = nullptr;
    linkedScene = SString();
    PPageAsset::Close();
}

bool PPageRole::WriteBoard() {
    if (!IsOpen() || !graphJson || !view) return false;
    SJsonObj written;
    if (!view->SaveBoardJson(written)) return false;
    graphJson->Clear();
    while (written.GetCount() > 0) {
        const SString key(written.GetKeyAt(0));
        graphJson->Add(key.GetText(), written.DetachAt(0));
    }
    return true;
}

void PPageRole::Save() {
    if (!WriteBoard() || !HasApp()) return;
    PShell& app = GetApp();
    app.MakeRoleThumbnail(openName.GetText(), app.GetProject().GetProjectTempFolder().GetText());
    app.RefreshAssetThumbnail(openName.GetText());
}
