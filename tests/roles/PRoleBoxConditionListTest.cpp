/*
 * Covers how condition lists, and popups, name their outputs and how a list's values travel
 * between JSON, the node and its plugs. A list has four values; each names the output at its
 * place, and the last output is called default. The tests load nodes with full, short, missing or
 * mistyped data, then compare the plug names and the saved text. Changing a value renames its
 * output at once, so names and values must stay in step.
 */
#include <gtest/gtest.h>

#include <string>

#include "RoleFixture.h"
#include "core/formats/SJsonObj.h"
#include "roles/PRoleBoxConditionList.h"

namespace {

// Plugs of a stored node: the input, then outputs named after their index.
std::string Plugs(int inputs, int outputs) {
    // Ids start at 2 because the node itself takes 1. The index in the name counts inputs too: for
    // one input and two outputs the plugs are p0, p1 and p2 with ids 2, 3 and 4, the input being
    // type 2 and the outputs type 3.
    std::string plugs;
    int id = 2;
    for (int i = 0; i < inputs + outputs; i++, id++) {
        if (i > 0) plugs += ",";
        plugs += R"({"id":)" + std::to_string(id) + R"(,"type":)" + (i < inputs ? "2" : "3") +
                 R"(,"name":"p)" + std::to_string(i) + "\"}";
    }
    return plugs;
}

} // namespace

TEST_F(RoleFixture, APopupNamesItsThreeOutputs) {
    EXPECT_EQ(PlugNames(*AddNode(0x309)), "in,ok,yes,no");
    // The trailing comma stands for one output without a name.
    EXPECT_EQ(PlugNames(*AddNode(0x30f)), "in,");
}

TEST_F(RoleFixture, AListNamesItsOutputsAfterItsValues) {
    // A list made new starts with the values 0 to 3, unlike one loaded without values, which has
    // four empty ones.
    auto* list = static_cast<PRoleBoxConditionList*>(AddNode(0x404));
    EXPECT_EQ(PlugNames(*list), "in,0,1,2,3,default");
    // Value 1 belongs to the plug at index 2, as the input comes first.
    EXPECT_TRUE(list->SetValue(1, SString("$near")));
    EXPECT_EQ(PlugNames(*list), "in,0,$near,2,3,default");
    // Indexes run from 0 to 3. Outside them SetValue returns false and changes nothing, and
    // GetValue answers an empty string.
    EXPECT_FALSE(list->SetValue(4, SString("x")));
    EXPECT_FALSE(list->SetValue(-1, SString("x")));
    EXPECT_EQ(PlugNames(*list), "in,0,$near,2,3,default");
    EXPECT_STREQ(list->GetValue(1).GetText(), "$near");
    EXPECT_STREQ(list->GetValue(4).GetText(), "");
}

TEST_F(RoleFixture, AListLoadsItsValuesAndSavesFour) {
    struct CASE {
        const char* values;
        const char* plugs;
        const char* saved;
    };
    // Anything but an array gives four empty values. Inside an array, an entry that is not a
    // string turns empty but keeps its place, so "c" after 7 is still the third value. Short
    // arrays are padded to four on saving and entries past the fourth are dropped.
    const CASE cases[] = {
        {"", "in,,,,,default", R"(["","","",""])"},
        {R"(,"values":5)", "in,,,,,default", R"(["","","",""])"},
        {R"(,"values":{"a":"b"})", "in,,,,,default", R"(["","","",""])"},
        {R"(,"values":["a","b"])", "in,a,b,,,default", R"(["a","b","",""])"},
        {R"(,"values":["a",7,"c",null])", "in,a,,c,,default", R"(["a","","c",""])"},
        {R"(,"values":["a","b","c","d","e","f"])", "in,a,b,c,d,default", R"(["a","b","c","d"])"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.values);
        // The stored names p0 to p5 must all give way to names taken from the values, even to
        // empty ones.
        std::string node = R"({"type":1028,"id":1,"plugs":[)" + Plugs(1, 5) + "]" + c.values + "}";
        ASSERT_TRUE(LoadBoxes(node));
        EXPECT_EQ(PlugNames(*Node(0)), c.plugs);
        const std::string saved = SaveNode(0);
        // Including the key that follows pins the end of the array as well as the key order.
        EXPECT_NE(saved.find(R"("values":)" + std::string(c.saved) + R"(,"variable":"")"),
                  std::string::npos)
            << saved;
    }
}

TEST_F(RoleFixture, AListOfManyValuesReadsItsFirstFour) {
    std::string values = R"("a","b","c","d")";
    // The array grows to 100004 entries, of which only the first four may reach the node and its
    // saved text.
    for (int i = 0; i < 100000; i++)
        values += ",\"x\"";
    ASSERT_TRUE(LoadBoxes(R"({"type":1028,"id":1,"values":[)" + values + "]}"));
    auto* list = NodeAs<PRoleBoxConditionList>(0);
    EXPECT_STREQ(list->GetValue(3).GetText(), "d");
    EXPECT_NE(SaveNode(0).find(R"("values":["a","b","c","d"],)"), std::string::npos);
}

TEST_F(RoleFixture, LoadingAListLeavesTheDocumentAsItWas) {
    struct CASE {
        const char* values;
        const char* first;
    };
    const CASE cases[] = {{"", ""}, {R"(,"values":5)", ""}, {R"(,"values":["a"])", "a"}};
    for (const auto& [values, first] : cases) {
        SCOPED_TRACE(values);
        SJsonObj graph;
        const std::string board =
            R"({"boxes":[{"type":1028,"id":1,"plugs":[)" + Plugs(1, 5) + "]" + values + "}]}";
        ASSERT_TRUE(graph.GetObj("board")->Parse(board.c_str(), nullptr));
        // The text is taken from the parsed document, so only a change made by Load can make the
        // two differ, such as adding a missing array or padding a short one.
        const SString before = graph.ToString(0);
        ASSERT_TRUE(view.Load(graph, nullptr));
        EXPECT_STREQ(graph.ToString(0).GetText(), before.GetText());
        EXPECT_STREQ(NodeAs<PRoleBoxConditionList>(0)->GetValue(0).GetText(), first);
    }
}

TEST_F(RoleFixture, AListRenamesOnlyThePlugsItHas) {
    struct CASE {
        int inputs;
        int outputs;
        const char* plugs;
    };
    // Values are handed out by position, starting after the first plug if that is an input. The
    // last output is default even when a value would have fallen on it: with one input and three
    // outputs only a and b are used. Outputs between the fourth value and the last keep their
    // stored names. With two inputs the second sits in the place of a, so a is skipped and the
    // outputs start at b.
    const CASE cases[] = {
        {0, 0, ""},
        {1, 0, "in"},
        {0, 1, "default"},
        {1, 1, "in,default"},
        {1, 3, "in,a,b,default"},
        {0, 3, "a,b,default"},
        {1, 4, "in,a,b,c,default"},
        {1, 5, "in,a,b,c,d,default"},
        {1, 7, "in,a,b,c,d,p5,p6,default"},
        {2, 5, "in,in,b,c,d,p5,default"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.inputs) + " " + std::to_string(c.outputs));
        std::string node = R"({"type":1028,"id":1,"plugs":[)" + Plugs(c.inputs, c.outputs) +
                           R"(],"values":["a","b","c","d"]})";
        ASSERT_TRUE(LoadBoxes(node));
        EXPECT_EQ(PlugNames(*Node(0)), c.plugs);
        // Value 3 often has no plug here, and the summary is built on the same incomplete nodes;
        // both calls have to cope with fewer plugs than values.
        NodeAs<PRoleBoxConditionList>(0)->SetValue(3, SString("z"));
        SString summary;
        Node(0)->GetSummaryText(summary, true);
    }
}
