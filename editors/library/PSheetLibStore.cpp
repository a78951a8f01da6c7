#include "editors/library/PSheetLibStore.h"

#include "core/net/SNetwork.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "project/Preferences.h"
#include "project/ProjectPaths.h"
#include "shell/EditorIcons.h"
#include "shell/PBusy.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kTitle = "LIBRARY \x95 STORE";
constexpr const char* kPleaseWait = "Please wait\x85";
constexpr const char* kTabLabels[PSheetLibStore::kTabCount] = {"Scenes", "Objects", "Interfaces"};
// The scene, object and interface icons of the editor's set.
constexpr int kTabIcons[PSheetLibStore::kTabCount] = {535, 523, 544};
constexpr uint32_t kListIds[PSheetLibStore::kTabCount] = {
    PSheetLibStore::kScenesId, PSheetLibStore::kObjectsId, PSheetLibStore::kInterfacesId};
constexpr ID kAppend = SGuiList::kLast;
constexpr ID kEveryItem = SGuiList::kAll;

} // namespace

// Shows a package download's progress as the busy page's text.
class PSheetLibStore::_PNetwork : public SNetwork {
public:
    void OnBegin(uint64_t, const char*) override { m_lastPercent = 0; }
    int32_t OnProgress(int64_t total, int64_t done, int length, const uint8_t*, SStream*,
                       uint64_t userValue) override {
        if (done + length > PStore::kMaxPackageBytes) return kStop;
        if (userValue != PStore::kProgressOn) return 0;
        const int percent = GetDownloadPercent(total, done);
        if (percent >= 0 && percent != m_lastPercent && HasApp()) {
            m_lastPercent = percent;
            SString text;
            text.Format("%d %%", percent);
            GetApp().SetProgressText(text.GetText());
        }
        return 0;
    }
    void OnEnd(int, uint64_t userValue) override {
        if (userValue == PStore::kProgressOn && HasApp()) GetApp().SetProgressText(kPleaseWait);
    }

private:
    int m_lastPercent = 0;
};

PSheetLibStore::PSheetLibStore()
    : m_network(std::make_unique<_PNetwork>()),
      m_store(std::make_unique<PStore>(GetStoreCacheFolder().GetText(),
                                       GetStoreLibraryFolder().GetText())) {}

PSheetLibStore::~PSheetLibStore() = default;

void PSheetLibStore::Init() {
    m_freeBadge.LoadResource(kFreeBadgeResource);
    m_tickBadge.LoadResource(kTickBadgeResource);
    m_store->SetBadges(&m_freeBadge, &m_tickBadge);
    m_tabImages.RemoveAll();
    for (int icon : kTabIcons)
        m_tabImages.Add(GetEditorIcon(icon));
    if (!window) return;
    SGuiBase* control = nullptr;
    if (window->controlsById.Find(ID(kTabId), control)) m_tab = dynamic_cast<SGuiTab*>(control);
    for (int i = 0; i < kTabCount; i++) {
        control = nullptr;
        window->controlsById.Find(ID(kListIds[i]), control);
        m_lists[i] = dynamic_cast<SGuiThumbnail*>(control);
    }
    m_pages = window->FindCell(kPagesCell);
    if (!m_tab || m_tab->GetTabIndex(SGuiList::kLast) >= 0) return;
    m_tab->imageList = &m_tabImages;
    for (int i = 0; i < kTabCount; i++)
        m_tabIds[i] = m_tab->AddTab(kTabLabels[i], i, SGuiList::kLast);
    m_tab->SelectTab(m_tabIds[0], /*byUser=*/false);
    m_tab->UpdateLayout();
}

SString PSheetLibStore::GetTitle() {
    return kTitle;
}

void PSheetLibStore::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    ShowCancel(false);
}

void PSheetLibStore::ReadAddresses() {
    m_store->SetAddresses({GetSetting(kVersionSetting, /*compressed=*/false),
                           GetSetting(kCatalogSetting, /*compressed=*/false),
                           GetSetting(kStoreSetting, /*compressed=*/false)});
}

void PSheetLibStore::LoadCatalog(const std::function<bool()>& stopped) {
    ReadAddresses();
    m_network->SetStopCheck(stopped);
    STORE_RESULT result;
    m_store->LoadCatalog(*m_network, result);
    const std::lock_guard<std::mutex> guard(m_resultLock);
    m_result = std::move(result);
}

void PSheetLibStore::DownloadLibrary(const char* id, const char* name,
                                     const std::function<bool()>& stopped) {
    ReadAddresses();
    m_network->SetStopCheck(stopped);
    STORE_RESULT result;
    m_store->DownloadLibrary(*m_network, id, name, result);
    const std::lock_guard<std::mutex> guard(m_resultLock);
    m_result = std::move(result);
}

bool PSheetLibStore::TakeCatalog() {
    STORE_RESULT result;
    {
        const std::lock_guard<std::mutex> guard(m_resultLock);
        result = std::move(m_result);
        m_result = STORE_RESULT();
    }
    if (result.read) {
        m_loaded = true;
        FillLists(result);
    }
    if (!result.message.IsEmpty() && HasApp()) GetApp().ShowMessage(result.message.GetText());
    return result.downloaded;
}

void PSheetLibStore::FillLists(STORE_RESULT& result) {
    for (SGuiThumbnail* list : m_lists)
        if (list) list->RemoveItem(kEveryItem);
    for (STORE_ITEM& item : result.items) {
        SGuiThumbnail* list = GetList(item.tab);
        if (!list || !item.cover) continue;
        const ID added = list->AddItem(item.cover.get(), item.name.GetText(), kAppend,
                                       /*fill=*/true);
        list->SetItemData(added, item.id.GetText());
    }
    for (SGuiThumbnail* list : m_lists)
        if (list) list->UpdateLayout();
}

SGuiThumbnail* PSheetLibStore::GetList(int tab) const {
    return tab >= 0 && tab < kTabCount ? m_lists[tab] : nullptr;
}

bool PSheetLibStore::GetSelectedLibrary(SString& id, SString& name) const {
    id = name = SString();
    if (!m_tab) return false;
    for (int i = 0; i < kTabCount; i++) {
        if (m_tab->selectedId != m_tabIds[i] || !m_lists[i]) continue;
        const SGuiThumbnail::_SItem* item = m_lists[i]->FindItem(m_lists[i]->selectedId);
        if (!item || m_lists[i]->selectedId < SGuiList::kRoot || item->dataText.IsEmpty())
            return false;
        id = item->dataText;
        name = item->title;
        return true;
    }
    return false;
}

void PSheetLibStore::ShowPage(int tab) {
    if (!m_pages || tab < 0 || tab >= kTabCount) return;
    m_pages->SetPage(tab);
    if (window) {
        window->LayoutCells(nullptr, /*recompute=*/true);
        window->Invalidate();
    }
}

int64_t PSheetLibStore::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender) return 0;
    if (code == SGuiTab::kNotifySelected && sender->id == kTabId && m_tab) {
        ShowPage(m_tab->GetTabIndex(m_tab->selectedId));
    } else if (code == SGuiButton::kNotifyClicked && sender->id == kDownloadId) {
        SString id;
        SString name;
        if (GetSelectedLibrary(id, name) && HasApp()) {
            GetApp().RunBusyTask(PBusy::kTaskDownloadLibrary,
                                 reinterpret_cast<WPARAM>(id.GetText()),
                                 reinterpret_cast<LPARAM>(name.GetText()), nullptr);
        }
    } else if (code == SGuiButton::kNotifyClicked && sender->id == kFolderId) {
        disk.CreateFolder(GetLibraryFolder().GetText());
        disk.OpenFolder(GetLibraryFolder().GetText());
    }
    return 0;
}
