#pragma once
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "dialog/Forward.h"

// What the dialog page asks the text-AI and how its replies change the dialog.

// Request bits: sentences made from the first reply; one reply per collected box,
// kept as its proposal; a reply of "OK" leaves its box alone.
constexpr int kAiMakeSentences = 1;
constexpr int kAiPerBox = 2;
constexpr int kAiOkMeansNoChange = 4;

// The prompts, in the language's display name.
SString MakeConversationPrompt(const SString& language, const SString& style, const SString& topic,
                               const SString& description1, const SString& description2);
SString MakeCorrectionPrompt(const SString& language);
SString MakeStylePrompt(const SString& language, const SString& style);

// One finished request as the page hands it over.
struct AI_REPLIES {
    int bits = 0;
    SString key;
    std::vector<SJsonObj*> boxes;
    SStringArray replies;
    SString speaker1;
    SString speaker2;
};

// Applies the replies to the tree: proposals (and failure marks) into the boxes'
// "aiText" under the key, and a chain of new sentences below the main box (the
// root without one), one a usable line, ending at the tree's depth limit. False
// when nothing usable came back and the author should be told so.
bool ApplyAiReplies(PDialogTree& tree, const AI_REPLIES& request, std::vector<SJsonObj*>& made);
