#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "tests/app/DialogPageTest.h"

namespace {

// The page's box sheet, read and edited by key as the grid does.
class DialogSheetTest : public DialogPageTest {
protected:
    void SetUp() override {
        DialogPageTest::SetUp();
        // The key gets two animations, the hero none.
        SJsonArray* anims = m_app->GetProject().FindAsset("O_KEY")->GetArray("anims");
        anims->GetObjAt(0)->SetString("name", "turn");
        anims->GetObjAt(1)->SetString("name", "glow");
        Open();
    }
    ID ValueColumn() const { return page->properties->columns[1]->id; }
    ID FindRow(const char* key) const {
        return page->properties->FindItemByKey(key, ValueColumn(), SGuiList::kRoot,
                                               /*recursive=*/true, /*matchCase=*/false);
    }
    std::string Value(const char* key) const {
        const ID row = FindRow(key);
        return row == SGuiList::kNone ? "no row"
                                      : page->properties->GetSubText(row, ValueColumn()).GetText();
    }
    std::string Choices(const char* key) const {
        const SGuiListSub* cell = page->properties->GetValueCell(FindRow(key));
        return cell ? cell->choices.Join(",").GetText() : "no row";
    }
    // The top-level rows' labels.
    std::string Headings() const {
        std::string text;
        for (const auto& row : page->properties->GetItem(SGuiList::kRoot)->children)
            text += std::string(row->cells.empty() ? "" : row->cells[0]->text.GetText()) + "|";
        return text;
    }
    int64_t Edit(const char* key, const char* value) {
        SGuiListSub* cell = page->properties->GetValueCell(FindRow(key));
        if (!cell) return 1;
        cell->text = value;
        return page->properties->Notify(SGuiList::kNotifyValueChanged,
                                        reinterpret_cast<WPARAM>(cell), 0, nullptr);
    }
    void Select(int id) { view->GetTree().SelectBox(Box(id)); }
};

} // namespace

TEST_F(DialogSheetTest, AChoiceShowsItsHeadingsRowsAndLists) {
    Select(2);
    EXPECT_EQ(Headings(), "Choice|Content|Object|Puzzle|Task|");
    EXPECT_EQ(Value("id"), "2");
    EXPECT_EQ(Value("visible"), "True");
    EXPECT_EQ(Value("mutual"), "3");
    EXPECT_EQ(Value("speaker"), "no row");
    EXPECT_EQ(Value("duration"), "no row");
    EXPECT_EQ(Choices("icon"), ",O_KEY");
    EXPECT_EQ(Choices("look"), ",O_KEY,P_HERO");
    EXPECT_EQ(Choices("dir"), ",LEFT,RIGHT,FRONT,BACK,FL,FR,BL,BR");
    EXPECT_EQ(Choices("anim"), ",glow,turn");
    EXPECT_EQ(Choices("taskRole"), "");
    // All four tags empty: "Tags" is collapsed.
    EXPECT_FALSE(page->properties->GetItem(FindRow("tags"))->expanded);
}

TEST_F(DialogSheetTest, ASentenceShowsItsOwnRows) {
    Select(6);
    EXPECT_EQ(Headings(), "Sentence|Object|Puzzle|Task|");
    EXPECT_EQ(Value("default"), "True");
    EXPECT_EQ(Value("duration"), "3");
    EXPECT_EQ(Value("speaker"), "VOICE-OVER");
    EXPECT_EQ(Value("visible"), "no row");
    EXPECT_EQ(Value("tags:0"), "a");
    EXPECT_TRUE(page->properties->GetItem(FindRow("tags"))->expanded);
    EXPECT_EQ(Choices("speaker"), ",VOICE-OVER,O_KEY,P_HERO");
    // A speaker of no object: the animation row offers nothing.
    EXPECT_EQ(Choices("anim"), "");
}

TEST_F(DialogSheetTest, VisibleAndShowOnSuccessWriteHiddenAndShowIt) {
    Select(4);
    m_app->SetModified(false);
    EXPECT_EQ(Edit("visible", "False"), 0);
    EXPECT_TRUE(Box(4)->GetBool("hidden"));
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_EQ(Edit("visible", "True"), 0);
    EXPECT_FALSE(Box(4)->GetBool("hidden"));
    EXPECT_EQ(Value("visible"), "True");
    EXPECT_EQ(Edit("onSuccess", "PUZZLE"), 0);
    EXPECT_TRUE(Box(4)->GetBool("hidden"));
    EXPECT_EQ(Value("visible"), "False");
    EXPECT_EQ(Edit("onSuccess", ""), 0);
    EXPECT_TRUE(Box(4)->GetBool("hidden"));
}

TEST_F(DialogSheetTest, SpeakersRefillTheAnimationRow) {
    Select(1);
    // The hero has no animations: "wave" is no choice and shows as the default.
    EXPECT_EQ(Choices("anim"), "");
    EXPECT_EQ(Edit("speaker", "O_KEY"), 0);
    EXPECT_STREQ(Box(1)->GetString("speaker").GetText(), "O_KEY");
    EXPECT_STREQ(Box(1)->GetString("anim").GetText(), "");
    EXPECT_EQ(Choices("anim"), ",glow,turn");
    EXPECT_EQ(Value("anim"), "");
    EXPECT_EQ(Edit("anim", "glow"), 0);
    EXPECT_EQ(Edit("speaker", "P_HERO"), 0);
    EXPECT_STREQ(Box(1)->GetString("anim").GetText(), "");
    EXPECT_EQ(Choices("anim"), "");
    // A refused name leaves the box as it was and the grid puts the old text back.
    Box(1)->SetString("anim", "wave");
    EXPECT_NE(Edit("speaker", "not a name"), 0);
    EXPECT_STREQ(Box(1)->GetString("speaker").GetText(), "P_HERO");
    EXPECT_STREQ(Box(1)->GetString("anim").GetText(), "wave");
}

TEST_F(DialogSheetTest, TagThreeOfABoxWithoutTagsKeepsTheRowOpen) {
    Select(7);
    EXPECT_FALSE(page->properties->GetItem(FindRow("tags"))->expanded);
    EXPECT_EQ(Edit("tags:2", "third"), 0);
    EXPECT_STREQ(Box(7)->GetArray("tags")->ToString(0).GetText(), R"(["","","third",""])");
    Select(1);
    Select(7);
    EXPECT_TRUE(page->properties->GetItem(FindRow("tags"))->expanded);
}

TEST_F(DialogSheetTest, WithoutAMainBoxTheSheetEditsTheDialogsTags) {
    SJsonObj* dialog = m_app->GetProject().FindAsset("D_TALK")->GetObj("dialog");
    dialog->RemoveAt(dialog->FindKey("tags"));
    Open();
    view->GetTree().ClearSelection();
    EXPECT_EQ(Headings(), "Dialog|");
    ASSERT_GE(dialog->FindKey("tags"), 0);
    EXPECT_EQ(dialog->GetArray("tags")->GetCount(), 0);
    EXPECT_EQ(Edit("tags:1", "two"), 0);
    EXPECT_STREQ(dialog->GetArray("tags")->ToString(0).GetText(), R"(["","two","",""])");
    EXPECT_EQ(Edit("default", "True"), 1);
}

TEST_F(DialogSheetTest, AnEditChangesOnlyTheMainBoxOfASelection) {
    Select(3);
    view->GetTree().ToggleSelect(Box(4));
    SJsonObj* main = view->GetMainBox();
    ASSERT_NE(main, nullptr);
    SJsonObj* other = main == Box(3) ? Box(4) : Box(3);
    EXPECT_EQ(Edit("goto", "5"), 0);
    EXPECT_EQ(main->GetInt("goto"), 5);
    EXPECT_NE(other->GetInt("goto"), 5);
}

TEST_F(DialogSheetTest, EditsAreSavedWithTheProject) {
    Select(5);
    EXPECT_EQ(Edit("duration", "99999999999"), 0);
    EXPECT_EQ(Edit("taskName", "open \"door\""), 0);
    ASSERT_TRUE(m_app->SaveProject());
    const SJsonObj dialog = SavedDialog();
    const SJsonObj* saved = FindIn(*const_cast<SJsonObj&>(dialog).GetObj("sentence"), 5);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetInt("duration"), 2147483647);
    EXPECT_STREQ(saved->GetString("taskName").GetText(), "open \"door\"");
}
