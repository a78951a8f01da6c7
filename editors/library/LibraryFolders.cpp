#include "editors/library/LibraryFolders.h"

#include <cstdint>

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "library/LIBRARY.h"
#include "library/LIBRARY_INDEX.h"

namespace {

// Every library sheet's image list starts with the folder icon.
constexpr int kFolderImage = 0;
constexpr int kFirstPart = 0;

const SJsonValue* GetValueOf(const SJsonObj& node, const char* key) {
    return SJsonItem::AsValue(node.Get(key));
}

} // namespace

int AddLibraryFolders(SGuiList& tree, const SJsonArray& nodes, ID parent, int kind,
                      const LIBRARY_INDEX* index, const LIBRARY_TAKER& take) {
    int count = 0;
    for (int i = 0; i < nodes.GetCount(); i++) {
        const SJsonObj* node = SJsonItem::AsObj(nodes.GetItemAt(i));
        if (!node) continue;
        const SJsonValue* dir = GetValueOf(*node, "dir");
        if (dir && dir->IsTrue()) {
            const SJsonValue* name = GetValueOf(*node, "name");
            const ID row = tree.AddTextItem(name ? name->GetString().GetText() : "", parent,
                                            SGuiList::kLast, SGuiList::kRoot);
            tree.SetSubPartImage(row, kFolderImage, SGuiList::kRoot, kFirstPart);
            const SJsonArray* sub = SJsonItem::AsArray(node->Get("sub"));
            if (sub && sub->GetCount() > 0) {
                const int found = AddLibraryFolders(tree, *sub, row, kind, index, take);
                tree.SetSubData(row, found, SGuiList::kRoot);
                count += found;
            }
            continue;
        }
        const SJsonValue* category = GetValueOf(*node, "cat");
        const SJsonValue* serial = GetValueOf(*node, "lib");
        if (!category || category->GetType() != SJsonValue::TypeInt ||
            category->GetInt64() != kind || !serial || serial->GetType() != SJsonValue::TypeInt)
            continue;
        const LIBRARY* record = index ? index->FindBySerial(uint64_t(serial->GetInt64())) : nullptr;
        if (!record) continue;
        take(*record, *node, parent);
        count++;
    }
    return count;
}

void PruneLibraryFolders(SGuiList& tree, const std::function<bool(ID row)>& keep) {
    SArray<ID> rows;
    tree.GetChildren(&rows, SGuiList::kRoot, /*recursive=*/true);
    for (int i = 0; i < rows.GetCount(); i++) {
        const SGuiListItem* row = tree.GetItem(rows[i]);
        const SGuiListSub* first = row ? row->GetSub(SGuiList::kRoot) : nullptr;
        if (row && !keep(rows[i]) && (!first || first->intData == 0))
            tree.RemoveItem(rows[i], /*notify=*/false, nullptr);
    }
    tree.ExpandItem(SGuiList::kAll, true, /*withChildren=*/true, false, false);
    tree.UpdateLayout();
}
