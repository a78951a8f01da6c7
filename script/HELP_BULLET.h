#pragma once
#include <string_view>
#include <vector>

#include "core/text/SString.h"

// One bullet line of a help text: the documented name, its syntax (the line after
// the bullet and its blank) and the line that describes it.
struct HELP_BULLET {
    static constexpr char kBullet = char(0x95);

    SString name;
    SString syntax;
    SString description; // empty when no line follows

    // The blank-separated words of the syntax: the name, then one per parameter.
    std::vector<std::string_view> GetTokens() const;
};

// The bullet lines of a help text, in order. The text's lines end at CR, LF or
// CR LF; empty lines are dropped before each bullet takes the next line as its
// description.
std::vector<HELP_BULLET> ReadHelpBullets(const SString& text);
