/*
 * Checks the functions that read typed text as a flag, an integer or a sentence number, the test
 * for variable values, and the table of edits behind them. The first four tests run over a table
 * of inputs with expected results, and SCOPED_TRACE puts the input into a failure message. The
 * last one walks GetRoleEdits and looks up its keys among the rows FindRoleRows gives for the same
 * type, so a new entry is covered as soon as it is listed.
 */
#include "editors/role/RoleEdits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "editors/role/RoleRows.h"

namespace {

TEST(RoleEditsTest, FlagsAreOneOrTrueInAnyCase) {
    struct CASE {
        const char* text;
        bool flag;
    };
    // The whole text has to match "1" or "true": a space at either end, a second digit or one more
    // letter makes it false.
    const CASE cases[] = {{"1", true},    {"True", true}, {"tRuE", true},   {"TRUE", true},
                          {"yes", false}, {"0", false},   {"", false},      {"True ", false},
                          {" 1", false},  {"11", false},  {"False", false}, {"truex", false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadFlagValue(c.text), c.flag);
    }
}

TEST(RoleEditsTest, IntegersReadLikeAtolWithinTheIntRange) {
    struct CASE {
        const char* text;
        int value;
    };
    // Blanks and one sign may come first, then digits count up to the first other character: "
    // 12ab" gives 12, and "- 4" gives 0 because the space ends the number before a digit. Values
    // beyond int stop at its limits instead of wrapping.
    const CASE cases[] = {
        {" 12ab", 12},
        {"x", 0},
        {"-5", -5},
        {"+7", 7},
        {"", 0},
        {"  -", 0},
        {"3.9", 3},
        {"\t 42", 42},
        {"- 4", 0},
        {"007", 7},
        {" 99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadIntegerValue(c.text), c.value);
    }
}

TEST(RoleEditsTest, SentenceEntriesStoreTheirNumber) {
    struct CASE {
        const char* text;
        const char* stored;
    };
    // What is stored is the text before the first colon, not a parsed number, so "7 : x" keeps its
    // space as "7 ". Without a colon the text stays whole, which lets a variable such as "$s"
    // through.
    const CASE cases[] = {{"12: Hi", "12"}, {"12", "12"},    {"12:", "12"}, {":x", ""},
                          {"", ""},         {"3: a:b", "3"}, {"$s", "$s"},  {"7 : x", "7 "}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(ReadSentenceNumber(c.text).GetText(), c.stored);
    }
}

TEST(RoleEditsTest, VariableValuesNeedANameAfterTheirPrefix) {
    struct CASE {
        const char* text;
        bool accepted;
    };
    // The check applies to text that begins with $ or @: at least one letter, digit or underscore
    // must follow, and nothing else. "a$-" passes because its first character is no prefix, while
    // the byte E9 does not count as a letter.
    const CASE cases[] = {
        {"", true},       {"abc", true},    {"$a_1", true},  {"@b", true},  {"$", false},
        {"@", false},     {"$a-b", false},  {"@a b", false}, {"$$", false}, {"a$-", true},
        {"P_HERO", true}, {"$\xE9", false}, {"$_", true},    {"@Z9", true}, {"$a.b", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsVariableValue(c.text), c.accepted);
    }
}

// Every key with an effect, and every row it refills, is a row of its type: a
// misspelt key would silently store nothing or refresh nothing.
TEST(RoleEditsTest, EditedAndRefreshedKeysAreRowsOfTheirType) {
    std::set<int> types;
    for (const ROLE_EDITS& edits : GetRoleEdits()) {
        SCOPED_TRACE(edits.type);
        EXPECT_TRUE(types.insert(edits.type).second) << "type listed twice";
        const auto rows = FindRoleRows(edits.type);
        const auto findRow = [&](const char* key) -> const ROLE_ROW* {
            for (const ROLE_ROW& row : rows)
                if (std::strcmp(row.key, key) == 0) return &row;
            return nullptr;
        };
        for (const ROLE_EDIT& edit : edits.edits) {
            SCOPED_TRACE(edit.key);
            const ROLE_ROW* row = findRow(edit.key);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->source, RoleRowSource::Param);
            // Compares addresses, so the lookup must return this very entry. A key listed twice
            // under one type fails here, because at most one of the two can be found.
            EXPECT_EQ(FindRoleEdit(edits.type, edit.key), &edit);
            for (const char* dependent : edit.refresh) {
                SCOPED_TRACE(dependent);
                const ROLE_ROW* refreshed = findRow(dependent);
                ASSERT_NE(refreshed, nullptr);
                // A dependent row must be a Filler and must differ from the edited key, so an edit
                // does not list itself for a refill.
                EXPECT_EQ(refreshed->kind, RoleRowKind::Filler);
                EXPECT_STRNE(dependent, edit.key);
            }
        }
    }
    EXPECT_EQ(FindRoleEdit(0x30F, "px"), nullptr);
    EXPECT_EQ(FindRoleEdit(0x999, "scene"), nullptr);
}

} // namespace
