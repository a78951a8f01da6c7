#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// Bitmap-font packages as the game and the project's user font hold them: the
// description "desc.jsn" and texture pages of trimmed glyphs.

using FontPageList = std::vector<std::unique_ptr<SImage>>;
// Fills the colour of a page's transparent pixels from nearby glyphs.
using FontSolidify = std::function<void(SImage&)>;

// The description of the strip's glyphs (the characters in strip order) and their
// pages; the substituted characters take the places of their capitals. An empty
// solidify leaves the pages as packed and frames each glyph. False, with no page,
// when the glyphs do not pack or a substitute was not rendered.
bool WriteFontDescription(SJsonObj& description, FontPageList& pages, const SImage& strip,
                          const std::vector<char16_t>& characters,
                          const std::vector<char16_t>& substituted, int spaceWidth, int spacing,
                          int lineSpacing, bool cjk, const FontSolidify& solidify, bool large);

// Trims and packs the glyphs of the description's characters into pages, two pixels
// apart; an empty cell packs as a transparent block "spaceWidth" wide. Answers the
// number of pages, 0 (with none) when there is no character.
int PackFontGlyphs(SJsonObj& description, FontPageList& pages, const SImage& strip, bool solidify,
                   bool large);

// The package in memory: the description's text (indented JSON), then each page's
// PNG bytes, appended to parts and rewound; the caller owns them. False when a part
// does not write.
bool WriteFontPackage(const SJsonObj& description, const FontPageList& pages,
                      SArray<SMem*>& parts);

// The package as a zip archive: "desc.jsn" (indented JSON), then "0.png" ... in
// page order; out is rewound. False without a page or when a part does not write.
bool SaveFontFiles(SStream& out, const SJsonObj* description, const FontPageList& pages);
