/*
 * Connects the controls of the project page to the open project. Init binds the controls and
 * builds the tab strips and columns; OnProjectOpen then fills them from the project model, and
 * OnProjectClose empties them again. In between, OnNotify receives what the controls report and
 * hands it to OnClicked, OnEdited, OnTextChanged or EditAlphabet, which change the project data
 * and, in many cases, mark the project modified. Control pointers are null when the window has no
 * such control, so they are tested before use. Init has to come first, since the later steps work
 * through the pointers it stores.
 */
#include "editors/project/PPageProject.h"

#include <utility>

#include "core/formats/SJsonObj.h"
#include "editors/project/PGuiLayout.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "effects/PShader.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "project/BuildConfigs.h"
#include "project/DocumentReads.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

constexpr int kSettingLabelWidth = 180;
constexpr int kBuildLabelWidth = 180;
constexpr int kPaletteColumnWidth = 120;
constexpr int kAdjustLabelWidth = 130;
constexpr int kResetIcon = 578;
// The strip's icons: any ten distinct editor icons.
constexpr int kTabIconIds[] = {510, 516, 509, 706, 697, 625, 621, 640, 699, 517};

// The icon is a position in kTabIconIds, not an editor icon number: Layout has 5, which picks 625.
struct TABENTRY {
    const char* label;
    int icon;
};
// The order is also the page order, because ShowTab passes the position of the selected tab
// straight to the page cell. Moving a row here means moving the page in the window and the tab
// constant with it.
constexpr TABENTRY kTabs[] = {{"Configs", 1}, {"Layout", 5},      {"Images", 4}, {"Fonts", 3},
                              {"Palette", 6}, {"Adjustments", 0}, {"Script", 7}, {"Credits", 2}};
// AddTabs runs to kTabCount over both kTabs and m_tabIds, so a different number of rows would
// leave a tab out or read past the table.
static_assert(std::size(kTabs) == PPageProject::kTabCount);
constexpr TABENTRY kFontTabs[] = {{"Viewer", 7}, {"Editor", 8}};
// These two match the rows of kFontTabs: Viewer is 0 and Editor is 1.
constexpr int kFontViewerPage = 0;
constexpr int kFontEditorPage = 1;

constexpr const char* kAudioLevels[] = {"None", "Global", "Separate"};
constexpr const char* kRatioLess[] = {
    "Scroll", "Letterbox",   "Letterbox (Top)", "Letterbox (Bottom)",
    "Crop",   "Crop (Left)", "Crop (Right)"};
constexpr const char* kRatioGreat[] = {"Letterbox", "Letterbox (Left)", "Letterbox (Right)",
                                       "Crop",      "Crop (Top)",       "Crop (Bottom)"};
constexpr const char* kButtonPositions[] = {"Left",     "Right",     "Top",         "Bottom",
                                            "Top Left", "Top Right", "Bottom Left", "Bottom Right"};
constexpr const char* kSubtitleSpeeds[] = {"None", "Manual", "Slow", "Fast"};

// Empties the array first, so filling it twice does not double the choices.
template <class LIST> void Fill(SStringArray& array, const LIST& texts) {
    array.RemoveAll();
    for (const char* text : texts)
        array.Add(text);
}

} // namespace

PPageProject::PPageProject(const VOCABULARY& vocabulary)
    : adjustRenderer(std::make_unique<PShader>(vocabulary)), m_vocabulary(vocabulary) {
    ClearLanguageStrings(creditsTexts);
    BuildChoiceLists();
}

PPageProject::~PPageProject() = default;

void PPageProject::BuildChoiceLists() {
    Fill(audioLevelChoices, kAudioLevels);
    Fill(ratioLessChoices, kRatioLess);
    Fill(ratioGreatChoices, kRatioGreat);
    Fill(fontSizeChoices, kFontSizeChoices);
    Fill(userButtonPosChoices, kButtonPositions);
    Fill(userButtonSizeChoices, kButtonSizeChoices);
    Fill(userButtonSizeOverrideChoices, kButtonSizeChoices);
    userButtonSizeOverrideChoices.Add("", 0);
    Fill(subtitleSpeedChoices, kSubtitleSpeeds);
    Fill(distributionChoices, kDistributionChoices);
}

// Type and id must both match, and other controls get null. BindControls later looks up the same
// ids and casts them to these classes, so a class changed here must change there too.
std::unique_ptr<SGuiBase> PPageProject::CreateControl(uint32_t type, uint32_t id, SJsonObj*) {
    if (type == kTypeText && id == kCodeId) return std::make_unique<PGuiCode>();
    if (type == kTypeUser && id == kVisualId) return std::make_unique<PGuiVisual>();
    if (type == kTypeUser && id == kLayoutViewId) return std::make_unique<PGuiLayout>();
    return nullptr;
}

// Init and the tabs.

void PPageProject::BindControls() {
    // The cast gives null both for a control that is missing and for one of another class, so a
    // single null test covers the two cases later.
    tab = dynamic_cast<SGuiTab*>(FindControl(kTabId));
    fontTab = dynamic_cast<SGuiTab*>(FindControl(kFontTabId));
    settingSheet = dynamic_cast<SGuiList*>(FindControl(kSettingId));
    buildConfig = dynamic_cast<SGuiCombo*>(FindControl(kBuildConfigId));
    buildProp = dynamic_cast<SGuiList*>(FindControl(kBuildPropId));
    palette = dynamic_cast<SGuiList*>(FindControl(kPaletteId));
    creditsLanguage = dynamic_cast<SGuiCombo*>(FindControl(kCreditsLangId));
    creditsText = dynamic_cast<SGuiText*>(FindControl(kCreditsTextId));
    fontAlphabet = dynamic_cast<SGuiCombo*>(FindControl(kFontAlphabetId));
    imageReplace = dynamic_cast<SGuiButton*>(FindControl(kImageReplaceId));
    imageRemove = dynamic_cast<SGuiButton*>(FindControl(kImageRemoveId));
    scriptCell = window ? window->FindCell(kScriptCell) : nullptr;
    codeView = dynamic_cast<PGuiCode*>(FindControl(kCodeId));
    blockView = dynamic_cast<PGuiVisual*>(FindControl(kVisualId));
    layoutView = dynamic_cast<PGuiLayout*>(FindControl(kLayoutViewId));
    BindAdjustmentControls();
}

// A property grid: its label column of the width and a flexible value column.
static void PrepareGrid(SGuiList* grid, int labelWidth) {
    if (!grid) return;
    // Adds the value column only while there are fewer than two, so running Init again does not
    // widen the grid.
    if (grid->columns.size() < 2) grid->AddCol("", -1, 0, SGuiList::kLast);
    if (SGuiListCol* first = grid->GetCol(SGuiList::kFirst)) first->width = labelWidth;
    grid->UpdateLayout();
}

void PPageProject::Init() {
    // Comes before everything else here: the grids, tabs and buttons below are reached through the
    // pointers it sets.
    BindControls();
    tabIcons.RemoveAll();
    // Filled in the order of kTabIconIds, since the tab tables refer to icons by position. It must
    // be done before AddTabs hands this list to the strips.
    for (int icon : kTabIconIds)
        tabIcons.Add(GetEditorIcon(icon));
    PrepareGrid(settingSheet, kSettingLabelWidth);
    AddTabs();
    FillFontControls();
    PrepareLayoutTab();
    for (uint32_t reset : {kAdjustResetHueId, kAdjustResetSatId, kAdjustResetLumId})
        if (SGuiBase* button = FindControl(reset)) button->SetSurface(GetEditorIcon(kResetIcon));
    PrepareGrid(buildProp, kBuildLabelWidth);
    PrepareGrid(adjustColor, kAdjustLabelWidth);
    for (SGuiButton* button : {imageReplace, imageRemove})
        if (button) button->Enable(false);
    // Ends with three columns: two of 120 and a last one that takes the rest. A palette that
    // already has three is left alone.
    if (palette && palette->columns.size() < 3) {
        if (SGuiListCol* first = palette->GetCol(SGuiList::kFirst))
            first->width = kPaletteColumnWidth;
        palette->AddCol("", kPaletteColumnWidth, 0, SGuiList::kLast);
        palette->AddCol("", -1, 0, SGuiList::kLast);
        palette->UpdateLayout();
    }
}

void PPageProject::AddTabs() {
    // A negative index for the last tab means the strip is still empty, so the tabs are added once
    // only.
    if (tab && tab->GetTabIndex(SGuiList::kLast) < 0) {
        // The strip keeps a pointer to the page's own icon list, so tabIcons has to live as long
        // as the strip draws from it.
        tab->imageList = &tabIcons;
        // AddTab returns an id, which is not the position. The ids are kept so that code can
        // select a tab by its constant, and GetTabIndex turns the selected id back into a position
        // for ShowTab.
        for (int i = 0; i < kTabCount; i++)
            m_tabIds[i] = tab->AddTab(kTabs[i].label, kTabs[i].icon, SGuiList::kLast);
        tab->SelectTab(m_tabIds[kConfigsTab], false);
    }
    if (fontTab && fontTab->GetTabIndex(SGuiList::kLast) < 0) {
        fontTab->imageList = &tabIcons;
        for (const TABENTRY& entry : kFontTabs)
            fontTab->AddTab(entry.label, entry.icon, SGuiList::kLast);
        fontTab->SelectTab(SGuiList::kFirst, false);
    }
}

int PPageProject::GetShownTab() const {
    return tab ? tab->GetTabIndex(tab->selectedId) : -1;
}

void PPageProject::Relayout() {
    if (!window) return;
    window->LayoutCells(nullptr, /*recompute=*/true);
    window->Invalidate();
}

void PPageProject::ShowTab(int index) {
    SGuiCell* pages = window ? window->FindCell(kTabPagesCell) : nullptr;
    // Also turns away the -1 that an unknown tab gives; with eight tabs, 0 to 7 pass.
    if (!pages || index < 0 || index >= kTabCount) return;
    pages->SetPage(index);
    Relayout();
}

void PPageProject::ShowFontTab(int index) {
    SGuiCell* pages = window ? window->FindCell(kFontPagesCell) : nullptr;
    if (!pages || (index != kFontViewerPage && index != kFontEditorPage)) return;
    pages->SetPage(index);
    Relayout();
    // The viewer only needs the pages of the game font. The editor goes on to render the chosen
    // alphabet, with index -1 when none is chosen.
    if (index == kFontViewerPage) {
        ShowGameFontPages();
        return;
    }
    RenderAlphabet(GetAlphabetIndex(), /*rebuildPages=*/true);
    // Selected with notify on, so the choice comes back through OnNotify and ShowFontTexture shows
    // it. It follows RenderAlphabet because that call rebuilds the pages.
    if (auto* textures = dynamic_cast<SGuiThumbnail*>(FindControl(kFontTextureId)))
        textures->SelectItem(SGuiList::kFirst, /*byUser=*/false, /*notify=*/true);
}

void PPageProject::ShowScriptTab() {
    if (!tab || !tab->FindTab(m_tabIds[kScriptTab])) return;
    // ShowTab is not called here; the page changes when the strip reports the selection to
    // OnNotify.
    tab->SelectTab(m_tabIds[kScriptTab], /*byUser=*/true);
    tab->UpdateLayout();
}

int PPageProject::GetAlphabetIndex() const {
    const int index = fontAlphabet ? fontAlphabet->GetSelection() : -1;
    // Anything outside the alphabets becomes -1, so callers need only test for a negative value
    // before indexing alphabetFonts.
    return index >= 0 && index < kAlphabetCount ? index : -1;
}

const SString& PPageProject::GetLanguageSlot(const LanguageStrings& texts, int slot) {
    // A slot out of range falls back to slot 0. The result refers into texts and is valid only
    // while texts is.
    return texts[slot >= 0 && slot < LanguageCount ? slot : 0];
}

// The project.

bool PPageProject::OnProjectOpen() {
    PProjectModel* project = HasApp() ? &GetApp().GetProject() : nullptr;
    // Both JSON pointers are set before the steps below, which run even when there is no project.
    projectJson = project ? project->GetProjectJson() : nullptr;
    // projectJson can be non-null only when project is, so this test also guards the call.
    adjustmentsJson = projectJson ? project->GetAdjustments() : nullptr;
    OpenAdjustments();
    RefreshImages();
    FillCreditsLanguages();
    FillPalette();
    RefreshFontTab();
    OpenLayout();
    ShowGameSettings();
    WatchImageFolder();
    EnableLibraryButtons();
    return true;
}

void PPageProject::EnableLibraryButtons() {
    if (!HasApp()) return;
    const std::pair<uint32_t, int> buttons[] = {{kFontLibraryId, kSheetFontLibrary},
                                                {kImageLibraryId, kSheetInterfaceLibrary}};
    // A library button works only while the shell has the sheet it opens.
    for (const auto& [id, sheet] : buttons)
        if (SGuiBase* button = FindControl(id)) button->Enable(GetApp().GetSheet(sheet) != nullptr);
}

void PPageProject::OnProjectClose() {
    if (tab) tab->SelectTab(m_tabIds[kConfigsTab], false);
    if (fontTab) fontTab->SelectTab(SGuiList::kFirst, false);
    changedOnDisk = false;
    observer.Stop();
    projectJson = nullptr;
    // Cleared without notifying, so that emptying the list is not taken for a choice or an edit by
    // the user.
    if (settingSheet) settingSheet->Clear(/*notify=*/false);
    if (buildProp) buildProp->Clear(/*notify=*/false);
    if (buildConfig) {
        buildConfig->Clear();
        buildConfig->SetSelection(-1);
    }
    if (creditsText) creditsText->SetText("");
    ClearLanguageStrings(creditsTexts);
    if (codeView) codeView->SetCode("");
    if (blockView) blockView->Clear();
    if (creditsLanguage) {
        creditsLanguage->Clear();
        creditsLanguage->SetSelection(-1);
    }
    m_creditsSlots.clear();
    if (palette) palette->Clear(/*notify=*/false);
    ClearFontPages();
    CloseLayout();
    CloseAdjustments();
}

void PPageProject::ShowGameSettings() {
    if (!IsOpen()) return;
    ShowCredits();
    LoadGeneralScript();
    FillGameSettings();
    FillAdjustmentModels();
    if (!buildConfig) return;
    buildConfig->Clear();
    SJsonArray* builds = GetApp().GetProject().GetBuilds();
    // A missing build array skips the loop, and entries that are not objects are passed over.
    for (int i = 0; builds && i < builds->GetCount(); i++)
        if (const SJsonObj* build = ReadObjAt(builds, i))
            buildConfig->AddItem(build->GetString("name").GetText(), -1);
    SortBuildNames();
    const SStringArray names = GetBuildNames();
    // Selects the first name, or passes an empty one when the project has no builds.
    SelectBuildName(names.GetCount() > 0 ? names.GetAt(0) : SString());
}

void PPageProject::MarkModified() {
    if (HasApp()) GetApp().SetModified(true);
}

void PPageProject::OpenLibrarySheet(int sheet) {
    if (!HasApp()) return;
    PShell& app = GetApp();
    // Stale libraries are loaded by a busy task first, which is given the sheet number in wParam;
    // otherwise the sheet is shown at once.
    if (app.GetProject().GetHost().AreLibrariesStale())
        app.RunBusyTask(kTaskLoadLibraries, WPARAM(sheet), 0, nullptr);
    else
        app.ShowSheet(sheet, 0, 0, nullptr);
}

// Notifications.

int64_t PPageProject::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    // A notification without a sender gets id 0.
    const uint32_t id = sender ? sender->id : 0;
    switch (code) {
    case kNotifyKeyDown:
        if (wParam == VK_DELETE && id == kImageThumbId) RemoveImage();
        if (wParam == VK_DELETE && id == kAdjustNamesId) {
            RemoveAdjustment();
            if (window) window->Invalidate();
        }
        break;
    case SGuiButton::kNotifyClicked:
        return OnClicked(id);
    case SGuiButton::kNotifyChecked:
        EditAlphabet(id, sender);
        break;
    case SGuiCombo::kNotifySelection:
        // A combo selection with a zero wParam is ignored, whichever combo sent it.
        if (!wParam) break;
        if (id == kCreditsLangId) {
            ShowCredits();
            if (window) window->Invalidate();
        } else if (id == kFontAlphabetId) {
            ShowAlphabet(GetAlphabetIndex());
        } else if (id == kBuildConfigId) {
            ShowBuildSettings();
            if (window) window->Invalidate();
        }
        break;
    case SGuiCurve::kNotifyChanging:
        if (id == kAdjustHueId || id == kAdjustSatId || id == kAdjustLumId) {
            StoreAdjustmentCurve(sender);
            MarkModified();
        }
        break;
    case SGuiList::kNotifySelection:
        if (id == kFontFaceId) EditAlphabet(id, sender);
        if (id == kFontListId) ShowGameFontPages();
        if (id == kLayoutItemId) FillLayoutSheet();
        if (id == kAdjustNamesId) SelectAdjustment();
        if (id == kAdjustModelsId) SelectPreviewModel();
        break;
    case SGuiList::kNotifyDoubleClick:
        if (id == kAdjustNamesId) RenameAdjustment();
        break;
    case SGuiList::kNotifyValueChanged:
        // wParam carries the edited cell. The result of OnEdited goes back to the list, so a
        // refused value reaches it as -1.
        return wParam ? OnEdited(id, reinterpret_cast<SGuiListSub*>(wParam)) : 0;
    case SGuiTab::kNotifySelected:
        if (id == kTabId && tab) ShowTab(tab->GetTabIndex(tab->selectedId));
        if (id == kFontTabId && fontTab) ShowFontTab(fontTab->GetTabIndex(fontTab->selectedId));
        break;
    case SGuiText::kNotifyChanged:
        OnTextChanged(id, sender);
        break;
    case SGuiThumbnail::kNotifySelected:
        if (id == kFontTextureId) ShowFontTexture();
        if (id == kImageThumbId) UpdateImageButtons();
        break;
    case PGuiVisual::kNotifyBlocksChanged:
        if (id == kVisualId) OnBlocksEdited();
        break;
    default:
        break;
    }
    return 0;
}

int64_t PPageProject::OnClicked(uint32_t controlId) {
    switch (controlId) {
    case kBuildAddId:
        AddBuild();
        break;
    case kBuildRemoveId:
        RemoveBuild();
        break;
    case kBuildDuplicateId:
        DuplicateBuild();
        break;
    case kFontLibraryId:
        OpenLibrarySheet(kSheetFontLibrary);
        break;
    case kImageLibraryId:
        OpenLibrarySheet(kSheetInterfaceLibrary);
        break;
    case kImageReplaceId:
        if (auto* thumbs = dynamic_cast<SGuiThumbnail*>(FindControl(kImageThumbId)))
            ReplaceImage(thumbs->selectedId);
        break;
    case kImageRemoveId:
        RemoveImage();
        break;
    case kImageFolderId:
        if (HasApp()) disk.OpenFolder(GetProjectImageFolder(GetApp().GetProject()).GetText());
        break;
    case kFontCreateId:
        // The font is generated only after a Yes to the question.
        if (HasApp() && GetApp().AskYesNo(kEraseFontQuestion)) GenerateUserFont();
        break;
    case kAdjustResetHueId:
        ResetHueCurve();
        MarkModified();
        break;
    case kAdjustResetSatId:
        ResetSatCurve();
        MarkModified();
        break;
    case kAdjustResetLumId:
        ResetLumCurve();
        MarkModified();
        break;
    case kAdjustAddId:
        AddAdjustment();
        break;
    case kAdjustDelId:
        RemoveAdjustment();
        break;
    default:
        break;
    }
    return 0;
}

// The handler for the sheet decides whether the value is accepted. A refusal returns -1 before
// MarkModified, so it leaves the project's modified state as it was. Palette colors have no
// refusal, and an unknown control returns 0 without marking anything.
int64_t PPageProject::OnEdited(uint32_t controlId, SGuiListSub* cell) {
    bool accepted = true;
    if (controlId == kSettingId)
        accepted = ApplyGameSetting(cell);
    else if (controlId == kBuildPropId)
        accepted = ApplyBuildSetting(cell);
    else if (controlId == kLayoutPropertyId)
        accepted = ApplyLayoutProperty(cell);
    else if (controlId == kAdjustColorId)
        accepted = ApplyAdjustmentProperty(cell);
    else if (controlId == kPaletteId)
        ApplyPaletteColor(cell);
    else
        return 0;
    if (!accepted) return -1;
    MarkModified();
    return 0;
}

void PPageProject::OnTextChanged(uint32_t controlId, SGuiBase* sender) {
    switch (controlId) {
    case kCreditsTextId:
        StoreCredits();
        MarkModified();
        break;
    case kFontSizeId:
    case kFontStrokeId:
    case kFontOffsetId:
        EditAlphabet(controlId, sender);
        break;
    case kFontSpaceId:
    case kFontSpacingId:
    case kFontLineSpacingId: {
        SString text;
        sender->GetText(text);
        // The three spacing fields share this parse, and only the one whose id matches is changed:
        // 12 typed into kFontSpacingId sets fontSpacing to 12 and leaves the other two. All are
        // then saved together, without rendering the alphabet again.
        const int value = ParseInt(text.GetText());
        if (controlId == kFontSpaceId) fontSpace = value;
        if (controlId == kFontSpacingId) fontSpacing = value;
        if (controlId == kFontLineSpacingId) fontLineSpacing = value;
        SaveFontSettings();
        break;
    }
    case kCodeId:
        OnScriptEdited();
        break;
    default:
        break;
    }
}

// Applies one control's value to the font of the chosen alphabet, then renders and saves it.
// Without a chosen alphabet nothing happens. The early returns in the switch skip both the
// rendering and the saving.
void PPageProject::EditAlphabet(uint32_t controlId, SGuiBase* sender) {
    const int alphabet = GetAlphabetIndex();
    if (alphabet < 0 || !sender) return;
    ALPHABET& font = alphabetFonts[alphabet];
    auto* button = dynamic_cast<SGuiButton*>(sender);
    SString text;
    // The face comes from a list, whose text is that of its current row; other controls give their
    // own text. The check box cases use button instead and ignore the text.
    if (auto* list = dynamic_cast<SGuiList*>(sender))
        text = list->GetSubText(list->currentRow, SGuiList::kRoot);
    else
        sender->GetText(text);
    switch (controlId) {
    case kFontActiveId:
        // Latin is always in the font.
        if (alphabet == 0 || !button) return;
        font.included = button->checked;
        break;
    case kFontBoldId:
        if (!button) return;
        font.bold = button->checked;
        break;
    case kFontCapsId:
        if (!button) return;
        font.allCaps = button->checked;
        break;
    case kFontFaceId:
        font.face = text;
        break;
    case kFontSizeId:
        font.size = ParseInt(text.GetText());
        break;
    case kFontStrokeId:
        font.stroke = ParseInt(text.GetText());
        break;
    case kFontOffsetId:
        font.offset = ParseInt(text.GetText());
        break;
    default:
        return;
    }
    // Rendered again after each accepted change, because size, stroke, face and the rest alter the
    // glyph pages.
    RenderAlphabet(alphabet, /*rebuildPages=*/true);
    SaveFontSettings();
}
