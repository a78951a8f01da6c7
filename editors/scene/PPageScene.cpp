/*
 * Runs the scene editor's page: it builds the controls, loads a scene document into the view,
 * writes it back and offers the view its services for layers, zoom and rendering. Init makes the
 * effects, icons and view first, because the panels and the timeline's controls draw on them. Load
 * then fills everything from openJson, which most other methods need to be set, and Save writes
 * the id counter, timeline and names back before it draws a thumbnail. The page also works without
 * being shown, as for thumbnails, so controls and the application are tested for before use.
 */
#include "editors/scene/PPageScene.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/object/PPageObject.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageSceneTimelineHost.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/ScriptViews.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/IShader.h"
#include "graphics/SGpu.h"
#include "graphics/SShader.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiMenu.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "scene/SceneLayers.h"
#include "scene/SceneThumbnail.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {
// The build's flag bits of a size estimate.
constexpr int kReleaseBuild = 0x04;
constexpr int kQuantisedPng = 0x08;
constexpr int kFullColourPng = 0x10;
constexpr const char* kAssetsTitle = "S C E N E S";
constexpr const char* kTimelineCaption = "T I M E L I N E";
constexpr uint32_t kAssetsBackground = 0x282757;
constexpr uint32_t kLabelText = 0xE0E0E0;
constexpr uint32_t kEventsBackground = 0x273F57;
constexpr uint32_t kCaptionBackground = 0x505050;
constexpr uint32_t kCaptionText = 0xC0C0C0;
constexpr uint32_t kThumbBackground = 0x3C3C3C;
constexpr uint32_t kPanelBackground = 0x464646;
constexpr int kPanelIconSize = 24;
constexpr int kPropertyLabelWidth = 160;
constexpr DPISIZE kTabWidth{55};
constexpr int kModeIcon = 173;
constexpr int kUpIcon = 225;
constexpr int kDownIcon = 169;
constexpr int kSearchClearIcon = 11;
constexpr int kTimelineNewIcon = 215;
constexpr int kTimelineDuplicateIcon = 214;
constexpr int kTimelineDeleteIcon = 213;
constexpr int kTaskPageFilesChanged = 4;
// The dimming effect's brightness, contrast and saturation.
constexpr int kBrightness = 1;
constexpr int kContrast = 2;
constexpr int kSaturation = 3;
constexpr float kDimBrightness = -0.2f;
constexpr float kDimContrast = 0.25f;
constexpr float kDimSaturation = 0;
constexpr float kPercent = 100.0f;
constexpr int kPenSizes[] = {1, 2, 4, 8};

// Runs parallel to kTabHints: InitPanels gives tab i the icon and the hint at index i, so a tab
// added to one needs its entry in the other at the same place.
constexpr int kTabIcons[] = {207, 206, 205, 210, 211, 204};
// \x97 is the long dash of Windows code page 1252. The space after it ends the escape; a
// hexadecimal digit directly behind it would be read as part of the number.
constexpr const char* kTabHints[] = {"Objects \x97 items & characters",
                                     "Labels \x97 text & interactive area",
                                     "Doors \x97 location",
                                     "Shots \x97 camera plan",
                                     "Walls \x97 light & shadow",
                                     "Bokeh \x97 circle of confusion"};
constexpr int kFirstPanelIcon = 177;
constexpr int kPanelIconCount = 22;
constexpr int kFirstPenIcon = 199;
constexpr int kPenIconCount = 4;
// The timeline's tool icons 216 to 224, to these controls in order.
constexpr int kFirstToolIcon = 216;
constexpr uint32_t kToolIconControls[] = {
    PPageScene::kTimelineChannelLightId, PPageScene::kTimelineChannelLinkId,
    PPageScene::kTimelineRuleId,         PPageScene::kTimelineScriptIconId,
    PPageScene::kTimelineSkipId,         PPageScene::kTimelineTextIconId,
    PPageScene::kTimelineChannelXId,     PPageScene::kTimelineChannelYId,
    PPageScene::kTimelineChannelZoomId};

// The icon is an index into the panel's own image list, not an editor icon number. In the panel
// list, which starts at 177, index 14 stands for editor icon 177 + 14 = 191, and indexes run from
// 0 to 21.
struct PANELICON {
    int icon;
    const char* text;
};
constexpr PANELICON kPenIcons[] = {{0, "Pen size"}};
constexpr PANELICON kSceneIcons[] = {{14, "Open folder"},
                                     {21, "Still"},
                                     {19, "Go to linked role\tF9"},
                                     {20, "Snapshot"},
                                     {7, "Estimate size"}};
// The order is the part number that UpdateLayerMenu and GetLayerState count by: the masks, then
// the back, then the far layers. Reordering the entries would put the colours on the wrong icons.
constexpr PANELICON kLayerIcons[] = {{15, "Mask A"}, {16, "Mask B"}, {17, "Mask C"},
                                     {18, "Mask D"}, {6, "Back"},    {8, "Far A"},
                                     {9, "Far B"},   {10, "Far C"},  {11, "Far D"}};
constexpr PANELICON kItemIcons[] = {{3, "Add object\tO"}, {2, "Add label\tL"}, {1, "Add door\tD"},
                                    {4, "Add shot\tS"},   {5, "Add wall\tW"},  {0, "Add bokeh\tB"}};
constexpr PANELICON kZoomIcons[] = {{12, "Fit to camera\tF"}, {13, "Fit to scene\tA"}};

// Returns the id of the new row, by which its icons can be changed later, or an empty id when the
// panel is missing.
template <size_t Count> ID AddIconRow(SGuiList* panel, const PANELICON (&icons)[Count]) {
    if (!panel) return ID();
    SArray<int> images;
    SStringArray tips;
    for (const PANELICON& icon : icons) {
        images.Add(icon.icon);
        tips.Add(icon.text);
    }
    return panel->AddPropertyIcons(&images, &tips, SGuiList::kRoot);
}

// Replaces the whole content, so a count of 0 just empties the list; Init uses that for the tab
// icons, whose numbers are not consecutive.
void FillIcons(SArray<SSurface*>& icons, int first, int count) {
    icons.RemoveAll();
    for (int i = 0; i < count; i++)
        icons.Add(GetEditorIcon(kFirstEditorIcon + first + i));
}

void StylePanel(SGuiList* panel, SArray<SSurface*>& icons) {
    if (!panel) return;
    panel->rowHeight = kPanelIconSize;
    panel->imageSize = kPanelIconSize;
    panel->backgroundColor = kPanelBackground;
    // The panel keeps the address of the list, so the list has to outlive it; the page's own
    // arrays are passed for that reason.
    panel->imageList = &icons;
    panel->AddCol("", -1, 0, SGuiList::kLast);
}

void StyleCaption(SGuiBase* caption) {
    if (!caption) return;
    caption->backgroundColor = kCaptionBackground;
    caption->textColor = kCaptionText;
}

void SetButtonIcon(SGuiButton* button, int icon) {
    if (button) button->SetSurface(GetEditorIcon(kFirstEditorIcon + icon));
}
} // namespace

PPageScene::PPageScene() = default;

PPageScene::~PPageScene() = default;

// Makes this page's special controls. Type and id must both match, and null stands for every other
// control.
std::unique_ptr<SGuiBase> PPageScene::CreateControl(uint32_t type, uint32_t id, SJsonObj*) {
    if (type == kTypeText && id == kTimelineCodeId) return std::make_unique<PGuiCode>();
    if (type == kTypeUser && id == kViewId) return std::make_unique<PGuiScene>();
    if (type == kTypeUser && id == kTimelineViewId) return std::make_unique<PGuiTimeline>();
    if (type == kTypeUser && id == kTimelineVisualId) return std::make_unique<PGuiVisual>();
    return nullptr;
}

// The order matters: CreateEffects comes before the view takes its effects, the icon lists before
// the tabs that count them, and the view before InitPanels, which reads its scale and gives it the
// property list. The parts under IsShown are left out for a page that only renders.
void PPageScene::Init() {
    if (IsShown()) {
        if (SGuiBase* assets = MakeColoredText(kAssetsId, kAssetsBackground, kLabelText))
            assets->SetText(kAssetsTitle);
        MakeNavigator(kNavigatorId, kNavInputId, kNavPreviewId);
        clearFilter = dynamic_cast<SGuiButton*>(MakeButton(kNavClearId));
        title = MakeText(kLabelFileId);
        if (SGuiBase* events = MakeColoredText(kLabelEventsId, kEventsBackground, kLabelText))
            events->SetText(kTimelineCaption);
    }
    CreateEffects();
    FillIcons(tabIcons, 0, 0);
    for (int icon : kTabIcons)
        tabIcons.Add(GetEditorIcon(kFirstEditorIcon + icon));
    FillIcons(panelIcons, kFirstPanelIcon, kPanelIconCount);
    FillIcons(penIcons, kFirstPenIcon, kPenIconCount);
    // The cast gives null if the control is of another class, which is why view and timeline are
    // tested before use.
    view = dynamic_cast<PGuiScene*>(
        MakeControl(kViewId, [] { return std::make_unique<PGuiScene>(); }));
    timeline = dynamic_cast<PGuiTimeline*>(
        MakeControl(kTimelineViewId, [] { return std::make_unique<PGuiTimeline>(); }));
    if (view) {
        view->SetHost(this);
        view->sceneChain = sceneChain;
        view->dimEffect = dimEffect;
        view->softLightEffect = softLightEffect;
    }
    InitCaptions();
    InitPanels();
    InitTimelineControls();
    if (IsShown()) CreatePanelMenus();
    if (IsShown()) PPageAsset::Init();
}

void PPageScene::CreateEffects() {
    SGpu* gpu = HasApp() ? &GetApp().GetMainWindow().gpu : nullptr;
    // sceneChain is made last and doubles as the sign that the effects exist, so a second call
    // does nothing. If it could not be made, the next call starts over.
    if (!gpu || sceneChain) return;
    softLightEffect = gpu->CreateShader(MakeShaderClassId(kEffectSoftLight));
    dimEffect = gpu->CreateShader(MakeShaderClassId(kEffectBCS));
    if (dimEffect && dimEffect->effect) {
        dimEffect->effect->SetValue(kBrightness, kDimBrightness);
        dimEffect->effect->SetValue(kContrast, kDimContrast);
        dimEffect->effect->SetValue(kSaturation, kDimSaturation);
    }
    sceneChain = gpu->CreateShader(MakeShaderClassId(kEffectChain));
}

void PPageScene::InitCaptions() {
    modeCaption = MakeText(kModeCaptionId);
    modeIcon = MakeText(kModeIconId);
    modeTitle = MakeText(kModeTitleId);
    modeNumber = MakeText(kModeNumberId);
    for (uint32_t id : {kModeCaptionId, kSceneCaptionId, kLayerCaptionId, kItemCaptionId,
                        kZoomCaptionId, kModeTitleId, kModeNumberId})
        StyleCaption(MakeText(id));
    if (modeIcon) {
        modeIcon->SetSurface(GetEditorIcon(kFirstEditorIcon + kModeIcon));
        modeIcon->backgroundColor = kCaptionBackground;
    }
    thumbStrip = MakeThumbnailView(kThumbId);
    if (thumbStrip) thumbStrip->backgroundColor = kThumbBackground;
    // A press on an object edits it; the strip keeps no selection.
    if (thumbStrip) thumbStrip->option |= SGuiThumbnail::kOptionNoSelect;
}

void PPageScene::InitPanels() {
    zoomSlider = dynamic_cast<SGuiSlider*>(MakeSlider(kZoomSliderId));
    if (zoomSlider) {
        // The slider counts from 0, so its value is the zoom percentage less kMinZoom; a scale of
        // 1.0 stands at 100 - kMinZoom.
        zoomSlider->SetMaximum(kMaxZoom - kMinZoom);
        const int value = int((view ? view->sceneScale : 1.0f) * kPercent) - kMinZoom;
        zoomSlider->SetValue(std::clamp(value, 0, zoomSlider->maximum));
    }
    penPanel = dynamic_cast<SGuiList*>(MakeList(kPenPanelId));
    scenePanel = dynamic_cast<SGuiList*>(MakeList(kScenePanelId));
    layerPanel = dynamic_cast<SGuiList*>(MakeList(kLayerPanelId));
    itemPanel = dynamic_cast<SGuiList*>(MakeList(kItemPanelId));
    zoomPanel = dynamic_cast<SGuiList*>(MakeList(kZoomPanelId));
    StylePanel(penPanel, penIcons);
    for (SGuiList* panel : {scenePanel, layerPanel, itemPanel, zoomPanel})
        StylePanel(panel, panelIcons);
    // These three rows are remembered because their icons change later: the pen's image, the
    // layers' colours. The item and zoom rows stay as they are, so their ids are dropped.
    penRow = AddIconRow(penPanel, kPenIcons);
    sceneRow = AddIconRow(scenePanel, kSceneIcons);
    layerRow = AddIconRow(layerPanel, kLayerIcons);
    AddIconRow(itemPanel, kItemIcons);
    AddIconRow(zoomPanel, kZoomIcons);
    properties = MakePropertyGrid(kPropertyId, kPropertyLabelWidth);
    if (view) view->SetPropertyList(properties);
    tabs = dynamic_cast<SGuiTab*>(MakeTab(kTabId));
    if (tabs) {
        tabs->imageList = &tabIcons;
        // The count comes from tabIcons, yet it also indexes kTabHints, so the two must have the
        // same length.
        for (int i = 0; i < tabIcons.GetCount(); i++) {
            const ID tab = tabs->AddTab("", i, SGuiList::kLast);
            if (SGuiTab::_SItem* item = tabs->FindTab(tab)) item->hint = kTabHints[i];
        }
        tabs->minimumTabWidth = kTabWidth;
        tabs->UpdateLayout();
    }
    for (size_t kind = 0; kind < itemLists.size(); kind++)
        itemLists[kind] = dynamic_cast<SGuiList*>(MakeList(kItemListIds[kind]));
    if (IsShown() && HasApp()) itemListCell = GetApp().GetMainWindow().FindCell(kItemListCell);
    // The first tab, without notification.
    if (tabs && !tabs->tabs.empty()) tabs->selectedId = tabs->tabs.front()->id;
    search = MakeText(kSearchId);
    searchClear = dynamic_cast<SGuiButton*>(MakeButton(kSearchClearId));
    if (searchClear) {
        searchClear->Enable(false);
        SetButtonIcon(searchClear, kSearchClearIcon);
    }
    upButton = dynamic_cast<SGuiButton*>(MakeButton(kUpId));
    downButton = dynamic_cast<SGuiButton*>(MakeButton(kDownId));
    SetButtonIcon(upButton, kUpIcon);
    SetButtonIcon(downButton, kDownIcon);
    // Nothing is selected yet: neither moves.
    if (upButton) upButton->Enable(false);
    if (downButton) downButton->Enable(false);
    // Comes after penRow is set, since it changes the image in that row.
    SetPenSize(1);
}

void PPageScene::InitTimelineControls() {
    for (size_t i = 0; i < std::size(kToolIconControls); i++)
        if (SGuiBase* tool = MakeButton(kToolIconControls[i]))
            tool->SetSurface(GetEditorIcon(kFirstEditorIcon + kFirstToolIcon + int(i)));
    timelineNames = dynamic_cast<SGuiList*>(MakeList(kTimelineNamesId));
    timelinePreview = MakeText(kTimelinePreviewId);
    if (timelinePreview) timelinePreview->backgroundColor = 0;
    timelineTitle = MakeText(kTimelineTitleId);
    songCombo = dynamic_cast<SGuiCombo*>(MakeCombo(kTimelineSongId));
    languageCombo = dynamic_cast<SGuiCombo*>(MakeCombo(kTimelineLanguageId));
    code = dynamic_cast<PGuiCode*>(MakeCodeView(*this, kTimelineCodeId));
    visual = dynamic_cast<PGuiVisual*>(MakeVisualView(*this, kTimelineVisualId));
    SetButtonIcon(dynamic_cast<SGuiButton*>(MakeButton(kTimelineNewId)), kTimelineNewIcon);
    // Both buttons start disabled, unlike the one for a new timeline, which needs nothing to work
    // on.
    for (const auto& [id, icon] : {std::pair{kTimelineDuplicateId, kTimelineDuplicateIcon},
                                   std::pair{kTimelineDeleteId, kTimelineDeleteIcon}}) {
        auto* button = dynamic_cast<SGuiButton*>(MakeButton(id));
        SetButtonIcon(button, icon);
        if (button) button->Enable(false);
    }
    // The starting state is set without notification, so no handler runs while the page is still
    // being built.
    for (uint32_t id :
         {kTimelineChannelLinkId, kTimelineChannelXId, kTimelineChannelYId, kTimelineChannelZoomId})
        if (auto* button = dynamic_cast<SGuiButton*>(MakeButton(id)))
            button->SetChecked(true, /*notify=*/false);
    if (auto* light = dynamic_cast<SGuiButton*>(MakeButton(kTimelineChannelLightId)))
        light->SetChecked(false, /*notify=*/false);
}

// Documents and lists.

SJsonObj* PPageScene::GetSceneJson() {
    if (!openJson) return nullptr;
    if (!SJsonItem::AsObj(openJson->Get("scene"))) openJson->RemoveAt(openJson->FindKey("scene"));
    return openJson->GetObj("scene");
}

SString PPageScene::GetLinkedRole() {
    SJsonObj* scene = GetSceneJson();
    return scene ? scene->GetString("role") : SString();
}

SJsonArray* PPageScene::GetItemArray(int kind) {
    return GetSceneItemArray(openJson, kind);
}

PProjectModel* PPageScene::GetProject() {
    return HasApp() ? &GetApp().GetProject() : nullptr;
}

void PPageScene::SetModeTitle(const char* text) {
    if (modeTitle) modeTitle->SetText(text);
}

bool PPageScene::IsRealTime() {
    return HasApp() && GetApp().IsRealTimeOn();
}

void PPageScene::StartRealTime() {
    if (HasApp()) GetApp().SetRealTimeOn(true);
}

void PPageScene::Invalidate() {
    if (view) view->Invalidate();
}

SGpu* PPageScene::GetGpu() {
    // The view's own device comes first; the main window's serves when the view is missing or has
    // none.
    if (view && view->GetGpu()) return view->GetGpu();
    return HasApp() ? &GetApp().GetMainWindow().gpu : nullptr;
}

VEC2 PPageScene::GetViewSize() {
    // A view not yet placed in a cell has no area, and a cell too small for its borders counts as
    // 0, not as negative.
    if (!view || !view->cell) return VEC2();
    const REC2 area = view->GetViewRect();
    return VEC2{std::max(area.w, 0), std::max(area.h, 0)};
}

VEC2 PPageScene::GetContentSize() {
    return view ? view->contentSize : VEC2();
}

void PPageScene::SetContentSize(int width, int height) {
    // The qualified name calls the base class's version directly, passing by any override in the
    // view.
    if (view) view->SGuiBase::SetContentSize(width, height);
}

VEC2 PPageScene::GetScroll() {
    return view ? view->scroll : VEC2();
}

void PPageScene::SetScroll(VEC2 position) {
    if (view) view->scroll = position;
}

// Life of a scene.

bool PPageScene::Load(SJsonObj* json) {
    if (!json || !view) return false;
    changedOnDisk = false;
    // Set before anything else is loaded, because GetSceneJson and the layer readers take their
    // data from it.
    openJson = json;
    if (IsShown() && title) title->SetText(openName.GetText());
    ClearLists();
    view->PSceneModel::Clear(/*closing=*/false);
    // Must come before the images: it zeroes sceneWidth, and a nonzero sceneWidth is how
    // UpdateLayerMenu later knows that the back has an image.
    ResetViewFrame();
    view->LoadLayerImages();
    // A thumbnail's copy is never repaired: its still pictures are the scene's.
    const bool repaired = IsShown() && HasApp() && GetApp().GetProject().FixSceneIds(json);
    view->LoadItems(/*imagesOnly=*/false);
    // Read after FixSceneIds, so the counter is taken from the document as repaired.
    ReadNextId();
    // SetZoom clamps the stored number and writes the clamped one back, so a document with a zoom
    // out of range is corrected in memory here.
    SetZoom(GetSceneJson()->GetInt("zoom"), nullptr);
    // The pan follows the zoom, because a change of scale updates the scroll limits and clamps the
    // position.
    view->panX = GetSceneJson()->GetInt("x");
    view->panY = GetSceneJson()->GetInt("y");
    UpdateLayerMenu();
    view->LoadLayers();
    view->EnterSceneEditing();
    // A page that is not shown ends here: it needs the picture, but no songs, keywords, timelines
    // or folder watch.
    if (!IsShown()) return true;
    FillSongs();
    UpdateKeywords();
    LoadTimelines();
    if (HasApp() && GetApp().IsPreviewOn()) PrepareRender(/*force=*/false, 1.0f);
    if (HasApp()) {
        if (PPageObject* objects = GetApp().GetPageObject())
            objects->ReloadPreview(/*refreshProperties=*/false);
        // The repair changed the document, so the project is marked as modified even though the
        // user has edited nothing.
        if (repaired) GetApp().SetModified(true);
    }
    WatchSceneFolder();
    return true;
}

void PPageScene::ResetViewFrame() {
    PProjectModel* project = GetProject();
    view->gameWidth = project ? project->GetGameWidth() : 0;
    view->gameHeight = project ? project->GetGameHeight() : 0;
    // Without a project the game size is 0, and the aspect falls back to 1 instead of 0.
    view->gameAspect = project ? project->GetGameAspect() : 1.0f;
    view->sceneWidth = 0;
    view->sceneHeight = 0;
    view->overviewShown = false;
    view->panX = 0;
    view->panY = 0;
    view->sceneScale = 1.0f;
    view->cameraX = view->cameraY = view->cameraViewX = view->cameraViewY = 0;
    // Must not be 0: ZoomToFit divides the game size by it.
    view->cameraZoom = 1.0f;
    view->UpdateViewGeometry();
    view->PSceneModel::ClampScroll();
}

void PPageScene::ReadNextId() {
    const SJsonValue* value = SJsonItem::AsValue(GetSceneJson()->Get("nextID"));
    const int stored = GetSceneJson()->GetInt("nextID");
    // Ids start at 1: a missing counter, 0 or a negative number gives 1, while a stored 7 stays 7.
    nextId = value && stored >= 1 ? stored : 1;
}

void PPageScene::ClearLists() {
    // Cleared without notification, so emptying the lists does not act on the scene as a change of
    // selection would.
    for (SGuiList* items : itemLists)
        if (items) items->Clear(/*notify=*/false);
    if (properties) properties->Clear(/*notify=*/false);
    if (timelineNames) timelineNames->Clear(/*notify=*/false);
    gridObjectNames.DeleteAll();
    if (thumbStrip) thumbStrip->Clear();
}

void PPageScene::WatchSceneFolder() {
    // The watch on the previous scene's folder ends first, even when the new scene has no name and
    // nothing is watched afterwards.
    observer.Stop();
    if (!HasApp() || openName.IsEmpty()) return;
    const SString folder = GetApp().GetProject().GetAssetFolder(openName.GetText());
    // Changes are reported to the main window as a task carrying this page's number, not by a
    // direct call into the page.
    observer.Watch(GetApp().GetMainWindow().handle, kTaskPageFilesChanged, kScenePage,
                   folder.GetText(), /*subtree=*/true);
    observer.Start();
}

void PPageScene::Close() {
    if (IsShown() && search) {
        search->SetText("");
        if (searchClear) searchClear->Enable(false);
    }
    if (view) {
        // The view goes back to plain scene editing before its model is emptied, so no editing
        // mode is left holding items that are gone.
        view->EnterSceneEditing();
        view->PSceneModel::Clear(/*closing=*/false);
    }
    ClearTimelines();
    ClearLists();
    PPageAsset::Close();
}

void PPageScene::Save() {
    if (!openJson) return;
    // Done before the tests below, so the document is complete even when there is no application
    // or view to draw a thumbnail.
    WriteIntoDocument();
    if (!HasApp() || !view) return;
    // Forced, so the thumbnail is prepared even while the preview is switched off.
    PrepareRender(/*force=*/true, 1.0f);
    const SString folder = GetApp().GetProject().GetProjectTempFolder();
    RenderSceneThumbnail(*view, folder, openName.GetText());
    GetApp().RefreshAssetThumbnail(openName.GetText());
}

// Brings the document up to date from what the page holds. With nextId at 5 and a timeline whose
// id is 8, the counter becomes 9. An id of INT_MAX is passed over, since adding 1 would overflow.
void PPageScene::WriteIntoDocument() {
    if (!openJson) return;
    // A timeline stored with a stale counter keeps its id: the counter passes it.
    for (const auto& record : timelineRecords)
        if (const int id = ReadInt(record->json, "id"); id >= nextId && id < INT_MAX)
            nextId = id + 1;
    GetSceneJson()->SetInt("nextID", nextId);
    if (timeline) timeline->Save();
    for (const auto& record : timelineRecords)
        if (record->json) record->json->SetString("name", record->name);
}

void PPageScene::RefreshFromDisk() {
    ReloadImages(nullptr);
}

// The panel holds a script while a script event of the open timeline is selected.
void PPageScene::SwitchCodeView(bool toBlocks) {
    // The script travels through the view being left: text is read from the code view into the
    // blocks, and code generated from the blocks goes back into the text. Without a selected
    // script the target view is only cleared, so nothing left over from an earlier script appears.
    const bool holdsScript = timeline && timeline->IsOpen() && timeline->selectedScript;
    if (toBlocks && visual) {
        SString text;
        if (code) code->GetText(text);
        visual->Clear();
        visual->shown = holdsScript;
        if (holdsScript) visual->SetCode(text.GetText(), /*clearUndo=*/true);
    } else if (!toBlocks && code) {
        if (holdsScript && visual)
            code->SetCode(visual->GetCode(/*selectedOnly=*/false).GetText());
        else
            code->Clear();
    }
    SGuiCell* pages = window ? window->FindCell(kScriptPanelCell) : nullptr;
    // Page 0 of the cell holds the text and page 1 the blocks.
    if (pages && pages->kind == SGuiCell::kPages) pages->SetPage(toBlocks ? 1 : 0);
}

void PPageScene::UpdateKeywords() {
    if (!code) return;
    code->UpdateKeywords();
    code->Invalidate();
}

// Services of the view.

void PPageScene::GetMaskLayerTile(int layer, bool& x, bool& y) {
    // The layer getters read the parameters from the document on every call and keep no copy, so
    // an edit to the document shows at the next call.
    const SCENE_LAYER_PARAMS p = ReadMaskLayerParams(openJson, layer);
    x = p.tileX;
    y = p.tileY;
}

void PPageScene::GetMaskLayerOffset(int layer, int& x, int& y) {
    const SCENE_LAYER_PARAMS p = ReadMaskLayerParams(openJson, layer);
    x = p.offsetX;
    y = p.offsetY;
}

void PPageScene::GetMaskLayerSpeed(int layer, float& x, float& y) {
    const SCENE_LAYER_PARAMS p = ReadMaskLayerParams(openJson, layer);
    x = p.speedX;
    y = p.speedY;
}

float PPageScene::GetMaskLayerParallax(int layer) {
    return ReadMaskLayerParams(openJson, layer).parallax;
}

void PPageScene::GetFarLayerTile(int layer, bool& x, bool& y) {
    const SCENE_LAYER_PARAMS p = ReadFarLayerParams(openJson, layer);
    x = p.tileX;
    y = p.tileY;
}

void PPageScene::GetFarLayerOffset(int layer, int& x, int& y) {
    const SCENE_LAYER_PARAMS p = ReadFarLayerParams(openJson, layer);
    x = p.offsetX;
    y = p.offsetY;
}

void PPageScene::GetFarLayerSpeed(int layer, float& x, float& y) {
    const SCENE_LAYER_PARAMS p = ReadFarLayerParams(openJson, layer);
    x = p.speedX;
    y = p.speedY;
}

float PPageScene::GetFarLayerParallax(int layer) {
    return ReadFarLayerParams(openJson, layer).parallax;
}

// Colours the icon of each layer part by its state. Parts below kBackPart are masks and those
// above it far layers, counted from 0 again: kLayerIcons has the back at part 4, so part 6 gives 6
// - 4 - 1 = 1, which is Far B.
void PPageScene::UpdateLayerMenu() {
    if (!layerPanel || !view || !openJson) return;
    SJsonObj* scene = GetSceneJson();
    SJsonObj* layers = scene->GetObj("layers");
    for (int part = 0; part < kLayerParts; part++) {
        bool hasImage = false;
        bool hidden = false;
        if (part == kBackPart) {
            hasImage = view->sceneWidth != 0;
            hidden = scene->GetBool("backHiddenEditor");
        } else {
            const bool far = part > kBackPart;
            const int layer = far ? part - kBackPart - 1 : part;
            hasImage = far ? view->HasFarLayerImage(layer) : view->HasMaskLayerImage(layer);
            const int title = far ? kSceneFirstFarLayer + layer : kSceneFirstMaskLayer + layer;
            hidden = layers->GetObj(kSceneLayerTitles[title])->GetBool("hiddenEditor");
        }
        // A missing image outranks the hidden flag, so a hidden layer without a picture still gets
        // kNoImageColor.
        SetLayerColor(part, !hasImage ? kNoImageColor : hidden ? kHiddenColor : kShownColor);
    }
}

SGuiListSub* PPageScene::GetLayerIcons() const {
    SGuiListItem* row = layerPanel ? layerPanel->GetItem(layerRow) : nullptr;
    return row ? row->GetSub(SGuiList::kFirst) : nullptr;
}

// Reads the state back from the colour that UpdateLayerMenu gave the icon, so it is only as fresh
// as that method's last run. A part out of range, or a missing row, yields kNoColor instead of an
// access past the list.
void PPageScene::GetLayerState(int part, bool& hasImage, bool& shown) const {
    const SGuiListSub* icons = GetLayerIcons();
    const uint32_t color = icons && part >= 0 && part < icons->partColors.GetCount()
                               ? icons->partColors[part]
                               : SGuiListItem::kNoColor;
    hasImage = color != kNoImageColor;
    shown = color == kShownColor;
}

// Sets the zoom in percent and stores it in the document. With an anchor, a point in view
// coordinates, the spot of the scene under it stays where it is; with null the pan is not
// recomputed.
void PPageScene::SetZoom(int percent, const VEC2* anchor) {
    if (!view || !openJson) return;
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    GetSceneJson()->SetInt("zoom", percent);
    VEC2 point;
    // Taken before sceneScale changes, because the conversion must use the scale that is still on
    // screen.
    if (anchor) point = view->ViewToScene(*anchor);
    const float scale = float(percent) / kPercent;
    if (scale != view->sceneScale) {
        view->sceneScale = scale;
        const int canvas = int(scale * view->cameraZoom * 32784.0f);
        view->SGuiBase::SetContentSize(canvas, canvas);
        if (anchor) {
            // Solves for the pan that puts the scene point back under the anchor. For point 300,
            // scale 2, camera zoom 1, camera 0 and anchor 100 it gives 600 - 0 - 100 = 500, and
            // (500 + 100) / 2 is 300 again.
            view->panX = int(float(point.x) * scale * view->cameraZoom) - view->cameraX - anchor->x;
            view->panY = int(float(point.y) * scale * view->cameraZoom) - view->cameraY - anchor->y;
        }
        // The limits depend on the new scale and pan, so they are renewed before the scroll
        // position is clamped to them.
        view->UpdateScrollLimits();
        view->UpdateViewGeometry();
        view->PSceneModel::ClampScroll();
    }
    // Set only when it differs, so a zoom that came from the slider does not set the slider again.
    if (zoomSlider && zoomSlider->value != std::clamp(percent - kMinZoom, 0, zoomSlider->maximum))
        zoomSlider->SetValue(percent - kMinZoom);
}

void PPageScene::ZoomToFit() {
    if (!view) return;
    // The scroll bars' thickness is taken off both sides, so the frame that fits is not covered by
    // them.
    const VEC2 area = view->cell ? VEC2{std::max(view->cell->rect.w - view->barThickness, 0),
                                        std::max(view->cell->rect.h - view->barThickness, 0)}
                                 : VEC2();
    const int frameW = int(float(view->gameWidth) / view->cameraZoom);
    const int frameH = int(float(view->gameHeight) / view->cameraZoom);
    int fit = kMinZoom;
    // Tries each percentage from the top and takes the first at which both sides fit. A 1920 by
    // 1080 frame in an 800 by 600 area at camera zoom 1 gets 41, if the limits allow it: 42 would
    // be 806 wide, 41 is 787. If none fits, kMinZoom is used untested.
    for (int n = kMaxZoom; n > kMinZoom; n--)
        if (int(float(frameW) * float(n) / kPercent * view->cameraZoom) <= area.x &&
            int(float(frameH) * float(n) / kPercent * view->cameraZoom) <= area.y) {
            fit = n;
            break;
        }
    SetZoom(fit, nullptr);
    view->CenterView();
}

void PPageScene::SetPenSize(int size) {
    // The search starts at the second entry, so index 0 serves both for size 1 and for a size not
    // in the table: 4 gives icon 2, while 3 falls back to size 1.
    const auto found = std::find(std::begin(kPenSizes) + 1, std::end(kPenSizes), size);
    const int icon = found == std::end(kPenSizes) ? 0 : int(found - std::begin(kPenSizes));
    penSize = kPenSizes[icon];
    if (penPanel) penPanel->SetSubPartImage(penRow, icon, SGuiList::kFirst, 0);
}

// Writes the pan under the same names from which Load reads it; the zoom needs no such step, since
// SetZoom stores it at once.
void PPageScene::SaveScrollPosition() {
    if (!view || !openJson) return;
    GetSceneJson()->SetInt("x", view->panX);
    GetSceneJson()->SetInt("y", view->panY);
}

void PPageScene::ShowItemLists(bool on) {
    for (SGuiList* items : itemLists)
        if (items) items->Enable(on);
}

// Rendering and animation.

bool PPageScene::IsEffectsOff() const {
    // Effects follow the preview switch, and a page without an application has none. The render
    // methods use this only when the caller passes no choice of its own.
    return !HasApp() || !GetApp().IsPreviewOn();
}

bool PPageScene::RenderImage(SImage& image, const REC2* rect, bool prepare, float time,
                             const bool* noEffects) {
    if (!view) return false;
    // Preparing is skipped for a scene without a size, but the view is still asked to render.
    if (prepare && view->sceneWidth != 0 && view->sceneHeight != 0) PrepareRender(true, time);
    return view->RenderImage(image, rect, noEffects ? *noEffects : IsEffectsOff());
}

bool PPageScene::RenderShots(SHash32<SImage*>& images, int shotId, bool onlyTimeline,
                             const bool* noEffects, int height, float time) {
    if (!view || view->sceneWidth == 0 || view->sceneHeight == 0) return false;
    PrepareRender(true, time);
    std::vector<int> timelineShots;
    if (timeline)
        for (const auto& shot : timeline->shots)
            timelineShots.push_back(shot->id);
    // Null means no restriction to the timeline, whereas an empty list means that the timeline
    // holds no shots; the two must not be confused. The list is local, so the view may use it only
    // during this call.
    return view->RenderShots(images, shotId, onlyTimeline ? &timelineShots : nullptr,
                             noEffects ? *noEffects : IsEffectsOff(), height);
}

void PPageScene::PrepareRender(bool force, float time) {
    // Without force nothing is prepared while effects are off; callers that need a picture
    // regardless pass true.
    if (!view || !IsOpen() || (!force && IsEffectsOff())) return;
    view->PrepareRender(time);
}

int64_t PPageScene::EstimateSize() {
    if (!HasApp() || !openJson) return 0;
    const SJsonObj* project = ReadObj(&GetApp().GetProject().GetProjectDocument(), "project");
    // With noPng256 set the flags come to 0x04 + 0x10 = 0x14, otherwise to 0x04 + 0x08 = 0x0C, so
    // exactly one of the two picture formats is chosen.
    const int flags =
        kReleaseBuild |
        (IsSwitchMember(ReadObj(project, "game"), "noPng256") ? kFullColourPng : kQuantisedPng);
    SMem item;
    SMem graphics;
    if (!GetApp().BuildScene(*openJson, item, graphics, flags)) return 0;
    // The first size is widened before the addition, so the sum is formed in 64 bits. A 0 from
    // this method can also mean that the build failed.
    return int64_t(item.GetSize()) + graphics.GetSize();
}

void PPageScene::AnimateItems(uint32_t elapsedMilliseconds) {
    if (view && IsOpen()) view->AnimateItems(elapsedMilliseconds);
}

void PPageScene::RefreshAnimatedItems() {
    if (view && IsOpen()) view->RefreshAnimatedItems();
}

void PPageScene::ReloadImages(const char* objectName) {
    if (!view || !IsOpen()) return;
    // The name only decides whether the scene is concerned at all: if it uses the object, every
    // item is reloaded, and null reloads without asking.
    if (objectName && !view->FindObject(objectName)) return;
    // Held from the release to the end of the reload, so code taking the same lock does not meet
    // items whose images are gone.
    Lock();
    for (int i = 0; i < view->items.GetCount(); i++)
        view->items[i]->ReleaseImages();
    view->LoadLayerImages();
    // Only the images are loaded again; the items stay, and with them the changes made since the
    // scene was opened.
    view->LoadItems(/*imagesOnly=*/true);
    // A layer's picture may have appeared or vanished on disk, so the icons' colours are worked
    // out anew.
    UpdateLayerMenu();
    Unlock();
}
