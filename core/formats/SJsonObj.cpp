/*
 * Stores the members of a JSON object in one pool block holding the item pointers, the key offsets
 * and the zero-terminated key texts, in member order. New members go through AppendMember or, in
 * bulk, AppendMembers; Reserve moves everything to a larger block when room runs out. Look-ups
 * scan the keys of a small object and use a lazily built index for a large one. That index holds
 * views into the key text, so whatever moves the text or shifts positions has to drop it. The
 * typed getters and setters are built on these parts, and containers they create inherit the
 * object's hook.
 */
#include "core/formats/SJsonObj.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "core/formats/CopyBytes.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonPool.h"
#include "core/formats/SJsonTeardown.h"
#include "core/formats/SJsonValue.h"

namespace {

// Null and "" therefore name the same member.
std::string_view ViewOf(const char* key) {
    return key ? std::string_view(key) : std::string_view();
}

// Lets GetHook answer by reference for an object that has no extra data.
const JSON_HOOK NoHook;

// The size in bytes of a block with these capacities. With 8-byte pointers, room for 4 members and
// 16 key bytes takes 4 * (8 + 4) + 16 = 64. Taking and giving back must both compute it from the
// same capacities.
std::size_t BlockSize(int capacity, int keyCapacity) {
    return std::size_t(capacity) * (sizeof(SJsonItem*) + sizeof(uint32_t)) +
           std::size_t(keyCapacity);
}

} // namespace

SJsonObj::SJsonObj() : SJsonItem(KindObj) {}

SJsonObj::SJsonObj(const SJsonItem& source) : SJsonItem(KindObj) {
    CopyFrom(source);
}

// Goes through the source's text form, unlike Clone, which copies member by member. It answers
// this object whatever the outcome.
SJsonObj* SJsonObj::CopyFrom(const SJsonItem& source) {
    CopyThroughText(source);
    return this;
}

// The hook is called after the members and the block are gone, so a Destroyed handler must not
// look at the members. The last line takes back what SetHook counted.
SJsonObj::~SJsonObj() {
    DropKeyIndex();
    DeleteChildren(m_items, m_count);
    FreeBlock();
    if (!m_extra) return;
    m_extra->hook.Call(this, JSON_HOOK::Destroyed);
    if (m_extra->hook.function) SJsonTeardown::CountHooks(-1);
}

const JSON_HOOK& SJsonObj::GetHook() const {
    return m_extra ? m_extra->hook : NoHook;
}

void SJsonObj::SetHook(const JSON_HOOK& hook) {
    // Counts the change in hooks that have a function: +1 when one is set, 0 when it is swapped,
    // -1 when it is cleared. This has to come before the assignment below, since GetHook still has
    // to answer the old hook.
    SJsonTeardown::CountHooks(int(hook.function != nullptr) - int(GetHook().function != nullptr));
    if (m_extra || hook.function || hook.data) GetExtra().hook = hook;
}

// Made on first need, so an object without a hook does not pay for it.
SJsonObj::EXTRA& SJsonObj::GetExtra() const {
    if (!m_extra) m_extra = std::make_unique<EXTRA>();
    return *m_extra;
}

void SJsonObj::DropKeyIndex() const {
    m_keyIndex.Reset();
}

// The view is good until the key text moves or closes up, as in Reserve, DetachMember or Clear.
std::string_view SJsonObj::KeyView(int position) const {
    return std::string_view(KeyText() + KeyOffsets()[position], size_t(KeyLength(position)));
}

// Makes room for n more members and keyBytes more bytes of key text, terminators included. Each
// capacity grows on its own, at least doubling: with 4 of 4 members used, one more gives max(4, 8,
// 5) = 8. Pointers into the old block, key texts among them, are dead once it grows.
void SJsonObj::Reserve(int n, int keyBytes) {
    if (m_count + n <= m_capacity && m_keyUsed + keyBytes <= m_keyCapacity) return;
    int capacity = m_capacity, keyCapacity = m_keyCapacity;
    if (m_count + n > capacity) capacity = std::max({4, capacity * 2, m_count + n});
    if (m_keyUsed + keyBytes > keyCapacity)
        keyCapacity = std::max({16, keyCapacity * 2, m_keyUsed + keyBytes});
    auto** items = static_cast<SJsonItem**>(SJsonPool::Take(BlockSize(capacity, keyCapacity)));
    // The pointers come first, then the offsets, then the text, so each part starts suitably
    // aligned without padding.
    auto* offsets = reinterpret_cast<uint32_t*>(items + capacity);
    char* text = reinterpret_cast<char*>(offsets + capacity);
    if (m_count > 0) {
        memcpy(items, m_items, sizeof(SJsonItem*) * size_t(m_count));
        memcpy(offsets, KeyOffsets(), sizeof(uint32_t) * size_t(m_count));
    }
    if (m_keyUsed > 0) memcpy(text, KeyText(), size_t(m_keyUsed));
    // Runs after the copying and before the new capacities are stored, as it sizes the old block
    // from the current ones and then zeroes them. The member count and the used key bytes are left
    // alone.
    FreeBlock();
    m_items = items;
    m_capacity = capacity;
    m_keyCapacity = keyCapacity;
    DropKeyIndex(); // its views pointed into the old text
}

// The caller has to settle m_count and m_keyUsed, which this does not reset.
void SJsonObj::FreeBlock() {
    if (m_items) SJsonPool::Give(m_items, BlockSize(m_capacity, m_keyCapacity));
    m_items = nullptr;
    m_capacity = m_keyCapacity = 0;
}

int SJsonObj::FindKey(const char* key) const {
    return FindKey(ViewOf(key));
}

// Comparing lengths first rejects most keys without touching their text. The scan gives the first
// match should a key occur twice.
int SJsonObj::FindKey(std::string_view key) const {
    if (m_count > IndexThreshold) {
        int position = -1;
        return GetKeyIndex().Find(key, position) ? position : -1;
    }
    const char* text = KeyText();
    for (int p = 0; p < m_count; p++)
        if (size_t(KeyLength(p)) == key.size() &&
            memcmp(text + KeyOffsets()[p], key.data(), key.size()) == 0)
            return p;
    return -1;
}

// Look-ups are const yet may build the index, so two threads reading the same object can both
// arrive here. One lock serves the builds of all objects.
const SJsonObj::KeyIndex& SJsonObj::GetKeyIndex() const {
    if (const KeyIndex* index = m_keyIndex.Get()) return *index;
    static std::mutex buildLock;
    std::lock_guard lock(buildLock);
    // Another thread may have built the index while this one waited for the lock.
    if (const KeyIndex* index = m_keyIndex.Get()) return *index;
    auto index = std::make_unique<KeyIndex>();
    for (int p = 0; p < m_count; p++)
        index->Add(KeyView(p), p);
    m_keyIndex.Set(std::move(index));
    return *m_keyIndex.Get();
}

// The slot is just a hint, since an item of another object may carry the same number; the pointer
// comparison decides. The item must still be alive, as its slot is read.
int SJsonObj::FindItem(const SJsonItem* item) const {
    if (!item) return -1;
    int p = item->m_slot;
    return p >= 0 && p < m_count && m_items[p] == item ? p : -1;
}

SJsonItem* SJsonObj::Get(const char* key) const {
    return GetItemAt(FindKey(key));
}

// The hook is set before it is called, so a Created handler already finds it on the object.
std::unique_ptr<SJsonObj> SJsonObj::New(const JSON_HOOK& hook) {
    auto obj = std::make_unique<SJsonObj>();
    obj->SetHook(hook);
    hook.Call(obj.get(), JSON_HOOK::Created);
    return obj;
}

// Finds or makes: a missing member is appended, and one of another kind is deleted and replaced in
// the same position, so {"a":1} becomes {"a":{}}. Pointers to the replaced item are dead
// afterwards.
SJsonObj* SJsonObj::GetObj(const char* key) {
    int p = FindKey(key);
    if (p >= 0 && m_items[p]->IsObj()) return static_cast<SJsonObj*>(m_items[p]);
    SJsonObj* obj = New(GetHook()).release();
    if (p < 0)
        AppendMember(ViewOf(key), obj);
    else
        ReplaceAt(p, obj);
    return obj;
}

// Works as GetObj does, including the replacement of a member of another kind.
SJsonArray* SJsonObj::GetArray(const char* key) {
    int p = FindKey(key);
    if (p >= 0 && m_items[p]->IsArray()) return static_cast<SJsonArray*>(m_items[p]);
    SJsonArray* array = SJsonArray::New(GetHook()).release();
    if (p < 0)
        AppendMember(ViewOf(key), array);
    else
        ReplaceAt(p, array);
    return array;
}

SString SJsonObj::GetString(const char* key) const {
    const SJsonValue* value = AsValue(Get(key));
    return value ? value->GetString() : SString();
}

int SJsonObj::GetInt(const char* key) const {
    return ToInt(Get(key));
}

// Keeps the low 32 bits of a larger number: 4294967297 gives 1. A missing member, a container or a
// value that is not an integer gives 0.
int SJsonObj::ToInt(const SJsonItem* member) {
    const SJsonValue* value = AsValue(member);
    if (!value || value->GetType() != SJsonValue::TypeInt) return 0;
    return int(uint32_t(uint64_t(value->GetInt64())));
}

// There is no conversion from integers: a member stored as the integer 2 gives 0.0.
float SJsonObj::GetFloat(const char* key) const {
    const SJsonValue* value = AsValue(Get(key));
    return value && value->GetType() == SJsonValue::TypeFloat ? value->GetFloat() : 0.0f;
}

bool SJsonObj::GetBool(const char* key) const {
    const SJsonItem* item = Get(key);
    return item && item->IsTrue();
}

// Not const, because GetArray adds an empty "tags" array when there is none and replaces a "tags"
// member that is not an array. Positions without a value give empty strings.
bool SJsonObj::GetTags(SString& tag0, SString& tag1, SString& tag2, SString& tag3) {
    SJsonArray* tags = GetArray("tags");
    SString* out[4] = {&tag0, &tag1, &tag2, &tag3};
    for (int k = 0; k < 4; k++) {
        const SJsonValue* value = AsValue(tags->GetItemAt(k));
        *out[k] = value ? value->GetString() : SString();
    }
    return true;
}

// An existing value is reused, so pointers to it stay good when it is set again; a container under
// the key is deleted and replaced by a new value.
SJsonValue* SJsonObj::SetValue(const char* key) {
    int p = FindKey(key);
    if (p >= 0 && m_items[p]->IsValue()) return static_cast<SJsonValue*>(m_items[p]);
    auto* value = new SJsonValue();
    if (p < 0)
        AppendMember(ViewOf(key), value);
    else
        ReplaceAt(p, value);
    return value;
}

SJsonValue* SJsonObj::SetString(const char* key, const char* text) {
    SJsonValue* value = SetValue(key);
    value->SetString(text);
    return value;
}

SJsonValue* SJsonObj::SetString(const char* key, const SString& text) {
    SJsonValue* value = SetValue(key);
    value->SetString(text);
    return value;
}

SJsonValue* SJsonObj::SetInt(const char* key, int32_t value) {
    return SetInt64(key, value);
}

SJsonValue* SJsonObj::SetInt64(const char* key, int64_t value) {
    SJsonValue* item = SetValue(key);
    item->SetInt(value);
    return item;
}

SJsonValue* SJsonObj::SetId(ID id) {
    return SetInt64("id", int64_t(id.value));
}

SJsonValue* SJsonObj::SetFloat(const char* key, float value) {
    SJsonValue* item = SetValue(key);
    item->SetFloat(value);
    return item;
}

SJsonValue* SJsonObj::SetBool(const char* key, bool value) {
    SJsonValue* item = SetValue(key);
    item->SetBool(value);
    return item;
}

// Writes four elements even when some tags are empty, so that each tag keeps the position GetTags
// reads it from.
SJsonArray* SJsonObj::SetTags(const SString& tag0, const SString& tag1, const SString& tag2,
                              const SString& tag3) {
    SJsonArray* tags = GetArray("tags");
    tags->Clear();
    for (const SString* tag : {&tag0, &tag1, &tag2, &tag3})
        tags->Add(std::make_unique<SJsonValue>(*tag));
    return tags;
}

// The object owns the item only when this answers true; on false it stays with the caller.
bool SJsonObj::AddItem(const char* key, SJsonItem* item) {
    std::string_view view = ViewOf(key);
    if (FindKey(view) >= 0) return false;
    AppendMember(view, item);
    return true;
}

// Does not look for the key, so callers that need keys to be unique check first. Takes over the
// item and records its slot.
void SJsonObj::AppendMember(std::string_view key, SJsonItem* item) {
    int p = m_count;
    int length = int(key.size());
    Reserve(1, length + 1);
    // Read after Reserve, which may have moved the text.
    char* text = KeyText() + m_keyUsed;
    if (length > 0) memcpy(text, key.data(), key.size());
    text[length] = 0;
    m_items[p] = item;
    KeyOffsets()[p] = uint32_t(m_keyUsed);
    m_keyUsed += length + 1;
    m_count++;
    item->m_slot = p;
    // The index is still there only if Reserve did not move the text, so its older views are good
    // and one entry brings it up to date.
    if (KeyIndex* index = m_keyIndex.Get()) index->Add(KeyView(p), p);
}

// Takes over the items without looking for duplicate keys. The keys "id" and "name" need 3 + 5 = 8
// bytes with their terminators.
void SJsonObj::AppendMembers(const MEMBER* members, int count) {
    if (count <= 0) return;
    int bytes = 0;
    for (int i = 0; i < count; i++)
        bytes += members[i].keyLength + 1;
    // The common case of a parsed object: the block sized exactly, once.
    if (m_count == 0 && !m_items) {
        // An exact fit leaves no spare room: an object parsed with 3 members grows to 6 on the
        // next append.
        m_items = static_cast<SJsonItem**>(SJsonPool::Take(BlockSize(count, bytes)));
        m_capacity = count;
        m_keyCapacity = bytes;
    } else {
        Reserve(count, bytes);
    }
    // Then one pass: no growth, and no index, which the next look-up builds.
    DropKeyIndex();
    // Both pointers are taken once the block is final, and hold for the whole loop as nothing in
    // it allocates.
    uint32_t* offsets = KeyOffsets();
    char* text = KeyText();
    for (int i = 0; i < count; i++) {
        const MEMBER& member = members[i];
        int p = m_count + i;
        m_items[p] = member.item;
        offsets[p] = uint32_t(m_keyUsed);
        char* key = text + m_keyUsed;
        CopyBytes(key, member.key, size_t(member.keyLength));
        key[member.keyLength] = 0;
        m_keyUsed += member.keyLength + 1;
    }
    m_count += count;
}

bool SJsonObj::ReplaceItem(const char* key, SJsonItem* item) {
    int p = FindKey(key);
    if (p < 0) return false;
    ReplaceAt(p, item);
    return true;
}

// The key keeps its position, so the offsets and the index stay valid. The old item is deleted
// last, when the object already holds the new one.
void SJsonObj::ReplaceAt(int position, SJsonItem* item) {
    SJsonItem* old = m_items[position];
    m_items[position] = item;
    item->m_slot = position;
    delete old;
}

// Hands the item to the caller and closes the gap in order. With the keys "a", "bcd" and "e" at
// offsets 0, 2 and 6, detaching position 1 moves 2 bytes down by 4, and "e" ends at offset 2.
// Later members change position, so positions held outside are stale.
SJsonItem* SJsonObj::DetachMember(int position) {
    if (!IsPosition(position)) return nullptr;
    SJsonItem* removed = m_items[position];
    DropKeyIndex();
    // The key text closes over the removed key.
    uint32_t* offsets = KeyOffsets();
    int start = int(offsets[position]);
    // Must be measured before the loop below rewrites the offsets.
    int gap = KeyLength(position) + 1;
    memmove(KeyText() + start, KeyText() + start + gap, size_t(m_keyUsed - start - gap));
    m_keyUsed -= gap;
    for (int p = position; p + 1 < m_count; p++) {
        m_items[p] = m_items[p + 1];
        offsets[p] = offsets[p + 1] - uint32_t(gap);
        m_items[p]->m_slot = p;
    }
    m_count--;
    // The item no longer belongs to an object, so it must not keep a position in one.
    removed->m_slot = -1;
    return removed;
}

bool SJsonObj::RemoveAt(int position) {
    SJsonItem* item = DetachMember(position);
    delete item;
    return item != nullptr;
}

std::unique_ptr<SJsonItem> SJsonObj::DetachAt(int position) {
    return std::unique_ptr<SJsonItem>(DetachMember(position));
}

// An item that is not a direct member gives position -1, which DetachMember turns into null, and
// so false.
bool SJsonObj::Remove(SJsonItem* item) {
    return RemoveAt(FindItem(item));
}

// Renaming a key to itself succeeds without work, while a new key that another member has is
// refused. Otherwise the member keeps its position and its item.
bool SJsonObj::RenameKey(const char* oldKey, const char* newKey) {
    int p = FindKey(oldKey);
    if (p < 0) return false;
    int other = FindKey(newKey);
    if (other == p) return true;
    if (other >= 0) return false;
    // The key text is rebuilt with the new key in its place.
    std::string_view key = ViewOf(newKey);
    // A copy of its own, so newKey may point into this object's old key text. Renaming "a" to
    // "long" in {"a":1,"b":2} gives 7 bytes, with the second key at offset 5.
    std::string keys;
    keys.reserve(size_t(m_keyUsed) + key.size() + 1);
    for (int i = 0; i < m_count; i++) {
        keys.append(i == p ? key : KeyView(i));
        keys.push_back(0);
    }
    SJsonItem** items = m_items;
    int count = m_count;
    // The object lets go of its block without freeing it, as items is still read below. Reserve
    // then finds zero capacities, takes a new block and drops the index.
    m_items = nullptr;
    m_count = m_keyUsed = 0;
    int capacity = m_capacity, keyCapacity = m_keyCapacity;
    m_capacity = m_keyCapacity = 0;
    Reserve(count, int(keys.size()));
    for (int i = 0, offset = 0; i < count; i++) {
        int length = int(strlen(keys.data() + offset));
        // Cannot grow the block, since Reserve made room for all the members and keys; it also
        // sets each item's slot again.
        AppendMember(std::string_view(keys.data() + offset, size_t(length)), items[i]);
        offset += length + 1;
    }
    // The old block is given back by the capacities saved above, because the fields now describe
    // the new one.
    SJsonPool::Give(items, BlockSize(capacity, keyCapacity));
    return true;
}

// The copy is a deep one, so the two objects share no items. False when other is null, already has
// the key, or this object lacks it.
bool SJsonObj::CopyMemberTo(const char* key, SJsonObj* other) const {
    if (!other || other->FindKey(key) >= 0) return false;
    const SJsonItem* item = Get(key);
    if (!item) return false;
    other->AppendMember(ViewOf(key), item->Clone().release());
    return true;
}

// Only the content goes; the hook stays set.
void SJsonObj::Clear() {
    DropKeyIndex();
    DeleteChildren(m_items, m_count);
    FreeBlock();
    m_count = m_keyUsed = 0;
}

std::unique_ptr<SJsonItem> SJsonObj::Clone() const {
    std::unique_ptr<SJsonObj> copy = New(GetHook());
    // Sized once for everything, so the appends below do not grow the block.
    copy->Reserve(m_count, m_keyUsed);
    for (int p = 0; p < m_count; p++)
        copy->AppendMember(KeyView(p), m_items[p]->Clone().release());
    return copy;
}

// The deep test stops at the first member that is not empty: {"a":"","b":{"c":0}} is deeply empty,
// {"a":[0]} is not, because an array with an item counts as filled.
bool SJsonObj::IsEmpty(bool deep) const {
    if (!deep) return GetCount() == 0;
    for (int p = 0; p < m_count; p++)
        if (!m_items[p]->IsEmpty(true)) return false;
    return true;
}
