#pragma once
#include <cstdint>
#include <memory>

#include "core/formats/Forward.h"
#include "core/formats/JSON_HOOK.h"
#include "core/formats/SJsonItem.h"

// A JSON array: items in order, each owned by the array. It keeps no index, so
// finding an item by address or content is a linear search.
class SJsonArray : public SJsonItem {
public:
    // Construction. The copies go through the text form, as SJsonObj's do.
    // New calls the hook with the new array.
    SJsonArray();
    explicit SJsonArray(const SJsonItem& source);
    SJsonArray(const SJsonArray& source) : SJsonArray(static_cast<const SJsonItem&>(source)) {}
    static std::unique_ptr<SJsonArray> New(const JSON_HOOK& hook);
    ~SJsonArray();

    const JSON_HOOK& GetHook() const;
    void SetHook(const JSON_HOOK& hook);

    // Items by position; null outside 0..count-1.
    int GetCount() const { return m_count; }
    SJsonItem* GetItemAt(int position) const {
        return position >= 0 && position < GetCount() ? m_items[position] : nullptr;
    }

    // Adding. Add appends the item and answers it; a null item adds nothing.
    template <class T> T* Add(std::unique_ptr<T>&& item) {
        if (!item) return nullptr;
        InsertAt(-1, item.get());
        return item.release();
    }
    // A new object at the position; a negative position or one past the end appends.
    SJsonObj* AddObj(int position);
    SJsonValue* AddInt(int32_t value);

    // Access by position that makes what is missing. GetObjAt replaces an item
    // that is not an object by a new object, and appends one for a position
    // outside the array. SetStringAt first pads the array with empty strings to
    // max(4, position + 1) items; null for a negative position.
    SJsonObj* GetObjAt(int position);
    SJsonValue* SetStringAt(int position, const char* text);
    // The text of a string item; empty otherwise.
    SString GetStringAt(int position) const;

    // Search among the object items: the first whose string (integer) member of
    // the key equals the text (number); an absent member counts as "" (0). An
    // empty key finds nothing.
    SJsonObj* FindObj(const char* key, const char* text) const;
    SJsonObj* FindObjByInt(const char* key, int32_t value) const;
    // Deletes the object FindObj would answer.
    bool RemoveObj(const char* key, const char* text);
    // The first position holding the item, or -1.
    int IndexOf(const SJsonItem* item) const;

    // Order and removal.
    bool Swap(SJsonItem* a, SJsonItem* b);
    // Moves the item at position to targetPosition of target (this array or
    // another; a negative position or one past the end appends). False when the
    // target is the item or lies below it.
    bool MoveItem(int position, SJsonArray* target, int targetPosition);
    bool Remove(SJsonItem* item);
    // Deletes every item.
    void Clear();

    // Adds a backslash-separated path to a folder tree of entry objects ("dir",
    // "name", and "sub" for a folder's entries) rooted in this array: folders
    // are found or made, the file (a last part without a trailing backslash)
    // always gets a new entry, named up to its first full stop. Answers the
    // entry of the last part, or null for an empty path.
    SJsonObj* AddTreePath(const char* path);

    // Copies and tests.
    std::unique_ptr<SJsonItem> Clone() const;
    SString GetText() const { return SString(); }
    bool IsEmpty(bool) const { return GetCount() == 0; }

private:
    friend class SJsonItem;
    friend class SJsonParser;
    friend class SJsonWriter;

    // The first folder entry of the name, or a new one at the end.
    SJsonObj* FindOrAddFolder(const SString& name);
    // Deletes the item at the position and closes its slot.
    void DeleteAt(int position);
    // A negative position or one past the end appends.
    void InsertAt(int position, SJsonItem* item);
    void RemoveSlot(int position);
    // Room for n more items.
    void Reserve(int n);
    void FreeItems();

    int m_count = 0;
    int m_capacity = 0;
    SJsonItem** m_items = nullptr;     // owned, as are the items
    std::unique_ptr<JSON_HOOK> m_hook; // only when one is set
};
