/*
 * Checks that ParseGuid() reads the braced text form into the GUID's fields and clears the result
 * when it refuses a text.
 */
#include "graphics/GUID.h"

#include <gtest/gtest.h>

namespace {

TEST(GUID, ParsesTheRegistryForm) {
    GUID guid;
    ASSERT_TRUE(ParseGuid("{72F56C3C-C442-4837-B4DE-81C7B2D36901}", guid));
    EXPECT_EQ(guid, MakeShaderClassId(1));
    ASSERT_TRUE(ParseGuid("{a5cd92ff-29be-454c-8d04-d82879fb3f1b}", guid));
    EXPECT_EQ(guid.data1, 0xA5CD92FFu);
    EXPECT_EQ(guid.data2, 0x29BE);
    EXPECT_EQ(guid.data3, 0x454C);
    EXPECT_EQ(guid.data4[0], 0x8D);
    // The last eight bytes keep the order of the text.
    EXPECT_EQ(guid.data4[7], 0x1B);
    // No text is the zero GUID.
    guid = MakeShaderClassId(1);
    // Null succeeds, unlike the empty string, which is refused below.
    EXPECT_TRUE(ParseGuid(nullptr, guid));
    EXPECT_EQ(guid, GUID{});
}

TEST(GUID, RefusesMalformedTexts) {
    for (const char* text :
         {"", "72F56C3C-C442-4837-B4DE-81C7B2D36901", "{72F56C3C-C442-4837-B4DE-81C7B2D3690}",
          "{72F56C3C-C442-4837-B4DE-81C7B2D369011}", "{72F56C3C+C442-4837-B4DE-81C7B2D36901}",
          "{72F56C3C-C442-4837-B4DE-81C7B2D3690G}", "{72F56C3C-C442-4837-B4DE-81C7B2D36901)",
          "{ 2F56C3C-C442-4837-B4DE-81C7B2D36901}"}) {
        SCOPED_TRACE(text);
        // Starts from a nonzero value, so the zero afterwards proves that the failed call cleared
        // it.
        GUID guid = MakeShaderClassId(3);
        EXPECT_FALSE(ParseGuid(text, guid));
        EXPECT_EQ(guid, GUID{});
    }
}

} // namespace
