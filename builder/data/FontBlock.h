#pragma once
#include <cstdint>
#include <vector>

#include "core/containers/SArray.h"
#include "core/io/Forward.h"

// The font block of a bitmap-font package (its description first, then one PNG per
// page) in the game data. Unless noSlot, the block starts with a slot pointing at
// the graphics stream's position, where the pages are appended (without a graphics
// stream the slot holds 0 and the pages are not copied). False, writing nothing,
// for an empty package, a description that is not JSON, a page count other than
// "texCount", or a value that does not fit its field ("charCount" past "chars", a
// "tex" past "texCount" among them). Every stream of the package is rewound.
bool ReadFontDescription(SStream& out, SStream* graphics, SArray<SMem*>& package, bool noSlot);

// The byte sizes of the pages of a block without its slot, as kept in a font cache;
// false, leaving none, unless the bytes are exactly one such block.
bool ReadFontBlockPages(const SMem& block, std::vector<uint32_t>& pageSizes);

// The byte size of a block without its slot: its head, 8 bytes a character (code
// u16, page u8, x u16, y u16, width u8) and 4 a page.
int GetFontBlockSize(int charCount, int pageCount);
