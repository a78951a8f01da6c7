#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/base/AtomicOwner.h"
#include "core/base/ID.h"
#include "core/containers/SArray.h"
#include "core/containers/SHash.h"
#include "core/formats/Forward.h"
#include "core/formats/JSON_HOOK.h"
#include "core/formats/SJsonItem.h"

// A JSON object: members in insertion order under unique keys, compared byte for
// byte (Name and name are two keys). Finding a member by key or by its item's
// address takes constant time. Typed getters never convert between types and
// answer "", 0, 0.0 or false for what is absent or of another type.
class SJsonObj : public SJsonItem {
public:
    // Construction. The copies go through the text form (indent 0, flags 0):
    // floats keep six decimals, and a source that is not an object leaves this
    // one empty. New calls the hook with the new object.
    SJsonObj();
    explicit SJsonObj(const SJsonItem& source);
    SJsonObj(const SJsonObj& source) : SJsonObj(static_cast<const SJsonItem&>(source)) {}
    static std::unique_ptr<SJsonObj> New(const JSON_HOOK& hook);
    ~SJsonObj();
    SJsonObj* CopyFrom(const SJsonItem& source);

    const JSON_HOOK& GetHook() const;
    void SetHook(const JSON_HOOK& hook);

    // Members by position. A key stays valid until the object's keys change;
    // outside 0..count-1 it is "" of length 0.
    int GetCount() const { return m_count; }
    const char* GetKeyAt(int position) const {
        return IsPosition(position) ? KeyText() + KeyOffsets()[position] : "";
    }
    int GetKeyLength(int position) const { return IsPosition(position) ? KeyLength(position) : 0; }
    // Null outside 0..count-1.
    SJsonItem* GetItemAt(int position) const {
        return IsPosition(position) ? m_items[position] : nullptr;
    }
    // Position or -1.
    int FindKey(const char* key) const;
    int FindItem(const SJsonItem* item) const;

    // Getting by key.
    SJsonItem* Get(const char* key) const;
    // The member object or array; a missing one is added, one of another kind
    // replaced (and deleted).
    SJsonObj* GetObj(const char* key);
    SJsonArray* GetArray(const char* key);
    SString GetString(const char* key) const;
    // The low 32 bits of an integer member.
    int GetInt(const char* key) const;
    // What GetInt reads of a member already found: the low 32 bits of an integer,
    // 0 for another kind or none.
    static int ToInt(const SJsonItem* member);
    float GetFloat(const char* key) const;
    bool GetBool(const char* key) const;
    // The texts of the first four items of "tags" (made when missing).
    bool GetTags(SString& tag0, SString& tag1, SString& tag2, SString& tag3);

    // Setting by key. A value member changes in place (same item, same position),
    // a container member is replaced by a new value, a missing key is appended.
    SJsonValue* SetString(const char* key, const char* text);
    SJsonValue* SetString(const char* key, const SString& text);
    SJsonValue* SetInt(const char* key, int32_t value);
    SJsonValue* SetInt64(const char* key, int64_t value);
    // The member "id", holding the identifier as an unsigned number.
    SJsonValue* SetId(ID id);
    SJsonValue* SetFloat(const char* key, float value);
    SJsonValue* SetBool(const char* key, bool value);
    SJsonValue* SetTrue(const char* key) { return SetBool(key, true); }
    SJsonValue* SetFalse(const char* key) { return SetBool(key, false); }
    // "tags" becomes an array of exactly these four strings.
    SJsonArray* SetTags(const SString& tag0, const SString& tag1, const SString& tag2,
                        const SString& tag3);

    // Adding and removing. Add appends under a new key; Replace puts the item in
    // the place of the key's member, which is deleted. Both take the item only
    // when they answer it; on null (no item, key present for Add, key absent for
    // Replace) the caller keeps it.
    template <class T> T* Add(const char* key, std::unique_ptr<T>&& item) {
        if (!item || !AddItem(key, item.get())) return nullptr;
        return item.release();
    }
    template <class T> T* Replace(const char* key, std::unique_ptr<T>&& item) {
        if (!item || !ReplaceItem(key, item.get())) return nullptr;
        return item.release();
    }
    // Removes and deletes the member at the position; false outside 0..count-1.
    bool RemoveAt(int position);
    // Removes the member at the position and hands its item over; null outside.
    std::unique_ptr<SJsonItem> DetachAt(int position);
    bool Remove(SJsonItem* item);
    // The member keeps its position and item under the new key. Refused (false)
    // when the old key is absent or the new key belongs to another member.
    bool RenameKey(const char* oldKey, const char* newKey);
    // Adds a clone of this object's member to other when other lacks the key.
    bool CopyMemberTo(const char* key, SJsonObj* other) const;
    // Deletes every member; the object's own hook is not called.
    void Clear();

    // Copies and tests.
    std::unique_ptr<SJsonItem> Clone() const;
    SString GetText() const { return SString(); }
    bool IsEmpty(bool deep) const;

private:
    friend class SJsonItem;
    friend class SJsonParser;
    friend class SJsonWriter;

    // Objects of up to this many members are searched by key without an index.
    static constexpr int IndexThreshold = 16;

    // A member as the parser hands it over; its key lies in text the parser keeps.
    struct MEMBER {
        SJsonItem* item; // owned
        const char* key;
        int keyLength;
    };

    // What few objects have: a hook.
    struct EXTRA {
        JSON_HOOK hook;
    };
    // Key -> position, over the key text; dropped when positions shift or the text moves.
    using KeyIndex = SHash<std::string_view, int>;

    bool IsPosition(int position) const { return position >= 0 && position < m_count; }
    // The member block: the items, then each key's offset into the key text,
    // then the key text, every key followed by a zero byte, in member order.
    uint32_t* KeyOffsets() const { return reinterpret_cast<uint32_t*>(m_items + m_capacity); }
    char* KeyText() const { return reinterpret_cast<char*>(KeyOffsets() + m_capacity); }
    int KeyLength(int position) const {
        uint32_t end = position + 1 < m_count ? KeyOffsets()[position + 1] : uint32_t(m_keyUsed);
        return int(end - KeyOffsets()[position]) - 1;
    }
    std::string_view KeyView(int position) const;
    int FindKey(std::string_view key) const;
    bool AddItem(const char* key, SJsonItem* item);
    bool ReplaceItem(const char* key, SJsonItem* item);
    // Appends without looking for the key first.
    void AppendMember(std::string_view key, SJsonItem* item);
    // Appends members without looking for their keys, taking their items,
    // whose slots the parser has set to the positions they take.
    void AppendMembers(const MEMBER* members, int count);
    // Room for n more members and keyBytes more key bytes (zero bytes included).
    void Reserve(int n, int keyBytes);
    void FreeBlock();
    void ReplaceAt(int position, SJsonItem* item);
    SJsonItem* DetachMember(int position);
    // The value member of the key after the setting rule.
    SJsonValue* SetValue(const char* key);
    // The index, built by the first look-up that needs it; readers on several threads share
    // one build.
    const KeyIndex& GetKeyIndex() const;
    void DropKeyIndex() const;
    EXTRA& GetExtra() const;

    int m_count = 0;
    int m_capacity = 0;
    int m_keyUsed = 0;
    int m_keyCapacity = 0;
    SJsonItem** m_items = nullptr; // the member block; owned, as are the items
    mutable std::unique_ptr<EXTRA> m_extra;
    mutable AtomicOwner<KeyIndex> m_keyIndex;
};
