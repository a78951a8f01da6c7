#pragma once
#include <cstdint>
#include <vector>

#include "builder/compilers/PackGroups.h"
#include "core/text/SString.h"

// One texture of a one-colour object: up to 32 one-bit planes of size x size
// pixels, each holding pack pages at offsets. The vectors run in parallel, one
// element per page in placement order; pages count as squares of their width.
struct PACKMONOCHROME {
    static constexpr int kPlaneCount = 32;

    int size = 0;
    PACK_GROUP group;
    std::vector<SString> paths;
    std::vector<int> packs;
    std::vector<int> planes;
    std::vector<int> widths;
    std::vector<uint32_t> offsets; // x in the low 16 bits, y in the high 16 bits

    void AddPage(const SString& path, int pack, int plane, int width, int x, int y);
};
