#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "scene/BRIDGE_TOKEN.h"
#include "scene/DEPTH_KEY.h"

// How the scene editor and the build read the cells, paths and depth keys of a
// scene object. The reads take a const document and make nothing, so the build's
// workers may call them.

// The text of a string member into out; for an empty one, another kind of member
// or none, out is emptied without keeping a buffer, as records hold most texts.
void ReadSceneText(const SJsonObj* object, const char* key, SString& out);
// The same of a member already found; null reads as absent.
void ReadSceneText(const SJsonItem* member, SString& out);
// The text of a string member already found, in place; empty for any other.
std::string_view PeekSceneText(const SJsonItem* member);

// The members of the keys, found in one pass over the object's members, into
// items (as many as keys); null for a key the object lacks, for an empty key,
// and for every key of no object. For records read once and whole: an object
// of many members builds a key index on its first look-up by key. Each search
// starts after the key found last, so members in the order of the keys cost one
// comparison each.
void FindSceneMembers(const SJsonObj* object, std::span<const std::string_view> keys,
                      std::span<const SJsonItem*> items);

// Cell factors are percentages, 100 neutral.
constexpr int kNeutralFactor = 100;
// 1..65535 read as they are; anything else, 0 included, as 100.
int ReadFactor(const SJsonObj* cell, const char* key);
int ReadFactor(const SJsonItem* member);
// The value the document keeps: 0 for 100 and for anything below 1.
int GetStoredFactor(int factor);

// A bridge names the linked cell of the same grid by its row and column packed
// into one unsigned number, (row & 0xFFFF) * 65536 + (col & 0xFFFF).
uint32_t PackBridgeKey(int col, int row);
// The column and row of a token, each its 16 bits taken as signed; false unless
// the token is an unsigned 32-bit decimal number.
bool UnpackBridgeKey(const SString& token, int& col, int& row);
// Appends the parts of a "bridge" or "dirBridge" list, split at commas, double
// quotes grouping.
void SplitBridgeList(const SString& text, SStringArray& parts);
// The tokens of the two lists, as SplitBridgeList and UnpackBridgeKey read
// them, into tokens; lists as the editor writes them are read in place.
void ReadBridgeTokens(std::string_view keys, std::string_view directions,
                      std::vector<BRIDGE_TOKEN>& tokens);

// Depth keys: "a" read within 0..400, "b" within 100..400.
constexpr int kDepthAMinimum = 0;
constexpr int kDepthBMinimum = 100;
constexpr int kDepthMaximum = 400;
// The keys in array order; an element of another kind reads as zeros.
void ReadDepthKeys(const SJsonArray* depths, std::vector<DEPTH_KEY>& keys);
// The first and the last key define both values whatever their flags say.
bool DefinesDepthValue(int index, int count, bool defined);

// A path's spline order: its "spline" plus 2, held inside the int range.
int GetPathOrder(int spline);
// Turns the spots' own speeds into the speeds in force: a speed of 0 or less
// takes the one before it, the first such the path's speed (at least 0).
void CarryPathSpeeds(int pathSpeed, std::span<int> speeds);
