#pragma once
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "gui/Forward.h"
#include "shell/Forward.h"

// The icons of objects and players: square pictures whose side is a power of two
// of at most 256, as the build accepts them, in the asset's ICON folder.

constexpr int kLargestIconSide = 256;

// The picture becomes its top-left square, resampled (bilinear) to the smallest
// power of two not below its side, at most 256. False for an empty picture.
bool MakeIconPicture(SImage& picture);
// The picture file made an icon (in icon) and written as PNG to the icon file,
// replacing it. False, writing nothing, when the file does not decode, and when
// the PNG could not be written.
bool ImportIconPicture(const char* sourcePath, const char* iconPath, SImage& icon);

// Icon n of the page's open asset: its ICON folder, n and ".png".
SString GetAssetIconFile(const PPageAsset& page, int n);
// The PNG file the author picks for an icon; empty when none.
SString AskIconFile();
// Icon n of the page's open asset replaced by the picture file; the view shows
// the new icon only once it is written. False when nothing was written.
bool ReplaceAssetIcon(PPageAsset& page, int n, const char* sourcePath, SGuiBase* view);
