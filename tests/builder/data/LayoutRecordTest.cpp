#include <gtest/gtest.h>

#include <string>

#include "builder/Bytes.h"
#include "builder/compilers/CompilerFixture.h"
#include "builder/data/LayoutRecord.h"
#include "core/formats/SJsonObj.h"

namespace {
constexpr int kMenuIndex = 6;
constexpr int kMagnifyIndex = 5;

// The enabled record's fields.
struct LAYOUT {
    int x, y, width, height, horz, vert, align, mode, rclick, bag, talk, input, dynamic, grid, zoom;
};

std::string Record(const LAYOUT& l) {
    Bytes bytes;
    bytes.U8(1).U16(l.x).U16(l.y).U16(l.width).U16(l.height).U8(l.horz).U8(l.vert).U8(l.align);
    bytes.U8(l.mode).U8(l.rclick).U8(l.bag).U8(l.talk).U8(l.input).U8(l.dynamic).U16(l.grid);
    return bytes.U16(l.zoom).Get();
}
} // namespace

TEST_F(CompilerFixture, LayoutRecordsOfElements) {
    struct CASE {
        const char* element;
        int index;
        const char* image; // or null
        bool magnify;
        std::string record;
    };
    const std::string off(1, '\0');
    const CASE cases[] = {
        {R"({"active":false,"x":5})", 0, nullptr, false, off},
        {R"({"active":"true"})", 0, nullptr, false, off},
        {R"({"active":true})", 1, "LAYOUT_BAG.png", false, off},
        {R"({"active":true})", 2, "", false, off},
        {R"({"active":true})", kMagnifyIndex, "LAYOUT_MAGNIFY.png", true,
         Record({0, 0, 0, 0, 0, 0, 0x11, 0, 0, 0, 0, 0, 0, 0, 200})},
        {R"({"active":true,"x":10,"y":20,"width":300,"height":40,"horz":7,"vert":2,)"
         R"("align":"Center","mode":"click","rclick":true,"bag":"inverted","talk":"Enabled",)"
         R"("input":true,"dynamic":9,"grid":2000,"zoom":50})",
         1, "HUD_BAG.png", false, Record({10, 20, 300, 40, 0, 2, 0x11, 2, 1, 2, 1, 1, 3, 0, 200})},
        {R"({"active":true,"horz":3,"vert":-1,"align":"Bottom Right","mode":"Click",)"
         R"("bag":"on","grid":1024,"zoom":400,"dynamic":2})",
         kMenuIndex, nullptr, false, Record({0, 0, 0, 0, 3, 0, 0x22, 0, 0, 0, 0, 0, 2, 1024, 400})},
        {R"({"active":true,"mode":"Always","align":"","zoom":100,"x":70000})", 1, nullptr, false,
         Record({70000 & 0xFFFF, 0, 0, 0, 0, 0, 0x11, 1, 0, 0, 0, 0, 0, 0, 100})},
        {R"({"active":true,"mode":"Sometimes","align":"top","zoom":401,"x":"9","rclick":1})", 1,
         nullptr, false, Record({0, 0, 0, 0, 0, 0, 0x01, 1, 0, 0, 0, 0, 0, 0, 200})},
    };
    ASSERT_TRUE(OpenAssets(R"("scenes":[])"));
    MakeProjectFile("IMAGE/HUD_BAG.png", "png");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.element);
        SJsonObj element;
        ASSERT_TRUE(element.Parse(c.element, nullptr));
        SMem stream;
        EXPECT_TRUE(BuildLayout(builder, stream, &element, c.index, c.image, c.magnify));
        EXPECT_EQ(BytesOf(stream), c.record);
    }
    SMem stream;
    EXPECT_TRUE(BuildLayout(builder, stream, nullptr, 0, nullptr, false));
    EXPECT_EQ(BytesOf(stream), off);
}
