#pragma once
#include <vector>

#include "builder/Forward.h"
#include "builder/compilers/PACKMONOCHROME.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"

// The pack section of a one-colour object: its pack pages share 32-bit textures,
// one bit a pixel per page.

// Whether a page of that width may join the line, and at which plane and offset.
// A place past plane 31, left of the plane or not wholly inside it is no fit.
bool FitsMonochromeLine(const PACKMONOCHROME& line, int width, int* plane, int* x, int* y);

// Puts a page of that width into the first line of its group that fits it, or
// into a new line; answers the line's index.
int PlaceMonochromePage(std::vector<PACKMONOCHROME>& lines, const PACK_GROUP& group,
                        const SString& path, int pack, int width);

// Draws the line's pages into its texture (half size with kPackHalfSize in flags)
// and its low-quality quarter unless the run leaves those out, writes the PNGs to
// graphics and the tile record to game. False, writing no record, when a page does
// not load or an image does not encode, and when the line is too small for its
// low-quality image.
bool EncodeObjectImage(PBuilder& builder, SStream& game, SStream& graphics,
                       const PACKMONOCHROME& line, int flags);

// The whole monochrome pack section of the packs in packFolder: the lines' count,
// then per line its tile record and group. Each pack's place goes to places (one
// element per pack). False after a log line when a page's size cannot be read, a
// line does not encode or the lines pass the count's byte.
bool WriteMonochromePacks(PBuilder& builder, SStream& game, SStream& graphics,
                          const SString& packFolder, const SJsonArray* packs, int flags,
                          std::vector<PACK_PLACE>& places);
