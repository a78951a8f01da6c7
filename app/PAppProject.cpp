#include "app/PApp.h"

#include <iterator>

#include "builder/PPageBuild.h"
#include "editors/object/PPageObject.h"
#include "editors/project/PPageProject.h"
#include "gui/controls/SGuiButton.h"
#include "platform/Threads.h"
#include "project/AssetNames.h"
#include "shell/PPageAsset.h"

namespace {

// The order in which the open pages write into the document: the scenario, then
// the asset pages as the project file's readers expect them, then the others.
// Every page kind stands here once, so that a new kind cannot be left unsaved.
constexpr int kFlushOrder[] = {PPage::kScenarioPage, PPage::kScenePage,  PPage::kDialogPage,
                               PPage::kObjectPage,   PPage::kPlayerPage, PPage::kCinematicPage,
                               PPage::kEffectPage,   PPage::kRolePage,   PPage::kProjectPage,
                               PPage::kBuildPage,    PPage::kHelpPage};
static_assert(std::size(kFlushOrder) == PPage::kPageKindCount);

// The order in which the asset editors close and show their previews again.
constexpr int kEditorOrder[] = {kAssetCinematic, kAssetDialog, kAssetEffect, kAssetObject,
                                kAssetPlayer,    kAssetRole,   kAssetScene};

} // namespace

// The project's moments.

void PApp::FlushPages() {
    WritePages(&PPage::Save);
}

void PApp::WritePagesIntoDocument() {
    WritePages(&PPage::WriteIntoDocument);
}

void PApp::WritePages(void (PPage::*write)()) {
    // The pages are the main thread's: a save on another thread writes the document
    // as it stands, and a build saves before its worker starts.
    if (threadId != 0 && GetCurrentThreadId() != threadId) return;
    if (!m_project->IsProjectOpen()) return;
    const bool busy = m_busy->GetTask() != PBusy::kIdle;
    for (int kind : kFlushOrder)
        if (PPage* page = GetPageOfKind(kind); page && page->IsOpen()) (page->*write)();
    // The object page's save may start the object's update: the document is read
    // or written only once the update is in it.
    if (!busy && m_busy->GetTask() != PBusy::kIdle) m_busy->OnEnd();
}

void PApp::OnProjectShown() {
    EnableProjectMenuItems(true);
    if (SGuiCell* toolbar = FindCell(kProjectToolbarCell)) toolbar->SetPage(kToolbarShown);
    for (int kind = 0; kind < kAssetKindCount; kind++)
        RefreshAssetList(kind, /*refreshKeywords=*/false);
    RefreshScriptKeywords();
    if (PPageBuild* page = GetPageBuild()) page->LoadSwitches();
    if (PPageProject* page = GetPageProject()) page->OnProjectOpen();
    SelectPage(PPage::kProjectPage);
    Relayout();
}

void PApp::OnProjectClosing() {
    // The controls the pages point into went with the window, which closed the
    // project before it went: nothing of the pages is left to close.
    if (!handle) return;
    if (PPageBuild* page = GetPageBuild()) page->OnProjectClose();
    CloseAllAssets();
    if (PPageProject* page = GetPageProject()) page->OnProjectClose();
    ClearScenarioView();
}

void PApp::OnProjectClosed() {
    if (!handle) return;
    ClearAssetLists();
    ClearFindResults();
    ClearStatusText();
}

void PApp::OnProjectEnded() {
    if (!handle) return;
    EnableProjectMenuItems(false);
    if (SGuiCell* toolbar = FindCell(kProjectToolbarCell)) toolbar->SetPage(kToolbarHidden);
    // No page is current, so that the next selection always switches.
    currentPage = previousPage = kNoPage;
    LightTabs();
    ShowPageInStack(kNoPage);
}

void PApp::OnAssetAdded(int kind) {
    RefreshAssetList(kind, /*refreshKeywords=*/true);
}

void PApp::OnAssetsAdded() {
    for (int kind = 0; kind < kAssetKindCount; kind++)
        RefreshAssetList(kind, /*refreshKeywords=*/kind == kAssetKindCount - 1);
}

void PApp::OnAssetRenamed(int kind) {
    RefreshAssetList(kind, /*refreshKeywords=*/true);
    // The pages were flushed before the rename: what they still show names the old
    // asset, and the game settings shown again read the renamed script.
    CloseAssetEditors(/*discard=*/true);
}

void PApp::OnAssetDeleted(int kind) {
    RefreshAssetList(kind, /*refreshKeywords=*/true);
}

void PApp::OnGameSettingsChanged() {
    RefreshGameSettings();
}

// Asset editors.

void PApp::OnReferencesRenamed() {
    CloseAssetEditors(/*discard=*/true);
}

bool PApp::CloseAssetEditors(bool discard) {
    if (PPageObject* page = GetPageObject()) page->StopAnimation();
    const bool modified = IsModified();
    // Nothing is saved while the flag is down.
    if (discard) SetModified(false);
    RefreshGameSettings();
    ClearScenarioSelection();
    bool sceneClosed = false;
    for (int kind : kEditorOrder) {
        PPageAsset* page = GetAssetPage(kind);
        if (!page || !page->IsOpen()) continue;
        CloseOpenAsset(kind, *page);
        if (kind == kAssetScene) sceneClosed = true;
    }
    if (discard) SetModified(modified);
    return sceneClosed;
}

void PApp::RefreshAssetPreviews() {
    for (int kind : kEditorOrder)
        if (PPageAsset* page = GetAssetPage(kind)) page->ShowSelectedThumbnail();
}

// Busy tasks.

void PApp::RunBusyTask(int task, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    SetMainStackIndex(kMainBusy);
    m_busy->OnShow(task, wParam, lParam, x);
    Relayout();
}

void PApp::RunBusyTask(int task, uint32_t value, const SStringArray* names) {
    if (task == PBusy::kTaskUpdateObject) {
        const SString name = names ? names->GetString(0) : SString();
        RunBusyTask(task, 0, reinterpret_cast<LPARAM>(name.GetText()), nullptr);
        return;
    }
    RunBusyTask(task, WPARAM(value), reinterpret_cast<LPARAM>(names), nullptr);
}

bool PApp::UpdateObject(const char* name) {
    SJsonObj* asset = name ? GetProject().FindAsset(name) : nullptr;
    return asset && m_pipeline->UpdateObject(asset, /*force=*/true, /*quiet=*/false);
}

void PApp::OnObjectUpdated(const char* name, const char* anim, int direction) {
    if (!name) return;
    PPageObject* page = GetPageObject();
    if (page && page->IsOpen() && page->openName.Equals(name)) page->UpdateViews(anim, direction);
    ReloadSceneImages(name);
    MakeObjectThumbnail(name, GetProject().GetProjectTempFolder().GetText());
}

bool PApp::IsTaskStopping() const {
    return m_busy && m_busy->IsStopRequested();
}

bool PApp::AskAi(const char* instruction, const char* text, SString& reply) {
    return ai.Init() && ai.Ask(instruction, text, reply);
}
