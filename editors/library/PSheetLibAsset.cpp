#include "editors/library/PSheetLibAsset.h"

#include <cinttypes>
#include <cstdlib>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SPath.h"
#include "editors/library/LibraryFolders.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "library/LIBRARY.h"
#include "library/LIBRARY_INDEX.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

constexpr int kFolderIcon = 512;
constexpr int kExtensionLength = 4;
constexpr const char* kPreviewTitle = "PREVIEW";
constexpr const char* kFrameNumber = "%03d";
// Thumbnail positions: after the last item, and every item.
constexpr ID kAppend = SGuiList::kLast;
constexpr ID kEveryItem = SGuiList::kAll;

const SJsonArray* GetArrayOf(const SJsonObj& node, const char* key) {
    return SJsonItem::AsArray(node.Get(key));
}

SString GetStringOf(const SJsonObj& node, const char* key) {
    const SJsonValue* value = SJsonItem::AsValue(node.Get(key));
    return value ? value->GetString() : SString();
}

// The frames of every direction of one element of "anims".
int CountFrames(const SJsonObj& animation) {
    int frames = 0;
    const SJsonArray* dirs = GetArrayOf(animation, "dirs");
    for (int i = 0; dirs && i < dirs->GetCount(); i++)
        if (const SJsonObj* dir = SJsonItem::AsObj(dirs->GetItemAt(i)))
            if (const SJsonArray* list = GetArrayOf(*dir, "frames")) frames += list->GetCount();
    return frames;
}

} // namespace

const PSheetLibAsset::LIBSHEET PSheetLibAsset::kObjectSheet = {PProjectModel::kSheetLibObject,
                                                               LIBRARY::kKindObject,
                                                               'O',
                                                               "LIBRARY \x95 OBJECT",
                                                               507,
                                                               120,
                                                               508,
                                                               58,
                                                               216,
                                                               217,
                                                               0};
const PSheetLibAsset::LIBSHEET PSheetLibAsset::kSceneSheet = {PProjectModel::kSheetLibScene,
                                                              LIBRARY::kKindScene,
                                                              'S',
                                                              "LIBRARY \x95 SCENE",
                                                              511,
                                                              121,
                                                              512,
                                                              0,
                                                              0,
                                                              0,
                                                              218};

PSheetLibAsset::PSheetLibAsset(const LIBSHEET& kind) : m_kind(kind) {}

PSheetLibAsset::~PSheetLibAsset() = default;

template <class T> T* PSheetLibAsset::FindControl(uint32_t id) const {
    SGuiBase* control = nullptr;
    if (window && id != 0) window->controlsById.Find(ID{id}, control);
    return dynamic_cast<T*>(control);
}

void PSheetLibAsset::Init() {
    m_nameField = FindControl<SGuiText>(m_kind.nameId);
    m_folders = FindControl<SGuiList>(m_kind.folderId);
    m_assets = FindControl<SGuiThumbnail>(m_kind.assetId);
    m_picture = FindControl<SGuiBase>(m_kind.pictureId);
    m_animations = FindControl<SGuiList>(m_kind.animationId);
    m_frames = FindControl<SGuiThumbnail>(m_kind.frameId);
    m_strip = FindControl<SGuiThumbnail>(m_kind.stripId);
    m_folderImages.Add(GetEditorIcon(kFolderIcon));
    if (m_folders) m_folders->imageList = &m_folderImages;
}

SString PSheetLibAsset::GetTitle() {
    return m_kind.title;
}

void PSheetLibAsset::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    ListItems(nullptr, SGuiList::kRoot);
    ResetNameField();
    if (window && m_nameField) window->SetFocusControl(m_nameField, /*notify=*/true);
}

int PSheetLibAsset::ListItems(const SJsonArray* nodes, ID parent) {
    if (!m_folders) return 0;
    const LIBRARY_INDEX* index = HasApp() ? GetApp().GetLibraryIndex() : nullptr;
    if (nodes)
        return AddLibraryFolders(*m_folders, *nodes, parent, m_kind.libraryKind, index,
                                 [this](const LIBRARY& record, const SJsonObj&, ID folder) {
                                     m_folderIndex[folder].push_back(&record);
                                 });
    if (!m_folderIndex.empty() || !index) return 0;
    Reset();
    const int count = ListItems(&index->libraryTree, SGuiList::kRoot);
    // Folders with no package of the kind anywhere below them go.
    PruneLibraryFolders(*m_folders, [](ID) { return false; });
    LoadPreview();
    return count;
}

void PSheetLibAsset::Reset() {
    m_folderIndex.clear();
    if (m_folders) m_folders->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    if (m_assets) m_assets->RemoveItem(kEveryItem);
    RemovePictures();
}

void PSheetLibAsset::RemovePictures() {
    if (m_picture) m_picture->SetImage(nullptr);
    if (m_animations) m_animations->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    if (m_frames) m_frames->RemoveItem(kEveryItem);
    if (m_strip) m_strip->RemoveItem(kEveryItem);
}

ID PSheetLibAsset::GetFolderRow() const {
    const ID row = m_folders ? m_folders->currentRow : SGuiList::kNone;
    return row < SGuiList::kRoot ? SGuiList::kRoot : row;
}

void PSheetLibAsset::LoadPreview() {
    RemovePictures();
    if (!m_assets) return;
    m_assets->RemoveItem(kEveryItem);
    const auto found = m_folderIndex.find(GetFolderRow());
    if (found == m_folderIndex.end()) return;
    for (const LIBRARY* record : found->second) {
        SImage picture;
        if (record->thumbnailFiles.GetCount() == 0 || !record->LoadThumbnail(&picture)) continue;
        const ID item = m_assets->AddItem(&picture, record->name.GetText(), kAppend,
                                          /*fill=*/false);
        SString serial;
        serial.Format("%" PRIu64, record->serial);
        m_assets->SetItemData(item, serial.GetText());
    }
    m_assets->UpdateLayout();
}

const LIBRARY* PSheetLibAsset::GetSelectedLibrary(ID item) const {
    const SGuiThumbnail::_SItem* found = m_assets ? m_assets->FindItem(item) : nullptr;
    if (!found || found->dataText.IsEmpty() || !HasApp()) return nullptr;
    const LIBRARY_INDEX* index = GetApp().GetLibraryIndex();
    const uint64_t serial = std::strtoull(found->dataText.GetText(), nullptr, 10);
    return index ? index->FindBySerial(serial) : nullptr;
}

void PSheetLibAsset::ShowObjectInfo() {
    RemovePictures();
    if (!m_assets || m_assets->selectedId < SGuiList::kRoot) return;
    const LIBRARY* record = GetSelectedLibrary(m_assets->selectedId);
    if (!record) return;
    SJsonObj content;
    if (m_animations && record->LoadItemJson(content))
        if (const SJsonArray* anims = GetArrayOf(content, "anims"))
            for (int i = 0; i < anims->GetCount(); i++) {
                const SJsonObj* animation = SJsonItem::AsObj(anims->GetItemAt(i));
                if (animation && CountFrames(*animation) > 0)
                    m_animations->AddTextItem(GetStringOf(*animation, "name").GetText(),
                                              SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
            }
    if (m_animations) m_animations->UpdateLayout();
    SImage picture;
    if (m_picture && record->LoadThumbnail(&picture)) m_picture->SetImage(&picture);
}

void PSheetLibAsset::LoadAnimPreview() {
    if (!m_frames) return;
    m_frames->RemoveItem(kEveryItem);
    const LIBRARY* record = m_assets && m_assets->selectedId > SGuiList::kRoot
                                ? GetSelectedLibrary(m_assets->selectedId)
                                : nullptr;
    const ID row = m_animations ? m_animations->currentRow : SGuiList::kNone;
    if (!record || row < SGuiList::kFirstFree) return;
    int counts[kDirectionCount] = {};
    const SString prefix = "ANIM\\" + m_animations->GetSubText(row, SGuiList::kRoot) + "\\";
    for (int i = 0; i < record->contentFiles.GetCount(); i++) {
        const SJsonObj* entry = SJsonItem::AsObj(record->contentFiles.GetItemAt(i));
        if (!entry) continue;
        const SString path = entry->GetString("path");
        if (path.GetLength() < prefix.GetLength() + kExtensionLength ||
            path.Left(prefix.GetLength()).Compare(prefix.GetText(), /*caseSensitive=*/true) != 0)
            continue;
        const SString rest =
            path.Mid(prefix.GetLength(), path.GetLength() - prefix.GetLength() - kExtensionLength);
        const int underscore = rest.FindChar('_');
        const SString name = underscore < 0 ? SString() : rest.Left(underscore);
        const int direction = GetDirectionOfName(name.GetText());
        if (direction >= 0 && direction < kDirectionCount) counts[direction]++;
    }
    for (int direction = 0; direction < kDirectionCount; direction++) {
        if (counts[direction] == 0) continue;
        const SString heading = GetDirectionName(direction, /*mirrored=*/false);
        const ID band = m_frames->AddTextItem(heading.GetText(), kAppend);
        if (SGuiThumbnail::_SItem* item = m_frames->FindItem(band)) item->header = true;
        for (int k = 0; k < counts[direction]; k++) {
            SString number;
            number.Format(kFrameNumber, k);
            SImage frame;
            if (record->LoadImage(&frame, (prefix + heading + "_" + number + ".png").GetText()))
                m_frames->AddItem(&frame, "", kAppend, /*fill=*/false);
        }
    }
    m_frames->UpdateLayout();
}

void PSheetLibAsset::MakePreview() {
    if (!m_strip) return;
    m_strip->RemoveItem(kEveryItem);
    if (!m_assets || m_assets->selectedId < SGuiList::kRoot) return;
    const LIBRARY* record = GetSelectedLibrary(m_assets->selectedId);
    if (!record) return;
    auto add = [this, record](const SJsonItem* entry, const SString& title) {
        SImage picture;
        if (!record->LoadEntryImage(&picture, entry)) return;
        picture.Resize(kStripWidth, -1, nullptr, SImage::kFilterBilinear);
        m_strip->AddItem(&picture, title.GetText(), kAppend, /*fill=*/false);
    };
    if (record->thumbnailFiles.GetCount() > 0)
        add(record->thumbnailFiles.GetItemAt(0), kPreviewTitle);
    for (int i = 0; i < record->contentFiles.GetCount(); i++) {
        const SJsonItem* item = record->contentFiles.GetItemAt(i);
        const SJsonObj* entry = SJsonItem::AsObj(item);
        if (entry) add(item, SPath(entry->GetString("path").GetText()).GetTitle());
    }
    m_strip->UpdateLayout();
}

void PSheetLibAsset::ResetNameField() {
    m_name = SString(m_kind.letter);
    if (!m_nameField) return;
    m_nameField->SetText(m_name.GetText());
    const int end = m_name.GetLength();
    m_nameField->Select(0, end, 0, end, /*mode=*/0);
}

int64_t PSheetLibAsset::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender) return 0;
    const uint32_t id = sender->id;
    if (id == m_kind.folderId && code == SGuiList::kNotifySelection) {
        LoadPreview();
    } else if (m_kind.animationId != 0 && id == m_kind.animationId &&
               code == SGuiList::kNotifySelection) {
        LoadAnimPreview();
    } else if (id == m_kind.nameId && code == SGuiText::kNotifyChanged) {
        if (m_nameField) m_nameField->GetText(m_name);
        m_name.MakeUpper();
    } else if (id == m_kind.assetId && code == SGuiThumbnail::kNotifySelected) {
        if (m_strip)
            MakePreview();
        else
            ShowObjectInfo();
    } else if (id == m_kind.assetId && code == SGuiThumbnail::kNotifyDoubleClick && HasApp()) {
        GetApp().OkSheet(/*fromKeyboard=*/false);
    }
    return 0;
}

bool PSheetLibAsset::OnOk(uint32_t) {
    if (!HasApp()) return false;
    PShell& app = GetApp();
    const LIBRARY* record = m_assets && m_assets->selectedId > SGuiList::kRoot
                                ? GetSelectedLibrary(m_assets->selectedId)
                                : nullptr;
    if (!app.GetProject().CreateAsset(m_name.GetText(), /*quiet=*/false, record, nullptr))
        return false;
    app.OpenNewAsset(m_name.GetText());
    return true;
}
