#pragma once
#include <cstdint>

#include "core/text/SString.h"

// The editor's preferences, values under the current user's key
// "Software\Tolmar Varnok\Varnok\2". A missing value reads as "" (0 for the version).

// The key as the window placements name it: maker, then product.
constexpr const char* kPreferencesMaker = "Tolmar Varnok";
constexpr const char* kPreferencesProduct = "Varnok\\2";
// The generation of the preferences this program writes.
constexpr uint32_t kPreferencesVersion = 3;

// The key's path, with its trailing separator.
SString GetPreferencesKey();
// The file that holds them, as a person reads its path; empty without a home folder.
SString GetPreferencesFile();

// Plain texts, or compressed ones (a zlib stream of the text's bytes in a binary value).
void SetSetting(const char* name, const char* text, bool compressed);
SString GetSetting(const char* name, bool compressed);
// Texts scrambled with the machine's key, readable only on the machine that wrote them.
void SetScrambledSetting(const char* name, const char* text);
SString GetScrambledSetting(const char* name);

// The value "layout".
uint32_t ReadPreferencesVersion();

// A switch value: "1" or "True" in any letter case.
bool IsSwitchOn(const SString& value);
