// Renders one of the program's built-in game fonts into a font package: the Latin,
// Cyrillic and Vietnamese character tables, each from its own installed face, side by
// side in one strip, described and packed as the project page makes the user font.
// Refuses a face that lacks a character of its table, whose glyphs leave their cell, or
// whose letters stand on another line than the Latin table's.
// Usage: MakeGameFont <package.zip> <space width> <spacing> <line spacing>, then per
//        table (Latin, Cyrillic, Vietnamese): <face> <size> <outline> <bold 0|1> <offset>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/containers/SArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/STextState.h"
#include "graphics/SGpuApp.h"
#include "graphics/SImage.h"
#include "project/FontGlyphs.h"
#include "project/FontPages.h"

namespace {

constexpr int kTableCount = 3;
constexpr int kFirstTableArgument = 5;
constexpr int kArgumentsPerTable = 5;
constexpr int kBoldFlag = 1;
constexpr int kBytesPerPixel = 4;
constexpr int kAlphaByte = 3;
constexpr int kBaselineTolerance = 1;

struct TABLE_FACE {
    const char* face;
    int size;
    int outline;
    int flags;
    int offset;
};

std::vector<char16_t> ToVector(const SArray<char16_t>& table) {
    std::vector<char16_t> characters;
    for (int i = 0; i < table.GetCount(); i++)
        characters.push_back(table[i]);
    return characters;
}

bool IsOpaque(const SImage& image, int x, int y) {
    return image.pixels[size_t(y) * image.stride + size_t(x) * kBytesPerPixel + kAlphaByte] != 0;
}

// Which part of a cell holds ink: none at all, or some on its border (the glyph was cut),
// and its rows.
struct CELL_INK {
    bool any = false;
    bool onBorder = false;
    int top = 0;
    int bottom = 0;
};

CELL_INK InspectCell(const SImage& strip, int left, const FONT_CELLS& cells) {
    CELL_INK ink;
    for (int y = 0; y < cells.height; y++)
        for (int x = left; x < left + cells.width; x++) {
            if (!IsOpaque(strip, x, y)) continue;
            if (!ink.any) ink.top = y;
            ink.bottom = y;
            ink.any = true;
            if (y == 0 || y == cells.height - 1 || x == left || x == left + cells.width - 1)
                ink.onBorder = true;
        }
    return ink;
}

// Every character of the table drawn whole by the face. Tells the rows the glyphs take,
// to place them with the offset. baseline: the bottom row of the table's first character,
// which stands on the line in every table.
bool CheckCells(const SImage& strip, const std::vector<char16_t>& characters,
                const TABLE_FACE& face, int* baseline) {
    const FONT_CELLS cells = FONT_CELLS::Of(/*large=*/false);
    bool whole = true;
    int top = cells.height, bottom = 0;
    for (size_t i = 0; i < characters.size(); i++) {
        const CELL_INK ink = InspectCell(strip, int(i) * cells.width, cells);
        if (i == 0) *baseline = ink.bottom;
        if (ink.any) {
            top = std::min(top, ink.top);
            bottom = std::max(bottom, ink.bottom);
        }
        if (!ink.any)
            std::fprintf(stderr, "MakeGameFont: %s has no glyph for U+%04X\n", face.face,
                         unsigned(characters[i]));
        else if (ink.onBorder)
            std::fprintf(stderr, "MakeGameFont: %s at %d cuts U+%04X at its cell's edge\n",
                         face.face, face.size, unsigned(characters[i]));
        whole = whole && ink.any && !ink.onBorder;
    }
    std::printf("%s at %d: rows %d to %d of %d, baseline %d\n", face.face, face.size, top, bottom,
                cells.height, *baseline);
    return whole;
}

// The strips side by side, in table order.
bool JoinStrips(const std::vector<SImage>& strips, SImage& joined) {
    int width = 0;
    for (const SImage& strip : strips)
        width += strip.width;
    const int height = FONT_CELLS::Of(/*large=*/false).height;
    if (!joined.Create(width, height, SImage::kKindAlpha)) return false;
    int x = 0;
    for (const SImage& strip : strips) {
        if (!joined.Blit(x, 0, &strip, 0, 0, strip.width, height)) return false;
        x += strip.width;
    }
    return true;
}

bool WriteFile(const char* path, const SMem& package) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(package.GetBuffer()), package.GetSize());
    return bool(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != kFirstTableArgument + kTableCount * kArgumentsPerTable) {
        std::fprintf(stderr, "usage: MakeGameFont <package.zip> <space width> <spacing> "
                             "<line spacing> {<face> <size> <outline> <bold> <offset>} x 3\n");
        return 1;
    }
    STextState text;
    text.Init();
    SGpuApp device;
    device.CreateDevice();

    const SArray<char16_t>* tables[kTableCount] = {&text.latinSet, &text.cyrillicSet,
                                                   &text.vietnameseSet};
    std::vector<char16_t> characters;
    std::vector<SImage> strips(kTableCount);
    int baselines[kTableCount] = {};
    for (int t = 0; t < kTableCount; t++) {
        char** argument = argv + kFirstTableArgument + t * kArgumentsPerTable;
        const TABLE_FACE face{argument[0], std::atoi(argument[1]), std::atoi(argument[2]),
                              std::atoi(argument[3]) != 0 ? kBoldFlag : 0, std::atoi(argument[4])};
        const std::vector<char16_t> table = ToVector(*tables[t]);
        if (!RenderFontGlyphs(strips[t], face.face, face.size, face.outline, face.flags,
                              face.offset, /*skipSubstituted=*/false, table, /*large=*/false)) {
            std::fprintf(stderr, "MakeGameFont: cannot draw with %s\n", face.face);
            return 1;
        }
        if (!CheckCells(strips[t], table, face, &baselines[t])) return 1;
        // Texts mix the tables' characters, so their letters must stand on one line.
        if (std::abs(baselines[t] - baselines[0]) > kBaselineTolerance) {
            std::fprintf(stderr, "MakeGameFont: %s stands on row %d, the Latin table on %d\n",
                         face.face, baselines[t], baselines[0]);
            return 1;
        }
        characters.insert(characters.end(), table.begin(), table.end());
    }

    SImage strip;
    SJsonObj description;
    FontPageList pages;
    const FontSolidify solidify = [](SImage& page) { page.Solidify(); };
    SMem package;
    if (!JoinStrips(strips, strip) ||
        !WriteFontDescription(description, pages, strip, characters, {}, std::atoi(argv[2]),
                              std::atoi(argv[3]), std::atoi(argv[4]), /*cjk=*/false, solidify,
                              /*large=*/false) ||
        !SaveFontFiles(package, &description, pages) || !WriteFile(argv[1], package)) {
        std::fprintf(stderr, "MakeGameFont: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu characters, glyphs %d high, %zu pages\n", argv[1], characters.size(),
                description.GetObj("general")->GetInt("charHeight"), pages.size());
    return 0;
}
