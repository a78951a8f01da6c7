/*
 * Drops the hit record and restores the default area and part.
 */
#include "gui/list/SGuiListHitResult.h"

void SGuiListHitResult::Release() {
    hit.reset();
    area = kAreaRow;
    part = -1;
}
