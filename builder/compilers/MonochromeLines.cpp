/*
 * Packs the pages of one-colour objects as single bits into shared textures, where pages in
 * different planes may cover the same pixels. WriteMonochromePacks probes each page's size and
 * places it by width alone, then has each line drawn and saved, and at last gives every pack its
 * texture, plane and offset. Pages are decoded only while drawing. Their order matters, because a
 * new page is placed relative to the last one in its line.
 */
#include "builder/compilers/MonochromeLines.h"
#include "builder/BuildValues.h"

#include <algorithm>
#include <cstdint>

#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

namespace {
// The low-quality texture is a quarter of the line's side.
constexpr int kLowQualityDivisor = 4;
constexpr int kHalfDivisor = 2;
// Sides, offsets and counts are 16-bit fields of the record; the line count is a byte.
constexpr int kMaxLineSize = 0xFFFF;
constexpr int kMaxLineCount = 255;
constexpr int kBitsPerByte = 8;
constexpr int kAlphaByte = 3;
constexpr int kBytesPerPixel = 4;

// An offset holds x in its low 16 bits and y in its high ones: 0x00100020 is x 32, y 16.
int OffsetX(uint32_t offset) {
    return int(offset & 0xFFFF);
}

int OffsetY(uint32_t offset) {
    return int(offset >> 16);
}

// Sets the plane's bit wherever the page is not transparent, over a square of the
// page's width (its rows stop at its height) placed at (x, y).
void DrawPlane(SImage& target, const SImage& page, int plane, int x, int y) {
    const int rows = std::min(page.width, page.height);
    // The plane picks a byte of the pixel and a bit within it: plane 10 is byte 1, bit value 4.
    const uint8_t bit = uint8_t(1u << (plane % kBitsPerByte));
    const int byte = plane / kBitsPerByte;
    for (int r = 0; r < rows && y + r < target.height; r++) {
        const uint8_t* source = page.pixels.get() + size_t(r) * page.stride;
        uint8_t* row = target.pixels.get() + size_t(y + r) * target.stride;
        // The bit is ORed in, so pages of other planes at the same pixel keep theirs. Rows and
        // columns past the target's edges are dropped.
        for (int c = 0; c < page.width && x + c < target.width; c++)
            if (source[c * kBytesPerPixel + kAlphaByte] != 0)
                row[(x + c) * kBytesPerPixel + byte] |= bit;
    }
}

// The page shrunk by the divisor, or false when a side would fall below a pixel.
bool Shrink(SImage& page, int divisor, SImage& result) {
    // The division rounds down: a side of 7 becomes 3 at divisor 2, while a side of 3 becomes 0 at
    // divisor 4 and is refused.
    const int width = page.width / divisor;
    const int height = page.height / divisor;
    if (width < 1 || height < 1) return false;
    return page.Resize(width, height, &result, SImage::kFilterBilinear);
}

// Draws one page into the full texture and, when low is given, into the small one. It fails only
// when the page does not load; a page too small to shrink is left out of that texture and the line
// goes on.
bool DrawPage(const PACKMONOCHROME& line, size_t index, bool half, SImage& full, SImage* low) {
    SMem file;
    SImage page;
    if (!file.LoadFile(line.paths[index].GetText()) || !page.Load(&file, -1)) return false;
    const int plane = line.planes[index];
    const int x = OffsetX(line.offsets[index]);
    const int y = OffsetY(line.offsets[index]);
    SImage small;
    // The offset is divided like the page, so x 128 in the line becomes x 32 in the quarter-size
    // texture.
    if (low && Shrink(page, kLowQualityDivisor, small))
        DrawPlane(*low, small, plane, x / kLowQualityDivisor, y / kLowQualityDivisor);
    if (!half) {
        DrawPlane(full, page, plane, x, y);
        return true;
    }
    if (Shrink(page, kHalfDivisor, small))
        DrawPlane(full, small, plane, x / kHalfDivisor, y / kHalfDivisor);
    return true;
}
} // namespace

// Looks at one spot only, seen from the last page of the line: right of it, else in a row below
// it, else the corner of the next plane. Gaps left earlier are not searched. The outputs are set
// only when the answer is true.
bool FitsMonochromeLine(const PACKMONOCHROME& line, int width, int* plane, int* x, int* y) {
    const int64_t side = line.size;
    if (line.widths.empty() || width < 1 || width > side) return false;
    // A quick refusal by area: the page's square must not exceed what all planes together have
    // left. The sums are 64-bit because the square of a 16-bit side, times the planes, does not
    // fit 32 bits.
    int64_t used = 0;
    for (int w : line.widths)
        used += int64_t(w) * w;
    if (int64_t(width) * width > PACKMONOCHROME::kPlaneCount * side * side - used) return false;
    const size_t last = line.widths.size() - 1;
    const int lastWidth = line.widths[last];
    const int lastX = OffsetX(line.offsets[last]);
    const int lastY = OffsetY(line.offsets[last]);
    int placePlane = line.planes[last];
    int placeX = 0;
    int placeY = 0;
    // With side 1024 and the last page 256 wide at (512, 0), another page of 256 just fits at
    // (768, 0).
    if (lastX + lastWidth + width <= side) {
        placeX = lastX + lastWidth;
        placeY = lastY;
    } else if (lastY + lastWidth + width > side) {
        // Neither the row nor the space below has room, so the page starts the next plane at (0,
        // 0).
        placePlane++;
    } else {
        // The new row starts under the last page and moves left below its neighbours. With side
        // 1024 and pages of 512 at (0, 0), 256 at (512, 0) and 256 at (768, 0), a page of 512
        // starts at (768, 256), moves to x 512 under the second page, and stops there because the
        // first one reaches down to 512.
        placeY = lastY + lastWidth;
        placeX = lastX;
        // Walks back from the page before the last and ends at the first one that reaches below
        // the new row's top, or once the left edge is reached.
        for (size_t i = last; i-- > 0;) {
            if (OffsetY(line.offsets[i]) + line.widths[i] > placeY) break;
            placeX -= line.widths[i];
            if (placeX <= 0) break;
        }
    }
    // Moving left by whole page widths can pass the left edge, and moving to the next plane can
    // pass the last one, so the spot is checked once more as a whole.
    if (placePlane >= PACKMONOCHROME::kPlaneCount || placeX < 0 || placeX + width > side ||
        placeY + width > side)
        return false;
    *plane = placePlane;
    *x = placeX;
    *y = placeY;
    return true;
}

// First fit in the order the lines were made, so the result depends on the order of the pages.
// Pages join only lines whose group shares theirs.
int PlaceMonochromePage(std::vector<PACKMONOCHROME>& lines, const PACK_GROUP& group,
                        const SString& path, int pack, int width) {
    int plane = 0, x = 0, y = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        PACKMONOCHROME& line = lines[i];
        if (!line.group.Shares(group) || !FitsMonochromeLine(line, width, &plane, &x, &y)) continue;
        line.AddPage(path, pack, plane, width, x, y);
        return int(i);
    }
    // The first page sets the side of its line for good, so a wider page of the same group can
    // never join and opens a line of its own.
    PACKMONOCHROME& line = lines.emplace_back();
    line.size = width;
    line.group = group;
    line.AddPage(path, pack, 0, width, 0, 0);
    return int(lines.size() - 1);
}

bool EncodeObjectImage(PBuilder& builder, SStream& game, SStream& graphics,
                       const PACKMONOCHROME& line, int flags) {
    const bool half = (flags & kPackHalfSize) != 0;
    const bool lowQuality = !builder.noLowQuality;
    // Only the full texture is halved. The low-quality one stays a quarter of the line's side: a
    // line of 1024 at half size gives 512 and 256.
    const int side = half ? line.size / kHalfDivisor : line.size;
    SImage full;
    SImage low;
    if (!full.Create(side, side, SImage::kKindAlpha)) return false;
    if (lowQuality && !low.Create(line.size / kLowQualityDivisor, line.size / kLowQualityDivisor,
                                  SImage::kKindAlpha))
        return false;
    // All pages are drawn before anything is saved, so a page that does not load leaves both
    // streams as they were.
    for (size_t i = 0; i < line.paths.size(); i++)
        if (!DrawPage(line, i, half, full, lowQuality ? &low : nullptr)) return false;
    // Taken before the first PNG. The low-quality one follows it directly, so this position and
    // the two byte counts locate both.
    const int position = graphics.Tell();
    int fullBytes = 0;
    int lowBytes = 0;
    if (!full.SavePng(&graphics, &fullBytes, /*grey=*/false)) return false;
    if (lowQuality && !low.SavePng(&graphics, &lowBytes, /*grey=*/false)) return false;
    // The record starts only after both pictures were saved, so a failure leaves no half record in
    // game. The low count is 0 when that picture is left out.
    game.WriteU32(uint32_t(fullBytes));
    game.WriteU32(uint32_t(lowBytes));
    WriteGraphicsSlot(game, uint32_t(position), 0);
    // The line's full side is stored even for a half-size texture, as the offsets of the pages are
    // in full-size pixels too.
    game.WriteU16(uint16_t(line.size));
    game.WriteU16(uint16_t(line.size));
    return true;
}

bool WriteMonochromePacks(PBuilder& builder, SStream& game, SStream& graphics,
                          const SString& packFolder, const SJsonArray* packs, int flags,
                          std::vector<PACK_PLACE>& places) {
    const int count = packs ? packs->GetCount() : 0;
    // Sized before the first failure can occur, so there is one element per pack, each to be
    // filled at the end.
    places.assign(size_t(count), PACK_PLACE());
    std::vector<PACKMONOCHROME> lines;
    for (int p = 0; p < count; p++) {
        const SString path = GetPackPagePath(packFolder, p);
        SFile file;
        int width = 0, height = 0;
        if (!file.Open(path.GetText(), false, false, true, true) ||
            !ProbeImageSize(&file, &width, &height)) {
            builder.Log("ERROR: cannot read PNG size");
            return false;
        }
        if (width > kMaxLineSize) {
            builder.Log(("ERROR: cannot convert " + ShownPath(path)).GetText());
            return false;
        }
        // Pages with different groups need separate lines, since the group is written once per
        // line.
        const PACK_GROUP group = PACK_GROUP::Read(SJsonItem::AsObj(packs->GetItemAt(p)));
        PlaceMonochromePage(lines, group, path, p, width);
    }
    // Checked once all pages are placed and before the count byte goes out, so too many lines
    // leave game untouched.
    if (int(lines.size()) > kMaxLineCount) {
        builder.Log("ERROR: please update assets");
        return false;
    }
    game.WriteU8(uint8_t(lines.size()));
    for (const PACKMONOCHROME& line : lines) {
        // Half size belongs to the group, so it is decided anew for each line on top of the flags
        // of the run.
        const int lineFlags = flags | (line.group.IsHalfSize() ? kPackHalfSize : 0);
        if (!EncodeObjectImage(builder, game, graphics, line, lineFlags)) {
            builder.Log(("ERROR: cannot convert " + ShownPath(line.paths.front())).GetText());
            return false;
        }
        line.group.Write(game);
    }
    // Turns the lists of each line into one place per pack: packs, planes and offsets run in
    // parallel, so entry i of line k describes pack packs[i].
    for (size_t k = 0; k < lines.size(); k++)
        for (size_t i = 0; i < lines[k].packs.size(); i++) {
            PACK_PLACE& place = places[size_t(lines[k].packs[i])];
            place.texture = int(k);
            place.plane = lines[k].planes[i];
            place.offset = lines[k].offsets[i];
        }
    return true;
}
