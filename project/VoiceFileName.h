#pragma once
#include "core/text/SString.h"

struct LANGUAGE;

// The name a dialog node's voice-over file takes in its dialog's VOICE\ folder,
// without its extension: the language's display name upper-cased (a space kept),
// "_" and the node id, as "ENGLISH_12".
SString GetVoiceFileName(const LANGUAGE& language, int nodeId);
