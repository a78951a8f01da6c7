#pragma once
#include <cstdint>

#include "core/containers/SArray.h"
#include "core/formats/Forward.h"

// Reading graph documents without changing them: absent members and members of
// another type read as empty, 0 or false, and nothing is created.

// Positions and sizes are kept within this many pixels of the origin, so that
// sums and squared distances stay in range.
constexpr int kMaxGraphCoordinate = 1000000;

// The member object or array; null when absent or of another type.
const SJsonObj* FindJsonObj(const SJsonObj& object, const char* key);
const SJsonArray* FindJsonArray(const SJsonObj& object, const char* key);
// An integer member clamped to the coordinate range; 0 otherwise.
int ReadJsonCoordinate(const SJsonObj& object, const char* key);
// An integer item, 0 for anything else.
int ReadJsonInt(const SJsonItem* item);
// An integer member's whole 64-bit value; 0 when absent or of another type.
int64_t ReadJsonInt64(const SJsonObj& object, const char* key);
// A link element: an integer, or an object whose "id" is an integer; 0 otherwise.
int ReadJsonLinkId(const SJsonItem* item);
// Every element of the member array through ReadJsonLinkId; nothing when absent.
void ReadJsonLinkIds(const SJsonObj& object, const char* key, SArray<int>& out);
// A new array member of the ids.
void WriteJsonIds(SJsonObj& object, const char* key, const SArray<int>& ids);
// The item as an object; an empty object for anything else.
const SJsonObj& ObjectOrEmpty(const SJsonItem* item);
// An offset kept small enough to move any position within range.
int ClampOffset(int64_t offset);
// A position moved by an offset, kept within the coordinate range.
int OffsetCoordinate(int value, int offset);
