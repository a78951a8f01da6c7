#pragma once
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"

// Effect assets: each enabled filter's name, parameters as texts, target bits and,
// for the curve filter, its sampled curves; then per target the number of filters
// applied to it. False, after the log line, for a curve of fewer than two points;
// the stream keeps what was written.
bool BuildEffect(PBuilder& builder, const SJsonObj& asset, SStream& stream);
// The dispatch entry of the kind.
bool CompileEffect(ITEM_COMPILE& job);
