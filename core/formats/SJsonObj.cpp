#include "core/formats/SJsonObj.h"

#include <cstring>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"
#include "core/system/SAPPSTATE.h"

namespace {

std::string_view ViewOf(const char* key) {
    return key ? std::string_view(key) : std::string_view();
}

std::string_view ViewOf(const SString& key) {
    return std::string_view(key.GetText(), size_t(key.GetLength()));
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
    m_keys.Free();
    m_values.DeleteAll();
    m_hook.Call(this, JSON_HOOK::Destroyed);
}

const SString& SJsonObj::GetKeyAt(int position) const {
    if (position < 0 || position >= GetCount()) return AppState->emptyString;
    return m_keys[position];
}

SJsonItem* SJsonObj::GetItemAt(int position) const {
    if (position < 0 || position >= GetCount()) return nullptr;
    return m_values[position];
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
        const SString& candidate = m_keys[p];
        if (size_t(candidate.GetLength()) == key.size() &&
            memcmp(candidate.GetText(), key.data(), key.size()) == 0)
            return p;
    }
    return -1;
}

void SJsonObj::BuildKeyIndex() const {
    m_keyIndex = std::make_unique<SHash<std::string_view, int>>();
    for (int p = 0; p < GetCount(); p++)
        m_keyIndex->Add(ViewOf(m_keys[p]), p);
}

int SJsonObj::FindItem(const SJsonItem* item) const {
    if (!item) return -1;
    int p = item->m_slot;
    return p >= 0 && p < GetCount() && m_values[p] == item ? p : -1;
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
    if (p >= 0 && m_values[p]->IsObj()) return static_cast<SJsonObj*>(m_values[p]);
    SJsonObj* obj = New(m_hook).release();
    if (p < 0)
        AppendMember(ViewOf(key), obj);
    else
        ReplaceAt(p, obj);
    return obj;
}

SJsonArray* SJsonObj::GetArray(const char* key) {
    int p = FindKey(key);
    if (p >= 0 && m_values[p]->IsArray()) return static_cast<SJsonArray*>(m_values[p]);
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
    if (p >= 0 && m_values[p]->IsValue()) return static_cast<SJsonValue*>(m_values[p]);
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

void SJsonObj::AppendMember(std::string_view key, SJsonItem* item) {
    int p = GetCount();
    m_keys.SetSize(p + 1, /*keep=*/true);
    m_keys[p].SetN(key.data(), int(key.size()));
    m_values.Add(item);
    item->m_slot = p;
    if (m_keyIndex) m_keyIndex->Add(ViewOf(m_keys[p]), p);
}

bool SJsonObj::ReplaceItem(const char* key, SJsonItem* item) {
    int p = FindKey(key);
    if (p < 0) return false;
    ReplaceAt(p, item);
    return true;
}

void SJsonObj::ReplaceAt(int position, SJsonItem* item) {
    SJsonItem* old = m_values[position];
    m_values[position] = item;
    item->m_slot = position;
    delete old;
}

SJsonItem* SJsonObj::DetachMember(int position) {
    if (position < 0 || position >= GetCount()) return nullptr;
    SJsonItem* item = m_values[position];
    m_keyIndex.reset();
    m_keys[position].FreeBuffer();
    m_keys.RemoveAt(position);
    m_values.RemoveAt(position);
    for (int p = position; p < GetCount(); p++)
        m_values[p]->m_slot = p;
    item->m_slot = -1;
    return item;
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
    if (m_keyIndex) m_keyIndex->Remove(ViewOf(m_keys[p]));
    m_keys[p].SetN(newKey, -1);
    if (m_keyIndex) m_keyIndex->Add(ViewOf(m_keys[p]), p);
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
    m_keys.Free();
    m_values.DeleteAll();
    m_values.Free();
}

std::unique_ptr<SJsonItem> SJsonObj::Clone() const {
    std::unique_ptr<SJsonObj> copy = New(m_hook);
    for (int p = 0; p < GetCount(); p++)
        copy->AppendMember(ViewOf(m_keys[p]), m_values[p]->Clone().release());
    return copy;
}

bool SJsonObj::IsEmpty(bool deep) const {
    if (!deep) return GetCount() == 0;
    for (int p = 0; p < GetCount(); p++)
        if (!m_values[p]->IsEmpty(true)) return false;
    return true;
}
