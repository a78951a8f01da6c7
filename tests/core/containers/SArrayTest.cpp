/*
 * Checks the growable array: how capacity follows the count, which operations keep, move, copy or
 * delete items, and what indexes and searches answer at their edges. Flag bit 0 reverses the order
 * used by sorting and sorted searches, and bit 1 is passed on to an element type's own comparison.
 * Small subclasses override the comparison and copy hooks to show when they are used. Tests that
 * count live objects build on CountedTest, which compares the number alive before and after, so
 * such a test must delete the objects it puts in pointer arrays.
 */
#include "core/containers/SArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Counted.h"

namespace {

// Adds the items one by one, so the capacity grows as it would for a caller of Add, and the order
// given is kept whatever the sort flag says.
void Fill(SArray<int>& array, const std::vector<int>& items) {
    array.RemoveAll();
    for (int item : items)
        array.Add(item);
}

// An array without a buffer gives a null pointer and a count of 0, which makes an empty list.
std::vector<int> Items(const SArray<int>& array) {
    return std::vector<int>(array.GetItemPtr(0), array.GetItemPtr(0) + array.GetCount());
}

// Ordered by key only, so that the tag tells equal items apart.
struct Keyed {
    int key = 0;
    char tag = 0;
    friend bool operator==(const Keyed& a, const Keyed& b) { return a.key == b.key; }
    friend bool operator<(const Keyed& a, const Keyed& b) { return a.key < b.key; }
};

std::string Tags(const SArray<Keyed>& array) {
    std::string tags;
    for (int i = 0; i < array.GetCount(); i++)
        tags += array[i].tag;
    return tags;
}

// Compares without regard to case when flags bit 1 is set, as string arrays do.
class NoCaseArray : public SArray<std::string> {
public:
    // Without bit 1 it answers -2, which is not a result but leaves the decision to the built-in
    // order: Compare("a", "A", 0) is expected to give 1. The end of a text counts as -1, below any
    // character, so "abc" comes before "abcd", and two texts that end together are equal.
    int CompareItems(const std::string& a, const std::string& b, uint32_t flags) const override {
        if (!(flags & 2)) return -2;
        for (size_t i = 0;; i++) {
            int x = i < a.size() ? std::tolower(a[i]) : -1,
                y = i < b.size() ? std::tolower(b[i]) : -1;
            if (x != y) return x < y ? -1 : 1;
            if (x < 0) return 0;
        }
    }
};

// Records where each item was stored.
class RecordingArray : public SArray<int> {
public:
    // An override must store the item itself, as the array relies on this call to fill the slot.
    void CopyItem(int* slot, const int& item, int index) override {
        m_indexes.push_back(index);
        *slot = item;
    }
    std::vector<int> m_indexes;
};

// Pointer items that compare by the values they point at.
class ByValueArray : public SArray<Counted*> {
public:
    // Reads through both pointers, so an array of this type must hold no null slot when it is
    // compared.
    int CompareItems(Counted* const& a, Counted* const& b, uint32_t) const override {
        return a->GetValue() - b->GetValue();
    }
};

} // namespace

TEST(SArrayCapacity, GrowsFromFourByDoubling) {
    SArray<int> array;
    EXPECT_EQ(array.GetCapacity(), 0);
    EXPECT_EQ(array.GetItemPtr(0), nullptr);
    // The first item brings a buffer of 4; the 5th, 9th and 17th find it full and double it.
    const int capacityAfter[] = {4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32};
    for (int count = 1; count <= 17; count++) {
        SCOPED_TRACE(count);
        EXPECT_EQ(array.Add(count * 10), count - 1);
        EXPECT_EQ(array.GetCount(), count);
        EXPECT_EQ(array.GetCapacity(), capacityAfter[count - 1]);
    }
    for (int i = 0; i < 17; i++)
        EXPECT_EQ(array[i], (i + 1) * 10);
}

TEST(SArrayCapacity, ShrinksWithTheCountButKeepsABufferOfFour) {
    SArray<int> array;
    Fill(array, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(array.GetCapacity(), 16);
    // 8 items fit a buffer of 8, so the capacity halves at once and the items must survive the
    // move.
    array.RemoveAt(8);
    EXPECT_EQ(array.GetCapacity(), 8);
    EXPECT_EQ(Items(array), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    array.RemoveAll();
    EXPECT_EQ(array.GetCount(), 0);
    // Emptying stops at the smallest buffer; only Free gives that up too.
    EXPECT_EQ(array.GetCapacity(), 4);
    EXPECT_NE(array.GetItemPtr(0), nullptr);
    array.Free();
    EXPECT_EQ(array.GetCapacity(), 0);
    EXPECT_EQ(array.GetItemPtr(0), nullptr);
}

using SArrayElements = CountedTest;

TEST_F(SArrayElements, BufferHoldsOneConstructedElementPerSlot) {
    const int liveBefore = Counted::Live;
    SArray<Counted> array;
    for (int i = 0; i < 9; i++)
        array.Add(Counted(i));
    // Spare slots hold constructed objects as well: 9 items in a buffer of 16 make 16 alive. The
    // temporaries passed to Add are gone by now.
    EXPECT_EQ(Counted::Live - liveBefore, 16);
    // A count of -1 removes everything from the start index on. Two items remain in a buffer of 4,
    // so 4 objects are alive.
    array.RemoveRange(2, -1);
    EXPECT_EQ(Counted::Live - liveBefore, 4);
    EXPECT_EQ(array[1].GetValue(), 1);
    array.Free();
    EXPECT_EQ(Counted::Live, liveBefore);
}

TEST_F(SArrayElements, KeepDecidesWhetherItemsReachTheNewBuffer) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        SArray<Counted> array;
        for (int i = 1; i <= 3; i++)
            array.Add(Counted(i));
        // Going from 3 items to 10 needs a buffer of 16 in place of 4. Without keep the new slots
        // hold default objects, so item 2 reads 0 instead of 3.
        array.SetSize(10, keep);
        EXPECT_EQ(array.GetCount(), 10);
        EXPECT_EQ(array.GetCapacity(), 16);
        EXPECT_EQ(array[2].GetValue(), keep ? 3 : 0);
        EXPECT_EQ(array[9].GetValue(), 0);
    }
}

TEST(SArraySetSize, SameCapacityKeepsTheBuffer) {
    SArray<int> array;
    Fill(array, {1, 2, 3});
    const int* buffer = array.GetItemPtr(0);
    // Both 3 and 2 items use a buffer of 4, so nothing is reallocated and the items stay even
    // without keep.
    array.SetSize(2, /*keep=*/false);
    EXPECT_EQ(array.GetItemPtr(0), buffer);
    EXPECT_EQ(Items(array), (std::vector<int>{1, 2}));
    // Whatever a negative size does to the count, it must not release the buffer; the next call
    // sets the count again.
    array.SetSize(-1, true);
    array.SetSize(2, true);
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.GetItemPtr(0), buffer);
}

TEST(SArraySetSize, KeepCapacityFlagHoldsTheBufferWhenShrinking) {
    SArray<int> array;
    array.SetKeepCapacity(true);
    for (int i = 0; i < 20; i++)
        array.Add(i);
    EXPECT_EQ(array.GetCapacity(), 32);
    // Without the flag, 2 items would bring the buffer down to 4.
    array.RemoveRange(2, -1);
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.GetCapacity(), 32);
    array.RemoveAll();
    EXPECT_EQ(array.GetCapacity(), 32);
}

TEST(SArraySetSize, FixedBufferFlagOnlyRecordsTheCount) {
    SArray<int> array;
    Fill(array, {1, 2, 3, 4, 5});
    const int* buffer = array.GetItemPtr(0);
    // From here a size change touches neither buffer nor slots. Without the flag, a size of 1
    // would shrink the buffer from 8 to 4; with it, the four items cut off are back once the count
    // returns to 5.
    array.SetFixedBuffer(true);
    array.SetSize(1, true);
    EXPECT_EQ(array.GetCount(), 1);
    EXPECT_EQ(array.GetCapacity(), 8);
    array.SetSize(5, true);
    EXPECT_EQ(array.GetItemPtr(0), buffer);
    EXPECT_EQ(Items(array), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(SArrayInsert, ClampsTheIndex) {
    struct Case {
        int index, result;
        std::vector<int> items;
    };
    // A negative index or one past the end appends, and the answer is the index really used.
    const Case cases[] = {
        {-1, 3, {10, 20, 30, 7}}, {3, 3, {10, 20, 30, 7}}, {99, 3, {10, 20, 30, 7}},
        {0, 0, {7, 10, 20, 30}},  {1, 1, {10, 7, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SArray<int> array;
        Fill(array, {10, 20, 30});
        EXPECT_EQ(array.Insert(7, c.index), c.result);
        EXPECT_EQ(Items(array), c.items);
    }
}

TEST(SArrayInsert, InsertNAndAddNAnswerTheIndexUsedOrMinusOne) {
    struct Case {
        const char* name;
        std::function<int(SArray<int>&)> insert;
        int result;
        std::vector<int> items;
    };
    // The answer is the index of the first copy, after the same clamping as in Insert. A count of
    // 0 or less answers -1 and changes nothing.
    const Case cases[] = {
        {"InsertN n=0", [](SArray<int>& a) { return a.InsertN(7, 1, 0); }, -1, {10, 20, 30}},
        {"InsertN n<0", [](SArray<int>& a) { return a.InsertN(7, 0, -1); }, -1, {10, 20, 30}},
        {"InsertN at -1",
         [](SArray<int>& a) { return a.InsertN(7, -1, 3); },
         3,
         {10, 20, 30, 7, 7, 7}},
        {"InsertN one at -1",
         [](SArray<int>& a) { return a.InsertN(7, -1, 1); },
         3,
         {10, 20, 30, 7}},
        {"InsertN past end",
         [](SArray<int>& a) { return a.InsertN(7, 5, 2); },
         3,
         {10, 20, 30, 7, 7}},
        {"InsertN inside",
         [](SArray<int>& a) { return a.InsertN(7, 1, 2); },
         1,
         {10, 7, 7, 20, 30}},
        {"AddN n=0", [](SArray<int>& a) { return a.AddN(7, 0); }, -1, {10, 20, 30}},
        {"AddN n=1", [](SArray<int>& a) { return a.AddN(7, 1); }, 3, {10, 20, 30, 7}},
        {"AddN n=3", [](SArray<int>& a) { return a.AddN(7, 3); }, 3, {10, 20, 30, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SArray<int> array;
        Fill(array, {10, 20, 30});
        EXPECT_EQ(c.insert(array), c.result);
        EXPECT_EQ(Items(array), c.items);
    }
}

TEST(SArrayInsert, InsertNCopiesAnItemOfTheSameArrayAcrossAReallocation) {
    SArray<int> array;
    Fill(array, {5, 6, 7, 8});
    // The argument refers to a slot of the array's own full buffer, which 104 items outgrow. The
    // value has to be taken before that slot is moved or freed, or the copies would come from
    // stale memory.
    EXPECT_EQ(array.InsertN(array[0], 0, 100), 0);
    EXPECT_EQ(array.GetCount(), 104);
    // Includes index 100, where the old first item, also a 5, has moved.
    for (int i = 0; i <= 100; i++)
        EXPECT_EQ(array[i], 5);
    EXPECT_EQ(array[103], 8);
}

TEST(SArrayInsert, EveryStoredItemGoesThroughCopyItemWithItsIndex) {
    RecordingArray array;
    array.Add(1);
    array.Add(2);
    array.Insert(3, 1);
    array.InsertN(4, 1, 3);
    // Add gives 0 and 1, Insert gives 1, and InsertN gives 1, 2 and 3. Items that merely shift to
    // make room are not reported: the 2 pushed from index 1 to 2 leaves no entry.
    EXPECT_EQ(array.m_indexes, (std::vector<int>{0, 1, 1, 1, 2, 3}));
    EXPECT_EQ(Items(array), (std::vector<int>{1, 4, 4, 4, 3, 2}));

    RecordingArray copy;
    // Copying through the base type must still reach the subclass's hook.
    SArray<int>& asBase = copy;
    asBase.Copy(array);
    EXPECT_EQ(copy.m_indexes, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Adds that fit the buffer skip the resize step, and plain items grow in place;
// neither may pass by the element type's copy hook or lose an item.
TEST(SArrayInsert, AddsGoThroughCopyItemAcrossEveryGrowth) {
    RecordingArray array;
    std::vector<int> expected, indexes;
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(array.Add(i * 3), i);
        expected.push_back(i * 3);
        indexes.push_back(i);
    }
    EXPECT_EQ(array.m_indexes, indexes);
    EXPECT_EQ(Items(array), expected);
    EXPECT_EQ(array.GetCapacity(), 256);

    array.SetKeepCapacity(true);
    array.RemoveRange(10, -1);
    EXPECT_EQ(array.GetCapacity(), 256) << "kept";
    // The add brings the count to 11, whose own capacity is 16, so the keep-capacity flag holds
    // the buffer only while shrinking. Items 0 to 9 must survive this smaller buffer, which the
    // check of item 9 (9 * 3 = 27) samples.
    array.Add(7);
    EXPECT_EQ(array.GetCapacity(), 16) << "an add resizes to its own class all the same";
    EXPECT_EQ(array[10], 7);
    EXPECT_EQ(array[9], 27);
}

TEST(SArrayRemove, RemoveRangeClampsOrIgnoresBadRanges) {
    struct Case {
        int start, n;
        std::vector<int> items;
    };
    // A count of -1 means up to the end, and one that runs past the end is cut there. A start
    // outside the items removes nothing; it is not moved to the nearest valid index.
    const Case cases[] = {
        {2, -1, {1, 2}},    {5, 1, {1, 2, 3, 4, 5}}, {-1, 1, {1, 2, 3, 4, 5}}, {1, 2, {1, 4, 5}},
        {3, 10, {1, 2, 3}}, {0, 0, {1, 2, 3, 4, 5}}, {4, 1, {1, 2, 3, 4}},     {0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.n);
        SArray<int> array;
        Fill(array, {1, 2, 3, 4, 5});
        array.RemoveRange(c.start, c.n);
        EXPECT_EQ(Items(array), c.items);
    }
}

TEST(SArrayMove, MovesOneItemOrAnswersFalse) {
    struct Case {
        int from, to;
        bool moved;
        std::vector<int> items;
    };
    // The target is where the item ends up once the others have closed the gap. Both -1 and the
    // count mean the last place, so moving item 2 to -1 changes nothing and answers false, as does
    // an index out of range.
    const Case cases[] = {
        {0, -1, true, {2, 3, 1}},  {1, 1, false, {1, 2, 3}}, {2, 0, true, {3, 1, 2}},
        {0, 3, true, {2, 3, 1}},   {0, 1, true, {2, 1, 3}},  {2, -1, false, {1, 2, 3}},
        {0, 4, false, {1, 2, 3}},  {3, 0, false, {1, 2, 3}}, {-1, 0, false, {1, 2, 3}},
        {1, -2, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        SArray<int> array;
        Fill(array, {1, 2, 3});
        EXPECT_EQ(array.Move(c.from, c.to), c.moved);
        EXPECT_EQ(Items(array), c.items);
    }
    SArray<int> array;
    Fill(array, {1, 2, 3});
    EXPECT_TRUE(array.MoveToFront(2));
    EXPECT_FALSE(array.MoveToFront(0));
    EXPECT_EQ(Items(array), (std::vector<int>{3, 1, 2}));
}

TEST(SArrayFind, LinearSearchAnswersTheFirstEqualItem) {
    SArray<int> array;
    EXPECT_EQ(array.Find(5), -1);
    Fill(array, {5, 3, 5, 7});
    EXPECT_EQ(array.Find(5), 0);
    EXPECT_EQ(array.Find(7), 3);
    EXPECT_EQ(array.Find(4), -1);
}

TEST(SArrayFind, FindWithFlagsComparesUnderTheGivenWord) {
    NoCaseArray array;
    array.Add("x");
    array.Add("abc");
    EXPECT_EQ(array.Find("ABC"), -1);
    EXPECT_EQ(array.FindWithFlags("ABC", 2), 1);
    // UINT32_MAX stands for the array's own flags, which are still 0 here.
    EXPECT_EQ(array.FindWithFlags("ABC", UINT32_MAX), -1);
    array.SetFlags(2);
    EXPECT_EQ(array.Find("ABC"), 1);
    EXPECT_EQ(array.FindWithFlags("ABC", UINT32_MAX), 1);
    // 0 is a real flag word and not a request for the array's own, so case matters again.
    EXPECT_EQ(array.FindWithFlags("ABC", 0), -1);
}

TEST(SArrayFind, SortedSearchesAnswerAnIndexOrMinusOne) {
    struct Case {
        const char* name;
        std::function<int(const SArray<int>&)> search;
        int result;
    };
    // All answers count from the start of the array, also when the search begins later. A prefix
    // length that is negative or too large means the whole array, but a start that is negative or
    // equal to the count answers -1. An insert position for an equal value is that item's own
    // index, and one searched from a start never lies before it: 0 searched from index 2 gives 2.
    const Case cases[] = {
        {"FindSorted first", [](const SArray<int>& a) { return a.FindSorted(1); }, 0},
        {"FindSorted last", [](const SArray<int>& a) { return a.FindSorted(9); }, 4},
        {"FindSorted middle", [](const SArray<int>& a) { return a.FindSorted(5); }, 2},
        {"FindSorted missing", [](const SArray<int>& a) { return a.FindSorted(4); }, -1},
        {"FindSorted below all", [](const SArray<int>& a) { return a.FindSorted(0); }, -1},
        {"FindSorted above all", [](const SArray<int>& a) { return a.FindSorted(10); }, -1},
        {"FindSortedPrefix outside", [](const SArray<int>& a) { return a.FindSortedPrefix(9, 3); },
         -1},
        {"FindSortedPrefix inside", [](const SArray<int>& a) { return a.FindSortedPrefix(5, 3); },
         2},
        {"FindSortedPrefix n<0", [](const SArray<int>& a) { return a.FindSortedPrefix(9, -1); }, 4},
        {"FindSortedPrefix n>count", [](const SArray<int>& a) { return a.FindSortedPrefix(9, 10); },
         4},
        {"FindSortedPrefix n=0", [](const SArray<int>& a) { return a.FindSortedPrefix(1, 0); }, -1},
        {"FindSortedFrom before start", [](const SArray<int>& a) { return a.FindSortedFrom(1, 1); },
         -1},
        {"FindSortedFrom after start", [](const SArray<int>& a) { return a.FindSortedFrom(7, 2); },
         3},
        {"FindSortedFrom start<0", [](const SArray<int>& a) { return a.FindSortedFrom(7, -1); },
         -1},
        {"FindSortedFrom start=count", [](const SArray<int>& a) { return a.FindSortedFrom(9, 5); },
         -1},
        {"FindInsertPos front", [](const SArray<int>& a) { return a.FindInsertPos(0); }, 0},
        {"FindInsertPos between", [](const SArray<int>& a) { return a.FindInsertPos(2); }, 1},
        {"FindInsertPos equal", [](const SArray<int>& a) { return a.FindInsertPos(5); }, 2},
        {"FindInsertPos before last", [](const SArray<int>& a) { return a.FindInsertPos(8); }, 4},
        {"FindInsertPos end", [](const SArray<int>& a) { return a.FindInsertPos(10); }, 5},
        {"FindInsertPosFrom below start",
         [](const SArray<int>& a) { return a.FindInsertPosFrom(0, 2); }, 2},
        {"FindInsertPosFrom inside", [](const SArray<int>& a) { return a.FindInsertPosFrom(6, 2); },
         3},
        {"FindInsertPosFrom end", [](const SArray<int>& a) { return a.FindInsertPosFrom(10, 4); },
         5},
        {"FindInsertPosFrom start<0",
         [](const SArray<int>& a) { return a.FindInsertPosFrom(6, -1); }, -1},
        {"FindInsertPosFrom start=count",
         [](const SArray<int>& a) { return a.FindInsertPosFrom(6, 5); }, -1},
    };
    SArray<int> array;
    Fill(array, {1, 3, 5, 7, 9});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.search(array), c.result);
    }
}

TEST(SArrayFind, EmptyArrayAnswersMinusOneEverywhere) {
    const SArray<int> array;
    EXPECT_EQ(array.FindSorted(1), -1);
    EXPECT_EQ(array.FindSortedPrefix(1, -1), -1);
    EXPECT_EQ(array.FindSortedFrom(1, 0), -1);
    // Even the insert position is -1 here, not 0, so a caller cannot use it as an index unchecked.
    // Insert itself reads -1 as the end.
    EXPECT_EQ(array.FindInsertPos(1), -1);
    EXPECT_EQ(array.FindInsertPosFrom(1, 0), -1);
}

TEST(SArrayAddSorted, NewItemGoesInFrontOfTheEqualItemMet) {
    SArray<Keyed> array;
    EXPECT_EQ(array.AddSorted({5, 'b'}), 0);
    EXPECT_EQ(array.AddSorted({1, 'a'}), 0);
    EXPECT_EQ(array.AddSorted({9, 'c'}), 2);
    // The second 5 gets index 1, in front of 'b', which moves to 2. The tags show this, since the
    // keys alone would look the same either way.
    EXPECT_EQ(array.AddSorted({5, 'n'}), 1);
    EXPECT_EQ(Tags(array), "anbc");
}

TEST(SArrayAddSorted, KeepsTheArrayInItsOrder) {
    // A fixed seed repeats the same run each time. 300 draws from 50 values make many duplicates,
    // so insertion next to equal items is covered.
    std::mt19937 random(7);
    for (uint32_t flags : {0u, 1u}) {
        SCOPED_TRACE(flags);
        SArray<int> array;
        array.SetFlags(flags);
        for (int i = 0; i < 300; i++)
            array.AddSorted(int(random() % 50));
        std::vector<int> items = Items(array);
        // Flag 1 sorts from high to low; reversed, the list can be checked by the same call.
        if (flags) std::reverse(items.begin(), items.end());
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
        EXPECT_EQ(array.GetCount(), 300);
    }
}

TEST(SArrayInsertSortedUnique, InsertsAtItsPlaceOrAnswersMinusOneForAnEqualValue) {
    SArray<float> angles;
    struct CASE {
        float value;
        int index;
    };
    // An index refers to the array at that moment: 1.0 goes to 2 behind 0.25 and 0.5, then 0.75
    // takes 2 and pushes it on. A duplicate answers -1 and adds nothing.
    const CASE cases[] = {{0.5f, 0},  {0.25f, 0}, {1.0f, 2},  {0.5f, -1},
                          {0.75f, 2}, {1.0f, -1}, {-1.0f, 0}, {0.25f, -1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(angles.InsertSortedUnique(c.value), c.index);
    }
    const std::vector<float> expected = {-1.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(std::vector<float>(angles.GetItemPtr(0), angles.GetItemPtr(0) + angles.GetCount()),
              expected);
}

TEST(SArrayInsertSortedUnique, UnorderedValuesCountAsDifferent) {
    SArray<float> angles;
    angles.InsertSortedUnique(1.0f);
    // NaN equals nothing, not even another NaN, so both are inserted. Where they land has no
    // meaning, so only success is checked.
    EXPECT_GE(angles.InsertSortedUnique(NAN), 0);
    EXPECT_GE(angles.InsertSortedUnique(NAN), 0);
    EXPECT_EQ(angles.GetCount(), 3);
}

TEST(SArraySort, DescendingFlagReversesSortAndSearch) {
    SArray<int> array;
    array.SetFlags(1);
    Fill(array, {3, 1, 2});
    array.SortAll();
    EXPECT_EQ(Items(array), (std::vector<int>{3, 2, 1}));
    // Searches read the same flag as the sort. An ascending search in 3, 2, 1 would turn the wrong
    // way and miss the 1.
    EXPECT_EQ(array.FindSorted(1), 2);
    EXPECT_EQ(array.FindSorted(3), 0);
    EXPECT_EQ(array.FindSorted(4), -1);
    EXPECT_EQ(array.AddSorted(4), 0);
    // The 4 is already in front, so 0 goes behind four items, to index 4.
    EXPECT_EQ(array.AddSorted(0), 4);
}

TEST(SArraySort, OrdersLikeTheStandardSort) {
    std::mt19937 random(11);
    struct Input {
        const char* name;
        // The first input ignores its arguments and draws a new number on each call.
        std::function<int(int, int)> item; // (index, count) -> value
    };
    const Input inputs[] = {
        {"random", [&](int, int) { return int(random()); }},
        {"few values", [&](int, int) { return int(random() % 4); }},
        {"ascending", [](int i, int) { return i; }},
        {"descending", [](int i, int n) { return n - i; }},
        {"all equal", [](int, int) { return 42; }},
    };
    for (const Input& input : inputs) {
        // Counts of 0 to 3 cover the smallest partitions.
        for (int count : {0, 1, 2, 3, 17, 1000}) {
            for (uint32_t flags : {0u, 1u}) {
                SCOPED_TRACE(testing::Message()
                             << input.name << ", " << count << " items, flags " << flags);
                SArray<int> array;
                array.SetFlags(flags);
                for (int i = 0; i < count; i++)
                    array.Add(input.item(i, count));
                // Read back from the array, since asking the input again would give other random
                // numbers.
                std::vector<int> expected = Items(array);
                if (flags)
                    std::sort(expected.begin(), expected.end(), std::greater<>());
                else
                    std::sort(expected.begin(), expected.end());
                array.SortAll();
                EXPECT_EQ(Items(array), expected);
            }
        }
    }
}

TEST(SArraySort, SortsOnlyAValidRange) {
    struct Case {
        int start, end;
        std::vector<int> items;
    };
    // The end is exclusive and -1 means the count: [2, 6) turns 7, 6, 5, 4 into 4, 5, 6, 7 and
    // leaves the rest. An end past the count makes the whole call do nothing, unlike RemoveRange,
    // which cuts its range.
    const Case cases[] = {
        {2, 6, {9, 8, 4, 5, 6, 7, 3, 2}},  {5, -1, {9, 8, 7, 6, 5, 2, 3, 4}},
        {-1, 3, {9, 8, 7, 6, 5, 4, 3, 2}}, {9, -1, {9, 8, 7, 6, 5, 4, 3, 2}},
        {0, -2, {9, 8, 7, 6, 5, 4, 3, 2}}, {0, 9, {9, 8, 7, 6, 5, 4, 3, 2}},
        {3, 4, {9, 8, 7, 6, 5, 4, 3, 2}},  {5, 2, {9, 8, 7, 6, 5, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.start << ", " << c.end << ")");
        SArray<int> array;
        Fill(array, {9, 8, 7, 6, 5, 4, 3, 2});
        array.Sort(c.start, c.end);
        EXPECT_EQ(Items(array), c.items);
    }
}

TEST(SArraySort, MiddlePivotLeavesEqualItemsInAFixedOrder) {
    SArray<Keyed> array;
    for (char tag : {'a', 'b', 'c', 'd', 'e'})
        array.Add({1, tag});
    array.SortAll();
    // The sort is not stable, but its result for equal keys is fixed, and this pins it. With five
    // equal items the middle one, 'c', comes first. A change to the pivot or the partitioning can
    // reorder equal items and fail here even though the keys are still sorted.
    EXPECT_EQ(Tags(array), "cadbe");
}

TEST(SArrayCompare, BuiltInOrderFollowsTheElementType) {
    SArray<int> ints;
    SArray<unsigned> unsigneds;
    SArray<char> chars;
    SArray<float> floats;
    // Both pointers must come from one array, as C++ defines the order of addresses only within
    // the same object.
    int objects[2];
    SArray<int*> pointers;
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        int ascending, descending, expected;
    };
    // The descending result must be the ascending one negated. The byte 0x80 counts as -128 and so
    // comes before 'a'. NaN answers 1 on either side, so swapping the operands does not swap the
    // sign and no consistent order with NaN exists.
    const Case cases[] = {
        {"int less", ints.Compare(-1, 2, 0), ints.Compare(-1, 2, 1), -1},
        {"int greater", ints.Compare(2, -1, 0), ints.Compare(2, -1, 1), 1},
        {"int equal", ints.Compare(2, 2, 0), ints.Compare(2, 2, 1), 0},
        {"unsigned", unsigneds.Compare(0xFFFFFFFFu, 1u, 0), unsigneds.Compare(0xFFFFFFFFu, 1u, 1),
         1},
        {"char is signed", chars.Compare('\x80', 'a', 0), chars.Compare('\x80', 'a', 1), -1},
        {"float", floats.Compare(-0.5f, 0.25f, 0), floats.Compare(-0.5f, 0.25f, 1), -1},
        {"NaN first", floats.Compare(nan, 1.0f, 0), floats.Compare(nan, 1.0f, 1), 1},
        {"NaN second", floats.Compare(1.0f, nan, 0), floats.Compare(1.0f, nan, 1), 1},
        {"pointers", pointers.Compare(&objects[0], &objects[1], 0),
         pointers.Compare(&objects[0], &objects[1], 1), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ascending, c.expected);
        EXPECT_EQ(c.descending, -c.expected);
    }
}

TEST(SArrayCompare, OwnComparisonOverridesTheBuiltInOne) {
    NoCaseArray array;
    array.SetFlags(2);
    for (const char* text : {"b", "C", "a", "B"})
        array.Add(text);
    array.SortAll();
    EXPECT_EQ(array.Compare("a", "A", 2), 0);
    // Without bit 1 the override declines and the built-in order decides: 'a' has a higher code
    // than 'A'.
    EXPECT_EQ(array.Compare("a", "A", 0), 1);
    EXPECT_EQ(array[0], "a");
    // Only both ends are checked, since "b" and "B" are equal here and may stand in either order
    // between them.
    EXPECT_EQ(array[3], "C");
    EXPECT_NE(array.FindSorted("c"), -1);
}

using SArrayCopy = CountedTest;

TEST_F(SArrayCopy, TakesCountFlagsAndItemsButNotTheCapacity) {
    SArray<Counted> source;
    source.SetKeepCapacity(true);
    source.SetFlags(1);
    for (int i = 0; i < 20; i++)
        source.Add(Counted(i));
    // Leaves 10 items in the oversized buffer, which a copy should not take over.
    source.RemoveRange(10, -1);
    ASSERT_EQ(source.GetCapacity(), 32);

    SArray<Counted> copy(source);
    EXPECT_EQ(copy.GetCount(), 10);
    EXPECT_EQ(copy.GetCapacity(), 16);
    EXPECT_EQ(copy.GetFlags(), 1u);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(copy[i].GetValue(), i);
    copy.RemoveRange(2, -1);
    EXPECT_EQ(copy.GetCapacity(), 4) << "the keep-capacity flag is not copied";

    SArray<Counted> assigned;
    // Negative values and a larger count make leftovers visible: item 9 would read -9 if the
    // assignment had missed it.
    for (int i = 0; i < 40; i++)
        assigned.Add(Counted(-i));
    assigned = source;
    EXPECT_EQ(assigned.GetCapacity(), 16);
    EXPECT_EQ(assigned[9].GetValue(), 9);
}

TEST(SArrayCopyFrom, CopiesEmptyAndEqualSizedArrays) {
    SArray<int> empty, target;
    Fill(target, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    target.CopyFrom(empty);
    EXPECT_EQ(target.GetCount(), 0);
    // Copying an empty array empties the target but leaves it a buffer.
    EXPECT_EQ(target.GetCapacity(), 4);

    SArray<int> source;
    Fill(source, {7, 8, 9});
    Fill(target, {1, 2, 3});
    target.CopyFrom(source);
    EXPECT_EQ(Items(target), (std::vector<int>{7, 8, 9}));

    SArray<int>& alias = target;
    // Assigning an array to itself must not clear the items before they are read.
    target = alias;
    EXPECT_EQ(Items(target), (std::vector<int>{7, 8, 9}));
}

TEST(SArrayFree, ResetsTheFlagsOnlyWithTheBuffer) {
    SArray<int> array;
    array.SetFlags(1);
    // There is no buffer to free yet, so the flags stay. Only the second Free, after an item was
    // added, resets them to 0, and a caller who reuses the array then has to set its flags again.
    array.Free();
    EXPECT_EQ(array.GetFlags(), 1u);
    array.Add(1);
    array.Free();
    EXPECT_EQ(array.GetFlags(), 0u);
    EXPECT_EQ(array.GetCount(), 0);
}

// Works on arrays of pointers to counted objects. The array's destructor is not relied on to
// delete them, so the tests call DeleteAll themselves before CountedTest compares the counts.
class SArrayDelete : public CountedTest {
protected:
    // Four objects 0..3 with a null slot in front of the last one.
    void FillObjects(SArray<Counted*>& array) {
        for (int i = 0; i < 3; i++)
            array.Add(new Counted(i));
        array.Add(nullptr);
        array.Add(new Counted(3));
    }
    // Shows a null slot as -1, which no object here has as its value.
    std::vector<int> Values(const SArray<Counted*>& array) {
        std::vector<int> values;
        for (int i = 0; i < array.GetCount(); i++)
            values.push_back(array[i] ? array[i]->GetValue() : -1);
        return values;
    }
};

TEST_F(SArrayDelete, DeleteAllDeletesEachObjectAndEmptiesTheArray) {
    const int liveBefore = Counted::Live;
    SArray<Counted*> array;
    array.DeleteAll();
    // On an array that was never filled, DeleteAll must not allocate a buffer.
    EXPECT_EQ(array.GetCapacity(), 0);
    FillObjects(array);
    array.DeleteAll();
    EXPECT_EQ(Counted::Live, liveBefore);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetCapacity(), 4);
}

TEST_F(SArrayDelete, DeleteRangeNullsTheSlotsAndKeepsTheCount) {
    struct Case {
        const char* name;
        std::function<void(SArray<Counted*>&)> erase;
        std::vector<int> values;
    };
    // DeleteItem and DeleteRange delete the objects but leave null slots behind, so later indexes
    // stay valid. DeleteAt also closes the gap and works on a slot that is already null. A start
    // outside the array does nothing.
    const Case cases[] = {
        {"DeleteItems", [](SArray<Counted*>& a) { a.DeleteItems(); }, {-1, -1, -1, -1, -1}},
        {"DeleteRange inside",
         [](SArray<Counted*>& a) { a.DeleteRange(1, 2); },
         {0, -1, -1, -1, 3}},
        {"DeleteRange to end",
         [](SArray<Counted*>& a) { a.DeleteRange(2, -1); },
         {0, 1, -1, -1, -1}},
        {"DeleteRange past end",
         [](SArray<Counted*>& a) { a.DeleteRange(5, 1); },
         {0, 1, 2, -1, 3}},
        {"DeleteRange start<0",
         [](SArray<Counted*>& a) { a.DeleteRange(-1, 2); },
         {0, 1, 2, -1, 3}},
        {"DeleteItem", [](SArray<Counted*>& a) { a.DeleteItem(1); }, {0, -1, 2, -1, 3}},
        {"DeleteAt", [](SArray<Counted*>& a) { a.DeleteAt(1); }, {0, 2, -1, 3}},
        {"DeleteAt null slot", [](SArray<Counted*>& a) { a.DeleteAt(3); }, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int liveBefore = Counted::Live;
        SArray<Counted*> array;
        FillObjects(array);
        c.erase(array);
        EXPECT_EQ(Values(array), c.values);
        // Each value of 0 or more stands for a living object: deleting slots 1 and 2 leaves 0 and
        // 3, so two must be alive.
        int alive =
            int(std::count_if(c.values.begin(), c.values.end(), [](int v) { return v >= 0; }));
        EXPECT_EQ(Counted::Live - liveBefore, alive);
        array.DeleteAll();
    }
}

TEST_F(SArrayDelete, DeleteDuplicatesKeepsTheFirstOfEachGroupInOrder) {
    struct Case {
        std::vector<int> values, kept;
    };
    // For 1, 2, 1, 3, 2, 3 the later 1, 2 and 3 are deleted, which makes three deletions, and
    // their slots go as well, unlike with DeleteRange.
    const Case cases[] = {
        {{1, 2, 1, 1}, {1, 2}},
        {{1, 2, 1, 3, 2, 3}, {1, 2, 3}},
        {{4, 5, 6}, {4, 5, 6}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        ByValueArray array;
        for (int value : c.values)
            array.Add(new Counted(value));
        // Equal values cannot show which object was kept, so the address is remembered.
        Counted* first = array.GetCount() > 0 ? array[0] : nullptr;
        const int liveBefore = Counted::Live;
        const int deleted = array.DeleteDuplicates();
        EXPECT_EQ(deleted, int(c.values.size() - c.kept.size()));
        EXPECT_EQ(Counted::Live, liveBefore - deleted);
        EXPECT_EQ(Values(array), c.kept);
        EXPECT_EQ(array.GetCount() > 0 ? array[0] : nullptr, first) << "the first object survives";
        array.DeleteAll();
    }
}

TEST(SArrayFreeItems, ReleasesPlainRecordsAndKeepsTheCount) {
    struct Plain {
        int x;
        float y;
    };
    SArray<Plain*> array;
    for (int i = 0; i < 3; i++)
        array.Add(new Plain{i, 0.5f});
    array.DeleteLastItem();
    // Deleting the last item empties its slot but does not shorten the array. FreeItems below must
    // therefore cope with a null slot.
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_EQ(array[2], nullptr);
    ASSERT_NE(array[1], nullptr);
    EXPECT_EQ(array[1]->x, 1);
    array.FreeItems();
    EXPECT_EQ(array.GetCount(), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(array[i], nullptr);
}

TEST(SArrayAllEqual100, NeedsItemsThatAreAll100) {
    struct Case {
        std::vector<int> items;
        bool result;
    };
    // An empty array answers false, although no item in it differs from 100.
    const Case cases[] = {
        {{}, false}, {{100}, true}, {{100, 100, 100}, true}, {{100, 99}, false}, {{0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.items));
        SArray<int> array;
        Fill(array, c.items);
        EXPECT_EQ(array.AllEqual100(), c.result);
    }
}
