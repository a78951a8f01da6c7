#include "editors/library/PSheetLibInterface.h"

#include <cinttypes>
#include <cstdlib>

#include "core/disk/PathTexts.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SFile.h"
#include "editors/library/LibraryFolders.h"
#include "editors/project/PPageProject.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "library/LIBRARY.h"
#include "library/LIBRARY_INDEX.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

// The row icons: folders, then interface packages.
constexpr int kFolderIcon = 545;
constexpr int kInterfaceIcon = 544;
constexpr int kInterfaceImage = 1;
constexpr int kFirstPart = 0;
constexpr int kExtensionLength = 4;
// A table entry's size that reads to the end of the file.
constexpr int kWholeRest = -1;
constexpr const char* kNoneCopied = "No picture was copied: ";
constexpr const char* kSomeRefused = "Not every picture was copied: ";

SString GetStringOf(const SJsonObj& node, const char* key) {
    const SJsonValue* value = SJsonItem::AsValue(node.Get(key));
    return value ? value->GetString() : SString();
}

int64_t GetNumberOf(const SJsonObj& node, const char* key) {
    const SJsonValue* value = SJsonItem::AsValue(node.Get(key));
    return value && value->GetType() == SJsonValue::TypeInt ? value->GetInt64() : 0;
}

// The position a table entry or a thumbnail gives, in the file: outside it, its end.
int64_t ClampPosition(int64_t position, int64_t fileSize) {
    return position < 0 || position > fileSize ? fileSize : position;
}

} // namespace

PSheetLibInterface::PSheetLibInterface() = default;

PSheetLibInterface::~PSheetLibInterface() = default;

void PSheetLibInterface::Init() {
    SGuiBase* tree = nullptr;
    SGuiBase* images = nullptr;
    if (window) {
        window->controlsById.Find(ID{kItemId}, tree);
        window->controlsById.Find(ID{kImageId}, images);
    }
    m_tree = dynamic_cast<SGuiList*>(tree);
    m_images = dynamic_cast<SGuiThumbnail*>(images);
    m_rowIcons.RemoveAll();
    m_rowIcons.Add(GetEditorIcon(kFolderIcon));
    m_rowIcons.Add(GetEditorIcon(kInterfaceIcon));
    if (m_tree) m_tree->imageList = &m_rowIcons;
}

SString PSheetLibInterface::GetTitle() {
    return kTitle;
}

void PSheetLibInterface::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    ListInterfaces(nullptr, SGuiList::kRoot);
}

int PSheetLibInterface::ListInterfaces(const SJsonArray* nodes, ID parent) {
    if (!m_tree) return 0;
    const LIBRARY_INDEX* index = HasApp() ? GetApp().GetLibraryIndex() : nullptr;
    if (nodes)
        return AddLibraryFolders(
            *m_tree, *nodes, parent, LIBRARY::kKindInterface, index,
            [this](const LIBRARY& record, const SJsonObj& node, ID folder) {
                const ID row = m_tree->AddTextItem(GetStringOf(node, "name").GetText(), folder,
                                                   SGuiList::kLast, SGuiList::kRoot);
                m_tree->SetSubPartImage(row, kInterfaceImage, SGuiList::kRoot, kFirstPart);
                m_rows[row] = record.serial;
            });
    if (!m_rows.empty() || !index) return 0;
    Reset();
    const int count = ListInterfaces(&index->libraryTree, SGuiList::kRoot);
    // Folders without an interface package below them go with what they hold.
    PruneLibraryFolders(*m_tree, [this](ID row) { return m_rows.count(row) > 0; });
    return count;
}

void PSheetLibInterface::Reset() {
    m_rows.clear();
    if (m_tree) m_tree->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    if (m_images) m_images->RemoveItem(SGuiList::kAll);
}

const LIBRARY* PSheetLibInterface::FindRecord(ID row) const {
    const auto found = row > SGuiList::kRoot ? m_rows.find(row) : m_rows.end();
    if (found == m_rows.end() || !HasApp()) return nullptr;
    const LIBRARY_INDEX* index = GetApp().GetLibraryIndex();
    return index ? index->FindBySerial(found->second) : nullptr;
}

void PSheetLibInterface::LoadPreview() {
    if (!m_images) return;
    m_images->RemoveItem(SGuiList::kAll);
    const LIBRARY* record = FindRecord(m_tree ? m_tree->currentRow : SGuiList::kNone);
    for (int i = 0; record && i < record->contentFiles.GetCount(); i++) {
        const SJsonObj* entry = SJsonItem::AsObj(record->contentFiles.GetItemAt(i));
        SImage picture;
        // Empty entries and what does not decode, such as the font, are left out.
        if (!entry || !record->LoadEntryImage(&picture, entry)) continue;
        const SString path = GetStringOf(*entry, "path");
        const SString title = path.Left(path.GetLength() - kExtensionLength);
        const ID item = m_images->AddItem(&picture, title.GetText(), SGuiList::kLast,
                                          /*fill=*/false);
        SString data;
        data.Format("%" PRId64 ",%" PRId64, GetNumberOf(*entry, "pos"),
                    GetNumberOf(*entry, "size"));
        m_images->SetItemData(item, data.GetText());
    }
    m_images->UpdateLayout();
}

int64_t PSheetLibInterface::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender) return 0;
    if (sender->id == kItemId && code == SGuiList::kNotifySelection) {
        LoadPreview();
    } else if (code == SGuiButton::kNotifyClicked && m_images) {
        if (sender->id == kSelectId)
            for (const auto& item : m_images->items)
                m_images->AddToSelection(item->id, /*byUser=*/true);
        else if (sender->id == kDeselectId) {
            m_images->moreSelected.RemoveAll();
            m_images->SelectItem(SGuiList::kNone, /*byUser=*/true, /*notify=*/true);
        }
    }
    return 0;
}

bool PSheetLibInterface::OnOk(uint32_t) {
    const LIBRARY* record = FindRecord(m_tree ? m_tree->currentRow : SGuiList::kNone);
    PPageProject* page = HasApp() ? GetApp().GetPageProject() : nullptr;
    if (!record || !m_images || !page) return false;
    // The selected item first, then the others in their order.
    SArray<ID> chosen;
    if (m_images->selectedId > SGuiList::kRoot) chosen.Add(m_images->selectedId);
    const SArray<ID> selection = m_images->GetSelection();
    for (int i = 0; i < selection.GetCount(); i++)
        if (selection[i] != m_images->selectedId) chosen.Add(selection[i]);
    if (chosen.GetCount() == 0) return false;
    SFile file;
    if (!file.Open(record->path.GetText(), /*write=*/false, /*truncate=*/false, /*read=*/true,
                   /*shared=*/true)) {
        GetApp().ShowMessage(
            (SString(kNoneCopied) + DescribeUnreadable(record->path.GetText())).GetText());
        return false;
    }
    const int64_t fileSize = file.GetSize64();
    int written = 0;
    SString refused;
    page->Lock();
    for (int i = 0; i < chosen.GetCount(); i++) {
        const SGuiThumbnail::_SItem* item = m_images->FindItem(chosen[i]);
        if (!item) continue;
        const SString& data = item->dataText;
        const int comma = data.FindChar(',');
        const int64_t position = ClampPosition(std::strtoll(data.GetText(), nullptr, 10), fileSize);
        int64_t count = comma < 0 ? 0 : std::strtoll(data.GetText() + comma + 1, nullptr, 10);
        if (count == kWholeRest) count = fileSize - position;
        file.Seek(int(position));
        SString failure;
        if (page->ImportImage(item->title.GetText(), &file,
                              count > 0 && count <= fileSize ? int(count) : 0, &failure))
            written++;
        else
            refused += "\n" + item->title + ": " + failure;
    }
    page->Unlock();
    // The pictures written stay; the sheet closes once one was, naming those refused.
    if (!refused.IsEmpty())
        GetApp().ShowMessage((SString(written > 0 ? kSomeRefused : kNoneCopied) +
                              "these pictures were refused:" + refused)
                                 .GetText());
    return written > 0;
}
