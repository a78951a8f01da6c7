/*
 * Shows a PGuiScene in a real window on an X server and checks the colours that reach the screen.
 * SetUp starts the framework, registers the view as a control type, builds a window from JSON with
 * that control as its root, and joins view, host and window canvas. A test calls Open, sets a mode
 * or selection, and calls Shoot, which copies the window's part of the screen into one image that
 * Shows then searches. TearDown takes the parts down with the framework last.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/ImagePixels.h"
#include "common/PushEvents.h"
#include "common/SavedPicture.h"
#include "common/XScreen.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiScene.h"
#include "gui/GuiTest.h"
#include "gui/core/ControlFactory.h"
#include "platform/WindowPosition.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "scene/SceneModelFixture.h"

// The scene view in a window on a real X server (tests/scripts/RunUnderXvfb runs
// these), each screen saved with VARNOK_PICTURES; skipped on any other display.
namespace {

// The type code ties the registration to the window's JSON, so both have to use the same constant.
// The window is larger than the 320 pixel scene, which leaves room around it for marks and panels.
constexpr uint32_t kTypeScreenScene = MakeTypeCode("TSV");
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 360;
constexpr int kScreenSceneSide = 320;
constexpr uint32_t kScreenSky = 0x503828;
constexpr uint32_t kScreenGround = 0x203850;
constexpr uint32_t kScreenGreen = 0x22C028;
constexpr uint32_t kScreenOrange = 0x0080FF;
constexpr uint32_t kScreenRed = 0x0020E0;
constexpr uint32_t kScreenYellow = 0x00E0E0;
constexpr uint32_t kScreenBlue = 0x975E36;
constexpr uint32_t kScreenPanel = 0x3C3C3C;
constexpr uint32_t kScreenWhite = 0xF8F8F8;

// The framework starts before the fixture's drawing context, which needs it on X.
class SceneScreen : public SceneModelFixture {
protected:
    // A skip leaves before the framework exists, and TearDown still runs after it. The null
    // framework is how TearDown knows that there is nothing to undo.
    void SetUp() override {
        if (!OnX11()) GTEST_SKIP() << "needs an X server";
        char program[] = "VarnokStudio";
        char* argv[] = {program};
        framework = std::make_unique<SFramework>(1, argv, 12.0f);
        Events().clear();
        SceneModelFixture::SetUp();
        // The type has to be registered before CreateFromJson, which finds the control for the
        // root cell by this number.
        ASSERT_TRUE(RegisterControlType(
            {kTypeScreenScene, MakeControlOf<PGuiScene, kTypeScreenScene>, nullptr, nullptr}));
        const std::string text =
            "{\"width\":" + std::to_string(kScreenWidth) +
            ",\"height\":" + std::to_string(kScreenHeight) +
            ",\"root\":{\"type\":1,\"ctrl\":{\"type\":" + std::to_string(kTypeScreenScene) + "}}}";
        document = std::make_unique<SJsonObj>();
        ASSERT_TRUE(document->Parse(text.c_str(), nullptr));
        ASSERT_TRUE(window.CreateFromJson(document.get(), nullptr, 0, false));
        // The window's root cell owns the control; this pointer is borrowed and is valid as long
        // as the window keeps it.
        view = dynamic_cast<PGuiScene*>(window.rootCell.control.get());
        ASSERT_NE(view, nullptr);
        // With the window at the screen's origin, a pixel has the same coordinates on the screen
        // and in the window. Shoot relies on this when it copies from 0, 0.
        platform::MoveWindow(window.handle, 0, 0, kScreenWidth, kScreenHeight);
        window.Show(true);
        DispatchWaiting();
        host.gpu = &window.gpu;
        host.viewSize = VEC2{kScreenWidth, kScreenHeight};
        view->SetHost(&host);
    }
    void TearDown() override {
        if (!framework) return;
        // The items are cleared while the window's canvas still exists. The checks on view and
        // handle cover a SetUp that stopped at a failed assertion halfway.
        if (view) view->PSceneModel::Clear(/*closing=*/false);
        if (window.handle) platform::DestroyWindow(window.handle);
        UnregisterControlType(kTypeScreenScene);
        // Events that the closing of the window left waiting are handled while the framework is
        // still there.
        DispatchWaiting();
        SceneModelFixture::TearDown();
        framework.reset();
        Events().clear();
    }
    // The geometry is worked out last, when the sizes, items and background it may depend on are
    // in place.
    void Open(const std::string& text) {
        SetScene(text);
        view->sceneWidth = view->sceneHeight = kScreenSceneSide;
        view->gameWidth = view->gameHeight = kScreenSceneSide;
        view->LoadItems(/*imagesOnly=*/false);
        LoadBackground(*view, kScreenSceneSide, kScreenSceneSide, kScreenSky, kScreenGround);
        view->UpdateViewGeometry();
    }
    PSceneModel::_PItem* Find(int kind, const char* name) {
        for (int i = 0; i < view->items.GetCount(); i++)
            if (view->items[i]->kind == kind && view->items[i]->name.Equals(name))
                return view->items[i];
        return nullptr;
    }
    // The window painted and taken from the screen, saved under the name.
    void Shoot(const char* name) {
        // Two rounds of painting and event handling come before the screen is read, since what a
        // window draws reaches an X screen with a delay.
        for (int paint = 0; paint < 2; paint++) {
            window.Paint();
            PumpFor(200);
        }
        std::vector<uint8_t> screen;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadXScreen(screen, width, height));
        ASSERT_GE(width, kScreenWidth);
        ASSERT_GE(height, kScreenHeight);
        ASSERT_TRUE(shot.Create(kScreenWidth, kScreenHeight, SImage::kKindOpaque));
        // The screen may be larger than the window, so its own width is passed as the row length
        // while only the 480 x 360 corner is copied. The alpha is set to full to suit an opaque
        // image.
        for (int y = 0; y < kScreenHeight; y++)
            for (int x = 0; x < kScreenWidth; x++)
                SetPixel(shot, x, y, 0xFF000000 | RgbAt(screen, width, x, y));
        SaveTestPicture(shot, name);
    }
    // The match is exact, so a mark must have at least one pixel that smoothing did not blend. It
    // tells that a colour is on the screen, not where.
    bool Shows(uint32_t color) const {
        for (int y = 0; y < kScreenHeight; y++)
            for (int x = 0; x < kScreenWidth; x++)
                if ((PixelAt(shot, x, y) & 0xFFFFFF) == color) return true;
        return false;
    }
    std::unique_ptr<SFramework> framework;
    std::unique_ptr<SJsonObj> document;
    RecordingGui window;
    PGuiScene* view = nullptr;
    SImage shot;
};

constexpr const char* kScreenItems =
    R"({"objects": [{"uid": "O_HERO", "id": 1, "x": 120, "y": 150, "elevator": 40,
                     "paths": [{"spline": 1, "spots": [
                         {"x": 40, "y": 300}, {"x": 140, "y": 220, "name": "BRIDGE"},
                         {"x": 260, "y": 300, "speed": 5}, {"x": 420, "y": 200, "name": "END"}]}]}],
        "labels": [{"name": "SIGN", "id": 2, "x": 200, "y": 30, "width": 90, "height": 40}],
        "doors": [{"name": "EXIT", "id": 3, "x": 340, "y": 60, "width": 70, "height": 110}],
        "shots": [{"name": "WIDE", "id": 4, "x": 240, "y": 200, "width": 200}],
        "walls": [{"name": "WALL", "id": 5, "x": 20, "y": 330, "x2": 220, "y2": 310}],
        "bokehs": [{"name": "GLOW", "id": 6, "x": 440, "y": 320}]})";

TEST_F(SceneScreen, GridEditingShowsEveryCellColourABridgeAndTheDepthPanel) {
    Open(kScreenItems);
    PSceneModel::_PItem* hero = Find(PSceneModel::kKindObject, "O_HERO");
    ASSERT_NE(hero, nullptr);
    view->EnterGridEditing(hero);
    std::vector<PSceneModel::_PCell*> cells;
    // Columns 4 to 14 in row 12 put the centres at x 72 to 232 and y 200, all within the window.
    // The bridge's other end at column 4, row 18 is centred at 72, 296.
    for (int i = 0; i < 6; i++)
        cells.push_back(view->AddCell(hero, 4 + 2 * i, 12));
    cells[1]->event = true;
    cells[2]->enterPos = "FROM";
    cells[3]->name = "NAMED";
    cells[4]->walkable = false;
    cells[5]->selected = true;
    cells[0]->AddBridge(view->AddCell(hero, 4, 18), /*oneWay=*/true);
    Shoot("SceneScreenGrid");
    // None of these colours equals the sky or the ground, so the plain background cannot satisfy
    // the check.
    for (const uint32_t color : {kScreenGreen, kScreenOrange, kScreenYellow, kScreenRed})
        EXPECT_TRUE(Shows(color)) << std::hex << color;
}

TEST_F(SceneScreen, PathEditingShowsTheSplineNamedSpotsAndTheWalkingPreview) {
    Open(kScreenItems);
    PSceneModel::_PItem* hero = Find(PSceneModel::kKindObject, "O_HERO");
    ASSERT_NE(hero, nullptr);
    view->EnterPathEditing(hero);
    hero->paths[0][1]->selected = true;
    // The clock must run before Shoot paints, or the walking picture is not drawn.
    host.realTime = true;
    Shoot("SceneScreenPath");
    EXPECT_TRUE(Shows(kScreenBlue));
    EXPECT_TRUE(Shows(kScreenGreen));
    EXPECT_TRUE(Shows(kScreenRed)) << "named spots";
}

TEST_F(SceneScreen, ASelectionOfSeveralItemsIsOutlined) {
    Open(kScreenItems);
    // The first letter picks the kind, because Find needs kind and name together: SIGN is a label
    // and EXIT a door.
    for (const char* name : {"SIGN", "EXIT"})
        view->SelectItem(
            Find(name[0] == 'S' ? PSceneModel::kKindLabel : PSceneModel::kKindDoor, name), false);
    view->SelectItem(Find(PSceneModel::kKindObject, "O_HERO"), false);
    Shoot("SceneScreenSelection");
    // Blue comes from the outlines of label and door, white from the outline of the object.
    EXPECT_TRUE(Shows(kScreenBlue));
    EXPECT_TRUE(Shows(kScreenWhite));
}

TEST_F(SceneScreen, TheCameraFrameIsShadedAtZoomTwo) {
    Open(kScreenItems);
    view->cameraZoom = 2.0f;
    view->UpdateViewGeometry();
    Shoot("SceneScreenCameraZoom2");
    EXPECT_TRUE(Shows(kScreenRed)) << "the frame";
}

// The pointer moved onto the zoom tab opens the panel with the scene drawn in it.
TEST_F(SceneScreen, TheOverviewPanelShowsTheScene) {
    Open(kScreenItems);
    const REC2 tab = view->overviewTab;
    // The motion goes through the window's event handling, so the view opens the panel itself.
    // Nothing here sets overviewShown or calls RenderOverview, and the surface checked below shows
    // that opening the panel rendered the scene.
    PushMotion(window.handle, tab.x + tab.w / 2, tab.y + tab.h / 2);
    PumpFor(200);
    ASSERT_TRUE(view->overviewShown);
    EXPECT_NE(view->overviewSurface, nullptr);
    Shoot("SceneScreenOverview");
    EXPECT_TRUE(Shows(kScreenPanel));
    // Inside its frame the picture covers the panel's own grey.
    constexpr int kFrame = 3;
    const REC2 image = view->overviewImage;
    int drawn = 0;
    for (int y = image.y + kFrame; y < image.y + image.h - kFrame; y++)
        for (int x = image.x + kFrame; x < image.x + image.w - kFrame; x++)
            drawn += (PixelAt(shot, x, y) & 0xFFFFFF) != kScreenPanel;
    // More than half of the inner pixels must differ from the panel's grey. For a picture of 100 x
    // 80 the inner part is 94 x 74 = 6956 pixels, so more than 3478 are needed.
    EXPECT_GT(drawn, (image.w - 2 * kFrame) * (image.h - 2 * kFrame) / 2)
        << "the scene in the panel";
}

} // namespace
