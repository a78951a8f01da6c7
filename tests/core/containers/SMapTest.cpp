/*
 * Checks the ordered maps SMap and SMapString: key order, walks in both directions, and what
 * adding, removing and rekeying do to a walk in progress. The walk's cursor lives in the map
 * itself. Begin or BeginBackward places it before the first entry, each Next moves it onto an
 * entry, and GetKey and GetValue then point into that entry or are null when there is none. A map
 * therefore has one cursor walk at a time, while ForEach goes through the entries without touching
 * the cursor.
 */
#include "core/containers/SMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Counted.h"
#include "core/text/SMapString.h"

namespace {

// The keys of a whole walk in one direction.
template <class Map> std::vector<int> Walk(Map& map, bool forward) {
    std::vector<int> keys;
    // Starting here resets the map's one cursor, so calling this helper ends a walk the caller had
    // under way.
    forward ? map.Begin() : map.BeginBackward();
    while (map.Next())
        keys.push_back(*map.GetKey());
    return keys;
}

std::vector<std::string> WalkTexts(SMapString<int>& map) {
    std::vector<std::string> keys;
    map.Begin();
    while (map.Next())
        keys.push_back(map.GetKey()->GetText());
    return keys;
}

// Each key maps to ten times itself.
std::unique_ptr<SMap<int, int>> MakeMap(std::initializer_list<int> keys) {
    auto map = std::make_unique<SMap<int, int>>();
    for (int key : keys)
        map->Add(key, key * 10);
    return map;
}

TEST(SMapString, OrdersTextsInTheCaseSensitiveTextOrder) {
    // The second text is added first, so insertion order cannot pass for sorted order. The order
    // is not that of the byte values: '_' (0x5F) comes before '1' (0x31). Digits come before
    // letters and capitals before small letters, and "S_10" precedes "S_2" because texts are
    // compared character by character, not as numbers.
    struct CASE {
        const char* first;
        const char* second;
    } cases[] = {
        {"SCENE", "Scene"}, {"S_10", "S_2"}, {"ab", "abc"}, {"", "a"},
        {"_x", "1"},        {"1", "A"},      {"Z", "a"},    {"z", "\xE9"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " before " + c.second);
        SMapString<int> map;
        EXPECT_TRUE(map.Add(c.second, 2));
        EXPECT_TRUE(map.Add(c.first, 1));
        EXPECT_EQ(WalkTexts(map), (std::vector<std::string>{c.first, c.second}));
    }
}

TEST(SMapString, KeysThatDifferInCaseAreDifferentKeys) {
    SMapString<int> map;
    EXPECT_TRUE(map.Add("Scene", 1));
    EXPECT_TRUE(map.Add("SCENE", 2));
    // A refused Add leaves both the count and the stored value alone, so "Scene" still gives 1 and
    // not 3.
    EXPECT_FALSE(map.Add("Scene", 3));
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_NE(map.Find("Scene"), nullptr);
    EXPECT_EQ(*map.Find("Scene"), 1);
    EXPECT_EQ(*map.Find("SCENE"), 2);
    EXPECT_EQ(map.Find("scene"), nullptr);
}

TEST(SMap, WalksForwardsAndBackwards) {
    auto map = MakeMap({5, 1, 9, 3});
    EXPECT_EQ(Walk(*map, /*forward=*/true), (std::vector<int>{1, 3, 5, 9}));
    EXPECT_EQ(Walk(*map, /*forward=*/false), (std::vector<int>{9, 5, 3, 1}));

    // GetValue points at the stored value and not at a copy, so 77 written through the cursor is
    // what Find(1) gives afterwards.
    map->Begin();
    ASSERT_TRUE(map->Next());
    *map->GetValue() = 77;
    EXPECT_EQ(*map->Find(1), 77);

    SMap<int, int> empty;
    for (bool forward : {true, false}) {
        forward ? empty.Begin() : empty.BeginBackward();
        EXPECT_FALSE(empty.Next());
        EXPECT_EQ(empty.GetKey(), nullptr);
        EXPECT_EQ(empty.GetValue(), nullptr);
    }
    EXPECT_FALSE(empty.Next()) << "no walk begun";
}

TEST(SMap, RemovingTheCurrentEntryMakesTheNextInWalkingOrderCurrent) {
    // Removal itself moves the cursor on. In a forward walk over 1 3 5 7 9, removing 5 makes 7
    // current at once, and the following Next gives 9. A loop that removes entries has to handle
    // the new current entry before it calls Next, or it skips 7.
    struct CASE {
        const char* name;
        bool forward;
        int removed;
        bool validAfter;
        int currentAfter;
        std::vector<int> rest; // keys the walk visits after the removal
    } cases[] = {
        {"forward, middle", true, 5, true, 7, {9}},
        {"forward, last", true, 9, false, 0, {}},
        {"backward, middle", false, 5, true, 3, {1}},
        {"backward, smallest", false, 1, false, 0, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = MakeMap({1, 3, 5, 7, 9});
        c.forward ? map->Begin() : map->BeginBackward();
        // The condition does all the stepping and stops with the cursor on the entry to remove.
        while (map->Next() && *map->GetKey() != c.removed) {
        }
        ASSERT_NE(map->GetKey(), nullptr);
        EXPECT_TRUE(map->Remove(c.removed));
        EXPECT_EQ(map->Find(c.removed), nullptr);
        EXPECT_EQ(map->GetCount(), 4);
        if (c.validAfter) {
            ASSERT_NE(map->GetKey(), nullptr);
            EXPECT_EQ(*map->GetKey(), c.currentAfter);
            EXPECT_EQ(*map->GetValue(), c.currentAfter * 10);
        } else {
            // Nothing is left in the walking direction, so there is no current entry and the Next
            // below fails too.
            EXPECT_EQ(map->GetKey(), nullptr);
        }
        std::vector<int> rest;
        while (map->Next())
            rest.push_back(*map->GetKey());
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(SMap, RemovingAnotherEntryLeavesTheWalkInPlace) {
    struct CASE {
        const char* name;
        bool forward;
        int removed;
        std::vector<int> rest;
    } cases[] = {
        {"forward, behind", true, 1, {7, 9}},   {"forward, ahead", true, 7, {9}},
        {"backward, behind", false, 9, {3, 1}}, {"backward, just behind", false, 7, {3, 1}},
        {"backward, ahead", false, 3, {1}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = MakeMap({1, 3, 5, 7, 9});
        c.forward ? map->Begin() : map->BeginBackward();
        // Parks the cursor on 5, so that each removal hits an entry already passed or one still to
        // come, as seen in the walking direction.
        while (map->Next() && *map->GetKey() != 5) {
        }
        EXPECT_TRUE(map->Remove(c.removed));
        ASSERT_NE(map->GetKey(), nullptr);
        EXPECT_EQ(*map->GetKey(), 5);
        std::vector<int> rest;
        while (map->Next())
            rest.push_back(*map->GetKey());
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(SMap, RemovingBeforeTheFirstStepStillWalksEverything) {
    auto map = MakeMap({1, 3, 5});
    map->Begin();
    // The cursor is set but stands on no entry yet. Neither a successful nor a failed Remove
    // disturbs that, so the walk still starts at 1.
    EXPECT_TRUE(map->Remove(3));
    EXPECT_FALSE(map->Remove(4));
    std::vector<int> keys;
    while (map->Next())
        keys.push_back(*map->GetKey());
    EXPECT_EQ(keys, (std::vector<int>{1, 5}));
}

TEST(SMap, AddingEndsAWalk) {
    auto map = MakeMap({1, 3});
    map->Begin();
    ASSERT_TRUE(map->Next());
    // Even a refused Add ends the walk: the cursor stood on 1, and afterwards there is no current
    // key and Next fails until a new Begin.
    EXPECT_FALSE(map->Add(1, 99));
    EXPECT_EQ(*map->Find(1), 10) << "an existing value is never replaced";
    EXPECT_EQ(map->GetKey(), nullptr);
    EXPECT_FALSE(map->Next());
    EXPECT_TRUE(map->Insert(2, 20));
    EXPECT_EQ(Walk(*map, /*forward=*/true), (std::vector<int>{1, 2, 3}));
}

TEST(SMap, RekeyMovesTheValue) {
    // A false result does not mean that the map is unchanged. Rekeying 5 to the taken key 9
    // returns false, yet the entry of 5 is gone and 9 keeps its own value 90. With the same key or
    // a missing one nothing changes. A valueAtTo of 0 means that the target key is absent.
    struct CASE {
        const char* name;
        int from;
        int to;
        bool result;
        std::vector<int> keys;
        int valueAtTo;
    } cases[] = {
        {"same key", 5, 5, false, {5, 9}, 50},
        {"missing key", 4, 6, false, {5, 9}, 0},
        {"free key", 5, 7, true, {7, 9}, 50},
        {"taken key", 5, 9, false, {9}, 90},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = MakeMap({5, 9});
        EXPECT_EQ(map->Rekey(c.from, c.to), c.result);
        EXPECT_EQ(Walk(*map, /*forward=*/true), c.keys);
        const int* value = map->Find(c.to);
        EXPECT_EQ(value ? *value : 0, c.valueAtTo);
    }
}

TEST(SMap, RekeyEndsAWalk) {
    auto map = MakeMap({1, 3});
    // Going backwards the first entry is 3, so the entry rekeyed below is the current one.
    map->BeginBackward();
    ASSERT_TRUE(map->Next());
    EXPECT_TRUE(map->Rekey(3, 4));
    EXPECT_FALSE(map->Next());
}

TEST(SMap, ForEachLeavesACursorWalkWhereItWas) {
    auto map = MakeMap({1, 3, 5});
    map->Begin();
    ASSERT_TRUE(map->Next());
    std::vector<int> seen;
    // The callback's result decides whether to go on: 10 is below 30 and continues, 30 is not and
    // stops, so 5 is never seen. The cursor stays on 1, and the next step gives 3.
    map->ForEach([&](int key, int value) {
        seen.push_back(key);
        return value < 30; // stops after the entry of 3
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(*map->GetKey(), 1);
    ASSERT_TRUE(map->Next());
    EXPECT_EQ(*map->GetKey(), 3);
}

class SMapValues : public CountedTest {};

TEST_F(SMapValues, CopiesAreDestroyedAndPointedObjectsKept) {
    auto kept = std::make_unique<Counted>(7);
    {
        // Both maps are destroyed at the end of this block, while the object behind the pointer
        // lives on outside it. The steps cover a refused duplicate, a removal and a rekeying, each
        // of which has a Counted value to copy, move or drop.
        SMap<int, Counted> values;
        values.Add(1, Counted(1));
        values.Add(2, Counted(2));
        EXPECT_FALSE(values.Add(2, Counted(3)));
        values.Remove(1);
        values.Rekey(2, 5);
        SMapString<Counted*> pointers;
        pointers.Add("kept", kept.get());
        pointers.Remove("kept");
        pointers.Add("kept", kept.get());
    }
    // The map held only the pointer, so neither Remove nor its destruction may delete the object.
    EXPECT_EQ(kept->GetValue(), 7);
}

} // namespace
