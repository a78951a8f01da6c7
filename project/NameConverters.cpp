/*
 * Turns names kept as text into the numbers the code works with, and direction and anchor numbers
 * back into names. The look-ups for directions, anchors and layers share one case-insensitive
 * search whose result is the position in a name table, so the order of those tables defines the
 * numbers. Text alignments use a table of name and flag pairs instead. Unknown input gives a
 * neutral result or the caller's default rather than an error.
 */
#include "project/NameConverters.h"

#include <string_view>

#include "core/base/Characters.h"
#include "core/text/CharOrder.h"

namespace {

// Views, so that a look-up knows their lengths.
constexpr std::string_view kDirectionNames[] = {"LEFT", "RIGHT", "FRONT", "BACK",
                                                "FL",   "FR",    "BL",    "BR"};
// Indexed by direction: LEFT 0 gives 1 (RIGHT), FL 4 gives 5 (FR), BL 6 gives 7 (BR), and the
// others give themselves. The order must match kDirectionNames.
constexpr int kMirroredDirections[kDirectionCount] = {1, 1, 2, 3, 5, 5, 7, 7};

struct NAMED_VALUE {
    const char* name;
    int value;
};

constexpr int kCentredBothWays = 0x11;
// The low hex digit is horizontal (0 left, 1 centre, 2 right, 3 justify), the high one vertical (0
// top, 1 centre, 2 bottom). A name that gives one axis centres the other, so "left" is 0x10.
constexpr NAMED_VALUE kTextAligns[] = {
    {"top", 0x01},         {"bottom", 0x21},       {"left", 0x10},           {"right", 0x12},
    {"justify", 0x13},     {"top left", 0x00},     {"top right", 0x02},      {"top justify", 0x03},
    {"bottom left", 0x20}, {"bottom right", 0x22}, {"bottom justify", 0x23},
};

constexpr std::string_view kAnchorNames[] = {"Near", "Center", "Far", "Size"};
constexpr int kAnchorCount = 4;

constexpr std::string_view kLayerNames[] = {"hud a",  "hud b",  "mask a", "mask b", "mask c",
                                            "mask d", "object", "back",   "far a",  "far b",
                                            "far c",  "far d",  "clear"};

// The position of the name in the list, letter case ignored, or -1. Scenes look
// names up for each item they draw, so no copy of the name is made.
template <int N> int FindNoCase(const std::string_view (&names)[N], const char* name) {
    if (!name) return -1;
    // The lengths are compared first, so SameRanks reads no further than either text.
    const std::string_view text(name);
    for (int i = 0; i < N; i++)
        if (names[i].size() == text.size() &&
            SameRanks(text.data(), names[i].data(), int(text.size()), CharOrderNoCase))
            return i;
    return -1;
}

} // namespace

bool IsBoxReference(const char* text) {
    return text && text[0] == '#' && IsIdentifier(text + 1, 0);
}

SString MakeBoxReference(const char* text) {
    if (!text || !*text) return SString("");
    if (text[0] == '#') return SString(text);
    return SString("#") + text;
}

int GetDirectionOfName(const char* name) {
    return FindNoCase(kDirectionNames, name);
}

SString GetDirectionName(int direction, bool mirrored) {
    if (direction < 0 || direction >= kDirectionCount) return SString("");
    // The views cover whole string literals, so data() ends with a null and can be passed as a C
    // string.
    return SString(kDirectionNames[mirrored ? kMirroredDirections[direction] : direction].data());
}

int GetStoredDirection(int direction) {
    if (direction < 0 || direction >= kDirectionCount) return kDirectionNone;
    return kMirroredDirections[direction];
}

int GetTextAlignOfName(const char* name) {
    if (!name) return kCentredBothWays;
    SString lower(name);
    lower.MakeLower();
    for (const NAMED_VALUE& align : kTextAligns)
        if (lower.Equals(align.name)) return align.value;
    return kCentredBothWays;
}

int GetAnchorOfName(const char* name) {
    int mode = FindNoCase(kAnchorNames, name);
    // An unknown name becomes 0, the same number as "Near", so callers can't tell the two apart.
    return mode == -1 ? 0 : mode;
}

SString GetAnchorName(int mode) {
    // Modes outside 0 to 3 fall back to "Near", matching GetAnchorOfName.
    return SString(kAnchorNames[mode > 0 && mode < kAnchorCount ? mode : 0].data());
}

int GetLayerOfName(const char* name, int defaultLayer) {
    int layer = FindNoCase(kLayerNames, name);
    return layer == -1 ? defaultLayer : layer;
}
