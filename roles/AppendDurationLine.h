#pragma once
#include "core/text/SString.h"

// Appends a summary line for a duration parameter in whole milliseconds, shown as
// "m:2s.3z" (hours and days left out), or a "$" variable or "@" tag reference as it
// is. An empty or "0" value adds nothing; without full only the line feed is added.
// The label and ": " lead the line unless labelOnlyForVariables keeps them for
// references.
void AppendDurationLine(bool full, SString& text, const char* label, const SString& value,
                        bool labelOnlyForVariables);
