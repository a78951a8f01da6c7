#pragma once
#include "core/text/SString.h"

// Whether a parameter text names a "$" variable or an "@" tag rather than a value.
inline bool IsParamReference(const SString& value) {
    return value.GetText()[0] == '$' || value.GetText()[0] == '@';
}
