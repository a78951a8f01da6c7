/*
 * Makes the newest map current, and clears the pointer on destruction only while it still leads to
 * that map.
 */
#include "core/desktop/SWndMap.h"

SWndMap* WndMap = nullptr;

SWndMap::SWndMap() {
    WndMap = this;
}

SWndMap::~SWndMap() {
    if (WndMap == this) WndMap = nullptr;
}
