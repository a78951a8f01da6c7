#pragma once
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"

// Index of the bag among the interface elements: the only one with a mode.
constexpr int kLayoutBagIndex = 1;

// One interface element's record: u8 0 when it is inactive or its image (a name in
// the project's IMAGE\ folder, or none) is missing, unless it is the magnifier;
// otherwise 1 and the element's place, anchors, alignment and switches. Always true.
bool BuildLayout(PBuilder& builder, SStream& stream, const SJsonObj* element, int index,
                 const char* image, bool magnify);
