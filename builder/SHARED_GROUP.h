#pragma once
#include <vector>

#include "builder/TILE_RECORD.h"
#include "core/text/SString.h"

// A group of scene pictures with the same bytes, quality and adjustment: the scene
// of its first picture encodes the tiles once, the others point at them.
struct SHARED_GROUP {
    // Waiting for the owner; the records are there; the owner's scene failed; the
    // owner's scene ended without encoding it, so the next picture takes it over.
    static constexpr int kPending = 0;
    static constexpr int kDone = 1;
    static constexpr int kFailed = 2;
    static constexpr int kOrphan = 3;

    // The key of the picture whose scene encodes the group.
    SString owner;
    // The encoded tiles, each with its shared record number.
    std::vector<TILE_RECORD> records;
    int state = kPending;
};
