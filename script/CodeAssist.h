#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/text/SString.h"
#include "project/Forward.h"
#include "script/Forward.h"

// The code view's rules over plain line texts, free of any control: which
// parameter the text left of the caret is typing, what a chosen completion
// inserts, how far a line is indented and which function a line's hint names.

// The tag of a completion list of scenario boxes.
constexpr intptr_t kCompletionTagBoxes = -1;

// The function and parameter the text left of the caret is typing after the
// trigger character; false when it types none (no function, past the last
// parameter that is not repeatable, an open quote).
struct CODE_PARAM_CONTEXT {
    int function = -1;
    int param = -1;
    // The arguments typed so far, each without one trailing '.'.
    std::vector<SString> arguments;
    // The token right before the one being typed: the dialog of a sentence.
    SString previous;
    // The last space-separated word of the text.
    SString lastWord;
};
bool FindCompletionParam(const PInterpreter& interpreter, std::string_view left, char trigger,
                         CODE_PARAM_CONTEXT& context);

// Fills the request's kind, flags and context texts for the parameter; the
// owner scene is the hosting page's own asset (empty when none).
void FillCodeCompletionRequest(const PInterpreter& interpreter, const PProjectModel& project,
                               const CODE_PARAM_CONTEXT& context, char trigger,
                               const char* ownerScene, COMPLETION_REQUEST& request);

// What an accepted completion entry inserts, by the list's tag: sentences and
// choices their id and " // " text, scenario boxes their name without the '#'
// already typed, anything else the entry itself.
SString RewriteAcceptedEntry(intptr_t tag, const SString& entry, int value);

// The number of tabs the line should begin with, or -1 to leave it as it is.
using ScriptLineReader = std::function<std::string_view(int)>;
int GetIndentTarget(const ScriptLineReader& lineAt, int lineCount, int line);

// The function whose hint the line shows: its first word, or the word after a
// leading keyword; empty when that is no function.
SString GetHintFunction(const PInterpreter& interpreter, std::string_view line);
