#include "core/formats/SJsonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(SJsonValueTypes, ConstructorsSetTypeAndField) {
    SJsonValue empty, text("abc"), none(static_cast<const char*>(nullptr));
    SJsonValue number(int64_t(-5)), real(2.5f), yes(true);
    EXPECT_EQ(empty.GetType(), SJsonValue::TypeString);
    EXPECT_TRUE(empty.GetString().IsEmpty());
    EXPECT_STREQ(text.GetString().GetText(), "abc");
    EXPECT_TRUE(none.GetString().IsEmpty());
    EXPECT_EQ(number.GetType(), SJsonValue::TypeInt);
    EXPECT_EQ(number.GetInt64(), -5);
    EXPECT_TRUE(number.GetString().IsEmpty());
    EXPECT_EQ(real.GetType(), SJsonValue::TypeFloat);
    EXPECT_TRUE(yes.IsTrue());
    EXPECT_FALSE(yes.IsFalse());
    EXPECT_FALSE(yes.IsNull());
    EXPECT_TRUE(SJsonValue(false).IsFalse());
}

TEST(SJsonValueText, NumbersAndLiteralsAsTheWritersSpellThem) {
    struct Case {
        SJsonValue value;
        const char* text;
    };
    const Case cases[] = {
        {SJsonValue("as is"), "as is"},
        {SJsonValue(int64_t(INT64_MIN)), "-9223372036854775808"},
        {SJsonValue(1.0f), "1.0"},
        {SJsonValue(0.5f), "0.5"},
        {SJsonValue(100.0f), "100.0"},
        {SJsonValue(-3.5f), "-3.5"},
        {SJsonValue(0.1234567f), "0.123457"},
        {SJsonValue(0.0000001f), "0.0"},
        {SJsonValue(true), "true"},
        {SJsonValue(false), "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(c.value.GetText().GetText(), c.text);
    }
}

TEST(SJsonValueTypes, SettersChangeTheTypeAndCloneCopiesEveryField) {
    SJsonValue value("text");
    value.SetInt(7);
    EXPECT_EQ(value.GetType(), SJsonValue::TypeInt);
    EXPECT_STREQ(value.PeekString().GetText(), "text") << "other fields stay";
    value.SetFloat(0.1234567f);
    std::unique_ptr<SJsonItem> clone = value.Clone();
    const SJsonValue* copy = SJsonItem::AsValue(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), SJsonValue::TypeFloat);
    EXPECT_EQ(copy->GetFloat(), 0.1234567f);
    EXPECT_EQ(copy->GetInt64(), 7);
    EXPECT_STREQ(copy->PeekString().GetText(), "text");
}

} // namespace
