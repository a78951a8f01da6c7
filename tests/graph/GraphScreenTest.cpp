/*
 * Builds a small tree of linked boxes plus a section with its own diagram, lets the window paint,
 * then reads the real screen back and looks for three colours. The set-up runs without undo
 * records or arranging where the calls allow it, so the boxes keep the places given here. A
 * picture of the view's area is saved along the way for a person to look at.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "common/ImagePixels.h"
#include "common/XScreen.h"
#include "graph/GraphViewFixture.h"
#include "graph/SGraphPlug.h"
#include "graphics/Pictures.h"

// A graph view in a window on a real X server (tests/scripts/RunUnderXvfb runs
// these); skipped on any other display.
namespace {

constexpr uint32_t kBandColor = 0x282828;
constexpr uint32_t kBodyColor = 0x804939;
constexpr uint32_t kCurrentFrame = 0x00E0E0;

class GraphScreenTest : public GraphViewTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so the base fixture is not set up and the test
        // body does not run.
        if (!OnX11()) GTEST_SKIP() << "needs an X server";
        GraphViewTest::SetUp();
    }
};

TEST_F(GraphScreenTest, ATreeWithASectionShowsOnTheScreen) {
    MakeView(0x17);
    SGraphSection* section = Board().AddSection(nullptr);
    section->name = "Act one";
    section->desc = "The hero wakes up and finds the door locked.";
    section->width = 400;
    ASSERT_TRUE(section->diagram->Parse(
        R"({"board":{"boxes":[{"id":1,"x":0,"y":0,"value":"Start"},{"id":2,"x":90,"y":0,"value":"Door"}],"links":[{"a":1,"b":2}]}})",
        nullptr));
    SGraphBox* root = AddBox("Root", 24, 64);
    SGraphBox* child = AddBox("Child", 160, 120);
    SGraphBox* hidden = AddBox("Hidden", 290, 120);
    SGraphBox* leaf = AddBox("Leaf", 160, 64);
    SGraphPlug* rootOut = root->AddPlug(SGraphPlug::kKindOutput, "out");
    // The order matters: child must come before hidden, whose link starts at child's output plug,
    // added one round earlier.
    for (SGraphBox* box : {child, hidden, leaf}) {
        SGraphPlug* in = box->AddPlug(SGraphPlug::kKindInput, "in");
        box->AddPlug(SGraphPlug::kKindOutput, "out");
        SGraphPlug* from = box == hidden ? child->GetSecondPlug() : rootOut;
        ASSERT_TRUE(from->Link(in, /*notify=*/false));
    }
    child->SetExpanded(false, /*subtree=*/false, /*arrange=*/false, /*record=*/false, nullptr);
    Board().SelectBox(root, false);
    view->Invalidate();
    PumpFor(500);

    std::vector<uint8_t> screen;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadXScreen(screen, width, height));
    // The screen may be larger than the view. These checks keep the loops below, which read the
    // top left kWidth by kHeight pixels, inside the buffer.
    ASSERT_GE(width, kWidth);
    ASSERT_GE(height, kHeight);
    SImage shot;
    ASSERT_TRUE(shot.Create(kWidth, kHeight, SImage::kKindOpaque));
    bool band = false, body = false, frame = false;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            // Rows are as long as the screen is wide, hence width here and not kWidth.
            const uint32_t color = RgbAt(screen, width, x, y);
            SetPixel(shot, x, y, 0xFF000000 | color);
            band = band || color == kBandColor;
            body = body || color == kBodyColor;
            frame = frame || color == kCurrentFrame;
        }
    SavePicture(shot, "graph-screen");
    EXPECT_TRUE(band);
    EXPECT_TRUE(body);
    EXPECT_TRUE(frame);
}

} // namespace
