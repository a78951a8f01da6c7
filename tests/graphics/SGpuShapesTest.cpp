#include <gtest/gtest.h>

#include <numbers>

#include "GpuColors.h"
#include "Pictures.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"

namespace {

// Shapes drawn off-screen; Read takes the picture back.
class SGpuShapesTest : public OffscreenFrame<100, 100> {
protected:
    void Read(const char* picture) {
        m_image = ReadAll(m_gpu);
        SavePicture(*m_image, picture);
    }
    uint32_t At(int x, int y) const { return PixelAt(*m_image, x, y); }
    int Alpha(int x, int y) const { return int(At(x, y) >> 24); }
    // Mostly covered: slanted and round edges cover pixels in part.
    bool Inked(int x, int y) const { return Alpha(x, y) > 128; }
    int Covered(int x, int y, int w, int h) const { return CountCovered(*m_image, x, y, w, h); }
    // Pixels of alpha 255 in the rectangle.
    int Opaque(int x, int y, int w, int h) const {
        int opaque = 0;
        for (int row = y; row < y + h; row++)
            for (int column = x; column < x + w; column++)
                opaque += Alpha(column, row) == 255;
        return opaque;
    }

    std::unique_ptr<SImage> m_image;
};

TEST_F(SGpuShapesTest, OnePixelLinesCoverTheirPixelsExactly) {
    m_gpu.DrawLine(10, 10, 20, 10, kBlack, 1);
    m_gpu.DrawLinePoints({30, 10}, {30, 25}, kBlack, 1);
    Read("line");
    EXPECT_EQ(Opaque(10, 10, 11, 1), 11);
    EXPECT_EQ(At(15, 10), kOpaqueBlack);
    EXPECT_EQ(Covered(0, 0, 100, 100), 11 + 16);
    EXPECT_EQ(Opaque(30, 10, 1, 16), 16);
}

TEST_F(SGpuShapesTest, RectangleOutlineRunsThroughPixelCentresOnlyAtWidthOne) {
    m_gpu.DrawRect({10, 10, 5, 5}, kBlack, 1);
    m_gpu.DrawRect({50, 10, 5, 5}, kBlack, 2);
    Read("rect");
    // Width 1: (10.5, 10.5) to (14.5, 14.5), the 16 edge pixels of 10..14.
    EXPECT_EQ(Covered(5, 5, 20, 20), 16);
    EXPECT_EQ(Opaque(10, 10, 5, 5), 16);
    EXPECT_EQ(Covered(11, 11, 3, 3), 0);
    // Width 2: (50, 50) to (55, 55) stroked both ways, pixels 49..55.
    EXPECT_EQ(Opaque(49, 9, 7, 7), 7 * 7 - 3 * 3);
    EXPECT_EQ(Covered(51, 11, 3, 3), 0);
    EXPECT_EQ(Covered(45, 5, 15, 15), 40);
}

TEST_F(SGpuShapesTest, DashedLinesAreRoundDotsAndDottedLinesAreDashes) {
    m_gpu.DrawDashedLine(10, 10, 90, 10, kBlack, 4);
    m_gpu.DrawDottedLine(10, 30, 90, 30, kBlack, 2);
    m_gpu.DrawDashedRect({10, 50, 40, 30}, kBlack, 2);
    m_gpu.DrawDottedRect({55, 50, 40, 30}, kBlack, 1);
    Read("dashes");
    // Dots 4 wide every 8 pixels, centred on x + 0.5: round, so their corners
    // stay open.
    EXPECT_EQ(Alpha(10, 10), 255);
    EXPECT_EQ(Alpha(18, 10), 255);
    EXPECT_EQ(Alpha(14, 10), 0);
    EXPECT_EQ(Alpha(8, 8), 0);
    // Dashes of 3 widths with round ends of half a width, gaps of 5: period 16.
    EXPECT_EQ(Opaque(10, 30, 6, 1), 6);
    EXPECT_EQ(Covered(19, 29, 2, 3), 0);
    EXPECT_EQ(Alpha(26, 30), 255);
    // Rectangles: four lines each, through the edge pixels.
    EXPECT_EQ(Alpha(10, 50), 255);
    EXPECT_EQ(Alpha(14, 79), 255);
    EXPECT_EQ(Covered(12, 52, 36, 26), 0);
    EXPECT_TRUE(Inked(55, 50));
    EXPECT_EQ(Covered(57, 52, 36, 26), 0);
}

TEST_F(SGpuShapesTest, TrianglesFillOnlyWhenTurningTheRightWay) {
    m_gpu.FillTriangle(0, 0, 0, 10, 10, 0, kBlack);
    Read("triangle-skipped");
    EXPECT_EQ(Covered(0, 0, 100, 100), 0);
    m_gpu.FillTriangle(10, 0, 0, 10, 0, 0, kBlack);
    Read("triangle");
    EXPECT_EQ(Alpha(2, 2), 255);
    EXPECT_EQ(Alpha(8, 8), 0);
    EXPECT_GT(Covered(0, 0, 10, 10), 45);
}

TEST_F(SGpuShapesTest, PolygonsSitOnIntegerPositions) {
    const VEC2 square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    m_gpu.FillPolygon(square, 4, kBlack);
    m_gpu.FillPolygon(square, 1, kBlack);
    m_gpu.FillPolygon(nullptr, 4, kBlack);
    // A polygon crossing itself leaves the doubly covered part empty.
    const VEC2 overlapping[] = {{20, 20}, {40, 20}, {40, 40}, {30, 40},
                                {30, 30}, {50, 30}, {50, 50}, {20, 50}};
    m_gpu.FillPolygon(overlapping, 8, kBlack);
    Read("polygon");
    EXPECT_EQ(Opaque(2, 2, 4, 4), 16);
    EXPECT_EQ(Covered(0, 0, 10, 10), 16);
    EXPECT_EQ(Alpha(25, 25), 255);
    EXPECT_EQ(Alpha(35, 35), 0);
}

TEST_F(SGpuShapesTest, ArrowHeadsPointDownAtZeroAndRightAtAQuarterTurn) {
    m_gpu.FillArrowHead(20, 30, 10, 0, kBlack);
    m_gpu.FillArrowHead(70, 30, 10, std::numbers::pi_v<float> / 2, kBlack);
    Read("arrows");
    // Down: the tip (20, 30) below the corners (16, 21) and (24, 21).
    EXPECT_EQ(Alpha(20, 24), 255);
    EXPECT_EQ(Covered(0, 31, 40, 10), 0);
    EXPECT_EQ(Covered(0, 0, 40, 20), 0);
    EXPECT_EQ(Covered(12, 20, 3, 10), 0);
    // Right: the tip (70, 30) right of the corners (61, 26) and (61, 34).
    EXPECT_EQ(Alpha(66, 30), 255);
    EXPECT_EQ(Covered(71, 20, 20, 20), 0);
    EXPECT_EQ(Covered(50, 20, 10, 20), 0);
}

TEST_F(SGpuShapesTest, HatchingStaysInsideItsRectangle) {
    const REC2 hatch{10, 10, 20, 10};
    m_gpu.FillHatch(&hatch, kBlack);
    m_gpu.FillHatch(nullptr, kBlack);
    Read("hatch");
    int inside = Covered(10, 10, 20, 10);
    EXPECT_EQ(Covered(0, 0, 100, 100), inside);
    // Lines from (10, 18) to (18, 10) and onwards, every 8 pixels along the edges.
    EXPECT_TRUE(Inked(14, 14));
    EXPECT_TRUE(Inked(22, 14));
    EXPECT_EQ(Alpha(10, 10), 0);
    EXPECT_EQ(Alpha(18, 14), 0);
}

TEST_F(SGpuShapesTest, SplineRunsFromTheFirstToTheLastPointThroughTheKnot) {
    const VEC2 points[] = {{10, 50}, {30, 10}, {50, 90}, {70, 50}};
    m_gpu.DrawSpline(points, kBlack, 1);
    Read("spline");
    EXPECT_TRUE(Inked(10, 50));
    EXPECT_TRUE(Inked(70, 50));
    // The middle knot: halfway between the inner points, (40, 50).
    EXPECT_GT(Covered(39, 49, 3, 3), 0);
    EXPECT_EQ(Covered(0, 0, 100, 5), 0);
    EXPECT_EQ(Covered(75, 0, 25, 100), 0);
}

TEST_F(SGpuShapesTest, OutlinesOfTrianglesDiamondsCrossesAndRoundedRectangles) {
    const VEC2 triangle[] = {{10, 10}, {30, 10}, {10, 30}};
    m_gpu.DrawTriangle(triangle, kBlack, 1);
    m_gpu.DrawDiamond({60, 20}, 10, kBlack, 1);
    m_gpu.DrawCross({10, 50, 20, 20}, kBlack, 1);
    m_gpu.DrawRoundRect({50, 50, 40, 30}, 8, 8, kBlack, 1);
    m_gpu.FillRoundRect({55, 85, 30, 10}, 4, 4, kBlack);
    Read("outlines");
    EXPECT_TRUE(Inked(20, 10));
    EXPECT_TRUE(Inked(10, 20));
    EXPECT_EQ(Covered(13, 13, 3, 3), 0);
    EXPECT_TRUE(Inked(50, 20));
    EXPECT_TRUE(Inked(60, 10));
    EXPECT_EQ(Covered(58, 18, 5, 5), 0);
    EXPECT_TRUE(Inked(20, 60));
    EXPECT_TRUE(Inked(10, 50));
    EXPECT_TRUE(Inked(30, 50));
    // Rounded corners leave the corner pixels empty.
    EXPECT_TRUE(Inked(70, 50));
    EXPECT_EQ(Alpha(50, 50), 0);
    EXPECT_EQ(Alpha(55, 85), 0);
    EXPECT_TRUE(Inked(70, 90));
}

} // namespace

TEST_F(SGpuShapesTest, EllipseOutlinesRingTheCentrePixel) {
    m_gpu.DrawEllipse({30, 30}, 5, 5, kBlack, 2);
    m_gpu.DrawEllipse({70, 30}, 12, 6, kBlack, 1);
    Read("ellipses");
    // The ring, both sides of the centre, and nothing inside or outside it.
    for (VEC2 on : {VEC2{25, 30}, VEC2{35, 30}, VEC2{30, 25}, VEC2{30, 35}})
        EXPECT_TRUE(Inked(on.x, on.y)) << on.x << "," << on.y;
    EXPECT_EQ(Covered(29, 29, 3, 3), 0);
    EXPECT_EQ(Covered(18, 18, 3, 3), 0);
    // Wider than high.
    EXPECT_TRUE(Inked(58, 30));
    EXPECT_TRUE(Inked(70, 24));
    EXPECT_EQ(Covered(70, 14, 3, 3), 0);
}
