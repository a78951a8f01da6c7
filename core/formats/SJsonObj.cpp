#include "core/formats/SJsonObj.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"

namespace {

std::string_view ViewOf(const char* key) {
    return key ? std::string_view(key) : std::string_view();
}

} // namespace

SJsonObj::SJsonObj() : SJsonItem(KindObj) {}

SJsonObj::SJsonObj(const SJsonItem& source) : SJsonItem(KindObj) {
    CopyFrom(source);
}

SJsonObj* SJsonObj::CopyFrom(const SJsonItem& source) {
    CopyThroughText(source);
    return this;
}

SJsonObj::~SJsonObj() {
    m_keyIndex.reset();
    for (int p = 0; p < GetCount(); p++)
        DeleteChild(m_members[p].item);
    m_hook.Call(this, JSON_HOOK::Destroyed);
}

std::string_view SJsonObj::KeyView(int position) const {
    const _MEMBER& member = m_members[position];
    return std::string_view(m_keyText.get() + member.keyOffset, size_t(member.keyLength));
}

int SJsonObj::FindKey(const char* key) const {
    return FindKey(ViewOf(key));
}

int SJsonObj::FindKey(std::string_view key) const {
    int count = GetCount();
    if (count > IndexThreshold) {
        if (!m_keyIndex) BuildKeyIndex();
        int position = -1;
        return m_keyIndex->Find(key, position) ? position : -1;
    }
    for (int p = 0; p < count; p++) {
        const _MEMBER& member = m_members[p];
        if (size_t(member.keyLength) == key.size() &&
            memcmp(m_keyText.get() + member.keyOffset, key.data(), key.size()) == 0)
            return p;
    }
    return -1;
}

void SJsonObj::BuildKeyIndex() const {
    m_keyIndex = std::make_unique<SHash<std::string_view, int>>();
    for (int p = 0; p < GetCount(); p++)
        m_keyIndex->Add(KeyView(p), p);
}

int SJsonObj::FindItem(const SJsonItem* item) const {
    if (!item) return -1;
    int p = item->m_slot;
    return p >= 0 && p < GetCount() && m_members[p].item == item ? p : -1;
}

SJsonItem* SJsonObj::Get(const char* key) const {
    return GetItemAt(FindKey(key));
}

std::unique_ptr<SJsonObj> SJsonObj::New(const JSON_HOOK& hook) {
    auto obj = std::make_unique<SJsonObj>();
    obj->m_hook = hook;
    hook.Call(obj.get(), JSON_HOOK::Created);
    return obj;
}

SJsonObj* SJsonObj::GetObj(const char* key) {
    int p = FindKey(key);
    if (p >= 0 && m_members[p].item->IsObj()) return static_cast<SJsonObj*>(m_members[p].item);
    SJsonObj* obj = New(m_hook).release();
    if (p < 0)
        AppendMember(ViewOf(key), obj);
    else
        ReplaceAt(p, obj);
    return obj;
}

SJsonArray* SJsonObj::GetArray(const char* key) {
    int p = FindKey(key);
    if (p >= 0 && m_members[p].item->IsArray()) return static_cast<SJsonArray*>(m_members[p].item);
    SJsonArray* array = SJsonArray::New(m_hook).release();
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
    const SJsonValue* value = AsValue(Get(key));
    if (!value || value->GetType() != SJsonValue::TypeInt) return 0;
    return int(uint32_t(uint64_t(value->GetInt64())));
}

float SJsonObj::GetFloat(const char* key) const {
    const SJsonValue* value = AsValue(Get(key));
    return value && value->GetType() == SJsonValue::TypeFloat ? value->GetFloat() : 0.0f;
}

bool SJsonObj::GetBool(const char* key) const {
    const SJsonItem* item = Get(key);
    return item && item->IsTrue();
}

bool SJsonObj::GetTags(SString& tag0, SString& tag1, SString& tag2, SString& tag3) {
    SJsonArray* tags = GetArray("tags");
    SString* out[4] = {&tag0, &tag1, &tag2, &tag3};
    for (int k = 0; k < 4; k++) {
        const SJsonValue* value = AsValue(tags->GetItemAt(k));
        *out[k] = value ? value->GetString() : SString();
    }
    return true;
}

SJsonValue* SJsonObj::SetValue(const char* key) {
    int p = FindKey(key);
    if (p >= 0 && m_members[p].item->IsValue()) return static_cast<SJsonValue*>(m_members[p].item);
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

SJsonArray* SJsonObj::SetTags(const SString& tag0, const SString& tag1, const SString& tag2,
                              const SString& tag3) {
    SJsonArray* tags = GetArray("tags");
    tags->Clear();
    for (const SString* tag : {&tag0, &tag1, &tag2, &tag3})
        tags->Add(std::make_unique<SJsonValue>(*tag));
    return tags;
}

bool SJsonObj::AddItem(const char* key, SJsonItem* item) {
    std::string_view view = ViewOf(key);
    if (FindKey(view) >= 0) return false;
    AppendMember(view, item);
    return true;
}

void SJsonObj::ReserveKeyText(int n) {
    if (m_keyUsed + n <= m_keyCapacity) return;
    int capacity = std::max({32, m_keyCapacity * 2, m_keyUsed + n});
    auto text = std::make_unique<char[]>(size_t(capacity));
    if (m_keyUsed > 0) memcpy(text.get(), m_keyText.get(), size_t(m_keyUsed));
    m_keyText = std::move(text);
    m_keyCapacity = capacity;
    m_keyIndex.reset(); // its views pointed into the old text
}

void SJsonObj::AppendMember(std::string_view key, SJsonItem* item) {
    int p = GetCount();
    int length = int(key.size());
    ReserveKeyText(length + 1);
    char* text = m_keyText.get() + m_keyUsed;
    if (length > 0) memcpy(text, key.data(), key.size());
    text[length] = 0;
    m_members.Add(_MEMBER{item, m_keyUsed, length});
    m_keyUsed += length + 1;
    item->m_slot = p;
    if (m_keyIndex) m_keyIndex->Add(KeyView(p), p);
}

void SJsonObj::AppendMembers(const _MEMBER* members, int count, const char* keyText) {
    if (count <= 0) return;
    if (GetCount() > 0) {
        for (int i = 0; i < count; i++) {
            std::string_view key(keyText + members[i].keyOffset, size_t(members[i].keyLength));
            AppendMember(key, members[i].item);
        }
        return;
    }
    // The common case of a parsed object: each store sized once.
    int bytes = 0;
    for (int i = 0; i < count; i++)
        bytes += members[i].keyLength + 1;
    ReserveKeyText(bytes);
    m_members.SetSize(count, /*keep=*/false);
    for (int i = 0; i < count; i++) {
        const _MEMBER& source = members[i];
        char* text = m_keyText.get() + m_keyUsed;
        memcpy(text, keyText + source.keyOffset, size_t(source.keyLength));
        text[source.keyLength] = 0;
        m_members[i] = _MEMBER{source.item, m_keyUsed, source.keyLength};
        source.item->m_slot = i;
        m_keyUsed += source.keyLength + 1;
    }
}

bool SJsonObj::ReplaceItem(const char* key, SJsonItem* item) {
    int p = FindKey(key);
    if (p < 0) return false;
    ReplaceAt(p, item);
    return true;
}

void SJsonObj::ReplaceAt(int position, SJsonItem* item) {
    SJsonItem* old = m_members[position].item;
    m_members[position].item = item;
    item->m_slot = position;
    delete old;
}

SJsonItem* SJsonObj::DetachMember(int position) {
    if (position < 0 || position >= GetCount()) return nullptr;
    _MEMBER removed = m_members[position];
    m_keyIndex.reset();
    // The key text closes over the removed key.
    int gap = removed.keyLength + 1;
    int tail = removed.keyOffset + gap;
    memmove(m_keyText.get() + removed.keyOffset, m_keyText.get() + tail, size_t(m_keyUsed - tail));
    m_keyUsed -= gap;
    m_members.RemoveAt(position);
    for (int p = position; p < GetCount(); p++) {
        m_members[p].keyOffset -= gap;
        m_members[p].item->m_slot = p;
    }
    removed.item->m_slot = -1;
    return removed.item;
}

bool SJsonObj::RemoveAt(int position) {
    SJsonItem* item = DetachMember(position);
    delete item;
    return item != nullptr;
}

std::unique_ptr<SJsonItem> SJsonObj::DetachAt(int position) {
    return std::unique_ptr<SJsonItem>(DetachMember(position));
}

bool SJsonObj::Remove(SJsonItem* item) {
    return RemoveAt(FindItem(item));
}

bool SJsonObj::RenameKey(const char* oldKey, const char* newKey) {
    int p = FindKey(oldKey);
    if (p < 0) return false;
    int other = FindKey(newKey);
    if (other == p) return true;
    if (other >= 0) return false;
    // The key text is rebuilt with the new key in its place.
    std::string_view key = ViewOf(newKey);
    std::string keys;
    keys.reserve(size_t(m_keyUsed) + key.size() + 1);
    for (int i = 0; i < GetCount(); i++) {
        std::string_view text = i == p ? key : KeyView(i);
        m_members[i].keyOffset = int(keys.size());
        m_members[i].keyLength = int(text.size());
        keys.append(text);
        keys.push_back(0);
    }
    m_keyText = std::make_unique<char[]>(keys.size());
    memcpy(m_keyText.get(), keys.data(), keys.size());
    m_keyUsed = m_keyCapacity = int(keys.size());
    m_keyIndex.reset();
    return true;
}

bool SJsonObj::CopyMemberTo(const char* key, SJsonObj* other) const {
    if (!other || other->FindKey(key) >= 0) return false;
    const SJsonItem* item = Get(key);
    if (!item) return false;
    other->AppendMember(ViewOf(key), item->Clone().release());
    return true;
}

void SJsonObj::Clear() {
    m_keyIndex.reset();
    for (int p = 0; p < GetCount(); p++)
        DeleteChild(m_members[p].item);
    m_members.Free();
    m_keyText.reset();
    m_keyUsed = m_keyCapacity = 0;
}

std::unique_ptr<SJsonItem> SJsonObj::Clone() const {
    std::unique_ptr<SJsonObj> copy = New(m_hook);
    copy->ReserveKeyText(m_keyUsed);
    for (int p = 0; p < GetCount(); p++)
        copy->AppendMember(KeyView(p), m_members[p].item->Clone().release());
    return copy;
}

bool SJsonObj::IsEmpty(bool deep) const {
    if (!deep) return GetCount() == 0;
    for (int p = 0; p < GetCount(); p++)
        if (!m_members[p].item->IsEmpty(true)) return false;
    return true;
}
