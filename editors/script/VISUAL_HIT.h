#pragma once
#include "core/base/REC2.h"
#include "editors/script/Forward.h"

// What a point of the block view is over.
struct VISUAL_HIT {
    int row = -1;
    PVisualInstruction* block = nullptr;
    bool inStrip = false;
    bool onHandle = false;
    bool onKeyword = false;
    bool onFunction = false;
    int param = -1;
    PVisualParam* argument = nullptr;
    bool onAddButton = false;
    bool onCommentLine = false;
    bool onTrailingComment = false;
    REC2 rect;
};
