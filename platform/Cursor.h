#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Mouse cursors. A system cursor is one of the display's own shapes, shared by the
// process and never destroyed; a made cursor is a monochrome picture with a hot
// spot. A cursor handle holds its shape also when the display cannot show
// cursors (the offscreen driver).
namespace platform {

struct CURSORREC;
using HCURSOR = CURSORREC*;

enum class SystemCursor {
    Arrow,
    ArrowWait,
    Cross,
    Hand,
    IBeam,
    No,
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Wait
};

// The same handle for every call with one kind.
HCURSOR LoadSystemCursor(SystemCursor kind);

// A width x height cursor from two masks of one bit a pixel, rows of (width + 7) / 8
// bytes, the leftmost pixel in a row's first byte's highest bit. AND 0 XOR 0 is
// black, AND 0 XOR 1 white, AND 1 XOR 0 transparent, AND 1 XOR 1 the screen
// inverted (black where the display cannot invert). Null for a side below 1 or
// above 256, or a hot spot outside the picture.
HCURSOR CreateCursor(int hotX, int hotY, int width, int height, const std::uint8_t* andMask,
                     const std::uint8_t* xorMask);
// The display's form of the masks, size bytes each: data = NOT (AND XOR XOR),
// mask = NOT AND.
void ConvertCursorMasks(const std::uint8_t* andMask, const std::uint8_t* xorMask, size_t size,
                        std::uint8_t* data, std::uint8_t* mask);
// False for null and for system cursors, which stay.
bool DestroyCursor(HCURSOR cursor);

// What a cursor is made of.
struct CURSORINFO {
    bool system = false;
    SystemCursor kind = SystemCursor::Arrow; // of a system cursor
    int hotX = 0;
    int hotY = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> andMask; // of a made cursor
    std::vector<std::uint8_t> xorMask;
};
bool GetCursorInfo(HCURSOR cursor, CURSORINFO& info);

// Shows the cursor for the pointer from now on; the handle stays the caller's.
// Null leaves the pointer as it is. GetCursor answers the last one set.
void SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Hides the pointer, or shows it again; IsCursorShown answers the last setting.
void ShowCursor(bool show);
bool IsCursorShown();

} // namespace platform
