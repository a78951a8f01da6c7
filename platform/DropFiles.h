#pragma once
#include <string>
#include <vector>

#include "platform/Messages.h"

// Files dropped on a window. The layer gathers what the display drops at once into
// one drop, whose handle WM_DROPFILES carries in wParam; the window reads it and
// lets it go with DragFinish. A drop never let go (its window went first) is
// forgotten once kMaxPendingDrops newer ones wait.
struct HDROP__;
using HDROP = HDROP__*;

namespace platform {

constexpr int kMaxPendingDrops = 16;

// The internal paths of a drop (FileSystem.h), folders ending in '\', in the order
// dropped, and the pointer's screen point when the drop ended.
int DragQueryFileCount(HDROP drop);
std::string DragQueryFile(HDROP drop, int index); // "" outside the drop
bool DragQueryPoint(HDROP drop, int& x, int& y);
void DragFinish(HDROP drop);

// A drop of the paths at a screen point, for WM_DROPFILES.
HDROP MakeDrop(std::vector<std::string> paths, int x, int y);

} // namespace platform
