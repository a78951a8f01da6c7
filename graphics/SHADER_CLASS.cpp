/*
 * Describes the built-in effect classes and writes the XML text for a set of effect properties.
 * MakeClasses builds a table in which each class has its number, name, input count, properties and
 * the bytes of its default constants. Types, offsets and sizes are read from the constant records
 * themselves, so a change to a record carries over to the table. FindShaderClass builds the table
 * on its first call and hands out pointers into it; BuildEffectXml does not use the table and
 * works only from its arguments.
 */
#include "graphics/SHADER_CLASS.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "graphics/EffectShaders.h"

namespace {

constexpr int kVector3 = 12;
constexpr int kVector4 = 16;

// The integer test comes first, whatever the size. Of the rest, 16 bytes make a vector4 and 12 a
// vector3, and any other size is called a float, so a member of a new size needs its own case
// here.
const char* TypeName(int size, bool integer) {
    if (integer) return "int32";
    return size == kVector4 ? "vector4" : size == kVector3 ? "vector3" : "float";
}

// A macro because offsetof needs the member itself, not a value. Type, offset and size all come
// from the one member named, so they cannot drift apart; only the text name is written by hand.
#define PROPERTY(CONSTANTS, member, name)                                                          \
    SHADER_PROPERTY {                                                                              \
        name,                                                                                      \
            TypeName(sizeof(CONSTANTS::member), std::is_integral_v<decltype(CONSTANTS::member)>),  \
            int(offsetof(CONSTANTS, member)), int(sizeof(CONSTANTS::member))                       \
    }

// A class whose defaults and uploaded bytes are those of its constant record.
template <class CONSTANTS>
SHADER_CLASS MakeClass(int number, const char* name, int inputCount,
                       std::vector<SHADER_PROPERTY> properties) {
    SHADER_CLASS shaderClass;
    shaderClass.number = number;
    shaderClass.name = name;
    shaderClass.inputCount = inputCount;
    shaderClass.properties = std::move(properties);
    // The size of the whole record, with any padding between or after its members.
    shaderClass.uploadSize = int(sizeof(CONSTANTS));
    // The defaults are what the record holds after default construction, so each member needs an
    // initial value in the record.
    CONSTANTS defaults;
    // A plain byte copy, so the record must be trivially copyable and fit into the defaults array.
    // The property offsets count from the same start: a property at offset 4 has its default at
    // byte 4.
    std::memcpy(shaderClass.defaults, &defaults, sizeof defaults);
    return shaderClass;
}

std::vector<SHADER_CLASS> MakeClasses() {
    using O = OPACITY_CONSTANTS;
    // Opacity is the first property of each class, which matches DrawThroughChain setting value 0
    // to the opacity. The list order is the property order, so a new entry in the middle moves the
    // ones after it, and the reserved entries hold a place too. Classes whose one property is
    // opacity share a single record.
    return {
        MakeClass<BCS_CONSTANTS>(kEffectBCS, "IShaderBCS", 1,
                                 {PROPERTY(BCS_CONSTANTS, opacity, "_opacity"),
                                  PROPERTY(BCS_CONSTANTS, brightness, "_brightness"),
                                  PROPERTY(BCS_CONSTANTS, contrast, "_contrast"),
                                  PROPERTY(BCS_CONSTANTS, saturation, "_saturation")}),
        MakeClass<O>(kEffectBlend, "IShaderBlend", 1, {PROPERTY(O, opacity, "_opacity")}),
        MakeClass<BLUR_CONSTANTS>(kEffectBlur, "IShaderBlur", 1,
                                  {PROPERTY(BLUR_CONSTANTS, opacity, "_opacity"),
                                   PROPERTY(BLUR_CONSTANTS, size, "_size"),
                                   PROPERTY(BLUR_CONSTANTS, aspect, "_aspect")}),
        MakeClass<COLORIZATION_CONSTANTS>(
            kEffectColorization, "IShaderColorization", 1,
            {PROPERTY(COLORIZATION_CONSTANTS, opacity, "_opacity"),
             PROPERTY(COLORIZATION_CONSTANTS, smoothMin, "_smoothMin"),
             PROPERTY(COLORIZATION_CONSTANTS, smoothLen, "_smoothLen"),
             PROPERTY(COLORIZATION_CONSTANTS, reserved, "_reserved"),
             PROPERTY(COLORIZATION_CONSTANTS, shadowColor, "_shadowColor"),
             PROPERTY(COLORIZATION_CONSTANTS, highlightColor, "_highlightColor")}),
        MakeClass<O>(kEffectCurve, "IShaderCurve", 2, {PROPERTY(O, opacity, "_opacity")}),
        MakeClass<FIRE_CONSTANTS>(
            kEffectFire, "IShaderFire", 1,
            {PROPERTY(FIRE_CONSTANTS, opacity, "_opacity"),
             PROPERTY(FIRE_CONSTANTS, fusion, "_fusion"), PROPERTY(FIRE_CONSTANTS, speed, "_speed"),
             PROPERTY(FIRE_CONSTANTS, time, "_time"), PROPERTY(FIRE_CONSTANTS, scaleX, "_scaleX"),
             PROPERTY(FIRE_CONSTANTS, scaleY, "_scaleY"),
             PROPERTY(FIRE_CONSTANTS, ratio, "_ratio")}),
        MakeClass<FLAME_CONSTANTS>(kEffectFlame, "IShaderFlame", 2,
                                   {PROPERTY(FLAME_CONSTANTS, opacity, "_opacity"),
                                    PROPERTY(FLAME_CONSTANTS, speed, "_speed"),
                                    PROPERTY(FLAME_CONSTANTS, time, "_time"),
                                    PROPERTY(FLAME_CONSTANTS, scale, "_scale"),
                                    PROPERTY(FLAME_CONSTANTS, gameWidth, "_gameWidth"),
                                    PROPERTY(FLAME_CONSTANTS, gameHeight, "_gameHeight")}),
        MakeClass<GRAIN_CONSTANTS>(kEffectGrain, "IShaderGrain", 2,
                                   {PROPERTY(GRAIN_CONSTANTS, opacity, "_opacity"),
                                    PROPERTY(GRAIN_CONSTANTS, gain, "_gain"),
                                    PROPERTY(GRAIN_CONSTANTS, delta, "_delta")}),
        MakeClass<O>(kEffectGrayscale, "IShaderGrayscale", 1, {PROPERTY(O, opacity, "_opacity")}),
        MakeClass<LUT_CONSTANTS>(
            kEffectLUT, "IShaderLUT", 2,
            {PROPERTY(LUT_CONSTANTS, opacity, "_opacity"), PROPERTY(LUT_CONSTANTS, row, "_row")}),
        MakeClass<PARALLAX_CONSTANTS>(kEffectParallax, "IShaderParallax", 2,
                                      {PROPERTY(PARALLAX_CONSTANTS, opacity, "_opacity"),
                                       PROPERTY(PARALLAX_CONSTANTS, x, "_x"),
                                       PROPERTY(PARALLAX_CONSTANTS, y, "_y"),
                                       PROPERTY(PARALLAX_CONSTANTS, scale, "_scale"),
                                       PROPERTY(PARALLAX_CONSTANTS, focus, "_focus"),
                                       PROPERTY(PARALLAX_CONSTANTS, ratio, "_ratio")}),
        MakeClass<RAIN_CONSTANTS>(
            kEffectRain, "IShaderRain", 2,
            {PROPERTY(RAIN_CONSTANTS, opacity, "_opacity"),
             PROPERTY(RAIN_CONSTANTS, fusion, "_fusion"), PROPERTY(RAIN_CONSTANTS, count, "_count"),
             PROPERTY(RAIN_CONSTANTS, distance, "_distance"),
             PROPERTY(RAIN_CONSTANTS, lightColor, "_lightColor"),
             PROPERTY(RAIN_CONSTANTS, vertical, "_vertical"),
             PROPERTY(RAIN_CONSTANTS, time, "_time"), PROPERTY(RAIN_CONSTANTS, scaleX, "_scaleX"),
             PROPERTY(RAIN_CONSTANTS, scaleY, "_scaleY")}),
        MakeClass<O>(kEffectSoftLight, "IShaderSoftLight", 2, {PROPERTY(O, opacity, "_opacity")}),
        MakeClass<TINT_CONSTANTS>(kEffectTint, "IShaderTint", 1,
                                  {PROPERTY(TINT_CONSTANTS, opacity, "_opacity"),
                                   PROPERTY(TINT_CONSTANTS, reserved, "_reserved"),
                                   PROPERTY(TINT_CONSTANTS, color, "_color")}),
    };
}

void Append(std::u16string& text, const char* ascii) {
    // The step through unsigned char keeps bytes above 127 from being sign-extended where char is
    // signed: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (; *ascii; ascii++)
        text.push_back(char16_t(static_cast<unsigned char>(*ascii)));
}

} // namespace

const SHADER_CLASS* FindShaderClass(int number) {
    // Built once, on the first call, and C++ makes that safe when several threads arrive together.
    // The vector is const afterwards, so the returned pointers stay valid until the program ends.
    static const std::vector<SHADER_CLASS> classes = MakeClasses();
    for (const SHADER_CLASS& shaderClass : classes)
        if (shaderClass.number == number) return &shaderClass;
    // A number that is not in the table gives null, so callers must test the result.
    return nullptr;
}

// Builds the description in a fixed order: general properties, inputs, then the effect's own
// properties in the order of the array. With a propertyCount of 0 the array is not read.
std::u16string BuildEffectXml(int propertyCount, const SHADER_PROPERTY* properties,
                              int inputCount) {
    std::u16string xml;
    Append(xml, "<?xml version='1.0'?><Effect>"
                "<Property name='DisplayName' type='string' value=''/>"
                "<Property name='Author' type='string' value=''/>"
                "<Property name='Category' type='string' value=''/>"
                "<Property name='Description' type='string' value=''/>"
                "<Inputs>");
    // Inputs are numbered from 0, so a count of 2 gives img0 and img1, and a count of 0 leaves the
    // list empty.
    for (int i = 0; i < inputCount; i++) {
        Append(xml, "<Input name='img");
        Append(xml, std::to_string(i).c_str());
        Append(xml, "'/>");
    }
    Append(xml, "</Inputs>");
    for (int i = 0; i < propertyCount; i++) {
        Append(xml, "<Property name='");
        // Name and type go in as they are, between single quotes, so they must not contain a
        // quote, an ampersand or an angle bracket. Both must also be zero-terminated, because
        // Append runs to the zero.
        Append(xml, properties[i].name);
        Append(xml, "' type='");
        Append(xml, properties[i].type);
        // Each property carries a display name entry nested inside it, so its element is closed
        // here and not where it was opened.
        Append(xml, "'><Property name='DisplayName' type='string' value=''/></Property>");
    }
    Append(xml, "</Effect>");
    return xml;
}
