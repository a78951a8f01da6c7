#pragma once
#include <functional>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// A question to the text-AI for the dialog page: one instruction, asked with each
// text in turn; the answers come back one per text (empty where none came), and
// the completion runs on the main thread when they are all in.
struct AI_REQUEST {
    SString instruction;
    SStringArray texts;
    SStringArray answers;
    std::function<void()> completion;
};
