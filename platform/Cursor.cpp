/*
 * Makes mouse cursors through SDL and keeps track of which one is set and whether the pointer is
 * shown. A handle points to a record that joins the cursor's description with its SDL cursor; the
 * description is complete even when there is no SDL cursor, so the queries also work without a
 * display. The current handle and the shown flag are atomics, recorded before SDL is told.
 */
#include "platform/Cursor.h"

#include <SDL.h>
#include <atomic>
#include <mutex>

#include "platform/ScreenWindow.h"
#include "platform/WindowManager.h"

namespace platform {

struct CURSORREC {
    CURSORINFO info;
    SDL_Cursor* cursor = nullptr; // null when the display has no cursors

    ~CURSORREC() {
        if (cursor) SDL_FreeCursor(cursor);
    }
};

namespace {

constexpr int kMaxCursorSide = 256;
// Counts on Wait staying the last enumerator; it sizes the table of shared cursors.
constexpr int kSystemCursorCount = int(SystemCursor::Wait) + 1;

// Refers to the cursor without owning it; DestroyCursor clears it when that cursor goes.
std::atomic<HCURSOR> currentCursor{nullptr};
std::atomic<bool> cursorShown{true};

SDL_SystemCursor ToSdl(SystemCursor kind) {
    switch (kind) {
    case SystemCursor::ArrowWait:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    case SystemCursor::Cross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursor::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::No:
        return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::SizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursor::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursor::SizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursor::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    // Arrow itself is answered here too.
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

HCURSOR LoadSystemCursor(SystemCursor kind) {
    static std::mutex lock;
    // Shared for the whole run, as the display's own cursors are.
    static CURSORREC* cursors[kSystemCursorCount] = {};
    int index = int(kind);
    if (index < 0 || index >= kSystemCursorCount) index = int(SystemCursor::Arrow);
    std::lock_guard guard(lock);
    // The record is kept even if no SDL cursor could be made, so every later call gets the same
    // handle. The lock keeps two threads from making one kind twice.
    if (!cursors[index]) {
        cursors[index] = new CURSORREC;
        cursors[index]->info.system = true;
        cursors[index]->info.kind = SystemCursor(index);
        if (InitVideo())
            cursors[index]->cursor = SDL_CreateSystemCursor(ToSdl(SystemCursor(index)));
    }
    return cursors[index];
}

HCURSOR CreateCursor(int hotX, int hotY, int width, int height, const std::uint8_t* andMask,
                     const std::uint8_t* xorMask) {
    if (!andMask || !xorMask || width < 1 || height < 1 || width > kMaxCursorSide ||
        height > kMaxCursorSide || hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return nullptr;
    // Rows are padded to whole bytes: a 17 x 10 cursor takes 3 * 10 = 30 bytes in each mask, and
    // the caller's masks must hold that many.
    size_t size = size_t((width + 7) / 8) * height;
    auto* made = new CURSORREC;
    // The masks are copied, so the caller may release its own afterwards.
    made->info = {false,
                  SystemCursor::Arrow,
                  hotX,
                  hotY,
                  width,
                  height,
                  std::vector<std::uint8_t>(andMask, andMask + size),
                  std::vector<std::uint8_t>(xorMask, xorMask + size)};
    if (InitVideo()) {
        std::vector<std::uint8_t> data(size), mask(size);
        ConvertCursorMasks(andMask, xorMask, size, data.data(), mask.data());
        made->cursor = SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
    }
    return made;
}

void ConvertCursorMasks(const std::uint8_t* andMask, const std::uint8_t* xorMask, size_t size,
                        std::uint8_t* data, std::uint8_t* mask) {
    for (size_t i = 0; i < size; i++) {
        // AND F0 with XOR 3C gives data 33 and mask 0F: from the left two pixels each transparent,
        // inverted, white and black.
        data[i] = std::uint8_t(~(andMask[i] ^ xorMask[i]));
        mask[i] = std::uint8_t(~andMask[i]);
    }
}

bool DestroyCursor(HCURSOR cursor) {
    if (!cursor || cursor->info.system) return false;
    // A failed exchange overwrites its first argument, so a copy is passed and cursor still names
    // the record to delete. Another cursor set meanwhile stays current.
    HCURSOR shown = cursor;
    currentCursor.compare_exchange_strong(shown, nullptr);
    delete cursor;
    return true;
}

void SetCursor(HCURSOR cursor) {
    if (!cursor) return;
    // Recorded before the test below, so that GetCursor answers this handle even when there is
    // nothing to display.
    currentCursor = cursor;
    if (!cursor->cursor) return;
    // The display shows the cursor in every window, some maybe gone meanwhile.
    QuietDisplayErrors quiet;
    SDL_SetCursor(cursor->cursor);
}

HCURSOR GetCursor() {
    return currentCursor;
}

void ShowCursor(bool show) {
    cursorShown = show;
    // Does not start the video system just to hide a pointer; the setting is still remembered for
    // IsCursorShown.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    QuietDisplayErrors quiet;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsCursorShown() {
    return cursorShown;
}

bool GetCursorInfo(HCURSOR cursor, CURSORINFO& info) {
    if (!cursor) return false;
    // Copies the masks as well, so info stays valid after the cursor is destroyed.
    info = cursor->info;
    return true;
}

} // namespace platform
