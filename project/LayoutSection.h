#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"

// The game's interface layout, the document's project.layout: one object per
// interface item under its lower-case name, and the rows of the item sheet.

// Item kinds: the position of the name in the layout-item list.
constexpr int kLayoutAutosave = 0;
constexpr int kLayoutBag = 1;
constexpr int kLayoutDetach = 2;
constexpr int kLayoutItems = 3;
constexpr int kLayoutLegend = 4;
constexpr int kLayoutMagnify = 5;
constexpr int kLayoutMenu = 6;
constexpr int kLayoutPlayers = 7;
constexpr int kLayoutShutup = 8;
constexpr int kLayoutUser1 = 9;
constexpr int kLayoutUser8 = 16;
constexpr int kLayoutItemCount = 17;

// One item as the editor reads it: members of another type read as 0 (false).
struct LAYOUT_ITEM {
    SJsonObj* json = nullptr;
    int kind = -1;
    bool active = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int horz = 0;
    int vert = 0;
    int align = 0;
    int dynamic = 0;
    int grid = 0;
};

// A row of the item sheet.
struct LAYOUT_ROW {
    enum Type { kBool, kInt, kAnchor, kChoice };
    const char* key;
    const char* label;
    Type type;
    const char* defaultValue; // "1"/"0" for kBool, decimal for kInt
    std::span<const char* const> choices;
    bool ranged = false;
    int minimum = 0;
    int maximum = 0;
};

// A line of the sheet: a title (row null) or a row.
struct LAYOUT_LINE {
    const char* title;
    const LAYOUT_ROW* row;
};

// The item's key: its name in lower case, Latin-1 letters included.
SString GetLayoutItemKey(const SString& name);
// The item object of each name (made when missing or of another kind), and
// project.layout itself made when it is not an object.
SJsonObj* BindLayoutSection(SJsonObj& project, const SStringArray& names);
LAYOUT_ITEM ReadLayoutItem(SJsonObj* json, int kind);

// The sheet's lines of the kind in order; empty for an unknown kind.
std::vector<LAYOUT_LINE> GetLayoutLines(int kind);
// The row's value as the sheet shows it: anchors by name, switches "1" or "0".
SString GetLayoutValue(const SJsonObj* json, const LAYOUT_ROW& row);

// Stores the edited row of the item named (its key) and updates the item that
// mirrors it (null for none). False, changing nothing, when the item's object is
// missing or not an object.
bool ApplyLayoutProperty(SJsonObj& layout, const char* name, const char* key, const char* text,
                         LAYOUT_ITEM* item);
