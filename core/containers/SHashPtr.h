#pragma once
#include "core/containers/SHash.h"

// A hash table keyed by object addresses: two equal objects are two keys.
template <class K, class V> class SHashPtr : public SHash<K*, V> {};
