/*
 * Reads members, numbers and links from JSON items whose type is not known beforehand, and writes
 * id lists back. Lookups go through the casts of SJsonItem, and a null from them becomes the
 * reader's 0, null or empty object. Positions and offsets are clamped as 64-bit values before they
 * are narrowed to int.
 */
#include "graph/base/GraphJson.h"

#include <algorithm>
#include <memory>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {

int ClampCoordinate(int64_t value) {
    return int(std::clamp<int64_t>(value, -kMaxGraphCoordinate, kMaxGraphCoordinate));
}

} // namespace

const SJsonObj* FindJsonObj(const SJsonObj& object, const char* key) {
    return SJsonItem::AsObj(object.Get(key));
}

const SJsonArray* FindJsonArray(const SJsonObj& object, const char* key) {
    return SJsonItem::AsArray(object.Get(key));
}

int ReadJsonCoordinate(const SJsonObj& object, const char* key) {
    return ClampCoordinate(ReadJsonInt64(object, key));
}

int64_t ReadJsonInt64(const SJsonObj& object, const char* key) {
    const SJsonValue* value = SJsonItem::AsValue(object.Get(key));
    return value && value->GetType() == SJsonValue::TypeInt ? value->GetInt64() : 0;
}

int ReadJsonInt(const SJsonItem* item) {
    const SJsonValue* value = SJsonItem::AsValue(item);
    if (!value || value->GetType() != SJsonValue::TypeInt) return 0;
    // Keeps the low 32 bits: 4294967301 reads as 5, where ReadJsonCoordinate would give 1000000.
    return int(uint32_t(value->GetInt64()));
}

int ReadJsonLinkId(const SJsonItem* item) {
    if (const SJsonObj* object = SJsonItem::AsObj(item)) return object->GetInt("id");
    return ReadJsonInt(item);
}

void ReadJsonLinkIds(const SJsonObj& object, const char* key, SArray<int>& out) {
    const SJsonArray* array = FindJsonArray(object, key);
    if (!array) return;
    for (int i = 0; i < array->GetCount(); i++)
        out.Add(ReadJsonLinkId(array->GetItemAt(i)));
}

void WriteJsonIds(SJsonObj& object, const char* key, const SArray<int>& ids) {
    SJsonArray* array = object.Add(key, std::make_unique<SJsonArray>());
    // When Add returns no array, the ids go into the one already under the key.
    if (!array) array = object.GetArray(key);
    for (int i = 0; i < ids.GetCount(); i++)
        array->AddInt(ids[i]);
}

const SJsonObj& ObjectOrEmpty(const SJsonItem* item) {
    // Static, so the returned reference stays valid after the call.
    static const SJsonObj empty;
    const SJsonObj* object = SJsonItem::AsObj(item);
    return object ? *object : empty;
}

int ClampOffset(int64_t offset) {
    // Twice the range, since going from -1000000 to 1000000 takes an offset of 2000000.
    return int(std::clamp<int64_t>(offset, -2 * int64_t(kMaxGraphCoordinate),
                                   2 * int64_t(kMaxGraphCoordinate)));
}

int OffsetCoordinate(int value, int offset) {
    // Widened before adding, so the sum cannot overflow an int.
    return ClampCoordinate(int64_t(value) + offset);
}
