#include "platform/ScreenWindow.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <climits>
#include <clocale>
#include <cstring>
#include <mutex>

#include "platform/DesktopScale.h"
#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"
#include "platform/WindowManager.h"
#include "platform/WindowPosition.h"

namespace platform {
namespace {

constexpr size_t kCanvasPixelBytes = 4;

// A window surface whose pixels are laid out as the canvas's takes them row by
// row: the conversion would only copy them, a pixel at a time.
bool HoldsCanvasPixels(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

std::atomic<bool> videoStarted{false};
std::atomic<int> screenWindowCount{0};

// The picture of new screen windows; no pixels for none.
struct WINDOWICON {
    std::mutex lock;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

WINDOWICON& GetWindowIcon() {
    static WINDOWICON icon;
    return icon;
}

void ApplyWindowIcon(SDL_Window* made) {
    WINDOWICON& icon = GetWindowIcon();
    std::lock_guard lock(icon.lock);
    if (icon.pixels.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return;
    SDL_SetWindowIcon(made, surface);
    SDL_FreeSurface(surface);
}

// Runs the call that hands the display a title. X takes a title beyond ASCII only
// under a UTF-8 character type, and a program runs in the "C" one: for such a title
// the type is UTF-8 for the length of the call. ASCII titles keep the plain form,
// which every tool reads.
template <class CALL> void WithTitleEncoding(const std::string& title, CALL call) {
    const bool ascii = std::all_of(title.begin(), title.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const char* current = ascii ? nullptr : std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "";
    if (current) std::setlocale(LC_CTYPE, "C.UTF-8");
    call();
    if (current) std::setlocale(LC_CTYPE, saved.c_str());
}

// The screen window of a window; null without one. existing tells whether the
// window itself exists.
std::shared_ptr<SCREENWINDOW> FindScreen(HWND window, bool* existing = nullptr) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (existing) *existing = record != nullptr;
    return record ? record->screen : nullptr;
}

HWND FindWindowOfDisplay(SDL_Window* made) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.FindScreenWindow(SDL_GetWindowID(made));
}

LRESULT HitTest(HWND window, int x, int y) {
    return SendMessage(window, WM_NCHITTEST, 0, MakePointParam(x, y));
}

WindowDrag ToDrag(LRESULT hit) {
    switch (hit) {
    case HTCAPTION:
        return WindowDrag::Move;
    case HTLEFT:
        return WindowDrag::SizeLeft;
    case HTRIGHT:
        return WindowDrag::SizeRight;
    case HTTOP:
        return WindowDrag::SizeTop;
    case HTTOPLEFT:
        return WindowDrag::SizeTopLeft;
    case HTTOPRIGHT:
        return WindowDrag::SizeTopRight;
    case HTBOTTOM:
        return WindowDrag::SizeBottom;
    case HTBOTTOMLEFT:
        return WindowDrag::SizeBottomLeft;
    case HTBOTTOMRIGHT:
        return WindowDrag::SizeBottomRight;
    default:
        return WindowDrag::None;
    }
}

SDL_HitTestResult ToDisplay(WindowDrag drag) {
    switch (drag) {
    case WindowDrag::Move:
        return SDL_HITTEST_DRAGGABLE;
    case WindowDrag::SizeLeft:
        return SDL_HITTEST_RESIZE_LEFT;
    case WindowDrag::SizeRight:
        return SDL_HITTEST_RESIZE_RIGHT;
    case WindowDrag::SizeTop:
        return SDL_HITTEST_RESIZE_TOP;
    case WindowDrag::SizeTopLeft:
        return SDL_HITTEST_RESIZE_TOPLEFT;
    case WindowDrag::SizeTopRight:
        return SDL_HITTEST_RESIZE_TOPRIGHT;
    case WindowDrag::SizeBottom:
        return SDL_HITTEST_RESIZE_BOTTOM;
    case WindowDrag::SizeBottomLeft:
        return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case WindowDrag::SizeBottomRight:
        return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default:
        return SDL_HITTEST_NORMAL;
    }
}

// The display's question when the left button goes down, as it reads the press,
// before the presses read ahead of it are taken. A press of the caption or frame
// that the layer's drag takes is counted for double clicks when it is taken; one a
// window manager takes never arrives as an event, so it is counted here.
SDL_HitTestResult AnswerHitTest(SDL_Window* made, const SDL_Point* area, void*) {
    HWND window = FindWindowOfDisplay(made);
    if (!window) return SDL_HITTEST_NORMAL;
    int x = area->x, y = area->y;
    {
        MessageSystem& system = MessageSystem::Get();
        std::lock_guard lock(system.GetLock());
        int left = 0, top = 0;
        system.GetScreenOrigin(window, left, top);
        x += left;
        y += top;
    }
    WindowDrag drag = ToDrag(HitTest(window, x, y));
    if (drag != WindowDrag::None) {
        SetPointer(x, y);
        // Where no window manager would take the drag, the layer carries it out;
        // so too a caption's, which waits for the pointer to move on. A manager
        // would take a click or a double click for a move, and a move handed to
        // it later would keep the release from the display.
        if (drag == WindowDrag::Move || !HasWindowManager(made)) {
            NoteWindowDragPress({window, drag, x, y, GetPressTime()});
            return SDL_HITTEST_NORMAL;
        }
        CountPress(window, VK_LBUTTON, x, y, GetPressTime(), /*note=*/true);
    }
    return ToDisplay(drag);
}

// Tells the display the sizes the user may give a window, as the window answers
// WM_GETMINMAXINFO now: the window manager holds them as it sizes the window.
void TellSizeLimits(const SCREENWINDOW& screen) {
    HWND window = screen.sizable ? FindWindowOfDisplay(screen.window) : nullptr;
    if (!window) return;
    const MINMAXINFO limits = GetSizeLimits(window);
    if (limits.minTrackWidth > 0 && limits.minTrackHeight > 0)
        SDL_SetWindowMinimumSize(screen.window, limits.minTrackWidth, limits.minTrackHeight);
    if (limits.maxTrackWidth < kMaxWindowSide || limits.maxTrackHeight < kMaxWindowSide)
        SDL_SetWindowMaximumSize(screen.window, std::max(limits.maxTrackWidth, 1),
                                 std::max(limits.maxTrackHeight, 1));
}

// The distance between a rectangle and a display's bounds; 0 when they meet.
std::int64_t Distance(const WINDOWRECT& rect, const SDL_Rect& bounds) {
    std::int64_t dx =
        std::max<std::int64_t>({0, std::int64_t(bounds.x) - (std::int64_t(rect.x) + rect.width),
                                std::int64_t(rect.x) - (std::int64_t(bounds.x) + bounds.w)});
    std::int64_t dy =
        std::max<std::int64_t>({0, std::int64_t(bounds.y) - (std::int64_t(rect.y) + rect.height),
                                std::int64_t(rect.y) - (std::int64_t(bounds.y) + bounds.h)});
    return dx * dx + dy * dy;
}

// How much of the rectangle lies on the display.
std::int64_t Overlap(const WINDOWRECT& rect, const SDL_Rect& bounds) {
    std::int64_t width = std::min<std::int64_t>(std::int64_t(rect.x) + rect.width,
                                                std::int64_t(bounds.x) + bounds.w) -
                         std::max(rect.x, bounds.x);
    std::int64_t height = std::min<std::int64_t>(std::int64_t(rect.y) + rect.height,
                                                 std::int64_t(bounds.y) + bounds.h) -
                          std::max(rect.y, bounds.y);
    return width > 0 && height > 0 ? width * height : 0;
}

} // namespace

SCREENWINDOW::SCREENWINDOW(SDL_Window* made) : window(made), displayId(SDL_GetWindowID(made)) {
    NoteWindowMade(made);
    screenWindowCount++;
}

SCREENWINDOW::~SCREENWINDOW() {
    if (window) {
        DestroyOwnWindow(window);
    }
    screenWindowCount--;
}

bool InitVideo() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Pixels go straight to the display: a renderer behind the window surface
        // would make the window again, losing its place.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SIGINT and SIGTERM end the program as they end any other.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The mouse is captured only when a window asks (SetCapture).
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        // A click that activates a window reaches it.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        ReportDisplayErrors();
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (videoStarted) NameFrameHints();
    });
    return videoStarted;
}

bool IsDisplayVisible() {
    if (!InitVideo()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL falls back to these when it finds no display to show windows on.
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void SelectOffscreenDisplay() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

bool SetWindowIcon(const std::uint8_t* pixels, int width, int height) {
    if (!pixels || width < 1 || height < 1) return false;
    WINDOWICON& icon = GetWindowIcon();
    std::lock_guard lock(icon.lock);
    icon.pixels.assign(pixels, pixels + std::size_t(width) * height * 4);
    icon.width = width;
    icon.height = height;
    return true;
}

float GetDisplayDpi() {
    // The screen's physical size says nothing of the scale its user chose.
    return InitVideo() ? ReadDesktopDpi() : kBaseDpi;
}

bool CreateScreenWindow(HWND window) {
    if (!InitVideo()) return false;
    MessageSystem& system = MessageSystem::Get();
    WINDOWRECT rect;
    std::uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE;
    std::string title;
    bool visible = false, popup = false, sizable = false;
    std::shared_ptr<SCREENWINDOW> ownerScreen;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindOwnWindow(window);
        if (!record || record->screen) return false;
        rect = record->rect;
        system.GetScreenOrigin(window, rect.x, rect.y);
        popup = (record->exStyle & WS_EX_NOACTIVATE) != 0;
        if (popup)
            flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        else if (record->exStyle & WS_EX_TOOLWINDOW)
            flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
        if (record->exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        title = record->text;
        visible = record->visible;
        sizable = !popup && (record->style & WS_THICKFRAME);
        if (!popup && (record->style & WS_POPUP))
            if (const WINDOWREC* owner = system.FindWindow(record->parent))
                ownerScreen = owner->screen;
    }
    SDL_Window* made = nullptr;
    WithTitleEncoding(title, [&] {
        made = SDL_CreateWindow(title.c_str(), rect.x, rect.y, std::max(rect.width, 1),
                                std::max(rect.height, 1), flags);
    });
    if (!made) return false;
    ApplyWindowIcon(made);
    if (ownerScreen) MarkDialog(made, ownerScreen->window);
    auto screen = std::make_shared<SCREENWINDOW>(made);
    screen->popup = popup;
    screen->dialog = ownerScreen != nullptr;
    screen->sizable = sizable;
    screen->dragParts = SDL_SetWindowHitTest(made, AnswerHitTest, nullptr) == 0;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindOwnWindow(window);
        if (!record || record->screen) return false;
        record->screen = screen;
    }
    if (visible) ShowScreenWindow(*screen, true);
    return true;
}

bool HasScreenWindow(HWND window) {
    return FindScreen(window) != nullptr;
}

std::uint32_t GetDisplayWindowId(HWND window) {
    std::shared_ptr<SCREENWINDOW> screen = FindScreen(window);
    return screen ? screen->displayId : 0;
}

int GetScreenWindowCount() {
    return screenWindowCount;
}

bool PresentWindow(HWND window, const std::uint8_t* pixels, int stride, int width, int height) {
    std::shared_ptr<SCREENWINDOW> screen = FindScreen(window);
    if (!screen || !pixels || width < 1 || height < 1) return false;
    QuietDisplayErrors quiet;
    SDL_Surface* surface = SDL_GetWindowSurface(screen->window);
    if (!surface) return false;
    int columns = std::min(width, surface->w), rows = std::min(height, surface->h);
    if (SDL_LockSurface(surface) != 0) return false;
    int converted = 0;
    if (HoldsCanvasPixels(surface->format->format)) {
        const size_t rowBytes = size_t(columns) * kCanvasPixelBytes;
        for (int row = 0; row < rows; row++)
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + size_t(row) * surface->pitch,
                        pixels + size_t(row) * stride, rowBytes);
    } else {
        converted = SDL_ConvertPixels(columns, rows, SDL_PIXELFORMAT_ARGB8888, pixels, stride,
                                      surface->format->format, surface->pixels, surface->pitch);
    }
    SDL_UnlockSurface(surface);
    return converted == 0 && SDL_UpdateWindowSurface(screen->window) == 0;
}

bool ReadWindowPixels(HWND window, std::vector<std::uint8_t>& pixels, int& width, int& height) {
    std::shared_ptr<SCREENWINDOW> screen = FindScreen(window);
    if (!screen) return false;
    QuietDisplayErrors quiet;
    SDL_Surface* surface = SDL_GetWindowSurface(screen->window);
    if (!surface || SDL_LockSurface(surface) != 0) return false;
    width = surface->w;
    height = surface->h;
    pixels.assign(size_t(width) * height * 4, 0);
    int converted =
        SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    SDL_UnlockSurface(surface);
    return converted == 0;
}

WindowDrag GetWindowDrag(HWND window, int x, int y) {
    return ToDrag(HitTest(window, x, y));
}

bool HasWindowDrag(HWND window) {
    std::shared_ptr<SCREENWINDOW> screen = FindScreen(window);
    return screen && screen->dragParts;
}

bool RestoreUnderPointer(HWND window, int x) {
    WINDOWPLACEMENT placement;
    WINDOWRECT rect;
    if (!IsZoomed(window) || !GetWindowPlacement(window, placement) ||
        !GetWindowRect(window, rect) || rect.width < 1)
        return false;
    WINDOWRECT normal = placement.normal;
    normal.x = x - int(std::int64_t(x - rect.x) * normal.width / rect.width);
    normal.y = rect.y;
    SetWindowPlacement(window, normal);
    ShowWindow(window, SW_RESTORE);
    return true;
}

// The requests below name a window that another program may have destroyed
// before the display takes its removal.
void PlaceScreenWindow(SCREENWINDOW& screen, const WINDOWRECT& rect) {
    QuietDisplayErrors quiet;
    SDL_SetWindowPosition(screen.window, rect.x, rect.y);
    SDL_SetWindowSize(screen.window, std::max(rect.width, 1), std::max(rect.height, 1));
}

void ShowScreenWindow(SCREENWINDOW& screen, bool show) {
    QuietDisplayErrors quiet;
    if (show) {
        TellSizeLimits(screen);
        if (screen.dialog) LeaveKeysOnMap(screen.window);
        // Where no manager ran as the display opened, it gives a window the keys
        // as it shows it.
        OwnKeyboardChange own(screen.window);
        SDL_ShowWindow(screen.window);
    } else {
        SDL_HideWindow(screen.window);
    }
}

void MinimizeScreenWindow(SCREENWINDOW& screen) {
    QuietDisplayErrors quiet;
    SDL_MinimizeWindow(screen.window);
}

void RestoreScreenWindow(SCREENWINDOW& screen) {
    QuietDisplayErrors quiet;
    SDL_RestoreWindow(screen.window);
}

void SetScreenWindowTitle(SCREENWINDOW& screen, const std::string& title) {
    QuietDisplayErrors quiet;
    WithTitleEncoding(title, [&] { SDL_SetWindowTitle(screen.window, title.c_str()); });
}

// The server is asked first: the display learns that a manager showed the window
// again only as it reads the report, which may still wait behind the request.
void FocusScreenWindow(SCREENWINDOW& screen) {
    QuietDisplayErrors quiet;
    if (!RequestKeyboard(screen.window) && (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_SHOWN))
        SDL_SetWindowInputFocus(screen.window);
}

void RaiseScreenWindow(SCREENWINDOW& screen) {
    QuietDisplayErrors quiet;
    if (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_SHOWN) SDL_RaiseWindow(screen.window);
}

namespace {

// The display nearest the rectangle, its usable part or all of it.
bool GetDisplayArea(const WINDOWRECT& near, WINDOWRECT& area, bool usableOnly) {
    if (!InitVideo()) return false;
    int best = -1;
    std::int64_t bestOverlap = 0, bestDistance = INT64_MAX;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); i++) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        std::int64_t overlap = Overlap(near, bounds), distance = Distance(near, bounds);
        if (overlap > bestOverlap || (bestOverlap == 0 && distance < bestDistance)) {
            best = i;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    SDL_Rect found;
    if (best < 0) return false;
    if ((usableOnly ? SDL_GetDisplayUsableBounds(best, &found)
                    : SDL_GetDisplayBounds(best, &found)) != 0)
        return false;
    // An empty area tells nothing.
    if (found.w <= 0 || found.h <= 0) return false;
    area = {found.x, found.y, found.w, found.h};
    return true;
}

} // namespace

bool GetDisplayWorkArea(const WINDOWRECT& near, WINDOWRECT& area) {
    return GetDisplayArea(near, area, /*usableOnly=*/true);
}

bool GetDisplayBounds(const WINDOWRECT& near, WINDOWRECT& area) {
    return GetDisplayArea(near, area, /*usableOnly=*/false);
}

} // namespace platform
