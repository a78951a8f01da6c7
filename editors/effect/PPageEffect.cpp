/*
 * Runs the effect page: it sets up the controls, opens and closes an effect, and keeps the preview
 * and its histogram up to date. Load points the renderer and the page at the same asset, and Close
 * takes those pointers away again. User actions arrive in OnNotify, which passes them to the
 * method concerned. RenderPreview turns the renderer's state into previewImage, which the
 * histogram and CopyPreview then use. Scenes and dropped pictures change what the renderer works
 * on, not the effect itself.
 */
#include "editors/effect/PPageEffect.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "effects/EffectDocument.h"
#include "effects/PreviewHistogram.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/controls/SGuiTab.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kAssetsTitle = "E F F E C T S";
constexpr int kOutputLabelWidth = 130;
constexpr int kPropertyLabelWidth = 120;
constexpr int kDeleteIcon = 570;
constexpr int kDownIcon = 572;
constexpr int kResetCurveIcon = 578;
constexpr int kUpIcon = 579;
// A fixed time, so that the thumbnail and the preview at rest show the same moment of an effect.
constexpr float kStillTime = 1.0f;
constexpr int kKeyDelete = 46;
constexpr uint8_t kOpaqueAlpha = 255;
constexpr const char* kCurveTabs[] = {"LUM\tLuminance", "SAT\tSaturation", "HUE\tDominant color"};

// The colours of the picture into the opaque image of its size.
void CopyOpaque(const SImage& from, SImage& to) {
    // The target must already have at least the size of the source, and both need four bytes a
    // pixel; nothing is checked here.
    for (int y = 0; y < from.height; y++) {
        // Each row start comes from the image's own stride, as the two may pad their rows
        // differently.
        const uint8_t* source = from.pixels.get() + size_t(y) * size_t(from.stride);
        uint8_t* target = to.pixels.get() + size_t(y) * size_t(to.stride);
        for (int x = 0; x < from.width; x++, source += 4, target += 4) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target[3] = kOpaqueAlpha;
        }
    }
}

} // namespace

PPageEffect::PPageEffect(const VOCABULARY& vocabulary)
    : renderer(vocabulary), m_vocabulary(vocabulary) {}

PPageEffect::~PPageEffect() {
    // Runs while the other members still exist, since they are destroyed only after this body.
    renderer.Reset();
}

// Creates the controls before PrepareControls fills them, and leaves the base class for last. A
// cast gives null when a control is of another type, which is why later code tests these pointers
// before using them.
void PPageEffect::Init() {
    MakeNavigatorHead(
        {kAssetsId, kNavigatorId, kNavInputId, kNavPreviewId, kNavClearId, kLabelFileId},
        kAssetsTitle);
    builtIn = dynamic_cast<SGuiList*>(MakeList(kBuiltInId));
    add = dynamic_cast<SGuiButton*>(MakeButton(kAddId));
    itemList = dynamic_cast<SGuiList*>(MakeList(kItemsId));
    up = dynamic_cast<SGuiButton*>(MakeButton(kUpId));
    down = dynamic_cast<SGuiButton*>(MakeButton(kDownId));
    remove = dynamic_cast<SGuiButton*>(MakeButton(kDeleteId));
    properties = dynamic_cast<SGuiList*>(MakeList(kPropertyId));
    curveTabs = dynamic_cast<SGuiTab*>(MakeTab(kCurveTabsId));
    resetCurve = dynamic_cast<SGuiButton*>(MakeButton(kResetCurveId));
    // The curve has no Make method of its own here, so the general one gets a function that
    // creates it.
    curve = dynamic_cast<SGuiCurve*>(
        MakeControl(kCurveId, [] { return std::make_unique<SGuiCurve>(); }));
    histogram = MakeText(kHistogramId);
    outputs = dynamic_cast<SGuiList*>(MakeList(kOutputId));
    scenes = dynamic_cast<SGuiCombo*>(MakeCombo(kSceneId));
    exportPreview = dynamic_cast<SGuiButton*>(MakeButton(kExportId));
    copyPreview = dynamic_cast<SGuiButton*>(MakeButton(kCopyId));
    preview = MakeText(kPreviewId);
    PrepareControls();
    PPageAsset::Init();
}

// Can run again on the same controls: columns and tabs are added only where they are lacking, and
// the list of built-in effects is cleared before it is filled.
void PPageEffect::PrepareControls() {
    if (outputs && outputs->columns.size() < 2) {
        valueColumn = outputs->AddCol("", -1, 0, SGuiList::kLast);
        if (SGuiListCol* first = outputs->GetCol(SGuiList::kFirst))
            first->width = kOutputLabelWidth;
        outputs->UpdateLayout();
    }
    if (builtIn) {
        builtIn->Clear(false);
        for (int i = 0; i < m_vocabulary.effectNames.GetCount(); i++)
            builtIn->AddTextItem(m_vocabulary.effectNames.GetAt(i).GetText(), SGuiList::kRoot,
                                 SGuiList::kLast, SGuiList::kRoot);
    }
    if (properties) {
        if (properties->columns.size() < 2) properties->AddCol("", -1, 0, SGuiList::kLast);
        if (SGuiListCol* first = properties->GetCol(SGuiList::kFirst))
            first->width = kPropertyLabelWidth;
        properties->UpdateLayout();
    }
    if (up) up->SetSurface(GetEditorIcon(kUpIcon));
    if (down) down->SetSurface(GetEditorIcon(kDownIcon));
    if (remove) remove->SetSurface(GetEditorIcon(kDeleteIcon));
    if (resetCurve) resetCurve->SetSurface(GetEditorIcon(kResetCurveIcon));
    // A negative index for the last tab means there are no tabs yet.
    if (curveTabs && curveTabs->GetTabIndex(SGuiList::kLast) < 0) {
        for (const char* tab : kCurveTabs)
            curveTabs->AddTab(tab, -1, SGuiList::kLast);
        curveTabs->SelectTab(SGuiList::kFirst, false);
    }
}

// The base class may refuse the asset, and then the renderer keeps its state. Otherwise the old
// scene and source go first, then the pointers are set, then the controls are filled. The preview
// comes last because it needs renderer.asset.
bool PPageEffect::Load(SJsonObj* json) {
    if (!PPageAsset::Load(json)) return false;
    renderer.Reset();
    // Drops a picture that was dropped onto the page for the previous effect.
    renderer.SetSource(nullptr);
    renderer.asset = json;
    renderer.items = GetEffectItems(json);
    effect = json->GetObj("effect");
    // The page and the renderer share one list of items, so a change made through either is what
    // the next rendering sees.
    items = renderer.items;
    ResetOutputList();
    FillSceneChoices();
    UpdateButtons();
    FillItemList();
    FillParameterSheet();
    ShowCurve();
    RenderPreview();
    return true;
}

// Clears the pointers into the asset before the base class closes it. With renderer.asset null,
// RenderPreview and ExportPreview return at once, so a late notification draws and exports
// nothing.
void PPageEffect::Close() {
    effect = nullptr;
    items = nullptr;
    renderer.Reset();
    renderer.asset = nullptr;
    renderer.items = nullptr;
    PPageAsset::Close();
}

// Renders the thumbnail picture of the open effect into the project's temporary folder. It uses
// the still time even while the preview is animating, so the thumbnail doesn't depend on when the
// user saves.
void PPageEffect::Save() {
    if (!openJson || !HasApp()) return;
    renderer.Render(kStillTime, true);
    SImage picture;
    if (!renderer.GetImage(&picture, true)) return;
    // Only a picture of another size is scaled, which spares one that already fits from being
    // filtered.
    if (picture.width != kThumbnailWidth || picture.height != kThumbnailHeight)
        picture.Resize(kThumbnailWidth, kThumbnailHeight, nullptr, SImage::kFilterBilinear);
    PProjectModel& project = GetApp().GetProject();
    SFile file;
    // No separator is added between folder and name, so the folder must come with one at its end.
    // An effect named Fog gives Fog.png.
    const SString path = project.GetProjectTempFolder() + openName + ".png";
    if (file.Create(path.GetText(), false)) {
        picture.SavePng(&file, nullptr, false);
        file.Close();
    }
    GetApp().RefreshAssetThumbnail(openName.GetText());
}

// Rebuilds the rows for the output targets and remembers each row id under the index of its
// target, for later access. The list ends up disabled.
void PPageEffect::ResetOutputList() {
    if (!outputs) return;
    outputs->Clear(false);
    int group = -1;
    for (int k = 0; k < kEffectTargets; k++) {
        // A group title goes in just before the first target of that group. If one group starts at
        // target 0 and the next at 3, titles appear above rows 0 and 3, and targets 1 and 2 follow
        // without one.
        for (int g = 0; g < kEffectGroups; g++)
            if (kEffectGroupTable[size_t(g)].first == k && g != group) {
                group = g;
                ID titleRow = outputs->AddPropertyTitle(kEffectGroupTable[size_t(g)].caption);
                // The title of the first group is kept so that it can be reached later.
                if (g == 0) layerTitleRow = titleRow;
            }
        const EFFECT_TARGET& target = kEffectTargetTable[size_t(k)];
        m_targetRows[size_t(k)] = outputs->AddPropertyBool(target.key, target.caption, false, false,
                                                           SGuiList::kNone, false);
    }
    outputs->Enable(false);
}

// The empty entry comes first, at index 0. OnNotify counts on this: it reads a name only for an
// index above 0.
void PPageEffect::FillSceneChoices() {
    if (!scenes) return;
    scenes->Clear();
    scenes->AddItem("", -1);
    if (!HasApp()) return;
    SStringArray names;
    GetApp().GetProject().ListAssets(names, "S", true);
    scenes->AddItems(&names);
}

// Draws the current state and shows it together with its histogram. It does nothing without an
// asset or while previewHeld is set, so callers needn't test for either.
void PPageEffect::RenderPreview() {
    if (!renderer.asset || previewHeld) return;
    renderer.Render(animating ? clockSeconds : kStillTime, false);
    if (!renderer.GetImage(&previewImage, false)) {
        // Freeing the image also keeps CopyPreview from copying a picture that is no longer shown.
        previewImage.Free();
        if (preview) preview->SetSurface(nullptr);
        if (histogram) histogram->SetSurface(nullptr);
        return;
    }
    if (preview) {
        preview->SetImageCopy(&previewImage);
        preview->Invalidate();
    }
    // The histogram image is created anew only after a change of layout and is otherwise drawn
    // over. The flag is cleared even if the cell has no area; the image then stays empty and the
    // control is cleared below.
    if (histogramResized) {
        histogramResized = false;
        histogramImage.Free();
        if (histogram && histogram->cell && histogram->cell->rect.w > 0 &&
            histogram->cell->rect.h > 0)
            histogramImage.Create(histogram->cell->rect.w, histogram->cell->rect.h,
                                  SImage::kKindOpaque);
    }
    if (!histogram) return;
    if (!histogramImage.pixels) {
        histogram->SetSurface(nullptr);
        return;
    }
    DrawPreviewHistogram(previewImage, histogramImage);
    histogram->SetImageCopy(&histogramImage);
    histogram->Invalidate();
}

void PPageEffect::ChooseScene(const char* name) {
    // The empty entry, or a scene that can't be shown, leaves the picture.
    if (!name || !*name || !renderer.LoadScene(name)) renderer.Reset();
    RenderPreview();
}

// Uses only the first path. False lets OnNotify pass the drop on to the base class, which also
// happens when the paths include a project file.
bool PPageEffect::DropPictures(const SStringArray& paths) {
    if (paths.GetCount() == 0 || HasProjectFile(paths)) return false;
    SMem file;
    SImage picture;
    // The picture is read completely before the renderer is touched, so a file that can't be
    // decoded leaves the preview as it is.
    if (!file.LoadFile(paths.GetAt(0).GetText()) ||
        !picture.LoadFromMemory(file.GetBuffer(), file.GetSize()))
        return false;
    renderer.Reset();
    if (!renderer.SetSource(&picture)) {
        // Makes sure no source is left set when the renderer doesn't accept the picture.
        renderer.SetSource(nullptr);
        return false;
    }
    RenderPreview();
    return true;
}

void PPageEffect::ExportPreview() {
    if (!HasApp() || !renderer.asset) return;
    SString path;
    // The file is created only once a path is known, so cancelling the dialog leaves nothing on
    // disk.
    if (!GetApp().GetProject().GetHost().AskSaveFile(kExportTitle, kExportFilter, path) ||
        path.IsEmpty())
        return;
    SFile file;
    if (!file.Create(path.GetText(), false)) return;
    renderer.SaveImage(&file);
    file.Close();
}

void PPageEffect::CopyPreview() {
    // There is a picture only after a successful RenderPreview.
    if (!previewImage.pixels) return;
    SImage copy;
    // Created in the size of the preview, as CopyOpaque needs; it sets full alpha so that no
    // transparency gets onto the clipboard.
    if (!copy.Create(previewImage.width, previewImage.height, SImage::kKindOpaque)) return;
    CopyOpaque(previewImage, copy);
    clipboard.SetImage(&copy);
}

void PPageEffect::MarkModified() {
    if (HasApp()) GetApp().SetModified(true);
}

// Directs each notification by its code and sender. Most go on to the base class afterwards; a
// return value of 1 ends the handling here, for an accepted drop and for a refused parameter.
int64_t PPageEffect::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                              XPARAM* x) {
    // Past this line the sender is not null, so a control that couldn't be created, and is null,
    // never matches it.
    if (!sender) return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
    if (code == kNotifyKeyDown && sender == itemList && int(wParam) == kKeyDelete) {
        DeleteItem();
    } else if (code == kNotifyLaidOut && sender == histogram) {
        // The flag has to be set before rendering, or the histogram would be drawn at its old
        // size.
        histogramResized = true;
        RenderPreview();
    } else if (code == kNotifyFilesDropped && wParam) {
        if (DropPictures(*reinterpret_cast<const SStringArray*>(wParam))) return 1;
    } else if (code == SGuiButton::kNotifyClicked) {
        if (sender == exportPreview) ExportPreview();
        if (sender == copyPreview) CopyPreview();
        if (sender == resetCurve) ResetCurve();
        if (sender == add) AddItem();
        if (sender == up) MoveItem(-1);
        if (sender == down) MoveItem(1);
        if (sender == remove) DeleteItem();
    } else if (code == SGuiCombo::kNotifySelection && sender == scenes && scenes) {
        const int entry = scenes->GetSelection();
        SString name;
        // For the empty entry, or with nothing selected, the name stays empty and ChooseScene goes
        // back to the plain picture.
        if (entry > 0) scenes->GetText(name);
        ChooseScene(name.GetText());
    } else if (code == SGuiCurve::kNotifyChanging && sender == curve) {
        // The curve is stored first, so that the preview already shows the new shape while it is
        // being changed.
        StoreCurve();
        RenderPreview();
        MarkModified();
    } else if (code == SGuiList::kNotifySelection) {
        // Applies to a selection in any list, while the three calls below are needed only when
        // another item of the effect is selected.
        UpdateButtons();
        if (sender == itemList) {
            FillParameterSheet();
            ShowCurve();
            FillOutputList();
        }
    } else if (code == SGuiList::kNotifyDoubleClick && sender == builtIn) {
        AddItem();
    } else if (code == SGuiList::kNotifyValueChanged && sender == outputs && wParam) {
        // For a changed value, wParam carries the address of the edited cell, whose key names the
        // target.
        const auto* cell = reinterpret_cast<const SGuiListSub*>(wParam);
        ApplyOutputToggle(cell->key.GetText(), cell->text.GetText());
    } else if (code == SGuiList::kNotifyValueChanged && sender == properties && wParam) {
        // A refused value stops here: the project isn't marked as modified and the base class
        // doesn't hear of the change.
        if (!ApplyParameter(reinterpret_cast<const SGuiListSub*>(wParam))) return 1;
        MarkModified();
    } else if (code == SGuiTab::kNotifySelected && sender == curveTabs) {
        ShowCurve();
    }
    return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
}
