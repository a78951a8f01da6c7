#pragma once
#include <string_view>

#include "core/io/Forward.h"

// Replaces every occurrence of find in the stream's bytes, byte for byte, from the start,
// going on after each inserted replacement, so a replacement holding find is not
// replaced again: what SMem::ReplaceNext repeated from position 0 gives, built in one
// pass. An empty find replaces nothing; a replacement that would take the data past the
// largest stream size stops the replacing there, as ReplaceNext does. Answers the
// number replaced; the position ends at 0.
int ReplaceEvery(SMem& text, std::string_view find, std::string_view replacement);
