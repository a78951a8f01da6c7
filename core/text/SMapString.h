#pragma once
#include "core/containers/SMap.h"
#include "core/text/SString.h"

// Orders texts byte by byte in the case-sensitive text order: punctuation, digits,
// capitals, small letters. Keys that differ only in case are different keys.
struct SMapCmpString {
    bool operator()(const SString& a, const SString& b) const;
};

// An ordered map keyed by text.
template <class V> class SMapString : public SMap<SString, V, SMapCmpString> {};
