#pragma once
#include "core/text/Forward.h"
#include "project/Forward.h"
#include "script/Forward.h"

// The words a script parameter takes, from its kind and flags and the project:
// fixed runtime words, asset names, the parts of the context scene, sentences,
// sound titles. Names that do not resolve give no words; nothing is reported.
void FillCompletionList(PProjectModel& project, COMPLETION_REQUEST& request);

// The titles (names without extension) of the project's "*.wav" sounds and
// "*.ogg" songs, the extension matched ignoring case, inserted at their sorted
// places; a missing folder adds nothing.
void GetProjectSoundFiles(const PProjectModel& project, SStringArray& list);
void GetProjectOggFiles(const PProjectModel& project, SStringArray& list);
