#pragma once
#include <string>

#include "core/containers/SHash.h"

// A hash table keyed by 8-bit strings, compared byte for byte: case matters.
// Callers holding an SString make a std::string of its text for the key.
template <class V> class SHashString : public SHash<std::string, V> {};
