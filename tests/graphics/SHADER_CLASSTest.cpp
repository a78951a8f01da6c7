/*
 * Holds the registered effect classes against a table written out by hand, and the XML built for
 * them against its exact text. Table gives for each class number the name, inputs, properties and
 * upload size, and the first test walks it beside what FindShaderClass returns. Property defaults
 * are compared as values read out of the class's block of bytes at each property's offset. The
 * other tests cover numbers without a class and the text that BuildEffectXml makes from a class's
 * properties.
 */
#include "graphics/SHADER_CLASS.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/EffectShaders.h"

namespace {

// The size of a property has no field of its own: it follows from the defaults, 4 bytes for each,
// so a vector4 lists four of them.
struct PROPERTY_ROW {
    std::string name;
    std::string type;
    int offset;
    std::vector<float> defaults; // the int32 "_count" compared as its value
};

// In each row, uploaded is the offset of the last property plus its size. For IShaderTint, _color
// at 16 with 16 bytes gives 32. A property added to a class moves this number as well.
struct CLASS_ROW {
    int number;
    const char* name;
    int inputs;
    std::vector<PROPERTY_ROW> properties;
    int uploaded;
};

// The table of effect classes as the effects are registered.
std::vector<CLASS_ROW> Table() {
    // Each class begins with this property at offset 0, so the next one starts at 4. Each vector4
    // in the table sits at a multiple of 16. IShaderTint reaches that with _reserved, a vector3
    // that fills bytes 4 to 15, and IShaderColorization with a float at 12.
    PROPERTY_ROW opacity{"_opacity", "float", 0, {1}};
    return {
        {0x00,
         "IShaderBCS",
         1,
         {opacity,
          {"_brightness", "float", 4, {0}},
          {"_contrast", "float", 8, {1}},
          {"_saturation", "float", 12, {1}}},
         16},
        {0x01, "IShaderBlend", 1, {opacity}, 4},
        {0x02,
         "IShaderBlur",
         1,
         {opacity, {"_size", "float", 4, {0}}, {"_aspect", "float", 8, {1}}},
         12},
        {0x03,
         "IShaderColorization",
         1,
         {opacity,
          {"_smoothMin", "float", 4, {0.45f}},
          {"_smoothLen", "float", 8, {0.1f}},
          {"_reserved", "float", 12, {0}},
          {"_shadowColor", "vector4", 16, {1, 1, 1, 1}},
          {"_highlightColor", "vector4", 32, {1, 1, 1, 1}}},
         48},
        {0x04, "IShaderCurve", 2, {opacity}, 4},
        {0x05,
         "IShaderFire",
         1,
         {opacity,
          {"_fusion", "float", 4, {0}},
          {"_speed", "float", 8, {1}},
          {"_time", "float", 12, {1}},
          {"_scaleX", "float", 16, {1}},
          {"_scaleY", "float", 20, {1}},
          {"_ratio", "float", 24, {1}}},
         28},
        {0x06,
         "IShaderFlame",
         2,
         {opacity,
          {"_speed", "float", 4, {1}},
          {"_time", "float", 8, {1}},
          {"_scale", "float", 12, {1}},
          {"_gameWidth", "float", 16, {1820}},
          {"_gameHeight", "float", 20, {1024}}},
         24},
        {0x07,
         "IShaderGrain",
         2,
         {opacity, {"_gain", "float", 4, {0.05f}}, {"_delta", "float", 8, {0}}},
         12},
        {0x08, "IShaderGrayscale", 1, {opacity}, 4},
        {0x0A, "IShaderLUT", 2, {opacity, {"_row", "float", 4, {0}}}, 8},
        {0x0B,
         "IShaderParallax",
         2,
         {opacity,
          {"_x", "float", 4, {0}},
          {"_y", "float", 8, {0}},
          {"_scale", "float", 12, {0}},
          {"_focus", "float", 16, {0}},
          {"_ratio", "float", 20, {0}}},
         24},
        {0x0C,
         "IShaderRain",
         2,
         {opacity,
          {"_fusion", "float", 4, {0}},
          {"_count", "int32", 8, {5}},
          {"_distance", "float", 12, {500}},
          {"_lightColor", "vector4", 16, {0.5f, 0.5f, 0.5f, 1}},
          {"_vertical", "float", 32, {0}},
          {"_time", "float", 36, {1}},
          {"_scaleX", "float", 40, {1}},
          {"_scaleY", "float", 44, {1}}},
         48},
        {0x0D, "IShaderSoftLight", 2, {opacity}, 4},
        {0x0E,
         "IShaderTint",
         1,
         {opacity, {"_reserved", "vector3", 4, {0, 0, 0}}, {"_color", "vector4", 16, {0, 0, 0, 1}}},
         32},
    };
}

TEST(ShaderClass, EveryClassHasItsPropertiesOffsetsDefaultsAndUploadSize) {
    for (const CLASS_ROW& row : Table()) {
        SCOPED_TRACE(row.name);
        const SHADER_CLASS* shaderClass = FindShaderClass(row.number);
        // Stops here when the class is missing, since the lines below read through the pointer.
        ASSERT_NE(shaderClass, nullptr);
        EXPECT_STREQ(shaderClass->name, row.name);
        EXPECT_EQ(shaderClass->inputCount, row.inputs);
        EXPECT_EQ(shaderClass->uploadSize, row.uploaded);
        // Stops on a different count, which would let the loop index past the shorter list.
        ASSERT_EQ(shaderClass->properties.size(), row.properties.size());
        for (size_t i = 0; i < row.properties.size(); i++) {
            const SHADER_PROPERTY& property = shaderClass->properties[i];
            const PROPERTY_ROW& expected = row.properties[i];
            SCOPED_TRACE(expected.name);
            EXPECT_EQ(property.name, expected.name);
            EXPECT_EQ(property.type, expected.type);
            EXPECT_EQ(property.offset, expected.offset);
            EXPECT_EQ(property.size, int(expected.defaults.size()) * 4);
            for (size_t v = 0; v < expected.defaults.size(); v++) {
                // The defaults lie in one block at the same offsets as the properties: the fourth
                // value of a vector4 at 16 is at 16 + 3 * 4 = 28.
                const uint8_t* at = shaderClass->defaults + property.offset + v * 4;
                // The bytes of the integer 5 are not those of the float 5, so an int32 has to be
                // read as what it is.
                if (expected.type == "int32") {
                    int32_t value;
                    std::memcpy(&value, at, 4);
                    EXPECT_EQ(value, int32_t(expected.defaults[v]));
                } else {
                    float value;
                    // Copying the bytes avoids reading a float through a byte pointer, which the
                    // language does not allow.
                    std::memcpy(&value, at, 4);
                    // Exact equality is right here, as the defaults are stored numbers and not
                    // results of arithmetic.
                    EXPECT_EQ(value, expected.defaults[v]);
                }
            }
        }
    }
}

// The numbers are gaps in the table and values below and above it; each must give null and not a
// neighbouring class.
TEST(ShaderClass, NineAndTheContainerHaveNoClass) {
    for (int number : {0x09, kEffectChain, 0x0F, -1, 0x100})
        EXPECT_EQ(FindShaderClass(number), nullptr) << number;
}

TEST(ShaderClass, TheRegistrationTextIsExact) {
    // This class has _opacity alone, which keeps the whole text short enough to spell out.
    const SHADER_CLASS* blend = FindShaderClass(kEffectBlend);
    std::u16string expected =
        u"<?xml version='1.0'?><Effect>"
        u"<Property name='DisplayName' type='string' value=''/>"
        u"<Property name='Author' type='string' value=''/>"
        u"<Property name='Category' type='string' value=''/>"
        u"<Property name='Description' type='string' value=''/>"
        u"<Inputs><Input name='img0'/></Inputs>"
        u"<Property name='_opacity' type='float'><Property name='DisplayName' type='string' "
        u"value=''/></Property></Effect>";
    // The property count is passed beside a bare pointer, so it has to match the class: 1 here, 2
    // for the next one.
    EXPECT_EQ(BuildEffectXml(1, blend->properties.data(), blend->inputCount), expected);

    const SHADER_CLASS* lut = FindShaderClass(kEffectLUT);
    std::u16string text = BuildEffectXml(2, lut->properties.data(), lut->inputCount);
    // With two inputs the names count up from img0. Fragments are enough here, since the frame
    // around them was compared above.
    EXPECT_NE(text.find(u"<Inputs><Input name='img0'/><Input name='img1'/></Inputs>"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"<Property name='_row' type='float'><Property"), std::u16string::npos);
}

} // namespace
