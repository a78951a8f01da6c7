#pragma once
#include <atomic>
#include <memory>

#include "core/threads/CRITICAL_LOCK.h"
#include "graphics/Forward.h"
#include "graphics/SShaderRegistry.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/TextFormat.h"

namespace platform {
class SwapChain;
class TextLayout;
} // namespace platform

// The graphics device of the process: it hands out the canvases, window swap
// chains, text formats and text layouts that drawing contexts and fonts use, under
// its device lock, and keeps the four strokes every context draws with, fixed for
// its life. The framework makes it at start-up; it is current from its
// construction to its destruction. A device that is not created hands out nothing.
class SGpuApp {
public:
    // Style flags of text formats.
    static constexpr int kFlagBold = 0x1;
    static constexpr int kFlagItalic = 0x2;
    static constexpr int kWeightBold = 700;
    static constexpr int kWeightNormal = 400;
    static constexpr int kStyleItalic = 2;
    // A box side below 0 given to a layout stands for this one: no bound.
    static constexpr float kUnboundedSide = 10000000;

    SGpuApp();
    virtual ~SGpuApp();
    SGpuApp(const SGpuApp&) = delete;
    SGpuApp& operator=(const SGpuApp&) = delete;

    // Starts the text system; nothing when the device is created.
    void CreateDevice();
    // Creation hands out nothing until CreateDevice.
    void ReleaseDevice();
    bool IsCreated() const { return m_created; }

    // A transparent canvas; null for a side below 1 or past the canvas limit.
    std::unique_ptr<platform::Canvas> CreateDeviceContext(int width, int height);
    // Null for a window without a screen window.
    std::unique_ptr<platform::SwapChain> CreateSwapChain(HWND window);
    // weight and style (2 italic, 0 upright) are written first, whatever follows.
    std::unique_ptr<platform::TextFormat> CreateTextFormat(const char* name, float size, int flags,
                                                           int* weight, int* style);
    // "ABC" in the format, for measuring a font.
    std::unique_ptr<platform::TextLayout> CreateSampleTextLayout(const platform::TextFormat& format,
                                                                 float maxWidth, float maxHeight);
    // length: UTF-16 units, -1 to the terminating zero.
    std::unique_ptr<platform::TextLayout> CreateTextLayout(const char16_t* text,
                                                           const platform::TextFormat& format,
                                                           float maxWidth, float maxHeight,
                                                           int length);

    // The box side a layout gets for a requested one.
    static float GetLayoutSide(float side);

    CRITICAL_LOCK deviceLock;
    // Held by the GUI while it makes windows; the device never takes it.
    CRITICAL_LOCK layoutLock;
    platform::STROKESTYLE solidStroke;
    platform::STROKESTYLE dotStroke;
    platform::STROKESTYLE dashStroke;
    platform::STROKESTYLE outlineStroke;
    // The screen's logical dots per inch over 96, as the framework found it.
    float dpiScale = 1;
    // The threads that effects share their rows with: one a processor beside
    // the drawing thread, for the whole run.
    std::unique_ptr<SRowWorkers> rowWorkers;
    // The effect classes registered since the device was made.
    SShaderRegistry shaderRegistry;

private:
    std::atomic<bool> m_created{false};
};

// The current graphics device; null before the framework starts.
extern SGpuApp* GpuApp;
