/*
 * Orders two boxes by id, so that a link comes out alike whichever is named first.
 */
#include "graph/diagram/DIAGRAMCTRL_LINK.h"

#include "graph/diagram/SDiagramBox.h"

DIAGRAMCTRL_LINK DIAGRAMCTRL_LINK::Make(SDiagramBox* a, SDiagramBox* b) {
    DIAGRAMCTRL_LINK link;
    if (!a || !b || a == b) return link;
    bool swap = b->id < a->id;
    link.first = swap ? b : a;
    link.second = swap ? a : b;
    return link;
}
