#include "core/system/SValue.h"

#include <gtest/gtest.h>

namespace {

void ExpectDefaults(const SValue& value) {
    for (const SString* text : {&value.firstText, &value.secondText, &value.thirdText}) {
        EXPECT_TRUE(text->IsEmpty());
        EXPECT_EQ(text->GetCapacity(), 8);
    }
    EXPECT_EQ(value.firstNumber, 0);
    EXPECT_EQ(value.secondNumber, 1);
    EXPECT_FALSE(value.flag);
    EXPECT_EQ(value.wideNumber, 0);
    EXPECT_EQ(value.thirdNumber, 0);
    EXPECT_EQ(value.wideText.GetLength(), 0);
}

TEST(SValue, StartsAndClearsToDefaults) {
    SValue value;
    ExpectDefaults(value);

    value.firstText = "splash";
    value.thirdText = "a much longer text than eight bytes";
    value.secondNumber = 7;
    value.flag = true;
    value.wideNumber = 1LL << 40;
    value.wideText.SetUtf8("x");
    value.Clear();
    ExpectDefaults(value);
}

} // namespace
