#pragma once
#include <vector>

#include "core/io/Forward.h"
#include "core/text/SString.h"

// Edits of a protocol-buffer message through the protocol-buffer compiler's
// raw-decode text ("protoc --decode_raw"), the form SProtobuf encodes back.

// A placeholder of the text and what takes its place.
struct DUMP_REPLACEMENT {
    SString placeholder;
    SString replacement;
};

// The text as it stands between the quotation marks of a value: C escapes for the
// backslash, the quotation mark, control bytes and bytes past ASCII.
SString EscapeDumpText(const SString& text);
// Replaces every occurrence of each placeholder, in order, then encodes the text
// into output. False when a placeholder does not occur or the text does not encode.
bool EditProtobufDump(SMem& dump, const std::vector<DUMP_REPLACEMENT>& replacements, SMem& output);
// The same over a binary message file, decoded by the "protoc" found in PATH: the
// edited message goes into edited, for the caller to write.
bool EditProtobufMessage(const SString& path, const std::vector<DUMP_REPLACEMENT>& replacements,
                         SMem& edited);
