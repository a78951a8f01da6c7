#pragma once
#include "assets/Forward.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"

// Texture pages: the pictures a pack's rectangles are drawn from, the page images,
// and the page files of a PACK folder, written under temporary names and put in
// place together so that a failed call leaves the old set.

// The largest picture side read; larger ones count as unreadable.
constexpr int kMaxPictureSide = 16384;

// Loads a PNG, JPEG or bitmap file whose header claims no side above
// kMaxPictureSide; false leaves the image empty.
bool LoadPictureFile(const char* path, SImage& image);

// "0000.png": the page number in at least four digits.
SString GetPageFileName(int page);

// The square page of the power-of-two side that holds the page's extent (at most
// maxSide; 1 x 1 for an extent of 0 x 0), every rectangle that carries its own
// pixels drawn 2 pixels inside its place: cut to its trim rectangle (when
// trimmed), turned clockwise when it was turned, resampled to its size. An image
// of the page's size already is cleared and used again.
bool ComposePage(const RECT_PACK& page, int maxSide, bool trimmed, SImage& image);
// Appends an entry per rectangle of the page, numbered by its tag: its page,
// index, index2 (and flipped, when asked), and where its pixels lie unless it
// shares another's.
void WritePackFrames(const RECT_PACK& page, bool withFlipped, SJsonArray& frames);
// ComposePage into the image, encoded and saved as the page's temporary file in
// the folder; when the page's file already shows the same picture, no temporary
// is left and the file stays, byte for byte.
bool WritePageFile(const RECT_PACK& page, int number, const SString& folder, int maxSide,
                   bool trimmed, SImage& image);
// True when the PNG file shows the image: one size, alpha equal everywhere,
// colour equal wherever alpha is not 0.
bool ShowSamePicture(const SString& file, const SImage& image);
// Puts the temporary files of pages 0..count-1 in place of the page files and
// deletes every other PNG of the folder. A page without a temporary keeps its
// file; false when it has none.
bool CommitPageFiles(const SString& folder, int count);
// Deletes the temporary files of pages 0..count-1.
void DiscardPageFiles(const SString& folder, int count);
