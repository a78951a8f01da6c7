/*
 * Adds a page to all five parallel vectors together, so that one index names the same page in
 * each.
 */
#include "builder/compilers/PACKMONOCHROME.h"

void PACKMONOCHROME::AddPage(const SString& path, int pack, int plane, int width, int x, int y) {
    paths.push_back(path);
    packs.push_back(pack);
    planes.push_back(plane);
    widths.push_back(width);
    // The masks stop x from spilling into y: x 16 and y 32 give 0x00200010.
    offsets.push_back(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16);
}
