#pragma once
#include <array>
#include <vector>

#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "project/FontPages.h"

// The design of the project's user font, kept in the document's section "font":
// spacing, and one face per alphabet (0 Latin, 1 Cyrillic, 2 Vietnamese).

constexpr int kFontAlphabetCount = 3;
constexpr int kDefaultFontSpace = 16;

// One alphabet's face and how its glyphs are drawn.
struct FONT_ALPHABET {
    bool included = true;
    SString face = "Arial";
    int size = 40;
    int stroke = 4;
    bool bold = false;
    int offset = 0;
    bool allCaps = false;

    bool operator==(const FONT_ALPHABET& other) const;
};

struct FONT_SETTINGS {
    int space = kDefaultFontSpace;
    int spacing = 0;
    int lineSpacing = 0;
    std::array<FONT_ALPHABET, kFontAlphabetCount> alphabets;

    bool operator==(const FONT_SETTINGS& other) const = default;
};

// Reads the section (members of another type read as their fallback) over the
// defaults: a slot without an entry keeps the default, never a value read before.
// Latin is always included.
FONT_SETTINGS ReadFontSettings(const SJsonObj* font);
// Writes the three numbers in place and "alphabets" as exactly three entries.
void SaveFontSettings(SJsonObj& font, const FONT_SETTINGS& settings);

// The alphabet's character table; empty before the text tables are filled.
std::vector<char16_t> GetAlphabetCharacters(int alphabet);
// Renders the alphabet's glyph strip, 64 pixels high; false when the face does
// not render (a face not installed among them).
bool RenderAlphabetStrip(SImage& strip, const FONT_ALPHABET& alphabet, int index);
// Joins the strips of the included alphabets into combined (1 pixel wide when
// none joins); a strip of another height than the combined one is left out, its
// characters still listed.
bool BuildCombinedStrip(const FONT_SETTINGS& settings,
                        const std::array<const SImage*, kFontAlphabetCount>& strips,
                        SImage& combined, std::vector<char16_t>& characters,
                        std::vector<char16_t>& capitals);
// The description and pages of the font from the included alphabets' strips.
// Saving solidifies the pages as the package holds them; without it each glyph
// is framed. False, with no page, when the glyphs do not pack.
bool MakeFontPages(const FONT_SETTINGS& settings,
                   const std::array<const SImage*, kFontAlphabetCount>& strips,
                   SJsonObj& description, FontPageList& pages, bool saving);
// Writes the package of the description and pages to the path; a failed write
// leaves the file there as it was.
bool SaveFontPackage(const char* path, const SJsonObj& description, const FontPageList& pages);
// Writes a user-font package taken from elsewhere to the path only when it
// unpacks within 64 MiB with "desc.jsn" and a page; the old file stays otherwise,
// and failure, when given, tells why.
bool ReplaceFontPackage(const char* path, SMem& package, SString* failure = nullptr);
