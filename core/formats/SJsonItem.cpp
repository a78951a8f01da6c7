#include "core/formats/SJsonItem.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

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

bool SJsonItem::Remove(SJsonItem*) {
    return false;
}
