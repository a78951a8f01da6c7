#pragma once
#include <cstdint>

#include "gui/Forward.h"
#include "gui/core/SGui.h"

// The start-up picture with a progress bar that fills over two seconds. It lives
// on the main thread, made before the main window and destroyed once the main
// window is ready.
class PDlgSplash : public SGui {
public:
    static constexpr uint64_t kStyle = kStyleToolWindow | kStyleTopmost;
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 600;
    static constexpr int kCornerSize = 20;
    static constexpr int kPictureResource = 303;
    static constexpr int kPictureMode = 9; // stretched over the window
    // The repaint timer while the bar fills.
    static constexpr uintptr_t kTimer = 11;
    static constexpr uint32_t kTimerPeriod = 25;
    // The bar: its full width over this many milliseconds.
    static constexpr uint32_t kFillTime = 2000;
    static constexpr int kBarWidth = 80;
    static constexpr int kBarHeight = 4;
    static constexpr int kBarTop = 10;
    static constexpr int kBarRadius = 5;
    static constexpr uint32_t kBarColor = 40191;           // 0x009CFF: orange
    static constexpr uint32_t kBarFrameColor = 0xC05C4030; // translucent blue grey

    // Makes the window with its picture, sized, centred and shown; false when it
    // cannot be made.
    bool Open(uint32_t startTime);
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    // The filled width of the bar that many milliseconds after the start.
    static int GetBarWidth(uint32_t elapsed);

    SGuiText* picture = nullptr; // owned by the root cell
    uint32_t startTime = 0;

private:
    void CreatePicture();
    void DrawBar(SGpu* gpu, const REC2& rect);
};
