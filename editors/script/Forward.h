#pragma once

// The classes of the script editors, for headers that only name them.
class PGuiCode;
class PGuiVisual;
class PVisualInstruction;
struct PVisualParam;
struct VISUAL_HIT;
