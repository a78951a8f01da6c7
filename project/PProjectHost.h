#pragma once
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/text/Forward.h"

// What the project model asks of the program around it: questions, texts and busy
// tasks, and the moments of a project's life and of its assets, in the order the
// model reaches them. Every method has a quiet default, so a plain host is a
// program that answers nothing and shows nothing.
class PProjectHost {
public:
    virtual ~PProjectHost() = default;

    // Questions. AskYesNo is true for Yes. ShowInputBox hands the text in and the
    // typed text out; a selection column below 0 puts the caret at the end, else
    // selects from there to the end; false on Cancel. ShowGuiBox shows the
    // standard box of a kind and answers the button chosen.
    virtual void ShowMessage(const char*) {}
    virtual bool AskYesNo(const char*) { return false; }
    virtual bool ShowInputBox(const char*, SString&, int, uint32_t) { return false; }
    // The save-file dialog under the title with one filter ("PNG files|*.png"):
    // the chosen path, false on Cancel.
    virtual bool AskSaveFile(const char*, const char*, SString&) { return false; }
    // A modal list of the entries under the title: the chosen text hands the entry
    // to select in and the chosen one out; false on Cancel.
    virtual bool ShowListBox(const char*, const SStringArray&, SString&) { return false; }
    virtual int ShowGuiBox(int, const char*, const char*) { return 0; }
    virtual void OpenWebSite(const char*) {}

    // The window: its title, caption tip and a repaint.
    virtual void UpdateTitle() {}
    virtual void SetTip(const char*) {}
    virtual void Invalidate() {}
    // From any thread: the busy page's progress line and the status line.
    virtual void SetProgressText(const char*) {}
    virtual void SetStatusText(const char*) {}
    // Busy tasks run on a worker behind the busy page and end on the window thread.
    virtual void RunBusyTask(int, uint32_t, const SStringArray*) {}
    // Asked by a busy task's work between its items: the task is to end early.
    virtual bool IsTaskStopping() const { return false; }
    virtual void ShowSheet(int) {}
    virtual bool AreLibrariesStale() const { return false; }
    virtual void AddRecentProject(const char*) {}
    // The page of the asset's kind opens it, or closes it when it has it open.
    virtual void OpenAsset(const char*) {}
    virtual void CloseAsset(const char*) {}

    // The open pages write what they hold into the document; on the main thread
    // only, elsewhere nothing is written.
    virtual void FlushPages() {}
    // The same without the pages' thumbnails, for an operation that only adds to
    // the document: the open pages keep what they show.
    virtual void WritePagesIntoDocument() { FlushPages(); }
    // From any thread, only when the flag changes.
    virtual void OnModifiedChanged(bool) {}

    // A project's life. Opened: the document is read and its assets registered;
    // the pages take the project and its scenario. Shown: after the default
    // assets, the project's toolbar and first page show. Closing: the pages let
    // go of what they hold, before the assets go. Closed: the assets are gone,
    // the lists empty. Ended: the document is empty; the start page shows.
    virtual void OnProjectOpened(SJsonObj&) {}
    virtual void OnProjectShown() {}
    virtual void OnProjectClosing() {}
    virtual void OnProjectClosed() {}
    virtual void OnProjectEnded() {}

    // Assets. One asset of the kind was added, renamed or deleted; the editors
    // close without writing back (the pages were flushed). A series of copies
    // was added: every list refills and the editors close keeping their changes.
    virtual void OnAssetAdded(int) {}
    virtual void OnAssetsAdded() {}
    virtual void OnAssetRenamed(int) {}
    virtual void OnAssetDeleted(int) {}
    // A renamed scenario box changed references in assets; the editors close
    // without writing back.
    virtual void OnReferencesRenamed() {}
    // The scene of a role changed; the game settings changed.
    virtual void OnSceneRoleChanged(const char*) {}
    virtual void OnGameSettingsChanged() {}
    // For the script aids: the scene linked to the role that the role page shows,
    // while that page is current (else false); and the valid names of the
    // scenario's boxes of a type (0 every type, 256 puzzle, 258 sequence start,
    // 262 sequence end).
    virtual bool GetCurrentRoleScene(SString&) const { return false; }
    virtual void ListScenarioBoxNames(SStringArray&, int) const {}
};
