#pragma once

// The classes of the script editors, for headers that only name them.
class PDlgParam;
class PGuiCode;
class PGuiVisual;
class PVisualInstruction;
struct PVisualParam;
struct INSTRUCTION_EDIT;
struct VISUAL_HIT;
