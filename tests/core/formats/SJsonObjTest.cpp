/*
 * Checks the object container: keyed access in insertion order, typed getters and setters,
 * ownership when members come and go, copying, and the hook told about containers. Members are
 * owned by the object, and tests keep raw pointers to see whether an item was kept, moved or
 * replaced. Tests on positions and renaming run at two sizes, because a large object finds keys
 * through an index that has to follow each change. HookLog records the hook calls, so the order of
 * creation and destruction can be compared exactly.
 */
#include "core/formats/SJsonObj.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "HookLog.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"

namespace {

// The key length is passed on, so the copy does not depend on a terminating zero.
std::vector<std::string> KeysOf(const SJsonObj& obj) {
    std::vector<std::string> keys;
    for (int p = 0; p < obj.GetCount(); p++)
        keys.emplace_back(obj.GetKeyAt(p), size_t(obj.GetKeyLength(p)));
    return keys;
}

std::string Key(int i) {
    return "k" + std::to_string(i);
}

// An object of n integer members k0 = 0, k1 = 1, ...; objects above 16 members
// are searched through their key index, smaller ones without.
std::unique_ptr<SJsonObj> MakeObj(int n) {
    auto obj = std::make_unique<SJsonObj>();
    for (int i = 0; i < n; i++)
        obj->SetInt(Key(i).c_str(), i);
    return obj;
}

class SJsonObjSizes : public testing::TestWithParam<int> {};

// 5 members stay below the 16 from which the key index is used, 40 lie above, so the same checks
// cover both ways of searching.
INSTANTIATE_TEST_SUITE_P(SmallAndIndexed, SJsonObjSizes, testing::Values(5, 40));

TEST(SJsonObjMembers, KeepInsertionOrder) {
    SJsonObj obj;
    obj.SetInt("b", 1);
    obj.SetInt("a", 2);
    obj.SetInt("c", 3);
    // Setting a present key changes its value and leaves it at position 1.
    obj.SetInt("a", 4);
    EXPECT_EQ(KeysOf(obj), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(obj.GetInt("a"), 4);
}

TEST(SJsonObjMembers, KeysDifferingInCaseAreDistinct) {
    SJsonObj obj;
    obj.SetString("Name", "upper");
    obj.SetString("name", "lower");
    obj.SetString("", "empty key");
    EXPECT_EQ(obj.GetCount(), 3);
    EXPECT_STREQ(obj.GetString("Name").GetText(), "upper");
    EXPECT_STREQ(obj.GetString("name").GetText(), "lower");
    EXPECT_STREQ(obj.GetString("").GetText(), "empty key");
    EXPECT_EQ(obj.Get("NAME"), nullptr);
}

TEST(SJsonObjGetters, NeverConvertBetweenTypes) {
    SJsonObj obj;
    obj.SetInt64("big", 4294967297LL);
    obj.SetInt("one", 1);
    obj.SetString("text", "true");
    obj.SetFloat("half", 0.5f);
    obj.SetTrue("yes");
    obj.GetObj("sub");

    // 4294967297 is 4294967296 + 1, and GetInt returns the low 32 bits. A getter asked for another
    // type gives its zero, empty or false result, as it does for a missing key: the string "true"
    // is not a true bool.
    EXPECT_EQ(obj.GetInt("big"), 1);
    EXPECT_EQ(obj.GetFloat("one"), 0.0f);
    EXPECT_EQ(obj.GetFloat("half"), 0.5f);
    EXPECT_TRUE(obj.GetString("one").IsEmpty());
    EXPECT_TRUE(obj.GetString("sub").IsEmpty());
    EXPECT_FALSE(obj.GetBool("text"));
    EXPECT_TRUE(obj.GetBool("yes"));
    EXPECT_EQ(obj.GetInt("half"), 0);
    EXPECT_EQ(obj.GetInt("missing"), 0);
    EXPECT_FALSE(obj.GetBool("missing"));
    EXPECT_EQ(obj.Get("missing"), nullptr);
}

TEST(SJsonObjSetters, ChangeAValueInPlace) {
    SJsonObj obj;
    obj.SetInt("first", 1);
    SJsonValue* value = obj.SetInt("x", 5);
    obj.SetInt("last", 2);
    // The same SJsonValue changes its type from integer to string, so pointers to a value outlive
    // a change made through a setter.
    EXPECT_EQ(obj.SetString("x", "five"), value);
    EXPECT_EQ(obj.GetItemAt(1), value);
    EXPECT_EQ(value->GetType(), SJsonValue::TypeString);
    EXPECT_STREQ(obj.GetString("x").GetText(), "five");
}

TEST(SJsonObjSetters, ReplaceAContainerAtItsPosition) {
    // Locals are destroyed in reverse order, so the log declared first outlives the object, which
    // still calls its hook while it is being destroyed.
    HookLog log;
    SJsonObj obj;
    obj.SetHook(HookLog::Hook());
    obj.SetInt("first", 1);
    obj.GetObj("x")->GetArray("inner")->AddObj(-1);
    obj.SetInt("last", 2);
    log.Clear();

    // A container cannot turn into a value in place, so the whole subtree is deleted and a new
    // value takes position 1. The pointers to the old containers are dead after this.
    SJsonValue* value = obj.SetString("x", "text");
    EXPECT_EQ(log.Count(JSON_HOOK::Destroyed), 3) << "the object, its array and the array's object";
    EXPECT_EQ(obj.GetItemAt(1), value);
    EXPECT_EQ(obj.GetCount(), 3);
    EXPECT_EQ(obj.FindItem(value), 1);
}

TEST(SJsonObjSetters, StoreIntegersAsSixtyFourBits) {
    SJsonObj obj;
    EXPECT_EQ(obj.SetInt("minus", -1)->GetInt64(), -1);
    // The id is stored as the positive number 4294967295 and not sign-extended to -1; only reading
    // it through GetInt gives -1.
    SJsonValue* id = obj.SetId(ID(4294967295u));
    EXPECT_EQ(obj.Get("id"), id);
    EXPECT_EQ(id->GetInt64(), 4294967295LL);
    EXPECT_EQ(obj.GetInt("id"), -1) << "the low 32 bits";
}

TEST(SJsonObjAdding, RefusesAPresentKeyAndLeavesTheItemWithTheCaller) {
    SJsonObj obj;
    obj.SetInt("a", 1);
    auto item = std::make_unique<SJsonValue>("x");
    SJsonValue* raw = item.get();
    // std::move is only a cast: the pointer is taken over on success alone, so after a refusal the
    // caller still owns the item and may offer it again. Replace refuses a missing key in the same
    // way, and Add refuses a null item.
    EXPECT_EQ(obj.Add("a", std::move(item)), nullptr);
    ASSERT_EQ(item.get(), raw);
    EXPECT_EQ(obj.Replace("missing", std::move(item)), nullptr);
    ASSERT_EQ(item.get(), raw);
    EXPECT_EQ(obj.Add("b", std::unique_ptr<SJsonValue>()), nullptr);

    EXPECT_EQ(obj.Add("b", std::move(item)), raw);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(obj.Get("b"), raw);
    EXPECT_EQ(obj.FindItem(raw), 1);
}

TEST(SJsonObjAdding, ReplaceKeepsThePositionAndDeletesTheOldItem) {
    HookLog log;
    SJsonObj obj;
    obj.SetHook(HookLog::Hook());
    obj.SetInt("a", 1);
    SJsonObj* old = obj.GetObj("b");
    obj.SetInt("c", 3);
    log.Clear();
    SJsonValue* value = obj.Replace("b", std::make_unique<SJsonValue>(2));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(obj.GetItemAt(1), value);
    EXPECT_EQ(obj.FindItem(value), 1);
    // The old pointer is dead here and serves only as an address to compare. The log holds this
    // one call, since plain values do not report to the hook.
    EXPECT_EQ(log.GetCalls(), (std::vector<HookLog::Call>{{old, JSON_HOOK::Destroyed}}));
}

TEST_P(SJsonObjSizes, RemovingShiftsTheLaterPositions) {
    int n = GetParam();
    auto obj = MakeObj(n);
    std::vector<SJsonItem*> items;
    for (int p = 0; p < n; p++)
        items.push_back(obj->GetItemAt(p));

    EXPECT_TRUE(obj->RemoveAt(1));
    // One member is gone, so n - 1 is now one past the last position.
    EXPECT_FALSE(obj->RemoveAt(n - 1));
    EXPECT_FALSE(obj->RemoveAt(-1));
    ASSERT_EQ(obj->GetCount(), n - 1);
    EXPECT_EQ(obj->Get("k1"), nullptr);
    // The key look-up and the item look-up must both give the shifted position, for instance k2 at
    // position 1.
    for (int i = 2; i < n; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(obj->GetItemAt(i - 1), items[i]);
        EXPECT_EQ(obj->FindKey(Key(i).c_str()), i - 1);
        EXPECT_EQ(obj->FindItem(items[i]), i - 1);
    }
    // Every second item goes, from the back. With n = 5 these are k4 and k2, which leaves k0 and
    // k3; with n = 40 they are k39, k37 down to k3, which leaves 20 members, still enough for the
    // index.
    for (int i = n - 1; i >= 2; i -= 2)
        EXPECT_TRUE(obj->Remove(items[i]));
    for (int i = 0; i < n; i++) {
        SCOPED_TRACE(i);
        // The removed ones have an even distance from n - 1. k0 lies outside the loop above and k1
        // was removed first, so both are treated apart.
        bool kept = i == 0 || (i != 1 && (n - 1 - i) % 2 == 1);
        EXPECT_EQ(obj->Get(Key(i).c_str()) != nullptr, kept);
        if (kept) {
            EXPECT_EQ(obj->GetInt(Key(i).c_str()), i);
        }
    }
}

TEST_P(SJsonObjSizes, DetachingHandsTheItemOver) {
    int n = GetParam();
    auto obj = MakeObj(n);
    SJsonItem* item = obj->GetItemAt(2);
    // From here the caller owns the item; the object no longer finds or removes it.
    std::unique_ptr<SJsonItem> detached = obj->DetachAt(2);
    EXPECT_EQ(detached.get(), item);
    EXPECT_EQ(obj->GetCount(), n - 1);
    EXPECT_EQ(obj->FindItem(item), -1);
    EXPECT_FALSE(obj->Remove(item));
    EXPECT_EQ(obj->DetachAt(n), nullptr);
    // Adding it again under its old key puts it at the end, not back at position 2.
    EXPECT_EQ(obj->Add("k2", std::move(detached)), item);
    EXPECT_EQ(obj->FindItem(item), n - 1);
}

TEST_P(SJsonObjSizes, RenamingKeepsPositionAndItem) {
    int n = GetParam();
    auto obj = MakeObj(n);
    SJsonItem* item = obj->GetItemAt(3);
    EXPECT_TRUE(obj->RenameKey("k3", "renamed"));
    EXPECT_EQ(obj->Get("k3"), nullptr);
    EXPECT_EQ(obj->Get("renamed"), item);
    EXPECT_EQ(obj->FindKey("renamed"), 3);
    EXPECT_STREQ(obj->GetKeyAt(3), "renamed");
    EXPECT_EQ(obj->GetKeyLength(3), 7);
    // Past the end the key is an empty string and not null, so it can be compared without a check.
    EXPECT_STREQ(obj->GetKeyAt(n), "");
    // Renaming a member to its own key succeeds: the key is taken, but by the member itself.
    EXPECT_TRUE(obj->RenameKey("renamed", "renamed"));
    EXPECT_FALSE(obj->RenameKey("absent", "other"));
}

TEST_P(SJsonObjSizes, RenamingOntoAnotherMembersKeyIsRefused) {
    int n = GetParam();
    auto obj = MakeObj(n);
    EXPECT_FALSE(obj->RenameKey("k3", "k1"));
    EXPECT_EQ(obj->GetInt("k3"), 3);
    EXPECT_EQ(obj->GetInt("k1"), 1);
    EXPECT_EQ(obj->GetCount(), n);
}

// Build workers read the document at once: the first look-ups of a large object build its key
// index while others look keys up.
TEST(SJsonObjThreads, ReadersShareTheFirstLookUpOfALargeObject) {
    constexpr int kMembers = 200;
    constexpr int kReaders = 8;
    // Whether the readers meet while the index is being built depends on timing, so this is
    // repeated, with a new object each time because an index once built would be reused.
    for (int round = 0; round < 200; round++) {
        SJsonObj obj;
        for (int i = 0; i <= kMembers; i++)
            obj.SetInt(("key" + std::to_string(i)).c_str(), i);
        // Positions shift: the index goes, to be built again by the next look-up.
        ASSERT_TRUE(obj.RemoveAt(kMembers));
        std::vector<std::thread> readers;
        std::vector<int> wrong(kReaders, 0);
        // The latch holds back each reader until all eight have arrived, so that their first
        // look-ups fall together.
        std::latch start(kReaders);
        for (int r = 0; r < kReaders; r++) {
            // Each reader counts in its own element, so the counters need no lock. The captured
            // references stay valid because all readers are joined before the round ends.
            readers.emplace_back([&obj, &wrong, &start, r] {
                start.arrive_and_wait();
                for (int i = kMembers - 1; i >= 0; i--)
                    if (obj.GetInt(("key" + std::to_string(i)).c_str()) != i) wrong[r]++;
            });
        }
        for (std::thread& reader : readers)
            reader.join();
        for (int r = 0; r < kReaders; r++)
            EXPECT_EQ(wrong[r], 0) << "reader " << r;
    }
}

TEST(SJsonObjContainers, GetObjAndGetArrayMakeOrReplaceTheMember) {
    SJsonObj obj;
    obj.SetInt("a", 1);
    SJsonObj* sub = obj.GetObj("sub");
    EXPECT_EQ(obj.GetObj("sub"), sub);
    // The member "a" is an integer, so it is replaced by a new array at position 0; asking again
    // returns that same array. The GetObj call below replaces it once more, and from then on list
    // must not be used.
    SJsonArray* list = obj.GetArray("a");
    EXPECT_EQ(obj.GetItemAt(0), list);
    EXPECT_EQ(obj.GetArray("a"), list);
    SJsonObj* replaced = obj.GetObj("a");
    EXPECT_EQ(obj.GetItemAt(0), replaced);
    EXPECT_EQ(obj.GetCount(), 2);
}

TEST(SJsonObjContainers, TagsAreFourStrings) {
    SJsonObj obj;
    // The texts set beforehand show that GetTags clears all four outputs when there are no tags.
    // The call also creates the member "tags" as an empty array.
    SString tags[4] = {"x", "x", "x", "x"};
    EXPECT_TRUE(obj.GetTags(tags[0], tags[1], tags[2], tags[3]));
    for (const SString& tag : tags)
        EXPECT_TRUE(tag.IsEmpty());
    SJsonArray* list = SJsonItem::AsArray(obj.Get("tags"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);

    list->AddInt(7);
    list->AddObj(-1);
    // SetTags fills the array that is there and drops its former content. The empty third tag is
    // stored too, so the others keep their places.
    EXPECT_EQ(obj.SetTags("a", "b", "", "d"), list);
    EXPECT_EQ(list->GetCount(), 4);
    obj.GetTags(tags[0], tags[1], tags[2], tags[3]);
    EXPECT_STREQ(tags[0].GetText(), "a");
    EXPECT_STREQ(tags[1].GetText(), "b");
    EXPECT_STREQ(tags[2].GetText(), "");
    EXPECT_STREQ(tags[3].GetText(), "d");

    list->SetStringAt(0, nullptr)->SetInt(3);
    obj.GetTags(tags[0], tags[1], tags[2], tags[3]);
    EXPECT_TRUE(tags[0].IsEmpty()) << "a value that is not a string";
}

TEST(SJsonObjCopies, CopyMemberToAddsACloneOnlyWhereTheKeyIsMissing) {
    SJsonObj source, other;
    source.GetObj("sub")->SetInt("n", 1);
    EXPECT_TRUE(source.CopyMemberTo("sub", &other));
    SJsonObj* copy = SJsonItem::AsObj(other.Get("sub"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source.Get("sub"));
    EXPECT_EQ(copy->GetInt("n"), 1);
    // The key is now present in the target, so the copy made before is kept and the call refused.
    EXPECT_FALSE(source.CopyMemberTo("sub", &other));
    EXPECT_FALSE(source.CopyMemberTo("missing", &other));
    EXPECT_FALSE(source.CopyMemberTo("sub", nullptr));
}

TEST(SJsonObjCopies, CloneIsExactAndDeep) {
    SJsonObj obj;
    obj.SetFloat("f", 0.1234567f);
    obj.SetString("s", "text");
    obj.GetArray("list")->AddObj(-1)->SetInt64("n", -9);
    std::unique_ptr<SJsonItem> clone = obj.Clone();
    SJsonObj* copy = SJsonItem::AsObj(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(KeysOf(*copy), KeysOf(obj));
    // Compared for exact equality: a clone that rounded the float on its way would fail here.
    EXPECT_EQ(copy->GetFloat("f"), 0.1234567f);
    EXPECT_STREQ(copy->GetString("s").GetText(), "text");
    SJsonArray* list = copy->GetArray("list");
    EXPECT_NE(list, obj.GetArray("list"));
    EXPECT_EQ(list->GetObjAt(0)->GetInt("n"), -9);
}

TEST(SJsonObjHook, ContainersMadeByAContainerInheritIt) {
    HookLog log;
    auto root = std::make_unique<SJsonObj>();
    // The hook is set after the root was built, so the root has no Created call of its own in the
    // list below.
    root->SetHook(HookLog::Hook());
    SJsonObj* sub = root->GetObj("sub");
    SJsonArray* list = root->GetArray("list");
    SJsonObj* element = list->AddObj(-1);
    // Position 5 lies past the single element, so a new object is made; it costs one Created call,
    // not one for each position skipped.
    SJsonObj* other = list->GetObjAt(5);
    root->SetInt("n", 1);
    EXPECT_EQ(log.GetCalls(), (std::vector<HookLog::Call>{{sub, JSON_HOOK::Created},
                                                          {list, JSON_HOOK::Created},
                                                          {element, JSON_HOOK::Created},
                                                          {other, JSON_HOOK::Created}}));
    for (const SJsonItem* item : {static_cast<SJsonItem*>(sub), static_cast<SJsonItem*>(element)})
        EXPECT_EQ(SJsonItem::AsObj(item)->GetHook().data, HookLog::HookData);
    EXPECT_EQ(list->GetHook().data, HookLog::HookData);

    std::unique_ptr<SJsonItem> clone = root->Clone();
    // Four calls from before and five for the clone: its root, which already has the hook when it
    // is made, sub, list and the two elements.
    EXPECT_EQ(log.Count(JSON_HOOK::Created), 9);
    clone.reset();
    EXPECT_EQ(log.Count(JSON_HOOK::Destroyed), 5);

    log.Clear();
    // The address is kept because root is null after the reset, while the last logged call still
    // names it.
    const SJsonItem* rootAddress = root.get();
    root.reset();
    // Children are reported before the container that held them: the two elements, then list, and
    // the root last.
    EXPECT_EQ(log.GetCalls(), (std::vector<HookLog::Call>{{sub, JSON_HOOK::Destroyed},
                                                          {element, JSON_HOOK::Destroyed},
                                                          {other, JSON_HOOK::Destroyed},
                                                          {list, JSON_HOOK::Destroyed},
                                                          {rootAddress, JSON_HOOK::Destroyed}}));
}

TEST(SJsonObjHook, ClearDoesNotCallTheObjectsOwnHook) {
    HookLog log;
    SJsonObj obj;
    obj.SetHook(HookLog::Hook());
    SJsonObj* sub = obj.GetObj("sub");
    obj.SetInt("n", 1);
    log.Clear();
    // Clear destroys the members, so sub is reported, but the object itself lives on and can be
    // filled again.
    obj.Clear();
    EXPECT_EQ(obj.GetCount(), 0);
    EXPECT_EQ(obj.Get("n"), nullptr);
    EXPECT_EQ(log.GetCalls(), (std::vector<HookLog::Call>{{sub, JSON_HOOK::Destroyed}}));
    obj.SetInt("n", 2);
    EXPECT_EQ(obj.GetInt("n"), 2);
}

TEST(SJsonObjEmptiness, DeepTestLooksAtEveryMember) {
    struct Case {
        const char* name;
        void (*fill)(SJsonObj&);
        bool shallow, deep;
    };
    // The shallow test is true only without members. The deep one also accepts empty strings,
    // zeros, false and objects holding nothing else, while an array with an element counts as
    // content even if that element is an empty object. Negative zero equals zero; a NaN does not.
    const Case cases[] = {
        {"no members", [](SJsonObj&) {}, true, true},
        {"empty string and object holding 0",
         [](SJsonObj& o) {
             o.SetString("s", "");
             o.GetObj("sub")->SetInt("n", 0);
         },
         false, true},
        {"array holding an empty object", [](SJsonObj& o) { o.GetArray("a")->AddObj(-1); }, false,
         false},
        {"negative zero and false",
         [](SJsonObj& o) {
             o.SetFloat("f", -0.0f);
             o.SetFalse("b");
         },
         false, true},
        {"a NaN", [](SJsonObj& o) { o.SetFloat("f", __builtin_nanf("")); }, false, false},
        {"one string", [](SJsonObj& o) { o.SetString("s", "x"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SJsonObj obj;
        c.fill(obj);
        EXPECT_EQ(obj.IsEmpty(false), c.shallow);
        EXPECT_EQ(obj.IsEmpty(true), c.deep);
    }
}

} // namespace
