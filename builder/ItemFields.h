#pragma once
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"

// Fields that item records share.

// The most tags one record holds: the count is a byte.
constexpr int kMaxTags = 255;

// The identifiers among the array's strings, in order, at most kMaxTags: a u8 count,
// then each with its zero byte. True when one was written; no array writes 0.
bool WriteTags(SStream& stream, const SJsonArray* tags);
// The integers of the first four comma-separated tokens (missing ones 0), each as
// u16 or as its low byte.
bool WriteCommaList16(SStream& stream, const char* text);
bool WriteCommaList8(SStream& stream, const char* text);
// A slot pointing into the graphics data: the position and the tag, the slot's own
// position kept in the stream's offset list for the join to patch.
void WriteGraphicsSlot(SStream& stream, uint32_t position, uint16_t tag);
