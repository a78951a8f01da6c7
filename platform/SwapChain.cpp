/*
 * Hands finished canvases to a window's screen side, keeping just the window and a size of at
 * least 1 x 1; Present goes by the canvas's own size, not the stored one.
 */
#include "platform/SwapChain.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/ScreenWindow.h"
#include "platform/WindowPosition.h"

namespace platform {

std::unique_ptr<SwapChain> SwapChain::Create(HWND window) {
    int width = 0, height = 0;
    if (!HasScreenWindow(window) || !GetClientSize(window, width, height)) return nullptr;
    return std::unique_ptr<SwapChain>(
        new SwapChain(window, std::max(width, 1), std::max(height, 1)));
}

bool SwapChain::Resize(int width, int height) {
    // Both sides are checked before either is stored, so a refused call keeps the old size.
    if (width < 0 || height < 0) return false;
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    return true;
}

bool SwapChain::Present(Canvas& canvas) {
    return PresentWindow(m_window, canvas.GetPixels(), canvas.GetStride(), canvas.GetWidth(),
                         canvas.GetHeight());
}

} // namespace platform
