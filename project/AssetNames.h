#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// Asset kinds, numbered as the kind letters R, S, D, O, P, C, E; -1 is none.
constexpr int kAssetRole = 0;
constexpr int kAssetScene = 1;
constexpr int kAssetDialog = 2;
constexpr int kAssetObject = 3;
constexpr int kAssetPlayer = 4;
constexpr int kAssetCinematic = 5;
constexpr int kAssetEffect = 6;
constexpr int kAssetKindCount = 7;

// An asset's name is its key everywhere: a kind letter in either case, then
// ASCII letters, digits and '_'. These functions hold no state and may be called
// from any thread.

// The kind of a kind letter in either case, or -1.
int GetAssetKindOfLetter(char letter);
// -1 for a null or empty name, a byte that is no ASCII letter, digit or '_', or a
// first letter that is no kind letter.
int GetAssetKindOfName(const char* name);
bool IsAssetName(const char* name);
// "Roles", "Scenes", ...; upper-cased when asked, then without its last letter
// unless the plural is asked ("ROLE" names the kind's folder). Empty outside 0..6.
SString GetAssetKindName(int kind, bool upper, bool plural);
// Splits letter, optional number, optional suffix, '_', title ("O12b_walk" gives
// O, 12, b, WALK). The outputs mean something only when it answers true.
bool ParseAssetName(const char* name, SString& letter, SString& number, SString& suffix,
                    SString& title);

// The "uid" text of an asset object; empty for null or a "uid" that is no string.
SString GetAssetUid(const SJsonObj* asset);
// The kind of the asset's "uid", -1 for null.
int GetAssetKind(const SJsonObj* asset);
