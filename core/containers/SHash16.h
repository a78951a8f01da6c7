#pragma once
#include <cstdint>

#include "core/containers/SHash.h"

// A hash table keyed by 16-bit unsigned integers.
template <class V> class SHash16 : public SHash<uint16_t, V> {};
