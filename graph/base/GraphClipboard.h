#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// The clipboard text of graph and diagram views: a compact JSON object with the
// view's signature and its boxes.

// The given text, else the clipboard's, parsed into the object; false unless it
// starts with "{", parses, and carries the signature (in any case of letters).
bool ReadClipboardObject(const char* text, const SString& signature, SJsonObj& clipboard);
