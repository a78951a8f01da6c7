#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/io/Forward.h"
#include "core/net/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"

// One package the store lists: its store id, its name (the folder it unpacks
// into), its tab and its cover with the badges drawn on it.
struct STORE_ITEM {
    SString id;
    SString name;
    int tab = 0;
    std::unique_ptr<SImage> cover;
};

// What a catalogue or download task hands over to the store sheet on the main
// thread: the packages of the catalogue when one was read, and a message to tell.
struct STORE_RESULT {
    bool read = false; // a catalogue was read: its items replace the ones shown
    bool downloaded = false;
    std::vector<STORE_ITEM> items;
    SString message; // told when not empty
};

// Where the store asks: the version file and catalog.zip (whole addresses) and
// the store, to which "/library/download/" and a package's id are appended. An
// address that is empty, or not one IsStoreAddress allows, is never asked.
struct STORE_ADDRESSES {
    SString version;
    SString catalog;
    SString store;
};

// How long each request to the store may take in all, in milliseconds, however
// slowly the server answers.
struct STORE_TIME_LIMITS {
    int version = 30'000;
    int catalog = 300'000;
    int package = 1'800'000;
};

// The library store's work, free of windows: the cached catalogue, its update
// from the version file, reading it into covers with badges, and downloading a
// package into the store library folder. Each operation runs on one thread at
// a time (the busy page's worker) through the network client it is given.
class PStore {
public:
    // Tabs of the catalogue's "type"s.
    static constexpr int kTabScenes = 0;
    static constexpr int kTabObjects = 1;
    static constexpr int kTabInterfaces = 2;
    // The user value of downloads whose progress is shown.
    static constexpr uint64_t kProgressOn = 1;
    // Bounds of what is read from outside.
    static constexpr int64_t kMaxVersionBytes = 64 << 10;
    static constexpr int64_t kMaxCatalogBytes = 64 << 20;
    static constexpr int64_t kMaxPackageBytes = 256 << 20;
    static constexpr int kMaxPackageEntries = 10000;
    static constexpr int64_t kMaxPackageUnpacked = int64_t(1) << 30;
    static constexpr int kMaxMessageLength = 1000;
    static constexpr const char* kConnectionFailed = "Connection failed";
    static constexpr const char* kNoStore =
        "No store is set: give the preferences store_version_url, store_catalog_url and "
        "store_url the store's addresses";
    // kNoStore and the file those preferences are set in: the settings sheet shows
    // none of them.
    static SString DescribeNoStore();

    // The cache folder (catalog.jsn, catalog.zip) and the store library folder,
    // each ending with a separator.
    PStore(const char* cacheFolder, const char* libraryFolder);
    ~PStore();
    PStore(const PStore&) = delete;
    PStore& operator=(const PStore&) = delete;

    void SetAddresses(const STORE_ADDRESSES& addresses) { m_addresses = addresses; }
    void SetTimeLimits(const STORE_TIME_LIMITS& limits) { m_timeLimits = limits; }
    // The FREE and tick badges drawn on covers; copied.
    void SetBadges(const SImage* free, const SImage* tick);

    // Busy task 7: the fresh catalogue when the version file says it changed,
    // else the cached one, read into the result.
    void LoadCatalog(SNetwork& network, STORE_RESULT& result);
    // True when a new catalog.zip was downloaded into zip and saved in the cache.
    bool UpdateCatalog(SNetwork& network, SMem& zip);
    // The catalogue zip's listed packages into the result; with fresh its
    // catalog.jsn entry is cached as it stands. False when the zip does not open.
    bool ReadCatalog(SMem& zip, bool fresh, STORE_RESULT& result);

    // Busy task 8: the package of the id unpacked into <library folder><name>\,
    // then the cached catalogue read again (its tick drawn). A failure to tell
    // is left in the result's message.
    bool DownloadLibrary(SNetwork& network, const char* id, const char* name, STORE_RESULT& result);
    // Checks a package reply and moves its files over <library folder><name>\;
    // on any failure nothing there changes, and failure (when given) says why.
    bool InstallPackage(SMem& reply, const char* name, SString* failure = nullptr);

    const SString& GetCacheFolder() const { return m_cacheFolder; }
    const SString& GetLibraryFolder() const { return m_libraryFolder; }

private:
    bool LoadCachedZip(SMem& zip) const;
    // Whether the entries, as declared, keep within the bounds and none climbs.
    static bool IsPackageWithinBounds(SMem& reply);
    // Whether every .library file below the folder lists and matches its CRC.
    static bool ArePackagesSound(const SString& folder);
    bool MoveFilesOver(const SString& from, const SString& to);
    // The capitals of the library folder's subfolders, when installed packages are ticked.
    std::set<std::string> ListInstalledNames() const;
    // installed: the package's folder is in the library, whatever its letter case.
    void AddItem(const SString& id, const SString& name, int tab, bool free, bool installed,
                 SMem& coverBytes, STORE_RESULT& result) const;

    SString m_cacheFolder;
    SString m_libraryFolder;
    STORE_ADDRESSES m_addresses;
    STORE_TIME_LIMITS m_timeLimits;
    std::unique_ptr<SImage> m_freeBadge;
    std::unique_ptr<SImage> m_tickBadge;
};

// A store id: 1 to 64 of [A-Za-z0-9_-].
bool IsStoreId(const SString& id);
// A package name, which becomes a folder: 1 to 64 letters, digits, blanks, '_'
// or '-', not starting with a blank.
bool IsStoreName(const SString& name);
// An address the store asks: IsSecureOrLoopbackAddress.
bool IsStoreAddress(const SString& address);
// The percentage of a download shown after done bytes of total announced ones;
// -1 when the announced length gives none (below 2).
int GetDownloadPercent(int64_t total, int64_t done);
// The tab of a catalogue "type", or -1.
int GetStoreTab(const SString& type);
