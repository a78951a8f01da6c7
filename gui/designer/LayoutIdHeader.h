#pragma once
#include <cstdint>

#include "core/containers/SArray.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// The block of control id constants a layout keeps in the shared header gui.h:
// a start marker "//<title", a "#define GUI_TITLE_name" line per named control
// with its id from column 81 (one blank at least before it), and an end marker
// "//>title", every line ending in CR LF.

// The block of a layout; a name that is not a C identifier (the empty name
// among them) gets no line.
SString MakeIdBlock(const SString& title, const SStringArray& names, const SArray<uint32_t>& ids);
// Deletes the layout's old block, if any, and appends the new one at the end.
// The old block runs from the last start marker before the first end marker
// that follows a start marker, so a start marker left without its end keeps
// what follows it. Every other byte stays as it was.
void ReplaceIdBlock(SMem& header, const SString& title, const SString& block);
