#pragma once
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/media/SAudio.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "gui/Forward.h"
#include "platform/Messages.h"
#include "project/Forward.h"
#include "shell/Forward.h"

// The application as its pages and sheets see it: the open project, the main
// window, its messages and questions, sheets, texts of workers, log, title and
// modified state, and the pages by kind. The one application object of the
// process implements it; GetApp reaches it.
class PShell {
public:
    // The sheet frame's OK and Cancel buttons.
    static constexpr uint32_t kSheetOkId = 547;
    static constexpr uint32_t kSheetCancelId = 548;

    // The object becomes the one GetApp answers while it lives, unless another
    // already is.
    PShell();
    virtual ~PShell();
    PShell(const PShell&) = delete;
    PShell& operator=(const PShell&) = delete;

    // The project and the main window.
    virtual PProjectModel& GetProject() = 0;
    virtual SGui& GetMainWindow() = 0;

    // Messages and questions; each waits for its answer.
    virtual void ShowMessage(const char* text) = 0;
    virtual bool AskYesNo(const char* text) = 0;
    // "Do you want to save your project?": 1 Yes, 2 No, -1 Cancel.
    virtual int AskSaveProject() = 0;
    // Asks to save a modified project and saves on Yes; false on Cancel or a failed save.
    virtual bool OfferToSave() = 0;
    // "Are you sure to delete <what>?" and the extra text, when given.
    virtual bool ConfirmDelete(const char* what, const char* extra) = 0;
    virtual bool IsMessageShown() const = 0;

    // Side sheets with their OK and Cancel bar; a sheet the program lacks does not show.
    virtual void ShowSheet(int sheet, WPARAM wParam, LPARAM lParam, XPARAM* x) = 0;
    virtual bool OkSheet(bool fromKeyboard) = 0;
    virtual bool CancelSheet() = 0;
    virtual void CloseSheet() = 0;
    virtual PSheet* GetSheet(int sheet) const = 0;
    // Back from the busy page to the sheet it was started from.
    virtual void ShowSheetView() = 0;
    // A long task behind the busy page: the task and its inputs (PBusy::OnShow).
    virtual void RunBusyTask(int task, WPARAM wParam, LPARAM lParam, XPARAM* x) = 0;

    // Pages: the page of a kind, when there is one; showing it; opening an asset on its page.
    virtual PPage* GetPageOfKind(int kind) const = 0;
    virtual void SelectPage(int) {}
    virtual void SelectPreviousPage() {}
    virtual void OpenAsset(const char* name) = 0;
    // Opens an asset on its page at a find result or a place of the page's own;
    // force loads it again when it is open already. False when it did not open.
    virtual bool OpenAsset(const char* name, const char* place, const FINDCODE_RESULT* result,
                           bool force) = 0;
    // A new asset opened on its page, then the project saved.
    virtual void OpenNewAsset(const char* name) {
        OpenAsset(name);
        SaveProject();
    }
    // Busy task 0 with the fix flags and the names (none: the whole project);
    // false without a project or with an empty list.
    virtual bool RunFixProject(int flags, const SStringArray* names) = 0;
    virtual void CloseAllAssets() = 0;
    // The navigator of an asset kind filled again (and the script editors' keywords
    // with it, when asked); an asset's preview when it is the one selected; the
    // open assets closed (saving unless discarded), false when no scene was open.
    virtual void RefreshAssetList(int kind, bool refreshKeywords) = 0;
    virtual void RefreshAssetThumbnail(const char* name) = 0;
    // Whether the asset's preview picture TEMP\<name>.png reads, made first when
    // missing; path receives it relative to the project folder.
    virtual bool GetAssetThumbnailFile(const char*, SString*) { return false; }
    // Whether the asset's preview picture is there, without making it.
    virtual bool HasAssetThumbnailFile(const char*) { return false; }
    // Renders the role's preview picture into folder + name + ".png".
    virtual bool MakeRoleThumbnail(const char*, const char*) { return false; }
    // Compiles the scene into its game and graphics streams as the build would with
    // the flag word; without a builder nothing is compiled.
    virtual bool BuildScene(SJsonObj&, SMem&, SMem&, int) { return false; }
    virtual bool BuildObject(SJsonObj&, SMem&, SMem&, int) { return false; }
    virtual bool BuildPlayer(SJsonObj&, SMem&, SMem&, int) { return false; }
    virtual bool CloseAssetEditors(bool discard) = 0;
    // Saves the open project; a failure is told.
    virtual bool SaveProject() = 0;
    // The editor pages by their type, once the program has them; null before.
    virtual PPageProject* GetPageProject() const { return nullptr; }
    virtual PPageScenario* GetPageScenario() const { return nullptr; }
    virtual PPageRole* GetPageRole() const { return nullptr; }
    virtual PPageScene* GetPageScene() const { return nullptr; }
    virtual PPageDialog* GetPageDialog() const { return nullptr; }
    virtual PPageObject* GetPageObject() const { return nullptr; }
    virtual PPagePlayer* GetPagePlayer() const { return nullptr; }
    virtual PPageCinematic* GetPageCinematic() const { return nullptr; }
    virtual PPageEffect* GetPageEffect() const { return nullptr; }
    virtual PPageBuild* GetPageBuild() const { return nullptr; }
    virtual PPageHelp* GetPageHelp() const { return nullptr; }

    // What the later pages and subsystems do for the commands; each is quiet until
    // the program has the page or subsystem that does it. The busy tasks' work
    // (AskAi, UpdateObject, the library loads, downloads and exports) runs on the
    // busy page's worker; everything else on the main thread.
    // The scenario: its new-box menu at the mouse, the resolved mark of
    // the selected box (of every box without a selection), fit-to-view, the start
    // box, the last error, the puzzle statistics, the first box with an unlinked
    // plug, and the id of a box of a name (0 none) and its selection.
    virtual void ShowNewBoxMenu() {}
    virtual void ToggleBoxResolved() {}
    virtual void SetScenarioFitMode(bool) {}
    virtual void GoToStartBox() {}
    virtual void GoToLastError() {}
    virtual void RefreshPuzzleStats() {}
    virtual void CheckConnections() {}
    virtual int FindScenarioBox(const char*) { return 0; }
    // The scenario page with the box of a "#name" or a decimal id selected.
    virtual void GoToScenarioBox(const char*) {}
    virtual bool SelectScenarioBox(int) { return false; }
    virtual void ExpandScenarioScript() {}
    virtual void ClearScenarioSelection() {}
    // The project page shows the game settings again.
    virtual void RefreshGameSettings() {}
    // The script editors colour the asset names again.
    virtual void RefreshScriptKeywords() {}
    // One question to the text-AI; true with the reply.
    virtual bool AskAi(const char*, const char*, SString&) { return false; }
    // Find in code: the search of the application's search text, and the selected result.
    virtual void RefreshFindResults() {}
    virtual void OpenFindResult() {}
    // A new search for the text; one hit opens at once.
    virtual void FindCode(const char*) {}
    // The dialog page's search, next hit and box by id; the help page's tab and the
    // help line of a script function.
    virtual void FindInDialog() {}
    virtual void FindNextInDialog() {}
    virtual void GoToDialogBoxId() {}
    virtual void ShowHelpTab(int) {}
    virtual SString GetHelpText(const char*) { return SString(); }
    // Selects the help entry that documents a script word; false when none does.
    virtual bool FindFunction(const char*) { return false; }
    // Playing and building. SetBuilding switches the frame (menu bar, search, toolbar,
    // page tabs) off while a build runs and on again after it.
    virtual void SetBuilding(bool) {}
    // The live link's kept role messages handled again, after the role page opened a role.
    virtual void ReplayLiveLink() {}
    virtual void ChooseSceneAndPlay(SGuiBase*) {}
    virtual void PlayFromScene(const char*) {}
    virtual void PlayQuick() {}
    virtual void BuildAndPlay() {}
    virtual void PlayWebBuild() {}
    // The asset library and its store.
    virtual bool IsCatalogLoaded() const { return false; }
    virtual void LoadLibraries() {}
    // The index of the last library load, taken in when one waits; null before the
    // first load ends. On the main thread.
    virtual const LIBRARY_INDEX* GetLibraryIndex() { return nullptr; }
    virtual void LoadCatalog() {}
    virtual void DownloadLibrary(const char*, const char*) {}
    // On the main thread once task 7 or 8 ended: the store sheet takes its result.
    virtual void TakeCatalog() {}
    // Export of a library into a folder: the exporter's bundle, or the names
    // (as a zip when asked). The zip's preview is made on the main thread when
    // the task ends, before its folder opens.
    virtual bool ExportLibrary(const char*, const SJsonObj&) { return false; }
    virtual bool ExportLibraryZip(const char*, const SStringArray&, bool) { return false; }
    virtual void FinishLibraryExport() {}
    // The asset lists' "Export library" (as a zip when asked) of the selected
    // names; false when none is a scene or an object.
    virtual bool StartLibraryExport(const SStringArray&, bool) { return false; }
    // Localisation: the design document (a failure told), one language's dialogs as
    // HTML or its texts as CSV into a stream (null: fails), the import of a CSV
    // file, the purge of the disabled languages (true when it changed something).
    virtual bool ExportGameDesignDocument() { return false; }
    virtual bool ExportDialogsHtml(const LANGUAGE&, SStream*) { return false; }
    virtual bool ExportTextsCsv(const LANGUAGE&, SStream*) { return false; }
    virtual void ImportTextsCsv(const char*) {}
    virtual bool PurgeUnusedLanguages() { return false; }
    // Scenes and objects: image import (null asks for files), the script panels in
    // the block view or as text, the animated scene items, the previews after the
    // preview switch, the update of an object from its frames and its ending.
    virtual void ImportImages(const SStringArray*) {}
    // A scene per PNG file of the dropped folder; false when not every one was made.
    virtual bool ImportScenesFromFolder(const char*) { return false; }
    // Plays a sound of the project on the audio player, or stops it (null, or
    // the sound that plays asked for again).
    virtual void PlayProjectSound(const char*) {}
    virtual void SwitchScriptViews(bool) {}
    // The toolbar's switches the scene editor reads: Preview (effects and lights
    // shown), Real-time (the animation clock runs) and the block view of scripts.
    virtual bool IsPreviewOn() const { return false; }
    virtual bool IsRealTimeOn() const { return false; }
    virtual void SetRealTimeOn(bool) {}
    virtual bool IsBlockViewOn() const { return false; }
    virtual void ReloadAnimatedItems() {}
    virtual void OnPreviewSwitched(bool) {}
    // The scene and object previews rendered again after the game's effect or
    // adjustment changed.
    virtual void ReloadEffectPreviews() {}
    virtual void RefreshScenePreviews() {}
    virtual bool UpdateObject(const char*) { return false; }
    virtual void OnObjectUpdated(const char*, const char*, int) {}
    // The object's or player's thumbnail made again in the folder.
    virtual bool MakeObjectThumbnail(const char*, const char*) { return false; }
    virtual bool MakePlayerThumbnail(const char*, const char*) { return false; }
    // The scene page, for an object whose anchor moved or whose frames changed:
    // whether it has the scene open; the placed object's item there moved by the
    // offset times its depth scale, written back and shown; the object's pictures
    // loaded again.
    virtual bool IsSceneOpen(const char*) const { return false; }
    virtual void ShiftOpenSceneObject(const char*, int, int) {}
    virtual void ReloadSceneImages(const char*) {}
    // The selected asset's preview of each asset page, after a repair.
    virtual void RefreshAssetPreviews() {}

    // From any thread: the busy page's progress line, the status line, a line of
    // the running build's log. The build sets its console for its duration.
    virtual void SetProgressText(const char* text) = 0;
    virtual void SetStatusText(const char* text) = 0;
    virtual void Log(const char* text) = 0;
    virtual void SetLogView(SGuiText* view) = 0;
    // On the main thread: the help line of a script function in the status line.
    virtual void SetFunctionHint(const char* name) = 0;

    // The title and the modified state.
    virtual void UpdateTitle() = 0;
    virtual void SetModified(bool flag) = 0;
    virtual bool IsModified() const = 0;

    // The application's audio player, for previews.
    SAudio audio;
};

// Whether an application object lives, and that object.
bool HasApp();
PShell& GetApp();
