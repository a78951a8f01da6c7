#pragma once
#include <cstdint>

#include "core/formats/Forward.h"

// Members of layout documents as the reader takes them: a member of another JSON
// type reads as its default, and numbers are kept within what the layout can use.

// An integer member; 0 when absent or not an integer.
int64_t ReadLayoutInt(const SJsonObj* object, const char* key);
// A size along a row or column: -1 (flexible), else 0 to 32,767 (below -1 reads 0).
int ReadLayoutSize(const SJsonObj* object, const char* key);
// A limit, margin or other count: 0 to 32,767.
int ReadLayoutLimit(const SJsonObj* object, const char* key);
