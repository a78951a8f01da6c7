#include "app/PApp.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "app/PEffectSceneRenderer.h"
#include "app/PSheetIde.h"
#include "app/PSheetTerminal.h"
#include "builder/PPageBuild.h"
#include "core/desktop/FileDialogs.h"
#include "core/desktop/FontFamilies.h"
#include "core/text/SStringParser.h"
#include "editors/cinematic/PPageCinematic.h"
#include "editors/dialog/PPageDialog.h"
#include "editors/effect/PPageEffect.h"
#include "editors/help/PPageHelp.h"
#include "editors/library/PSheetLibAsset.h"
#include "editors/library/PSheetLibExporter.h"
#include "editors/library/PSheetLibFont.h"
#include "editors/library/PSheetLibInterface.h"
#include "editors/library/PSheetLibStore.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPagePlayer.h"
#include "editors/object/PSheetImportObject.h"
#include "editors/project/PPageProject.h"
#include "editors/scenario/PSheetSection.h"
#include "editors/script/PSheetInstruction.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/list/SGuiList.h"
#include "library/LIBRARY_INDEX.h"
#include "platform/MessageLoop.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "project/Preferences.h"
#include "shell/EditorIcons.h"
#include "shell/PSheet.h"

namespace {

// The runtime preferences, each naming the version that last built that runtime.
constexpr const char* kWindowsRuntimeValue = "unity_windows";
constexpr const char* kAndroidRuntimeValue = "unity_android";
constexpr const char* kWebRuntimeValue = "unity_web";
// A path holding the separator of the stored list cannot be stored.
constexpr char kRecentSeparator = '|';
// The pages leave in the reverse of the order the editor makes them in.
constexpr int kPagesLastFirst[] = {PPage::kHelpPage,      PPage::kBuildPage,  PPage::kEffectPage,
                                   PPage::kCinematicPage, PPage::kObjectPage, PPage::kDialogPage,
                                   PPage::kPlayerPage,    PPage::kScenePage,  PPage::kRolePage,
                                   PPage::kScenarioPage,  PPage::kProjectPage};
static_assert(std::size(kPagesLastFirst) == PPage::kPageKindCount);

// A path the way the system writes it, for the author's eyes.
SString GetShownPath(const SString& path) {
    SString shown = path;
    shown.ReplaceChar('\\', '/');
    return shown;
}

bool IsCurrentRuntime(const char* preference) {
    return GetSetting(preference, /*compressed=*/false)
               .Compare(PApp::kVersion, /*caseSensitive=*/false) == 0;
}

} // namespace

PApp::PApp()
    : m_question(std::make_unique<PQuestion>()), m_busy(std::make_unique<PBusy>()),
      m_project(std::make_unique<PProjectModel>(static_cast<PProjectHost&>(*this))),
      m_pipeline(
          std::make_unique<PAssetPipeline>(*m_project, static_cast<PAssetHost&>(*this), switches)),
      m_builder(std::make_unique<PBuilder>(*m_project, static_cast<PBuildHost&>(*this), switches)) {
    m_project->SetAssetProvider(this);
    m_project->SetLibraryItems(this);
    BindPage(PPage::kProjectPage, std::make_unique<PPageProject>(m_project->GetVocabulary()));
    BindPage(PPage::kBuildPage, std::make_unique<PPageBuild>(*m_builder));
    BindPage(PPage::kHelpPage, std::make_unique<PPageHelp>());
    BindScenarioPage();
    BindRolePages();
    BindScenePages();
    BindPage(PPage::kObjectPage, std::make_unique<PPageObject>());
    BindPage(PPage::kPlayerPage, std::make_unique<PPagePlayer>());
    BindPage(PPage::kCinematicPage, std::make_unique<PPageCinematic>());
    BindPage(PPage::kEffectPage, std::make_unique<PPageEffect>(m_project->GetVocabulary()));
    BindPage(PPage::kDialogPage, std::make_unique<PPageDialog>());
    BindSheet(PSheetImportObject::kSheetIndex, std::make_unique<PSheetImportObject>());
    BindSheet(kSheetInstruction, std::make_unique<PSheetInstruction>());
    BindSheet(kSheetTerminal, std::make_unique<PSheetTerminal>(*this));
    BindSheet(PSheetSection::kSheetIndex, std::make_unique<PSheetSection>());
    BindSheet(kSheetSettings, std::make_unique<PSheetIde>(*this));
    BindSheet(PSheetLibExporter::kSheetIndex, std::make_unique<PSheetLibExporter>());
    BindSheet(PSheetLibInterface::kSheetIndex, std::make_unique<PSheetLibInterface>());
    for (const PSheetLibAsset::LIBSHEET* kind :
         {&PSheetLibAsset::kObjectSheet, &PSheetLibAsset::kSceneSheet})
        BindSheet(kind->sheetIndex, std::make_unique<PSheetLibAsset>(*kind));
    BindSheet(PSheetLibStore::kSheetIndex, std::make_unique<PSheetLibStore>());
    BindSheet(PSheetLibFont::kSheetIndex, std::make_unique<PSheetLibFont>());
    SetFileDialogNotice([this](const char* text) { ShowMessage(text); });
}

PApp::~PApp() {
    SetFileDialogNotice(nullptr);
    libraryWatcher.Stop();
    // The loader fills an index of its own; it ends before the application goes.
    m_libraryLoader.Wait();
    // The build reads the project and writes to the console: it ends first.
    if (PPageBuild* page = GetPageBuild()) page->StopBuild();
    ai.Release();
    FreeIconSurfaces();
    // The window goes before the pages and sheets its controls reach into; its
    // end is no reason to quit.
    m_destroying = true;
    // The scene views go with the window and release their pictures through
    // their pages: the pages close first.
    CloseSceneRenderers();
    if (handle) platform::DestroyWindow(handle);
    // The busy task's work reads the project: it ends first.
    m_busy.reset();
    m_project.reset();
    for (int sheet = kSheetCount - 1; sheet >= 0; sheet--)
        m_sheets[sheet].reset();
    m_question.reset();
    for (int kind : kPagesLastFirst)
        m_pages[kind].reset();
    m_roleRenderer.reset();
    RemovePrivateFonts(privateFonts);
}

SGuiPage* PApp::GetPage(SGuiCell* pagesCell, int pageIndex) {
    if (pagesCell && pagesCell->id == kPageStackCell) return GetPageOfKind(pageIndex);
    if (pagesCell && pagesCell->id == kMainStackCell && pageIndex == kMainMessage)
        return m_question.get();
    if (pagesCell && pagesCell->id == kMainStackCell && pageIndex == kMainBusy) return m_busy.get();
    if (pagesCell && pagesCell->id == kSheetStackCell && pageIndex >= 0 && pageIndex < kSheetCount)
        return m_sheets[pageIndex].get();
    return nullptr;
}

PSheet* PApp::GetSheet(int sheet) const {
    return sheet >= 0 && sheet < kSheetCount ? m_sheets[sheet].get() : nullptr;
}

void PApp::BindSheet(int sheet, std::unique_ptr<PSheet> object) {
    if (sheet >= 0 && sheet < kSheetCount) m_sheets[sheet] = std::move(object);
}

PPage* PApp::GetPageOfKind(int kind) const {
    return kind >= 0 && kind < PPage::kPageKindCount ? m_pages[kind].get() : nullptr;
}

void PApp::BindPage(int kind, std::unique_ptr<PPage> page) {
    if (kind >= 0 && kind < PPage::kPageKindCount) m_pages[kind] = std::move(page);
}

PPageBuild* PApp::GetPageBuild() const {
    return dynamic_cast<PPageBuild*>(m_pages[PPage::kBuildPage].get());
}

PPageObject* PApp::GetPageObject() const {
    return dynamic_cast<PPageObject*>(m_pages[PPage::kObjectPage].get());
}

PPageProject* PApp::GetPageProject() const {
    return dynamic_cast<PPageProject*>(m_pages[PPage::kProjectPage].get());
}

void PApp::RefreshGameSettings() {
    if (PPageProject* page = GetPageProject()) page->ShowGameSettings();
}

PPageDialog* PApp::GetPageDialog() const {
    return dynamic_cast<PPageDialog*>(m_pages[PPage::kDialogPage].get());
}

void PApp::FindInDialog() {
    if (PPageDialog* page = GetPageDialog()) page->Find();
}

void PApp::FindNextInDialog() {
    if (PPageDialog* page = GetPageDialog()) page->FindNext();
}

void PApp::GoToDialogBoxId() {
    if (PPageDialog* page = GetPageDialog()) page->GoToBoxId();
}

PPagePlayer* PApp::GetPagePlayer() const {
    return dynamic_cast<PPagePlayer*>(m_pages[PPage::kPlayerPage].get());
}

PPageCinematic* PApp::GetPageCinematic() const {
    return dynamic_cast<PPageCinematic*>(m_pages[PPage::kCinematicPage].get());
}

PPageEffect* PApp::GetPageEffect() const {
    return dynamic_cast<PPageEffect*>(m_pages[PPage::kEffectPage].get());
}

PPageHelp* PApp::GetPageHelp() const {
    return dynamic_cast<PPageHelp*>(m_pages[PPage::kHelpPage].get());
}

void PApp::ShowHelpTab(int tab) {
    if (PPageHelp* page = GetPageHelp()) page->ShowTab(tab);
}

SString PApp::GetHelpText(const char* name) {
    PPageHelp* page = GetPageHelp();
    return page ? page->GetHelpText(name) : SString();
}

bool PApp::FindFunction(const char* word) {
    PPageHelp* page = GetPageHelp();
    return page && page->FindFunction(word);
}

void PApp::LoadStartupResources(bool headless) {
    m_headless = headless;
    resetPreferences = buildRunning = false;
    librariesNeedReload = true;
    LoadIconSurfaces(&gpu, /*load=*/!headless);
    m_project->LoadBuiltInLanguages();
    searchText = SString();
    SetLogView(nullptr);
    clockTick = clockStep = clockTime = 0;
    windowsRuntimeCurrent = IsCurrentRuntime(kWindowsRuntimeValue);
    androidRuntimeCurrent = IsCurrentRuntime(kAndroidRuntimeValue);
    webRuntimeCurrent = IsCurrentRuntime(kWebRuntimeValue);
}

void PApp::RecordRuntimeVersion(int runtime) {
    switch (runtime) {
    case kWindowsRuntime:
        SetSetting(kWindowsRuntimeValue, kVersion, /*compressed=*/false);
        windowsRuntimeCurrent = true;
        break;
    case kAndroidRuntime:
        SetSetting(kAndroidRuntimeValue, kVersion, /*compressed=*/false);
        androidRuntimeCurrent = true;
        break;
    case kWebRuntime:
        SetSetting(kWebRuntimeValue, kVersion, /*compressed=*/false);
        webRuntimeCurrent = true;
        break;
    default:
        break;
    }
}

void PApp::SetModified(bool flag) {
    m_project->SetModified(flag);
}

void PApp::OnModifiedChanged(bool modified) {
    // A worker's save or change hands the flag to the main thread, which owns the window.
    if (handle && platform::GetWindowThreadId(handle) != GetCurrentThreadId()) {
        {
            CRITICAL_LOCK::Guard guard(applicationLock);
            m_modifiedPending = true;
        }
        platform::PostMessageOnce(handle, WM_HANDOVER, 0, 0);
        return;
    }
    ShowModified(modified);
}

void PApp::ShowModified(bool modified) {
    if (modified == SGui::modified) return;
    if (SGuiButton* save = FindToolbarButton(kCommandSave)) save->Enable(modified);
    SGui::SetModified(modified);
    Invalidate();
}

void PApp::OpenWebSite(const char* address) {
    if (!address || !*address) return;
    // Nobody would see a browser the headless build opened.
    if (m_headless) {
        std::fprintf(stderr, "See %s\n", address);
        return;
    }
    SDisk::ShellRun(address, nullptr, /*wait=*/false, /*startInFolder=*/false, kShowNormal, "open");
}

void PApp::UpdateTitle() {
    SString title(kProductName);
    title += " \x97 ";
    title += kVersion;
    title += " PREVIEW";
    if (m_project->IsProjectOpen()) {
        title += "\t";
        title += GetShownPath(m_project->GetProjectFilePath().GetFullPath());
    }
    if (!title.Equals(caption.GetText())) SetCaption(title.GetText());
}

void PApp::AddRecentProject(const char* path) {
    if (!path || !*path || std::strchr(path, kRecentSeparator)) return;
    const int at = recentProjects.Find(path);
    if (at >= 0)
        recentProjects.MoveToFront(at);
    else
        recentProjects.Add(path, 0);
    ShowRecentProjects();
    SaveRecentProjects();
}

void PApp::LoadRecentProjects() {
    recentProjects.DeleteAll();
    SStringParser stored(GetSetting("recent", /*compressed=*/true));
    SStringArray paths;
    stored.Split(SString(kRecentSeparator), 0, &paths);
    for (int i = 0; i < paths.GetCount(); i++)
        if (!paths.GetAt(i).IsEmpty()) recentProjects.Add(paths.GetAt(i).GetText());
    ShowRecentProjects();
}

void PApp::SaveRecentProjects() {
    const SString joined = recentProjects.Join(SString(kRecentSeparator).GetText());
    SetSetting("recent", joined.GetText(), /*compressed=*/true);
}

void PApp::RemoveRecentProject(const char* path) {
    recentProjects.Remove(path);
    SaveRecentProjects();
}

void PApp::ShowRecentProjects() {
    auto* list = dynamic_cast<SGuiList*>(FindFrameControl(kRecentListId));
    if (!list) return;
    list->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    // Shown the way the system writes paths; the row's key keeps the program's form.
    for (int i = 0; i < recentProjects.GetCount(); i++) {
        const SString& path = recentProjects.GetAt(i);
        const ID row = list->AddTextItem(GetShownPath(path).GetText(), SGuiList::kRoot,
                                         SGuiList::kLast, SGuiList::kRoot);
        list->SetSubKey(row, path.GetText(), SGuiList::kRoot);
    }
    list->Invalidate();
}
