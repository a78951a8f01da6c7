#pragma once
#include <utility>
#include <vector>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// A one-shot job's command line: argument 0 is its switch, its own arguments follow.

// The argument at the index; empty when there is none.
SString GetArgument(const SStringArray& arguments, int index);
// The pairs of arguments 2 and 3, 4 and 5, ..., each as long as its first argument
// exists; a first argument without a partner is paired with the empty text.
std::vector<std::pair<SString, SString>> ReadArgumentPairs(const SStringArray& arguments);
