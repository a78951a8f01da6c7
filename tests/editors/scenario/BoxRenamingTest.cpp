/*
 * Tests the renaming rules without a dialog. AnalyseBoxNames finds the chapter and sequence that
 * several names share and, for each name, how many characters at its front they take up;
 * PreviewBoxNames replaces that front with the edited chapter and sequence and marks the result.
 * The preview test passes the analysis of the same names along, as it is needed to tell edited
 * fields from untouched ones. CleanSequence is tested alone and again through a preview.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editors/scenario/BoxRenaming.h"

namespace {

using Names = std::vector<std::string>;

// Builds the array type that the tested functions take from a list that is easy to write in a
// table.
SStringArray Array(const Names& names) {
    SStringArray array;
    for (const std::string& name : names)
        array.Add(name.c_str());
    return array;
}

// The preview's rows as "name mark": " " none, "+" good, "!" bad.
Names Rows(const RENAME_PREVIEW& preview) {
    Names rows;
    for (const RENAME_ROW& row : preview.rows)
        rows.push_back(std::string(row.name.GetText()) +
                       (row.mark == kRenameMarkNone   ? " "
                        : row.mark == kRenameMarkGood ? "+"
                                                      : "!"));
    return rows;
}

} // namespace

TEST(BoxRenamingTest, AnalysisFindsTheSharedChapterAndSequence) {
    struct CASE {
        Names names;
        const char* chapter;
        const char* sequence;
        // The length of the front to be replaced, with the # and the underscore that ends it.
        std::vector<int> prefixes;
    };
    // "#12_kitchen_door" gives 12: one for #, two for the chapter, one underscore, seven for the
    // word and one more underscore. A single name shares all of itself, so "#1_a_x" gives its full
    // length of 6. The chapter is read as a number: "01" and "1" agree, while 0 and 99999999999
    // are no chapters and become part of the sequence.
    const CASE cases[] = {
        {{"#12_kitchen_door", "#12_kitchen_key"}, "12", "kitchen", {12, 12}},
        {{"#12_Kitchen_door", "#12_KITCHEN_key"}, "12", "Kitchen", {12, 12}},
        {{"#1_a_x"}, "1", "a_x", {6}},
        {{"#1_a_x", "#2_a_y"}, "", "", {1, 1}},
        {{"#0_a_x", "#0_a_y"}, "", "0_a", {5, 5}},
        {{"#x_a", "#y_a"}, "", "", {1, 1}},
        {{"#x_a", "#x_b_c"}, "", "x", {3, 3}},
        {{"#012_door"}, "12", "door", {9}},
        {{"#1a_intro"}, "1", "intro", {9}},
        {{"#01_a_b", "#1_a_c"}, "1", "a", {6, 5}},
        {{"#3__a"}, "3", "", {3}},
        {{"#3_a_"}, "3", "a", {5}},
        {{"#-4_a_b", "#-4_a_c"}, "-4", "a", {6, 6}},
        {{"#99999999999_a"}, "", "99999999999_a", {14}},
        {{"#5"}, "5", "", {2}},
        {{"#"}, "", "", {1}},
        {{""}, "", "", {0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.names.front());
        const RENAME_FIELDS fields = AnalyseBoxNames(Array(c.names));
        EXPECT_STREQ(fields.chapter.GetText(), c.chapter);
        EXPECT_STREQ(fields.sequence.GetText(), c.sequence);
        EXPECT_EQ(fields.prefixLengths, c.prefixes);
    }
}

TEST(BoxRenamingTest, SequenceIsCleanedBeforeItJoinsTheName) {
    // Spaces and punctuation drop out, accented letters turn into plain ones, and one underscore
    // is taken off each end, so "__a__" keeps an inner pair as "_a_" and "_" becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"a b\tc", "abc"},   {"caf\xe9", "cafe"}, {"a-b.c!", "abc"}, {"_a_", "a"},
        {"__a__", "_a_"},    {"_", ""},           {"", ""},          {"x_y", "x_y"},
        {"\x01\xff?", "y"},
    };
    for (const auto& [typed, cleaned] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_STREQ(CleanSequence(typed).GetText(), cleaned);
    }
}

TEST(BoxRenamingTest, PreviewMarksEachChangedName) {
    struct CASE {
        const char* what;
        Names names;
        const char* chapter;
        const char* sequence;
        Names rows;
        bool error;
    };
    // In "chapter taken" the new name "#2_a_x" exists already and is refused, while its neighbour
    // "#2_a_y" stays good; one refused row is enough to set error. In "chapter in front" the two
    // names share nothing, so just the # is replaced and the old chapters remain as words: "#1_a"
    // becomes "#7_1_a". A change of case alone gets no mark.
    const CASE cases[] = {
        {"as analysed", {"#12_a_x", "#12_a_y"}, "12", "a", {"#12_a_x ", "#12_a_y "}, false},
        {"new chapter", {"#12_a_x", "#12_a_y"}, "13", "a", {"#13_a_x+", "#13_a_y+"}, false},
        {"chapter taken", {"#12_a_x", "#12_a_y"}, "2", "a", {"#2_a_x!", "#2_a_y+"}, true},
        {"one word for two", {"#1_a_x"}, "1", "b", {"#1_b+"}, false},
        {"chapter in front", {"#1_a", "#2_b"}, "7", "", {"#7_1_a+", "#7_2_b+"}, false},
        {"cleaned", {"#1_a_x"}, "1", " _B\xe9 t!_", {"#1_Bet+"}, false},
        {"both cleared", {"#12_a_x", "#12_a_y"}, "", "", {"#x+", "#y+"}, false},
        {"case only", {"#12_a_x"}, "12", "A_X", {"#12_A_X "}, false},
        {"no reference", {"#12_a_x", "#12_a_y"}, "1 2", "a", {"#1 2_a_x!", "#1 2_a_y!"}, true},
        // Two new names alike are both refused: the second rename would fail.
        {"alike", {"#1_a_x", "#1_a_x_"}, "1", "b", {"#1_b!", "#1_b!"}, true},
        // Names whose text the chapter and words do not restate keep them untouched.
        {"leading zero", {"#012_door"}, "12", "door", {"#012_door "}, false},
        {"letters", {"#1a_intro"}, "1", "intro", {"#1a_intro "}, false},
        {"empty word", {"#3__a"}, "3", "", {"#3__a "}, false},
        {"final separator", {"#3_a_"}, "3", "a", {"#3_a_ "}, false},
        {"in pairs", {"#012_door", "#12_dog"}, "12", "", {"#012_door ", "#12_dog "}, false},
        {"in pairs edited", {"#012_door", "#12_dog"}, "5", "", {"#5_door+", "#5_dog+"}, false},
        {"pair with empty", {"#3__a", "#3_a_"}, "3", "", {"#3__a ", "#3_a_ "}, false},
    };
    // The set holds the selected names too, so an unchanged name must not be refused for being
    // taken by its own box.
    const std::set<std::string> taken = {"#2_a_x", "#12_a_x", "#12_a_y", "#1_a_x"};
    const auto isTaken = [&](const char* name) { return taken.count(name) > 0; };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const SStringArray names = Array(c.names);
        const RENAME_PREVIEW preview =
            PreviewBoxNames(names, AnalyseBoxNames(names), c.chapter, c.sequence, isTaken);
        EXPECT_EQ(Rows(preview), c.rows);
        EXPECT_EQ(preview.error, c.error);
    }
}

TEST(BoxRenamingTest, LongNamesAndOddChaptersStayInsideTheText) {
    // The first name is the shared part and nothing more; the second has "v" left over. That is
    // why the short sequence gives "#s" and "#s_v".
    const std::string own(10000, 'w');
    const SStringArray names = Array({"#4_" + own, "#4_" + own + "_v"});
    const RENAME_FIELDS fields = AnalyseBoxNames(names);
    EXPECT_STREQ(fields.chapter.GetText(), "4");
    EXPECT_EQ(fields.sequence.GetLength(), 10000);
    // Without a function to ask, no name counts as taken.
    const RENAME_PREVIEW preview = PreviewBoxNames(names, fields, "", "s", nullptr);
    EXPECT_EQ(Rows(preview), (Names{"#s+", "#s_v+"}));
    // A prefix longer than a name (fields from other names) takes nothing of it.
    RENAME_FIELDS wide = fields;
    // Both prefixes reach past the end, so nothing is left of either name; both become "#t" and
    // are refused as alike.
    wide.prefixLengths = {20000, 20000};
    EXPECT_EQ(Rows(PreviewBoxNames(names, wide, "", "t", nullptr)), (Names{"#t!", "#t!"}));
}
