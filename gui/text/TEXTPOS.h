#pragma once
#include <compare>

// A position in a text control: a line index and a byte column in that line;
// -1 in either means no position. Positions order line first.
struct TEXTPOS {
    int line = -1;
    int column = -1;

    bool IsValid() const { return line >= 0 && column >= 0; }

    bool operator==(const TEXTPOS&) const = default;
    auto operator<=>(const TEXTPOS&) const = default;
};
