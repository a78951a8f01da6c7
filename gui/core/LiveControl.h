#pragma once

#include "gui/core/Forward.h"

// The control is still held by the layout of a framework window. For pointers a
// popup keeps across its life, such as the control to give the focus back to.
bool IsLiveControl(const SGuiBase* control);
