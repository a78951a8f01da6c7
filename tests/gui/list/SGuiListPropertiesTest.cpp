/*
 * Checks how a property grid, a list with a label column and a value column, makes its rows and
 * changes their values. The fixture builds a grid before each test; a test adds properties, acts
 * on the IDs it gets back and reads the value cells through Value and ValueText. What the list
 * tells its owner is kept in m_window.notifications, and m_window.answers holds the owner's reply
 * by code, so a reply must be set before the call that asks for it. The order of adding matters
 * too: a property added with kUnder goes below the last title added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StringText.h"
#include "core/text/SStringArray.h"
#include "gui/list/ListTest.h"
#include "gui/list/SGuiListRangeInt.h"

namespace {

// The last title, or the root without one.
constexpr ID kUnder = SGuiList::kNone;

// Returned by value. The list calls take the address of an array, so a caller keeps the result in
// a local first.
SStringArray Strings(std::initializer_list<const char*> texts) {
    SStringArray array;
    for (const char* text : texts)
        array.Add(text);
    return array;
}

// A two-column property grid.
class SGuiListPropertiesTest : public ListTest {
protected:
    // The base goes first, since Grid works on what it sets up.
    void SetUp() override {
        ListTest::SetUp();
        Grid(0);
    }
    // Makes the list afresh, so IDs and cell references from before the call no longer belong to
    // m_list. The column added here is the one GetValueCell answers with; a list left with its
    // first column has no value cell.
    void Grid(uint64_t style) {
        MakeList(style);
        m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    }
    // Without a value cell the expectation fails and a blank static cell is returned, so the test
    // goes on to its other checks instead of following a null pointer. The blank is shared by all
    // calls, so it is for reading.
    SGuiListSub& Value(ID row) const {
        SGuiListSub* cell = m_list->GetValueCell(row);
        EXPECT_NE(cell, nullptr);
        static SGuiListSub none;
        return cell ? *cell : none;
    }
    // A std::string makes EXPECT_EQ compare the characters; two plain char pointers would be
    // compared by address.
    std::string ValueText(ID row) const { return Value(row).text.GetText(); }
    // Counts since the notifications were last cleared, not since the last call. Each comparison
    // adds 0 or 1.
    size_t Told(uint32_t code) const {
        size_t count = 0;
        for (const auto& each : m_window.notifications)
            count += each.code == code;
        return count;
    }
};

// The rows are made while the table is initialised, from top to bottom, so the whole grid stands
// before the first check.
TEST_F(SGuiListPropertiesTest, EachKindKeepsItsValueAsText) {
    const SStringArray choices = Strings({"Left", "Right"});
    // Colours are written from the lowest byte up: 0x00CCBBAA gives AA, BB, CC. The plain kind
    // leaves the top byte out, so 0xFF102030 is "302010"; the alpha kind writes it last, so
    // 0x80CCBBAA ends in 80. Of the flag texts, "TRUE" and "true" count as true, "yes" and "0" do
    // not.
    const struct {
        ID row;
        uint64_t kind;
        const char* text;
        const char* defaultText;
    } cases[] = {
        {m_list->AddPropertyBool("b1", "On", true, false, SGuiList::kRoot, true),
         SGuiListSub::kKindFlag, "True", "False"},
        {m_list->AddPropertyBoolText("b2", "On", "TRUE", "yes", 0, SGuiList::kRoot),
         SGuiListSub::kKindFlag, "True", "False"},
        {m_list->AddPropertyBoolText("b3", "On", "0", "true", 0, SGuiList::kRoot),
         SGuiListSub::kKindFlag, "False", "True"},
        {m_list->AddPropertyColor("c", "Tint", 0x00CCBBAA, 0xFF102030, SGuiList::kRoot),
         SGuiListSub::kKindColor, "AABBCC", "302010"},
        {m_list->AddPropertyColorAlpha("ca", "Tint", 0x80CCBBAA, 0, SGuiList::kRoot),
         SGuiListSub::kKindColorAlpha, "AABBCC80", "00000000"},
        {m_list->AddPropertyFloat("f", "Scale", 1.0f, 2.25f, SGuiList::kRoot),
         SGuiListSub::kKindDecimal, "1.0", "2.25"},
        {m_list->AddPropertyInt("i", "Count", -7, 3, SGuiList::kRoot), SGuiListSub::kKindInteger,
         "-7", "3"},
        {m_list->AddPropertyCombo("k1", "Side", "Right", "Left", &choices, 9, SGuiList::kRoot),
         SGuiListSub::kKindChoice, "Right", "Left"},
        // A value not among the choices shows the default.
        {m_list->AddPropertyCombo("k2", "Side", "Up", "Left", &choices, 0, SGuiList::kRoot),
         SGuiListSub::kKindChoice, "Left", "Left"},
        {m_list->AddPropertyText2("t", "Name", "Hero", "", 0, SGuiList::kRoot),
         SGuiListSub::kKindText, "Hero", ""},
        {m_list->AddPropertyPassword("p", "Key", "secret", SGuiList::kRoot),
         SGuiListSub::kKindPassword, "secret", ""},
    };
    for (const auto& c : cases) {
        // The cases carry no name, so a failure is traced by the ID of its row.
        SCOPED_TRACE(c.row.value);
        const SGuiListSub& value = Value(c.row);
        // The whole type word is compared, so a flag too many fails as well as one missing.
        EXPECT_EQ(value.type, c.kind | SGuiListSub::kTypeResetButton);
        EXPECT_TRUE(value.IsPropertyValue());
        EXPECT_STREQ(value.text.GetText(), c.text);
        EXPECT_STREQ(value.defaultText.GetText(), c.defaultText);
        // At the root: nothing above shows a reset button.
        EXPECT_EQ(m_list->GetItem(c.row)->parent, m_list->root.get());
    }
    // Cases are picked by position: 7 is the combo "k1" and 9 is the text "t". A case put in
    // before them shifts both numbers.
    EXPECT_EQ(TextsOf(Value(cases[7].row).choices), (std::vector<std::string>{"Left", "Right"}));
    EXPECT_EQ(Value(cases[7].row).intData, 9);
    EXPECT_STREQ(Value(cases[9].row).key.GetText(), "t");
    EXPECT_STREQ(Text(cases[9].row).GetText(), "Name");
}

// Follows one title, a property under it and a property under that one, then adds two rows that
// hold no editable value.
TEST_F(SGuiListPropertiesTest, PropertiesGoUnderTheLastTitleWhichGetsTheResetButton) {
    const ID title = m_list->AddPropertyTitle("General");
    const ID count = m_list->AddPropertyInt("count", "Count", 1, 1, kUnder);
    // An ID given as the parent is taken as it stands; the last title does not come into it.
    const ID nested = m_list->AddPropertyInt("inner", "Inner", 1, 1, count);
    const SGuiListItem* titleRow = m_list->GetItem(title);
    EXPECT_EQ(titleRow->flags, SGuiListItem::kFlagGroup | SGuiListItem::kFlagNoSelect);
    EXPECT_TRUE(m_list->IsTitleRow(titleRow));
    // A title has no key parameter: its text serves as the key.
    EXPECT_STREQ(Value(title).key.GetText(), "General");
    EXPECT_EQ(m_list->GetItem(count)->parent, titleRow);
    // The title was never expanded by the test; getting properties did not leave them hidden.
    EXPECT_TRUE(titleRow->expanded);
    // A title's reset button is in its spanning first cell; another row's in its
    // last cell, here the value.
    EXPECT_TRUE(titleRow->GetSub(SGuiList::kRoot)->type & SGuiListSub::kTypeResetButton);
    EXPECT_EQ(m_list->GetItem(nested)->parent->id, count);
    EXPECT_TRUE(Value(count).type & SGuiListSub::kTypeResetButton);
    // An info row is no value; with neither key nor value it spans the row.
    const ID info = m_list->AddProperty(SGuiListSub::kTypeValue, "note", "Note", "read only", "",
                                        nullptr, 0, title, true);
    const ID band =
        m_list->AddProperty(SGuiListSub::kTypeValue, "", "Band", "", "", nullptr, 0, title, true);
    EXPECT_STREQ(ValueText(info).c_str(), "read only");
    // The row was added with kTypeValue, yet the cell's type stays 0, and that is why it does not
    // count as a property value.
    EXPECT_EQ(Value(info).type, 0u);
    EXPECT_FALSE(Value(info).IsPropertyValue());
    EXPECT_EQ(m_list->GetItem(band)->flags, SGuiListItem::kFlagGroup);
    // A browse button on request.
    EXPECT_EQ(m_list->MarkValueCell(count), count);
    EXPECT_TRUE(Value(count).type & SGuiListSub::kTypeBrowseButton);
}

// Every call that works on a value cell has to cope with a row that has none: the row keeps its
// label and the calls leave it alone.
TEST_F(SGuiListPropertiesTest, AListOfOneColumnGetsLabelsWithoutValues) {
    MakeList(0);
    const ID row = m_list->AddPropertyInt("count", "Count", 5, 0, kUnder);
    EXPECT_STREQ(Text(row).GetText(), "Count");
    EXPECT_EQ(m_list->GetValueCell(row), nullptr);
    // Both calls must return without a cell to work on. No range is kept on the row either.
    m_list->SetRangeInt(row, 0, 1, 1);
    m_list->SetPropertyMixed(row);
    EXPECT_EQ(m_list->GetItem(row)->range, nullptr);
    const SStringArray choices = Strings({"a"});
    // With no cell to hold choices, the text passed in comes straight back.
    EXPECT_STREQ(m_list->SetPropertyChoices("count", &choices, "given", 0).GetText(), "given");
    // The answer is the row here too, so it does not tell whether a cell was marked.
    EXPECT_EQ(m_list->MarkValueCell(row), row);
}

// In this mode adding a known key returns the row already there and compares the new value with
// the one shown. Equal values stay, differing ones become "{...}". This is how several selected
// objects share one grid.
TEST_F(SGuiListPropertiesTest, UpdateModeMarksDifferingValuesMixed) {
    Grid(SGuiList::kStyleMultiProperty);
    const SStringArray first = Strings({"a", "b", "c"});
    const SStringArray second = Strings({"c", "b", "d"});
    const ID same = m_list->AddPropertyInt("same", "Same", 5, 0, SGuiList::kRoot);
    const ID differs = m_list->AddPropertyInt("differs", "Differs", 5, 0, SGuiList::kRoot);
    const ID flag = m_list->AddPropertyBool("flag", "Flag", true, false, SGuiList::kRoot, true);
    const ID lower = m_list->AddPropertyText2("name", "Name", "abc", "", 0, SGuiList::kRoot);
    const ID choice =
        m_list->AddPropertyCombo("choice", "Choice", "b", "a", &first, 0, SGuiList::kRoot);
    // Taken before the second round of adding, so that an extra row would show in the count below.
    const size_t rows = m_list->root->children.size();
    // The second selected object.
    EXPECT_EQ(m_list->AddPropertyInt("same", "Other label", 5, 9, SGuiList::kRoot), same);
    EXPECT_EQ(m_list->AddPropertyInt("differs", "Differs", 6, 0, SGuiList::kRoot), differs);
    // Flags compare as they are kept: two true flags agree.
    EXPECT_EQ(m_list->AddPropertyBool("flag", "Flag", true, false, SGuiList::kRoot, true), flag);
    // Letter case counts.
    EXPECT_EQ(m_list->AddPropertyText2("name", "Name", "ABC", "", 0, SGuiList::kRoot), lower);
    EXPECT_EQ(m_list->AddPropertyCombo("choice", "Choice", "b", "a", &second, 0, SGuiList::kRoot),
              choice);
    EXPECT_EQ(m_list->root->children.size(), rows);
    // The first object wins in all but the value: the label "Other label" and the default 9 passed
    // in the second round are dropped.
    EXPECT_EQ(ValueText(same), "5");
    EXPECT_STREQ(Text(same).GetText(), "Same");
    EXPECT_STREQ(Value(same).defaultText.GetText(), "0");
    EXPECT_EQ(ValueText(differs), "{...}");
    // A mixed value also gets the format "*".
    EXPECT_STREQ(Value(differs).format.GetText(), "*");
    EXPECT_EQ(ValueText(flag), "True");
    EXPECT_EQ(ValueText(lower), "{...}");
    EXPECT_EQ(ValueText(choice), "b");
    // The lists {a, b, c} and {c, b, d} leave what both have, in the order of the first: b, c.
    EXPECT_EQ(TextsOf(Value(choice).choices), (std::vector<std::string>{"b", "c"}));
    // A third object differing: "{...}" is the first choice, once, also when
    // marked again.
    m_list->AddPropertyCombo("choice", "Choice", "c", "a", &second, 0, SGuiList::kRoot);
    EXPECT_EQ(ValueText(choice), "{...}");
    EXPECT_EQ(TextsOf(Value(choice).choices), (std::vector<std::string>{"{...}", "b", "c"}));
    m_list->SetPropertyMixed(choice);
    EXPECT_EQ(TextsOf(Value(choice).choices), (std::vector<std::string>{"{...}", "b", "c"}));
    // Keys differing in case are two properties, unless the list ignores case.
    EXPECT_NE(m_list->AddPropertyInt("SAME", "Same", 5, 0, SGuiList::kRoot), same);
    // A new list with the case bit set from the start; the IDs above are not used past this point.
    Grid(SGuiList::kStyleMultiProperty | SGuiList::kStyleInsensitive);
    const ID insensitive = m_list->AddPropertyInt("same", "Same", 5, 0, SGuiList::kRoot);
    EXPECT_EQ(m_list->AddPropertyInt("SAME", "Same", 5, 0, SGuiList::kRoot), insensitive);
    // With data the row must hold it too.
    const ID withData = m_list->AddPropertyText2("d", "D", "x", "", 1, SGuiList::kRoot);
    EXPECT_NE(m_list->AddPropertyText2("d", "D", "x", "", 2, SGuiList::kRoot), withData);
    // Two rows now have the key "d". The data 1 picks the older one, and its value "x" meets "y"
    // and turns mixed.
    EXPECT_EQ(m_list->AddPropertyText2("d", "D", "y", "", 1, SGuiList::kRoot), withData);
    EXPECT_EQ(ValueText(withData), "{...}");
}

TEST_F(SGuiListPropertiesTest, ALayoutsOptionWordSetsTheListsBitsToo) {
    // Layouts give a grid's update mode as its option word.
    m_list->SetStyle(SGuiList::kStyleMultiProperty);
    // The grid was made with style 0, so the second call below can find this row just because of
    // the bit set above.
    const ID row = m_list->AddPropertyInt("n", "N", 5, 0, SGuiList::kRoot);
    EXPECT_EQ(m_list->AddPropertyInt("n", "N", 6, 0, SGuiList::kRoot), row);
    EXPECT_EQ(m_list->root->children.size(), 1u);
    EXPECT_EQ(ValueText(row), "{...}");
}

// Setting a range looks at the value already in the cell. With 0 to 100, 50 stays and 150 falls
// back to its default of 10; with 0 to 5, 7.5 falls back to 0.5.
TEST_F(SGuiListPropertiesTest, ARangeChecksTheValueAtOnceUnlessMixedOrTakenOver) {
    const ID inside = m_list->AddPropertyInt("a", "A", 50, 10, kUnder);
    const ID outside = m_list->AddPropertyInt("b", "B", 150, 10, kUnder);
    const ID decimal = m_list->AddPropertyFloat("c", "C", 7.5f, 0.5f, kUnder);
    const ID mixed = m_list->AddPropertyInt("d", "D", 150, 10, kUnder);
    const ID owned = m_list->AddPropertyInt("e", "E", 150, 10, kUnder);
    // Marked before the range is set. Afterwards would be too late, as 150 would already have been
    // checked.
    m_list->SetPropertyMixed(mixed);
    m_list->SetRangeInt(inside, 0, 100, 5);
    m_list->SetRangeInt(outside, 0, 100, 5);
    m_list->SetRangeFloat(decimal, 0, 5, 0.5f);
    m_list->SetRangeInt(mixed, 0, 100, 5);
    // The owner was told of the first, second and third value, also of the one in range. The mixed
    // one was passed over.
    EXPECT_EQ(Told(SGuiList::kNotifyValueTyped), 3u);
    // From here on the owner answers 1, which takes the value over: 150 stays although it is out
    // of range.
    m_window.answers[SGuiList::kNotifyValueTyped] = 1;
    m_list->SetRangeInt(owned, 0, 100, 5);
    EXPECT_EQ(ValueText(inside), "50");
    EXPECT_EQ(ValueText(outside), "10");
    EXPECT_EQ(ValueText(decimal), "0.5");
    EXPECT_EQ(ValueText(mixed), "{...}");
    EXPECT_EQ(ValueText(owned), "150");
    // The step of integers is always one; a new range replaces the old one.
    const auto* range = dynamic_cast<SGuiListRangeInt*>(m_list->GetItem(inside)->range.get());
    ASSERT_NE(range, nullptr);
    // The step of 5 given above was not taken, while the default became the text to fall back on.
    EXPECT_EQ(range->step, 1);
    EXPECT_STREQ(range->fallbackText.GetText(), "10");
    // kOpenMinimum stands for no lower bound, so the text names the upper one alone.
    m_list->SetRangeInt(inside, SGuiListRangeInt::kOpenMinimum, 20, 1);
    EXPECT_STREQ(m_list->GetItem(inside)->range->GetRangeText().ToUtf8().GetText(), "\u2264 20");
    // Missing rows change nothing.
    m_list->SetRangeInt(ID(999), 0, 1, 1);
    m_list->SetRangeFloat(SGuiList::kNone, 0, 1, 1);
}

// SetPropertyChoices finds the row by its key and answers with the value that is left after the
// change.
TEST_F(SGuiListPropertiesTest, NewChoicesKeepTheValueOnlyWhenItIsAmongThem) {
    const SStringArray old = Strings({"a", "b"});
    const ID row = m_list->AddPropertyCombo("k", "K", "a", "a", &old, 0, kUnder);
    const SStringArray fresh = Strings({"b", "c"});
    EXPECT_STREQ(m_list->SetPropertyChoices("k", &fresh, "c", 0).GetText(), "c");
    EXPECT_EQ(TextsOf(Value(row).choices), (std::vector<std::string>{"b", "c"}));
    // "z" is not among b and c, so the answer is empty; it does not go back to the default "a".
    EXPECT_STREQ(m_list->SetPropertyChoices("k", &fresh, "z", 0).GetText(), "");
    // Merged: those in both lists are kept.
    const SStringArray more = Strings({"c", "d"});
    // The last argument of 1 merges: {b, c} with {c, d} leaves c.
    EXPECT_STREQ(m_list->SetPropertyChoices("k", &more, "c", 1).GetText(), "c");
    EXPECT_EQ(TextsOf(Value(row).choices), (std::vector<std::string>{"c"}));
    // None: no choices and no value.
    EXPECT_STREQ(m_list->SetPropertyChoices("k", nullptr, "c", 0).GetText(), "");
    EXPECT_EQ(Value(row).choices.GetCount(), 0);
    // An unknown key gives the text back unchanged, as in a list without a value column.
    EXPECT_STREQ(m_list->SetPropertyChoices("missing", &fresh, "given", 0).GetText(), "given");
}

TEST_F(SGuiListPropertiesTest, DefaultsComeBackUnlessTheOwnerRefuses) {
    const ID title = m_list->AddPropertyTitle("T");
    const ID a = m_list->AddPropertyInt("a", "A", 1, 10, kUnder);
    const ID b = m_list->AddPropertyText2("b", "B", "x", "y", 0, kUnder);
    // A property can be a parent as well. The row "c" below it lets the reset of the title prove
    // that it goes deeper than one level.
    const ID c = m_list->AddPropertyInt("c", "C", 3, 30, b);
    EXPECT_TRUE(Value(a).RestoreDefault());
    EXPECT_EQ(ValueText(a), "10");
    // An answer of 1 to this notification refuses the reset. It does not stop SetSubText, which
    // still writes "2".
    m_window.answers[SGuiList::kNotifyValueChanged] = 1;
    m_list->SetSubText(a, "2", SGuiList::kSecond);
    EXPECT_FALSE(Value(a).RestoreDefault());
    EXPECT_EQ(ValueText(a), "2");
    // The refusal has to go, or the subtree would keep its values, and the count must start from
    // zero for the three expected below.
    m_window.answers.clear();
    m_window.notifications.clear();
    // A subtree: every value in it, each told.
    m_list->GetItem(title)->ResetToDefaults();
    EXPECT_EQ(ValueText(a), "10");
    EXPECT_EQ(ValueText(b), "y");
    EXPECT_EQ(ValueText(c), "30");
    EXPECT_EQ(Told(SGuiList::kNotifyValueChanged), 3u);
}

// The owner clears the list from inside the notification, so the rows being walked are gone when
// the reset goes on.
TEST_F(SGuiListPropertiesTest, AnOwnerMayRebuildTheGridWhileToldOfAReset) {
    const ID title = m_list->AddPropertyTitle("T");
    m_list->AddPropertyInt("a", "A", 1, 10, kUnder);
    m_list->AddPropertyInt("b", "B", 2, 20, kUnder);
    // A refused reset on a rebuilt grid leaves the new rows, which take the old
    // IDs, alone, and the walk ends.
    int rebuilds = 0;
    m_window.answers[SGuiList::kNotifyValueChanged] = 1;
    // The rebuilt grid has no "b", which the old walk would have come to next. "a" returns with 7,
    // so a value written by mistake would show as 1 or 10.
    m_window.react = [&](uint32_t code) {
        if (code != SGuiList::kNotifyValueChanged) return;
        rebuilds++;
        m_list->Clear();
        m_list->AddPropertyTitle("T");
        m_list->AddPropertyInt("a", "A", 7, 10, kUnder);
    };
    m_list->GetItem(title)->ResetToDefaults();
    // One rebuild means one notification: the walk did not go on to other rows, old or new.
    EXPECT_EQ(rebuilds, 1);
    // The key of a property is kept in its value cell, hence the second column.
    const ID a = m_list->FindItemByKey("a", SGuiList::kSecond, SGuiList::kRoot, true, true);
    ASSERT_NE(a, SGuiList::kNone);
    EXPECT_EQ(ValueText(a), "7");
    // This reset rebuilds the grid too, so the cell is destroyed while its own method runs. The
    // same ID finds the row made in its place.
    EXPECT_FALSE(Value(a).RestoreDefault());
    EXPECT_EQ(ValueText(a), "7");
    // The callback refers to locals of this test, while the window belongs to the fixture and
    // outlives them.
    m_window.react = nullptr;
}

// Three images meet two tips: the number of images sets the number of parts, and a part without a
// tip has empty text.
TEST_F(SGuiListPropertiesTest, AnIconRowIsAStripOfImagesWithTips) {
    SArray<int> images;
    images.Add(3);
    images.Add(7);
    images.Add(9);
    const SStringArray tips = Strings({"Move", "Scale"});
    const ID row = m_list->AddPropertyIcons(&images, &tips, SGuiList::kRoot);
    const SGuiListItem* item = m_list->GetItem(row);
    EXPECT_EQ(item->flags, SGuiListItem::kFlagGroup | SGuiListItem::kFlagNoSelect);
    const SGuiListSub* strip = item->GetSub(SGuiList::kRoot);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->type, SGuiListSub::kTypeImageStrip);
    EXPECT_EQ(strip->backgroundColor, m_list->backgroundColor);
    // Stops the test here on a wrong count, since the next line reads the third image.
    ASSERT_EQ(strip->GetPartCount(), 3);
    EXPECT_EQ(strip->partImages[2], 9);
    EXPECT_STREQ(strip->GetPartText(1).GetText(), "Scale");
    EXPECT_STREQ(strip->GetPartText(2).GetText(), "");
    // Value also expects that such a row has a value cell at all.
    EXPECT_FALSE(Value(row).IsPropertyValue());
}

} // namespace
