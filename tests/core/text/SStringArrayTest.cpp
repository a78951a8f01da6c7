/*
 * Checks an array that owns its strings: adding, searching, sorting, merging, joining, copying and
 * deleting. The array's flags choose the order and the case rule, and sorting and sorted searches
 * must agree on them, so the flags have to be set before the sort. Many tests build an array from
 * a list of texts, change it and compare the texts read back. Others compare string pointers, to
 * show whether a string was kept, replaced or handed over.
 */
#include "core/text/SStringArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/StringText.h"
#include "core/text/CharOrder.h"
#include "core/text/SStringParser.h"
#include "core/text/STextState.h"

namespace {

using Texts = std::vector<std::string>;

// Adds in the given order and never sorts, whatever the flags, so a test that needs sorted input
// must list it that way or call SortAll.
SStringArray Make(const Texts& texts, uint32_t flags = 0) {
    SStringArray array(flags);
    for (const std::string& text : texts)
        array.Add(text.c_str());
    return array;
}

// The second argument is the index and the third the number of copies. The answer is the index of
// the first copy, or -1 when none is asked for. An index of -1 or one past the end appends, so "w"
// at 7 lands at 3. A null text is stored as an empty string.
TEST(SStringArrayAdd, InsertsCopiesAtIndex) {
    SStringArray array;
    EXPECT_EQ(array.Add("x", -1), 0);
    EXPECT_EQ(array.Add("y", 0, 2), 0);
    EXPECT_EQ(TextsOf(array), (Texts{"y", "y", "x"}));
    EXPECT_NE(array[0], array[1]); // each copy is its own string
    EXPECT_EQ(array.Add("z", 1, 0), -1);
    EXPECT_EQ(array.Add("w", 7), 3); // past the end appends
    EXPECT_EQ(array.Add(nullptr), 4);
    EXPECT_EQ(TextsOf(array), (Texts{"y", "y", "x", "w", ""}));
    EXPECT_EQ(array[4]->GetTag(0), 0);
}

TEST(SStringArrayAdd, TakesAStringWithoutCopyingIt) {
    SStringArray array;
    SString text(std::string(100, 'q'));
    // The pointer is read before the move, since the array owns the buffer afterwards. Finding the
    // same address in the array shows that the characters were not copied.
    const char* buffer = text.GetBuffer();
    EXPECT_EQ(array.Add(std::move(text)), 0);
    EXPECT_EQ(array[0]->GetBuffer(), buffer);
}

TEST(SStringArrayAccess, OutOfRangeGivesEmptyResults) {
    SStringArray array = Make({"a", "b", "c"});
    // A bad index gives the one shared empty string, so the addresses are compared, not just the
    // texts. GetString returns a string of its own instead.
    EXPECT_EQ(&array.GetAt(5), &TextState->emptyString);
    EXPECT_EQ(&array.GetAt(-1), &TextState->emptyString);
    EXPECT_EQ(&array.GetAt(1), array[1]);
    SString copy = array.GetString(-1);
    EXPECT_EQ(copy.GetLength(), 0);
    EXPECT_STREQ(array.GetString(2).GetText(), "c");
    EXPECT_STREQ(array.GetFirst().GetText(), "a");
    EXPECT_EQ(SStringArray().GetFirst().GetLength(), 0);
}

TEST(SStringArrayAccess, SetAtKeepsTheStringAndItsTag) {
    SStringArray array = Make({"a"});
    SString* stored = array[0];
    stored->SetTag(0, 9);
    // The text changes inside the stored string, so pointers to that string and its tag stay
    // valid. A null text empties it in the same way.
    array.SetAt(0, "longer than eight bytes");
    EXPECT_EQ(array[0], stored);
    EXPECT_STREQ(stored->GetText(), "longer than eight bytes");
    EXPECT_EQ(stored->GetTag(0), 9);
    array.SetAt(0, nullptr);
    EXPECT_STREQ(stored->GetText(), "");
}

// In the plain order "_" comes before digits and digits before letters, capitals come before small
// letters, so "B" precedes "a", and a text comes before its own extensions. Descending turns this
// round, and NoCase ranks "C" after "b".
TEST(SStringArrayOrder, SortsByTheTextOrderUnderFlags) {
    const struct {
        uint32_t flags;
        Texts input, sorted;
    } cases[] = {
        {0, {"b", "A", "_x", "1"}, {"_x", "1", "A", "b"}},
        {0, {"b", "a", "B"}, {"B", "a", "b"}},
        {0, {"abc", "ab", "a"}, {"a", "ab", "abc"}},
        {SStringArray::Descending, {"b", "a", "B"}, {"b", "a", "B"}},
        {SStringArray::NoCase, {"b", "C", "A"}, {"A", "b", "C"}},
        {SStringArray::Descending | SStringArray::NoCase, {"a", "C", "b"}, {"C", "b", "a"}},
        // Bytes from 127 up are never folded and follow ASCII.
        {SStringArray::NoCase, {"\xE9", "\xC9", "z"}, {"z", "\xC9", "\xE9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        SStringArray array = Make(c.input, c.flags);
        array.SortAll();
        EXPECT_EQ(TextsOf(array), c.sorted);
    }
}

// Many texts sort exactly as the rank tables order them.
TEST(SStringArrayOrder, SortAgreesWithTheRankTables) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string alphabet = "aAbB_0 9.\xE9\xC9";
    Texts texts;
    for (int i = 0; i < 3000; i++) {
        // Lengths run from 0 to 5 over a small alphabet, which yields plenty of duplicates,
        // prefixes and empty texts among the 3000.
        std::string text(random() % 6, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (uint32_t flags : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(flags);
        const auto& order = flags & SStringArray::NoCase ? CharOrderNoCase : CharOrder;
        // The cast matters where char is signed: 0xE9 would become -23 and index in front of the
        // table, instead of 233.
        auto less = [&](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(),
                [&](char x, char y) { return order[(unsigned char)x] < order[(unsigned char)y]; });
        };
        Texts expected = texts;
        // Descending swaps the two arguments of the comparison, so it is still a strict order.
        // Negating the result would make equal texts count as less than each other.
        if (flags & SStringArray::Descending)
            std::stable_sort(expected.begin(), expected.end(),
                             [&](const auto& a, const auto& b) { return less(b, a); });
        else
            std::stable_sort(expected.begin(), expected.end(), less);
        SStringArray array = Make(texts, flags);
        array.SortAll();
        Texts sorted = TextsOf(array);
        // Texts equal under the order may come in any order: compare ranks only.
        ASSERT_EQ(sorted.size(), expected.size());
        // Two texts have equal rank when neither is less than the other. Under NoCase "a" and "A"
        // may therefore change places without failing the test.
        for (size_t i = 0; i < sorted.size(); i++)
            ASSERT_FALSE(less(sorted[i], expected[i]) || less(expected[i], sorted[i])) << i;
    }
}

// Find gives the first match and Remove takes out all matches and answers how many there were: 1
// with exact case, 3 when case is ignored. Ignoring case doesn't reach bytes such as 0xE9 and
// 0xC9, which stay different.
TEST(SStringArraySearch, CaseRuleFollowsTheFlags) {
    SStringArray exact = Make({"abc", "ABC", "Abc", "\xE9"});
    EXPECT_EQ(exact.Find("ABC"), 1);
    EXPECT_EQ(exact.Find("aBC"), -1);
    EXPECT_EQ(exact.Find("\xC9"), -1);
    EXPECT_EQ(exact.Remove("abc"), 1);
    EXPECT_EQ(TextsOf(exact), (Texts{"ABC", "Abc", "\xE9"}));

    SStringArray noCase = Make({"abc", "x", "ABC", "Abc", "\xE9"}, SStringArray::NoCase);
    EXPECT_EQ(noCase.Find("ABC"), 0);
    EXPECT_EQ(noCase.Find("\xC9"), -1);
    EXPECT_EQ(noCase.Remove("abc"), 3);
    EXPECT_EQ(TextsOf(noCase), (Texts{"x", "\xE9"}));
    EXPECT_EQ(noCase.Remove("nothing"), 0);
    // Null is searched as an empty text, so it is missing here and found at 2 once an empty string
    // has been added.
    EXPECT_EQ(noCase.Find(nullptr), -1);
    noCase.Add("");
    EXPECT_EQ(noCase.Find(nullptr), 2);
}

TEST(SStringArraySearch, FindSortedUsesTheArrayOrder) {
    // The texts are listed in descending order already, as the search requires. Searching for "B"
    // then stops at "b", index 1.
    SStringArray array = Make({"C", "b", "a"}, SStringArray::Descending | SStringArray::NoCase);
    EXPECT_EQ(array.FindSorted("B"), 1);
    EXPECT_EQ(array.FindSorted("c"), 0);
    EXPECT_EQ(array.FindSorted("d"), -1);
    EXPECT_EQ(SStringArray().FindSorted("a"), -1);
}

// The sorted search of a text walks the array in its own order under every
// flag: each stored word is found as a word equal to it, and an absent one is not.
TEST(SStringArraySearch, FindSortedOfATextFindsEveryWordUnderEveryFlag) {
    const Texts words = {"while", "If", "end", "ELSE", "x", "x1", "", "call", "Return", "z9", "_a"};
    for (uint32_t flags : {0u, SStringArray::NoCase, SStringArray::Descending,
                           SStringArray::NoCase | SStringArray::Descending}) {
        SCOPED_TRACE(flags);
        SStringArray array;
        for (const std::string& word : words)
            array.Add(word.c_str());
        // The flags go in before the sort, because the search follows the flags and would miss
        // words in an array sorted by another order.
        array.SetFlags(flags);
        array.SortAll();
        const bool caseSensitive = !(flags & SStringArray::NoCase);
        for (const std::string& word : words) {
            int at = array.FindSorted(word.c_str());
            // The test doesn't predict the index but checks the word stored there. No two words
            // are equal even without case, so a match can't be a different word.
            ASSERT_GE(at, 0) << word;
            EXPECT_EQ(array.GetAt(at).Compare(word.c_str(), caseSensitive), 0) << word;
        }
        // The stored word is "If", so the small-letter form is found exactly when case is ignored.
        EXPECT_EQ(array.FindSorted("if") >= 0, !caseSensitive);
        // These are near misses: a prefix of "while", an extension of it, and texts that fall
        // beside stored words.
        for (const char* absent : {"wh", "whilee", "a", "zz", "X2"})
            EXPECT_EQ(array.FindSorted(absent), -1) << absent;
        EXPECT_EQ(array.FindSorted(nullptr), array.FindSorted(""));
    }
}

TEST(SStringArraySorted, AddSortedGoesInFrontOfAnEqualString) {
    SStringArray array;
    EXPECT_EQ(array.AddSorted("m"), 0);
    array.AddSorted("z");
    array.AddSorted("a");
    // Both strings read "m", so the pointer alone tells them apart. The new one takes index 1 and
    // moves the old one to 2.
    SString* oldM = array[1];
    EXPECT_EQ(array.AddSorted("m"), 1);
    EXPECT_NE(array[1], oldM);
    EXPECT_EQ(array[2], oldM);
    EXPECT_EQ(array.AddSorted("zz"), 4);
    EXPECT_EQ(TextsOf(array), (Texts{"a", "m", "m", "z", "zz"}));
}

// An answer of -1 means that an equal text was found and nothing was added; otherwise it is the
// new index. Strings before the start are not looked at, so "a" from 1 goes in again in front of
// "b". A start of -1 or past the end appends without regard to order, as with 5, which gives index
// 2.
TEST(SStringArraySorted, AddSortedUniqueSearchesFromStart) {
    const struct {
        Texts input;
        uint32_t flags;
        const char* text;
        int start;
        int answer;
        Texts result;
    } cases[] = {
        {{"a", "b"}, 0, "a", 0, -1, {"a", "b"}},
        {{"a", "b"}, 0, "a", 1, 1, {"a", "a", "b"}},
        {{"a", "b"}, 0, "a", 5, 2, {"a", "b", "a"}},
        {{"a", "b"}, 0, "a", -1, 2, {"a", "b", "a"}},
        {{"a", "c"}, 0, "b", 0, 1, {"a", "b", "c"}},
        {{"abc"}, SStringArray::NoCase, "ABC", 0, -1, {"abc"}},
        {{"abc"}, 0, "ABC", 0, 0, {"ABC", "abc"}},
        {{}, 0, "x", 0, 0, {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " from " << c.start);
        SStringArray array = Make(c.input, c.flags);
        EXPECT_EQ(array.AddSortedUnique(c.text, c.start), c.answer);
        EXPECT_EQ(TextsOf(array), c.result);
    }
}

// Fewer than two texts give 0, even though a single text would share all of itself. Case counts,
// and the shortest agreement decides: "ab" limits its group to 2. In the last case
// "C:\Games\Demo\" is 14 characters, and then "D" meets "A".
TEST(SStringArrayTexts, CommonPrefixLength) {
    const struct {
        Texts texts;
        int length;
    } cases[] = {
        {{}, 0},
        {{"abc"}, 0},
        {{"abcd", "abcx", "abc"}, 3},
        {{"abc", "Abc"}, 0},
        {{"", "abc"}, 0},
        {{"abc", "abc"}, 3},
        {{"abcdef", "abcdxx", "ab", "abzz"}, 2},
        {{"C:\\Games\\Demo\\Demo.VARNOK", "C:\\Games\\Demo\\Art"}, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.texts));
        EXPECT_EQ(Make(c.texts).GetCommonPrefixLength(), c.length);
    }
}

// A count of -1 joins up to the end, and a count that is too large is cut to what is there, so 10
// from two texts gives "a,b". A start outside the array gives an empty text. Empty strings still
// get their separators, so two of them joined by "--" give "--".
TEST(SStringArrayTexts, Join) {
    const struct {
        Texts texts;
        const char* separator;
        int start, n;
        std::string joined;
    } cases[] = {
        {{"a", "b", "c"}, ", ", 1, -1, "b, c"}, {{"a", "b", "c"}, ",", 3, -1, ""},
        {{"a", "b", "c"}, ",", -1, 2, ""},      {{"a", "b", "c"}, ",", 0, 0, ""},
        {{"a", "b"}, ",", 0, 10, "a,b"},        {{"a", "", "b"}, ",", 0, -1, "a,,b"},
        {{"a", "b", "c"}, "", 0, 2, "ab"},      {{"", ""}, "--", 0, -1, "--"},
        {{"only"}, ", ", 0, 1, "only"},         {{}, ",", 0, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.texts));
        SString joined = Make(c.texts).Join(c.separator, c.start, c.n);
        // The text is read by its length, so a wrong length shows up even when the terminator is
        // right. The terminator is checked separately.
        EXPECT_EQ(std::string(joined.GetText(), size_t(joined.GetLength())), c.joined);
        EXPECT_EQ(joined.GetText()[joined.GetLength()], 0);
    }
    SString lines = Make({"a", "", "b"}).JoinLines();
    EXPECT_STREQ(lines.GetText(), "a\n\nb");
    EXPECT_EQ(SStringArray().JoinLines().GetLength(), 0);
}

// Texts are matched under the flags of the array being changed, since the other one is made
// without flags. The result keeps the order of the first array: keeping what is in "c", "B", "a"
// gives "a", "c". Appending doesn't drop duplicates. Modes 0 and 4 change nothing, and the answer
// is the resulting count.
TEST(SStringArrayMerge, SetOperations) {
    const struct {
        int mode;
        uint32_t flags;
        Texts other;
        Texts result;
    } cases[] = {
        {SStringArray::MergeKeepFound, 0, {"c", "B", "a"}, {"a", "c"}},
        {SStringArray::MergeKeepFound, SStringArray::NoCase, {"c", "B"}, {"b", "c"}},
        {SStringArray::MergeKeepFound, 0, {}, {}},
        {SStringArray::MergeKeepFound, 0, {"c", "x", "b"}, {"b", "c"}},
        {SStringArray::MergeAppend, 0, {"b", "d"}, {"a", "b", "c", "b", "d"}},
        {SStringArray::MergeRemoveFound, 0, {"B"}, {"a", "b", "c"}},
        {SStringArray::MergeRemoveFound, SStringArray::NoCase, {"B"}, {"a", "c"}},
        {SStringArray::MergeRemoveFound, 0, {"c", "a", "x"}, {"b"}},
        {0, 0, {"a"}, {"a", "b", "c"}},
        {4, 0, {"a"}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " flags " << c.flags);
        SStringArray array = Make({"a", "b", "c"}, c.flags);
        array.SetFlags(c.flags);
        SStringArray other = Make(c.other);
        EXPECT_EQ(array.Merge(c.mode, &other), int(c.result.size()));
        EXPECT_EQ(TextsOf(array), c.result);
        // The other array must come out as it went in, including its order.
        EXPECT_EQ(TextsOf(other), c.other);
    }
}

// A null array acts as an empty one: nothing in it can be found, so keeping the found strings
// removes both.
TEST(SStringArrayMerge, WithoutAnotherArrayOnlyKeepFoundEmpties) {
    for (int mode : {2, 3, 5}) {
        SStringArray array = Make({"a", "b"});
        EXPECT_EQ(array.Merge(mode, nullptr), 2);
    }
    SStringArray array = Make({"a", "b"});
    EXPECT_EQ(array.Merge(SStringArray::MergeKeepFound, nullptr), 0);
}

TEST(SStringArrayMerge, WithItself) {
    SStringArray array = Make({"a", "b"});
    EXPECT_EQ(array.Merge(SStringArray::MergeKeepFound, &array), 2);
    // The array grows while it is also the source, so the append must stop after the two strings
    // it began with, giving 4.
    EXPECT_EQ(array.Merge(SStringArray::MergeAppend, &array), 4);
    EXPECT_EQ(TextsOf(array), (Texts{"a", "b", "a", "b"}));
    EXPECT_EQ(array.Merge(SStringArray::MergeRemoveFound, &array), 0);
}

TEST(SStringArrayCopy, CopiesTextsOnly) {
    SStringArray source = Make({"a", "b"}, SStringArray::NoCase);
    source[0]->SetTag(0, 5);
    // The copy constructor takes neither flags nor tags, so the copy compares with exact case even
    // though its source ignores it.
    SStringArray copy(source);
    EXPECT_EQ(copy.GetFlags(), 0u);
    EXPECT_EQ(TextsOf(copy), (Texts{"a", "b"}));
    EXPECT_NE(copy[0], source[0]);
    EXPECT_EQ(copy[0]->GetTag(0), 0);
    EXPECT_EQ(copy.Find("A"), -1); // the copy compares exactly

    SStringArray target = Make({"x", "y", "z"}, SStringArray::Descending);
    target = source;
    // Assignment replaces the strings but leaves the target's own flags alone.
    EXPECT_EQ(target.GetFlags(), SStringArray::Descending);
    EXPECT_EQ(TextsOf(target), (Texts{"a", "b"}));
    EXPECT_EQ(target[0]->GetTag(0), 0);
    // Assigning an array to itself must not delete the strings before they are read.
    target.Assign(target);
    EXPECT_EQ(TextsOf(target), (Texts{"a", "b"}));
}

// Copy through the pointer array makes new strings, so that each array deletes its own.
TEST(SStringArrayCopy, PointerArrayCopyMakesNewStrings) {
    SStringArray source = Make({"a", "b"}, SStringArray::NoCase);
    source[1]->SetTag(1, 3);
    SStringArray target = Make({"old"});
    // The call goes through the base type on purpose: copying bare pointers would leave two arrays
    // deleting the same strings.
    SArray<SString*>& asPointers = target;
    asPointers.Copy(source);
    EXPECT_EQ(TextsOf(target), (Texts{"a", "b"}));
    EXPECT_NE(target[0], source[0]);
    // Unlike the copy constructor, this way of copying carries the tags and the flags over.
    EXPECT_EQ(target[1]->GetTag(1), 3);
    EXPECT_EQ(target.GetFlags(), SStringArray::NoCase);
    asPointers.Copy(target);
    EXPECT_EQ(TextsOf(target), (Texts{"a", "b"}));
}

TEST(SStringArrayLifetime, FreeDeletesStringsAndClearsFlags) {
    SStringArray array = Make({"a", "b"}, SStringArray::NoCase);
    array.Free();
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetCapacity(), 0);
    EXPECT_EQ(array.GetFlags(), 0u);
    SStringArray unused(SStringArray::NoCase);
    // An array that never held a string keeps its flags through Free, whereas the filled one above
    // lost them.
    unused.Free();
    EXPECT_EQ(unused.GetFlags(), SStringArray::NoCase);
}

TEST(SStringArrayLifetime, DeleteOperationsOfThePointerArray) {
    SStringArray array = Make({"x", "y", "x", "x"});
    SString* first = array[0];
    // The first of the equal strings survives with its pointer unchanged, and the answer is the
    // number deleted: "x" at 2 and 3.
    EXPECT_EQ(array.DeleteDuplicates(), 2);
    EXPECT_EQ(TextsOf(array), (Texts{"x", "y"}));
    EXPECT_EQ(array[0], first);
    array.DeleteAt(0);
    EXPECT_EQ(TextsOf(array), (Texts{"y"}));
    // A plain remove hands the string over to the caller.
    SString* taken = array[0];
    // The pointer has to be read before this call, because afterwards the array no longer holds it
    // and the string could not be deleted.
    array.RemoveAt(0);
    EXPECT_EQ(array.GetCount(), 0);
    delete taken;
}

TEST(SStringArrayConstruction, FromParserTokens) {
    SStringParser parser("a,b,,c");
    // The parser must split first, since the array is built from its tokens. The two commas in a
    // row leave an empty token, which becomes an empty string at index 2.
    parser.Split(",");
    SStringArray array(parser);
    EXPECT_EQ(TextsOf(array), (Texts{"a", "b", "", "c"}));
    EXPECT_EQ(array.GetFlags(), 0u);
}

} // namespace
