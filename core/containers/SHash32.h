#pragma once
#include <cstdint>

#include "core/containers/SHash.h"

// A hash table keyed by 32-bit unsigned integers.
template <class V> class SHash32 : public SHash<uint32_t, V> {};
