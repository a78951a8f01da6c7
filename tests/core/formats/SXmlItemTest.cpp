/*
 * Pins down the naming rules and the element tree of SXmlItem. A name is checked when a child or
 * attribute is added, and a bad one is refused without changing the item. Lookup differs between
 * the two: attribute names compare exactly, while searching for children or for the next sibling
 * ignores case.
 */
#include "core/formats/SXmlItem.h"

#include <gtest/gtest.h>

namespace {

TEST(IsXmlName, LettersDigitsAndOnePrefix) {
    // One colon may split the name, with something on both sides. A digit may come first, but
    // bytes outside ASCII are refused.
    struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"a", true},           {"Entry_2", true}, {"2a", true},         {"media:group", true},
        {"yt:video_Id", true}, {"", false},       {nullptr, false},     {"a-b", false},
        {"a.b", false},        {"a b", false},    {":a", false},        {"a:", false},
        {"a:b:c", false},      {"a::b", false},   {"\xE9t\xE9", false},
    };
    for (const auto& c : cases) {
        // The trace text can't be built from a null pointer, hence the substitute.
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(IsXmlName(c.text), c.valid);
    }
}

TEST(SXmlItem, ChildrenAndAttributesNeedValidNames) {
    SXmlItem root(nullptr, "feed");
    EXPECT_EQ(root.AddChild("bad-name"), nullptr);
    SXmlItem* entry = root.AddChild("entry");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetParent(), &root);
    EXPECT_EQ(root.GetChildCount(), 1);

    EXPECT_EQ(entry->AddAttribute("id", "1"), 0);
    EXPECT_EQ(entry->AddAttribute("ID", "2"), 1); // names compare exactly
    EXPECT_EQ(entry->AddAttribute("id", "3"), -1);
    EXPECT_EQ(entry->AddAttribute("x.y", "4"), -1);
    // The two refused calls left no trace: two names remain, and index 1 still belongs to "ID".
    EXPECT_EQ(entry->GetAttributeNames().GetCount(), 2);
    EXPECT_STREQ(entry->GetAttributeValues().GetAt(1).GetText(), "2");
}

TEST(SXmlItem, ClearKeepsOnlyTheName) {
    SXmlItem item(nullptr, "a");
    item.AddAttribute("x", "1");
    item.SetText("text");
    // The grandchild makes Clear remove a whole subtree.
    item.AddChild("b")->AddChild("c");
    item.Clear();
    EXPECT_STREQ(item.GetName().GetText(), "a");
    EXPECT_EQ(item.GetAttributeNames().GetCount(), 0);
    EXPECT_EQ(item.GetAttributeValues().GetCount(), 0);
    EXPECT_TRUE(item.GetText().IsEmpty());
    EXPECT_EQ(item.GetChildCount(), 0);
}

TEST(SXmlItem, SearchByNameIgnoresTheCaseOfLetters) {
    SXmlItem feed(nullptr, "feed");
    SXmlItem* first = feed.AddChild("entry");
    feed.AddChild("title");
    SXmlItem* second = feed.AddChild("Entry");
    feed.AddChild("entryx");
    SXmlItem* third = feed.AddChild("ENTRY");

    EXPECT_EQ(feed.FindChild("ENTRY"), first);
    EXPECT_EQ(feed.FindChild("Title"), feed.GetChild(1));
    EXPECT_EQ(feed.FindChild("entr"), nullptr);
    EXPECT_EQ(feed.FindChild(""), nullptr);
    EXPECT_EQ(feed.FindChild(nullptr), nullptr);

    // A sibling here means the next child of the same name, so "title" and "entryx" are passed
    // over.
    EXPECT_EQ(first->GetNextSibling(), second);
    EXPECT_EQ(second->GetNextSibling(), third);
    EXPECT_EQ(third->GetNextSibling(), nullptr);
    EXPECT_EQ(feed.GetChild(1)->GetNextSibling(), nullptr);
    // The root has no parent to search, so it has no sibling.
    EXPECT_EQ(feed.GetNextSibling(), nullptr);
}

TEST(SXmlItem, UrlIsTheLowerCaseAttribute) {
    SXmlItem thumbnail(nullptr, "media:thumbnail");
    EXPECT_TRUE(thumbnail.GetUrl().IsEmpty());
    thumbnail.AddAttribute("URL", "upper");
    // GetUrl doesn't ignore case, so an attribute "URL" can stand beside "url" without being taken
    // for it.
    EXPECT_TRUE(thumbnail.GetUrl().IsEmpty());
    thumbnail.AddAttribute("url", "https://example.test/a.jpg");
    EXPECT_STREQ(thumbnail.GetUrl().GetText(), "https://example.test/a.jpg");
}

} // namespace
