#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "graphics/SImage.h"
#include "gui/Forward.h"
#include "gui/controls/Forward.h"
#include "library/Store.h"
#include "shell/PSheet.h"

// The library store (sheet 10): the store's catalogue as covers on three tabs
// (scenes, objects, interfaces) with FREE badges and ticks on the packages
// already downloaded, the Download button and the library folder. Busy tasks 7
// and 8 do the network work on the worker into a result that the main thread
// takes when the task ends.
class PSheetLibStore : public PSheet {
public:
    static constexpr int kSheetIndex = 10;
    // Controls, and the cell of the three lists' pages.
    static constexpr uint32_t kTabId = 266;
    static constexpr uint32_t kDownloadId = 267;
    static constexpr uint32_t kFolderId = 268;
    // 68 is the scene page's background.
    static constexpr uint32_t kScenesId = 269;
    static constexpr uint32_t kObjectsId = 77;
    static constexpr uint32_t kInterfacesId = 112;
    static constexpr int kPagesCell = 35;
    static constexpr int kTabCount = 3;
    // The badges' pictures.
    static constexpr int kFreeBadgeResource = 726;
    static constexpr int kTickBadgeResource = 727;
    // The preferences naming the store's addresses; empty asks nothing.
    static constexpr const char* kVersionSetting = "store_version_url";
    static constexpr const char* kCatalogSetting = "store_catalog_url";
    static constexpr const char* kStoreSetting = "store_url";

    PSheetLibStore();
    ~PSheetLibStore() override;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SString GetTitle() override;
    void OnShow(WPARAM, LPARAM, XPARAM*) override;

    // Busy tasks 7 and 8, on the worker: the result waits for TakeCatalog. The
    // requests end early once stopped answers true (the busy page's Cancel).
    void LoadCatalog(const std::function<bool()>& stopped = {});
    void DownloadLibrary(const char* id, const char* name,
                         const std::function<bool()>& stopped = {});
    // On the main thread once the task ended: a catalogue read replaces the
    // covers, a message is told. True when a package was downloaded.
    bool TakeCatalog();
    // A catalogue, fresh or cached, was read in this run.
    bool IsLoaded() const { return m_loaded; }
    // The package chosen on the visible tab.
    bool GetSelectedLibrary(SString& id, SString& name) const;
    SGuiThumbnail* GetList(int tab) const;
    PStore& GetStore() { return *m_store; }

private:
    class _PNetwork;

    // The store's addresses from the preferences.
    void ReadAddresses();
    void ShowPage(int tab);
    void FillLists(STORE_RESULT& result);

    std::unique_ptr<_PNetwork> m_network;
    SImage m_freeBadge;
    SImage m_tickBadge;
    SGuiTab* m_tab = nullptr;
    SGuiCell* m_pages = nullptr;
    SGuiThumbnail* m_lists[kTabCount] = {};
    ID m_tabIds[kTabCount] = {};
    SArray<SSurface*> m_tabImages;
    std::unique_ptr<PStore> m_store;
    // The last task's result, from the worker to the main thread.
    std::mutex m_resultLock;
    STORE_RESULT m_result;
    bool m_loaded = false;
};
