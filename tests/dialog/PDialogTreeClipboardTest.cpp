#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/formats/SJsonObj.h"
#include "project/DocumentReads.h"

namespace {
class PDialogTreeClipboard : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        LoadBoxes(kBoxes);
    }
    // The record of a box with its fields, copied alone or with its branch.
    std::string Record(int id, bool branch) const {
        return PDialogTree::MakeClipboardRecord(Box(id), branch).GetText();
    }
    // The last top-level box.
    SJsonObj* LastTopBox() const {
        const SJsonArray* top = ReadBoxChildren(tree.GetRoot());
        return SJsonItem::AsObj(top->GetItemAt(top->GetCount() - 1));
    }

    static constexpr const char* kBoxes =
        R"({"id":1,"choice":false,"speaker":"O_KEY","hidden":false,"text":{"en":"Hi","fr":""},)"
        R"("sentences":[{"id":2,"choice":true,"sentences":[{"id":3}]}]},{"id":4})";
};
} // namespace

TEST_F(PDialogTreeClipboard, RecordIsIndentedWithTabsAndLeavesOutEmptyMembers) {
    EXPECT_EQ(Record(1, /*branch=*/false), "{\r\n"
                                           "\t\"signature\": \"VNKDIALG\",\r\n"
                                           "\t\"sentence\": {\r\n"
                                           "\t\t\"id\": 1,\r\n"
                                           "\t\t\"speaker\": \"O_KEY\",\r\n"
                                           "\t\t\"text\": {\r\n"
                                           "\t\t\t\"en\": \"Hi\"\r\n"
                                           "\t\t}\r\n"
                                           "\t}\r\n"
                                           "}");
    const std::string branch = Record(1, /*branch=*/true);
    EXPECT_NE(branch.find("\"sentences\""), std::string::npos);
    EXPECT_NE(branch.find("\"id\": 3"), std::string::npos);
    EXPECT_EQ(PDialogTree::MakeClipboardRecord(nullptr, true).GetLength(), 0);
    // Copying changes nothing.
    EXPECT_EQ(Shape(), "1[2[3]] 4");
}

TEST_F(PDialogTreeClipboard, CopiedBoxPastesAsANewTopLevelBox) {
    tree.SelectBox(Box(4));
    host.calls.clear();
    ASSERT_TRUE(tree.Paste(nullptr, Record(1, /*branch=*/false).c_str()));
    EXPECT_EQ(Shape(), "1[2[3]] 4 100");
    EXPECT_EQ(TextOf(Box(100)), R"({"id":100,"speaker":"O_KEY","text":{"en":"Hi"}})");
    EXPECT_EQ(tree.GetNextId(), 101);
    EXPECT_TRUE(tree.GetSelection().empty());
    EXPECT_EQ(host.TakeCalls(), (std::vector<std::string>{"ShowTexts none", "Modified"}));
    // A branch under a box, renumbered depth first.
    ASSERT_TRUE(tree.Paste(Box(4), Record(1, /*branch=*/true).c_str()));
    EXPECT_EQ(Shape(), "1[2[3]] 4[101[102[103]]] 100");
}

TEST_F(PDialogTreeClipboard, RecordsOfOtherShapes) {
    struct CASE {
        const char* text;
        const char* box; // the pasted box
    };
    const CASE cases[] = {
        {R"({"signature":"vnkDialg","sentence":{"id":9,"x":1}})", R"({"id":100,"x":1})"},
        // A box without an id gets one.
        {R"({"signature":"VNKDIALG"})", R"({"id":100})"},
        {R"({"signature":"VNKDIALG","sentence":5})", R"({"id":100})"},
        {R"({"signature":"VNKDIALG","sentence":[{"id":1}]})", R"({"id":100})"},
        {R"({"signature":"VNKDIALG","sentence":{"sentences":"x"}} trailing)",
         R"({"sentences":"x","id":100})"},
        {R"({"signature":"VNKDIALG","sentence":{"x":1,"sentences":[{"y":2},{"id":0}]}})",
         R"({"x":1,"sentences":[{"y":2,"id":102},{"id":100}],"id":101})"},
        // Every "id", at any depth and of any kind, becomes the next id in member order.
        {R"({"signature":"VNKDIALG","sentence":{"text":{"id":"x"},"id":{"a":{"id":1}},)"
         R"("sentences":[{"tags":[{"id":[1]}],"id":null}]}})",
         R"({"text":{"id":100},"id":101,"sentences":[{"tags":[{"id":102}],"id":103}]})"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        LoadBoxes(kBoxes);
        ASSERT_TRUE(tree.Paste(nullptr, c.text));
        EXPECT_EQ(TextOf(LastTopBox()), c.box);
    }
}

// A box whose id 0 the record left out, copied and pasted, is a box of its own.
TEST_F(PDialogTreeClipboard, ABoxOfIdZeroPastesWithAFreshId) {
    LoadBoxes(R"({"id":0,"text":{"en":"Hi"}},{"id":4})");
    ASSERT_TRUE(tree.Paste(nullptr, Record(0, /*branch=*/false).c_str()));
    EXPECT_EQ(Shape(), "0 4 100");
    EXPECT_EQ(TextOf(Box(100)), R"({"text":{"en":"Hi"},"id":100})");
    EXPECT_EQ(tree.GetNextId(), 101);
}

TEST_F(PDialogTreeClipboard, TextThatIsNoRecordChangesNothing) {
    const std::string deep = R"({"signature":"VNKDIALG","sentence":{"x":)" + std::string(600, '[') +
                             std::string(600, ']') + "}}";
    const char* cases[] = {
        "",
        " {\"signature\":\"VNKDIALG\"}",
        "x",
        "{",
        "{\"signature\":\"VNKDIALG\",\"sentence\":{",
        "[{\"signature\":\"VNKDIALG\"}]",
        "{\"signature\":\"VNKDIALGX\",\"sentence\":{}}",
        "{\"signature\":\"VNKDIAL\",\"sentence\":{}}",
        "{\"signature\":5}",
        "{\"signature\":[\"VNKDIALG\"]}",
        "{\"sentence\":{}}",
        "{\"signature\":\"VNK\\u0000DIALG\"}",
        deep.c_str(),
    };
    const std::string loaded = AssetText();
    for (const char* text : cases) {
        SCOPED_TRACE(std::string(text).substr(0, 60));
        EXPECT_FALSE(tree.Paste(nullptr, text));
        EXPECT_FALSE(tree.Paste(Box(3), text));
        EXPECT_EQ(AssetText(), loaded);
        EXPECT_EQ(tree.GetNextId(), 100);
    }
    EXPECT_FALSE(tree.Paste(nullptr, nullptr));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PDialogTreeClipboard, CounterAtItsEndRefusesNewIds) {
    LoadBoxes(kBoxes, /*nextId=*/INT_MAX - 2);
    ASSERT_NE(tree.NewBox(nullptr, /*choice=*/false), nullptr);
    const std::string loaded = AssetText();
    // Two ids are asked, one is left.
    EXPECT_FALSE(tree.Paste(nullptr, Record(2, /*branch=*/true).c_str()));
    EXPECT_EQ(AssetText(), loaded);
    EXPECT_TRUE(tree.Paste(nullptr, Record(2, /*branch=*/false).c_str()));
    EXPECT_EQ(GetBoxId(LastTopBox()), INT_MAX - 1);
    EXPECT_EQ(tree.GetNextId(), INT_MAX);
    const std::string full = AssetText();
    EXPECT_EQ(tree.NewBox(nullptr, /*choice=*/true), nullptr);
    EXPECT_FALSE(tree.Paste(nullptr, Record(4, /*branch=*/false).c_str()));
    EXPECT_EQ(AssetText(), full);
    // A box copied without an id needs one too.
    EXPECT_FALSE(tree.Paste(nullptr, R"({"signature":"VNKDIALG","sentence":{"x":1}})"));
    EXPECT_EQ(AssetText(), full);
    tree.Save();
    EXPECT_EQ(ReadInt(ReadObj(&asset, "dialog"), "nextID"), INT_MAX);
}
