/*
 * Holds what the drawing contexts share and makes their platform objects. The constructor fills in
 * the stroke styles, starts the row workers and publishes the object in GpuApp, through which SGpu
 * reaches it. CreateDevice must come before the factory methods, which answer null until then and
 * again after ReleaseDevice. They create canvases, swap chains, text formats and layouts under
 * deviceLock, and the caller owns the result.
 */
#include "graphics/SGpuApp.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "core/text/SString.h"
#include "core/text/SUniString.h"
#include "graphics/SRowWorkers.h"
#include "platform/Fonts.h"
#include "platform/SwapChain.h"
#include "platform/TextLayout.h"

SGpuApp* GpuApp = nullptr;

namespace {

constexpr float kMiterLimit = 10;
constexpr float kDashOn = 3;
constexpr float kDashOff = 5;
constexpr float kZeroSide = 1e-7f;

} // namespace

SGpuApp::SGpuApp() {
    using platform::DashStyle;
    using platform::LineCap;
    using platform::LineJoin;
    solidStroke = {LineCap::Square,
                   LineCap::Square,
                   LineCap::Flat,
                   LineJoin::Miter,
                   kMiterLimit,
                   DashStyle::Solid,
                   {}};
    dotStroke = {LineCap::Flat,
                 LineCap::Flat,
                 LineCap::Round,
                 LineJoin::Round,
                 kMiterLimit,
                 DashStyle::Dot,
                 {}};
    dashStroke = {LineCap::Flat, LineCap::Flat,     LineCap::Round,     LineJoin::Round,
                  kMiterLimit,   DashStyle::Custom, {kDashOn, kDashOff}};
    outlineStroke = {LineCap::Flat,
                     LineCap::Flat,
                     LineCap::Flat,
                     LineJoin::Round,
                     kMiterLimit,
                     DashStyle::Solid,
                     {}};
    // One worker fewer than the hardware threads: 8 give 7. hardware_concurrency may answer 0 when
    // it cannot tell, and max turns the resulting -1 into 0.
    rowWorkers =
        std::make_unique<SRowWorkers>(std::max(0, int(std::thread::hardware_concurrency()) - 1));
    GpuApp = this;
}

SGpuApp::~SGpuApp() {
    ReleaseDevice();
    // An object constructed later may have taken the pointer over; then it stays.
    if (GpuApp == this) GpuApp = nullptr;
}

void SGpuApp::CreateDevice() {
    if (m_created) return;
    platform::InitFonts();
    m_created = true;
}

void SGpuApp::ReleaseDevice() {
    shaderRegistry.UnregisterAll();
    m_created = false;
}

std::unique_ptr<platform::Canvas> SGpuApp::CreateDeviceContext(int width, int height) {
    if (!m_created) return nullptr;
    CRITICAL_LOCK::Guard guard(deviceLock);
    return platform::Canvas::Create(width, height);
}

std::unique_ptr<platform::SwapChain> SGpuApp::CreateSwapChain(HWND window) {
    if (!m_created || !window) return nullptr;
    CRITICAL_LOCK::Guard guard(deviceLock);
    return platform::SwapChain::Create(window);
}

std::unique_ptr<platform::TextFormat>
SGpuApp::CreateTextFormat(const char* name, float size, int flags, int* weight, int* style) {
    int fontWeight = (flags & kFlagBold) ? kWeightBold : kWeightNormal;
    // The masked flag also serves as the style value, so the comparison below relies on
    // kFlagItalic and kStyleItalic being equal.
    int fontStyle = flags & kFlagItalic;
    // Written before the checks, so the caller gets both even when no format is made.
    if (weight) *weight = fontWeight;
    if (style) *style = fontStyle;
    if (!m_created || !name) return nullptr;
    SString family(name);
    family.ToUtf8();
    CRITICAL_LOCK::Guard guard(deviceLock);
    return platform::TextFormat::Create(family.GetText(), size, fontWeight,
                                        fontStyle == kStyleItalic);
}

std::unique_ptr<platform::TextLayout>
SGpuApp::CreateSampleTextLayout(const platform::TextFormat& format, float maxWidth,
                                float maxHeight) {
    return CreateTextLayout(u"ABC", format, maxWidth, maxHeight, -1);
}

std::unique_ptr<platform::TextLayout> SGpuApp::CreateTextLayout(const char16_t* text,
                                                                const platform::TextFormat& format,
                                                                float maxWidth, float maxHeight,
                                                                int length) {
    if (!m_created || !text) return nullptr;
    // Scans to the terminating zero even when a length is given, so the text must have one. For
    // "ABC", lengths -1 and 10 both become 3, while 2 stays 2.
    int textLength = std::char_traits<char16_t>::length(text);
    if (length < 0 || length > textLength) length = textLength;
    CRITICAL_LOCK::Guard guard(deviceLock);
    auto layout = std::make_unique<platform::TextLayout>(format);
    layout->SetText(text, length);
    layout->SetBox(GetLayoutSide(maxWidth), GetLayoutSide(maxHeight));
    return layout;
}

float SGpuApp::GetLayoutSide(float side) {
    // A negative side means no limit: -1 becomes kUnboundedSide. One closer to zero than
    // kZeroSide, such as -1e-8, passes unchanged like 0, so a tiny rounding error does not lift
    // the limit.
    return side < 0 && std::abs(side) >= kZeroSide ? kUnboundedSide : side;
}
