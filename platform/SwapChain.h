#pragma once
#include <memory>

#include "platform/Messages.h"

// The presenting side of a window: a canvas of the window's size drawn in its
// client area at the end of each frame. Its buffers are at least 1 x 1, also for
// an empty window.
namespace platform {

class Canvas;

class SwapChain {
public:
    // Null for a window without a screen window.
    static std::unique_ptr<SwapChain> Create(HWND window);

    HWND GetWindow() const { return m_window; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The size of the canvases it presents from now on (a side of 0 gives 1);
    // false for a side below 0.
    bool Resize(int width, int height);
    // Shows all of the canvas; false when the window is gone.
    bool Present(Canvas& canvas);

private:
    SwapChain(HWND window, int width, int height)
        : m_window(window), m_width(width), m_height(height) {}

    HWND m_window;
    int m_width;
    int m_height;
};

} // namespace platform
