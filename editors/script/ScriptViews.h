#pragma once
#include <cstdint>

#include "gui/Forward.h"
#include "shell/Forward.h"

// The asset pages' factories of the script views: the shown page's control of
// the id from the layout, an auxiliary instance's a view of its own.
SGuiBase* MakeCodeView(PPageAsset& page, uint32_t controlId);
SGuiBase* MakeVisualView(PPageAsset& page, uint32_t controlId);
