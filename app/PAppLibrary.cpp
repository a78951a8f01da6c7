#include "app/PApp.h"
#include "core/formats/SJsonObj.h"
#include "editors/library/PSheetLibAsset.h"
#include "editors/library/PSheetLibInterface.h"
#include "editors/library/PSheetLibStore.h"
#include "graphics/SImage.h"
#include "library/LIBRARY.h"
#include "library/LIBRARY_INDEX.h"
#include "library/LibraryExports.h"
#include "platform/MessageLoop.h"
#include "project/AssetNames.h"
#include "project/ProjectPaths.h"

namespace {

// The word of the zip export's XPARAM that asks for a zip.
constexpr int kWordZip = 0;
constexpr intptr_t kZipOn = 1;

} // namespace

void PApp::LoadLibraries() {
    librariesNeedReload = false;
    const uint64_t load = ++m_loadCount;
    auto index = std::make_unique<LIBRARY_INDEX>();
    index->Load(GetLibraryFolder().GetText());
    {
        CRITICAL_LOCK::Guard guard(applicationLock);
        if (load < m_pendingLoad) return;
        m_pendingLibraries = std::move(index);
        m_pendingLoad = load;
    }
    if (handle) platform::PostMessageOnce(handle, WM_HANDOVER, 0, 0);
}

void PApp::TakeLibraries() {
    {
        CRITICAL_LOCK::Guard guard(applicationLock);
        if (!m_pendingLibraries || m_pendingLoad <= m_takenLoad) return;
        m_libraries = std::move(m_pendingLibraries);
        m_takenLoad = m_pendingLoad;
    }
    // The sheets hold records of the old index: they list again at their next showing.
    for (const int sheet : {PProjectModel::kSheetLibObject, PProjectModel::kSheetLibScene})
        if (auto* view = dynamic_cast<PSheetLibAsset*>(GetSheet(sheet))) view->Reset();
    if (auto* view = dynamic_cast<PSheetLibInterface*>(GetSheet(PSheetLibInterface::kSheetIndex)))
        view->Reset();
}

const LIBRARY_INDEX* PApp::GetLibraryIndex() {
    TakeLibraries();
    return m_libraries.get();
}

bool PApp::LoadLibraryItemJson(const LIBRARY* item, SJsonObj& target) {
    return item && item->LoadItemJson(target);
}

bool PApp::ExtractLibraryItem(const LIBRARY* item, const char* folder) {
    return item && item->ExtractAll(folder);
}

void PApp::MakeExportThumbnails(const SStringArray& names) {
    for (int i = 0; i < names.GetCount(); i++)
        GetAssetThumbnailFile(names.GetAt(i).GetText(), nullptr);
}

bool PApp::StartLibraryExport(const SStringArray& names, bool zip) {
    const SStringArray listed = ListLibraryExportNames(names);
    if (listed.GetCount() == 0) return false;
    MakeExportThumbnails(listed);
    const SString folder = GetLibraryExportFolder();
    XPARAM x;
    x.item[kWordZip] = reinterpret_cast<void*>(zip ? kZipOn : 0);
    RunBusyTask(PBusy::kTaskExportZip, reinterpret_cast<WPARAM>(folder.GetText()),
                reinterpret_cast<LPARAM>(&listed), &x);
    return true;
}

bool PApp::ExportLibrary(const char* folder, const SJsonObj& bundle) {
    return ExportLibraryBundle(*m_project, folder, bundle,
                               [this](const char* text) { SetProgressText(text); });
}

bool PApp::ExportLibraryZip(const char* folder, const SStringArray& names, bool zip) {
    m_previewPath = SString();
    m_previewName = names.GetFirst();
    return ExportLibraryAssets(
        *m_project, folder, names, zip, [this](const char* text) { SetProgressText(text); },
        &m_previewPath);
}

void PApp::FinishLibraryExport() {
    const char* name = m_previewName.GetText();
    const int kind = GetAssetKindOfName(name);
    SImage picture;
    if (!m_previewPath.IsEmpty() &&
        (kind == kAssetScene
             ? DrawScenePicture(name, picture)
             : kind == kAssetObject && LoadLibraryObjectPreview(*m_project, name, picture)))
        SaveLibraryPreview(picture, /*overGrey=*/kind == kAssetObject, m_previewPath.GetText());
    m_previewPath = m_previewName = SString();
}

PSheetLibStore* PApp::GetStoreSheet() const {
    return dynamic_cast<PSheetLibStore*>(GetSheet(PSheetLibStore::kSheetIndex));
}

bool PApp::IsCatalogLoaded() const {
    const PSheetLibStore* store = GetStoreSheet();
    return store && store->IsLoaded();
}

void PApp::LoadCatalog() {
    if (PSheetLibStore* store = GetStoreSheet())
        store->LoadCatalog([this] { return m_busy && m_busy->IsStopRequested(); });
}

void PApp::DownloadLibrary(const char* id, const char* name) {
    if (PSheetLibStore* store = GetStoreSheet())
        store->DownloadLibrary(id, name, [this] { return m_busy && m_busy->IsStopRequested(); });
}

void PApp::TakeCatalog() {
    // A new package is listed at the next library sheet, whatever the watcher saw.
    PSheetLibStore* store = GetStoreSheet();
    if (store && store->TakeCatalog()) librariesNeedReload = true;
}
