#pragma once
#include "core/base/ID.h"
#include "core/containers/SHash.h"

// A hash table keyed by identifiers, hashed as their 32-bit values.
template <class V> class SHashID : public SHash<ID, V> {};
