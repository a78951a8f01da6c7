/*
 * Tests a JSON value that holds a text, an integer, a float or a boolean under one current type.
 * Fixed cases pin down what the constructors set and how each type is spelled as text. The rest
 * changes values through the setters and checks, against known values or a plain model, that
 * fields of the other types survive, in the value and in its clone.
 */
#include "core/formats/SJsonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

TEST(SJsonValueTypes, ConstructorsSetTypeAndField) {
    // The cast picks the constructor for text, and a null pointer there gives an empty text, the
    // same as no argument.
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
    // Floats are rounded to six decimals and lose trailing zeros but keep one decimal: 0.1234567
    // gives 0.123457, 100 gives 100.0 and 0.0000001 rounds away to 0.0.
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

// A value keeps only its last field in place and moves all three aside when
// another one must be kept too; whatever the order of changes, every field
// reads back as it was last set, in the value and in its clone.
TEST(SJsonValueTypes, EveryFieldSurvivesAnyOrderOfChanges) {
    // The defaults are those of a fresh SJsonValue: an empty text as the type, with zero in the
    // number fields.
    struct Model {
        uint8_t type = SJsonValue::TypeString;
        std::string text;
        int64_t number = 0;
        float real = 0;
        bool truth = false;
    };
    auto check = [](const SJsonValue& value, const Model& model) {
        EXPECT_EQ(value.GetType(), model.type);
        EXPECT_EQ(std::string(value.PeekText()), model.text);
        EXPECT_EQ(std::string(value.PeekString().GetText()), model.text);
        EXPECT_EQ(value.GetInt64(), model.number);
        // 0.0f and -0.0f compare equal, so the sign needs a test of its own.
        EXPECT_EQ(std::signbit(value.GetFloat()), std::signbit(model.real));
        EXPECT_EQ(value.GetFloat(), model.real);
        // GetBool is compared only while the value is a boolean; the model asks nothing of it for
        // other types.
        if (model.type == SJsonValue::TypeBool) {
            EXPECT_EQ(value.GetBool(), model.truth);
        }
    };
    const char* const texts[] = {"", "a", "longer text of some size", "a\"b"};
    const int64_t numbers[] = {0, 7, -1, INT64_MIN};
    const float reals[] = {0.0f, -0.0f, 2.5f, -1e30f};
    uint32_t seed = 99;
    for (int round = 0; round < 50; round++) {
        SJsonValue value;
        Model model;
        for (int step = 0; step < 12; step++) {
            seed = seed * 1664525u + 1013904223u;
            // The value to set comes from bits 24 and 25 and the field to set from bits 16 and 17
            // of the same number, so one does not dictate the other.
            int pick = int(seed >> 24) % 4;
            switch ((seed >> 16) % 4) {
            case 0:
                value.SetString(texts[pick]);
                model.type = SJsonValue::TypeString;
                model.text = texts[pick];
                break;
            case 1:
                value.SetInt(numbers[pick]);
                model.type = SJsonValue::TypeInt;
                model.number = numbers[pick];
                break;
            case 2:
                value.SetFloat(reals[pick]);
                model.type = SJsonValue::TypeFloat;
                model.real = reals[pick];
                break;
            default:
                value.SetBool(pick % 2 == 1);
                model.type = SJsonValue::TypeBool;
                model.truth = pick % 2 == 1;
            }
            // Steps stay below 100, so the number names both: 311 is round 3, step 11.
            SCOPED_TRACE(round * 100 + step);
            check(value, model);
            std::unique_ptr<SJsonItem> clone = value.Clone();
            check(*SJsonItem::AsValue(clone.get()), model);
        }
        // Its own text set again, from its own bytes.
        std::string own(value.PeekText());
        // PeekText may point into the storage that SetString replaces, so the bytes must be copied
        // before the old ones go; own was copied beforehand to compare with.
        value.SetString(value.PeekText());
        EXPECT_EQ(std::string(value.PeekText()), own);
    }
}

} // namespace
