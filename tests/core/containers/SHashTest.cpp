/*
 * Runs the same expectations on five hash tables that differ in key type, then checks string keys,
 * text values, pointers and objects as values on single tables. Much of it concerns the walk,
 * whose cursor lives inside the table: Begin resets it, Next steps to an entry, GetKey and
 * GetValue read that entry, and Add, Remove and Clear change where the walk goes on. Visiting
 * order is not assumed, so tests that depend on it first record it with Walk.
 */
#include "core/containers/SHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Counted.h"
#include "core/containers/SHash16.h"
#include "core/containers/SHash32.h"
#include "core/containers/SHashID.h"
#include "core/containers/SHashPtr.h"
#include "core/containers/SHashString.h"
#include "core/text/SString.h"

namespace {

// Each form of table with a way to make its i-th distinct key.
struct Form16 {
    using Table = SHash16<int>;
    using Key = uint16_t;
    // Counts down from the top of the 16-bit range: index 0 gives 65535 and index 499 gives 65036.
    static Key MakeKey(int i) { return Key(65535 - i); }
};
struct Form32 {
    using Table = SHash32<int>;
    using Key = uint32_t;
    // The multiplier is odd, so the product modulo 2^32 differs for each 32-bit index while the
    // keys spread over the whole range.
    static Key MakeKey(int i) { return uint32_t(i) * 2654435761u; }
};
struct FormID {
    using Table = SHashID<int>;
    using Key = ID;
    static Key MakeKey(int i) { return ID(32 + i); }
};
struct FormString {
    using Table = SHashString<int>;
    using Key = std::string;
    static Key MakeKey(int i) { return "key " + std::to_string(i); }
};
struct FormPtr {
    using Table = SHashPtr<int, int>;
    using Key = int*;
    // Objects with equal contents: only their addresses tell them apart.
    static Key MakeKey(int i) {
        // Static, so an index gives the same address on each call. The index must stay below 1000;
        // the largest used here is 499.
        static int objects[1000] = {};
        return &objects[i];
    }
};

template <class F> class SHashForm : public testing::Test {
protected:
    using Table = typename F::Table;
    using Key = typename F::Key;
    static Key MakeKey(int i) { return F::MakeKey(i); }

    // The keys in the order a walk visits them.
    static std::vector<Key> Walk(Table& table) {
        std::vector<Key> keys;
        // Storage that GetKey fills; its return value is what gets collected.
        Key key{};
        for (table.Begin(); table.Next();)
            keys.push_back(table.GetKey(key));
        return keys;
    }
    // Stores each index as the value of its key. It must return void because ASSERT_TRUE leaves
    // the function with a plain return, which ends this helper but not the calling test.
    void AddKeys(Table& table, int n) {
        for (int i = 0; i < n; i++)
            ASSERT_TRUE(table.Add(MakeKey(i), i));
    }
};

using Forms = testing::Types<Form16, Form32, FormID, FormString, FormPtr>;
// Must precede the typed tests, which are each instantiated once per form. Their base class is
// then a dependent type, hence the "this->" and "typename TestFixture::" in the bodies.
TYPED_TEST_SUITE(SHashForm, Forms);

TYPED_TEST(SHashForm, AddingAPresentKeyKeepsTheFirstValue) {
    typename TestFixture::Table table;
    EXPECT_TRUE(table.Add(this->MakeKey(1), 10));
    EXPECT_FALSE(table.Add(this->MakeKey(1), 20));
    // Insert refuses a present key just as Add does, so the value stays 10 after attempts with 20
    // and 30.
    EXPECT_FALSE(table.Insert(this->MakeKey(1), 30));
    EXPECT_TRUE(table.Insert(this->MakeKey(2), 5));
    int value = 0;
    EXPECT_TRUE(table.Find(this->MakeKey(1), value));
    EXPECT_EQ(value, 10);
    EXPECT_EQ(table.GetCount(), 2);
}

TYPED_TEST(SHashForm, MissingKeyIsAnOrdinaryAnswer) {
    typename TestFixture::Table table;
    this->AddKeys(table, 3);
    int value = 77;
    EXPECT_FALSE(table.Find(this->MakeKey(3), value));
    // A failed Find leaves the caller's variable untouched.
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(table.Contains(this->MakeKey(3)));
    EXPECT_FALSE(table.Remove(this->MakeKey(3)));
    EXPECT_TRUE(table.Contains(this->MakeKey(2)));
    EXPECT_TRUE(table.Remove(this->MakeKey(2)));
    EXPECT_FALSE(table.Contains(this->MakeKey(2)));
    EXPECT_EQ(table.GetCount(), 2);
}

TYPED_TEST(SHashForm, WalkVisitsEachEntryOnce) {
    typename TestFixture::Table table;
    EXPECT_TRUE(this->Walk(table).empty());
    this->AddKeys(table, 300);
    std::vector<typename TestFixture::Key> keys = this->Walk(table);
    // Exactly 300 keys, together with finding all 300 distinct ones below, rules out duplicates.
    ASSERT_EQ(keys.size(), 300u);
    for (int i = 0; i < 300; i++)
        EXPECT_NE(std::find(keys.begin(), keys.end(), this->MakeKey(i)), keys.end());
    // Next keeps answering false once the walk has ended.
    EXPECT_FALSE(table.Next());
    EXPECT_FALSE(table.Next());
}

TYPED_TEST(SHashForm, RemovingTheCurrentEntryMakesItsSuccessorCurrent) {
    typename TestFixture::Table table;
    this->AddKeys(table, 5);
    const std::vector<typename TestFixture::Key> order = this->Walk(table);
    typename TestFixture::Key key{};
    table.Begin();
    ASSERT_TRUE(table.Next());
    ASSERT_TRUE(table.Next());
    // The cursor stands on order[1] and moves to order[2] on removal. The following Next goes to
    // order[3], so a loop that removes and then calls Next has to read the successor first or it
    // misses it.
    EXPECT_TRUE(table.Remove(order[1]));
    EXPECT_EQ(table.GetKey(key), order[2]);
    ASSERT_TRUE(table.Next());
    EXPECT_EQ(table.GetKey(key), order[3]) << "the successor is skipped";
    ASSERT_TRUE(table.Next());
    // The last entry has no successor, so the walk is over.
    EXPECT_TRUE(table.Remove(order[4]));
    EXPECT_FALSE(table.Next());
}

TYPED_TEST(SHashForm, RemovingWithoutAWalkAlsoMovesTheCursor) {
    typename TestFixture::Table table;
    this->AddKeys(table, 3);
    const std::vector<typename TestFixture::Key> order = this->Walk(table);
    typename TestFixture::Key key{};
    // Walk has already run to its end, yet Remove places the cursor on the successor of the
    // removed key, and Next continues from there.
    EXPECT_TRUE(table.Remove(order[0]));
    EXPECT_EQ(table.GetKey(key), order[1]);
    ASSERT_TRUE(table.Next());
    EXPECT_EQ(table.GetKey(key), order[2]);
    EXPECT_FALSE(table.Next());
}

TYPED_TEST(SHashForm, AddingDuringAWalkReportsTheCurrentEntryAgain) {
    typename TestFixture::Table table;
    this->AddKeys(table, 3);
    typename TestFixture::Key current{}, key{};
    table.Begin();
    ASSERT_TRUE(table.Next());
    table.GetKey(current);
    // Even a refused Add affects the walk: the next Next yields the same entry again instead of
    // its successor.
    EXPECT_FALSE(table.Add(current, 99));
    ASSERT_TRUE(table.Next());
    EXPECT_EQ(table.GetKey(key), current);
    // Enough new keys to make the table rehash.
    for (int i = 3; i < 500; i++)
        table.Add(this->MakeKey(i), i);
    ASSERT_TRUE(table.Next());
    EXPECT_EQ(table.GetKey(key), current);
}

TYPED_TEST(SHashForm, ClearEndsTheWalkUntilTheNextBegin) {
    typename TestFixture::Table table;
    this->AddKeys(table, 3);
    table.Begin();
    ASSERT_TRUE(table.Next());
    table.Clear();
    EXPECT_FALSE(table.Next());
    EXPECT_EQ(table.GetCount(), 0);
    table.Add(this->MakeKey(7), 7);
    // An entry added after Clear does not revive the walk; only Begin does.
    EXPECT_FALSE(table.Next());
    table.Begin();
    ASSERT_TRUE(table.Next());
    typename TestFixture::Key key{};
    EXPECT_EQ(table.GetKey(key), this->MakeKey(7));
}

TYPED_TEST(SHashForm, CurrentValueChangesInPlace) {
    typename TestFixture::Table table;
    this->AddKeys(table, 2);
    table.Begin();
    ASSERT_TRUE(table.Next());
    typename TestFixture::Key key{};
    // Remembers the key so that the write through GetValue can be checked with an independent
    // Find.
    table.GetKey(key);
    *table.GetValue() = 99;
    int value = 0;
    EXPECT_TRUE(table.Find(key, value));
    EXPECT_EQ(value, 99);
}

TYPED_TEST(SHashForm, CopyHoldsTheEntriesAndNoWalk) {
    typename TestFixture::Table table;
    this->AddKeys(table, 4);
    table.Begin();
    ASSERT_TRUE(table.Next());
    typename TestFixture::Table copy(table);
    // The source is in mid-walk, but the copy needs its own Begin.
    EXPECT_FALSE(copy.Next());
    copy.Remove(this->MakeKey(0));
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(this->Walk(copy).size(), 3u);

    typename TestFixture::Table assigned;
    assigned.Add(this->MakeKey(9), 9);
    // Assignment replaces the old contents: key 9 disappears and the four entries of the source
    // remain.
    assigned = table;
    EXPECT_FALSE(assigned.Next());
    EXPECT_FALSE(assigned.Contains(this->MakeKey(9)));
    EXPECT_EQ(this->Walk(assigned).size(), 4u);
}

TEST(SHashString, KeysDifferingInCaseAreDifferentKeys) {
    SHashString<int> table;
    EXPECT_TRUE(table.Add("Abc", 1));
    EXPECT_TRUE(table.Add("abc", 2));
    int value = 0;
    EXPECT_TRUE(table.Find("Abc", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(table.Find("abc", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(table.Contains("ABC"));
    EXPECT_TRUE(table.Remove("Abc"));
    EXPECT_EQ(table.GetCount(), 1);
}

TEST(SHashString, KeysAreBytesIncludingZeros) {
    SHashString<int> table;
    // The explicit length keeps the bytes after the zero. Built from the bare literals, all three
    // keys would be "a" and the count would be 1.
    EXPECT_TRUE(table.Add(std::string("a\0b", 3), 1));
    EXPECT_TRUE(table.Add(std::string("a\0c", 3), 2));
    EXPECT_TRUE(table.Add("a", 3));
    EXPECT_EQ(table.GetCount(), 3);
}

TEST(SHashStringValues, AreStoredAndHandedOutAsTextOnlyCopies) {
    SHashString<SString> table;
    SString text("content/type");
    text.SetTag(0, 5);
    text.SetTag(1, 7);
    table.Add(".txt", text);
    table.Begin();
    ASSERT_TRUE(table.Next());
    // The source had 5 in tag 0, but the stored value reads 0: only the text was taken over.
    EXPECT_EQ(table.GetValue()->GetTag(0), 0);
    EXPECT_STREQ(table.GetValue()->GetText(), "content/type");

    SString out("old");
    out.SetTag(0, 1);
    // Find replaces the text of the output and leaves its own tag 1 in place.
    EXPECT_TRUE(table.Find(".txt", out));
    EXPECT_STREQ(out.GetText(), "content/type");
    EXPECT_EQ(out.GetTag(0), 1);
}

using SHashPointers = CountedTest;

// Null is the answer both for a stored null and for an absent key, so Get alone cannot tell them
// apart.
TEST_F(SHashPointers, GetAnswersTheStoredPointerOrNull) {
    SHash32<Counted*> table;
    Counted object(4);
    table.Add(1, &object);
    table.Add(2, nullptr);
    EXPECT_EQ(table.Get(1), &object);
    EXPECT_EQ(table.Get(2), nullptr);
    EXPECT_EQ(table.Get(3), nullptr);
}

TEST_F(SHashPointers, OnlyDeleteAllDeletesThePointedToObjects) {
    const int liveBefore = Counted::Live;
    std::vector<Counted*> objects;
    for (int i = 0; i < 4; i++)
        objects.push_back(new Counted(i));
    {
        SHashID<Counted*> table;
        for (int i = 0; i < 4; i++)
            table.Add(ID(32 + i), objects[i]);
        table.Remove(ID(32));
        table.Clear();
    }
    // Remove, Clear and the table's destructor have all run, and the four objects are still alive.
    EXPECT_EQ(Counted::Live - liveBefore, 4);

    SHashPtr<Counted, Counted*> table;
    for (Counted* object : objects)
        table.Add(object, object);
    // A null key with a null value is an ordinary entry that DeleteAll has to cope with.
    Counted* spare = nullptr;
    table.Add(spare, nullptr);
    // From here on the pointers in the objects vector dangle and must not be dereferenced.
    table.DeleteAll();
    EXPECT_EQ(Counted::Live, liveBefore);
    EXPECT_EQ(table.GetCount(), 0);
    table.Begin();
    EXPECT_FALSE(table.Next());
}

using SHashValues = CountedTest;

TEST_F(SHashValues, CopiesOfValuesAreDestroyedWithTheirEntries) {
    SHash32<Counted> table;
    for (uint32_t i = 0; i < 100; i++)
        table.Add(i, Counted(int(i)));
    for (uint32_t i = 0; i < 100; i += 3)
        table.Remove(i);
    // Copied after the multiples of 3 were removed, so 4 is present and 3 is not. Clearing the
    // source must not disturb the copy's values.
    SHash32<Counted> copy(table);
    table.Clear();
    Counted value;
    EXPECT_TRUE(copy.Find(4, value));
    EXPECT_EQ(value.GetValue(), 4);
    EXPECT_FALSE(copy.Find(3, value));
}

} // namespace
