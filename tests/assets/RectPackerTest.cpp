/*
 * Packs sets of rectangles into bins under a side limit and checks the layout. RectSet owns the
 * rectangles and lends their pointers to the packer, which writes position, sides and turn back
 * into them. PackRects is tested on whole sets that may need several bins, PackRectsInBin on a
 * single bin with its placed and unplaced lists. ExpectValidPacking holds the rules that a
 * finished set of bins must meet, whatever order the packer chose.
 */
#include "assets/RectPacker.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

#include "assets/RECT_PACK.h"
#include "core/geometry/RECT_XYWHR.h"

namespace {

// Rectangles the test owns, and the pointers the packer takes.
struct RectSet {
    // A deque keeps its elements in place when it grows at the end, so the pointers handed out by
    // Add stay good; a vector would move them.
    std::deque<RECT_XYWHR> rects;
    std::vector<RECT_XYWHR*> pointers;

    RECT_XYWHR* Add(int w, int h) {
        RECT_XYWHR& rect = rects.emplace_back();
        rect.w = w;
        rect.h = h;
        rect.index = int(rects.size()) - 1;
        pointers.push_back(&rect);
        return &rect;
    }
};

using Bins = std::vector<std::unique_ptr<RECT_PACK>>;

// The comparisons are strict, so rectangles that only touch do not overlap: with a at x 0 and 10
// wide and b at x 10, 10 < 10 is false.
bool Overlap(const RECT_XYWHR* a, const RECT_XYWHR* b) {
    return a->x < b->x + b->w && b->x < a->x + a->w && a->y < b->y + b->h && b->y < a->y + a->h;
}

// Every rectangle once, inside its bin's extent and the limit, none overlapping.
void ExpectValidPacking(const RectSet& set, const Bins& bins, int maxSide) {
    // Shared by all bins, so a rectangle placed twice is caught even when its two places are in
    // different bins.
    std::set<const RECT_XYWHR*> seen;
    for (const std::unique_ptr<RECT_PACK>& bin : bins) {
        EXPECT_LE(bin->w, maxSide);
        EXPECT_LE(bin->h, maxSide);
        for (size_t i = 0; i < bin->rects.size(); i++) {
            const RECT_XYWHR* a = bin->rects[i];
            EXPECT_TRUE(seen.insert(a).second) << "rectangle " << a->index << " twice";
            EXPECT_GE(a->x, 0);
            EXPECT_GE(a->y, 0);
            EXPECT_LE(a->x + a->w, bin->w);
            EXPECT_LE(a->y + a->h, bin->h);
            for (size_t j = 0; j < i; j++) {
                // Rectangles without area are left out, as Overlap would report a 0 x 0 at (5, 5)
                // inside a 30 x 30 at the origin although it covers nothing.
                if (a->w > 0 && a->h > 0 && bin->rects[j]->w > 0 && bin->rects[j]->h > 0) {
                    EXPECT_FALSE(Overlap(a, bin->rects[j]))
                        << "rectangles " << a->index << " and " << bin->rects[j]->index;
                }
            }
        }
    }
    // Duplicates were ruled out above, so equal counts mean that none is missing.
    EXPECT_EQ(seen.size(), set.rects.size());
}

} // namespace

TEST(PackRects, PlacesBinsAsTheExamplesSay) {
    struct CASE {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        int maxSide;
        std::vector<std::pair<int, int>> extents;
    };
    // The extents are listed in the order of the bins. An empty set succeeds with no bin, while a
    // set of only 0 x 0 rectangles still gets one.
    const CASE cases[] = {
        {"one 100 x 50", {{100, 50}}, 2048, {{100, 50}}},
        {"two that need the whole square", {{256, 256}, {256, 256}}, 256, {{256, 256}, {256, 256}}},
        {"nothing to pack", {}, 64, {}},
        {"all 0 x 0: one bin of no extent", {{0, 0}, {0, 0}}, 64, {{0, 0}}},
        {"0 x 0 among others", {{0, 0}, {30, 30}, {0, 0}}, 64, {{30, 30}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RectSet set;
        for (auto [w, h] : c.sizes)
            set.Add(w, h);
        Bins bins;
        // The 7 is an arbitrary tag that must reach every bin made by the call.
        ASSERT_TRUE(PackRects(set.pointers, c.maxSide, bins, 7));
        ASSERT_EQ(bins.size(), c.extents.size());
        for (size_t i = 0; i < bins.size(); i++) {
            EXPECT_EQ(bins[i]->w, c.extents[i].first);
            EXPECT_EQ(bins[i]->h, c.extents[i].second);
            EXPECT_EQ(bins[i]->tag, 7u);
        }
        ExpectValidPacking(set, bins, c.maxSide);
    }
}

TEST(PackRects, ARectangleAtItsOwnPlaceIsNotTurned) {
    RectSet set;
    RECT_XYWHR* rect = set.Add(100, 50);
    Bins bins;
    ASSERT_TRUE(PackRects(set.pointers, 2048, bins, 0));
    EXPECT_EQ(rect->x, 0);
    EXPECT_EQ(rect->y, 0);
    EXPECT_FALSE(rect->rotated);
}

TEST(PackRects, RefusesSidesAboveTheLimitOrNegativeAndChangesNothing) {
    // Each pair breaks the range 0 to 64 with one side only: 64 x 65 fails by its height, since 64
    // itself is allowed.
    for (auto [w, h] : {std::pair{64, 65}, {65, 1}, {-1, 5}, {5, -3}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        RectSet set;
        set.Add(10, 10);
        set.Add(w, h);
        Bins bins;
        // A bin already in the list shows that a refusal neither adds to it nor clears it.
        bins.push_back(std::make_unique<RECT_PACK>());
        EXPECT_FALSE(PackRects(set.pointers, 64, bins, 0));
        EXPECT_EQ(bins.size(), 1u);
        EXPECT_EQ(set.rects[0].x, 0);
        EXPECT_EQ(set.rects[0].w, 10);
    }
}

TEST(PackRects, ATallRectangleInAWideSpaceIsTurned) {
    // 200 x 200 first: the 10 x 200 strip beside it is where the second fits.
    RectSet set;
    set.Add(200, 200);
    RECT_XYWHR* strip = set.Add(200, 10);
    Bins bins;
    ASSERT_TRUE(PackRects(set.pointers, 210, bins, 0));
    ASSERT_EQ(bins.size(), 1u);
    ExpectValidPacking(set, bins, 210);
    // Turning swaps the sides and keeps the area: 200 x 10 and 10 x 200 both give 2000.
    EXPECT_EQ(strip->w * strip->h, 2000);
}

TEST(PackRects, OnEqualSquaresTheLaterOrderPlacesAndTurns) {
    // Every order fits both into 200 x 200; the last, by height, puts the strip
    // first, and the 200 x 190 then fills the rest turned.
    RectSet set;
    RECT_XYWHR* block = set.Add(200, 190);
    RECT_XYWHR* strip = set.Add(10, 200);
    Bins bins;
    ASSERT_TRUE(PackRects(set.pointers, 200, bins, 0));
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_FALSE(strip->rotated);
    EXPECT_EQ(strip->x, 0);
    EXPECT_EQ(strip->y, 0);
    // After a turn, w and h hold the sides as placed, so 200 x 190 reads 190 x 200. It starts
    // where the strip ends, and 10 + 190 fills the 200.
    EXPECT_TRUE(block->rotated);
    EXPECT_EQ(block->w, 190);
    EXPECT_EQ(block->h, 200);
    EXPECT_EQ(block->x, 10);
    EXPECT_EQ(block->y, 0);
    ExpectValidPacking(set, bins, 200);
}

TEST(PackRects, TooMuchForOneBinGoesOnToTheNext) {
    // No order holds all three 150 x 150 in 256 x 256: one bin takes what
    // fits, the rest follow.
    RectSet set;
    for (int i = 0; i < 3; i++)
        set.Add(150, 150);
    Bins bins;
    ASSERT_TRUE(PackRects(set.pointers, 256, bins, 0));
    // Two squares side by side or stacked need 300, more than 256, so each gets a bin of its own.
    EXPECT_EQ(bins.size(), 3u);
    ExpectValidPacking(set, bins, 256);
}

TEST(PackRects, RandomSetsPackWithoutOverlapInsideTheLimit) {
    // The fixed seed gives the same numbers in each run, so a failing round can be repeated.
    std::mt19937 random(35);
    for (int round = 0; round < 60; round++) {
        SCOPED_TRACE(round);
        // The limit cycles through 64, 128, 256 and 512.
        int maxSide = 64 << (round % 4);
        RectSet set;
        int count = 1 + int(random() % 60);
        for (int i = 0; i < count; i++) {
            // About one rectangle in ten is 0 x 0. The others have sides from 1 up to the limit
            // itself, so PackRects has no reason to refuse a set.
            bool empty = random() % 10 == 0;
            set.Add(empty ? 0 : 1 + int(random() % maxSide),
                    empty ? 0 : 1 + int(random() % maxSide));
        }
        Bins bins;
        ASSERT_TRUE(PackRects(set.pointers, maxSide, bins, 0));
        ExpectValidPacking(set, bins, maxSide);
    }
}

TEST(PackRectsInBin, ManySmallRectanglesShrinkTheSquare) {
    RectSet set;
    for (int i = 0; i < 16; i++)
        set.Add(16, 16);
    std::vector<RECT_XYWHR*> placed, unplaced;
    PACK_EXTENT extent = PackRectsInBin(set.pointers, 2048, placed, unplaced);
    EXPECT_EQ(placed.size(), 16u);
    EXPECT_TRUE(unplaced.empty());
    // Sixteen squares of 256 pixels cover 4096, exactly 64 x 64 in four rows of four, far below
    // the limit of 2048.
    EXPECT_EQ(extent.w, 64);
    EXPECT_EQ(extent.h, 64);
}

TEST(PackRectsInBin, TheLeftoversAreNotTurned) {
    RectSet set;
    for (int i = 0; i < 3; i++)
        set.Add(40, 30);
    std::vector<RECT_XYWHR*> placed, unplaced;
    PackRectsInBin(set.pointers, 64, placed, unplaced);
    // Two stacked take 40 x 60 of the 64 x 64, leaving strips of 24 and 4, too narrow for a side
    // of 30.
    EXPECT_EQ(placed.size(), 2u);
    ASSERT_EQ(unplaced.size(), 1u);
    // A leftover has to come back with its flag clear, or a turn from a failed try would go with
    // it into the next packing.
    EXPECT_FALSE(unplaced[0]->rotated);
}
