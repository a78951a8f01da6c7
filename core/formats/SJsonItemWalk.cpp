/*
 * Walks a JSON tree to measure it, search it, rename its keys and collect items from it. Objects
 * and arrays are treated alike through GetChildCount, GetChildAt and FindChild, which branch on
 * the kind and give a value no children, and that is what ends each recursion. GetDepth is the
 * exception: it keeps its own stack and reads the item blocks directly. The searches and
 * collectors go down in document order, handling a child before what lies below it. They hand out
 * plain pointers, which stay good only while the tree keeps those items.
 */
#include "core/formats/SJsonItem.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SStringParser.h"

namespace {

// A null text counts as the empty key, but key itself must not be null.
bool IsKey(const char* key, const char* text) {
    return strcmp(key, text ? text : "") == 0;
}

} // namespace

int SJsonItem::GetChildCount() const {
    if (const SJsonObj* obj = AsObj(this)) return obj->GetCount();
    if (const SJsonArray* array = AsArray(this)) return array->GetCount();
    return 0;
}

SJsonItem* SJsonItem::GetChildAt(int index) const {
    if (const SJsonObj* obj = AsObj(this)) return obj->GetItemAt(index);
    if (const SJsonArray* array = AsArray(this)) return array->GetItemAt(index);
    return nullptr;
}

int SJsonItem::FindChild(const SJsonItem* other) const {
    if (const SJsonObj* obj = AsObj(this)) return obj->FindItem(other);
    if (const SJsonArray* array = AsArray(this)) return array->IndexOf(other);
    return -1;
}

// A container counts as 1 plus its deepest child container, so {"a":[1,[2]]} gives 3. Once the
// limit is passed the answer is limit + 1, not the true depth: a limit of 2 on that tree also
// gives 3, having stopped there.
int SJsonItem::GetDepth(int limit) const {
    if (IsValue()) return 0;
    // The open containers of the path being walked, each with its next child.
    // Writers measure every tree they write, so the walk reads no more of a
    // value than its kind, and fetches the items it is about to read.
    struct OPEN {
        SJsonItem* const* items;
        int count;
        int next;
    };
    constexpr int kFetchDistance = 8;
    auto open = [](const SJsonItem* container) {
        if (const SJsonObj* obj = AsObj(container)) return OPEN{obj->m_items, obj->m_count, 0};
        const auto* array = static_cast<const SJsonArray*>(container);
        return OPEN{array->m_items, array->m_count, 0};
    };
    std::vector<OPEN> path = {open(this)};
    int deepest = 1;
    while (!path.empty() && deepest <= limit) {
        // This reference is good only until the push_back below, which may move the stack, so the
        // child is read and next advanced before it.
        OPEN& top = path.back();
        while (top.next < top.count && top.items[top.next]->IsValue()) {
            if (top.next + kFetchDistance < top.count)
                __builtin_prefetch(top.items[top.next + kFetchDistance]);
            top.next++;
        }
        if (top.next == top.count) {
            path.pop_back();
            continue;
        }
        // The loop above skipped the values, so this child is an object or an array, as the cast
        // in open requires.
        const SJsonItem* child = top.items[top.next++];
        path.push_back(open(child));
        deepest = std::max(deepest, int(path.size()));
    }
    return deepest;
}

// The container decides how a token is read: "0" is a member key in an object and a position in an
// array. A step that finds nothing leaves current null, which ends the loop and comes out as null.
SJsonValue* SJsonItem::FindValueByPath(const char* path) {
    if (IsValue()) return nullptr;
    SStringParser parser(path);
    if (parser.Split(" ") <= 0) return nullptr;
    SJsonItem* current = this;
    for (int i = 0; i < parser.GetCount() && current; i++) {
        const SString& token = parser.GetTokens().GetAt(i);
        if (SJsonObj* obj = AsObj(current))
            current = obj->Get(token.GetText());
        else if (SJsonArray* array = AsArray(current))
            current = array->GetItemAt(ParseInt(token.GetText()));
        else
            current = nullptr;
    }
    return AsValue(current);
}

int SJsonItem::RenameKeyAll(const char* oldKey, const char* newKey, bool recursive) {
    // The keys may point into a key text of the tree, which a rename rebuilds.
    const std::string oldText(oldKey ? oldKey : ""), newText(newKey ? newKey : "");
    return RenameKeys(oldText.c_str(), newText.c_str(), recursive);
}

// A member is not renamed or counted when its object already has another member keyed newKey.
// Renaming "a" to "b" in {"a":1,"c":[{"a":2},{"a":3,"b":4}]} thus answers 2. RenameKey keeps the
// members in their places, so the position loop stays valid while keys change.
int SJsonItem::RenameKeys(const char* oldKey, const char* newKey, bool recursive) {
    int count = 0;
    if (SJsonObj* obj = AsObj(this)) {
        for (int p = 0; p < obj->GetCount(); p++)
            if (IsKey(obj->GetKeyAt(p), oldKey) && obj->RenameKey(oldKey, newKey)) count++;
    }
    if (!recursive) return count;
    for (int i = 0; i < GetChildCount(); i++)
        count += GetChildAt(i)->RenameKeys(oldKey, newKey, true);
    return count;
}

int SJsonItem::CollectValues(SArray<SJsonItem*>& list, const char* key) {
    return Collect(list, key, CollectKind::Values);
}

int SJsonItem::CollectArrays(SArray<SJsonItem*>& list, const char* key) {
    return Collect(list, key, CollectKind::Arrays);
}

int SJsonItem::CollectTexts(SArray<SJsonItem*>& list) {
    return Collect(list, "text", CollectKind::Texts);
}

// Each match is added before its own subtree is searched, so outer items precede inner ones. With
// the key "n", CollectValues on {"n":1,"l":[2,{"n":3}]} lists the values 1 and 3; the 2 has no
// key, as obj is null for an array.
int SJsonItem::Collect(SArray<SJsonItem*>& list, const char* key, CollectKind what) {
    const SJsonObj* obj = AsObj(this);
    int count = 0;
    for (int i = 0; i < GetChildCount(); i++) {
        SJsonItem* child = GetChildAt(i);
        bool wanted = what == CollectKind::Values   ? child->IsValue()
                      : what == CollectKind::Arrays ? child->IsArray()
                                                 : child->IsObj();
        if (obj && wanted && (!key || IsKey(obj->GetKeyAt(i), key))) {
            list.Add(child);
            count++;
        }
        count += child->Collect(list, key, what);
    }
    return count;
}

// Direct children are tested before going deeper, which spares the descent when other is close by.
bool SJsonItem::Contains(const SJsonItem* other) const {
    if (!other || other == this) return false;
    if (FindChild(other) >= 0) return true;
    for (int i = 0; i < GetChildCount(); i++)
        if (GetChildAt(i)->Contains(other)) return true;
    return false;
}

// The position is written only when a holder is found, so the caller's variable keeps its value on
// failure. An item is not its own child, so asking a root for itself gives null.
SJsonItem* SJsonItem::FindParent(const SJsonItem* other, int* position) {
    if (!other || other == this) return nullptr;
    int found = FindChild(other);
    if (found >= 0) {
        if (position) *position = found;
        return this;
    }
    for (int i = 0; i < GetChildCount(); i++)
        if (SJsonItem* parent = GetChildAt(i)->FindParent(other, position)) return parent;
    return nullptr;
}

// An item held by an array ends up here with a null holder, just like one that is not in the tree,
// and both give the empty key.
SString SJsonItem::GetKeyOf(const SJsonItem* other) {
    int position = -1;
    const SJsonObj* holder = AsObj(FindParent(other, &position));
    return SString(holder ? holder->GetKeyAt(position) : "");
}

// Members are visited in order, so an object nested ahead of the "id" member is tried first:
// {"c":{"id":7},"id":7} gives the inner object for 7.
SJsonObj* SJsonItem::FindById(uint32_t id) {
    SJsonObj* obj = AsObj(this);
    for (int i = 0; i < GetChildCount(); i++) {
        SJsonItem* child = GetChildAt(i);
        const SJsonValue* value = AsValue(child);
        if (obj && value && IsKey(obj->GetKeyAt(i), "id")) {
            bool isInt = value->GetType() == SJsonValue::TypeInt;
            // Only the low 32 bits are compared: a stored 4294967301 matches 5, and -1 matches
            // 4294967295. An object without an "id" member does not match 0.
            if ((isInt ? uint32_t(uint64_t(value->GetInt64())) : 0) == id) return obj;
        }
        if (SJsonObj* found = child->FindById(id)) return found;
    }
    return nullptr;
}

bool SJsonItem::GetChain(SArray<SJsonItem*>& list, const SJsonItem* target) {
    if (!target) return false;
    list.Add(this);
    if (this == target) return true;
    for (int i = 0; i < GetChildCount(); i++) {
        // Every branch collects into a list of its own, so a branch that misses the target leaves
        // nothing behind in the caller's list.
        SArray<SJsonItem*> chain;
        if (GetChildAt(i)->GetChain(chain, target)) {
            for (int k = 0; k < chain.GetCount(); k++)
                list.Add(chain[k]);
            return true;
        }
    }
    return false;
}

// In [A,B,C,5,D], with objects as letters, B to C gives both and true, while B to D appends B and
// C, then stops at the 5 with false. A last that stands before this item is not met, so the walk
// runs on to the end or to a non-object.
bool SJsonItem::CollectRange(SArray<SJsonItem*>& list, SJsonItem* root, const SJsonItem* last) {
    if (!root || !last || root == this) return false;
    int position = -1;
    SJsonItem* holder = root->FindParent(this, &position);
    if (!holder) return false;
    for (int i = position; i < holder->GetChildCount(); i++) {
        SJsonItem* item = holder->GetChildAt(i);
        if (!item->IsObj()) return false;
        list.Add(item);
        if (item == last) return true;
    }
    return false;
}
