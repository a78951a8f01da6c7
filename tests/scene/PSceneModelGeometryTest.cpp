/*
 * Checks the numbers the scene model derives from loaded items: scales, absolute positions,
 * rectangles, spot hits and path splines. Each test loads a small scene from JSON text and reaches
 * its items by index, so the indexes depend on the order in which the kinds and their entries are
 * loaded. The tests then change fields such as origins, camera values, the current grid or the
 * current path directly. Queries for scales and rectangles follow such a change at the next call,
 * while a changed path reaches the spline only through RebuildPath.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "SceneModelFixture.h"
#include "graphics/SSurface.h"

namespace {

using Item = PSceneModel::_PItem;

class ItemGeometry : public SceneModelFixture {
protected:
    void Load(const std::string& text) {
        SetScene(text);
        model.LoadItems(/*imagesOnly=*/false);
    }
    VEC2 Absolute(int index) { return model.items[index]->GetAbsolutePosition(); }
};

// Depth keys that give a percentage everywhere.
std::string FlatDepth(int percent) {
    // Two keys with the same percentage leave nothing to interpolate between y 0 and 4000. The
    // result is a bare member without enclosing braces, so the caller splices it into an object's
    // text and supplies the commas.
    const std::string a = std::to_string(percent);
    return R"("depths":[{"y":0,"a":)" + a + R"(},{"y":4000,"a":)" + a + "}]";
}

} // namespace

// A cell spans 16 scene units, so 100, 200 lies in column 100 / 16 = 6 and row 200 / 16 = 12. The
// cell's 200 percent multiplies the depth's 50 percent to 1.0. At x 90 the column is 5, which has
// no cell, and in grid 1 there is no cell either, so the depth scale stands alone.
TEST_F(ItemGeometry, TheCellUnderThePointScalesInTheCurrentGridOnly) {
    Load(R"({"objects":[{"uid":"O_HERO",)" + FlatDepth(50) +
         R"(,"grids":[{"cells":[{"col":6,"row":12,"scaleFactor":200}]}]}]})");
    Item* hero = model.items[0];
    EXPECT_FLOAT_EQ(model.GetScaleAt(hero, 100, 200, false), 1.0f);
    EXPECT_FLOAT_EQ(model.GetScaleAt(hero, 90, 200, false), 0.5f);
    hero->currentGrid = 1;
    EXPECT_FLOAT_EQ(model.GetScaleAt(hero, 100, 200, false), 0.5f);
}

// Each column has its own factor, so the scale tells which cell was hit. Column 0 holds 0 to 15
// and column -1 holds -15 to -1. An exact negative multiple belongs one cell lower than plain
// flooring would put it: -16 is in column -2, not -1.
TEST_F(ItemGeometry, NegativeCoordinatesFallInTheCellBelow) {
    Load(R"({"objects":[{"uid":"O_HERO","grids":[{"cells":[{"col":-2,"row":0,"scaleFactor":200},)"
         R"({"col":-1,"row":0,"scaleFactor":300},{"col":0,"row":0,"scaleFactor":400}]}]}]})");
    struct CASE {
        int x;
        float scale;
    };
    const CASE cases[] = {{-16, 2.0f}, {-15, 3.0f}, {-1, 3.0f}, {0, 4.0f}, {15, 4.0f}, {-17, 2.0f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(model.GetScaleAt(model.items[0], c.x, 5, false), c.scale);
    }
}

// The expected values follow zoom to the power of (parallax / 100 - 1). With zoom 2, a parallax of
// 50 gives 2 to the power -0.5, or 0.7071, and 100 cancels the zoom's share. With the last
// argument false the zoom is left out and the scale stays 1.
TEST_F(ItemGeometry, ParallaxWeighsTheCameraZoom) {
    Load(R"({"objects":[{"uid":"O_HERO"}]})");
    Item* hero = model.items[0];
    model.cameraZoom = 2.0f;
    struct CASE {
        int parallax;
        float scale;
    };
    const CASE cases[] = {{100, 1.0f}, {0, 0.5f}, {50, 0.70710677f}, {200, 2.0f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.parallax);
        hero->parallax = c.parallax;
        EXPECT_FLOAT_EQ(model.GetScaleAt(hero, 0, 0, true), c.scale);
        EXPECT_FLOAT_EQ(model.GetScaleAt(hero, 0, 0, false), 1.0f);
    }
}

// Absolute positions add up the whole chain. Item 5, DEEP, hangs on GLOW, then SIGN, then O_HERO,
// so its x is 1 + 7 + 10 + 100 = 118 and its y is 1 + 7 + 20 + 200 = 228. An item with an
// unresolved parent keeps its own coordinates as absolute ones.
TEST_F(ItemGeometry, ParentsAreObjectsLabelsAndBokehsByNameInAnyCase) {
    Load(
        R"({"objects":[{"uid":"O_HERO","x":100,"y":200},)"
        R"({"uid":"O_FRIEND","x":1,"y":2,"parent":"CURSOR"}],)"
        R"("labels":[{"name":"SIGN","x":10,"y":20,"parent":"o_hero"},)"
        R"({"name":"NOTE","x":5,"y":5,"parent":"cursor"},{"name":"ON_DOOR","x":3,"y":4,"parent":"EXIT"},)"
        R"({"name":"DEEP","x":1,"y":1,"parent":"GLOW"}],)"
        R"("doors":[{"name":"EXIT","x":500,"y":500}],)"
        R"("bokehs":[{"name":"GLOW","x":7,"y":7,"parent":"sign"}]})");
    EXPECT_EQ(model.items[1]->FindParent(), nullptr);
    EXPECT_EQ(Absolute(1), (VEC2{1, 2}));
    EXPECT_EQ(model.items[2]->FindParent(), model.items[0]);
    EXPECT_EQ(Absolute(2), (VEC2{110, 220}));
    EXPECT_EQ(model.items[3]->FindParent(), nullptr); // no item named "cursor"
    EXPECT_EQ(Absolute(4), (VEC2{3, 4}));             // doors are never parents
    EXPECT_EQ(Absolute(5), (VEC2{118, 228}));
    EXPECT_TRUE(model.items[5]->HasAncestor(model.items[0], 0));
    EXPECT_FALSE(model.items[5]->HasAncestor(model.items[3], 0));
    EXPECT_FALSE(model.items[5]->HasAncestor(model.items[5], 0));
    EXPECT_FALSE(model.items[5]->HasAncestor(nullptr, 0));
    // Only the item's own offset changes: its ancestors contribute 7 + 10 + 100 = 117, so x
    // becomes 83.
    model.items[5]->SetAbsolutePosition(200, 300);
    EXPECT_EQ(model.items[5]->x, 200 - 117);
    EXPECT_EQ(Absolute(5), (VEC2{200, 300}));
}

TEST_F(ItemGeometry, ACycleOfParentsEndsAfterThirtyTwoSteps) {
    Load(
        R"({"labels":[{"name":"A","x":1,"y":10,"parent":"B"}],)"
        R"("bokehs":[{"name":"B","x":2,"y":20,"parent":"A"},{"name":"C","x":4,"y":40,"parent":"C"}]})");
    // A's position plus 31 ancestors taken in turn: B, A, B ... ending on B's
    // parent chain cut at depth 32.
    EXPECT_EQ(Absolute(0), (VEC2{1 + 16 * 2 + 15 * 1, 10 + 16 * 20 + 15 * 10}));
    // C is not in the loop of A and B, so this search can end only through the depth limit.
    EXPECT_FALSE(model.items[0]->HasAncestor(model.items[2], 0));
    EXPECT_TRUE(model.items[0]->HasAncestor(model.items[1], 0));
    // The second argument is the depth already reached. At 31 one more parent may still be
    // compared; at 32 the search stops before looking, even though B is the direct parent.
    EXPECT_TRUE(model.items[0]->HasAncestor(model.items[1], 31));
    EXPECT_FALSE(model.items[0]->HasAncestor(model.items[1], 32));
    // An item that names itself adds nothing for itself when placed.
    model.items[2]->SetAbsolutePosition(50, 60);
    EXPECT_EQ(model.items[2]->x, 50);
    EXPECT_EQ(model.items[2]->y, 60);
}

// A shot is centred on its point and takes its height from the game's aspect: 400 / (1280 / 720) =
// 225, so its corner is 960 - 200 and 540 - 112. A wall's rectangle spans its two end points in
// whichever order they come, and the position passed in does not move it. A bokeh has no size here
// and gets 10 units on each side of its centre, 21 in all.
TEST_F(ItemGeometry, RectanglesByKind) {
    model.gameAspect = 1280.0f / 720.0f;
    Load(R"({"labels":[{"name":"L","x":10,"y":20,"width":30,"height":40}],)"
         R"("doors":[{"name":"D","x":-5,"y":6,"width":7,"height":8}],)"
         R"("shots":[{"name":"S","x":960,"y":540,"width":400}],)"
         R"("walls":[{"name":"W","x":100,"y":50,"x2":40,"y2":90}],)"
         R"("bokehs":[{"name":"B","x":0,"y":0}],)"
         R"("stills":[{"name":"T","x":5,"y":6,"width":32,"height":16}]})");
    const VEC2 elsewhere{1000, 1000};
    EXPECT_EQ(model.items[0]->GetRect(nullptr), (REC2{10, 20, 30, 40}));
    EXPECT_EQ(model.items[0]->GetRect(&elsewhere), (REC2{1000, 1000, 30, 40}));
    EXPECT_EQ(model.items[1]->GetRect(nullptr), (REC2{-5, 6, 7, 8}));
    EXPECT_EQ(model.items[2]->GetRect(nullptr), (REC2{760, 428, 400, 225}));
    EXPECT_EQ(model.items[3]->GetRect(nullptr), (REC2{40, 50, 60, 40}));
    EXPECT_EQ(model.items[3]->GetRect(&elsewhere), (REC2{40, 50, 60, 40}));
    EXPECT_EQ(model.items[4]->GetRect(nullptr), (REC2{-10, -10, 21, 21}));
    EXPECT_EQ(model.items[5]->GetRect(nullptr), (REC2{5, 6, 32, 16}));
    EXPECT_EQ(model.items[5]->GetBounds(), (REC2{5, 6, 32, 16}));
}

// The plain label scales by zoom times scene scale, 2 * 0.5 = 1, then shifts by cameraX and panY.
// The hud label leaves the zoom out and scales by 0.5 alone, and cameraViewX is added back for it.
TEST_F(ItemGeometry, RectanglesMapToTheViewByTheirCoordinates) {
    Load(R"({"labels":[{"name":"L","x":10,"y":20,"width":30,"height":40},)"
         R"({"name":"H","x":10,"y":20,"width":30,"height":40,"hud":true}]})");
    model.cameraZoom = 2.0f;
    model.sceneScale = 0.5f;
    model.cameraX = 4;
    model.cameraViewX = 1;
    model.panY = 3;
    EXPECT_EQ(model.items[0]->GetRect(nullptr), (REC2{6, 17, 30, 40}));
    EXPECT_EQ(model.items[1]->GetRect(nullptr), (REC2{5 + 1 - 4, 10 - 3, 15, 20}));
}

// The anchor is scaled along with the picture: 81 * 0.5 = 40.5 is cut to 40. Parallax 100 keeps
// the zoom out of the result.
TEST_F(ItemGeometry, AnObjectsRectangleIsItsScaledPictureAboutItsAnchor) {
    Load(R"({"objects":[{"uid":"O_HERO","x":300,"y":400,"parallax":100,)" + FlatDepth(50) + "}]})");
    Item* hero = model.items[0];
    ASSERT_NE(hero->surface, nullptr);
    hero->originX = 40;
    hero->originY = 81;
    const REC2 rect = hero->GetRect(nullptr);
    EXPECT_EQ(rect,
              (REC2{300 - 20, 400 - 40, hero->surface->width / 2, hero->surface->height / 2}));
}

// The trim starts exactly at the origin, so relative to the anchor it covers 0 to 20 across and 0
// to 10 down. A turn of 90 degrees maps x, y to -y, x, which gives -10 to 0 across and 0 to 20
// down. Moving the origin to 17 shifts the unturned box 10 to the left.
TEST_F(ItemGeometry, RotatedBoundsHoldTheTurnedTrim) {
    Load(R"({"objects":[{"uid":"O_HERO","x":300,"y":400,"parallax":100,"angle":90}]})");
    Item* hero = model.items[0];
    hero->originX = 7;
    hero->originY = 9;
    hero->frameTrim = {7, 9, 20, 10};
    EXPECT_EQ(hero->GetBounds(), (REC2{290, 400, 10, 20}));
    hero->angle = 0;
    EXPECT_EQ(hero->GetBounds(), (REC2{300, 400, 20, 10}));
    hero->originX = 17;
    EXPECT_EQ(hero->GetBounds(), (REC2{290, 400, 20, 10}));
}

// The reach is 11 / scale cut to a whole number of scene units, and the distance must stay below
// it. At scale 2 that is 5.5 cut to 5, so 4 is found but 5 is not, although 5 units are only 10
// view pixels.
TEST_F(ItemGeometry, SpotsAreFoundWithinElevenViewPixels) {
    Load(
        R"({"objects":[{"uid":"O_HERO","paths":[{"spots":[{"x":100,"y":100},{"x":101,"y":100}]}]}]})");
    Item* hero = model.items[0];
    struct CASE {
        float scale;
        int dx;
        bool found;
    };
    const CASE cases[] = {{0.5f, 21, true},   {0.5f, -21, true}, {0.5f, 22, false},
                          {0.5f, -22, false}, {2.0f, 4, true},   {2.0f, 5, false},
                          {1.0f, 10, true},   {1.0f, 11, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.dx));
        model.sceneScale = c.scale;
        EXPECT_EQ(hero->FindSpotAt(100, 100 + c.dx) != nullptr, c.found);
    }
    model.sceneScale = 1.0f;
    // The first in path order wins.
    EXPECT_EQ(hero->FindSpotAt(101, 100), hero->paths[0][0]);
    hero->currentPath = 1;
    EXPECT_EQ(hero->FindSpotAt(100, 100), nullptr);
}

// Each control point's z carries the speed: a spot without one keeps the speed of the spot before
// it, starting from the path's own. A negative path speed counts as 0. The order is the spline
// value plus 2, so a path without that value gets order 2.
TEST_F(ItemGeometry, PathSplinesCarryTheSpeedsInForce) {
    Load(R"({"objects":[{"uid":"O_HERO","paths":[{"speed":20,"spots":[{"x":0,"y":0},)"
         R"({"x":10,"y":0,"speed":30},{"x":20,"y":0},{"x":30,"y":0},{"x":40,"y":0,"speed":10}]},)"
         R"({"speed":-5,"spline":1,"spots":[{"x":0,"y":0},{"x":0,"y":10},{"x":0,"y":20}]},)"
         R"({"spline":2147483647,"spots":[{"x":0,"y":0},{"x":5,"y":5}]}]}]})");
    Item* hero = model.items[0];
    hero->RebuildPath();
    ASSERT_EQ(hero->pathSpline.controlPoints.GetCount(), 5);
    EXPECT_EQ(hero->pathSpline.order, 2);
    const float speeds[] = {20, 30, 30, 30, 10};
    for (int i = 0; i < 5; i++)
        EXPECT_FLOAT_EQ(hero->pathSpline.controlPoints[i].z, speeds[i]) << i;
    hero->currentPath = 1;
    hero->RebuildPath();
    EXPECT_EQ(hero->pathSpline.order, 3);
    ASSERT_EQ(hero->pathSpline.controlPoints.GetCount(), 3);
    EXPECT_FLOAT_EQ(hero->pathSpline.controlPoints[0].z, 0.0f);
    // An order the spots cannot fill leaves the spline empty.
    hero->currentPath = 2;
    // The three points built for path 1 must not survive here, nor for path 3, which does not
    // exist.
    hero->RebuildPath();
    EXPECT_EQ(hero->pathSpline.controlPoints.GetCount(), 0);
    hero->currentPath = 3;
    hero->RebuildPath();
    EXPECT_EQ(hero->pathSpline.controlPoints.GetCount(), 0);
}
