#include "dialog/BoxSearch.h"

#include <climits>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialog/BoxTexts.h"

namespace {

// Boxes 1 to 9 in a tree whose texts tell the search order apart: the root's own
// children first, then each branch, its children's texts before theirs.
constexpr const char* kTree =
    R"({"id":1,"text":{"en":"Hello there."},"sentences":[)"
    R"(  {"id":3,"text":{"en":"zz"},"sentences":[{"id":5,"text":{"en":"a KEY"}}]},)"
    R"(  {"id":4,"text":{"en":"key two"}}]},)"
    R"({"id":2,"text":{"en":"one\r\nxkey","cn":"key"},"sentences":[{"id":6,"text":{"en":"key"}}]},)"
    R"({"id":7,"choice":true,"text":{"en":"Key!"}},)"
    R"({"id":8,"text":"not an object"},{"id":9})";

class BoxSearchTest : public DialogFixture {};

} // namespace

TEST_F(BoxSearchTest, FindsTheNextMatchFromAStartBoxAndPosition) {
    LoadBoxes(kTree);
    struct CASE {
        const char* search;
        int parent; // 0 for the root
        int start;  // 0 for none
        int position;
        const char* key;
        int box; // 0 for no match
        int index;
    };
    const CASE cases[] = {
        // The root's children in order, without regard to case.
        {"key", 0, 0, 0, "en", 2, 6},
        {"HELLO", 0, 0, 0, "en", 1, 0},
        // From a start box and position: the rest of its text, then later siblings.
        {"e", 0, 1, 2, "en", 1, 8},
        {"key", 0, 2, 8, "en", 7, 0},
        {"key", 0, 2, -5, "en", 2, 6},
        // Nothing left among the root's children: the branches, box 1's children
        // (3, 4) before box 3's child 5, all before box 2's child 6.
        {"key", 0, 7, 1, "en", 4, 0},
        {"key", 1, 4, 1, "en", 5, 2},
        {"key", 3, 5, 3, "en", 0, -1},
        // A start that is not a child starts at the first child.
        {"key", 1, 6, 0, "en", 4, 0},
        // Another language; an empty search or key; a text that is not there.
        {"key", 0, 0, 0, "cn", 2, 0},
        {"", 0, 0, 0, "en", 0, -1},
        {"key", 0, 0, 0, "", 0, -1},
        {"absent", 0, 0, 0, "en", 0, -1},
        // Longer than every text.
        {"Hello there. Hello there.", 0, 0, 0, "en", 0, -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " from " + std::to_string(c.start) + " at " +
                     std::to_string(c.position) + " in " + c.key);
        SJsonObj* parent = c.parent ? Box(c.parent) : tree.GetRoot();
        TEXT_MATCH match;
        const bool found = FindBoxText(parent, c.search, c.start ? Box(c.start) : nullptr,
                                       c.position, c.key, match);
        EXPECT_EQ(found, c.box != 0);
        EXPECT_EQ(match.box ? GetBoxId(match.box) : 0, c.box);
        EXPECT_EQ(match.index, c.index);
    }
    // The search makes nothing: box 9 still has no "text".
    EXPECT_EQ(Box(9)->Get("text"), nullptr);
}

TEST_F(BoxSearchTest, AMatchCutByTheStartPositionIsFoundInTheNextSibling) {
    LoadBoxes(R"({"id":1,"text":{"en":"xab"}},{"id":2,"text":{"en":"ab"}})");
    TEXT_MATCH match;
    ASSERT_TRUE(FindBoxText(tree.GetRoot(), "ab", Box(1), 2, "en", match));
    EXPECT_EQ(match.box, Box(2));
    EXPECT_EQ(match.index, 0);
}

TEST_F(BoxSearchTest, ADeepChainIsSearchedWithoutRecursion) {
    // A chain as deep as boxes may go, the match in its last box.
    constexpr int kDepth = kMaxBoxLevel - 1;
    std::string boxes;
    for (int id = 1; id <= kDepth; id++)
        boxes += R"({"id":)" + std::to_string(id) + R"(,"text":{"en":"x"},"sentences":[)";
    boxes += R"({"id":999,"text":{"en":"deep"}})";
    for (int id = 1; id <= kDepth; id++)
        boxes += "]}";
    LoadBoxes(boxes);
    TEXT_MATCH match;
    ASSERT_TRUE(FindBoxText(tree.GetRoot(), "DEEP", nullptr, 0, "en", match));
    EXPECT_EQ(GetBoxId(match.box), 999);
}

TEST(ParseBoxId, ReadsLeadingDigitsAndSaturates) {
    const std::pair<const char*, int> cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"007", 7},
        {" 12", 0},
        {"-3", 0},
        {"2147483647", INT_MAX},
        {"2147483648", -1},
        {"99999999999999999999999", -1},
    };
    for (const auto& [text, id] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseBoxId(text), id);
    }
}

TEST_F(BoxSearchTest, ResolvingTakesOrDropsProposalsPerLanguage) {
    struct CASE {
        const char* box;
        bool accept;
        const char* en;
        const char* cn;
    };
    const CASE cases[] = {
        // The failed language keeps its text, the other takes its proposal.
        {R"({"id":1,"text":{"en":"old","cn":"vieux"},"aiText":{"en":"new","ene":true,"cn":"neuf","cne":false}})",
         true, "old", "neuf"},
        // An empty proposal changes nothing.
        {R"({"id":1,"text":{"en":"old"},"aiText":{"en":""}})", true, "old", ""},
        {R"({"id":1,"text":{"en":"old"},"aiText":{"en":"new"}})", false, "old", ""},
        {R"({"id":1,"aiText":{"en":"new"}})", true, "new", ""},
        // Not an object: no proposals, and it goes all the same.
        {R"({"id":1,"text":{"en":"old"},"aiText":"new"})", true, "old", ""},
    };
    SStringArray keys;
    keys.Add("en");
    keys.Add("cn");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box);
        LoadBoxes(c.box);
        EXPECT_TRUE(ResolveAiText(Box(1), c.accept, keys));
        EXPECT_EQ(Box(1)->Get("aiText"), nullptr);
        EXPECT_STREQ(ReadBoxText(Box(1), "en").GetText(), c.en);
        EXPECT_STREQ(ReadBoxText(Box(1), "cn").GetText(), c.cn);
    }
    EXPECT_FALSE(ResolveAiText(nullptr, true, keys));
}

TEST_F(BoxSearchTest, CollectingFollowsTheSelectionInDocumentOrderAndSkipsEmptyTexts) {
    std::string boxes;
    for (int id = 1; id <= 10; id++)
        boxes += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
                 (id % 3 == 0 ? R"(,"text":{"en":"t)" + std::to_string(id) + R"("}})"
                              : R"(,"text":{"en":""}})");
    LoadBoxes(boxes);
    Select({9, 1, 2, 3, 4, 5, 6, 7, 8, 10});
    std::vector<SJsonObj*> found;
    SStringArray texts;
    ASSERT_TRUE(CollectBoxTexts(tree.GetSelection(), "en", found, texts));
    EXPECT_EQ(Ids(found), (std::vector<int>{3, 6, 9}));
    ASSERT_EQ(texts.GetCount(), 3);
    EXPECT_STREQ(texts.GetAt(0).GetText(), "t3");
    EXPECT_STREQ(texts.GetAt(2).GetText(), "t9");
    found.clear();
    EXPECT_FALSE(CollectBoxTexts(tree.GetSelection(), "cn", found, texts));
    EXPECT_TRUE(found.empty());
}
