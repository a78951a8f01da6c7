#include "dialog/PDialogTree.h"

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "project/DocumentReads.h"

namespace {

bool IsIdKey(const SJsonObj& obj, int position) {
    return std::string_view(obj.GetKeyAt(position)) == "id";
}

// The members "id" of the item and below it, of any kind; what an "id" member
// holds is not looked into, as it is replaced whole.
int CountIds(const SJsonItem& item) {
    int count = 0;
    if (const SJsonObj* obj = SJsonItem::AsObj(&item)) {
        for (int p = 0; p < obj->GetCount(); p++)
            count += IsIdKey(*obj, p) ? 1 : CountIds(*obj->GetItemAt(p));
    } else if (const SJsonArray* array = SJsonItem::AsArray(&item)) {
        for (int i = 0; i < array->GetCount(); i++)
            count += CountIds(*array->GetItemAt(i));
    }
    return count;
}

// Each member "id" becomes the next id, depth first in member order.
void RenumberIds(SJsonItem& item, int& nextId) {
    if (SJsonObj* obj = SJsonItem::AsObj(&item)) {
        for (int p = 0; p < obj->GetCount(); p++) {
            if (IsIdKey(*obj, p))
                obj->SetInt("id", nextId++);
            else
                RenumberIds(*obj->GetItemAt(p), nextId);
        }
    } else if (SJsonArray* array = SJsonItem::AsArray(&item)) {
        for (int i = 0; i < array->GetCount(); i++)
            RenumberIds(*array->GetItemAt(i), nextId);
    }
}

// The box and the boxes below it that hold no member "id".
std::vector<SJsonObj*> FindBoxesWithoutId(SJsonObj& box) {
    std::vector<SJsonObj*> found;
    if (box.FindKey("id") < 0) found.push_back(&box);
    WalkBoxes(&box, [&found](SJsonObj* below, const BOX_PLACE&) {
        if (below->FindKey("id") < 0) found.push_back(below);
        return true;
    });
    return found;
}

// The record's "sentence" taken out of it, or a new empty box when it holds none.
std::unique_ptr<SJsonItem> TakeSentence(SJsonObj& record) {
    const int position = record.FindKey("sentence");
    if (!SJsonItem::AsObj(record.GetItemAt(position))) return std::make_unique<SJsonObj>();
    return record.DetachAt(position);
}

} // namespace

SString PDialogTree::MakeClipboardRecord(const SJsonObj* box, bool branch) {
    if (!box) return SString();
    SJsonObj record;
    record.SetString("signature", kClipboardSignature);
    SJsonObj* copy = record.GetObj("sentence")->CopyFrom(*box);
    if (!branch) copy->GetArray("sentences")->Clear();
    return record.ToText(SJsonItem::SkipEmpty);
}

bool PDialogTree::Paste(SJsonObj* target, const char* text) {
    SJsonObj* holder = target ? target : m_root;
    const int level = GetLevel(holder);
    if (level < 0 || !text || text[0] != '{') return false;
    SJsonObj record;
    if (!record.Parse(text, nullptr)) return false;
    if (record.GetString("signature").Compare(kClipboardSignature, /*caseSensitive=*/false) != 0)
        return false;
    // The copy is made whole before it joins the tree, so a refusal changes nothing.
    std::unique_ptr<SJsonItem> copy = TakeSentence(record);
    SJsonObj& box = *SJsonItem::AsObj(copy.get());
    if (level + GetBranchLevels(box, /*withChildren=*/true) > kMaxBoxLevel) return false;
    // A box copied without an id (id 0 is left out of the record) gets one too.
    const std::vector<SJsonObj*> withoutId = FindBoxesWithoutId(box);
    if (CountIds(box) > INT_MAX - m_nextId - int(withoutId.size())) return false;
    RenumberIds(*copy, m_nextId);
    for (SJsonObj* unnumbered : withoutId)
        unnumbered->SetInt("id", m_nextId++);
    holder->GetArray("sentences")->Add(std::move(copy));
    ClearSelectionAndMarkModified();
    return true;
}
