#include "core/formats/SJsonItem.h"

#include <cstring>
#include <vector>

#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonBinary.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/formats/SJsonPool.h"
#include "core/formats/SJsonTeardown.h"
#include "core/formats/SJsonValue.h"
#include "core/formats/SJsonWriter.h"
#include "core/io/SMem.h"
#include "platform/AtomicFileWriter.h"

namespace {

// Nested deletions beyond this many wait for the outermost one to end.
constexpr int MaxDeleteNesting = 256;
thread_local int DeleteNesting = 0;
thread_local std::vector<SJsonItem*> DeferredDeletes;

} // namespace

void SJsonItem::DeleteChild(SJsonItem* child) {
    // A value holds nothing that nests.
    if (child->IsValue()) {
        delete child;
        return;
    }
    if (DeleteNesting >= MaxDeleteNesting) {
        DeferredDeletes.push_back(child);
        return;
    }
    DeleteNesting++;
    delete child;
    DeleteNesting--;
    while (DeleteNesting == 0 && !DeferredDeletes.empty()) {
        SJsonItem* next = DeferredDeletes.back();
        DeferredDeletes.pop_back();
        DeleteNesting++;
        delete next;
        DeleteNesting--;
    }
}

void SJsonItem::DeleteChildren(SJsonItem* const* items, int count) {
    if (SJsonTeardown::Hand(items, count)) return;
    for (int i = 0; i < count; i++) {
        FetchAhead(items, i, count - 1);
        DeleteChild(items[i]);
    }
}

void SJsonItem::FetchAhead(SJsonItem* const* items, int position, int last) {
    if (position + 2 <= last) __builtin_prefetch(items[position + 2]);
    if (position + 1 > last) return;
    const SJsonItem* next = items[position + 1];
    const void* storage = nullptr;
    if (const SJsonObj* obj = AsObj(next))
        storage = obj->m_items;
    else if (const SJsonArray* array = AsArray(next))
        storage = array->m_items;
    else if (const SJsonValue* value = AsValue(next))
        storage = value->m_held == SJsonValue::HeldText ? value->m_text : nullptr;
    if (storage) __builtin_prefetch(storage);
}

void SJsonItem::operator delete(SJsonItem* item, std::destroying_delete_t) {
    switch (item->m_kind) {
    case KindObj:
        static_cast<SJsonObj*>(item)->~SJsonObj();
        SJsonPool::Give(item, sizeof(SJsonObj));
        break;
    case KindArray:
        static_cast<SJsonArray*>(item)->~SJsonArray();
        SJsonPool::Give(item, sizeof(SJsonArray));
        break;
    default:
        static_cast<SJsonValue*>(item)->~SJsonValue();
        SJsonPool::Give(item, sizeof(SJsonValue));
    }
}

void SJsonItem::operator delete(void* block, std::size_t size) {
    SJsonPool::Give(block, size);
}

SJsonObj* SJsonItem::AsObj(SJsonItem* item) {
    return item && item->IsObj() ? static_cast<SJsonObj*>(item) : nullptr;
}

SJsonArray* SJsonItem::AsArray(SJsonItem* item) {
    return item && item->IsArray() ? static_cast<SJsonArray*>(item) : nullptr;
}

SJsonValue* SJsonItem::AsValue(SJsonItem* item) {
    return item && item->IsValue() ? static_cast<SJsonValue*>(item) : nullptr;
}

const SJsonObj* SJsonItem::AsObj(const SJsonItem* item) {
    return item && item->IsObj() ? static_cast<const SJsonObj*>(item) : nullptr;
}

const SJsonArray* SJsonItem::AsArray(const SJsonItem* item) {
    return item && item->IsArray() ? static_cast<const SJsonArray*>(item) : nullptr;
}

const SJsonValue* SJsonItem::AsValue(const SJsonItem* item) {
    return item && item->IsValue() ? static_cast<const SJsonValue*>(item) : nullptr;
}

std::unique_ptr<SJsonItem> SJsonItem::Clone() const {
    if (const SJsonObj* obj = AsObj(this)) return obj->Clone();
    if (const SJsonArray* array = AsArray(this)) return array->Clone();
    return static_cast<const SJsonValue*>(this)->Clone();
}

SString SJsonItem::GetText() const {
    const SJsonValue* value = AsValue(this);
    return value ? value->GetText() : SString();
}

bool SJsonItem::IsNull() const {
    const SJsonValue* value = AsValue(this);
    return value && value->IsNull();
}

bool SJsonItem::IsTrue() const {
    const SJsonValue* value = AsValue(this);
    return value && value->IsTrue();
}

bool SJsonItem::IsFalse() const {
    const SJsonValue* value = AsValue(this);
    return value && value->IsFalse();
}

bool SJsonItem::IsEmpty(bool deep) const {
    if (const SJsonObj* obj = AsObj(this)) return obj->IsEmpty(deep);
    if (const SJsonArray* array = AsArray(this)) return array->IsEmpty(deep);
    return static_cast<const SJsonValue*>(this)->IsEmpty(deep);
}

bool SJsonItem::Remove(SJsonItem* item) {
    if (SJsonObj* obj = AsObj(this)) return obj->Remove(item);
    if (SJsonArray* array = AsArray(this)) return array->Remove(item);
    return false;
}

bool SJsonItem::Write(SStream* stream, int indent, uint32_t flags) const {
    if (!stream) return false;
    SJsonWriter writer(stream);
    writer.Write(*this, indent, flags);
    return writer.Finish();
}

void SJsonItem::WriteCompact(SString& text, uint32_t flags) const {
    SJsonWriter writer(&text);
    writer.Write(*this, -1, flags);
    writer.Finish();
}

SString SJsonItem::ToText(uint32_t flags) const {
    SString text;
    SJsonWriter writer(&text);
    writer.Write(*this, 1, flags);
    writer.Finish();
    return text;
}

SString SJsonItem::ToString(uint32_t flags) const {
    SString text;
    WriteCompact(text, flags);
    return text;
}

SString SJsonItem::ToEscapedString(uint32_t flags) const {
    SString text = ToString(flags);
    text.EscapeJson();
    return text;
}

SString SJsonItem::GetMD5() const {
    return ::GetMD5(ToString(0).GetText());
}

bool SJsonItem::Parse(const char* text, const char** end) {
    if (!text) text = "";
    SJsonParser parser(text, text + strlen(text));
    return parser.Parse(*this, end);
}

bool SJsonItem::Read(SStream* stream, int count) {
    if (!stream) return false;
    if (SMem* mem = stream->AsMem()) {
        if (!mem->GetBuffer()) return false;
        const char* data = reinterpret_cast<const char*>(mem->GetBuffer());
        const char* begin = data + mem->Tell();
        const char* limit = data + mem->GetSize();
        // The data holds no zero byte at its end; one inside it ends the text.
        const void* zero = memchr(begin, 0, size_t(limit - begin));
        SJsonParser parser(begin, zero ? static_cast<const char*>(zero) : limit);
        const char* end = begin;
        bool parsed = parser.Parse(*this, &end);
        mem->Seek(int(end - data));
        return parsed;
    }
    SString text = stream->ReadString(count);
    return Parse(text.GetText(), nullptr);
}

bool SJsonItem::SaveFile(const char* path, int indent, uint32_t flags, bool followLinks) const {
    platform::AtomicFileWriter file;
    if (!path || !*path || !file.Open(path, followLinks)) return false;
    SJsonWriter writer(&file);
    writer.Write(*this, indent, flags);
    return writer.Finish() && file.Commit();
}

bool SJsonItem::LoadFile(const char* path) {
    SMem mem;
    return mem.LoadFile(path) && Read(&mem, -1);
}

bool SJsonItem::WriteBinary(SStream* stream) const {
    return stream && SJsonBinary(*stream).Write(*this);
}

bool SJsonItem::ReadBinary(SStream* stream) {
    if (!stream) return false;
    if (SJsonObj* obj = AsObj(this)) return SJsonBinary(*stream).Read(*obj);
    if (SJsonArray* array = AsArray(this)) return SJsonBinary(*stream).Read(*array);
    return false;
}

int64_t SJsonItem::GetBinaryTag(int keyLength) const {
    int code = SJsonBinary::CodeObj;
    if (IsArray()) {
        code = SJsonBinary::CodeArray;
    } else if (const SJsonValue* value = AsValue(this)) {
        switch (value->GetType()) {
        case SJsonValue::TypeString:
            code = SJsonBinary::CodeString;
            break;
        case SJsonValue::TypeInt:
            code = SJsonBinary::CodeInt;
            break;
        case SJsonValue::TypeFloat:
            code = SJsonBinary::CodeFloat;
            break;
        case SJsonValue::TypeBool:
            code = value->GetBool() ? SJsonBinary::CodeTrue : SJsonBinary::CodeFalse;
            break;
        default:
            code = SJsonBinary::CodeNull;
        }
    }
    return int64_t(keyLength) * 8 + code;
}

bool SJsonItem::CopyThroughText(const SJsonItem& source) {
    SMem mem;
    if (!source.Write(&mem, 0, 0)) return false;
    mem.Rewind();
    return Read(&mem, -1);
}
