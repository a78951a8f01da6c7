#include <charconv>
#include <cstring>
#include <iterator>

#include "app/AssetListSelection.h"
#include "app/PApp.h"
#include "assets/FrameFiles.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "editors/object/PPageObject.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "project/AssetNames.h"
#include "project/NameConverters.h"
#include "shell/EditorIcons.h"
#include "shell/PPageAsset.h"

namespace {

// The asset kinds' navigators: list, filter input and preview, and the letters
// that name their assets.
struct NAVIGATOR {
    uint32_t listId;
    uint32_t inputId;
    uint32_t previewId;
};

constexpr NAVIGATOR kNavigators[] = {
    {228, 231, 229}, {360, 91, 361},  {335, 298, 351}, {273, 271, 280},
    {173, 172, 255}, {354, 353, 355}, {358, 357, 359},
};
static_assert(std::size(kNavigators) == kAssetKindCount);
constexpr char kKindLetters[] = "RSDOPCE";
// The asset kinds' own stacks are cells 2 to 8: the page without an asset, the editor.
constexpr int kFirstAssetStackCell = 2;
constexpr int kAssetStackEmpty = 0;
constexpr int kAssetStackEditor = 1;
// Page kinds of asset kinds start after the project and scenario pages.
constexpr int kFirstAssetPage = PPage::kRolePage;
constexpr int kFixTask = 0;

// A decimal box id of the whole text that fits; 0 otherwise.
int ParseBoxId(const char* text) {
    const char* end = text + std::strlen(text);
    int id = 0;
    const auto [stop, error] = std::from_chars(text, end, id);
    return error == std::errc() && stop == end && id > 0 ? id : 0;
}

} // namespace

PPageAsset* PApp::GetAssetPage(int kind) const {
    if (kind < 0 || kind >= kAssetKindCount) return nullptr;
    return dynamic_cast<PPageAsset*>(GetPageOfKind(kind + kFirstAssetPage));
}

SGuiList* PApp::GetAssetListControl(int kind) const {
    if (kind < 0 || kind >= kAssetKindCount) return nullptr;
    return dynamic_cast<SGuiList*>(FindFrameControl(kNavigators[kind].listId));
}

void PApp::SelectPage(int kind) {
    // A tab clicked lights itself: the lights follow the page actually shown.
    if (GetPageOfKind(kind) && kind != currentPage) {
        if (currentPage == PPage::kEffectPage) RefreshScenePreviews();
        previousPage = currentPage;
        currentPage = kind;
        ShowPageInStack(kind);
        if (kind == PPage::kObjectPage)
            if (PPageObject* page = GetPageObject())
                page->ReloadPreview(/*refreshProperties=*/true);
    }
    LightTabs();
}

void PApp::LightTabs() {
    for (int tab = 0; tab < PPage::kPageKindCount; tab++)
        if (m_tabs[tab]) m_tabs[tab]->SetChecked(tab == currentPage, /*notify=*/false);
}

void PApp::EnableTabs(bool on) {
    for (int tab = 0; tab < PPage::kPageKindCount; tab++)
        if (m_tabs[tab]) m_tabs[tab]->Enable(on && GetPageOfKind(tab));
}

void PApp::ShowPageInStack(int index) {
    if (SGuiCell* pages = FindCell(kPageStackCell)) pages->SetPage(index);
    if (SGuiCell* toolbar = FindCell(kScenarioToolbarCell))
        toolbar->SetPage(index == PPage::kScenarioPage ? kToolbarShown : kToolbarHidden);
    Relayout();
}

void PApp::GoToScenarioBox(const char* text) {
    if (!text) return;
    const int id = IsBoxReference(text) ? FindScenarioBox(text) : ParseBoxId(text);
    if (id == 0 || !SelectScenarioBox(id)) return;
    SelectPage(PPage::kScenarioPage);
    ExpandScenarioScript();
}

void PApp::OpenAsset(const char* name) {
    OpenAsset(name, nullptr, nullptr, /*force=*/false);
}

bool PApp::OpenAsset(const char* name, const char* place, const FINDCODE_RESULT* result,
                     bool force) {
    PPageAsset* page = ShowAssetOnPage(name, force);
    if (!page) return false;
    page->SelectOpenRow();
    if (result)
        page->ShowFindResult(result);
    else if (place && GetAssetKindOfName(name) == kAssetDialog)
        page->ShowPlace(place);
    return true;
}

void PApp::OpenNewAsset(const char* name) {
    PPageAsset* page = ShowAssetOnPage(name, /*force=*/false);
    SaveProject();
    if (page) page->SelectOpenRow();
}

PPageAsset* PApp::ShowAssetOnPage(const char* name, bool force) {
    const int kind = GetAssetKindOfName(name);
    SJsonObj* json = kind >= 0 ? GetProject().FindAsset(name) : nullptr;
    PPageAsset* page = GetAssetPage(kind);
    if (!json || !page) return nullptr;
    if (!page->openName.Equals(name) || force) {
        if (page->IsOpen()) CloseOpenAsset(kind, *page);
        page->openName = name;
        if (!page->Load(json)) {
            page->openName = SString();
            return nullptr;
        }
        const SJsonValue* sid = SJsonItem::AsValue(json->Get("sid"));
        page->sid = sid && sid->GetType() == SJsonValue::TypeInt ? json->GetInt("sid") : 0;
        SetAssetStack(kind, kAssetStackEditor);
        SelectPage(kind + kFirstAssetPage);
        page->Reload();
    } else {
        SelectPage(kind + kFirstAssetPage);
    }
    return page;
}

void PApp::CloseAsset(const char* name) {
    const int kind = GetAssetKindOfName(name);
    PPageAsset* page = GetAssetPage(kind);
    if (page && page->IsOpen() && page->openName.Equals(name)) CloseOpenAsset(kind, *page);
}

void PApp::CloseOpenAsset(int kind, PPageAsset& page) {
    if (IsModified()) page.Save();
    page.Close();
    SetAssetStack(kind, kAssetStackEmpty);
}

void PApp::SetAssetStack(int kind, int index) {
    if (SGuiCell* stack = FindCell(kFirstAssetStackCell + kind)) stack->SetPage(index);
    Relayout();
}

void PApp::CloseAllAssets() {
    for (int kind = 0; kind < kAssetKindCount; kind++)
        if (PPageAsset* page = GetAssetPage(kind); page && page->IsOpen())
            CloseOpenAsset(kind, *page);
}

void PApp::ClearAssetLists() {
    for (int kind = 0; kind < kAssetKindCount; kind++) {
        if (SGuiList* list = GetAssetListControl(kind))
            list->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
        if (SGuiBase* input = FindFrameControl(kNavigators[kind].inputId)) input->Enable(false);
        if (SGuiBase* preview = FindFrameControl(kNavigators[kind].previewId))
            preview->SetSurface(GetEditorIcon(PPageAsset::kNoPreviewIcon));
    }
}

void PApp::RefreshAssetList(int kind, bool refreshKeywords) {
    if (SGuiList* list = GetAssetListControl(kind)) {
        const AssetListSelection selection(*list);
        list->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
        SStringArray names;
        const char letters[] = {kKindLetters[kind], 0};
        GetProject().ListAssets(names, letters, /*unique=*/false);
        for (int i = 0; i < names.GetCount(); i++)
            list->AddTextItem(names.GetAt(i).GetText(), SGuiList::kRoot, SGuiList::kLast,
                              SGuiList::kRoot);
        selection.Restore(*list);
        if (SGuiBase* input = FindFrameControl(kNavigators[kind].inputId)) input->Enable(true);
    }
    if (refreshKeywords) RefreshScriptKeywords();
}

void PApp::RefreshAssetThumbnail(const char* name) {
    PPageAsset* page = GetAssetPage(GetAssetKindOfName(name));
    if (!page || page->GetSelectionCount() != 1) return;
    if (!page->GetSelectedNames().GetFirst().Equals(name)) return;
    page->ShowSelectedThumbnail();
    Invalidate();
}

bool PApp::GetAssetThumbnailFile(const char* name, SString* path) {
    return ::GetAssetThumbnailFile(*m_pipeline, name, path);
}

bool PApp::HasAssetThumbnailFile(const char* name) {
    SString path;
    return ::FindAssetThumbnailFile(GetProject(), name, &path);
}

bool PApp::RunFixProject(int flags, const SStringArray* names) {
    if (!GetProject().IsProjectOpen() || (names && names->GetCount() == 0)) return false;
    RunBusyTask(kFixTask, WPARAM(flags), reinterpret_cast<LPARAM>(names), nullptr);
    return true;
}

bool PApp::SwitchSceneAndRole() {
    const PPageAsset* roles = GetAssetPage(kAssetRole);
    const PPageAsset* scenes = GetAssetPage(kAssetScene);
    const bool roleOpen = roles && roles->IsOpen();
    const bool sceneOpen = scenes && scenes->IsOpen();
    auto sceneOfRole = [&] { return GetProject().GetRoleScene(roles->openName.GetText()); };
    auto roleOfScene = [&] {
        return scenes->openJson ? scenes->openJson->GetObj("scene")->GetString("role") : SString();
    };
    SString target;
    if (currentPage == PPage::kRolePage && roleOpen)
        target = sceneOfRole();
    else if (currentPage == PPage::kScenePage && sceneOpen)
        target = roleOfScene();
    else if (currentPage != PPage::kRolePage && currentPage != PPage::kScenePage && roleOpen)
        target = sceneOfRole();
    else if (currentPage != PPage::kRolePage && currentPage != PPage::kScenePage && sceneOpen)
        target = roleOfScene();
    else
        return false;
    return OpenAsset(target.GetText(), nullptr, nullptr, /*force=*/false);
}
