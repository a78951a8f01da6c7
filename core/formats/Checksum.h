#pragma once
#include <cstdint>

#include "core/io/Forward.h"
#include "core/text/SString.h"

// CRC-32 as zip and PNG use it, and MD5 digests as 32 lowercase hexadecimal
// digits. An unusable input gives 0 or the empty text.

// All bytes of the stream; the position is kept.
uint32_t GetCRC32(SStream* stream);
// From start (< 0: the position) to the end, digested in place.
uint32_t GetCRC32Mem(SMem* mem, int start);

// The text's bytes without its zero; "" for a null text.
SString GetMD5(const char* text);
// The whole buffer, whatever the position; "" for an empty stream.
SString GetMD5Mem(SMem* mem);
// All bytes read through the stream; the position is kept. "" for an empty stream.
SString GetMD5Stream(SStream* stream);
