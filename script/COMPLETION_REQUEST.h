#pragma once
#include "core/text/Forward.h"
#include "core/text/SString.h"

// What a caller asks the completion list for: the parameter's kind and flags and
// the context texts of the line being edited. FillCompletionList fills the list
// and, for scenes, the word to preselect.
struct COMPLETION_REQUEST {
    SStringArray* list = nullptr;
    int selection = -1; // set only for scene lists
    int kind = 0;
    int flags = 0;
    SString scene;  // a scene named earlier on the line, or of a dotted reference
    SString object; // the object named before this argument
    SString dialog; // the dialog named on the line
};
