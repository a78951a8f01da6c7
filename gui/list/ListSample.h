#pragma once
#include "gui/core/Forward.h"

// The layout designer's sample content of a list: two titled columns and a small
// tree, some of it expanded. Nothing for another control.
void FillListSample(SGuiBase* control);
