#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// The boxes of a dialog asset as its document holds them. The asset's "dialog"
// holds the root "sentence", whose array "sentences" holds the top-level boxes;
// every box may hold such an array of its own. These reads make and replace
// nothing, so the build's workers may call them: a null box, a missing member and
// one of another kind read as false, 0 or none.

// The deepest level a box may be placed at (a top-level box is level 1): a project
// file nests two containers a level and its parser stops at SJsonParser::MaxDepth.
constexpr int kMaxBoxLevel = 200;
// The speaker of a narrator, whom no asset stands for.
constexpr const char* kVoiceOver = "VOICE-OVER";

// "choice" is the boolean true; anything else is a sentence.
bool IsChoiceBox(const SJsonObj* box);
// The integer "id", else 0.
int GetBoxId(const SJsonObj* box);
// The array "sentences", else null.
const SJsonArray* ReadBoxChildren(const SJsonObj* box);
SJsonArray* ReadBoxChildren(SJsonObj* box);

// The levels the box fills, counting its children when asked: a member nested as
// deep as boxes are (two containers a level) fills as many levels as they would.
int GetBranchLevels(const SJsonObj& box, bool withChildren);

// Slot 0 to 3 of the box's tags becomes the text; "tags" then holds exactly four
// strings, an entry that was missing or no string read as empty. False outside 0..3.
bool SetBoxTag(SJsonObj& box, int slot, const SString& text);

// A name a sentence's "speaker" may take: empty, "VOICE-OVER" in any case, or a
// well-formed asset name of a known kind, which need not name an asset.
bool IsSpeakerName(const SString& name);
