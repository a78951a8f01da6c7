/*
 * Reads asset numbers through one clamping reader, which the trim reader calls for each edge, so
 * that callers can add edges without checking them first.
 */
#include "assets/JsonNumbers.h"

#include <algorithm>
#include <cstdint>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

int ReadIntWithin(const SJsonObj* object, const char* key, int low, int high) {
    const SJsonValue* value = object ? SJsonItem::AsValue(object->Get(key)) : nullptr;
    // Whatever counts as 0 is still clamped: with 1..5 a missing member reads as 1.
    int64_t number = value && value->GetType() == SJsonValue::TypeInt ? value->GetInt64() : 0;
    return int(std::clamp<int64_t>(number, low, high));
}

REC2 ReadTrim(const SJsonObj* frame, const char* x, const char* y, const char* w, const char* h) {
    REC2 trim;
    trim.x = ReadIntWithin(frame, x, -kMaxDrawSide, kMaxDrawSide);
    trim.y = ReadIntWithin(frame, y, -kMaxDrawSide, kMaxDrawSide);
    trim.w = ReadIntWithin(frame, w, 0, kMaxDrawSide);
    trim.h = ReadIntWithin(frame, h, 0, kMaxDrawSide);
    return trim;
}
