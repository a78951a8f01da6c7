/*
 * Runs the page on which a player asset is edited. Init binds the layout's controls, and Load
 * points player at the open asset before filling the grid, showing the icons and watching the icon
 * folder. From then on OnNotify drives the page: a click on an icon imports a picture, a part of
 * the command row opens the folder or reports a size, and an edited grid cell is written through
 * ApplyProperty. The row keys are the grid's link back to the JSON, so the code that builds rows
 * and the code that applies them must agree on them.
 */
#include "editors/object/PPagePlayer.h"

#include "assets/AtlasPages.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "editors/object/IconImport.h"
#include "editors/object/ReleaseSize.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectModel.h"
#include "project/PlayerDocument.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

constexpr uint32_t kAssetsColor = 0x282757;
constexpr uint32_t kAssetsTextColor = 0xE0E0E0;
constexpr const char* kTitle = "P L A Y E R S";
constexpr uint32_t kPanelTitleColor = 0x505050;
constexpr uint32_t kPanelTitleTextColor = 0xC0C0C0;
constexpr uint32_t kPanelColor = 0x464646;
constexpr int kPropertyLabelWidth = 130;
// The command row's images, a spiral and a folder, and its parts in order.
constexpr int kPanelIcons[] = {624, 625};
constexpr int kPanelIconSize = 24;
// Positions in kPanelIcons, and so in panelImages, which Init fills in the same order.
constexpr int kSpiralImage = 0;
constexpr int kFolderImage = 1;
constexpr LPARAM kPartMask = 0xFFFF;
// What the ICON folder's observer reports: files changed, for page kind 6.
constexpr uint64_t kFilesChanged = 4;
constexpr int kSmoothMinimum = 0;
constexpr int kSmoothMaximum = 100;
constexpr int kSmoothDefault = 50;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr const char* kTagsKey = "tags";
// OnNotify compares the whole kind with this value, so a click carrying any further flag is not
// taken.
constexpr int32_t kLeftClick = GUICLICK::kLeft | GUICLICK::kClick;

} // namespace

PPagePlayer::PPagePlayer() = default;

PPagePlayer::~PPagePlayer() = default;

void PPagePlayer::Init() {
    if (SGuiBase* assets = FindControl(kAssetsId)) {
        assets->backgroundColor = kAssetsColor;
        assets->textColor = kAssetsTextColor;
        assets->SetText(kTitle);
    }
    MakeNavigator(kNavigatorId, kNavInputId, kNavPreviewId);
    clearFilter = dynamic_cast<SGuiButton*>(MakeButton(kNavClearId));
    title = MakeText(kLabelFileId);
    panelImages.RemoveAll();
    for (int icon : kPanelIcons)
        panelImages.Add(GetEditorIcon(icon));
    for (size_t n = 0; n < icons.size(); n++)
        icons[n] = MakeText(kIconIds[n]);
    properties = MakePropertyGrid(kPropertyId, kPropertyLabelWidth);
    for (uint32_t id : {kPanelTitleId, kIconTitleId})
        MakeColoredText(id, kPanelTitleColor, kPanelTitleTextColor);
    panel = dynamic_cast<SGuiList*>(MakeList(kPanelId));
    if (panel) {
        panel->rowHeight = kPanelIconSize;
        panel->imageSize = kPanelIconSize;
        // The list is given a pointer to the page's own array, so panelImages has to stay alive
        // while the panel uses it.
        panel->imageList = &panelImages;
        panel->backgroundColor = kPanelColor;
        panel->AddCol("", SGuiListCol::kFlexible, 0, SGuiList::kLast);
        SArray<int> images;
        // The order of images and tips sets the part numbers that OnPanelPart receives: the folder
        // first as kOpenFolderPart, 0, and the spiral second as kEstimatePart, 1. It is
        // independent of the order in panelImages, where the spiral comes first.
        images.Add(kFolderImage);
        images.Add(kSpiralImage);
        SStringArray tips;
        tips.Add("Open folder");
        tips.Add("Estimate size");
        panelRow = panel->AddPropertyIcons(&images, &tips, SGuiList::kRoot);
    }
    PPageAsset::Init();
}

// A refusal by the base class returns before player, the grid or the watch is touched here.
bool PPagePlayer::Load(SJsonObj* asset) {
    if (!asset || !PPageAsset::Load(asset)) return false;
    // Set before FillProperties, which leaves the grid empty while player is null.
    player = GetPlayerObject(asset);
    FillProperties();
    LoadImages();
    // The former player's folder must no longer be watched, so the stop happens even when there is
    // no window for a new watch.
    observer.Stop();
    if (HasApp() && window) {
        const SString folder = GetApp().GetProject().GetAssetIconFolder(openName.GetText());
        observer.Watch(window->handle, kFilesChanged, kPlayerPage, folder.GetText(),
                       /*subtree=*/false);
        observer.Start();
    }
    return true;
}

// player points into the asset's JSON, so it is dropped before the base class closes the asset. An
// edit that arrives later finds it null and changes nothing.
void PPagePlayer::Close() {
    player = nullptr;
    PPageAsset::Close();
}

void PPagePlayer::Save() {
    if (!IsOpen() || !HasApp()) return;
    PShell& app = GetApp();
    // The thumbnail is made before the refresh, which would otherwise show the former one.
    app.MakePlayerThumbnail(openName.GetText(), app.GetProject().GetProjectTempFolder().GetText());
    app.RefreshAssetThumbnail(openName.GetText());
}

void PPagePlayer::LoadImages() {
    for (size_t n = 0; n < icons.size(); n++) {
        SGuiBase* view = icons[n];
        if (!view) continue;
        SImage picture;
        const SString file = GetAssetIconFile(*this, int(n));
        // A file that is missing or does not decode clears the view, so the icon of the player
        // shown before does not linger.
        if (!file.IsEmpty() && LoadPictureFile(file.GetText(), picture))
            view->SetImageCopy(&picture);
        else
            view->SetSurface(nullptr);
    }
}

// Rebuilds the grid from the document. The first argument of a setting's row is its key, which
// comes back as cell->key and is handed to ApplyPlayerSetting, so a key renamed here must be
// renamed there as well.
void PPagePlayer::FillProperties() {
    if (!properties) return;
    properties->Clear(/*notify=*/false);
    if (!player) return;
    const PLAYER_SETTINGS settings = ReadPlayerSettings(player);
    properties->AddPropertyTitle("Player");
    AddTagRows(GetPlayerTags(player));
    properties->AddPropertyTitle("Interaction");
    properties->AddPropertyBool("interaction", "Enable", settings.interaction, false,
                                SGuiList::kNone, true);
    properties->AddPropertyTitle("Scrolling");
    properties->AddPropertyBool("scroll", "Enable", settings.scroll, true, SGuiList::kNone, true);
    const ID scrollSmooth = properties->AddPropertyInt(
        "scrollSmooth", "Smooth", settings.scrollSmooth, kSmoothDefault, SGuiList::kNone);
    properties->SetRangeInt(scrollSmooth, kSmoothMinimum, kSmoothMaximum, 1);
    properties->AddPropertyTitle("Zoom");
    properties->AddPropertyBool("zoom", "Enable", settings.zoom, true, SGuiList::kNone, true);
    const ID zoomSmooth = properties->AddPropertyInt("zoomSmooth", "Smooth", settings.zoomSmooth,
                                                     kSmoothDefault, SGuiList::kNone);
    properties->SetRangeInt(zoomSmooth, kSmoothMinimum, kSmoothMaximum, 1);
    properties->AddPropertyTitle("Path");
    properties->AddPropertyBool("showPath", "Visible", settings.showPath, false, SGuiList::kNone,
                                true);
    properties->AddPropertyColorAlpha("pathColor", "Color", settings.pathColor, kWhite,
                                      SGuiList::kNone);
}

// The group is created closed and is opened after its rows exist, and only when at least one tag
// has text. Keys count from 0 and labels from 1: the first row is keyed "tags:0" and labelled "1".
void PPagePlayer::AddTagRows(SJsonArray* tags) {
    if (!properties || !tags) return;
    const ID group = properties->AddProperty(SGuiListSub::kTypeValue, kTagsKey, "Tags", "", "",
                                             nullptr, 0, SGuiList::kNone, /*expand=*/false);
    bool any = false;
    for (int i = 0; i < kPlayerTagCount; i++) {
        const SString tag = ReadPlayerTag(tags, i);
        any = any || !tag.IsEmpty();
        properties->AddPropertyText2((SString(kTagsKey) + ":" + SString(i)).GetText(),
                                     SString(i + 1).GetText(), tag.GetText(), "", 0, group);
    }
    if (any)
        properties->ExpandItem(group, true, /*withChildren=*/false, /*withParents=*/false,
                               /*update=*/true);
}

// The part of the key before a colon picks the target. "tags:2" has its colon at 4, which leaves
// "tags", so the whole tag list is written; "scrollSmooth" has no colon and goes to
// ApplyPlayerSetting with the cell's text.
bool PPagePlayer::ApplyProperty(SGuiListSub* cell) {
    if (!cell || !player) return true;
    const SString key = cell->key;
    const int colon = key.FindChar(':');
    const SString group = colon >= 0 ? key.Left(colon) : key;
    if (group.Compare(kTagsKey, /*caseSensitive=*/false) == 0)
        ApplyTags(GetPlayerTags(player), kTagsKey);
    else
        ApplyPlayerSetting(player, key.GetText(), cell->text.GetText());
    return true;
}

// Rebuilds the array from the group's rows, so it need not know which cell was edited. The order
// of the rows becomes the order of the tags.
void PPagePlayer::ApplyTags(SJsonArray* tags, const char* groupKey) {
    if (!properties || !tags || properties->columns.size() < 2) return;
    const ID valueColumn = properties->columns[1]->id;
    const ID group = properties->FindItemByKey(groupKey, valueColumn, SGuiList::kRoot,
                                               /*recursive=*/true, /*matchCase=*/false);
    if (group == SGuiList::kNone) return;
    SArray<ID> rows;
    properties->GetChildren(&rows, group, /*recursive=*/false);
    // Cleared only once the group is known to exist; the early returns above leave the stored tags
    // as they were.
    tags->Clear();
    for (int i = 0; i < rows.GetCount(); i++)
        tags->SetStringAt(i, properties->GetSubText(rows[i], valueColumn).GetText());
}

int PPagePlayer::EstimateReleaseSize() {
    if (!HasApp() || !openJson) return 0;
    return EstimateReleaseBytes(GetApp(), *openJson);
}

void PPagePlayer::ImportIcon(int n) {
    const SString path = AskIconFile();
    if (!path.IsEmpty()) ImportIconFile(n, path.GetText());
}

// The index is checked before it is used on icons: 0 to 3 pass, while -1 and 4 return false, as
// does a page with nothing open.
bool PPagePlayer::ImportIconFile(int n, const char* path) {
    if (n < 0 || size_t(n) >= icons.size() || !IsOpen()) return false;
    return ReplaceAssetIcon(*this, n, path, icons[size_t(n)]);
}

void PPagePlayer::OnPanelPart(int part) {
    if (!HasApp() || !IsOpen()) return;
    PShell& app = GetApp();
    if (part == kOpenFolderPart) {
        disk.OpenFolder(app.GetProject().GetAssetIconFolder(openName.GetText()).GetText());
    } else if (part == kEstimatePart) {
        app.ShowMessage(FormatReleaseSize(EstimateReleaseSize()).GetText());
    }
}

int64_t PPagePlayer::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                              XPARAM* x) {
    // With nothing open the base class alone handles the notice. Past this line sender is not
    // null, so a control that Init could not find, held as null, cannot match it.
    if (!IsOpen() || !sender) return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
    switch (code) {
    case kNotifyMouse: {
        const auto* click = reinterpret_cast<const GUICLICK*>(wParam);
        for (size_t n = 0; n < icons.size() && click && click->kind == kLeftClick; n++)
            if (sender == icons[n]) ImportIcon(int(n));
        break;
    }
    case SGuiList::kNotifyPart:
        // Only the low 16 bits hold the part: an lParam of 0x20001 gives part 1, the size
        // estimate.
        if (sender == panel) OnPanelPart(int(lParam & kPartMask));
        break;
    case SGuiList::kNotifyValueChanged:
        if (sender == properties && wParam) {
            // wParam is the edited cell. A refusal returns -1 and skips both the modified flag and
            // the base class, which the other paths go on to.
            if (!ApplyProperty(reinterpret_cast<SGuiListSub*>(wParam))) return -1;
            if (HasApp()) GetApp().SetModified(true);
        }
        break;
    default:
        break;
    }
    return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
}
