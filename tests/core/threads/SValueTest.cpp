/*
 * Checks through one shared helper that a new SValue and one reset by Clear hold the same
 * defaults.
 */
#include "core/threads/SValue.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void ExpectDefaults(const SValue& value) {
    for (const SString* text : {&value.firstText, &value.secondText, &value.thirdText}) {
        EXPECT_EQ(text->GetLength(), 0);
        // Besides the length, the capacity must be 8 again, so Clear has to give up a larger
        // buffer and not just empty the text.
        EXPECT_EQ(text->GetCapacity(), 8);
        EXPECT_STREQ(text->GetText(), "");
    }
    EXPECT_EQ(value.firstNumber, 0);
    EXPECT_EQ(value.secondNumber, 1);
    EXPECT_FALSE(value.flag);
    EXPECT_EQ(value.wideNumber, 0);
    EXPECT_EQ(value.thirdNumber, 0);
    EXPECT_EQ(value.wideText.GetLength(), 0);
}

} // namespace

TEST(SValue, StartsAtItsDefaults) {
    SValue value;
    ExpectDefaults(value);
}

TEST(SValue, ClearResetsEveryMember) {
    auto value = std::make_unique<SValue>();
    // Members are moved off their defaults first, so that one skipped by Clear shows up. This text
    // is longer than the default capacity of 8.
    value->firstText = "a long first text that needs a larger buffer";
    value->secondText = "second";
    value->thirdText = "third";
    value->firstNumber = -4;
    value->secondNumber = 9;
    value->flag = true;
    value->wideNumber = 0x123456789ABCDEFLL;
    value->thirdNumber = 77;
    value->wideText.SetUtf8("wide");
    value->Clear();
    ExpectDefaults(*value);
}
