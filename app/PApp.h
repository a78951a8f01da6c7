#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/Forward.h"
#include "app/PBuildQuestion.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "core/containers/SHash32.h"
#include "core/desktop/SRegistry.h"
#include "core/disk/SDisk.h"
#include "core/disk/SObserver.h"
#include "core/text/SStringArray.h"
#include "core/threads/CRITICAL_LOCK.h"
#include "core/threads/SThread.h"
#include "editors/library/Forward.h"
#include "editors/role/PPageRole.h"
#include "editors/scene/PPageScene.h"
#include "graphics/Forward.h"
#include "gui/Forward.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiMenu.h"
#include "library/Forward.h"
#include "project/PAssetProvider.h"
#include "project/PLibraryItems.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"
#include "script/FINDCODE.h"
#include "shell/PAi.h"
#include "shell/PBusy.h"
#include "shell/PPage.h"
#include "shell/PQuestion.h"
#include "shell/PSheet.h"
#include "shell/PShell.h"
#include "texts/PTextsHost.h"

// The editor: the main window, owning the project model and every page, sheet and
// service of the shell for the whole run, and wiring them: it is the shell the
// pages see and the host the project model tells. The main window's layout is the
// program's BINARY resource 200; loading it runs the create and post-create steps.
// Made and used on the main thread; workers reach it through SetProgressText,
// SetStatusText, Log and the task-done message only.
class PApp : public SGui,
             public PShell,
             public PProjectHost,
             public PAssetProvider,
             public PAssetHost,
             public PBuildHost,
             public PLibraryItems,
             public PTextsHost {
public:
    // The product's name and version as the title shows them.
    static constexpr const char* kProductName = "VarnokStudio";
    static constexpr const char* kVersion = "2.0.21";
    // Layout cells.
    static constexpr int kPageStackCell = 1;
    static constexpr int kMessageStackCell = 23;
    static constexpr int kMainStackCell = 26;
    static constexpr int kSheetStackCell = 27;
    static constexpr int kFindPanelCell = 29;
    // Pages of the main stack, and rows of the message stack.
    static constexpr int kMainPages = 0;
    static constexpr int kMainSheet = 1;
    static constexpr int kMainBusy = 2;
    static constexpr int kMainMessage = 3;
    static constexpr int kRowOk = 0;
    static constexpr int kRowYesNo = 1;
    static constexpr int kRowYesNoCancel = 2;
    // Controls of the frame.
    static constexpr uint32_t kSaveId = 372;
    static constexpr uint32_t kStatusId = 426;
    static constexpr uint32_t kSheetCaptionId = 478;
    static constexpr uint32_t kBusyTitleId = 550;
    static constexpr uint32_t kProgressTextId = 551;
    // Commands of the menus and push buttons: the find button, the save button,
    // the menu items and the first of the new-asset popup's seven.
    static constexpr uint32_t kCommandFind = 1001;
    static constexpr uint32_t kCommandNewBox = 1002;
    static constexpr uint32_t kCommandResolved = 1003;
    static constexpr uint32_t kCommandMagnify = 1004;
    static constexpr uint32_t kCommandStartBox = 1005;
    static constexpr uint32_t kCommandLastError = 1006;
    static constexpr uint32_t kCommandSave = 1007;
    static constexpr uint32_t kCommandExploreFolder = 1008;
    static constexpr uint32_t kCommandNewAssetMenu = 1009;
    static constexpr uint32_t kCommandLiveScene = 1010;
    static constexpr uint32_t kCommandLiveGame = 1011;
    static constexpr uint32_t kCommandDebugGame = 1012;
    static constexpr uint32_t kCommandReleaseGame = 1013;
    static constexpr uint32_t kCommandWebGame = 1014;
    static constexpr uint32_t kCommandPreview = 1015;
    static constexpr uint32_t kCommandRealTime = 1016;
    static constexpr uint32_t kCommandAssisted = 1017;
    static constexpr uint32_t kCommandLibrary = 1018;
    static constexpr uint32_t kCommandSettings = 1019;
    static constexpr uint32_t kCommandSaveProject = 1020;
    static constexpr uint32_t kCommandCloseProject = 1021;
    static constexpr uint32_t kCommandFixProject = 1022;
    static constexpr uint32_t kCommandTerminal = 1023;
    static constexpr uint32_t kCommandExportLibrary = 1024;
    static constexpr uint32_t kCommandExit = 1025;
    static constexpr uint32_t kCommandPuzzleStats = 1026;
    static constexpr uint32_t kCommandCheckConnections = 1027;
    static constexpr uint32_t kCommandExportScenario = 1028;
    static constexpr uint32_t kCommandExportHtml = 1029;
    static constexpr uint32_t kCommandExportCsv = 1030;
    static constexpr uint32_t kCommandImportCsv = 1031;
    static constexpr uint32_t kCommandPurgeLanguages = 1032;
    static constexpr uint32_t kCommandToTildeText = 1033;
    static constexpr uint32_t kCommandToUnicode = 1034;
    static constexpr uint32_t kCommandEditScenes = 1035;
    static constexpr uint32_t kCommandImportImages = 1036;
    static constexpr uint32_t kCommandNewAsset = 2000;
    // The menu bar, its four submenus, and controls the commands read.
    static constexpr uint32_t kMenuBarId = 66;
    static constexpr int kSubmenuCount = 4;
    static constexpr uint32_t kSearchInputId = 418;
    static constexpr uint32_t kSearchEnterId = 393;
    static constexpr uint32_t kSearchListId = 383;
    static constexpr uint32_t kSearchResultId = 394;
    static constexpr uint32_t kRecentListId = 391;
    static constexpr uint32_t kHomeNewId = 386;
    static constexpr uint32_t kHomeOpenId = 387;
    static constexpr uint32_t kHomeExampleId = 200;
    static constexpr uint32_t kExamplePointAndClickId = 186;
    static constexpr uint32_t kExampleStoryId = 188;
    static constexpr uint32_t kExampleEscapeId = 189;
    static constexpr uint32_t kMagnifyId = 108;
    static constexpr uint32_t kNewAssetId = 41;
    static constexpr uint32_t kPreviewId = 366;
    static constexpr uint32_t kRealTimeId = 346;
    static constexpr uint32_t kVisualId = 197;
    // The page tabs, by page kind.
    static constexpr uint32_t kTabIds[PPage::kPageKindCount] = {397, 399, 402, 405, 410, 412,
                                                                414, 420, 421, 424, 425};
    // Stacks: the project toolbar and the scenario toolbar, each shown on its first page.
    static constexpr int kProjectToolbarCell = 22;
    static constexpr int kScenarioToolbarCell = 21;
    static constexpr int kToolbarShown = 0;
    static constexpr int kToolbarHidden = 1;
    // Follows the file a command could not write.
    static constexpr const char* kNotWrittenText =
        " could not be written; check that its folder can be written and the disk has room.";
    // Sheets and pages.
    static constexpr int kSheetCount = 14;
    static constexpr int kSheetInstruction = 4;
    static constexpr int kSheetTerminal = 11;
    static constexpr int kSheetSettings = 13;
    static constexpr int kNoPage = 11;
    // Sub-codes of the task-done message, its first parameter.
    static constexpr WPARAM kTaskBusyEnded = 1;
    static constexpr WPARAM kTaskGoToBox = 2;
    static constexpr WPARAM kTaskShowScript = 3;
    static constexpr WPARAM kTaskPageFilesChanged = 4;
    static constexpr WPARAM kTaskLibraryChanged = 5;
    static constexpr WPARAM kTaskWatchFailed = PPage::kTaskWatchFailed;
    // The animation clock: its window timer and the longest step it takes.
    static constexpr uintptr_t kClockTimer = 12;
    static constexpr uint32_t kClockPeriod = 20;
    static constexpr uint32_t kMaxClockStep = 100;
    static constexpr uint32_t kMillisecondsPerSecond = 1000;
    // The main window's placement value.
    static constexpr const char* kPlacementName = "gui";
    // The show command of a program the shell starts.
    static constexpr int kShowNormal = 1;

    PApp();
    ~PApp() override;

    // Start-up. LoadStartupResources runs once when the main layout has loaded:
    // icons (none decoded headless), languages and interface texts, runtime states.
    void LoadStartupResources(bool headless);
    // The project's languages.
    const SArray<LANGUAGE*>& GetArrayMember() const { return m_project->GetProjectLanguages(); }
    bool IsHeadless() const { return m_headless; }

    // The project and the window.
    PProjectModel& GetProject() override { return *m_project; }
    // The asset pipeline's work; the stills' flag of the model is not needed.
    bool PackTextures(SJsonObj* asset, int scalePercent, bool quiet) {
        return m_pipeline->PackTextures(asset, scalePercent, quiet);
    }
    bool UpdateObject(SJsonObj* asset, bool force, bool quiet) override {
        return m_pipeline->UpdateObject(asset, force, quiet);
    }
    void MakeThumbnail(const char* name, const char* folder) override {
        m_pipeline->MakeThumbnail(name, folder);
    }
    // Busy tasks 1 and 2: the named object rebuilt from its frames, the busy page
    // showing the progress.
    bool UpdateObject(const char* name) override;
    // The end of busy task 2: the object page shows the animation and direction
    // again, the scene page and the thumbnail take the new frames.
    void OnObjectUpdated(const char* name, const char* anim, int direction) override;
    bool MakeObjectThumbnail(const char* name, const char* folder) override {
        return m_pipeline->MakeObjectThumbnail(name, folder);
    }
    bool MakePlayerThumbnail(const char* name, const char* folder) override {
        return m_pipeline->MakePlayerThumbnail(name, folder);
    }
    void PackStills(SJsonObj* scene, bool) override { m_pipeline->PackStills(scene); }
    // The release build's PNG repair, over the assets of the last fix task or
    // the whole project.
    void ConvertPngFiles(PBusy& busy) { m_pipeline->ConvertPngFiles(busy.GetAssetNames()); }
    // Roles and scenes are rendered by their pages on the main thread; on any
    // other thread the old picture goes, so that it is made again on demand.
    bool MakeRoleThumbnail(const char* name, const char* folder) override;
    bool MakeSceneThumbnail(const char* name, const char* folder) override;
    // From any thread: the main thread refreshes the pictures of the object.
    void UpdateSpeakerThumbnail(const char* name) override;
    // The open-file dialog over the main window, several files allowed, titled for
    // the image import, the one command that asks the host for files.
    SStringArray AskOpenFiles(const char* filter) override;
    // Side sheet 1 with the files.
    void ShowImportSheet(const SStringArray& files) override;
    // Asks for nothing and shows nothing while the program has no import sheet.
    void ImportImages(const SStringArray* paths) override;
    bool ImportScenesFromFolder(const char* folder) override {
        return m_pipeline->ImportScenesFromFolder(folder);
    }
    void PlayProjectSound(const char* path) override { m_pipeline->PlayProjectSound(audio, path); }
    // The build: the builder's work, forwarded.
    bool IsBuildAborted() override { return m_builder->IsBuildAborted(); }
    bool BuildScene(SJsonObj& scene, SMem& item, SMem& graphics, int flags) override {
        return m_builder->BuildScene(scene, item, graphics, flags);
    }
    bool BuildObject(SJsonObj& asset, SMem& game, SMem& graphics, int flags) override {
        return m_builder->BuildObject(asset, game, graphics, flags);
    }
    bool BuildPlayer(SJsonObj& asset, SMem& game, SMem& graphics, int flags) override {
        return m_builder->BuildPlayer(asset, game, graphics, flags);
    }
    void AbortBuild() { m_builder->AbortBuild(); }
    bool BuildGame(const std::vector<SJsonObj*>& jobs, int flags, const char* startItem,
                   SGuiText* console) {
        return m_builder->BuildGame(jobs, flags, startItem, console);
    }
    bool BuildGameData(const BUILD_PARAMS& params) { return m_builder->BuildGameData(params); }
    bool PackageWindows(const BUILD_PARAMS& params, const SJsonObj& job, int index, bool live) {
        return m_builder->PackageWindows(params, job, index, live);
    }
    bool CopySongs(const char* to, const char* ext) { return m_builder->CopySongs(to, ext); }
    bool CopyVideos(const char* to, const char* ext) { return m_builder->CopyVideos(to, ext); }
    bool CopyVoices(const char* to, const char* ext) { return m_builder->CopyVoices(to, ext); }
    bool WriteItemTexts(SStream& stream, const SJsonObj* texts) {
        return m_builder->WriteItemTexts(stream, texts);
    }
    bool WriteGameText(SStream& stream, const char* text, LANGUAGE& language) {
        return m_builder->WriteGameText(stream, text, language);
    }
    int AddUsedChar(LANGUAGE& language, const char16_t* text, int length) {
        return m_builder->AddUsedChar(language, text, length);
    }
    PBuilder& GetBuilder() { return *m_builder; }
    PPageBuild* GetPageBuild() const override;
    PPageObject* GetPageObject() const override;
    PPageDialog* GetPageDialog() const override;
    PPageProject* GetPageProject() const override;
    void RefreshGameSettings() override;
    // The dialog page's search, next hit and box by id, forwarded.
    void FindInDialog() override;
    void FindNextInDialog() override;
    void GoToDialogBoxId() override;
    PPagePlayer* GetPagePlayer() const override;
    PPageCinematic* GetPageCinematic() const override;
    PPageEffect* GetPageEffect() const override;
    // The play commands, the builder's.
    void ChooseSceneAndPlay(SGuiBase*) override { m_builder->ChooseSceneAndPlay(); }
    void PlayFromScene(const char* scene) override { m_builder->PlayFromScene(scene); }
    void PlayQuick() override { m_builder->PlayQuick(); }
    void BuildAndPlay() override { m_builder->BuildAndPlay(); }
    void PlayWebBuild() override { m_builder->PlayWebBuild(); }
    // What the live link colours and the play commands ask (app/PAppPlay.cpp).
    uint64_t GetLiveLinkPort() override { return m_builder->GetLiveLinkPort(); }
    SGraphBoard* GetLiveScenarioBoard() override;
    SGraphBoard* GetLiveRoleBoard() override;
    int GetLiveRoleSid() override;
    SString GetOpenSceneUid() override;
    void ReplayLiveLink() override;
    // The modal list of the scenes, titled with the product's name.
    bool ChooseScene(const SStringArray& scenes, SString& chosen) override;
    PPageRole* GetPageRole() const override;
    // The scene page, and what the toolbar's switches and the clock ask of it
    // (app/PAppScene.cpp).
    PPageScene* GetPageScene() const override;
    bool IsPreviewOn() const override;
    bool IsRealTimeOn() const override;
    void SetRealTimeOn(bool on) override;
    bool IsBlockViewOn() const override;
    // The object page asks for the open scene's placements and pictures.
    bool IsSceneOpen(const char* scene) const override;
    void ShiftOpenSceneObject(const char* object, int dx, int dy) override;
    void ReloadSceneImages(const char* object) override;
    void ReloadAnimatedItems() override;
    void OnPreviewSwitched(bool on) override;
    void ReloadEffectPreviews() override;
    void RefreshScenePreviews() override;
    // A hidden scene page (0 thumbnails, 1 effect previews), made ready on first
    // use; null for another number.
    PPageScene* GetSceneRenderer(int instance);
    // For the script aids: the role page's linked scene, while the page is current
    // with a role open that has one.
    bool GetCurrentRoleScene(SString& scene) const override;
    void SetBuilding(bool building) override;
    // The build's questions: the runtimes this version built, the PNG repair.
    bool IsRuntimeCurrent(int runtime) override;
    void RecordRuntimeVersion(int runtime) override;
    void SolidifyPngFiles() override;
    // From the build thread: the scenario page brings the box up on the main thread.
    void ShowFailedBox(int boxId) override;
    // From the build thread: the author's Yes on the main thread; No when nobody can
    // answer (headless) or the build is aborted before the answer.
    bool ConfirmAfterBuildCommand(const char* command) override;
    SGui& GetMainWindow() override { return *this; }
    void SetModified(bool flag) override;
    bool IsModified() const override { return m_project->IsModified(); }
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SGuiPage* GetPage(SGuiCell* pagesCell, int pageIndex) override;
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void Invalidate() override { SGui::Invalidate(); }

    // Messages and questions on the message page; each waits for its answer in a
    // nested message loop. Without a window to ask in (the headless build) a
    // message goes to standard error and every question answers No, or Cancel.
    void ShowMessage(const char* text) override;
    bool AskYesNo(const char* text) override;
    // "Do you want to save your project?": 1 Yes, 2 No, -1 Cancel, 0 when the
    // program quit meanwhile.
    int AskSaveProject() override;
    // Before the project closes: asks to save a modified one and saves on Yes; false
    // on Cancel, or when the save fails (the author is told).
    bool OfferToSave() override;
    // "Are you sure to delete <what>?" and the extra text.
    bool ConfirmDelete(const char* what, const char* extra = nullptr) override;
    bool IsMessageShown() const override;

    // Side sheets in the sheet stack, with the OK and Cancel bar; the project model
    // shows one without inputs (the library's, for a new scene or object).
    void ShowSheet(int sheet, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    void ShowSheet(int sheet) override { ShowSheet(sheet, 0, 0, nullptr); }
    // False when no sheet shows, its button is off or the sheet refuses; Enter
    // (fromKeyboard) closes only a sheet with an OK button.
    bool OkSheet(bool fromKeyboard) override;
    bool CancelSheet() override;
    void CloseSheet() override;
    void ShowSheetView() override;
    PSheet* GetSheet(int sheet) const override;
    // The sheet object of a page of the sheet stack, owned from here on; null
    // leaves the page without one.
    void BindSheet(int sheet, std::unique_ptr<PSheet> object);
    // The page of a kind, when bound; null otherwise. Binding owns the page.
    PPage* GetPageOfKind(int kind) const override;
    void BindPage(int kind, std::unique_ptr<PPage> page);
    // The help page and what it serves: its tabs, the syntax line of a function and
    // the entry that documents a script word.
    PPageHelp* GetPageHelp() const override;
    void ShowHelpTab(int tab) override;
    SString GetHelpText(const char* name) override;
    bool FindFunction(const char* word) override;
    // The message page.
    PQuestion& GetQuestion() { return *m_question; }

    // From any thread: the busy page's progress line, the status line, and a line
    // of the running build's log (dropped without a log view). The texts are handed
    // to the main thread, which shows them at its next repaint.
    void SetProgressText(const char* text) override;
    void SetStatusText(const char* text) override;
    void Log(const char* text) override;
    // The build sets its console for its duration; null ends it.
    void SetLogView(SGuiText* view) override;

    // The status line shows the help line of a script function; an empty name empties it.
    void SetFunctionHint(const char* name) override;
    // Empties the status line, with any text a worker handed over for it.
    void ClearStatusText();
    // The title: product, version, and a TAB and the project file while one is open.
    void UpdateTitle() override;
    void SetTip(const char* text) override { SGui::SetTip(text); }
    // Toolbar buttons by command: the layout's control of the id gets the command,
    // the icon and the state; a command keeps the first button given for it.
    void AddToolbarButton(uint32_t controlId, uint32_t command, int iconId, bool enabled);
    SGuiButton* FindToolbarButton(uint32_t command) const;

    // Commands. RunCommand answers -1 for Exit, else 0; the key map answers
    // whether the key did something.
    int64_t RunCommand(uint32_t command, SGuiBase* sender);
    // Whether the program has what a command needs: the sheet it shows, the page it
    // opens, the subsystem that does its work. A command without is grey (a button
    // keeps its tooltip) and neither its item, its button nor its key does anything.
    virtual bool IsCommandAvailable(uint32_t command) const;
    bool RunKey(int virtualKey, uint32_t modifiers);
    // The menu items that need a project, on or off; a command not available stays off.
    void EnableProjectMenuItems(bool flag);
    // The submenu holding a command, and the new-asset popup.
    SGuiMenu* GetSubmenuOf(uint32_t command);
    SGuiMenu& GetNewAssetMenu() { return m_newAssetMenu; }
    // Saves an open project; a failure is told.
    bool SaveProject() override;
    // The start page: a sample below the program's folder, and a new project asked
    // for by name and parent folder.
    bool OpenSample(const char* relativePath);
    void CreateNewProject();

    // Recent projects, most recent first, compared without regard to case.
    void LoadRecentProjects();
    void SaveRecentProjects();
    // Takes every entry equal to the path out, and stores the list.
    void RemoveRecentProject(const char* path);

    // The animation clock advances to now, at most kMaxClockStep at once; the
    // effect page's preview moves with it while that page is current.
    void StepClock(uint32_t now);

    // Pages and navigation. The asset page and navigator list of an asset kind;
    // SelectPage shows a page that exists and checks its tab alone.
    PPageAsset* GetAssetPage(int kind) const;
    SGuiList* GetAssetListControl(int kind) const;
    void SelectPage(int kind) override;
    void SelectPreviousPage() override { SelectPage(previousPage); }
    // "#" and a box name, or a box id in decimal digits; anything else selects nothing.
    void GoToScenarioBox(const char* text) override;
    // The scenario page and what the commands, the build and the script aids ask
    // of it (app/PAppScenario.cpp).
    PPageScenario* GetPageScenario() const override;
    void ShowNewBoxMenu() override;
    void ToggleBoxResolved() override;
    void SetScenarioFitMode(bool on) override;
    void GoToStartBox() override;
    void GoToLastError() override;
    void RefreshPuzzleStats() override;
    void CheckConnections() override;
    int FindScenarioBox(const char* name) override;
    bool SelectScenarioBox(int id) override;
    void ExpandScenarioScript() override;
    void ClearScenarioSelection() override;
    void SwitchScriptViews(bool toBlocks) override;
    // The project's script editor and the scenario's two colour the asset names again.
    void RefreshScriptKeywords() override;
    void ListScenarioBoxNames(SStringArray& names, int type) const override;
    // Find in code. Fill answers the hits of the search text, listed anew; a
    // refresh searches again; FindCode searches a new text, one hit opened at
    // once. A row is opened at its place; reserved and unknown rows do nothing.
    int FillFindResults();
    void FindCode(const char* text) override;
    void RefreshFindResults() override;
    void OpenFindResult() override;
    void OpenFindResult(ID row);
    // Empties the hits and their count, as a closed project has none.
    void ClearFindResults();
    // Opens an asset on its page, at a find result or a place of the page's own;
    // force loads again an asset already open. False for a name of no asset or a
    // page that refuses it.
    void OpenAsset(const char* name) override;
    bool OpenAsset(const char* name, const char* place, const FINDCODE_RESULT* result,
                   bool force) override;
    // Its row is chosen after the save, which makes the picture the row shows:
    // chosen before, the picture would be drawn twice.
    void OpenNewAsset(const char* name) override;
    // Closes the asset when its page has it open, saving a modified project first.
    void CloseAsset(const char* name) override;
    // Role, scene, dialog, object, player, cinematic and effect, in that order.
    void CloseAllAssets() override;
    // Localisation, by the texts library over the project and this host.
    bool ExportGameDesignDocument() override;
    bool ExportDialogsHtml(const LANGUAGE& language, SStream* stream) override;
    bool ExportTextsCsv(const LANGUAGE& language, SStream* stream) override;
    void ImportTextsCsv(const char* path) override;
    bool PurgeUnusedLanguages() override;
    void ClearAssetLists();
    void RefreshAssetList(int kind, bool refreshKeywords) override;
    void RefreshAssetThumbnail(const char* name) override;
    bool GetAssetThumbnailFile(const char* name, SString* path) override;
    bool HasAssetThumbnailFile(const char* name) override;
    bool CloseAssetEditors(bool discard) override;
    void RefreshAssetPreviews() override;
    // Busy task 0 with the flags and names; false without a project or with an
    // empty list of names.
    bool RunFixProject(int flags, const SStringArray* names) override;
    // F9: the scene of the open role, or the role of the open scene.
    bool SwitchSceneAndRole();

    // The busy page.
    void RunBusyTask(int task, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    PBusy& GetBusy() { return *m_busy; }
    bool AskAi(const char* instruction, const char* text, SString& reply) override;

    // The asset library (app/PAppLibrary.cpp). Each load builds a new index off the
    // main thread and hands it over; the main thread swaps it in, dropping an older
    // load that ends later. Null until the first load ends.
    void LoadLibraries() override;
    bool AreLibrariesStale() const override { return librariesNeedReload; }
    const LIBRARY_INDEX* GetLibraries() const { return m_libraries.get(); }
    // Takes the last index a load handed over, and the library sheets forget the
    // old one; on the main thread.
    void TakeLibraries();
    const LIBRARY_INDEX* GetLibraryIndex() override;
    bool LoadLibraryItemJson(const LIBRARY* item, SJsonObj& target) override;
    bool ExtractLibraryItem(const LIBRARY* item, const char* folder) override;
    // The exports: the starters make missing thumbnails here, on the main thread,
    // as the packers on the worker do not.
    bool StartLibraryExport(const SStringArray& names, bool zip) override;
    void MakeExportThumbnails(const SStringArray& names);
    bool ExportLibrary(const char* folder, const SJsonObj& bundle) override;
    bool ExportLibraryZip(const char* folder, const SStringArray& names, bool zip) override;
    void FinishLibraryExport() override;
    // The store: its sheet does the busy tasks' work and takes their results.
    PSheetLibStore* GetStoreSheet() const;
    bool IsCatalogLoaded() const override;
    void LoadCatalog() override;
    void DownloadLibrary(const char* id, const char* name) override;
    void TakeCatalog() override;

    // The Unity bridge: Unity builds a platform's player ("windows", "ios",
    // "android", "web") from the bridge project, and the player is copied into the
    // runtime folders.
    virtual bool RunUnityBuild(const char* projectFolder, const char* outputRoot,
                               const char* target) {
        return m_builder->RunUnityBuild(projectFolder, outputRoot, target);
    }
    virtual void ImportUnityWindowsRuntime() { m_builder->ImportUnityWindowsRuntime(); }
    virtual void ImportUnityIosRuntime() { m_builder->ImportUnityIosRuntime(); }
    virtual void ImportUnityAndroidRuntime() { m_builder->ImportUnityAndroidRuntime(); }
    virtual void ImportUnityWebRuntime() { m_builder->ImportUnityWebRuntime(); }
    bool RunUnityEditor() { return m_builder->RunUnityEditor(); }
    SString GetUnityExePath() const { return m_builder->GetUnityExePath(); }
    // The version records of the runtimes: the preference and the flag.
    void SetAndroidRuntimeVersion() { RecordRuntimeVersion(kAndroidRuntime); }
    void SetWebRuntimeVersion() { RecordRuntimeVersion(kWebRuntime); }

    // The main stack's page now.
    int GetMainStackIndex() const;
    void SetMainStackIndex(int index);

    SRegistry registry;
    SStringArray privateFonts;
    SDisk disk;
    // Guards the texts and lines that workers hand over, and the build-abort flag.
    CRITICAL_LOCK applicationLock;
    PSwitches switches;
    PAi ai;
    SStringArray recentProjects{SStringArray::NoCase};
    // Set while a build runs: keys, drops, closing and questions wait.
    bool buildRunning = false;
    // The settings sheet asks for default preferences at the next start.
    bool resetPreferences = false;
    std::atomic<bool> librariesNeedReload = false;
    // The runtimes of this version were built: Windows, Android, web.
    bool windowsRuntimeCurrent = false;
    bool androidRuntimeCurrent = false;
    bool webRuntimeCurrent = false;
    // Flags of the editor toolbar.
    bool assistedScripting = false;
    bool previewOff = true;
    bool animationOn = false;
    // The animation clock: the last tick, the last step and the time so far.
    uint32_t clockTick = 0;
    uint32_t clockStep = 0;
    uint32_t clockTime = 0;
    int currentPage = kNoPage;
    int previousPage = kNoPage;
    SString searchText;
    // Find in code: the index and hits of the last search, and the hit of each row.
    FINDCODE findCode;
    std::unordered_map<uint32_t, size_t> findRows;
    // The find results' columns after the first.
    ID boxColumn;
    ID scriptColumn;
    // Watches the library folder.
    SObserver libraryWatcher{kTaskWatchFailed};

protected:
    // The host of the project model. From any thread: the window shows the
    // modified flag, at once on the main thread.
    void OnModifiedChanged(bool modified) override;
    void OpenWebSite(const char* address) override;
    void AddRecentProject(const char* path) override;
    bool ShowInputBox(const char* caption, SString& text, int selectFrom, uint32_t style) override;
    bool AskSaveFile(const char* title, const char* filter, SString& path) override;
    bool ShowListBox(const char* title, const SStringArray& entries, SString& chosen) override;
    int ShowGuiBox(int kind, const char* caption, const char* text) override;
    // The desktop's dialogs the commands open, under the title: a parent folder,
    // project or CSV files.
    virtual SString AskFolder(const char* title);
    virtual SStringArray AskFiles(const char* title, const char* filter);
    // The project's moments: its menu items, toolbar, navigators and start page, and
    // the pages that show the project.
    // Every open page writes into the document (PPage::Save), on the main thread
    // only; a project's scenario goes into its page.
    void FlushPages() override;
    void WritePagesIntoDocument() override;
    void OnProjectOpened(SJsonObj& scenario) override;
    void OnProjectShown() override;
    void OnProjectClosing() override;
    // Renamed references leave the open editors stale: they close without saving.
    void OnReferencesRenamed() override;
    void OnGameSettingsChanged() override;
    void OnProjectClosed() override;
    void OnProjectEnded() override;
    // The role page shows the role's new scene.
    void OnSceneRoleChanged(const char* role) override;
    void OnAssetAdded(int kind) override;
    void OnAssetsAdded() override;
    void OnAssetRenamed(int kind) override;
    void OnAssetDeleted(int kind) override;
    void RunBusyTask(int task, uint32_t value, const SStringArray* names) override;
    bool IsTaskStopping() const override;

private:
    // Each open page, in the flush order, writes into the document.
    void WritePages(void (PPage::*write)());
    // The preview of a role or scene through its page.
    bool MakePageThumbnail(const char* name, const char* folder);
    // Runs draw with a copy of the scene loaded on the hidden thumbnail page, which
    // is closed after; false when the scene is missing or does not load. Main thread.
    bool DrawOnThumbnailPage(const char* name, const std::function<bool(PPageScene&)>& draw);
    // The whole scene at scale 1 without effects, as its thumbnail shows it.
    bool DrawScenePicture(const char* name, SImage& image);
    // The role page and the role renderer, made by the constructor.
    void BindRolePages();
    // The scene page and its two hidden instances, made by the constructor,
    // closed by the destructor.
    void BindScenePages();
    void CloseSceneRenderers();
    // The clock's step for the scene page's animated items, while it is current.
    void AnimateScene(uint32_t step);
    // Window events.
    void OnCreate(PStartup* startup);
    void OnPostCreate(PStartup* startup);
    int64_t OnCloseRequest();
    void OnFocusGained();
    void OnFilesDropped(const SStringArray* paths);
    void OnTaskDone(WPARAM subCode, LPARAM parameter);
    // Shows, on the status line, the first folder a watcher could not watch;
    // the others failed alike, and one line says it.
    void ShowWatchFailure();
    void BindFrame();
    void BindCommands();
    void BuildMenus();
    void OnButton(uint32_t controlId);
    void OnToggle(uint32_t controlId, bool checked);
    void OpenSelectedRecentProject();
    // Each project language's dialogs as HTML, or its texts as CSV, into the
    // project's TEXT folder (made when missing), each file whole or as it was;
    // the first failure is told and ends the loop.
    void ExportLanguages(bool html);
    // Ctrl+F: the dialog page's search, or the find panel's input.
    void FindFromKeyboard();
    // Enter (answer) or Esc on the message page.
    void AnswerFromKeyboard(bool enter);

    // Shows the text on the message page with a row of buttons and waits for the answer.
    int64_t RunMessage(const char* text, int row);
    // A window that can ask: made, and not the headless build's.
    bool CanAsk() const { return handle && !m_headless; }
    // Shows what workers handed over; on the main thread.
    void TakeWorkerTexts();
    // Fills the start page's list of recent projects.
    void ShowRecentProjects();
    // The save button and the caption follow the modified flag; on the main thread.
    void ShowModified(bool modified);
    SGuiBase* FindFrameControl(uint32_t controlId) const;
    SGuiCell* GetMainStack() const { return FindCell(kMainStackCell); }
    void Relayout();
    // Shows an index of the pages stack (11 the start page), and the scenario
    // toolbar on the scenario page alone.
    void ShowPageInStack(int index);
    // Lights the tab of the current page only.
    void LightTabs();
    // Tabs of pages not made yet stay disabled.
    void EnableTabs(bool on);
    void CloseOpenAsset(int kind, PPageAsset& page);
    // The asset loaded on its page (again when forced) and the page shown; null when
    // it did not open.
    PPageAsset* ShowAssetOnPage(const char* name, bool force);
    void SetAssetStack(int kind, int index);
    // The scenario page: bound with its scripts registered, emptied when the
    // project closes.
    void BindScenarioPage();
    void ClearScenarioView();

    bool m_headless = true;
    bool m_destroying = false;
    PStartup* m_startup = nullptr;
    // The destructor takes these down in the reverse of this order, the project
    // first, before the sheets and pages that use it.
    std::unique_ptr<PPage> m_pages[PPage::kPageKindCount];
    // Renders role thumbnails; never shown.
    std::unique_ptr<PPageRole> m_roleRenderer;
    // Hidden scene pages: 0 renders thumbnails, 1 the scenes of effect previews.
    static constexpr int kSceneRendererCount = 2;
    std::unique_ptr<PPageScene> m_sceneRenderers[kSceneRendererCount];
    // Registers instance 1 as the renderer of effect previews' scenes.
    std::unique_ptr<PEffectSceneRenderer> m_effectScenes;
    std::unique_ptr<PQuestion> m_question;
    std::unique_ptr<PBusy> m_busy;
    std::unique_ptr<PSheet> m_sheets[kSheetCount];
    std::unique_ptr<PProjectModel> m_project;
    std::unique_ptr<PAssetPipeline> m_pipeline;
    std::unique_ptr<PBuilder> m_builder;
    PBuildQuestion m_buildQuestion;
    SHash32<SGuiButton*> m_toolbar;
    SGuiButton* m_tabs[PPage::kPageKindCount] = {};
    SGuiMenu m_newAssetMenu;
    SGuiMenu m_menus[kSubmenuCount];
    // Controls of the frame, bound at create.
    SGuiBase* m_progressText = nullptr;
    SGuiBase* m_sheetCaption = nullptr;
    SGuiBase* m_status = nullptr;
    // What workers handed over, under the application lock.
    SString m_pendingProgress;
    SString m_pendingStatus;
    bool m_progressPending = false;
    bool m_statusPending = false;
    bool m_modifiedPending = false;
    std::vector<SString> m_pendingLines;
    std::vector<SString> m_pendingThumbnails;
    SGuiText* m_logView = nullptr;
    // The view the pending lines go to, kept after a build ends its log.
    SGuiText* m_pendingView = nullptr;
    // The asset library: the index in use, the one a load handed over (under the
    // application lock) with the number of its load, the start-up loader, and the
    // preview the last zip export leaves to the main thread.
    std::unique_ptr<LIBRARY_INDEX> m_libraries;
    std::unique_ptr<LIBRARY_INDEX> m_pendingLibraries;
    uint64_t m_pendingLoad = 0;
    uint64_t m_takenLoad = 0;
    std::atomic<uint64_t> m_loadCount = 0;
    SThread m_libraryLoader;
    SString m_previewPath;
    SString m_previewName;
};
