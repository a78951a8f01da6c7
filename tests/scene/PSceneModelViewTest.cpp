/*
 * Checks the view arithmetic of the scene model: overview, zoom, camera, pan and scroll position,
 * and then item lookups, clearing and layer flags. The view tests put sizes and ratios straight
 * into the model's fields, call the method that derives the rest, and compare whole numbers worked
 * out by hand. Derived fields go stale when an input changes, so UpdateViewGeometry has to run
 * after a size or camera ratio is set. The recording host stands for the window: it supplies the
 * view size and keeps the content size, scroll position and number of scroll writes. The later
 * tests fill the model from JSON text instead.
 */
#include <gtest/gtest.h>

#include "SceneModelFixture.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"

namespace {

// A view of 800 x 600 over a scene and a game of the given sizes, at rest.
class ViewState : public testing::Test {
protected:
    // Sets every input before the one call that derives the geometry from them. A game height of 0
    // gives an aspect of 1 instead of a division by zero.
    void Size(int sceneW, int sceneH, int gameW, int gameH) {
        host.viewSize = {800, 600};
        model.sceneWidth = sceneW;
        model.sceneHeight = sceneH;
        model.gameWidth = gameW;
        model.gameHeight = gameH;
        model.gameAspect = gameH ? float(gameW) / float(gameH) : 1.0f;
        model.UpdateViewGeometry();
    }

    // Declared before the model, which takes its address; members are destroyed in reverse order,
    // so the host outlives the model.
    RecordingSceneHost host;
    PSceneModel model{&host};
};

} // namespace

// The overview is 100 high, so its width is 100 x 1920 / 1080, cut to 177, and half of that, 88,
// is taken off the view's middle at 400. The panel adds a margin of 4 on each side: 177 + 8 = 185.
// Downwards it holds 4 + 100 + 4 + 10 + 4 = 122, which puts the zoom track at y 108.
TEST_F(ViewState, OverviewOfAWideSceneAtRest) {
    Size(1920, 1080, 1280, 720);
    // ovW 177, camH 66, camW trunc(66 x 1.7777778) = 117.
    EXPECT_EQ(model.overviewImage, (REC2{400 - 88, 4, 177, 100}));
    EXPECT_EQ(model.overviewPanel, (REC2{400 - 88 - 4, 0, 185, 122}));
    EXPECT_EQ(model.overviewFrame, (REC2{400 - 88, 4, 117, 66}));
    // Scene less game size: 1920 - 1280 across and 1080 - 720 down.
    EXPECT_EQ(model.scrollRangeX, 640);
    EXPECT_EQ(model.scrollRangeY, 360);
    EXPECT_EQ(model.zoomStepMax, 100);
    // The track is 120 wide and centred, 400 - 60; the thumb starts at its left end because the
    // zoom step is 0.
    EXPECT_EQ(model.zoomTrackX, 340);
    EXPECT_EQ(model.zoomTrack, (REC2{340, 108, 120, 10}));
    EXPECT_EQ(model.zoomThumb, (REC2{340, 108, 20, 10}));
    // Only the tab's lower half lies inside the view.
    EXPECT_EQ(model.overviewTab, (REC2{350, -16, 100, 32}));
}

TEST_F(ViewState, ZoomStepsSetTheCameraZoom) {
    struct CASE {
        int step;
        int stored;
        float ratio;
        float zoom;
    };
    // Steps are held to 0-100, the ratio is step / 100 and the zoom is 1 + 3 x ratio. Step 50
    // gives 0.5 and 2.5, step 1 gives 0.01 and 1.03, and 200 is stored as 100.
    const CASE cases[] = {{50, 50, 0.5f, 2.5f}, {200, 100, 1.0f, 4.0f}, {100, 100, 1.0f, 4.0f},
                          {-1, 0, 0.0f, 1.0f},  {0, 0, 0.0f, 1.0f},     {1, 1, 0.01f, 1.03f}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.step);
        Size(1920, 1080, 1280, 720);
        // Set after Size, so that the camera ratio is not already 0 when a step of 0 has to reset
        // it.
        model.cameraRatioX = 0.5f;
        model.SetZoomStep(c.step);
        EXPECT_EQ(model.zoomStep, c.stored);
        EXPECT_FLOAT_EQ(model.zoomRatio, c.ratio);
        EXPECT_FLOAT_EQ(model.cameraZoom, c.zoom);
        // The canvas grows with the zoom: 32784 at zoom 1 and 81960 at 2.5, cut to a whole number.
        EXPECT_EQ(host.contentSize.x, int(32784 * c.zoom));
        if (c.stored == 0) {
            EXPECT_EQ(model.cameraX, 0);
            EXPECT_FLOAT_EQ(model.cameraRatioX, 0.0f);
        }
    }
}

TEST_F(ViewState, ZoomStepsNeedAGameAndABackground) {
    // A scene size of 0 x 0 stands for a missing background. The step is then refused and the
    // overview rectangles stay empty.
    Size(0, 0, 1280, 720);
    model.SetZoomStep(50);
    EXPECT_EQ(model.zoomStep, 0);
    EXPECT_FLOAT_EQ(model.cameraZoom, 1.0f);
    EXPECT_EQ(model.zoomStepMax, 0);
    EXPECT_FALSE(model.overviewShown);
    EXPECT_EQ(model.overviewPanel, REC2());
    EXPECT_EQ(model.zoomThumb, REC2());
}

TEST_F(ViewState, APanOfZeroSitsHalfWayIntoTheCanvas) {
    Size(1920, 1080, 1280, 720);
    host.contentSize = {32784, 32784};
    model.panX = 0;
    model.panY = 0;
    model.ClampScroll();
    EXPECT_EQ(host.scroll, (VEC2{16384, 16384}));
    EXPECT_EQ(host.scrollWrites, 1);
    // Written only when it changes.
    model.ClampScroll();
    EXPECT_EQ(host.scrollWrites, 1);
    // Scroll is pan + 16384 at this scale. 40000 gives 56384, which is cut to canvas less view,
    // 31984; -20000 gives -3616, which is cut to 0.
    model.panX = 40000;
    model.panY = -20000;
    model.ClampScroll();
    EXPECT_EQ(host.scroll, (VEC2{32784 - 800, 0}));
}

TEST_F(ViewState, ThePanIsHeldWithinTheCanvas) {
    Size(1920, 1080, 1280, 720);
    // The half canvas shrinks with the scale, 16384 x 0.5 = 8192. The lower limit is -8192, and
    // the upper one also leaves out the view itself, 600 in height.
    model.sceneScale = 0.5f;
    model.panX = -9000;
    model.panY = 9000;
    model.UpdateScrollLimits();
    EXPECT_EQ(model.panX, -8192);
    EXPECT_EQ(model.panY, 8192 - 600);
    model.panX = 100;
    model.UpdateScrollLimits();
    EXPECT_EQ(model.panX, 100);
}

TEST_F(ViewState, CentringPutsTheGameScreenInTheMiddleOfTheView) {
    Size(1920, 1080, 1280, 720);
    host.contentSize = {32784, 32784};
    model.sceneScale = 0.5f;
    model.CenterView();
    // The game screen is 640 x 360 view pixels at the origin.
    EXPECT_EQ(model.panX, -(800 - 640) / 2);
    EXPECT_EQ(model.panY, -(600 - 360) / 2);
    // The pan of -80 and -120 is added to the half canvas of 8192 that belongs to scale 0.5.
    EXPECT_EQ(host.scroll, (VEC2{8192 - 80, 8192 - 120}));
}

TEST_F(ViewState, ASceneAsLargeAsTheGameCannotScroll) {
    Size(1280, 720, 1280, 720);
    // A ratio left from a larger scene must not move the camera when the range is 0.
    model.cameraRatioX = 0.7f;
    model.UpdateViewGeometry();
    EXPECT_EQ(model.scrollRangeX, 0);
    EXPECT_EQ(model.cameraX, 0);
    // Started at -1 so that the zeros must have been written. With a range of 0 there is nothing
    // to divide by, and the ratio is given as 0.
    float x = -1, y = -1;
    model.GetScrollRatio(x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST_F(ViewState, ScrollRatiosFollowTheCamera) {
    Size(1920, 1080, 1280, 720);
    model.cameraRatioX = 0.25f;
    model.cameraRatioY = 1.0f;
    model.UpdateViewGeometry();
    // Camera position is ratio x range: 0.25 x 640 = 160 and 1 x 360 = 360. GetScrollRatio turns
    // this back into the same ratios.
    EXPECT_EQ(model.cameraX, 160);
    EXPECT_EQ(model.cameraY, 360);
    float x = 0, y = 0;
    model.GetScrollRatio(x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST_F(ViewState, WorldAndScreenMappings) {
    Size(1920, 1080, 1280, 720);
    model.cameraZoom = 2.0f;
    model.sceneScale = 0.5f;
    model.cameraX = 10;
    model.cameraY = 20;
    model.cameraViewX = 5;
    model.cameraViewY = 6;
    model.panX = 3;
    model.panY = 4;
    // A negative size is measured from the other edge.
    EXPECT_EQ(model.SceneToViewRect({100, 50, -30, 20}), (REC2{70 - 13, 50 - 24, 30, 20}));
    // Position and size are halved by the scale first, then the camera view offset of 5 and 6 is
    // added and the same 13 and 24 are taken off. The height 21 x 0.5 is cut to 10.
    EXPECT_EQ(model.ScaleRect({100, 50, 30, 21}), (REC2{50 + 5 - 13, 25 + 6 - 24, 15, 10}));
    // The way back adds what the first mapping took off: 7 + 13 = 20 and 6 + 24 = 30.
    EXPECT_EQ(model.ViewToScene({7, 6}), (VEC2{20, 30}));
}

TEST_F(SceneModelFixture, LookUpsByNameIgnoreCaseWithinTheKind) {
    // Items are numbered across the kinds in the order objects, labels, doors, shots, so the door
    // is items[2] and the second shot items[4]. Objects are found by their uid, the others by
    // name.
    SetScene(R"({"objects":[{"uid":"O_HERO","id":1}],"labels":[{"name":"SIGN","id":2}],)"
             R"("doors":[{"name":"DOOR","id":3}],"shots":[{"name":"WIDE","id":4},)"
             R"({"name":"wide","id":5}]})");
    model.LoadItems(false);
    EXPECT_EQ(model.FindObject("o_hero"), model.items[0]);
    EXPECT_EQ(model.FindLabel("door"), nullptr);
    EXPECT_EQ(model.FindDoor("door"), model.items[2]);
    EXPECT_EQ(model.FindLabel("Sign"), model.items[1]);
    // The whole name has to match; a beginning is not enough.
    EXPECT_EQ(model.FindLabel("SIG"), nullptr);
    EXPECT_EQ(model.FindWall("DOOR"), nullptr);
    // The earliest of two of one name.
    EXPECT_EQ(model.FindShot("Wide")->id, 4);
    EXPECT_EQ(model.FindShotById(5), model.items[4]);
    EXPECT_EQ(model.FindShotById(3), nullptr);
}

TEST_F(SceneModelFixture, ClearingForAnotherSceneKeepsTheItemClipboard) {
    SetScene(R"({"objects":[{"uid":"O_HERO","id":1}]})");
    model.LoadItems(false);
    model.selection.Add(model.items[0]);
    // Both pointers name an item that Clear takes out of the model, so they have to be reset along
    // with the list or they would dangle.
    model.focusItem = model.gridItem = model.items[0];
    model.editMode = PSceneModel::kModeGrid;
    model.clipJson.SetInt("type", 1);
    SImage* image = new SImage;
    // The same pointer is expected back after the first Clear, so the entry must be kept as it is,
    // not rebuilt.
    model.clipStillImages.Add(7, image);
    model.clipCells.Add(new PSceneModel::_PCell(nullptr, nullptr, 1, 2));
    model.clipSpots.Add(new PSceneModel::_PSpot(nullptr, nullptr, 1, 2));
    model.bandActive = model.moveActive = model.resizeActive = model.brushActive = true;
    model.Clear(/*closing=*/false);
    EXPECT_EQ(model.items.GetCount(), 0);
    EXPECT_EQ(model.selection.GetCount(), 0);
    EXPECT_EQ(model.focusItem, nullptr);
    EXPECT_EQ(model.gridItem, nullptr);
    EXPECT_EQ(model.editMode, PSceneModel::kModeScene);
    EXPECT_EQ(host.modeTitle, "");
    EXPECT_FALSE(model.bandActive || model.moveActive || model.resizeActive || model.brushActive);
    EXPECT_EQ(model.clipCells.GetCount(), 0);
    EXPECT_EQ(model.clipSpots.GetCount(), 0);
    EXPECT_EQ(model.clipJson.GetInt("type"), 1);
    EXPECT_EQ(model.clipStillImages.Get(7), image);
    // Only closing for good drops the item clipboard; the cells and spots had already gone with
    // the scene.
    model.Clear(/*closing=*/true);
    EXPECT_EQ(model.clipJson.GetCount(), 0);
    EXPECT_EQ(model.clipStillImages.GetCount(), 0);
}

TEST_F(SceneModelFixture, LayerFlagsComeFromTheSceneSettings) {
    // The two switches are separate: "hidden" turns a layer off in the game only, "hiddenEditor"
    // in the editor only. FA is deliberately a number instead of an object.
    SetScene(R"({"scene":{"backHiddenEditor":true,"backBlend":"Addition","layers":{)"
             R"("MB":{"hidden":true,"blend":"Addition"},"FD":{"hiddenEditor":true,)"
             R"("blend":"addition"},"FA":7}}}})");
    model.LoadLayers();
    EXPECT_FALSE(model.backVisibleInEditor);
    EXPECT_EQ(model.backAdditive, 1);
    // MA, MB, MC, MD, FA, FB, FC, FD.
    EXPECT_FALSE(model.layerVisible[1][PSceneModel::kShownInGame]);
    EXPECT_TRUE(model.layerVisible[1][PSceneModel::kShownInEditor]);
    EXPECT_EQ(model.layerAdditive[1], 1);
    EXPECT_TRUE(model.layerVisible[7][PSceneModel::kShownInGame]);
    EXPECT_FALSE(model.layerVisible[7][PSceneModel::kShownInEditor]);
    // The blend is additive only as "Addition", byte for byte.
    EXPECT_EQ(model.layerAdditive[7], 0);
    EXPECT_EQ(model.layerAdditive[0], 0);
    // FA, at index 4, carries no usable settings and so falls back to being visible.
    EXPECT_TRUE(model.layerVisible[4][PSceneModel::kShownInEditor]);
    // A layer of another type is replaced by an empty one.
    EXPECT_TRUE(host.asset->GetObj("scene")->GetObj("layers")->Get("FA")->IsObj());
}
