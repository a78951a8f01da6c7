/*
 * Reads timeline entries and curve coordinates from JSON. The map holds borrowed pointers to the
 * entries, so the list must outlive it.
 */
#include "scene/TimelineReads.h"

#include "core/formats/SJsonValue.h"
#include "project/DocumentReads.h"

std::map<int, const SJsonObj*> ReadTimelineByTime(const SJsonArray* list) {
    std::map<int, const SJsonObj*> entries;
    for (int i = 0; i < CountOf(list); i++) {
        const SJsonObj* entry = ReadObjAt(list, i);
        // emplace leaves an existing key alone, which is how the first entry of a time wins.
        entries.emplace(ReadInt(entry, "time"), entry);
    }
    return entries;
}

float ReadTimelineNumber(const SJsonObj* point, const char* key) {
    const SJsonValue* value = point ? SJsonItem::AsValue(point->Get(key)) : nullptr;
    if (!value) return 0.0f;
    if (value->GetType() == SJsonValue::TypeInt) return float(value->GetInt64());
    return value->GetType() == SJsonValue::TypeFloat ? value->GetFloat() : 0.0f;
}
