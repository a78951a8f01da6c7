#pragma once
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/text/SString.h"

// Reads of the document that neither make nor replace anything, so the build's
// workers may call them and an ill-typed member keeps its value. A null parent,
// a missing member and one of another type read as null, "", 0 or false.

inline const SJsonObj* ReadObj(const SJsonObj* parent, const char* key) {
    return parent ? SJsonItem::AsObj(parent->Get(key)) : nullptr;
}

inline const SJsonArray* ReadArray(const SJsonObj* parent, const char* key) {
    return parent ? SJsonItem::AsArray(parent->Get(key)) : nullptr;
}

// The same reads for a caller that changes what it finds.
inline SJsonObj* ReadObj(SJsonObj* parent, const char* key) {
    return parent ? SJsonItem::AsObj(parent->Get(key)) : nullptr;
}

inline SJsonArray* ReadArray(SJsonObj* parent, const char* key) {
    return parent ? SJsonItem::AsArray(parent->Get(key)) : nullptr;
}

inline SJsonObj* ReadObjAt(SJsonArray* array, int position) {
    return array ? SJsonItem::AsObj(array->GetItemAt(position)) : nullptr;
}

// The element as an object; null past the end or for an element of another kind.
inline const SJsonObj* ReadObjAt(const SJsonArray* array, int position) {
    return array ? SJsonItem::AsObj(array->GetItemAt(position)) : nullptr;
}

inline int CountOf(const SJsonArray* array) {
    return array ? array->GetCount() : 0;
}

inline SString ReadString(const SJsonObj* parent, const char* key) {
    return parent ? parent->GetString(key) : SString();
}

inline int ReadInt(const SJsonObj* parent, const char* key) {
    return parent ? parent->GetInt(key) : 0;
}

inline bool ReadBool(const SJsonObj* parent, const char* key) {
    return parent ? parent->GetBool(key) : false;
}

// A switch member: on for the text "1" or "True" in any letter case; any other
// kind of member is off.
inline bool IsSwitchMember(const SJsonObj* parent, const char* key) {
    const SJsonValue* value = parent ? SJsonItem::AsValue(parent->Get(key)) : nullptr;
    if (!value || value->GetType() != SJsonValue::TypeString) return false;
    const SString text = value->GetString();
    return text.Equals("1") || text.Compare("True", /*caseSensitive=*/false) == 0;
}
