#include "core/formats/SJsonArray.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonPool.h"
#include "core/formats/SJsonTeardown.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SStringParser.h"

namespace {

// The text of the object's string member of the key; empty when the member is
// absent or not a string.
std::string_view StringMember(const SJsonObj* obj, const char* key) {
    const SJsonValue* value = SJsonItem::AsValue(obj->Get(key));
    if (!value || value->GetType() != SJsonValue::TypeString) return {};
    return value->PeekText();
}

const JSON_HOOK NoHook;

} // namespace

SJsonArray::SJsonArray() : SJsonItem(KindArray) {}

SJsonArray::SJsonArray(const SJsonItem& source) : SJsonItem(KindArray) {
    CopyThroughText(source);
}

std::unique_ptr<SJsonArray> SJsonArray::New(const JSON_HOOK& hook) {
    auto array = std::make_unique<SJsonArray>();
    array->SetHook(hook);
    hook.Call(array.get(), JSON_HOOK::Created);
    return array;
}

SJsonArray::~SJsonArray() {
    FreeItems();
    if (!m_hook) return;
    m_hook->Call(this, JSON_HOOK::Destroyed);
    if (m_hook->function) SJsonTeardown::CountHooks(-1);
}

const JSON_HOOK& SJsonArray::GetHook() const {
    return m_hook ? *m_hook : NoHook;
}

void SJsonArray::SetHook(const JSON_HOOK& hook) {
    SJsonTeardown::CountHooks(int(hook.function != nullptr) - int(GetHook().function != nullptr));
    if (m_hook)
        *m_hook = hook;
    else if (hook.function || hook.data)
        m_hook = std::make_unique<JSON_HOOK>(hook);
}

void SJsonArray::Reserve(int n) {
    if (m_count + n <= m_capacity) return;
    int capacity = std::max({4, m_capacity * 2, m_count + n});
    auto** items = static_cast<SJsonItem**>(SJsonPool::Take(sizeof(SJsonItem*) * size_t(capacity)));
    if (m_count > 0) memcpy(items, m_items, sizeof(SJsonItem*) * size_t(m_count));
    if (m_items) SJsonPool::Give(m_items, sizeof(SJsonItem*) * size_t(m_capacity));
    m_items = items;
    m_capacity = capacity;
}

void SJsonArray::InsertAt(int position, SJsonItem* item) {
    if (position < 0 || position > m_count) position = m_count;
    Reserve(1);
    memmove(m_items + position + 1, m_items + position,
            sizeof(SJsonItem*) * size_t(m_count - position));
    m_items[position] = item;
    m_count++;
}

void SJsonArray::RemoveSlot(int position) {
    memmove(m_items + position, m_items + position + 1,
            sizeof(SJsonItem*) * size_t(m_count - position - 1));
    m_count--;
}

// Deletes every item and releases the slots.
void SJsonArray::FreeItems() {
    DeleteChildren(m_items, m_count);
    if (m_items) SJsonPool::Give(m_items, sizeof(SJsonItem*) * size_t(m_capacity));
    m_items = nullptr;
    m_count = m_capacity = 0;
}

SJsonObj* SJsonArray::AddObj(int position) {
    SJsonObj* obj = SJsonObj::New(GetHook()).release();
    InsertAt(position, obj);
    return obj;
}

SJsonValue* SJsonArray::AddInt(int32_t value) {
    return Add(std::make_unique<SJsonValue>(int64_t(value)));
}

SJsonObj* SJsonArray::GetObjAt(int position) {
    SJsonItem* item = GetItemAt(position);
    if (!item) return AddObj(-1);
    if (item->IsObj()) return static_cast<SJsonObj*>(item);
    SJsonObj* obj = SJsonObj::New(GetHook()).release();
    m_items[position] = obj;
    delete item;
    return obj;
}

SJsonValue* SJsonArray::SetStringAt(int position, const char* text) {
    if (position < 0) return nullptr;
    while (GetCount() < 4 || GetCount() <= position)
        InsertAt(-1, new SJsonValue());
    SJsonItem* item = m_items[position];
    if (!item->IsValue()) {
        m_items[position] = new SJsonValue();
        delete item;
    }
    auto* value = static_cast<SJsonValue*>(m_items[position]);
    value->SetString(text);
    return value;
}

SString SJsonArray::GetStringAt(int position) const {
    const SJsonValue* value = AsValue(GetItemAt(position));
    return value ? value->GetString() : SString();
}

SJsonObj* SJsonArray::FindObj(const char* key, const char* text) const {
    if (!key || !*key) return nullptr;
    std::string_view wanted = text ? text : "";
    for (int i = 0; i < GetCount(); i++) {
        SJsonObj* obj = AsObj(m_items[i]);
        if (obj && StringMember(obj, key) == wanted) return obj;
    }
    return nullptr;
}

SJsonObj* SJsonArray::FindObjByInt(const char* key, int32_t value) const {
    if (!key || !*key) return nullptr;
    for (int i = 0; i < GetCount(); i++) {
        SJsonObj* obj = AsObj(m_items[i]);
        if (obj && obj->GetInt(key) == value) return obj;
    }
    return nullptr;
}

bool SJsonArray::RemoveObj(const char* key, const char* text) {
    int position = IndexOf(FindObj(key, text));
    if (position < 0) return false;
    DeleteAt(position);
    return true;
}

int SJsonArray::IndexOf(const SJsonItem* item) const {
    if (!item) return -1;
    for (int i = 0; i < GetCount(); i++)
        if (m_items[i] == item) return i;
    return -1;
}

bool SJsonArray::Swap(SJsonItem* a, SJsonItem* b) {
    int i = IndexOf(a), j = IndexOf(b);
    if (i < 0 || j < 0 || i == j) return false;
    std::swap(m_items[i], m_items[j]);
    return true;
}

bool SJsonArray::MoveItem(int position, SJsonArray* target, int targetPosition) {
    SJsonItem* item = GetItemAt(position);
    if (!target || !item) return false;
    // Into itself or below itself the item would own itself and be lost.
    if (target == item || item->Contains(target)) return false;
    if (targetPosition < 0 || targetPosition > target->GetCount())
        targetPosition = target->GetCount();
    target->InsertAt(targetPosition, item);
    if (target == this && targetPosition <= position) position++;
    RemoveSlot(position);
    return true;
}

bool SJsonArray::Remove(SJsonItem* item) {
    int position = IndexOf(item);
    if (position < 0) return false;
    DeleteAt(position);
    return true;
}

void SJsonArray::DeleteAt(int position) {
    SJsonItem* item = m_items[position];
    m_items[position] = nullptr;
    delete item;
    RemoveSlot(position);
}

void SJsonArray::Clear() {
    FreeItems();
}

SJsonObj* SJsonArray::AddTreePath(const char* path) {
    SStringParser parts(path);
    bool network =
        parts.GetLength() >= 2 && parts.GetText()[0] == '\\' && parts.GetText()[1] == '\\';
    if (network) parts.Delete(0, 2);
    bool endsWithFile = parts.GetLength() > 0 && parts.GetText()[parts.GetLength() - 1] != '\\';
    int count = parts.Split("\\");
    if (count <= 0) return nullptr;
    SJsonArray* list = this;
    SJsonObj* entry = nullptr;
    for (int i = 0; i < count; i++) {
        SString part = parts.GetToken(i);
        if (i == 0 && network) part.Insert("\\\\", 0);
        bool isFile = endsWithFile && i == count - 1;
        if (isFile) {
            entry = list->Add(SJsonObj::New(list->GetHook()));
            part = part.UpToChar('.');
        } else {
            entry = list->FindOrAddFolder(part);
        }
        entry->SetBool("dir", !isFile);
        entry->SetString("name", part);
        if (i < count - 1) list = entry->GetArray("sub");
    }
    return entry;
}

// An entry with a true "dir" and no string "name" counts as a folder with the empty name.
SJsonObj* SJsonArray::FindOrAddFolder(const SString& name) {
    const std::string_view wanted(name.GetText());
    for (int i = 0; i < GetCount(); i++) {
        SJsonObj* entry = GetObjAt(i);
        // The name first: it tells most entries apart with one lookup.
        if (StringMember(entry, "name") == wanted && entry->GetBool("dir")) return entry;
    }
    return Add(SJsonObj::New(GetHook()));
}

std::unique_ptr<SJsonItem> SJsonArray::Clone() const {
    std::unique_ptr<SJsonArray> copy = New(GetHook());
    copy->Reserve(m_count);
    for (int i = 0; i < m_count; i++)
        copy->InsertAt(-1, m_items[i]->Clone().release());
    return copy;
}
