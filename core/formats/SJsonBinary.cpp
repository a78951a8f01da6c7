#include "core/formats/SJsonBinary.h"

#include <bit>
#include <cstring>
#include <memory>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SStream.h"

namespace {

constexpr int VarintGroups = 10;

} // namespace

bool SJsonBinary::Write(const SJsonItem& item) {
    if (item.GetDepth(MaxDepth) > MaxDepth) return false;
    WriteItem(item);
    return !m_failed;
}

void SJsonBinary::WriteItem(const SJsonItem& item) {
    if (const SJsonObj* obj = SJsonItem::AsObj(&item)) {
        WriteUnsigned(uint64_t(obj->GetCount()));
        for (int p = 0; p < obj->GetCount() && !m_failed; p++) {
            int keyLength = obj->GetKeyLength(p);
            const SJsonItem& member = *obj->GetItemAt(p);
            WriteUnsigned(uint64_t(member.GetBinaryTag(keyLength)));
            WriteBytes(obj->GetKeyAt(p), keyLength);
            WriteItem(member);
        }
    } else if (const SJsonArray* array = SJsonItem::AsArray(&item)) {
        WriteUnsigned(uint64_t(array->GetCount()));
        for (int i = 0; i < array->GetCount() && !m_failed; i++) {
            const SJsonItem& element = *array->GetItemAt(i);
            WriteUnsigned(uint64_t(element.GetBinaryTag(0)));
            WriteItem(element);
        }
    } else {
        const SJsonValue& value = *SJsonItem::AsValue(&item);
        if (value.GetType() == SJsonValue::TypeString) {
            std::string_view text = value.PeekText();
            WriteUnsigned(uint64_t(text.size()));
            WriteBytes(text.data(), int(text.size()));
        } else if (value.GetType() == SJsonValue::TypeInt) {
            WriteSigned(value.GetInt64());
        } else if (value.GetType() == SJsonValue::TypeFloat) {
            uint32_t bits = std::bit_cast<uint32_t>(value.GetFloat());
            uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16),
                                uint8_t(bits >> 24)};
            WriteBytes(bytes, 4);
        }
    }
}

void SJsonBinary::WriteBytes(const void* bytes, int count) {
    if (count > 0 && m_stream.WriteData(bytes, count) != count) m_failed = true;
}

// Seven bits a byte, least significant group first, bit 7 on all but the last.
void SJsonBinary::WriteUnsigned(uint64_t value) {
    uint8_t bytes[VarintGroups];
    int n = 0;
    while (value >= 0x80) {
        bytes[n++] = uint8_t(value | 0x80);
        value >>= 7;
    }
    bytes[n++] = uint8_t(value);
    WriteBytes(bytes, n);
}

// Sign and magnitude: the last byte holds six bits of the magnitude and the sign in bit 6.
void SJsonBinary::WriteSigned(int64_t value) {
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    uint8_t bytes[VarintGroups];
    int n = 0;
    while (magnitude >= 64) {
        bytes[n++] = uint8_t(magnitude | 0x80);
        magnitude >>= 7;
    }
    bytes[n++] = uint8_t(magnitude | (value < 0 ? 0x40 : 0));
    WriteBytes(bytes, n);
}

bool SJsonBinary::Read(SJsonObj& obj) {
    return ReadBody(obj, 1) == ReadResult::Done;
}

bool SJsonBinary::Read(SJsonArray& array) {
    return ReadBody(array, 1) == ReadResult::Done;
}

int SJsonBinary::ReadLength() {
    if (m_stream.IsEnd()) return -1;
    int length = int(uint32_t(m_stream.ReadVarint()));
    return length <= m_stream.GetRemaining() ? length : -1;
}

// The stream's own reader cannot tell a number cut short by the end of the
// data, so this one reads byte by byte.
bool SJsonBinary::ReadSigned(int64_t& value) {
    uint64_t magnitude = 0;
    for (int group = 0; group < VarintGroups; group++) {
        uint8_t byte = 0;
        if (m_stream.ReadData(&byte, 1) != 1) return false;
        if (byte & 0x80) {
            magnitude |= uint64_t(byte & 0x7F) << (7 * group);
            continue;
        }
        magnitude |= uint64_t(byte & 0x3F) << (7 * group);
        value = byte & 0x40 ? int64_t(0 - magnitude) : int64_t(magnitude);
        return true;
    }
    return false;
}

SJsonBinary::ReadResult SJsonBinary::ReadBody(SJsonObj& obj, int depth) {
    obj.Clear();
    int count = ReadLength();
    if (count == 0) return ReadResult::NoMembers;
    if (count < 0) return ReadResult::Failed;
    for (int p = 0; p < count; p++) {
        if (m_stream.IsEnd()) return ReadResult::Failed;
        uint64_t tag = m_stream.ReadVarint();
        int keyLength = int(uint32_t(tag >> 3));
        // The text form accepts the empty key, so it is read back too.
        if (keyLength < 0 || keyLength > m_stream.GetRemaining()) return ReadResult::Failed;
        SString key = keyLength > 0 ? m_stream.ReadString(keyLength) : SString("");
        // Keys are zero-terminated texts: a zero byte in one is damage.
        bool whole = key.GetLength() == keyLength && !memchr(key.GetText(), 0, size_t(keyLength));
        if (!whole || obj.FindKey(key.GetText()) >= 0) return ReadResult::Failed;
        if (ReadMember(obj, int(tag & 7), &key, depth) == ReadResult::Failed) return ReadResult::Failed;
    }
    return ReadResult::Done;
}

SJsonBinary::ReadResult SJsonBinary::ReadBody(SJsonArray& array, int depth) {
    array.Clear();
    int count = ReadLength();
    if (count < 0) return ReadResult::Failed;
    for (int i = 0; i < count; i++) {
        if (m_stream.IsEnd()) return ReadResult::Failed;
        int code = int(m_stream.ReadVarint() & 7);
        if (ReadMember(array, code, nullptr, depth) == ReadResult::Failed) return ReadResult::Failed;
    }
    return ReadResult::Done;
}

SJsonBinary::ReadResult SJsonBinary::ReadMember(SJsonItem& container, int code, const SString* key,
                                             int depth) {
    std::unique_ptr<SJsonItem> item = ReadItem(container, code, depth);
    if (!item) return ReadResult::Failed;
    SJsonObj* obj = SJsonItem::AsObj(&container);
    SJsonItem* added = obj ? obj->Add(key->GetText(), std::move(item))
                           : static_cast<SJsonArray&>(container).Add(std::move(item));
    if (!added) return ReadResult::Failed;
    // A container is filled once in place, with its hook already called.
    if (SJsonObj* nested = SJsonItem::AsObj(added)) return Nested(ReadBody(*nested, depth + 1));
    if (SJsonArray* nested = SJsonItem::AsArray(added)) return Nested(ReadBody(*nested, depth + 1));
    return ReadResult::Done;
}

// An empty nested object is whole, though a root one answers false.
SJsonBinary::ReadResult SJsonBinary::Nested(ReadResult result) {
    return result == ReadResult::Failed ? ReadResult::Failed : ReadResult::Done;
}

std::unique_ptr<SJsonItem> SJsonBinary::ReadItem(const SJsonItem& container, int code, int depth) {
    const SJsonObj* obj = SJsonItem::AsObj(&container);
    const JSON_HOOK& hook = obj ? obj->GetHook() : SJsonItem::AsArray(&container)->GetHook();
    switch (code) {
    case CodeObj:
        return depth < MaxDepth ? SJsonObj::New(hook) : nullptr;
    case CodeArray:
        return depth < MaxDepth ? SJsonArray::New(hook) : nullptr;
    case CodeString: {
        int length = ReadLength();
        if (length < 0) return nullptr;
        SString text = m_stream.ReadString(length);
        if (text.GetLength() != length) return nullptr;
        return std::make_unique<SJsonValue>(std::move(text));
    }
    case CodeInt: {
        int64_t value = 0;
        if (!ReadSigned(value)) return nullptr;
        return std::make_unique<SJsonValue>(value);
    }
    case CodeFloat: {
        uint8_t bytes[4];
        if (m_stream.ReadData(bytes, 4) != 4) return nullptr;
        uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                        uint32_t(bytes[3]) << 24;
        return std::make_unique<SJsonValue>(std::bit_cast<float>(bits));
    }
    case CodeTrue:
    case CodeFalse:
        return std::make_unique<SJsonValue>(code == CodeTrue);
    default: {
        auto value = std::make_unique<SJsonValue>();
        value->SetNull();
        return value;
    }
    }
}
