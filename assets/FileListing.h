#pragma once
#include <cstdint>
#include <vector>

#include "core/text/SString.h"

// The full paths that the pattern lists (SDisk::ListFiles flags), in byte order
// of their texts, so that every run sees them alike.
std::vector<SString> ListFilesSorted(const SString& pattern, uint32_t flags);
