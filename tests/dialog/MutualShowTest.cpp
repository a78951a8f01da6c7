#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "dialog/MutualShow.h"

TEST(MutualShow, TokensReadAsDecimalsAndZerosDropped) {
    struct CASE {
        const char* text;
        std::vector<int> ids;
    };
    const CASE cases[] = {
        {"3;0,x 7", {3, 7}}, {"3, 5;x|0:7", {3, 5, 7}},  {"", {}},
        {"0 x 00", {}},      {"12.5", {12, 5}},          {"4abc|  9", {4, 9}},
        {"-4,+6", {-4, 6}},  {"99999999999", {INT_MAX}}, {"\t8\r\n", {8}},
        {"1,,,2", {1, 2}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> ids = {42};
        EXPECT_EQ(ReadMutualShow(c.text, ids), int(c.ids.size()));
        std::vector<int> expected = {42};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(ids, expected);
    }
}

TEST(MutualShow, BoxMemberOfAnotherKindIsEmpty) {
    struct CASE {
        const char* box;
        std::vector<int> ids;
    };
    const CASE cases[] = {
        {R"({"mutualShow":"3 7"})", {3, 7}},
        {R"({"mutualShow":37})", {}},
        {R"({"mutualShow":["3"]})", {}},
        {R"({})", {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box);
        SJsonObj box;
        ASSERT_TRUE(box.Parse(c.box, nullptr));
        std::vector<int> ids;
        EXPECT_EQ(GetMutualShow(&box, ids), int(c.ids.size()));
        EXPECT_EQ(ids, c.ids);
        EXPECT_STREQ(box.ToString(0).GetText(), c.box);
    }
    std::vector<int> ids;
    EXPECT_EQ(GetMutualShow(nullptr, ids), 0);
}

TEST(MutualShow, WrittenWithSingleSpaces) {
    struct CASE {
        std::vector<int> ids;
        const char* text;
    };
    const CASE cases[] = {{{3, 7, 12}, "3 7 12"}, {{5}, "5"}, {{}, ""}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        SJsonObj box;
        ASSERT_TRUE(box.Parse(R"({"id":1,"mutualShow":"3;4"})", nullptr));
        SetMutualShow(&box, c.ids);
        EXPECT_STREQ(box.GetString("mutualShow").GetText(), c.text);
    }
    SetMutualShow(nullptr, {1});
}
