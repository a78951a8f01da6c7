#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "builder/BuildValues.h"
#include "core/io/SMem.h"
#include "core/text/SString.h"

// A scene slot that points at a shared image, patched once every scene is in.
struct SHARED_FIXUP {
    int sharedIndex;
    int gamePosition;
    uint32_t relative;
};

// The three streams of one run and what the item passes leave for later.
struct GAME_DATA {
    SMem game;
    SMem graphics;
    SMem sounds;
    int gameItemsStart = 0;
    int graphicsItemsStart = 0;
    std::vector<SHARED_FIXUP> fixups;
    // Shared record numbers as the workers gave them -> in the order the join meets
    // them, so that the files do not follow worker timing.
    std::map<uint16_t, uint16_t> sharedNumbers;
    // Graphics base of every item joined, by name.
    std::map<SString, int, TextOrder> itemBases;
    // The role names in written order and their start orders.
    std::vector<SString> roleNames;
    std::map<SString, int, TextOrder> roleOrders;
};
