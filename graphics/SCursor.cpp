/*
 * Turns a cursor type into a platform handle, either by building a 32 x 32 monochrome cursor from
 * a character picture or by loading a system shape. Create first drops the handle it holds, moves
 * an unknown type to 0, then asks the picture table and turns to the system table when no picture
 * has that type. A drawn cursor belongs to the object and is destroyed with it, while a system one
 * is marked shared and merely forgotten.
 */
#include "graphics/SCursor.h"

#include <cstdint>
#include <span>

namespace {

constexpr int kSide = 32;
// One bit a pixel: 32 / 8 gives 4 bytes a row, so each mask takes 128 bytes.
constexpr int kRowBytes = kSide / 8;

// Pictures row by row from their first row, 28 columns: X black, o white,
// . transparent, ~ the screen inverted. Columns 28 to 31 and the rows not given
// are transparent.
constexpr const char* kCopyRows[] = {
    ".......X....................", ".......XX...................", ".......XoX..................",
    ".......XooX.................", ".......XoooX................", ".......XooooX...............",
    ".......XoooooX..............", ".......XooooooX.............", ".......XoooooooX............",
    ".......XooooooooX...........", ".......XoooooooooX..........", ".......XooooooXXXXX.........",
    ".......XoooXooX.............", ".......XooXXooX.............", ".......XoX..XooX............",
    ".......XX...XooX............", ".......X.....XooX...........", ".............XooX...........",
    "..............XooX..........", "..............XooX..........", "...............XX...........",
    "............................", "..................XXXXXXXXX.", "..................XoooooooX.",
    "..................XoooXoooX.", "..................XoooXoooX.", "..................XoXXXXXoX.",
    "..................XoooXoooX.", "..................XoooXoooX.", "..................XoooooooX.",
    "..................XXXXXXXXX.",
};

// The hot spot (9, 22) is the black pixel at the lower left tip: the picture starts at row 8, so
// row 22 is the string at index 14.
constexpr const char* kPipetteRows[] = {
    "...................ooo......", "..................oXXXo.....", ".................oXoXXXo....",
    "...............ooXXXXXXo....", "..............oXXXXXXXXo....", "...............oXXXXXXo.....",
    "..............oXoXXXXo......", ".............oXoooXXo.......", "............oXoooXoXo.......",
    "...........oXoooXo.o........", "..........oXoooXo...........", ".........oXoooXo............",
    "........oXoooXo.............", "........oXooXo..............", "........oXXXo...............",
    ".........ooo................",
};

constexpr const char* kBucketRows[] = {
    "...............oo...........", "..............oXXo..........", ".............oXoXoo.........",
    ".........~~~oXoooXXo........", "........~~~oXoooXooXo.......", ".......~~~oXooooooXXXo......",
    ".......~~oXooooooXXXXXo.....", ".......~~oXXoXooXXXXXoXo....", ".......~~~ooXooXXXXXooXo....",
    ".......~~~.oXoXXXXXooXo.....", ".......~~~..oXXXXXooXo......", ".......~~~...oXXXooXo.......",
    "........~~....oXooXo........", "........~~.....oXXo.........", ".........~......oo..........",
};

constexpr const char* kGrabRows[] = {
    "...............XX...........", "...........XX.XooXXX........", "..........XooXXooXooX.......",
    "..........XooXXooXooX.X.....", "...........XooXooXooXXoX....", "...........XooXooXooXooX....",
    ".........XX.XoooooooXooX....", "........XooXXooooooooooX....", "........XoooXoooooooooX.....",
    ".........XooooooooooooX.....", "..........XoooooooooooX.....", "..........XooooooooooX......",
    "...........XoooooooooX......", "............XoooooooX.......", ".............XooooooX.......",
    ".............XooooooX.......",
};

// Drawn from row 7, so the hot spot (11, 22) is the black pixel of the string at index 15, just
// above the lowest white one.
constexpr const char* kPencilRows[] = {
    "................ooo.........", "...............oXXXo........", "..............oXoooXo.......",
    "..............oXoooXo.......", ".............oXXooXo........", ".............oXoXXXo........",
    "............oXoooXo.........", "............oXooXXo.........", "...........oXoooXo..........",
    "...........oXooXXo..........", "..........oXoooXo...........", "..........oXXoXXo...........",
    "..........oXXXXo............", "..........oXXXo.............", "..........oXXo..............",
    "..........oXo...............", "...........o................",
};

constexpr const char* kMagnifierRows[] = {
    "............oooo............", "..........ooXXXXoo..........", ".........oXXooooXXo.........",
    "........oXooo..oooXo........", "........oXo......oXo........", ".......oXoo......ooXo.......",
    ".......oXo........oXo.......", ".......oXo........oXo.......", ".......oXoo......ooXo.......",
    "........oXo......oXo........", "........oXooo...ooXo........", ".........oXXoooooXXXo.......",
    "..........ooXXXXXoXXXo......", "............oooooXoXXXo.....", ".................oXoXXXo....",
    "..................oXoXXo....", "...................oXXo.....", "....................oo......",
};

constexpr const char* kHelpRows[] = {
    "X..............XXXXXX.......", "XX............XooooooX......", "XoX..........XooXXXXooX.....",
    "XooX.........XXXX..XooX.....", "XoooX.............XooX......", "XooooX...........XooX.......",
    "XoooooX.........XooX........", "XooooooX........XooX........", "XoooooooX.......XXXX........",
    "XooooooooX......XooX........", "XoooooooooX.....XooX........", "XooooooXXXXX....XXXX........",
    "XoooXooX....................", "XooXXooX....................", "XoX..XooX...................",
    "XX...XooX...................", "X.....XooX..................", "......XooX..................",
    ".......XooX.................", ".......XooX.................", "........XX..................",
};

constexpr const char* kUpArrowRows[] = {
    ".......X....................", "......XoX...................", ".....XoooX..................",
    "....XoooooX.................", "...XoooooooX................", "..XoooooooooX...............",
    ".XoooooooooooX..............", "XXXXXoooooXXXXX.............", "....XoooooX.................",
    "....XoooooX.................", "....XoooooX.................", "....XoooooX.................",
    "....XoooooX.................", "....XoooooX.................", "....XoooooX.................",
    "....XoooooX.................", "....XoooooX.................", "....XoooooX.................",
    "....XoooooX.................", "....XoooooX.................", "....XoooooX.................",
    "....XoooooX.................", "....XXXXXXX.................",
};

// One drawn cursor. The hot spot counts from the top left corner of the 32 x 32 square, not from
// firstRow. firstRow plus the number of rows must stay within 32, because MakeCursor fills its
// masks without a check.
struct CURSOR_PICTURE {
    int type;
    int hotX;
    int hotY;
    int firstRow;
    std::span<const char* const> rows;
};

// Types 14 and 15 share one picture, and MakeCursor tells them apart by the type. Every type from
// 14 to 20 needs an entry here, since kSystemCursors ends at index 13 and Create would read past
// it.
constexpr CURSOR_PICTURE kPictures[] = {
    {4, 0, 0, 0, kHelpRows},    {12, 7, 0, 0, kUpArrowRows},  {14, 7, 0, 0, kCopyRows},
    {15, 7, 0, 0, kCopyRows},   {16, 9, 22, 8, kPipetteRows}, {17, 9, 22, 8, kBucketRows},
    {18, 15, 15, 8, kGrabRows}, {19, 11, 22, 7, kPencilRows}, {20, 13, 14, 7, kMagnifierRows}};

// The move cursor is the copy cursor with an empty box: its rows 24 to 28 are row 23.
constexpr int kMoveType = 15;
constexpr int kBoxTop = 23;
constexpr int kBoxBottom = 28;

// Indexed by type. Slots 4 and 12 hold the arrow just to keep the later indexes in place: both
// types have a picture, so Create never gets to them.
constexpr platform::SystemCursor kSystemCursors[] = {
    platform::SystemCursor::Arrow,    platform::SystemCursor::ArrowWait,
    platform::SystemCursor::Cross,    platform::SystemCursor::Hand,
    platform::SystemCursor::Arrow,    platform::SystemCursor::IBeam,
    platform::SystemCursor::No,       platform::SystemCursor::SizeAll,
    platform::SystemCursor::SizeNESW, platform::SystemCursor::SizeNS,
    platform::SystemCursor::SizeNWSE, platform::SystemCursor::SizeWE,
    platform::SystemCursor::Arrow,    platform::SystemCursor::Wait};

const CURSOR_PICTURE* FindPicture(int type) {
    for (const CURSOR_PICTURE& picture : kPictures)
        if (picture.type == type) return &picture;
    return nullptr;
}

// Builds two bit masks in the usual scheme of monochrome cursors: the screen is ANDed with the
// first and XORed with the second. As AND and XOR bits, X is 0 and 0, o is 0 and 1, a dot is 1 and
// 0, ~ is 1 and 1.
platform::HCURSOR MakeCursor(const CURSOR_PICTURE& picture) {
    uint8_t andMask[kSide * kRowBytes], xorMask[kSide * kRowBytes] = {};
    // All ones here and zeros in the other mask make the whole square transparent, so the pixels
    // and rows a picture does not cover need no further work.
    std::fill(std::begin(andMask), std::end(andMask), 0xFF);
    for (int i = 0; i < int(picture.rows.size()); i++) {
        int row = picture.firstRow + i;
        int source =
            picture.type == kMoveType && row > kBoxTop && row <= kBoxBottom ? kBoxTop : row;
        const char* pixels = picture.rows[size_t(source - picture.firstRow)];
        // The zero that ends the string ends the row; a string longer than 32 characters would run
        // on into the next row's bytes.
        for (int column = 0; pixels[column]; column++) {
            char pixel = pixels[column];
            // The leftmost pixel is the highest bit: column 10 gives 0x80 >> 2 = 0x20 in the
            // second byte of its row.
            uint8_t bit = uint8_t(0x80 >> (column % 8));
            int at = row * kRowBytes + column / 8;
            if (pixel == 'X' || pixel == 'o') andMask[at] &= uint8_t(~bit);
            if (pixel == 'o' || pixel == '~') xorMask[at] |= bit;
        }
    }
    return platform::CreateCursor(picture.hotX, picture.hotY, kSide, kSide, andMask, xorMask);
}

} // namespace

SCursor::~SCursor() {
    Drop();
}

// Leaves the handle null and shared false, so a second call does nothing and Create can count on
// shared being false for a drawn cursor.
void SCursor::Drop() {
    if (handle && !shared) platform::DestroyCursor(handle);
    handle = nullptr;
    shared = false;
}

bool SCursor::Create(int type) {
    Drop();
    // Keeps the index into kSystemCursors in range: -1 or 21 ends as 0, the arrow.
    if (type < 0 || type >= kTypeCount) type = 0;
    if (const CURSOR_PICTURE* picture = FindPicture(type)) {
        handle = MakeCursor(*picture);
        return true;
    }
    handle = platform::LoadSystemCursor(kSystemCursors[type]);
    // Has to be set along with the handle, or Drop would destroy a cursor the object does not own.
    shared = true;
    return true;
}
