#pragma once
#include "core/text/Forward.h"

// The text tools of the command line. Each takes the command line's arguments
// (argument 0 its switch) and edits the file named by argument 1 in place, written
// whole through a temporary file, so that a failed write leaves it as it was. False
// when the file cannot be read or written, telling why in failure when given; doing
// nothing is success.

// -replace file, old 1, new 1, old 2, new 2, ...: pair by pair, every old text becomes
// its new text (ReplaceEvery). Without a pair the file is not read.
bool ReplaceInFile(const SStringArray& arguments, SString* failure = nullptr);
// -json file, path 1, value 1, ...: the scalar at each path (SJsonItem::FindValueByPath)
// becomes a string value holding the value text; other paths are passed over. The
// document, one JSON object, is written in the TAB-indented form only when a value was
// set; without a pair the file is not read.
bool SetJsonValues(const SStringArray& arguments, SString* failure = nullptr);
