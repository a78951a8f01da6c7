#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SceneModelFixture.h"
#include "common/SavedPicture.h"
#include "core/containers/SHash32.h"
#include "scene/SceneLayerParams.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

struct RGB {
    uint8_t r, g, b;
    bool operator==(const RGB&) const = default;
};
constexpr RGB kBack = {0, 0, 200};
constexpr RGB kRed = {255, 0, 0};
constexpr RGB kGreen = {0, 255, 0};
constexpr RGB kYellow = {255, 255, 0};
constexpr RGB kCyan = {0, 255, 255};

std::ostream& operator<<(std::ostream& out, const RGB& c) {
    return out << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// A scene 64 x 48 of a blue background, rendered offscreen.
class SceneDrawing : public SceneModelFixture {
protected:
    void SetUp() override {
        SceneModelFixture::SetUp();
        WriteColored(LayerFile("BACK.png"), kWidth, kHeight, kBack, kBack, kWidth);
        model.LoadBackImage();
        ASSERT_EQ(model.sceneWidth, kWidth);
    }
    // A picture of the left colour up to column split, the right one after it.
    static void WriteColored(const std::string& path, int w, int h, RGB left, RGB right,
                             int split) {
        SImage image;
        ASSERT_TRUE(image.Create(w, h, SImage::kKindOpaque));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint8_t* p = image.pixels.get() + y * image.stride + x * 4;
                const RGB c = x < split ? left : right;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        WritePngFile(path, image);
    }
    static RGB At(const SImage& image, int x, int y) {
        const uint8_t* p = image.pixels.get() + y * image.stride + x * 4;
        return {p[0], p[1], p[2]};
    }
    void Render(SImage& image, const char* name, bool noEffects = true) {
        EXPECT_TRUE(model.RenderImage(image, nullptr, noEffects));
        SaveTestPicture(image, name);
    }
    void Load(const std::string& members) {
        SetScene("{" + members + "}");
        model.Clear(/*closing=*/false);
        model.LoadBackImage();
        for (int layer = 0; layer < 4; layer++) {
            model.LoadFarLayerImage(layer);
            model.LoadMaskLayerImage(layer);
        }
        model.LoadLayers();
        model.LoadItems(/*imagesOnly=*/false);
    }
};

} // namespace

TEST_F(SceneDrawing, TheWholeSceneRendersAtItsSizeAndTheViewKeepsItsCamera) {
    model.panX = 7;
    model.cameraZoom = 2.0f;
    SImage image;
    Render(image, "SceneWhole");
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    EXPECT_EQ(At(image, 10, 10), kBack);
    EXPECT_EQ(model.panX, 7);
    EXPECT_EQ(model.cameraZoom, 2.0f);
}

// A rectangle half the scene's width fills an image of the scene's width. The
// outermost pixels blend the smoothed edge of the picture with the opaque black the
// target was cleared to; the ones inside show it as it is.
TEST_F(SceneDrawing, ARectangleIsMagnifiedToTheScenesWidth) {
    WriteColored(LayerFile("BACK.png"), kWidth, kHeight, kRed, kGreen, kWidth / 2);
    model.LoadBackImage();
    SImage image;
    const REC2 left{0, 0, kWidth / 2, kHeight / 2};
    ASSERT_TRUE(model.RenderImage(image, &left, /*noEffects=*/true));
    SaveTestPicture(image, "SceneRectangle");
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    EXPECT_EQ(At(image, 1, 1), kRed);
    EXPECT_EQ(At(image, kWidth - 4, kHeight - 4), kRed);
    EXPECT_EQ(image.pixels[3], 255) << "the corner is opaque";
}

// A rectangle less than a pixel wide would divide by zero: it renders nothing.
TEST_F(SceneDrawing, ARectangleWithoutWidthRendersNothing) {
    SImage image;
    for (const REC2& rect : {REC2{0, 0, 0, 10}, REC2{5, 5, 0, 0}}) {
        EXPECT_FALSE(model.RenderImage(image, &rect, /*noEffects=*/true));
        EXPECT_EQ(image.pixels, nullptr);
    }
    EXPECT_EQ(model.cameraZoom, 1.0f);
}

TEST_F(SceneDrawing, WithoutABackgroundNothingRenders) {
    std::filesystem::remove(LayerFile("BACK.png"));
    model.LoadBackImage();
    SImage image;
    EXPECT_FALSE(model.RenderImage(image, nullptr, /*noEffects=*/true));
    SHash32<SImage*> shots;
    EXPECT_FALSE(model.RenderShots(shots, -1, nullptr, true, 90));
}

// Far layers lie behind the background, stills in front of it by their depth, mask
// layers in front of the stills.
TEST_F(SceneDrawing, LayersAndStillsKeepTheirLevels) {
    WriteColored(StillFile(1), 16, 16, kYellow, kYellow, 16);
    WriteColored(StillFile(2), 16, 16, kCyan, kCyan, 16);
    WriteColored(LayerFile("FA.png"), kWidth, kHeight, kRed, kRed, kWidth);
    WriteColored(LayerFile("MA.png"), 8, 8, kGreen, kGreen, 8);
    // Still 2 reaches lower, so it is drawn after still 1 where they overlap.
    Load(R"("stills":[{"id":1,"x":0,"y":0,"width":16,"height":16},
        {"id":2,"x":8,"y":4,"width":16,"height":16}])");
    SImage image;
    Render(image, "SceneLevels");
    EXPECT_EQ(At(image, 40, 40), kBack);
    EXPECT_EQ(At(image, 4, 12), kYellow);
    EXPECT_EQ(At(image, 12, 12), kCyan);
    EXPECT_EQ(At(image, 2, 2), kGreen);
    // A raised still comes in front.
    Load(R"("stills":[{"id":1,"x":0,"y":0,"width":16,"height":16,"elevator":10},
        {"id":2,"x":8,"y":4,"width":16,"height":16}])");
    Render(image, "SceneLevelsRaised");
    EXPECT_EQ(At(image, 12, 12), kYellow);
}

// A tiled layer one and a half tiles right of the frame gets one tile more on the
// left, which leaves half a tile bare.
TEST_F(SceneDrawing, TilingAddsOneTileOnTheLeft) {
    WriteColored(LayerFile("MA.png"), 16, kHeight, kRed, kRed, 16);
    Load(R"("scene":{"layers":{"MA":{"tileX":true,"offsetX":-24}}})");
    SImage image;
    Render(image, "SceneTiles");
    EXPECT_EQ(At(image, 4, 10), kBack);
    EXPECT_EQ(At(image, 10, 10), kRed);
    EXPECT_EQ(At(image, 60, 10), kRed);
}

// A light of 360 degrees without walls: twelve rays at its distance, drawn only
// with effects on; walls are gathered only then.
TEST_F(SceneDrawing, ALightShowsOnlyWithEffects) {
    Load(R"("objects":[{"uid":"O_HERO","id":1,"x":32,"y":24,"light":true,
        "lightAngle":360,"lightDist":10,"lightAmbient":255,"lightDiffuse":4278190335}],
        "walls":[{"id":2,"x":0,"y":0,"x2":1,"y2":40}])");
    ASSERT_EQ(model.items.GetCount(), 2);
    SImage image;
    Render(image, "SceneNoLight");
    EXPECT_EQ(At(image, 32, 28), kBack);
    EXPECT_EQ(model.lightWalls.GetCount(), 0);
    Render(image, "SceneLight", /*noEffects=*/false);
    EXPECT_EQ(At(image, 32, 28), kRed);
    EXPECT_EQ(At(image, 40, 24), kRed);
    EXPECT_EQ(At(image, 32, 40), kBack);
    EXPECT_EQ(model.lightWalls.GetCount(), 1);
    EXPECT_EQ(model.lightWallPoints.GetCount(), 2);
}

// In still editing the layers are dimmed to 96 of 255.
TEST_F(SceneDrawing, StillEditingDimsTheLayers) {
    WriteColored(LayerFile("MA.png"), kWidth, kHeight, kRed, kRed, kWidth);
    Load("\"stills\":[]");
    SGpu target;
    ASSERT_TRUE(target.InitOffscreen(kWidth, kHeight));
    ASSERT_TRUE(target.BeginDraw());
    target.Clear(0xFF000000);
    SCENE_DRAW_PARAMS params;
    params.wholeScene = params.offscreen = true;
    params.mode = PSceneModel::kModeStill;
    params.showObjects = false;
    model.DrawScene(target, params);
    target.EndDraw();
    SImage image;
    ASSERT_TRUE(target.ReadPixels(&image, nullptr));
    SaveTestPicture(image, "SceneStillMode");
    const RGB pixel = At(image, 10, 10);
    EXPECT_NEAR(pixel.r, 96, 2);
    EXPECT_NEAR(pixel.b, 200 * (255 - 96) / 255, 2);
}

// A hud object sorts after every other object of its level, whatever its depth:
// drawn first in item order and higher up, it still covers the lower object.
TEST_F(SceneDrawing, AHudObjectIsDrawnLastOfItsLevel) {
    struct CASE {
        bool hud;
        RGB shown;
    };
    for (const CASE& c : {CASE{true, kYellow}, CASE{false, kCyan}}) {
        SCOPED_TRACE(c.hud);
        Load(std::string(R"("objects":[{"uid":"O_HERO","id":1,"x":8,"y":8,"hud":)") +
             (c.hud ? "true" : "false") + R"(},{"uid":"O_FRIEND","id":2,"x":16,"y":16}])");
        ASSERT_EQ(model.items.GetCount(), 2);
        const RGB colors[] = {kYellow, kCyan};
        for (int i = 0; i < 2; i++) {
            SImage picture;
            ASSERT_TRUE(picture.Create(24, 24, SImage::kKindOpaque));
            for (int p = 0; p < picture.byteSize; p += 4) {
                picture.pixels[size_t(p)] = colors[i].r;
                picture.pixels[size_t(p) + 1] = colors[i].g;
                picture.pixels[size_t(p) + 2] = colors[i].b;
                picture.pixels[size_t(p) + 3] = 255;
            }
            PSceneModel::_PItem* item = model.items[i];
            if (item->surface) gpu.ReleaseSurface(item->surface);
            item->surface = gpu.CreateSurfaceCopy(&picture);
            item->originX = item->originY = 0;
        }
        SImage image;
        Render(image, c.hud ? "SceneHudLast" : "SceneByDepth");
        EXPECT_EQ(At(image, 10, 10), kYellow);
        EXPECT_EQ(At(image, 20, 20), c.shown);
        EXPECT_EQ(At(image, 36, 36), kCyan);
    }
}

// A label's text is cut at its first bar; the two characters backslash and n
// break the line.
TEST_F(SceneDrawing, ALabelBreaksItsLineAtBackslashN) {
    struct CASE {
        const char* text;
        int lines;
    };
    const CASE cases[] = {{"A\\\\nB", 2}, {"AB", 1}, {"A|\\\\nB", 1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        Load(std::string(R"("labels":[{"name":"L","id":1,"x":0,"y":0,"width":64,"height":48,)"
                         R"("size":16,"text":{"en":")") +
             c.text + "\"}}]");
        ASSERT_EQ(model.items.GetCount(), 1);
        SImage image;
        Render(image, c.lines == 2 ? "SceneLabelTwoLines" : "SceneLabelOneLine");
        // Bands of rows holding text, parted by rows of background only.
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < kHeight; y++) {
            bool text = false;
            for (int x = 0; x < kWidth && !text; x++)
                text = At(image, x, y) != kBack;
            bands += text && !inBand ? 1 : 0;
            inBand = text;
        }
        EXPECT_EQ(bands, c.lines);
    }
}

// A label's text is drawn in the pass of the level its placement names, letter case
// ignored: over an object that covers the scene from the hud, under it from the
// background's level.
TEST_F(SceneDrawing, ALabelIsDrawnAtTheLevelOfItsPlacement) {
    struct CASE {
        const char* placement;
        bool shows;
    };
    for (const CASE& c : {CASE{"HUD A", true}, CASE{"back", false}}) {
        SCOPED_TRACE(c.placement);
        Load(std::string(R"("objects":[{"uid":"O_HERO","id":1,"x":0,"y":0}],)") +
             R"("labels":[{"name":"L","id":2,"x":0,"y":0,"width":64,"height":48,"size":16,)" +
             R"("placement":")" + c.placement + R"(","text":{"en":"AB"}}])");
        ASSERT_EQ(model.items.GetCount(), 2);
        SImage picture;
        ASSERT_TRUE(picture.Create(kWidth, kHeight, SImage::kKindOpaque));
        for (int p = 0; p < picture.byteSize; p += 4) {
            picture.pixels[size_t(p)] = kYellow.r;
            picture.pixels[size_t(p) + 1] = kYellow.g;
            picture.pixels[size_t(p) + 2] = kYellow.b;
            picture.pixels[size_t(p) + 3] = 255;
        }
        PSceneModel::_PItem* object = model.items[0];
        if (object->surface) gpu.ReleaseSurface(object->surface);
        object->surface = gpu.CreateSurfaceCopy(&picture);
        object->originX = object->originY = 0;
        SImage image;
        Render(image, c.shows ? "SceneLabelOverObject" : "SceneLabelUnderObject");
        int covered = 0;
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++)
                covered += At(image, x, y) == kYellow ? 1 : 0;
        EXPECT_EQ(covered < kWidth * kHeight, c.shows) << covered << " pixels of the object show";
    }
}

// Each shot renders at the scene's width, shrunk to the height asked; a height of 0
// leaves images without pixels.
TEST_F(SceneDrawing, ShotsRenderShrunkToTheirHeight) {
    Load(R"("shots":[{"id":5,"x":32,"y":24,"width":64},{"id":6,"x":16,"y":16,"width":0}])");
    for (int height : {24, 0}) {
        SCOPED_TRACE(height);
        SHash32<SImage*> shots;
        ASSERT_TRUE(model.RenderShots(shots, -1, nullptr, true, height));
        SImage* shot = shots.Get(5);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->pixels != nullptr, height > 0);
        if (height > 0) {
            EXPECT_EQ(shot->height, height);
            EXPECT_EQ(shot->width, int(height * kWidth / int(kWidth / model.gameAspect)));
            SaveTestPicture(*shot, "SceneShot");
        }
        // A shot without width renders no picture.
        ASSERT_NE(shots.Get(6), nullptr);
        EXPECT_EQ(shots.Get(6)->pixels, nullptr);
        shots.DeleteAll();
    }
}

// The preview plays at its frames per second and starts again at the count.
TEST(SceneAnimation, FramesWrapAtTheCount) {
    struct CASE {
        int fps, count, frame;
        uint32_t step;
        int expected;
    };
    const CASE cases[] = {{10, 10, 0, 100, 1},
                          {10, 10, 9, 100, 0},
                          {100, 3, 0, 100, 0},
                          {100, 0, 0, 100, 0},
                          {0, 3, 2, 100, 2}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.count) + " frames");
        PSceneModel model;
        auto* item = new PSceneModel::_PItem(&model, "O", nullptr, PSceneModel::kKindObject);
        model.items.Add(item);
        item->animFps = c.fps;
        item->animFrameCount = c.count;
        item->animFrame = c.frame;
        item->animTime = float(c.frame);
        model.AnimateItems(c.step);
        EXPECT_EQ(item->animFrame, c.expected);
    }
}

TEST(SceneLayerSettings, ReadAsTheDrawingTakesThem) {
    SJsonObj asset;
    ASSERT_TRUE(asset.Parse(R"({"scene":{"layers":{"MA":{"parallax":650,"speedX":25,
        "tileX":"true","tileY":true,"offsetY":-3},"FB":{"parallax":-20,"offsetX":"4"}}}})",
                            nullptr));
    const SCENE_LAYER_PARAMS mask = ReadMaskLayerParams(&asset, 0);
    EXPECT_EQ(mask.parallax, 4.0f);
    EXPECT_EQ(mask.speedX, 0.25f);
    EXPECT_FALSE(mask.tileX);
    EXPECT_TRUE(mask.tileY);
    EXPECT_EQ(mask.offsetY, -3);
    const SCENE_LAYER_PARAMS far = ReadFarLayerParams(&asset, 1);
    EXPECT_EQ(far.parallax, 0.0f);
    EXPECT_EQ(far.offsetX, 0);
    EXPECT_EQ(ReadFarLayerParams(&asset, 4).parallax, 0.0f);
    EXPECT_EQ(ReadMaskLayerParams(nullptr, 0).offsetX, 0);
}
