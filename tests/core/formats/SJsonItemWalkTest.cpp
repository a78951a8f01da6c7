/*
 * Checks the operations that walk a whole tree: finding by path, id or parent, renaming keys, and
 * collecting items. Each test parses a small document with Parsed or builds one by hand, runs a
 * walk and compares the result by pointer, by count or as compact text. The pointers found belong
 * to the tree, so the root has to live as long as they are used. Items turns a result list into a
 * vector that can be compared in one step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {

// EXPECT_TRUE is used because the ASSERT macros need a function returning void. A failed parse is
// thus reported with its text, and the caller still gets an object.
std::unique_ptr<SJsonObj> Parsed(const char* text) {
    auto obj = std::make_unique<SJsonObj>();
    EXPECT_TRUE(obj->Parse(text, nullptr)) << text;
    return obj;
}

// Only the pointers are copied, so comparing two results tests that they are the same items in the
// same order, not merely equal values.
std::vector<const SJsonItem*> Items(const SArray<SJsonItem*>& list) {
    std::vector<const SJsonItem*> items;
    for (int i = 0; i < list.GetCount(); i++)
        items.push_back(list[i]);
    return items;
}

TEST(SJsonItemPaths, KeysAndPositionsLeadToAValue) {
    auto obj =
        Parsed("{\"a\":[\"first\",\"second\"],\"scenes\":[{\"name\":\"hall\"}],\"\":{\"b\":1}}");
    SJsonArray* a = obj->GetArray("a");
    struct Case {
        const char* path;
        const SJsonItem* found;
    };
    // Words are keys in an object and positions in an array, where a word that is no number counts
    // as 0 and extra spaces are skipped. A leading space stands for the empty key. The path has to
    // end exactly on a value: stopping at a container or going on past a value gives null.
    const Case cases[] = {
        {"a 1", a->GetItemAt(1)},
        {"a 2", nullptr},
        {"a -1", nullptr},
        {"a", nullptr},
        {"a x", a->GetItemAt(0)},
        {"a   1", a->GetItemAt(1)},
        {"scenes 0 name", obj->GetArray("scenes")->GetObjAt(0)->Get("name")},
        {"scenes 0 name more", nullptr},
        {"missing 0", nullptr},
        {" b", obj->GetObj("")->Get("b")},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(obj->FindValueByPath(c.path), c.found);
    }
    SJsonValue value("x");
    EXPECT_EQ(value.FindValueByPath("a"), nullptr);
}

TEST(SJsonItemRenaming, RenameKeyAllReachesEveryObjectBelow) {
    auto obj = Parsed("{\"scale\":1,\"Scale\":2,\"sub\":{\"scale\":3,\"list\":[{\"scale\":4},5]}}");
    EXPECT_EQ(obj->RenameKeyAll("scale", "a", /*recursive=*/false), 1);
    // The root's own key was renamed by the call before, so two are left: the one in sub and the
    // one in the object inside list.
    EXPECT_EQ(obj->RenameKeyAll("scale", "a", /*recursive=*/true), 2);
    EXPECT_STREQ(obj->ToString(0).GetText(),
                 "{\"a\":1,\"Scale\":2,\"sub\":{\"a\":3,\"list\":[{\"a\":4},5]}}");
    EXPECT_EQ(obj->RenameKeyAll("Scale", "a", /*recursive=*/true), 0) << "a is taken there";
    SJsonArray array;
    array.AddObj(-1)->SetInt("k", 1);
    // An array has no keys of its own, so without recursion there is nothing to rename; with it
    // the object inside is reached.
    EXPECT_EQ(array.RenameKeyAll("k", "j", /*recursive=*/false), 0);
    EXPECT_EQ(array.RenameKeyAll("k", "j", /*recursive=*/true), 1);
}

TEST(SJsonItemRenaming, KeysTakenFromTheTreeItselfStayValid) {
    // A key picked in the tree is renamed everywhere, though the first rename
    // rebuilds the key text it points into.
    auto obj = Parsed("{\"sub\":{\"scale\":1,\"b\":{\"scale\":2}},\"new\":0,\"scale\":3}");
    SJsonObj* sub = obj->GetObj("sub");
    // Both arguments point into key text of the tree: "scale" from sub and "new" from the root.
    // Two keys change, in sub and in b. The root's own "scale" stays, because the root already has
    // a member "new".
    EXPECT_EQ(obj->RenameKeyAll(sub->GetKeyAt(0), obj->GetKeyAt(1), /*recursive=*/true), 2);
    EXPECT_STREQ(obj->ToString(0).GetText(),
                 "{\"sub\":{\"new\":1,\"b\":{\"new\":2}},\"new\":0,\"scale\":3}");
}

TEST(SJsonItemCollecting, ValuesArraysAndTextsInDocumentOrder) {
    auto obj = Parsed("{\"name\":\"root\",\"list\":[{\"name\":\"a\",\"tags\":[]},\"name\","
                      "{\"name\":\"b\",\"sub\":{\"tags\":[1]}}],\"tags\":[]}");
    SArray<SJsonItem*> names;
    // The bare string "name" in the list is an element and not a key, so it does not count.
    EXPECT_EQ(obj->CollectValues(names, "name"), 3);
    std::vector<std::string> texts;
    for (int i = 0; i < names.GetCount(); i++)
        texts.emplace_back(names[i]->GetText().GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"root", "a", "b"}));

    SArray<SJsonItem*> all;
    // A null key matches every member value, here the three names; the element "name" and the 1
    // inside tags are left out.
    EXPECT_EQ(obj->CollectValues(all, nullptr), 3) << "array elements are never collected";

    SArray<SJsonItem*> tags;
    EXPECT_EQ(obj->CollectArrays(tags, "tags"), 3);
    SJsonArray* list = obj->GetArray("list");
    EXPECT_EQ(Items(tags), (std::vector<const SJsonItem*>{
                               list->GetObjAt(0)->Get("tags"),
                               list->GetObjAt(2)->GetObj("sub")->Get("tags"), obj->Get("tags")}));
    SArray<SJsonItem*> arrays;
    // The null key takes list and the three tags arrays, empty ones included.
    EXPECT_EQ(obj->CollectArrays(arrays, nullptr), 4);
    EXPECT_EQ(arrays[0], list) << "a matching array comes before its content";

    auto withTexts =
        Parsed("{\"text\":{\"en\":\"a\",\"text\":{\"fr\":\"b\"}},\"x\":[{\"text\":{}}],"
               "\"text2\":{}}");
    SArray<SJsonItem*> found;
    // The objects under the exact key "text" are taken, also when nested in one another or empty;
    // "text2" does not match.
    EXPECT_EQ(withTexts->CollectTexts(found), 3);
    SJsonObj* outer = withTexts->GetObj("text");
    EXPECT_EQ(Items(found),
              (std::vector<const SJsonItem*>{outer, outer->Get("text"),
                                             withTexts->GetArray("x")->GetObjAt(0)->Get("text")}));
}

TEST(SJsonItemParents, ContainsFindParentAndGetKeyOf) {
    auto obj = Parsed("{\"a\":{\"b\":[1,{\"c\":2}]},\"d\":3}");
    SJsonArray* b = obj->GetObj("a")->GetArray("b");
    SJsonItem* c = b->GetObjAt(1)->Get("c");
    SJsonValue outsider(1);

    EXPECT_TRUE(obj->Contains(c));
    EXPECT_TRUE(obj->Contains(b));
    // An item does not contain itself; only what lies below it counts.
    EXPECT_FALSE(obj->Contains(obj.get()));
    EXPECT_FALSE(obj->Contains(nullptr));
    EXPECT_FALSE(obj->Contains(&outsider));
    EXPECT_FALSE(b->Contains(obj->Get("d")));

    // Starting at -1 shows that the 0 expected first was really written by FindParent.
    int position = -1;
    EXPECT_EQ(obj->FindParent(c, &position), b->GetObjAt(1));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(obj->FindParent(b->GetItemAt(1), &position), b);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(obj->FindParent(obj->Get("d"), &position), obj.get());
    EXPECT_EQ(position, 1);
    EXPECT_EQ(obj->FindParent(obj.get(), &position), nullptr);
    // The position may be left out by passing null.
    EXPECT_EQ(obj->FindParent(&outsider, nullptr), nullptr);

    EXPECT_STREQ(obj->GetKeyOf(c).GetText(), "c");
    EXPECT_STREQ(obj->GetKeyOf(b).GetText(), "b");
    EXPECT_TRUE(obj->GetKeyOf(b->GetItemAt(0)).IsEmpty()) << "array elements have no key";
    EXPECT_TRUE(obj->GetKeyOf(&outsider).IsEmpty());
}

TEST(SJsonItemIds, FindByIdSearchesEarlierMembersFirst) {
    auto obj = Parsed("{\"before\":{\"id\":7,\"name\":\"inner\"},\"id\":7,\"list\":[{\"id\":9}],"
                      "\"big\":{\"id\":4294967305}}");
    // The root has id 7 as well, but its member "before" precedes its "id" and is searched first,
    // so the inner object wins.
    EXPECT_EQ(obj->FindById(7), obj->GetObj("before"));
    EXPECT_EQ(obj->FindById(9), obj->GetArray("list")->GetObjAt(0));
    EXPECT_EQ(obj->FindById(1), nullptr);
    // 4294967305 is 4294967296 + 9, so its low 32 bits are 9.
    EXPECT_EQ(obj->GetObj("big")->FindById(9), obj->GetObj("big")) << "the low 32 bits";

    auto strings = Parsed("{\"a\":{\"x\":1},\"b\":[{\"id\":\"one\"}],\"c\":{\"id\":\"two\"}}");
    // An id that is a string compares as 0, while an object without any id, such as "a", does not
    // match 0.
    EXPECT_EQ(strings->FindById(0), strings->GetArray("b")->GetObjAt(0));
    SJsonValue value(1);
    EXPECT_EQ(value.FindById(0), nullptr);
}

TEST(SJsonItemChains, GetChainListsTheWayDown) {
    auto obj = Parsed("{\"a\":1,\"b\":{\"c\":[10,20]}}");
    SJsonObj* b = obj->GetObj("b");
    SJsonArray* c = b->GetArray("c");
    SArray<SJsonItem*> list;
    // The chain holds both ends: the item the search starts from comes first, the one looked for
    // last.
    EXPECT_TRUE(obj->GetChain(list, c->GetItemAt(1)));
    EXPECT_EQ(Items(list), (std::vector<const SJsonItem*>{obj.get(), b, c, c->GetItemAt(1)}));

    SArray<SJsonItem*> self;
    EXPECT_TRUE(b->GetChain(self, b));
    EXPECT_EQ(Items(self), (std::vector<const SJsonItem*>{b}));

    SJsonValue outsider(1);
    SArray<SJsonItem*> none;
    EXPECT_FALSE(obj->GetChain(none, &outsider));
    // After a failed search the starting item is still in the list, so callers must go by the
    // returned flag and not by the count. With a null target the list stays empty.
    EXPECT_EQ(Items(none), (std::vector<const SJsonItem*>{obj.get()}));
    SArray<SJsonItem*> nothing;
    EXPECT_FALSE(obj->GetChain(nothing, nullptr));
    EXPECT_EQ(nothing.GetCount(), 0);
}

TEST(SJsonItemRanges, CollectRangeTakesSiblingObjects) {
    auto obj = Parsed("{\"tree\":{\"list\":[{\"n\":1},{\"n\":2},{\"n\":3},\"gap\",{\"n\":5}]}}");
    SJsonArray* list = obj->GetObj("tree")->GetArray("list");
    SJsonItem* first = list->GetItemAt(0);

    SArray<SJsonItem*> three;
    // The second argument is the root under which the parent of the first item is looked up; the
    // range then runs through that parent's children.
    EXPECT_TRUE(first->CollectRange(three, obj.get(), list->GetItemAt(2)));
    EXPECT_EQ(Items(three),
              (std::vector<const SJsonItem*>{first, list->GetItemAt(1), list->GetItemAt(2)}));

    SArray<SJsonItem*> past;
    // The string "gap" is no object and ends the range before its last item is reached. The call
    // fails, yet the objects collected up to there stay in the list.
    EXPECT_FALSE(list->GetItemAt(1)->CollectRange(past, obj.get(), list->GetItemAt(4)));
    EXPECT_EQ(Items(past), (std::vector<const SJsonItem*>{list->GetItemAt(1), list->GetItemAt(2)}));

    // Nothing is collected when the root or the last item is null, when the first item is the root
    // itself and so has no parent, or when the root given does not hold it.
    SArray<SJsonItem*> refused;
    EXPECT_FALSE(first->CollectRange(refused, nullptr, first));
    EXPECT_FALSE(first->CollectRange(refused, obj.get(), nullptr));
    EXPECT_FALSE(obj->CollectRange(refused, obj.get(), first));
    SJsonObj elsewhere;
    EXPECT_FALSE(first->CollectRange(refused, &elsewhere, first));
    EXPECT_EQ(refused.GetCount(), 0);

    SArray<SJsonItem*> members;
    SJsonObj* tree = obj->GetObj("tree");
    EXPECT_TRUE(tree->CollectRange(members, obj.get(), tree)) << "objects held by an object";
    EXPECT_EQ(Items(members), (std::vector<const SJsonItem*>{tree}));
}

} // namespace
