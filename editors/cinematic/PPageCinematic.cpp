/*
 * Connects the controls of the cinematic page with the open document and a video decoder. Load
 * lists the media folder, repairs the document's language entries against it and fills the
 * property grid. OnNotify then sends grid edits to ApplyProperty, and choices in the video combo
 * and slider moves to the preview, where ShowVideo opens a file and ShowFrame reads single frames
 * from it. Close empties the controls before the base page closes.
 */
#include "editors/cinematic/PPageCinematic.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/formats/SJsonObj.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/AssetNames.h"
#include "project/LANGUAGE.h"
#include "project/PAssetProvider.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kSkipChoices[] = {"None", "Click", "Delay"};
constexpr const char* kDefaultSkip = "Delay";
constexpr const char* kDefaultEffect = "Effect";
constexpr const char* kRowLabels[kMediaKinds] = {"Video", "Audio", "Sub-Title"};

} // namespace

void PPageCinematic::Init() {
    MakeNavigatorHead(
        {kAssetsId, kNavigatorId, kNavInputId, kNavPreviewId, kNavClearId, kLabelFileId},
        kAssetsTitle);
    properties = MakePropertyGrid(kPropertyId, kPropertyLabelWidth);
    if (properties) {
        if (SGuiListCol* first = properties->GetCol(SGuiList::kFirst)) first->title = "Name";
        if (SGuiListCol* last = properties->GetCol(SGuiList::kLast)) last->title = "Value";
    }
    // The casts give null for a control that is missing or of another kind, which is why the other
    // methods test these pointers before use.
    videoChooser = dynamic_cast<SGuiCombo*>(MakeCombo(kLanguageId));
    slider = dynamic_cast<SGuiSlider*>(MakeSlider(kSliderId));
    preview = MakeText(kPreviewId);
    PPageAsset::Init();
}

bool PPageCinematic::Load(SJsonObj* json) {
    if (!PPageAsset::Load(json)) return false;
    // Without an application there is no project to take a media folder or languages from; the
    // document still counts as loaded.
    if (!HasApp()) return true;
    PProjectModel& project = GetApp().GetProject();
    const SString folder = project.GetAssetMediaFolder(GetAssetUid(json).GetText());
    // Must come before the repair and FillProperties, which both work from this listing.
    ListCinematicMedia(folder, m_media);
    if (videoChooser) {
        videoChooser->Clear();
        videoChooser->AddItems(&m_media.videos);
    }
    for (int kind = 0; kind < kMediaKinds; kind++)
        GetCinematicObject(*json, kind);
    GetCinematicProperties(*json);
    bool repaired = false;
    const SArray<LANGUAGE*>& languages = project.GetProjectLanguages();
    // The |= still calls the repair for each language after an earlier one has answered true; a
    // short-circuiting || would skip the rest.
    for (int i = 0; i < languages.GetCount(); i++)
        repaired |= RepairCinematicLanguage(*json, *languages[i], m_media, folder);
    if (repaired) GetApp().SetModified(true);
    FillProperties();
    if (videoChooser && m_media.videos.GetCount() > 0) videoChooser->SetSelection(0);
    return true;
}

void PPageCinematic::FillProperties() {
    if (!properties || !openJson || !HasApp()) return;
    // Emptied first, so that filling again does not add the rows twice.
    properties->Clear(false);
    SJsonObj* settings = GetCinematicProperties(*openJson);
    SStringArray skipChoices;
    for (const char* choice : kSkipChoices)
        skipChoices.Add(choice);
    SStringArray effects;
    PProjectModel& project = GetApp().GetProject();
    project.ListAssets(effects, "E", /*unique=*/false);
    effects.Add("", 0);
    properties->AddPropertyTitle("General");
    properties->AddPropertyCombo("skip", "Skip", settings->GetString("skip").GetText(),
                                 kDefaultSkip, &skipChoices, 0, SGuiList::kNone);
    properties->AddPropertyCombo("effect", "Effect", settings->GetString("effect").GetText(),
                                 kDefaultEffect, &effects, 0, SGuiList::kNone);
    const SArray<LANGUAGE*>& languages = project.GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++)
        AddLanguageRows(*languages[i]);
    properties->UpdateLayout();
}

void PPageCinematic::AddLanguageRows(const LANGUAGE& language) {
    properties->AddPropertyTitle(language.key.GetText());
    for (int kind = 0; kind < kMediaKinds; kind++) {
        // Joins the language key and the kind's extension, so "en" and an extension "abc" give
        // "en-abc". ApplyProperty passes on only this key and the text, so the key alone has to
        // tell language and kind apart.
        const SString key = language.key + "-" + GetMediaExtension(kind);
        properties->AddPropertyCombo(key.GetText(), kRowLabels[kind],
                                     GetCinematicEntry(*openJson, language, kind).GetText(), "",
                                     &m_media.files[kind], 0, SGuiList::kNone);
    }
}

// Answers true even when there is nothing to apply, so the result does not tell whether the
// document changed.
bool PPageCinematic::ApplyProperty(SGuiListSub* row) {
    if (!row || !openJson || !HasApp()) return true;
    ApplyCinematicProperty(*openJson, GetApp().GetProject().GetProjectLanguages(), row->key,
                           row->text);
    GetApp().SetModified(true);
    return true;
}

void PPageCinematic::ShowVideo(const char* file) {
    // The name is checked before it is joined to the folder's path.
    if (!file || !*file || !HasApp() || !IsMediaName(file)) return;
    videoPath = GetApp().GetProject().GetAssetMediaFolder(openName.GetText()) + file;
    const bool opened = video.Open(videoPath.GetText());
    if (slider) {
        // The frame count has 64 bits and the slider takes an int: 3,000,000,000 frames are cut to
        // 2,147,483,647. A video that did not open gives 0.
        slider->SetMaximum(opened ? int(std::min<int64_t>(video.GetFrameCount(), INT32_MAX)) : 0);
        slider->SetValue(0);
        slider->Invalidate();
    }
    if (opened) ShowFrame(0);
}

void PPageCinematic::ShowSliderFrame() {
    if (slider && video.IsOpen()) ShowFrame(slider->value);
}

bool PPageCinematic::ShowFrame(int index) {
    // A failed read returns before the preview is touched, so the last picture stays.
    if (!video.ReadFrame(&previewFrame, index)) return false;
    if (preview) {
        preview->SetImageCopy(&previewFrame);
        preview->Invalidate();
    }
    return true;
}

int64_t PPageCinematic::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                                 XPARAM* x) {
    // The sender is tested for null first, because a control that was never made is null as well
    // and would otherwise match. For this code wParam carries the edited row.
    if (sender && sender == properties && code == SGuiList::kNotifyValueChanged && wParam)
        ApplyProperty(reinterpret_cast<SGuiListSub*>(wParam));
    if (sender && sender == videoChooser && code == SGuiCombo::kNotifySelection) {
        SString file;
        videoChooser->GetText(file);
        ShowVideo(file.GetText());
    }
    if (sender && sender == slider && code == SGuiSlider::kNotifyChanged) ShowSliderFrame();
    // The base page gets each notification too, including those handled above.
    return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
}

void PPageCinematic::Close() {
    // Closed before the slider is reset: should the reset send a change, ShowSliderFrame finds no
    // open video and draws nothing.
    video.Close();
    videoPath = SString();
    if (preview) preview->SetImage(nullptr);
    if (properties) properties->Clear(false);
    if (videoChooser) {
        videoChooser->Clear();
        videoChooser->SetSelection(-1);
    }
    if (slider) {
        slider->SetValue(0);
        slider->Invalidate();
    }
    PPageAsset::Close();
}

// Writes no document data, since ApplyProperty has already put the edits into the open document.
// The thumbnail is made first, then the application refreshes its display of it.
void PPageCinematic::Save() {
    if (!openJson || !HasApp()) return;
    PProjectModel& project = GetApp().GetProject();
    project.GetAssetProvider().MakeThumbnail(openName.GetText(),
                                             project.GetProjectTempFolder().GetText());
    GetApp().RefreshAssetThumbnail(openName.GetText());
}
