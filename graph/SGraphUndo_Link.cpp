/*
 * Flips each recorded pair between linked and unlinked, so the same call undoes and redoes.
 */
#include "graph/SGraphUndo_Link.h"

#include <algorithm>

#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"

bool SGraphUndo_Link::Toggle() {
    SGraphBoard* board = GetBoard();
    int pairs = std::min(sourceIds.GetCount(), targetIds.GetCount());
    for (int i = 0; i < pairs; i++) {
        SGraphPlug* source = board->FindPlug(sourceIds[i]);
        SGraphPlug* target = board->FindPlug(targetIds[i]);
        if (!source || !target) continue;
        // RemoveLink returns false when no link existed, which means it must be added.
        if (!source->RemoveLink(target)) source->AddLink(target);
    }
    return true;
}
