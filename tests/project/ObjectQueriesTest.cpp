/*
 * Runs GetObjectPosition and HasTurningAnim over a table of JSON assets, from well-formed to oddly
 * typed, and compares both answers with the row's expected values.
 */
#include "project/ObjectQueries.h"

#include <gtest/gtest.h>

#include <string>

#include "core/formats/SJsonObj.h"

namespace {

TEST(ObjectQueries, PositionAndTurningOnlyForObjects) {
    struct CASE {
        const char* json;
        // Decided by the uid alone: the D_A row has a full position and a LEFT anim, yet both
        // queries say no.
        bool isObject;
        int x, y;
        bool turning;
    } cases[] = {
        {R"({"uid":"O_A","object":{"x":60,"y":95},"anims":[{"turning":""},{"turning":"LEFT"}]})",
         true, 60, 95, true},
        {R"({"uid":"O_A","object":{"x":"60","clone":"O_B"},"anims":[{"turning":""},"x"]})", true, 0,
         0, false},
        {R"({"uid":"O_A","object":"odd","anims":{"turning":"LEFT"}})", true, 0, 0, false},
        {R"({"uid":"O_A","anims":[{"turning":5},{"turning":null}]})", true, 0, 0, false},
        {R"({"uid":"D_A","object":{"x":60,"y":95},"anims":[{"turning":"LEFT"}]})", false, 0, 0,
         false},
        {R"({"object":{"x":60,"y":95}})", false, 0, 0, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.json);
        SJsonObj object;
        ASSERT_TRUE(object.Parse(c.json, nullptr));
        std::string before = object.ToString(0).GetText();
        // Starting from -1 shows that the call itself writes the zeros, also when it returns
        // false.
        int position[2] = {-1, -1};
        EXPECT_EQ(GetObjectPosition(&object, position), c.isObject);
        EXPECT_EQ(position[0], c.x);
        EXPECT_EQ(position[1], c.y);
        EXPECT_EQ(HasTurningAnim(&object), c.turning);
        // A query that added a missing member such as "object" while reading would change this
        // text.
        EXPECT_EQ(object.ToString(0).GetText(), before);
    }
    int position[2] = {-1, -1};
    EXPECT_FALSE(GetObjectPosition(nullptr, position));
    EXPECT_EQ(position[0], 0);
    EXPECT_FALSE(HasTurningAnim(nullptr));
}

} // namespace
