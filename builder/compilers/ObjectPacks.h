#pragma once
#include <cstdint>
#include <vector>

#include "builder/Forward.h"
#include "builder/compilers/PackGroups.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// The texture packs of an object and the places of its packed frames.

// The pack section: with a monochrome colour of 0 a u8 count, then per pack its
// tile record and group; otherwise the one-bit lines. flags are the build's, with
// kPackHalfSize for a low object; adjustment is the object's. A live build refers
// to the page files, others convert them (JPEG when opaque inside a 2-pixel
// border). False after a log line when a page does not load or convert, or the
// count passes its byte.
bool WritePackSection(PBuilder& builder, SStream& game, SStream& graphics,
                      const SString& packFolder, const SJsonArray* packs, uint32_t monochrome,
                      int flags, const char* adjustment, std::vector<PACK_PLACE>& places);

// One entry per element of frames: u16 index, u16 index2, u8 flipped, and for an
// index2 of -1 the texture, plane, place, size and rotation of the frame in its
// pack; an element that is no object reads as zeros. False after "ERROR: please update assets" for
// a pack outside places.
bool WritePlacements(PBuilder& builder, SStream& game, const SJsonArray* frames,
                     const std::vector<PACK_PLACE>& places);
