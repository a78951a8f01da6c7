#include "effects/PShader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/GraphicsDevice.h"
#include "common/ImagePixels.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "effects/EffectChain.h"
#include "effects/EffectTextures.h"
#include "effects/PSceneRenderer.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/SShader.h"
#include "project/VOCABULARY.h"

namespace {

// Differs from the widths 6 and 800 of the pictures used below, so an image's width tells whether
// it came from the scene.
constexpr int kSceneSide = 4;

// A scene renderer that paints its open scene in the scene's "color" and
// counts what it was asked.
class StandInRenderer : public PSceneRenderer {
public:
    // The context needs a live graphics device, which the fixture provides by having
    // GraphicsDevice as a base, constructed before this member.
    StandInRenderer() {
        gpu.InitOffscreen(kSceneSide, kSceneSide);
        chain = gpu.CreateShader(MakeShaderClassId(kEffectChain));
    }
    // The map keeps ownership of the scene, and an unknown name gives null.
    SJsonObj* FindScene(const char* name) override {
        auto found = scenes.find(name);
        return found == scenes.end() ? nullptr : found->second.get();
    }
    bool LoadScene(const char* name, SJsonObj* scene) override {
        // Failed attempts are counted too. With failLoads set, the open name and colour stay as
        // they were.
        loads++;
        if (failLoads) return false;
        openName = name;
        // The colour comes from the object handed in and not from the map, so the drawing follows
        // the caller's copy of the scene.
        color = uint32_t(scene->GetInt("color"));
        return true;
    }
    void CloseScene() override {
        closes++;
        openName.clear();
    }
    SShader* GetEffectChain() override { return chain; }
    SSurface* GetDepthSurface() override { return nullptr; }
    bool RenderImage(SImage* image) override {
        // With no open scene there is no picture, which makes a drawing after CloseScene fail
        // visibly.
        if (openName.empty() || !image->Create(kSceneSide, kSceneSide, SImage::kKindAlpha))
            return false;
        for (int y = 0; y < kSceneSide; y++)
            for (int x = 0; x < kSceneSide; x++)
                SetPixel(*image, x, y, color);
        return true;
    }
    void AddScene(const char* name, uint32_t sceneColor) {
        auto scene = std::make_unique<SJsonObj>();
        scene->SetString("uid", name);
        scene->SetInt("color", int32_t(sceneColor));
        // Called for its effect on the scene: it leaves an empty array there, which the copy taken
        // by PShader is expected to drop.
        scene->GetArray("layers");
        scenes[name] = std::move(scene);
    }

    std::map<std::string, std::unique_ptr<SJsonObj>> scenes;
    std::string openName;
    uint32_t color = 0;
    int loads = 0;
    int closes = 0;
    bool failLoads = false;
    SGpu gpu;
    SShader* chain = nullptr;
};

// Red is the lowest byte and alpha the highest. Both colours are opaque, so neither can be
// mistaken for the 0 that Rendered returns when there is no picture.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0xFFFF0000;

class EffectScenes : public testing::Test, protected GraphicsDevice {
protected:
    EffectScenes() {
        FillVocabulary(vocabulary);
        renderer.AddScene("S_harbour", kRed);
        renderer.AddScene("S_tower", kBlue);
        // The registration is shared by all PShaders, so the scenes are added before it.
        PSceneRenderer::Register(&renderer);
    }
    // Runs before the members are destroyed, so the registered pointer is cleared while the
    // renderer still exists.
    ~EffectScenes() override { PSceneRenderer::Register(nullptr); }

    // The colour of the picture the renderer gives, 0 when it gives none.
    uint32_t Rendered(PShader& shader) {
        shader.Render(1.0f, false);
        SImage image;
        return shader.GetImage(&image, false) ? PixelAt(image, 0, 0) : 0;
    }

    VOCABULARY vocabulary;
    StandInRenderer renderer;
};

} // namespace

TEST(EffectPreviewPicture, NullTakesTheBuiltInPicture) {
    // This test has no fixture, so a local object supplies the device. Declared first, it is
    // destroyed last, after the shader that uses it.
    struct : GraphicsDevice {
    } device;
    VOCABULARY vocabulary;
    FillVocabulary(vocabulary);
    PShader shader(vocabulary);
    // Null is a valid source here; the aspect is height over width, 450 / 800 = 0.5625.
    ASSERT_TRUE(shader.SetSource(nullptr));
    EXPECT_EQ(shader.width, 800);
    EXPECT_EQ(shader.height, 450);
    EXPECT_FLOAT_EQ(shader.aspect, 0.5625f);
    SJsonArray items;
    shader.items = &items;
    shader.Render(1.0f, false);
    SImage picture;
    ASSERT_TRUE(shader.GetImage(&picture, false));
    const SImage& preview = GetEffectTexture(kTexturePreview);
    ASSERT_EQ(picture.width, preview.width);
    // The picture has no transparent pixels, so drawing it copies it.
    EXPECT_EQ(PixelsOf(picture), PixelsOf(preview));
    SMem png;
    EXPECT_TRUE(shader.SaveImage(&png));
    EXPECT_GT(png.GetSize(), 0);
}

TEST_F(EffectScenes, NoRendererOrNoSceneNameLoadsNothing) {
    PShader shader(vocabulary);
    ASSERT_TRUE(shader.LoadScene("S_harbour"));
    // An object's name detaches the scene that was attached.
    EXPECT_FALSE(shader.LoadScene("O_harbour"));
    EXPECT_EQ(shader.sceneRenderer, nullptr);
    // The one close belongs to the scene that was attached before the object's name came in.
    EXPECT_EQ(renderer.closes, 1);
    EXPECT_TRUE(renderer.openName.empty());
    for (const char* name : {"S_missing", "", "E_harbour"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(shader.LoadScene(name));
        EXPECT_EQ(shader.sceneRenderer, nullptr);
    }
    EXPECT_FALSE(shader.LoadScene(nullptr));
    // The scene exists, so only the renderer's refusal can make this fail. Afterwards neither side
    // may still point to the other.
    renderer.failLoads = true;
    EXPECT_FALSE(shader.LoadScene("S_tower"));
    EXPECT_EQ(shader.sceneRenderer, nullptr);
    EXPECT_EQ(renderer.loadedBy, nullptr);
    PSceneRenderer::Register(nullptr);
    // Loading would succeed again, which leaves the missing registration as the only cause of the
    // failure.
    renderer.failLoads = false;
    EXPECT_FALSE(shader.LoadScene("S_tower"));
}

TEST_F(EffectScenes, TheSceneIsACopyWithoutEmptyMembers) {
    PShader shader(vocabulary);
    ASSERT_TRUE(shader.LoadScene("S_harbour"));
    // The number is 0xFF0000FF read as a signed 32-bit integer: 4278190335 - 4294967296 =
    // -16776961.
    EXPECT_EQ(std::string(shader.sceneCopy.ToString(0).GetText()),
              R"({"uid":"S_harbour","color":-16776961})");
    // The change is made in the project's scene after loading and must not reach the copy.
    renderer.scenes["S_harbour"]->SetInt("color", int32_t(kBlue));
    EXPECT_EQ(uint32_t(shader.sceneCopy.GetInt("color")), kRed);
}

TEST_F(EffectScenes, EachRendererShowsItsOwnScene) {
    PShader first(vocabulary);
    PShader second(vocabulary);
    ASSERT_TRUE(first.LoadScene("S_harbour"));
    ASSERT_TRUE(second.LoadScene("S_tower"));
    // The second round matters: by then the other shader's scene is open, so the first has to load
    // its own again.
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Rendered(first), kRed);
        EXPECT_EQ(Rendered(second), kBlue);
    }
    // The second closes the page; the first still shows its scene.
    second.Reset();
    EXPECT_EQ(Rendered(first), kRed);
    // Resetting the one whose scene was replaced leaves the other's open.
    ASSERT_TRUE(second.LoadScene("S_tower"));
    int closes = renderer.closes;
    // The open scene belongs to the second shader, so this Reset must not call CloseScene.
    first.Reset();
    EXPECT_EQ(renderer.closes, closes);
    EXPECT_EQ(Rendered(second), kBlue);
    EXPECT_EQ(renderer.openName, "S_tower");
}

TEST_F(EffectScenes, TheSceneChainHoldsTheAssetsItemsWithTheirTargets) {
    PShader shader(vocabulary);
    SJsonObj asset;
    ASSERT_TRUE(asset.Parse(R"({"uid": "E_rain", "effect": {"items": [
        {"name": "GRAYSCALE", "enabled": true, "output": {"layer": {"back": true}}},
        {"name": "BCS", "enabled": false}]}})",
                            nullptr));
    shader.asset = &asset;
    ASSERT_TRUE(shader.LoadScene("S_harbour"));
    EXPECT_EQ(Rendered(shader), kRed);
    ASSERT_EQ(renderer.chain->chain.size(), 1u);
    EXPECT_EQ(renderer.chain->chain.front()->targetMask, (std::vector<uint8_t>{0x10, 0, 0, 0}));
    // Rebuilt on every render, not added to.
    Rendered(shader);
    EXPECT_EQ(renderer.chain->chain.size(), 1u);
}

TEST_F(EffectScenes, TheOwnContextStaysUnderTheScene) {
    PShader shader(vocabulary);
    SImage picture;
    ASSERT_TRUE(picture.Create(6, 3, SImage::kKindAlpha));
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 6; x++)
            SetPixel(picture, x, y, 0xFF00FF00);
    ASSERT_TRUE(shader.SetSource(&picture));
    // The true flag here and in GetImage means the own context. Drawn before the scene is loaded,
    // its picture must still be there afterwards.
    shader.Render(1.0f, true);
    ASSERT_TRUE(shader.LoadScene("S_tower"));
    EXPECT_EQ(Rendered(shader), kBlue);
    SImage own;
    ASSERT_TRUE(shader.GetImage(&own, true));
    EXPECT_EQ(own.width, 6);
    EXPECT_EQ(PixelAt(own, 5, 2), 0xFF00FF00u);
    SImage scene;
    ASSERT_TRUE(shader.GetImage(&scene, false));
    EXPECT_EQ(scene.width, kSceneSide);
    // The scene's picture is what is saved.
    SMem png;
    ASSERT_TRUE(shader.SaveImage(&png));
    // Saving leaves the position at the end of the stream, so it goes back to the start before
    // loading.
    png.Rewind();
    SImage saved;
    ASSERT_TRUE(saved.Load(&png, -1));
    EXPECT_EQ(saved.width, kSceneSide);
    shader.Reset();
    EXPECT_EQ(shader.width, 6) << "the picture source stays";
    // No render follows Reset: the picture drawn before the scene came is simply shown again.
    ASSERT_TRUE(shader.GetImage(&own, false));
    EXPECT_EQ(own.width, 6);
}
