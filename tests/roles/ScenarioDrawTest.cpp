/*
 * Draws a fixed scenario off screen and checks the marks on its boxes by sampling pixels. SetUp
 * joins the cell, the view and the GPU target, then loads the scenario; each test draws one
 * picture and works out from the box and plug rectangles where to look. Colours are matched with a
 * tolerance and mostly by counting pixels in small areas, so smoothed edges do not matter. Box(n)
 * follows the order of the JSON text: 1 is #a, 2 the "or" box, 4 is #b, 5 and 6 the sequence pair.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ScenarioFixture.h"
#include "graphics/Pictures.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"
#include "roles/PBoxPuzzle.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
constexpr uint32_t kHatch = 0x0020E0;
constexpr uint32_t kOrange = 0x0080FF;
constexpr uint32_t kLight = 0xE0E0E0;

// Compares the three low bytes one by one and ignores the top byte. A difference of 16 still
// passes: 0xD0 matches 0xE0, 0xCF does not.
bool Near(uint32_t pixel, uint32_t color) {
    constexpr int kTolerance = 16;
    for (int shift : {0, 8, 16})
        if (std::abs(int(pixel >> shift & 0xFF) - int(color >> shift & 0xFF)) > kTolerance)
            return false;
    return true;
}

int CountNear(const SImage& image, const REC2& rect, uint32_t color) {
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.h; y++)
        for (int x = rect.x; x < rect.x + rect.w; x++)
            count += Near(PixelAt(image, x, y), color);
    return count;
}

// start -> #a (scripts, comment, resolved) -> or(in 0), or(out 2) -> end; #b alone,
// resolved and lost; a sequence pair alone.
constexpr const char* kScenario = R"({"boxes":[
    {"type":257,"id":1,"x":20,"y":30,"plugs":[{"id":2,"type":3,"trgs":[4]}]},
    {"type":256,"id":3,"name":"#a","x":120,"y":30,"enter":"quit","exit":"quit","comment":"note",
     "resolved":true,"plugs":[{"id":4,"type":2},{"id":5,"type":3,"trgs":[7]}]},
    {"type":261,"id":6,"x":240,"y":30,"plugs":[{"id":7,"type":2},{"id":8,"type":2},
     {"id":9,"type":3,"trgs":[12]},{"id":10,"type":3},{"id":13,"type":3}]},
    {"type":260,"id":11,"x":380,"y":30,"plugs":[{"id":12,"type":2}]},
    {"type":256,"id":14,"name":"#b","x":120,"y":170,"resolved":true,"lost":true,
     "plugs":[{"id":15,"type":2},{"id":16,"type":3}]},
    {"type":258,"id":17,"name":"#s","x":240,"y":170,"plugs":[{"id":18,"type":2},{"id":19,"type":3}]},
    {"type":262,"id":20,"name":"#s","x":360,"y":170,"plugs":[{"id":21,"type":2},{"id":22,"type":3}]}]})";

} // namespace

class ScenarioDrawTest : public ScenarioFixture {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can rely on a ready
    // target and a loaded board.
    void SetUp() override {
        cell.laidOutSize = VEC2{kWidth, kHeight};
        view.cell = &cell;
        ASSERT_TRUE(gpu.InitOffscreen(kWidth, kHeight));
        ASSERT_TRUE(LoadBoard(kScenario));
    }
    // The view is inherited and outlives the cell, a member of this class that is destroyed first.
    // Without this reset it would be left pointing to a dead cell.
    void TearDown() override { view.cell = nullptr; }
    std::unique_ptr<SImage> Draw() { return DrawBoardPicture(gpu, view, "scenario-boxes"); }
    // The 3-pixel frame around the box's whole rectangle.
    static int CountHatch(const SImage& image, const PBox& box) {
        const REC2& r = box.nodeRect;
        // The top and bottom strips are w + 6 wide and take in the corners; the left one is only h
        // tall, so no pixel is counted twice.
        return CountNear(image, REC2{r.x - 3, r.y - 3, r.w + 6, 3}, kHatch) +
               CountNear(image, REC2{r.x - 3, r.y + r.h, r.w + 6, 3}, kHatch) +
               CountNear(image, REC2{r.x - 3, r.y, 3, r.h}, kHatch);
    }
    // Plug rectangles are relative to the body of their box, so the body's corner is added to get
    // picture coordinates.
    static REC2 PlugSquare(const PBox& box, int index) {
        const REC2& p = box.GetPlug(index)->rect;
        return REC2{box.bodyRect.x + p.x, box.bodyRect.y + p.y, p.w, p.h};
    }

    SGuiCell cell{nullptr, nullptr, nullptr};
    SGpu gpu;
};

TEST_F(ScenarioDrawTest, MarksScriptsCommentsAndUnlinkedBoxes) {
    auto* a = dynamic_cast<PBoxPuzzle*>(Box(1));
    ASSERT_NE(a, nullptr);
    // A count of 0 is drawn while the initial -1 is not, which is why #b shows no orange in the
    // last check. It must be set before Draw.
    a->successCount = 0;
    auto image = Draw();
    PBox* b = Box(4);
    // #b and the sequence start have no links and get the hatched frame; #a and the start box are
    // linked and must show none of it.
    EXPECT_GT(CountHatch(*image, *b), 6);
    EXPECT_GT(CountHatch(*image, *Box(5)), 6);
    EXPECT_EQ(CountHatch(*image, *a), 0);
    EXPECT_EQ(CountHatch(*image, *Box(0)), 0);

    // Filled plug squares for the scripts of #a, plain ones for #b.
    for (int plug : {0, 1}) {
        SCOPED_TRACE(plug);
        REC2 square = PlugSquare(*a, plug);
        EXPECT_TRUE(Near(PixelAt(*image, square.x + square.w / 2, square.y + square.h / 2), kLight));
        REC2 empty = PlugSquare(*b, plug);
        EXPECT_FALSE(Near(PixelAt(*image, empty.x + empty.w / 2, empty.y + empty.h / 2), kLight));
    }

    const REC2& body = a->bodyRect;
    int cx = body.x + body.w / 2, bottom = body.y + body.h;
    // #a has a comment, drawn as a light mark at the middle of the body, just above its lower
    // edge.
    EXPECT_TRUE(Near(PixelAt(*image, cx, bottom - 4), kLight));
    // The check mark below #a; the lost cross with its ring below #b.
    EXPECT_GT(CountNear(*image, REC2{cx, bottom + 4, 6, 6}, kLight), 3);
    // This strip left of the centre tells the two marks apart: the check mark leaves it empty,
    // while the lost mark of #b reaches into it.
    EXPECT_EQ(CountNear(*image, REC2{cx - 4, bottom + 5, 3, 5}, kLight), 0);
    const REC2& lostBody = b->bodyRect;
    int lx = lostBody.x + lostBody.w / 2, lb = lostBody.y + lostBody.h;
    EXPECT_GT(CountNear(*image, REC2{lx, lb + 4, 6, 6}, kLight), 3);
    EXPECT_GT(CountNear(*image, REC2{lx - 4, lb + 5, 3, 5}, kLight), 0);
    // The orange count left of the title strip.
    EXPECT_GT(CountNear(*image, REC2{body.x - 10, body.y - 16, 10, 16}, kOrange), 3);
    EXPECT_EQ(CountNear(*image, REC2{lostBody.x - 10, lostBody.y - 16, 10, 16}, kOrange), 0);
}

TEST_F(ScenarioDrawTest, SequenceBandsAndOrLines) {
    auto image = Draw();
    PBox* start = Box(5);
    PBox* end = Box(6);
    int midStart = start->bodyRect.y + start->bodyRect.h / 2;
    // The band in the title colour lies at the left edge of a sequence start and at the right edge
    // of a sequence end, so the opposite edge is tested for its absence.
    EXPECT_TRUE(Near(PixelAt(*image, start->bodyRect.x + 5, midStart), start->titleColor));
    EXPECT_FALSE(Near(PixelAt(*image, start->bodyRect.x + start->bodyRect.w - 5, midStart),
                      start->titleColor));
    int midEnd = end->bodyRect.y + end->bodyRect.h / 2;
    EXPECT_TRUE(Near(PixelAt(*image, end->bodyRect.x + end->bodyRect.w - 5, midEnd), end->titleColor));
    EXPECT_FALSE(Near(PixelAt(*image, end->bodyRect.x + 5, midEnd), end->titleColor));

    PBox* either = Box(2);
    // Input 0 is joined to output 2 and input 1 to output 3 by lines across the body.
    for (auto [in, out] : {std::pair{0, 2}, std::pair{1, 3}}) {
        SCOPED_TRACE(in);
        REC2 from = PlugSquare(*either, in);
        REC2 to = PlugSquare(*either, out);
        int y = from.y + from.h / 2;
        // Scans one pixel row level with the input's centre, leaving one pixel free beside each
        // plug square. With from.x 100, from.w 8 and to.x 160 it starts at 109 and is 50 wide, so
        // it ends at 158.
        int dashes = CountNear(*image, REC2{from.x + from.w + 1, y, to.x - from.x - from.w - 2, 1},
                               either->titleColor);
        int gaps = CountNear(*image, REC2{from.x + from.w + 1, y, to.x - from.x - from.w - 2, 1},
                             either->bodyColor);
        EXPECT_GT(dashes, 4);
        // Line and body colour must both occur in the same row, so a solid line fails as well as a
        // missing one.
        EXPECT_GT(gaps, 0);
    }
}
