/*
 * Checks what the shared GpuApp hands out: device contexts, text formats, layouts, swap chains and
 * the fixed strokes. There is no fixture, and the tests all work on the one global object, so a
 * test that releases the device has to create it again before it ends. Contexts depend on the
 * device being created and come back null otherwise.
 */
#include "graphics/SGpuApp.h"

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/SwapChain.h"
#include "platform/TextLayout.h"

namespace {

TEST(SGpuApp, CreationTogglesWhatTheDeviceHandsOut) {
    ASSERT_NE(GpuApp, nullptr);
    // Creating first gives the test a known start, whatever state the device was in.
    GpuApp->CreateDevice();
    EXPECT_TRUE(GpuApp->IsCreated());
    EXPECT_NE(GpuApp->CreateDeviceContext(4, 4), nullptr);
    GpuApp->ReleaseDevice();
    // Releasing a released device is allowed and changes nothing.
    GpuApp->ReleaseDevice();
    EXPECT_FALSE(GpuApp->IsCreated());
    EXPECT_EQ(GpuApp->CreateDeviceContext(4, 4), nullptr);
    int weight = 0, style = 0;
    // Flags 3 ask for bold and italic together.
    EXPECT_EQ(GpuApp->CreateTextFormat("Segoe UI", 12, 3, &weight, &style), nullptr);
    // The weight and style are told even when no format is made.
    EXPECT_EQ(weight, 700);
    EXPECT_EQ(style, 2);
    // Later tests share GpuApp and need the device back.
    GpuApp->CreateDevice();
    EXPECT_NE(GpuApp->CreateDeviceContext(4, 4), nullptr);
    // A side of 0 is refused even with a device.
    EXPECT_EQ(GpuApp->CreateDeviceContext(0, 4), nullptr);
}

TEST(SGpuApp, TextFormatsTakeWeightAndSlantFromTheFlags) {
    const struct {
        int flags;
        int weight, style;
    } cases[] = {{0, 400, 0}, {1, 700, 0}, {2, 400, 2}, {3, 700, 2}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.flags);
        // Starting from -1, which no case expects, shows up an output that was never written.
        int weight = -1, style = -1;
        auto format = GpuApp->CreateTextFormat("Segoe UI", 14, test.flags, &weight, &style);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(weight, test.weight);
        EXPECT_EQ(style, test.style);
        EXPECT_EQ(format->GetWeight(), test.weight);
        EXPECT_EQ(format->IsItalic(), test.style == 2);
        EXPECT_EQ(format->GetSize(), 14);
    }
    // Windows-1252 names reach the text system as UTF-8.
    auto accented = GpuApp->CreateTextFormat("Caf\xE9", 12, 0, nullptr, nullptr);
    ASSERT_NE(accented, nullptr);
    // 0xE9 is the character U+00E9, which UTF-8 splits into the two bytes C3 and A9.
    EXPECT_EQ(accented->GetFamily(), "Caf\xC3\xA9");
    // The weight and style pointers may be null, as in the call above; a null name gives no
    // format.
    EXPECT_EQ(GpuApp->CreateTextFormat(nullptr, 12, 0, nullptr, nullptr), nullptr);
}

TEST(SGpuApp, NegativeBoxSidesStandForAnUnboundedBox) {
    auto format = GpuApp->CreateTextFormat("Segoe UI", 12, 0, nullptr, nullptr);
    // The last three arguments are width, height and length; a length of -1 takes the whole text.
    auto layout = GpuApp->CreateTextLayout(u"text", *format, -1, -1, -1);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetBoxWidth(), SGpuApp::kUnboundedSide);
    EXPECT_EQ(layout->GetBoxHeight(), SGpuApp::kUnboundedSide);
    // A side a hair below zero, as rounding can leave, passes through unchanged and is not taken
    // for unbounded.
    EXPECT_EQ(SGpuApp::GetLayoutSide(-1e-8f), -1e-8f);
    EXPECT_EQ(SGpuApp::GetLayoutSide(30), 30);
    auto sample = GpuApp->CreateSampleTextLayout(*format, 100, 20);
    auto abc = GpuApp->CreateTextLayout(u"ABC", *format, 100, 20, -1);
    // The sample is as wide as "ABC", the text from which a font's average character width can be
    // checked.
    EXPECT_EQ(sample->GetMetrics().width, abc->GetMetrics().width);
    // A length past the text stops at its end.
    auto longer = GpuApp->CreateTextLayout(u"ABC", *format, 100, 20, 50);
    EXPECT_EQ(longer->GetMetrics().width, abc->GetMetrics().width);
}

TEST(SGpuApp, SwapChainsNeedAWindowOnTheScreen) {
    EXPECT_EQ(GpuApp->CreateSwapChain(nullptr), nullptr);
}

TEST(SGpuApp, StrokesAreTheFourOfTheDrawingContexts) {
    using platform::DashStyle;
    using platform::LineCap;
    using platform::LineJoin;
    EXPECT_EQ(GpuApp->solidStroke.startCap, LineCap::Square);
    EXPECT_EQ(GpuApp->solidStroke.lineJoin, LineJoin::Miter);
    EXPECT_EQ(GpuApp->solidStroke.miterLimit, 10);
    EXPECT_EQ(GpuApp->dotStroke.dashStyle, DashStyle::Dot);
    EXPECT_EQ(GpuApp->dotStroke.dashCap, LineCap::Round);
    EXPECT_EQ(GpuApp->dashStroke.dashStyle, DashStyle::Custom);
    EXPECT_EQ(GpuApp->dashStroke.dashes, (std::vector<float>{3, 5}));
    EXPECT_EQ(GpuApp->outlineStroke.startCap, LineCap::Flat);
    EXPECT_EQ(GpuApp->outlineStroke.lineJoin, LineJoin::Round);
}

} // namespace
