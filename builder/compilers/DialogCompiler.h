#pragma once
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"

class SStringArray;

// Dialog assets: the node tree, depth first, with puzzle ids, voice keys and the
// default nodes. voices is the sorted list of "dialog/FILE.ogg" names. False, after
// the log line, when a node names a puzzle the scenario lacks; the stream keeps
// what was written.
bool BuildDialog(PBuilder& builder, const SJsonObj& asset, SStream& stream,
                 const SStringArray& voices);
// The dispatch entry of the kind.
bool CompileDialog(ITEM_COMPILE& job);
