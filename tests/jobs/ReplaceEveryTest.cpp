/*
 * Checks ReplaceEvery against a slower reference that calls the stream's ReplaceNext until it
 * finds nothing. For each case the text, the count and the final position, which must be 0, are
 * compared.
 */
#include "jobs/ReplaceEvery.h"

#include <gtest/gtest.h>

#include <string>

#include "common/MemBytes.h"
#include "core/io/SMem.h"

namespace {

// Returns the stream so that a Seek can be chained.
SMem& Load(SMem& mem, const std::string& text) {
    Fill(mem, Bytes(text.begin(), text.end()));
    return mem;
}

std::string TextOf(const SMem& mem) {
    return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
}

// What the stream's own replacing gives, one occurrence at a time from the start.
std::string ByReplaceNext(const std::string& text, const std::string& find,
                          const std::string& replacement, int& count) {
    SMem mem;
    Load(mem, text).Seek(0);
    count = 0;
    while (mem.ReplaceNext(find.c_str(), replacement.c_str()))
        count++;
    return TextOf(mem);
}

} // namespace

TEST(ReplaceEvery, GivesWhatRepeatedReplaceNextGives) {
    struct CASE {
        std::string text, find, replacement;
    };
    // The explicit length keeps the zero bytes, at which a plain literal would be cut.
    std::string binary("a\0b\0a\xff", 6);
    std::string large;
    for (int i = 0; i < 5000; i++)
        large += (i % 7 == 0) ? "key" : (i % 3 == 0 ? "ke" : "y");
    // Some cases expose rescanning of replaced text: "aaaa" with "aa" to "a" gives "aa" in one
    // pass, but "a" if the output is searched again.
    const CASE cases[] = {
        {"abcabc", "a", "b"}, {"aaa", "a", "aa"}, {"aaaa", "aa", "a"},  {"ababab", "aba", "X"},
        {"ab", "a", "ba"},    {"xyz", "", "q"},   {"", "a", "b"},       {"no match", "zz", "y"},
        {"tail a", "a", ""},  {"aaaa", "a", ""},  {binary, "a", "[A]"}, {large, "key", "lock"},
        {large, "ke", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE("'" + c.text.substr(0, 20) + "' '" + c.find + "' -> '" + c.replacement + "'");
        int expectedCount = 0;
        const std::string expected = ByReplaceNext(c.text, c.find, c.replacement, expectedCount);
        SMem mem;
        // Starting at 3 where the text is longer shows that earlier matches, like the first "a" of
        // "abcabc", are still replaced.
        Load(mem, c.text).Seek(3 < mem.GetSize() ? 3 : 0);
        EXPECT_EQ(ReplaceEvery(mem, c.find, c.replacement), expectedCount);
        EXPECT_EQ(TextOf(mem), expected);
        EXPECT_EQ(mem.Tell(), 0);
    }
}
