/*
 * Checks the object that holds the constants and input images of one effect and renders it. The
 * class found by number fixes how many values and inputs there are and how large each value is.
 * SetValue() and SetInput() fill the object by index, and Render() then runs the formula over
 * input 0 and returns a shared image.
 */
#include "graphics/IShader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/EffectShaders.h"

namespace {

TEST(IShader, ValuesOfTheWrongSizeOrIndexAreRefusedAndChangeNothing) {
    IShader blur(*FindShaderClass(kEffectBlur));
    float size = 0.25f;
    EXPECT_EQ(blur.SetValue(1, size), IShader::kOk);
    const uint16_t half = 7;
    EXPECT_EQ(blur.SetValue(0, &half, 2), IShader::kInvalidArg);
    // The size must match exactly; a larger one is refused as well, not cut to fit.
    EXPECT_EQ(blur.SetValue(1, &size, 8), IShader::kInvalidArg);
    EXPECT_EQ(blur.SetValue(3, size), IShader::kInvalidArg);
    EXPECT_EQ(blur.SetValue(-1, size), IShader::kInvalidArg);
    BLUR_CONSTANTS constants;
    std::memcpy(&constants, blur.GetConstants(), sizeof constants);
    EXPECT_EQ(constants.opacity, 1.0f);
    EXPECT_EQ(constants.size, 0.25f);
    EXPECT_EQ(constants.aspect, 1.0f);
}

TEST(IShader, GettersTellTheSizeAndRefuseShortBuffers) {
    IShader tint(*FindShaderClass(kEffectTint));
    float color[4] = {};
    int actual = 0;
    // The needed size is reported even on failure, so a caller can allocate and ask again.
    EXPECT_EQ(tint.GetValue(2, color, 8, &actual), IShader::kInsufficientBuffer);
    EXPECT_EQ(actual, 16);
    EXPECT_EQ(tint.GetValue(2, color, 16, nullptr), IShader::kOk);
    EXPECT_EQ(color[3], 1.0f);
    actual = 0;
    // A size of 0 asks only for the length and succeeds, with or without a buffer.
    EXPECT_EQ(tint.GetValue(1, nullptr, 0, &actual), IShader::kOk);
    EXPECT_EQ(actual, 12);
    EXPECT_EQ(tint.GetValue(0, color, 0, &actual), IShader::kOk);
    EXPECT_EQ(actual, 4);
    EXPECT_EQ(tint.GetValue(3, color, 16, &actual), IShader::kInvalidArg);
}

TEST(IShader, RendersItsFormulaOverInputZero) {
    IShader grayscale(*FindShaderClass(kEffectGrayscale));
    // Without input 0 there is nothing to render, and the result is null.
    EXPECT_EQ(grayscale.Render({}), nullptr);
    auto image = std::make_shared<EFFECT_IMAGE>();
    image->Create(2, 1);
    image->Row(0)[0] = {1, 1, 1, 1};
    image->Row(0)[1] = {1, 0, 0, 0.5f};
    grayscale.SetInput(0, image);
    grayscale.SetValue(0, 0.5f);
    std::shared_ptr<const EFFECT_IMAGE> output = grayscale.Render({});
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->Row(0)[0].r, 0.5f);
    // Alpha is 0.5 * 0.5 = 0.25, and red's grey weight 0.3 is premultiplied by it, giving 0.075.
    EXPECT_FLOAT_EQ(output->Row(0)[1].g, 0.3f * 0.25f);
    EXPECT_FLOAT_EQ(output->Row(0)[1].a, 0.25f);
    // An output still held keeps its pixels through the next render.
    image->Row(0)[0] = {0, 0, 0, 1};
    std::shared_ptr<const EFFECT_IMAGE> next = grayscale.Render({});
    EXPECT_EQ(output->Row(0)[0].r, 0.5f);
    EXPECT_EQ(next->Row(0)[0].r, 0.0f);
}

TEST(IShader, InputsPastTheClassAreIgnored) {
    IShader blend(*FindShaderClass(kEffectBlend));
    auto image = std::make_shared<EFFECT_IMAGE>();
    blend.SetInput(1, image);
    blend.SetInput(5, image);
    // Blend has a single input, so index 1 is already past its end, while the lookup effect below
    // accepts it.
    EXPECT_EQ(blend.GetInput(1), nullptr);
    EXPECT_EQ(blend.GetInputCount(), 1);
    IShader lut(*FindShaderClass(kEffectLUT));
    lut.SetInput(1, image);
    EXPECT_EQ(lut.GetInput(1), image.get());
}

} // namespace
