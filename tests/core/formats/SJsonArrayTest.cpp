/*
 * Exercises the JSON array: access by position, search by member, moving and swapping items,
 * copying, and building folder trees from paths. Most cases fill an array with short strings,
 * change it, and compare the whole order through TextsOf, where items that aren't strings show as
 * "#". Item addresses are compared too, because moved and swapped items must stay the same
 * objects. HookLog records which containers are made or destroyed. The tree cases at the end use
 * TreeText to turn nested entries into one line.
 */
#include "core/formats/SJsonArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HookLog.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

namespace {

// The texts of the string items, "#" for anything else.
std::vector<std::string> TextsOf(const SJsonArray& array) {
    std::vector<std::string> texts;
    for (int i = 0; i < array.GetCount(); i++) {
        const SJsonValue* value = SJsonItem::AsValue(array.GetItemAt(i));
        bool isString = value && value->GetType() == SJsonValue::TypeString;
        texts.emplace_back(isString ? value->PeekString().GetText() : "#");
    }
    return texts;
}

// Each text becomes a string value of its own, appended in the order given.
void AddTexts(SJsonArray& array, std::initializer_list<const char*> texts) {
    for (const char* text : texts)
        array.Add(std::make_unique<SJsonValue>(text));
}

TEST(SJsonArrayAccess, GetObjAtAppendsOutsideAndReplacesNonObjects) {
    SJsonArray array;
    AddTexts(array, {"a", "b"});
    // Position 7 in an array of two appends a single object at index 2 and doesn't pad up to 7.
    // SetStringAt, tested below, does pad.
    SJsonObj* appended = array.GetObjAt(2 + 5);
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_EQ(array.GetItemAt(2), appended);
    EXPECT_EQ(array.GetObjAt(2), appended);
    SJsonObj* outside = array.GetObjAt(-1);
    EXPECT_EQ(array.GetItemAt(3), outside);

    // The string "a" gives way to a new, empty object in the same slot, and the other items keep
    // their places.
    SJsonObj* replaced = array.GetObjAt(0);
    EXPECT_EQ(array.GetItemAt(0), replaced);
    EXPECT_EQ(replaced->GetCount(), 0);
    EXPECT_EQ(TextsOf(array), (std::vector<std::string>{"#", "b", "#", "#"}));
    EXPECT_EQ(array.GetItemAt(2), appended);
}

// Position 0 puts the new object before "a" and "b". 99 and -1 both append, so the objects end up
// at 0, 3 and 4.
TEST(SJsonArrayAccess, AddObjInsertsAtThePositionOrAppends) {
    SJsonArray array;
    AddTexts(array, {"a", "b"});
    SJsonObj* first = array.AddObj(0);
    SJsonObj* last = array.AddObj(99);
    SJsonObj* alsoLast = array.AddObj(-1);
    EXPECT_EQ(array.IndexOf(first), 0);
    EXPECT_EQ(array.IndexOf(last), 3);
    EXPECT_EQ(array.IndexOf(alsoLast), 4);
    EXPECT_EQ(array.AddInt(-3)->GetInt64(), -3);
}

// A write at 0 into an empty array gives four items, the missing ones being empty strings. A write
// at 6 then grows the array to seven, just enough to hold it. A negative position adds nothing and
// returns null.
TEST(SJsonArrayAccess, SetStringAtPadsToFourItemsAtLeast) {
    SJsonArray array;
    EXPECT_EQ(array.SetStringAt(-1, "x"), nullptr);
    EXPECT_EQ(array.GetCount(), 0);
    array.SetStringAt(0, "first");
    EXPECT_EQ(TextsOf(array), (std::vector<std::string>{"first", "", "", ""}));
    array.SetStringAt(6, "seventh");
    EXPECT_EQ(TextsOf(array), (std::vector<std::string>{"first", "", "", "", "", "", "seventh"}));

    // Turns the empty string at 1 into an object, so that the later SetStringAt(1) has a
    // non-string to replace.
    array.GetObjAt(1);
    SJsonItem* kept = array.GetItemAt(0);
    kept = array.SetStringAt(0, "again");
    EXPECT_EQ(array.GetItemAt(0), kept);
    array.SetStringAt(1, "instead of an object");
    EXPECT_STREQ(array.GetStringAt(1).GetText(), "instead of an object");
}

TEST(SJsonArrayAccess, GetStringAtAnswersOnlyStrings) {
    SJsonArray array;
    AddTexts(array, {"a"});
    array.AddInt(5);
    array.AddObj(-1);
    EXPECT_STREQ(array.GetStringAt(0).GetText(), "a");
    // Position 1 holds a number, 2 an object, 3 is one past the end and -1 is before the start.
    for (int position : {1, 2, 3, -1})
        EXPECT_TRUE(array.GetStringAt(position).IsEmpty()) << position;
}

TEST(SJsonArraySearch, FindObjMatchesTheMembersTextExactly) {
    SJsonArray array;
    AddTexts(array, {"not an object"});
    SJsonObj* lower = array.AddObj(-1);
    lower->SetString("name", "door");
    SJsonObj* upper = array.AddObj(-1);
    upper->SetString("name", "Door");
    SJsonObj* number = array.AddObj(-1);
    number->SetInt("name", 3);
    // Has no "name" at all, so it would match an empty text too, but number stands before it and
    // the first match wins.
    SJsonObj* nameless = array.AddObj(-1);

    EXPECT_EQ(array.FindObj("name", "door"), lower);
    EXPECT_EQ(array.FindObj("name", "Door"), upper);
    EXPECT_EQ(array.FindObj("name", "DOOR"), nullptr);
    EXPECT_EQ(array.FindObj("name", ""), number) << "a member that is not a string counts as empty";
    EXPECT_EQ(array.FindObj("name", nullptr), number);
    EXPECT_EQ(array.FindObj("", "door"), nullptr);
    // No object has "other". A missing member counts as empty, so the first object is the answer;
    // the string at index 0 is passed over.
    EXPECT_EQ(array.FindObj("other", ""), lower);
    (void)nameless;

    EXPECT_EQ(array.FindObjByInt("name", 3), number);
    // The text "door" counts as 0 when asked for as an integer, so the first object matches.
    EXPECT_EQ(array.FindObjByInt("name", 0), lower);
    EXPECT_EQ(array.FindObjByInt("", 0), nullptr);
}

TEST(SJsonArraySearch, RemoveObjDeletesTheFirstMatch) {
    // The log must exist before the hook is used, because HookLog drops calls while no log is
    // current.
    HookLog log;
    SJsonArray array;
    array.SetHook(HookLog::Hook());
    SJsonObj* a = array.AddObj(-1);
    a->SetString("uid", "x");
    SJsonObj* b = array.AddObj(-1);
    b->SetString("uid", "x");
    // Drops the records of the two objects being made, so that the comparison below sees only the
    // removal.
    log.Clear();
    EXPECT_TRUE(array.RemoveObj("uid", "x"));
    // The object a is already destroyed here; its address is only compared, never followed.
    EXPECT_EQ(log.GetCalls(), (std::vector<HookLog::Call>{{a, JSON_HOOK::Destroyed}}));
    EXPECT_EQ(array.GetCount(), 1);
    EXPECT_EQ(array.GetItemAt(0), b);
    EXPECT_FALSE(array.RemoveObj("uid", "y"));
    EXPECT_FALSE(array.RemoveObj("", "x"));
}

TEST(SJsonArrayOrder, MoveItemWithinOneArray) {
    struct Case {
        // The target counts positions before the item leaves its old slot. With {2, 0}, C goes in
        // before A and its old slot, by then the fourth, closes, which gives C, A, B. A target of
        // -1 or past the end means the end.
        int from, to;
        std::vector<std::string> result;
    };
    const Case cases[] = {
        {0, 2, {"B", "A", "C"}}, // inserted before the third, then its old slot closes
        {0, 3, {"B", "C", "A"}},  {2, 0, {"C", "A", "B"}},
        {1, -1, {"A", "C", "B"}}, {0, 99, {"B", "C", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        SJsonArray array;
        AddTexts(array, {"A", "B", "C"});
        EXPECT_TRUE(array.MoveItem(c.from, &array, c.to));
        EXPECT_EQ(TextsOf(array), c.result);
    }
}

TEST(SJsonArrayOrder, MoveItemToAnotherArray) {
    SJsonArray source, target;
    AddTexts(source, {"A", "B"});
    AddTexts(target, {"x", "y"});
    SJsonItem* item = source.GetItemAt(0);
    EXPECT_TRUE(source.MoveItem(0, &target, 1));
    EXPECT_EQ(TextsOf(source), (std::vector<std::string>{"B"}));
    EXPECT_EQ(TextsOf(target), (std::vector<std::string>{"x", "A", "y"}));
    // The same address shows that the item itself changed owner and wasn't copied.
    EXPECT_EQ(target.GetItemAt(1), item);
    // Only B is left in the source, so position 1 is out of range.
    EXPECT_FALSE(source.MoveItem(1, &target, 0));
    EXPECT_FALSE(source.MoveItem(0, nullptr, 0));
}

TEST(SJsonArrayOrder, AnItemIsNotMovedIntoItself) {
    // [A, [x, {"sub": []}]]: the inner array may not go into itself or below itself.
    SJsonArray root;
    AddTexts(root, {"A"});
    SJsonArray* group = root.Add(std::make_unique<SJsonArray>());
    AddTexts(*group, {"x"});
    // GetArray creates the missing "sub", so the inner array sits two levels below group.
    SJsonArray* below = group->AddObj(-1)->GetArray("sub");
    // The array would end up owning itself, cut off from the root. The check has to cover deeper
    // levels as well, as the next line shows, and a refused move must leave everything in place.
    EXPECT_FALSE(root.MoveItem(1, group, 0));
    EXPECT_FALSE(root.MoveItem(1, below, 0));
    EXPECT_EQ(root.GetItemAt(1), group);
    EXPECT_EQ(group->GetCount(), 2);
    EXPECT_EQ(below->GetCount(), 0);
    // Moving a sibling in is still fine.
    EXPECT_TRUE(root.MoveItem(0, below, 0));
    EXPECT_EQ(TextsOf(*below), (std::vector<std::string>{"A"}));
}

TEST(SJsonArrayOrder, SwapAndRemoveFindItemsByAddress) {
    SJsonArray array;
    AddTexts(array, {"A", "B", "C"});
    SJsonItem* a = array.GetItemAt(0);
    SJsonItem* c = array.GetItemAt(2);
    // Has the same text as the first item but another address, so a search by value would wrongly
    // find it.
    SJsonValue outsider("A");
    EXPECT_TRUE(array.Swap(a, c));
    EXPECT_EQ(TextsOf(array), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(array.Swap(a, a));
    EXPECT_FALSE(array.Swap(a, &outsider));
    EXPECT_EQ(array.IndexOf(&outsider), -1);
    EXPECT_EQ(array.IndexOf(nullptr), -1);

    EXPECT_FALSE(array.Remove(&outsider));
    EXPECT_FALSE(array.Remove(nullptr));
    // After the swap this item is at index 2, and it is found by address all the same.
    EXPECT_TRUE(array.Remove(a));
    EXPECT_EQ(TextsOf(array), (std::vector<std::string>{"C", "B"}));
}

TEST(SJsonArrayCopies, CloneKeepsTheHookAndEveryItem) {
    HookLog log;
    std::unique_ptr<SJsonArray> array = SJsonArray::New(HookLog::Hook());
    // New takes the hook while making the array, so the array's own creation is recorded.
    EXPECT_EQ(log.GetCalls(), (std::vector<HookLog::Call>{{array.get(), JSON_HOOK::Created}}));
    AddTexts(*array, {"A"});
    array->AddObj(-1)->SetFloat("f", 0.1234567f);
    log.Clear();
    std::unique_ptr<SJsonItem> clone = array->Clone();
    SJsonArray* copy = SJsonItem::AsArray(clone.get());
    ASSERT_NE(copy, nullptr);
    // One call for the copied array and one for the object in it. The string "A" is no container
    // and makes no call.
    EXPECT_EQ(log.Count(JSON_HOOK::Created), 2);
    EXPECT_EQ(copy->GetHook().data, HookLog::HookData);
    EXPECT_EQ(TextsOf(*copy), (std::vector<std::string>{"A", "#"}));
    // The number has more than six decimals, so a copy made through the text form would not
    // compare equal.
    EXPECT_EQ(copy->GetObjAt(1)->GetFloat("f"), 0.1234567f);
}

// An array holding one empty object is not empty, whichever flag is passed; the content of its
// items doesn't count.
TEST(SJsonArrayEmptiness, OnlyAnArrayWithoutItemsIsEmpty) {
    SJsonArray array;
    EXPECT_TRUE(array.IsEmpty(false));
    EXPECT_TRUE(array.IsEmpty(true));
    array.AddObj(-1);
    EXPECT_FALSE(array.IsEmpty(false));
    EXPECT_FALSE(array.IsEmpty(true));
    array.Clear();
    EXPECT_TRUE(array.IsEmpty(true));
}

} // namespace

namespace {

// The tree as text: folders as name/ {...}, files as their name.
std::string TreeText(const SJsonArray& list) {
    std::string text;
    for (int i = 0; i < list.GetCount(); i++) {
        // The entry is used without a null check, so the list may hold objects only.
        const SJsonObj* entry = SJsonItem::AsObj(list.GetItemAt(i));
        if (i > 0) text += " ";
        text += entry->GetString("name").GetText();
        if (entry->GetBool("dir")) {
            text += "/";
            // Get only looks the member up and creates nothing, so printing leaves the tree as it
            // was. A folder without "sub" prints as "A/", one with an empty "sub" as "A/{}".
            const SJsonArray* sub = SJsonItem::AsArray(entry->Get("sub"));
            if (sub) text += "{" + TreeText(*sub) + "}";
        }
    }
    return text;
}

TEST(SJsonArrayTree, AddTreePathBuildsFoldersAndAlwaysANewFile) {
    SJsonArray tree;
    // In the C++ literal each pair is one backslash. The folders A and B are made on the way, and
    // the file name loses its extension.
    SJsonObj* file = tree.AddTreePath("A\\B\\c.library");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->ToString(0).GetText(), "{\"dir\":false,\"name\":\"c\"}");
    EXPECT_EQ(TreeText(tree), "A/{B/{c}}");
    EXPECT_STREQ(tree.ToString(0).GetText(),
                 "[{\"dir\":true,\"name\":\"A\",\"sub\":[{\"dir\":true,\"name\":\"B\",\"sub\":"
                 "[{\"dir\":false,\"name\":\"c\"}]}]}]");

    tree.AddTreePath("A\\D\\e.library");
    EXPECT_EQ(TreeText(tree), "A/{B/{c} D/{e}}");
    // Folders are found again and shared, but the last part always becomes a new entry, so the
    // same path twice gives two files named c.
    SJsonObj* again = tree.AddTreePath("A\\B\\c.library");
    EXPECT_NE(again, file);
    EXPECT_EQ(TreeText(tree), "A/{B/{c c} D/{e}}");

    EXPECT_EQ(tree.AddTreePath(""), nullptr);
    EXPECT_EQ(tree.AddTreePath(nullptr), nullptr);
}

TEST(SJsonArrayTree, NetworkPathsTrailingBackslashesAndOddNames) {
    SJsonArray tree;
    // The two leading backslashes stay with the server name, so the first folder is called \\srv
    // rather than being two nameless ones.
    tree.AddTreePath("\\\\srv\\x.library");
    EXPECT_EQ(TreeText(tree), "\\\\srv/{x}");

    SJsonArray folders;
    SJsonObj* last = folders.AddTreePath("A\\\\B\\");
    EXPECT_EQ(TreeText(folders), "A/{/{B/{/}}}");
    EXPECT_TRUE(last->GetBool("dir"));
    EXPECT_TRUE(last->GetString("name").IsEmpty());

    SJsonArray files;
    files.AddTreePath(".hidden");
    files.AddTreePath("a.b.library");
    files.AddTreePath("plain");
    // Names are cut at the first dot: ".hidden" becomes empty, which leaves the leading space
    // here, and "a.b.library" becomes "a".
    EXPECT_EQ(TreeText(files), " a plain");
}

TEST(SJsonArrayTree, FolderSearchReplacesEntriesThatAreNotObjects) {
    SJsonArray tree;
    tree.AddInt(5);
    tree.AddObj(-1)->SetBool("dir", true);
    // The search for folder A passes the number 5 and replaces it with an empty object. The
    // nameless folder doesn't match, so A is appended as the third entry.
    tree.AddTreePath("A\\f");
    EXPECT_TRUE(tree.GetItemAt(0)->IsObj());
    EXPECT_EQ(tree.GetCount(), 3);
    EXPECT_EQ(TreeText(tree), " / A/{f}")
        << "a folder entry without a name counts as the empty name";
    tree.AddTreePath("\\g");
    // The empty folder name before the backslash matches the entry at index 1. The one at index 0
    // is nameless too, but it isn't marked as a folder.
    EXPECT_EQ(TreeText(tree), " /{g} A/{f}");
}

} // namespace
