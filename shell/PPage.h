#pragma once
#include <cstdint>

#include "core/disk/SDisk.h"
#include "core/disk/SObserver.h"
#include "core/net/SNetwork.h"
#include "core/text/SStringArray.h"
#include "gui/core/SGuiPage.h"

// The base of the editor pages: the services a page needs and the page-kind
// protocol. The application object owns every page for the whole run.
class PPage : public SGuiPage {
public:
    // Page kinds.
    static constexpr int kProjectPage = 0;
    static constexpr int kScenarioPage = 1;
    static constexpr int kRolePage = 2;
    static constexpr int kScenePage = 3;
    static constexpr int kDialogPage = 4;
    static constexpr int kObjectPage = 5;
    static constexpr int kPlayerPage = 6;
    static constexpr int kCinematicPage = 7;
    static constexpr int kEffectPage = 8;
    static constexpr int kBuildPage = 9;
    static constexpr int kHelpPage = 10;
    static constexpr int kPageKindCount = 11;
    // The sub-code of the task-done message by which a watcher says it failed.
    static constexpr std::uint64_t kTaskWatchFailed = 7;
    // The sub-code by which an asset page's preview, still to be made when the
    // selection changed, is made; the page's kind comes with it.
    static constexpr std::uint64_t kTaskShowThumbnail = 8;

    PPage() = default;
    // The page's private fonts leave the process.
    ~PPage() override;

    // Kind 0 to 10; -1 for a page that edits no kind of its own.
    virtual int GetPageKind() const = 0;
    virtual bool IsAssetPage() const { return false; }
    // Whether the page has something open to show.
    virtual bool IsOpen() const { return true; }
    // Takes again what changed on disk while the editor was in the background.
    virtual void RefreshFromDisk() {}
    // Writes what the open page holds and the project document lacks into the
    // document. The application calls it on every open page before the document
    // is saved, built from, changed by an asset operation or closed.
    virtual void Save() {}
    // What Save writes into the document, without the pictures the page makes of
    // what it holds (thumbnails): for an operation that only reads the document.
    virtual void WriteIntoDocument() { Save(); }

    // The file observer stops reporting around the page's own writes.
    void Lock();
    void Unlock();

    SStringArray privateFonts;
    SDisk disk;
    SNetwork network;
    // The observer saw the page's files change; taken at the next focus gain.
    bool changedOnDisk = false;
    SObserver observer{kTaskWatchFailed};
};
