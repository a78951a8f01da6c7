/*
 * Reads integers from layout objects, with 0 for a null object too, and clamps sizes and limits.
 */
#include "gui/core/LayoutValues.h"

#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "gui/core/SGuiCell.h"

int64_t ReadLayoutInt(const SJsonObj* object, const char* key) {
    const SJsonValue* value = object ? SJsonItem::AsValue(object->Get(key)) : nullptr;
    return value && value->GetType() == SJsonValue::TypeInt ? value->GetInt64() : 0;
}

int ReadLayoutSize(const SJsonObj* object, const char* key) {
    const int64_t size = ReadLayoutInt(object, key);
    // Clamped while still 64 bits wide, so 4294967297 becomes 32,767 and not 1.
    return size == SGuiCell::kFlexible ? SGuiCell::kFlexible
                                       : int(std::clamp<int64_t>(size, 0, SGuiCell::kMaxSize));
}

int ReadLayoutLimit(const SJsonObj* object, const char* key) {
    // Here -1 has no special meaning and reads 0.
    return int(std::clamp<int64_t>(ReadLayoutInt(object, key), 0, SGuiCell::kMaxSize));
}
