#pragma once
#include "builder/Forward.h"
#include "core/text/SStringArray.h"

// Finds the scene layer pictures that several scenes share (equal bytes, quality
// and adjustment), puts them into the builder's shared groups and answers the sorted
// keys of every shared picture, for the workers.
SStringArray DetectSharedImages(PBuilder& builder);
