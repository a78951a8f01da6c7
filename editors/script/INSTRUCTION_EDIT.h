#pragma once
#include <cstdint>
#include <memory>

#include "editors/script/Forward.h"
#include "editors/script/PVisualInstruction.h"

// What the block view hands the assisted-scripting sheet, through the first
// member of the event record: the block to edit, which for a new block the
// sheet takes out of created (else it is freed when the view's call returns).
struct INSTRUCTION_EDIT {
    PGuiVisual* view = nullptr;
    PVisualInstruction* instruction = nullptr;
    bool insert = false;
    int32_t index = -1;
    bool keywords = false;
    std::unique_ptr<PVisualInstruction> created;
};
