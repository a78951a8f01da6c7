/*
 * Checks how effect adjustments are edited inside their JSON: inserting a new one, reaching one of
 * its items, and writing a single value by its row key. Most results are compared as compact text,
 * so key order, number form and the difference between a missing and an empty item all count.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "effects/EffectAdjustments.h"

namespace {

std::string AdjustmentText(const SJsonItem& item) {
    return item.ToString(0).GetText();
}

// A failed parse marks the test as failed and prints the text, but the object is still returned
// and the test goes on.
SJsonObj ParsedAdjustment(const char* text) {
    SJsonObj object;
    EXPECT_TRUE(object.Parse(text, nullptr)) << text;
    return object;
}

} // namespace

TEST(AdjustmentItems, NewAdjustmentHasItsThreePartsInOrderAtThePosition) {
    SJsonObj root = ParsedAdjustment(R"({"adjustments": [{"name": "A"}, {"name": "C"}]})");
    SJsonArray* adjustments = root.GetArray("adjustments");
    SJsonObj* made = InsertNewAdjustment(adjustments, 1);
    ASSERT_NE(made, nullptr);
    // The returned pointer is the element inside the array, not a copy, so a caller can go on
    // editing it in place. It now stands between A and C.
    EXPECT_EQ(adjustments->GetItemAt(1), made);
    EXPECT_EQ(AdjustmentText(*made),
              R"({"name":"ADJUSTMENT","items":[)"
              R"({"name":"CURVE","enabled":true,"curve":{)"
              R"("lum":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}],)"
              R"("sat":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}],)"
              R"("hue":[{"x":0.0,"y":0.5},{"x":1.0,"y":0.5}]}},)"
              R"({"name":"COLORIZATION","enabled":false,"highlight":16777215,"shadow":16777215,)"
              R"("smooth":10},)"
              R"({"name":"LUT","enabled":false,"style":"Basic"}]})");
    // Past the end appends.
    EXPECT_EQ(adjustments->GetItemAt(3), InsertNewAdjustment(adjustments, 3));
    EXPECT_EQ(InsertNewAdjustment(nullptr, 0), nullptr);
}

// Items that are missing or not an array are replaced by an array, then filled with empty objects
// up to the position asked for: position 2 of nothing gives three. An entry that is no object,
// like the 7, is replaced, while its neighbours and extra entries stay.
TEST(AdjustmentItems, ItemsOfAnyShapeGainWhatIsMissing) {
    struct CASE {
        const char* adjustment;
        int position;
        const char* items;
    };
    const CASE cases[] = {
        {R"({"name": "N"})", 2, R"([{},{},{}])"},
        {R"({"items": 5})", 0, R"([{}])"},
        {R"({"items": "x"})", 1, R"([{},{}])"},
        {R"({"items": [7, {"a": 1}]})", 0, R"([{},{"a":1}])"},
        {R"({"items": [{"a": 1}]})", 2, R"([{"a":1},{},{}])"},
        {R"({"items": [{}, {}, {}, {"extra": true}]})", 1, R"([{},{},{},{"extra":true}])"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.adjustment);
        SJsonObj adjustment = ParsedAdjustment(c.adjustment);
        SJsonObj* item = GetAdjustmentItem(&adjustment, c.position);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(AdjustmentText(*adjustment.Get("items")), c.items);
        EXPECT_EQ(adjustment.GetArray("items")->GetItemAt(c.position), item);
    }
    SJsonObj adjustment = ParsedAdjustment(R"({"items": []})");
    // The first position on either side of the valid range must fail without adding anything to
    // the array.
    for (int outside : {-1, int(kAdjustmentItemCount)}) {
        EXPECT_EQ(GetAdjustmentItem(&adjustment, outside), nullptr);
        EXPECT_EQ(AdjustmentText(adjustment), R"({"items":[]})");
    }
    EXPECT_EQ(GetAdjustmentItem(nullptr, 0), nullptr);
}

// The prefix picks the item, crv_ for 0, clr_ for 1 and lut_ for 2, and the rest is the key inside
// it. So "clr_smooth" first creates an empty item 0, then writes "smooth" into item 1. Prefixes
// are case-sensitive, and a refused key leaves the items empty, without even the filling.
TEST(AdjustmentItems, RowValuesAreWrittenTypedIntoThePartOfTheirPrefix) {
    struct CASE {
        const char* key;
        ADJUSTMENT_VALUE value;
        bool written;
        const char* items;
    };
    const CASE cases[] = {
        {"crv_enabled", true, true, R"([{"enabled":true}])"},
        {"clr_enabled", false, true, R"([{},{"enabled":false}])"},
        {"clr_highlight", 33023, true, R"([{},{"highlight":33023}])"},
        {"clr_smooth", 0.25f, true, R"([{},{"smooth":0.25}])"},
        {"lut_style", SString("Sepia"), true, R"([{},{},{"style":"Sepia"}])"},
        {"LUT_style", SString("Sepia"), false, R"([])"},
        {"bad_enabled", true, false, R"([])"},
        {"crv", true, false, R"([])"},
        {"", true, false, R"([])"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        SJsonObj adjustment = ParsedAdjustment(R"({"items": []})");
        EXPECT_EQ(WriteAdjustmentValue(&adjustment, c.key, c.value), c.written);
        EXPECT_EQ(AdjustmentText(*adjustment.Get("items")), c.items);
    }
    EXPECT_FALSE(WriteAdjustmentValue(nullptr, "crv_enabled", true));
    SJsonObj adjustment;
    EXPECT_FALSE(WriteAdjustmentValue(&adjustment, nullptr, true));
}
