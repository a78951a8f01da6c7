/*
 * Draws through SShader objects on an off-screen SGpu and checks both the state the shaders keep
 * and the pixels they produce. Expected pixels come either from a second draw or from
 * RunEffectShader, whose float outputs Composite stacks up like the context does. The fixture
 * opens a frame before a test and closes it after, so a test that ends the frame to drop device
 * resources has to begin a new one. Shaders made through the SGpu stay with it until they are
 * released.
 */
#include "graphics/SShader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "Pictures.h"
#include "common/ImagePixels.h"
#include "common/ShaderValue.h"
#include "graphics/EFFECT_IMAGE.h"
#include "graphics/EffectShaders.h"
#include "graphics/IShader.h"
#include "graphics/SGpu.h"
#include "graphics/SGpuApp.h"
#include "graphics/SHADER_CLASS.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"

namespace {

// Image, surface and context share this size, so a stretched draw maps pixels one to one and can
// be compared without scaling errors.
constexpr int kSide = 24;

// SetUp leaves an open frame on a cleared context and a surface of random pixels; the fixed seed
// makes failures repeatable.
class SShaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gpu.InitOffscreen(kSide, kSide));
        ASSERT_TRUE(m_gpu.BeginDraw());
        m_gpu.Clear(SGpu::kTransparent);
        m_image = RandomImage(kSide, kSide, 1);
        m_surface = m_gpu.CreateSurface(m_image.get());
    }
    // GoogleTest runs this after a failed assertion too, so the frame is closed in that case as
    // well.
    void TearDown() override { m_gpu.EndDraw(); }

    // The context holds the returned shader; tests do not delete it and give it back early through
    // ReleaseShader.
    SShader* Create(int number) { return m_gpu.CreateShader(MakeShaderClassId(number)); }

    // The surface drawn over the whole context, unscaled.
    void Draw(SShader* effect, int target, int opacity = 255) {
        // The rectangle equals the whole context. The target number is only handed on: it picks
        // chain members by their mask, and -1 takes them all.
        REC2 whole{0, 0, kSide, kSide};
        m_gpu.DrawSurface(m_surface, &whole, SGpu::kPlaceStretch, nullptr, opacity, false, 0,
                          nullptr, effect, target);
    }

    // The target's bytes, premultiplied B, G, R, A.
    std::vector<uint8_t> Target() {
        platform::Canvas* canvas = m_gpu.GetBrush(0);
        const uint8_t* pixels = canvas->GetPixels();
        // A copy, so that a later Clear or draw does not change it. ExpectNear reads pixel i at
        // byte i * 4, which relies on a stride of kSide * 4 = 96 with no padding.
        return std::vector<uint8_t>(pixels, pixels + canvas->GetStride() * kSide);
    }

    // Clearing first makes results independent of earlier draws, so two of them can be compared
    // for equality. A test that needs something beneath the surface has to call Draw instead.
    std::vector<uint8_t> DrawnWith(SShader* effect, int target) {
        m_gpu.Clear(SGpu::kTransparent);
        Draw(effect, target);
        return Target();
    }

    SGpu m_gpu;
    std::unique_ptr<SImage> m_image;
    SSurface* m_surface = nullptr;
};

// Each step's output drawn over what the steps before drew.
class Composite {
public:
    // The value-initialised pixels stand for the context just after it was cleared.
    explicit Composite(int side) : m_pixels(size_t(side) * size_t(side)) {}

    void Over(const EFFECT_IMAGE& layer) {
        for (size_t i = 0; i < m_pixels.size(); i++) {
            const FLOAT4& s = layer.pixels[i];
            // Source-over for premultiplied colours, applied to alpha too. A layer with blue 0.2
            // and alpha 0.5 over blue 0.8 gives 0.2 + 0.8 * 0.5 = 0.6. The layer must have at
            // least as many pixels as the composite, since its index is not checked.
            m_pixels[i] = s + m_pixels[i] * (1.0f - s.a);
        }
    }

    void ExpectNear(const std::vector<uint8_t>& target, int tolerance) const {
        for (size_t i = 0; i < m_pixels.size(); i++) {
            // Listed in the byte order of Target. The tolerance counts byte steps: 0.6 becomes
            // 153, and a tolerance of 2 accepts 151 to 155.
            const float channels[4] = {m_pixels[i].b, m_pixels[i].g, m_pixels[i].r, m_pixels[i].a};
            for (int c = 0; c < 4; c++)
                ASSERT_NEAR(target[i * 4 + size_t(c)], channels[c] * 255.0f, tolerance)
                    << "pixel " << i << " channel " << c;
        }
    }

private:
    std::vector<FLOAT4> m_pixels;
};

TEST_F(SShaderTest, AClassRegistersOnceWithItsRegistrationText) {
    // The registry belongs to the global GpuApp and outlives a single test, so it is emptied
    // before its entries are counted.
    GpuApp->shaderRegistry.UnregisterAll();
    SShader* first = Create(kEffectBCS);
    ASSERT_NE(first->effect, nullptr);
    EXPECT_EQ(GpuApp->shaderRegistry.GetCount(), 1);
    Create(kEffectBCS);
    EXPECT_EQ(GpuApp->shaderRegistry.GetCount(), 1);
    const SHADER_CLASS* bcs = FindShaderClass(kEffectBCS);
    ASSERT_NE(GpuApp->shaderRegistry.GetEffectProperties(kEffectBCS), nullptr);
    EXPECT_EQ(*GpuApp->shaderRegistry.GetEffectProperties(kEffectBCS),
              BuildEffectXml(4, bcs->properties.data(), 1));
    // Creating the shader has already registered the class, and a second registration is refused.
    EXPECT_FALSE(RegisterShaderEffect(MakeShaderClassId(kEffectBCS)));
}

TEST_F(SShaderTest, ClassesWithoutAnEffectDrawThroughThePlainBlend) {
    std::vector<uint8_t> plain = DrawnWith(nullptr, -1);
    GUID other = MakeShaderClassId(kEffectBCS);
    // The effect number is still the one of a known class, but with another data2 the id as a
    // whole no longer matches.
    other.data2 = 0x1234;
    for (SShader* shader : {Create(0x09), Create(0x0F), m_gpu.CreateShader(other)}) {
        // An unknown class still yields a shader object, just without an effect; drawing with it
        // must equal drawing with none.
        EXPECT_EQ(shader->effect, nullptr);
        EXPECT_EQ(shader->CountInputs(-1), 0);
        EXPECT_EQ(DrawnWith(shader, -1), plain);
    }
    EXPECT_FALSE(RegisterShaderEffect(MakeShaderClassId(0x09)));
    EXPECT_FALSE(RegisterShaderEffect(other));
}

TEST_F(SShaderTest, ChainsTakeEachShaderOnce) {
    SShader* chain = Create(kEffectChain);
    SShader* other = Create(kEffectChain);
    SShader* blur = Create(kEffectBlur);
    EXPECT_TRUE(chain->chainOnly);
    EXPECT_EQ(chain->effect, nullptr);
    EXPECT_EQ(chain->CountInputs(-1), 0);
    // The chain itself, another chain-only shader and null are all turned away, so the list stays
    // empty.
    chain->AddToChain(chain);
    chain->AddToChain(other);
    chain->AddToChain(nullptr);
    EXPECT_TRUE(chain->chain.empty());
    chain->AddToChain(blur);
    // Adding a member twice keeps one entry, so it would not be applied twice.
    chain->AddToChain(blur);
    EXPECT_EQ(chain->chain, std::vector<SShader*>{blur});
    EXPECT_EQ(chain->CountInputs(-1), 1);
}

TEST_F(SShaderTest, TargetMasksCountOnlyTheirBits) {
    SShader* chain = Create(kEffectChain);
    SShader* a = Create(kEffectGrayscale);
    SShader* b = Create(kEffectTint);
    chain->AddToChain(a);
    chain->AddToChain(b);
    a->targetMask = {0x01};       // target 0
    // Target n is bit n % 8 of byte n / 8: 9 is bit 1 of byte 1, hence 0x02 in the second byte.
    b->targetMask = {0x00, 0x02}; // target 9
    // -1 ignores the masks and counts both members.
    EXPECT_EQ(chain->CountInputs(-1), 2);
    EXPECT_EQ(chain->CountInputs(0), 1);
    EXPECT_EQ(chain->CountInputs(9), 1);
    EXPECT_EQ(chain->CountInputs(1), 0);
    // 17 falls into byte 2, past the end of both masks, and a missing byte counts as not selected.
    EXPECT_EQ(chain->CountInputs(17), 0);
    EXPECT_EQ(a->CountInputs(9), 0); // one byte: target 9 lies past it
}

TEST_F(SShaderTest, ColoursBecomeFourFloats) {
    SShader* tint = Create(kEffectTint);
    const struct {
        uint32_t color;
        FLOAT4 expected;
    } cases[] = {{0x00FF0000, {0, 0, 1, 1}},
                 {0x80000000, {0, 0, 0, 128 / 255.0f}},
                 {0xFF336699, {0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1}}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.color);
        tint->SetColor(2, test.color);
        FLOAT4 value = Value<FLOAT4>(tint, 2);
        EXPECT_FLOAT_EQ(value.r, test.expected.r);
        EXPECT_FLOAT_EQ(value.g, test.expected.g);
        EXPECT_FLOAT_EQ(value.b, test.expected.b);
        EXPECT_FLOAT_EQ(value.a, test.expected.a);
    }
    Create(0x09)->SetColor(2, 0xFFFFFFFF); // no effect: nothing happens
}

TEST_F(SShaderTest, AspectsReachOnlyFireAndRain) {
    SShader* blur = Create(kEffectBlur);
    SShader* rain = Create(kEffectRain);
    SShader* fire = Create(kEffectFire);
    // GetConstants points at the live values, so the first 12 bytes are copied to have something
    // to compare with after the call.
    std::vector<uint8_t> before(blur->effect->GetConstants(), blur->effect->GetConstants() + 12);
    blur->SetAspect(2, 3, 4);
    EXPECT_EQ(std::memcmp(before.data(), blur->effect->GetConstants(), 12), 0);
    rain->SetAspect(2, 3, 4);
    // Rain takes the first two numbers as its scales; fire takes the third as its ratio. The three
    // arguments differ so that a mix-up would show.
    EXPECT_EQ(Value<float>(rain, SShader::kRainScaleX), 2.0f);
    EXPECT_EQ(Value<float>(rain, SShader::kRainScaleY), 3.0f);
    EXPECT_EQ(Value<float>(rain, 6), 1.0f); // "_time" untouched
    fire->SetAspect(2, 3, 4);
    EXPECT_EQ(Value<float>(fire, SShader::kFireRatio), 4.0f);
}

TEST_F(SShaderTest, AChainAppliesInOrderAndDrawsEveryMember) {
    SShader* chain = Create(kEffectChain);
    SShader* bcs = Create(kEffectBCS);
    SShader* tint = Create(kEffectTint);
    SShader* grayscale = Create(kEffectGrayscale);
    // Values are changed before drawing; the expected run below reads the same constants.
    bcs->effect->SetValue(2, 1.5f);
    tint->SetColor(2, 0x80FF8040);
    for (SShader* member : {bcs, tint, grayscale})
        chain->AddToChain(member);
    std::vector<uint8_t> drawn = DrawnWith(chain, -1);

    EFFECT_IMAGE input;
    input.CreateFromImage(*m_image, 0);
    Composite expected(kSide);
    // Three separate outputs, because previous points into this array: a single one would be
    // overwritten while the next step still reads it.
    EFFECT_IMAGE outputs[3];
    const EFFECT_IMAGE* previous = &input;
    int step = 0;
    for (SShader* member : {bcs, tint, grayscale}) {
        EFFECT_INPUTS inputs;
        // A member reads the output of the one before it, not the picture composed so far.
        inputs.image = previous;
        // The constants are read after the chain was drawn, so whatever the draw stored in them is
        // part of the expected result too.
        ASSERT_TRUE(RunEffectShader(GetShaderNumber(member->classId), inputs,
                                    member->effect->GetConstants(), &outputs[step]));
        // Intermediate results are drawn as well, in chain order, not just the last one.
        expected.Over(outputs[step]);
        previous = &outputs[step++];
    }
    // The context keeps whole bytes while the expected values stay floats, so rounding may differ
    // by a step or two.
    expected.ExpectNear(drawn, 2);
    SavePicture(*ReadAll(m_gpu), "effects-chain");
}

TEST_F(SShaderTest, TargetsChooseTheMembersThatDraw) {
    SShader* chain = Create(kEffectChain);
    SShader* gray = Create(kEffectGrayscale);
    SShader* tint = Create(kEffectTint);
    chain->AddToChain(gray);
    chain->AddToChain(tint);
    // Bit 0 selects target 0 for grayscale, bit 1 selects target 1 for tint.
    gray->targetMask = {0x01};
    tint->targetMask = {0x02};
    SShader* grayAlone = Create(kEffectGrayscale);
    SShader* tintAlone = Create(kEffectTint);
    EXPECT_EQ(DrawnWith(chain, 0), DrawnWith(grayAlone, -1));
    // Tint is second in the chain, yet matches a tint drawn alone: a member that is left out does
    // not feed the next one either.
    EXPECT_EQ(DrawnWith(chain, 1), DrawnWith(tintAlone, -1));
    // No member is chosen for target 2, and the surface is then drawn plainly instead of
    // vanishing.
    EXPECT_EQ(DrawnWith(chain, 2), DrawnWith(nullptr, -1));
}

TEST_F(SShaderTest, ReleasingAShaderTakesItOutOfEveryChain) {
    SShader* first = Create(kEffectChain);
    SShader* second = Create(kEffectBlur);
    SShader* gray = Create(kEffectGrayscale);
    first->AddToChain(gray);
    // An ordinary effect shader can carry a chain too, so a release has to look beyond chain-only
    // shaders.
    second->AddToChain(gray);
    // Built directly rather than through CreateShader, so the context does not list it and refuses
    // to release it.
    SShader outside(&m_gpu, MakeShaderClassId(kEffectTint));
    EXPECT_FALSE(m_gpu.ReleaseShader(&outside));
    EXPECT_FALSE(m_gpu.ReleaseShader(nullptr));
    EXPECT_TRUE(m_gpu.ReleaseShader(gray));
    EXPECT_TRUE(first->chain.empty());
    EXPECT_TRUE(second->chain.empty());
    // A repeated release no longer finds the shader and returns false.
    EXPECT_FALSE(m_gpu.ReleaseShader(gray));

    // Clearing a chain releases its members; one the context does not hold is
    // only taken out.
    SShader* tint = Create(kEffectTint);
    first->AddToChain(tint);
    first->AddToChain(&outside);
    first->ClearChain();
    EXPECT_TRUE(first->chain.empty());
    // False here shows that ClearChain has already released tint, while outside below still has
    // its effect.
    EXPECT_FALSE(m_gpu.ReleaseShader(tint));
    EXPECT_NE(outside.effect, nullptr);
}

TEST_F(SShaderTest, ALostDeviceLeavesEffectsWithoutTheirExtraInputs) {
    SShader* curve = Create(kEffectCurve);
    auto map = std::make_unique<SImage>();
    map->Create(512, 1, SImage::kKindAlpha);
    SSurface* input = m_gpu.CreateSurfaceOwning(std::move(map));
    // The extra input is entered in two places, the shader's list and the effect's slot 1; both
    // must be clean after the device is gone.
    curve->inputs.push_back(input);
    curve->effect->SetInput(1, input);
    // The frame is closed before the device resources go, and BeginDraw below brings back both the
    // device and the effect.
    m_gpu.EndDraw();
    m_gpu.ReleaseDeviceResources();
    EXPECT_EQ(curve->effect, nullptr);
    EXPECT_TRUE(curve->inputs.empty());
    // The context no longer holds the input surface, so the pointer must not be used again.
    EXPECT_FALSE(m_gpu.ReleaseSurface(input));
    ASSERT_TRUE(m_gpu.BeginDraw());
    ASSERT_NE(curve->effect, nullptr);
    // The rebuilt effect starts with slot 1 empty; whoever set the input has to set it again.
    EXPECT_EQ(curve->effect->GetInput(1), nullptr);
}

TEST_F(SShaderTest, SoftLightBlendsOverTheBackdropBeneath) {
    m_gpu.FillRect({0, 0, kSide, kSide}, 0x00336699);
    SShader* soft = Create(kEffectSoftLight);
    // Draw and not DrawnWith, which would clear away the backdrop that the effect needs to read.
    Draw(soft, -1);
    std::vector<uint8_t> drawn = Target();
    EFFECT_IMAGE backdrop, input, output;
    backdrop.Create(kSide, kSide);
    // The fill colour as floats, lowest byte first. Its alpha byte is 0 but it fills opaquely,
    // hence the 1.
    for (int i = 0; i < kSide * kSide; i++)
        backdrop.pixels[size_t(i)] = {0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1};
    input.CreateFromImage(*m_image, 0);
    EFFECT_INPUTS inputs;
    inputs.image = &input;
    inputs.second = &backdrop;
    ASSERT_TRUE(RunEffectShader(kEffectSoftLight, inputs, soft->effect->GetConstants(), &output));
    Composite expected(kSide);
    // The effect's output does not replace the backdrop but is drawn over it, so both layers go
    // into the expected picture.
    expected.Over(backdrop);
    expected.Over(output);
    expected.ExpectNear(drawn, 2);
    EXPECT_EQ(soft->effect->GetInput(1), nullptr); // the capture is let go
}

TEST_F(SShaderTest, SizeDependentMembersLearnTheDrawnSize) {
    SShader* chain = Create(kEffectChain);
    SShader* first = Create(kEffectRain);
    SShader* later = Create(kEffectFire);
    chain->AddToChain(first);
    chain->AddToChain(later);
    // Half as high as wide, so that a ratio of 24 / 12 = 2 differs from that of the square
    // context.
    REC2 wide{0, 0, 24, 12};
    m_gpu.DrawSurface(m_surface, &wide, SGpu::kPlaceStretch, nullptr, 128, false, 0, nullptr, chain,
                      -1);
    EXPECT_EQ(Value<float>(first, SShader::kRainScaleX), 1.0f);
    // Fire comes second, so this shows that later members learn the size as well: 32 / 24 is about
    // 1.33 for a drawn width of 24. Value 0 receives the opacity, 128 / 255.
    EXPECT_EQ(Value<float>(later, SShader::kFireScaleX), 32.0f / 24);
    EXPECT_EQ(Value<float>(later, SShader::kFireRatio), 2.0f);
    EXPECT_FLOAT_EQ(Value<float>(later, 0), 128 / 255.0f);
}

TEST_F(SShaderTest, AShaderMadeWithoutDeviceResourcesGetsItsEffectWithThem) {
    m_gpu.EndDraw();
    m_gpu.ReleaseDeviceResources();
    SShader* shader = Create(kEffectBlur);
    // Without device resources the shader is created all the same, and BeginDraw supplies the
    // effect later.
    EXPECT_EQ(shader->effect, nullptr);
    ASSERT_TRUE(m_gpu.BeginDraw());
    EXPECT_NE(shader->effect, nullptr);
}

// A soft-edged figure over a gradient, the kind of picture effects are made for.
std::unique_ptr<SImage> Picture(int width, int height) {
    auto image = std::make_unique<SImage>();
    image->Create(width, height, SImage::kKindAlpha);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // Distance from the centre in units of an ellipse whose radii are 0.4 of the width and
            // height.
            double dx = (x - width / 2.0) / (width * 0.4), dy = (y - height / 2.0) / (height * 0.4);
            // Falls from 1 to 0 between 5/6 of the radius and its end, which makes the soft rim:
            // at 0.95 it is 0.05 * 6 = 0.3, so alpha is 76.
            double edge = std::clamp((1.0 - std::sqrt(dx * dx + dy * dy)) * 6.0, 0.0, 1.0);
            uint32_t alpha = uint32_t(edge * 255);
            // The gradients must stay within a byte or they spill into the next channel: 40 + x *
            // 2 reaches 256 at x = 108, and 60 + y * 2 at y = 98. A 96x64 picture stays below
            // both.
            SetPixel(*image, x, y,
                     alpha << 24 | uint32_t(200 - y) << 16 | uint32_t(60 + y * 2) << 8 |
                         uint32_t(40 + x * 2));
        }
    return image;
}

std::unique_ptr<SImage> Texture(int width, int height, uint32_t seed) {
    auto image = RandomImage(width, height, seed);
    // Full alpha makes the texture opaque; only its colours stay random.
    for (int i = 3; i < image->byteSize; i += 4)
        image->pixels[size_t(i)] = 255;
    return image;
}

// Every effect drawn through a surface: the blend is the plain draw, every
// other effect changes the picture. The pictures are saved to be looked at.
TEST(SShaderPictures, EveryEffectDrawsThroughASurface) {
    SGpu gpu;
    ASSERT_TRUE(gpu.InitOffscreen(96, 64));
    ASSERT_TRUE(gpu.BeginDraw());
    SSurface* picture = gpu.CreateSurfaceOwning(Picture(96, 64));
    SSurface* texture = gpu.CreateSurfaceOwning(Texture(32, 32, 2));
    REC2 whole{0, 0, 96, 64};
    auto draw = [&](SShader* effect) {
        // The same clear before each draw, so two pictures differ only by the effect.
        gpu.Clear(0x00404040);
        gpu.DrawSurface(picture, &whole, SGpu::kPlaceStretch, nullptr, 255, false, 0, nullptr,
                        effect, -1);
        return ReadAll(gpu);
    };
    std::vector<uint8_t> plain = PixelsOf(*draw(nullptr));
    for (int number = 0; number <= kEffectTint; number++) {
        const SHADER_CLASS* shaderClass = FindShaderClass(number);
        // Numbers without a class are gaps in the range and are skipped.
        if (!shaderClass) continue;
        SCOPED_TRACE(shaderClass->name);
        SShader* shader = gpu.CreateShader(MakeShaderClassId(number));
        // The effect is used without a check, so a class found in this range must come with one.
        IShader& fx = *shader->effect;
        fx.SetInput(1, texture);
        // Set for all effects alike, whatever the slots mean to them. Rain and tint need another
        // type in slot 2, so their own values have to follow these.
        fx.SetValue(1, 0.3f); // brightness, size, min, fusion, speed, gain, row, x
        fx.SetValue(2, 0.4f);
        fx.SetValue(3, 0.2f);
        if (number == kEffectRain) fx.SetValue(2, int32_t(4));
        if (number == kEffectTint) shader->SetColor(2, 0xFF2060E0);
        auto drawn = draw(shader);
        SavePicture(*drawn, std::string("effect-") + shaderClass->name);
        // Blend goes through the effect path but must match the plain draw to within one byte step
        // of rounding.
        if (number == kEffectBlend) {
            std::vector<uint8_t> pixels = PixelsOf(*drawn);
            for (size_t i = 0; i < pixels.size(); i++)
                ASSERT_NEAR(pixels[i], plain[i], 1) << "byte " << i;
        } else {
            EXPECT_NE(PixelsOf(*drawn), plain);
        }
    }
    gpu.EndDraw();
}

} // namespace
