#include "platform/ScreenWindow.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/MessageSystem.h"

namespace platform {

// The display's window behind a platform window.
struct SCREENWINDOW {
    SDL_Window* window = nullptr;

    explicit SCREENWINDOW(SDL_Window* made) : window(made) {}
    ~SCREENWINDOW() { SDL_DestroyWindow(window); }
    SCREENWINDOW(const SCREENWINDOW&) = delete;
    SCREENWINDOW& operator=(const SCREENWINDOW&) = delete;
};

namespace {

constexpr float kDefaultDpi = 96;

std::atomic<bool> videoStarted{false};

// The screen window of a window; null without one. existing tells whether the
// window itself exists.
std::shared_ptr<SCREENWINDOW> FindScreenWindow(HWND window, bool* existing = nullptr) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (existing) *existing = record != nullptr;
    return record ? record->screen : nullptr;
}

// Adds (sign 1) or takes away (sign -1) the window's position on the screen.
bool MoveByWindowPosition(HWND window, int& x, int& y, int sign) {
    bool existing = false;
    std::shared_ptr<SCREENWINDOW> screen = FindScreenWindow(window, &existing);
    if (!existing) return false;
    if (!screen) return true;
    int left = 0, top = 0;
    SDL_GetWindowPosition(screen->window, &left, &top);
    x += sign * left;
    y += sign * top;
    return true;
}

} // namespace

bool InitVideo() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Pixels go straight to the display: a renderer behind the window surface
        // would make the window again, losing its place.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    });
    return videoStarted;
}

float GetDisplayDpi() {
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (!InitVideo() || SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0 ||
        !(vertical > 0))
        return kDefaultDpi;
    return vertical;
}

bool CreateScreenWindow(HWND window, int width, int height) {
    if (width < 1 || height < 1 || !InitVideo()) return false;
    MessageSystem& system = MessageSystem::Get();
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindOwnWindow(window);
        if (!record || record->screen) return false;
    }
    SDL_Window* made =
        SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!made) return false;
    auto screen = std::make_shared<SCREENWINDOW>(made);
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindOwnWindow(window);
    if (!record) return false;
    SDL_SetWindowTitle(made, record->text.c_str());
    record->screen = std::move(screen);
    return true;
}

bool HasScreenWindow(HWND window) {
    return FindScreenWindow(window) != nullptr;
}

bool ShowWindow(HWND window, bool show) {
    std::shared_ptr<SCREENWINDOW> screen = FindScreenWindow(window);
    if (!screen) return false;
    if (show)
        SDL_ShowWindow(screen->window);
    else
        SDL_HideWindow(screen->window);
    return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height) {
    std::shared_ptr<SCREENWINDOW> screen = FindScreenWindow(window);
    if (!screen || width < 1 || height < 1) return false;
    SDL_SetWindowPosition(screen->window, x, y);
    SDL_SetWindowSize(screen->window, width, height);
    return true;
}

bool GetClientSize(HWND window, int& width, int& height) {
    bool existing = false;
    std::shared_ptr<SCREENWINDOW> screen = FindScreenWindow(window, &existing);
    if (!existing) return false;
    width = height = 0;
    if (screen) SDL_GetWindowSize(screen->window, &width, &height);
    return true;
}

bool ClientToScreen(HWND window, int& x, int& y) {
    return MoveByWindowPosition(window, x, y, 1);
}

bool ScreenToClient(HWND window, int& x, int& y) {
    return MoveByWindowPosition(window, x, y, -1);
}

bool PresentWindow(HWND window, const std::uint8_t* pixels, int stride, int width, int height) {
    std::shared_ptr<SCREENWINDOW> screen = FindScreenWindow(window);
    if (!screen || !pixels || width < 1 || height < 1) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(screen->window);
    if (!surface) return false;
    int columns = std::min(width, surface->w), rows = std::min(height, surface->h);
    if (SDL_LockSurface(surface) != 0) return false;
    int converted = SDL_ConvertPixels(columns, rows, SDL_PIXELFORMAT_ARGB8888, pixels, stride,
                                      surface->format->format, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    return converted == 0 && SDL_UpdateWindowSurface(screen->window) == 0;
}

bool ReadWindowPixels(HWND window, std::vector<std::uint8_t>& pixels, int& width, int& height) {
    std::shared_ptr<SCREENWINDOW> screen = FindScreenWindow(window);
    if (!screen) return false;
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

void GetCursorPos(int& x, int& y) {
    x = y = 0;
    if (videoStarted) SDL_GetGlobalMouseState(&x, &y);
}

} // namespace platform
