/*
 * Tests the instruction sheet inside a built editor, with a separate block view as the place its
 * result goes. A test hands the sheet an edit record through Show, presses buttons or picks
 * functions as a user would, and reads the sheet's workingCopy before OK, or the block and the
 * view after it. The sheet gets the record by pointer, so m_edit lives in the fixture and outlasts
 * the call that fills it. Because Show calls OnShow directly, the tests using it close the sheet
 * themselves with OnClosed.
 */
#include "editors/script/PSheetInstruction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editors/script/PGuiVisual.h"
#include "graphics/Pictures.h"
#include "graphics/SSurface.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/GUIWM.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"
#include "tests/app/AppTest.h"

namespace {

// These counts are compared exactly: adding or removing a function, a top category or a child of
// "Play" has to be matched here.
constexpr int kFunctionCount = 285;
constexpr int kCategoryCount = 21;
constexpr int kPlayChildren = 7;

// The editor with the process's interpreter, whose help texts the sheet fills.
class InstructionSheetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_interpreter = std::make_unique<PInterpreter>();
        // The global has to point at the interpreter before Build, because the help texts are
        // expected to be filled as soon as the editor stands.
        Interpreter = m_interpreter.get();
        ASSERT_TRUE(Build());
        m_sheet = dynamic_cast<PSheetInstruction*>(m_app->GetSheet(PApp::kSheetInstruction));
        ASSERT_NE(m_sheet, nullptr);
        ASSERT_NE(m_sheet->categoryList, nullptr);
        ASSERT_NE(m_sheet->functionList, nullptr);
        m_view = std::make_unique<PGuiVisual>();
        // A fixed 7 units per character keeps widths independent of fonts: "set ambient", 11
        // characters, measures 77. The flag makes no difference.
        m_view->SetTextMeasurer([](const SString& text, bool) { return 7 * text.GetLength(); });
    }
    void TearDown() override {
        // The order matters: the view goes first, then the application, and only then is the
        // global cleared and the interpreter freed, so neither is torn down after the interpreter
        // they were set up with.
        m_view.reset();
        AppTest::TearDown();
        Interpreter = nullptr;
        m_interpreter.reset();
    }
    // Reads the format of each row's root sub, which holds the function's own name such as
    // "set_ambient". GetSubText gives the displayed text instead, where the underscore is a blank.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        const SArray<ID> rows = m_sheet->functionList->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++)
            keys.push_back(
                m_sheet->functionList->GetItem(rows[i])->GetSub(SGuiList::kRoot)->format.GetText());
        return keys;
    }
    // Looks only at the rows now listed, so a function hidden by a category or search gives kNone.
    ID RowOf(const char* key) const {
        const SArray<ID> rows = m_sheet->functionList->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++)
            if (m_sheet->functionList->GetItem(rows[i])
                    ->GetSub(SGuiList::kRoot)
                    ->format.Equals(key))
                return rows[i];
        return SGuiList::kNone;
    }
    // Runs the search by a direct call, so the list is already filtered when this returns.
    void Search(const char* text) {
        m_sheet->searchField->SetText(text);
        m_sheet->ApplySearch();
    }
    // A new block is handed over in the record, as the block view does.
    void Show(PVisualInstruction* block, bool insert, bool keywords = true) {
        // Assigning the whole record also drops a new block still owned from an earlier showing.
        m_edit = {m_view.get(), block, insert, -1, keywords, nullptr};
        // Only an inserted block becomes the record's property. An edited one stays with the test,
        // often on its stack, and must not be deleted through the record.
        if (insert) m_edit.created.reset(block);
        XPARAM x;
        x.item[0] = &m_edit;
        m_sheet->OnShow(0, 0, &x);
    }
    // The notification is what lets the sheet react; without it only the button's look would
    // change.
    void Press(SGuiButton* button, bool down) { button->SetChecked(down, /*notify=*/true); }
    SGuiButton* KeywordButton(uint32_t id) const { return dynamic_cast<SGuiButton*>(Control(id)); }
    // Gives null for an unknown name rather than indexing with a negative number. The pointer is
    // the interpreter's own entry, so it can be compared with a block's function by address.
    const PFunctionInfo* Function(const char* name) const {
        const int index = m_interpreter->FindFunction(name);
        return index >= 0 ? &m_interpreter->GetFunction(index) : nullptr;
    }

    std::unique_ptr<PInterpreter> m_interpreter;
    PSheetInstruction* m_sheet = nullptr;
    std::unique_ptr<PGuiVisual> m_view;
    INSTRUCTION_EDIT m_edit;
};

} // namespace

TEST_F(InstructionSheetTest, TheCatalogueStartsWithEveryFunctionThenTheCategories) {
    SArray<ID> top;
    m_sheet->categoryList->GetChildren(&top, SGuiList::kRoot, /*recursive=*/false);
    // The row for all functions comes on top of the 21 categories, which makes 22.
    ASSERT_EQ(top.GetCount(), 1 + kCategoryCount);
    EXPECT_STREQ(m_sheet->categoryList->GetSubText(top[0], SGuiList::kRoot).GetText(),
                 PSheetInstruction::kAllFunctions);
    EXPECT_EQ(m_sheet->categoryList->currentRow, top[0]);
    const std::vector<std::string> keys = Keys();
    ASSERT_EQ(int(keys.size()), kFunctionCount);
    // Strictly less means both sorted and free of duplicates.
    for (size_t i = 1; i < keys.size(); i++)
        EXPECT_LT(keys[i - 1], keys[i]);
    EXPECT_FALSE(m_interpreter->GetHelp("set_ambient").IsEmpty());

    const ID play = m_sheet->categoryList->FindItemByText("Play", SGuiList::kRoot, SGuiList::kRoot,
                                                          /*recursive=*/true, /*matchCase=*/true);
    ASSERT_NE(play, SGuiList::kNone);
    SArray<ID> children;
    m_sheet->categoryList->GetChildren(&children, play, /*recursive=*/false);
    ASSERT_EQ(children.GetCount(), kPlayChildren);
    // A parent category must list what its children list, one after another in their order, so the
    // expected rows are gathered child by child first.
    std::vector<std::string> joined;
    for (int i = 0; i < children.GetCount(); i++) {
        m_sheet->ShowCategory(children[i]);
        for (const std::string& key : Keys())
            joined.push_back(key);
    }
    m_sheet->ShowCategory(play);
    EXPECT_EQ(Keys(), joined);
    // Two empty lists would also compare equal, so this makes sure something was compared.
    EXPECT_FALSE(joined.empty());
}

TEST_F(InstructionSheetTest, SearchFindsFunctionsInAnyCaseAndShowsBlanks) {
    // The text sits inside "set_ambient", not at its start, so a hit also shows that the search
    // matches in the middle of a name.
    for (const char* text : {"amb", "AMB", "Amb"}) {
        SCOPED_TRACE(text);
        Search(text);
        const ID row = RowOf("set_ambient");
        ASSERT_NE(row, SGuiList::kNone);
        const SString shown = m_sheet->functionList->GetSubText(row, SGuiList::kRoot);
        EXPECT_GE(shown.Find("set ambient"), 0) << shown.GetText();
        EXPECT_TRUE(m_sheet->clearButton->enabled);
    }
    // Clicking clear is played as its notification. The full list has to return, and the button
    // goes dead as there is nothing more to clear.
    m_sheet->OnNotify(m_sheet->clearButton, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    EXPECT_EQ(int(Keys().size()), kFunctionCount);
    EXPECT_FALSE(m_sheet->clearButton->enabled);
}

TEST_F(InstructionSheetTest, TypeAheadWorksOnlyUnderAllFunctions) {
    // The key arrives as a capital letter while the names are in lower case, so the match has to
    // ignore case.
    m_sheet->OnNotify(m_sheet->functionList, kNotifyKeyDown, 'S', 0, nullptr);
    const ID selected = m_sheet->functionList->currentRow;
    ASSERT_NE(selected, SGuiList::kNone);
    const std::string key =
        m_sheet->functionList->GetItem(selected)->GetSub(SGuiList::kRoot)->format.GetText();
    EXPECT_EQ(key[0], 's');
    // Walks the rows above the selected one: none may start with 's', which proves the first match
    // was taken.
    for (const std::string& earlier : Keys()) {
        if (earlier == key) break;
        EXPECT_NE(earlier[0], 's') << earlier;
    }
    SArray<ID> top;
    m_sheet->categoryList->GetChildren(&top, SGuiList::kRoot, /*recursive=*/false);
    // Row 0 is the one for all functions, so row 1 is the first real category. It is selected with
    // notification so that the sheet switches to it.
    m_sheet->categoryList->SelectItem(top[1], /*show=*/true, /*user=*/false, /*notify=*/true);
    // Clears the selection silently, so that a jump caused by the next key would show as a changed
    // row.
    m_sheet->functionList->SelectItem(SGuiList::kNone, false, false, false);
    const ID before = m_sheet->functionList->currentRow;
    m_sheet->OnNotify(m_sheet->functionList, kNotifyKeyDown, 'A', 0, nullptr);
    EXPECT_EQ(m_sheet->functionList->currentRow, before);
}

TEST_F(InstructionSheetTest, KeywordButtonsAndNotMakeTheKeywordCode) {
    struct CASE {
        uint32_t button;
        bool withNot;
        bool commentMode;
        int code;
    };
    // Not adds one to the code of the three conditions: if 6 to 7, else-if 3 to 4, while 9 to 10.
    // Else stays 2 even with Not pressed, and comment mode gives -1, no keyword at all.
    const CASE cases[] = {
        {PSheetInstruction::kIfId, false, false, 6},
        {PSheetInstruction::kIfId, true, false, 7},
        {PSheetInstruction::kElseIfId, false, false, 3},
        {PSheetInstruction::kElseIfId, true, false, 4},
        {PSheetInstruction::kWhileId, false, false, 9},
        {PSheetInstruction::kWhileId, true, false, 10},
        {PSheetInstruction::kElseId, true, false, 2},
        {PSheetInstruction::kEndId, false, false, 5},
        {PSheetInstruction::kBreakId, false, false, 0},
        {PSheetInstruction::kContinueId, false, false, 1},
        {PSheetInstruction::kReturnId, false, false, 8},
        {PSheetInstruction::kIfId, true, true, -1},
    };
    for (const CASE& each : cases) {
        SCOPED_TRACE(testing::Message()
                     << each.button << " not " << each.withNot << " comment " << each.commentMode);
        // Each case starts from a fresh block, so no keyword carries over from the case before.
        PVisualInstruction block;
        Show(&block, /*insert=*/false);
        Press(KeywordButton(each.button), true);
        // Comment mode comes after the keyword and before Not: the last case shows that it drops
        // the keyword and that Not does not bring it back.
        if (each.commentMode) Press(m_sheet->commentButton, true);
        if (each.withNot) Press(m_sheet->notButton, true);
        EXPECT_EQ(m_sheet->workingCopy.keyword, each.code);
        m_sheet->OnClosed();
    }
}

// The way back from code to buttons: a stored 7 must put both If and Not down, and merely opening
// the sheet must leave the code at 7.
TEST_F(InstructionSheetTest, NegatedKeywordsOpenWithNotDown) {
    struct CASE {
        int stored;
        uint32_t button;
    };
    for (const CASE& each :
         {CASE{7, PSheetInstruction::kIfId}, CASE{4, PSheetInstruction::kElseIfId},
          CASE{10, PSheetInstruction::kWhileId}}) {
        SCOPED_TRACE(each.stored);
        PVisualInstruction block;
        block.keyword = each.stored;
        Show(&block, /*insert=*/false);
        EXPECT_TRUE(m_sheet->notButton->checked);
        EXPECT_TRUE(KeywordButton(each.button)->checked);
        EXPECT_EQ(m_sheet->workingCopy.keyword, each.stored);
        m_sheet->OnClosed();
        // The same block is shown again with keywords switched off in the record.
        Show(&block, /*insert=*/false, /*keywords=*/false);
        EXPECT_FALSE(m_sheet->notButton->checked);
        EXPECT_EQ(m_sheet->workingCopy.keyword, -1) << "opened without keywords, it loses its own";
        m_sheet->OnClosed();
    }
}

TEST_F(InstructionSheetTest, ARefusedOkLeavesTheTargetAsItWas) {
    PVisualInstruction block;
    block.keyword = 6;
    Show(&block, /*insert=*/false);
    // Releasing the only keyword leaves neither keyword nor function, so OK has to refuse while
    // the block keeps its 6.
    Press(KeywordButton(PSheetInstruction::kIfId), false);
    EXPECT_FALSE(m_sheet->OnOk(PShell::kSheetOkId)) << "nothing left to keep";
    EXPECT_EQ(block.keyword, 6);
    Search("amb");
    // The choice goes into the working copy only; cancelling must leave the block's function null.
    m_sheet->ChooseFunction(RowOf("set_ambient"));
    EXPECT_TRUE(m_sheet->OnCancel(PShell::kSheetCancelId));
    m_sheet->OnClosed();
    EXPECT_EQ(block.keyword, 6);
    EXPECT_EQ(block.function, nullptr);
}

TEST_F(InstructionSheetTest, ANewBlockIsInsertedOnceAfterARefusedOk) {
    // The raw pointer passes ownership to Show, which stores it in the record at once.
    Show(std::make_unique<PVisualInstruction>().release(), /*insert=*/true);
    // An empty block is refused, and the refusal must not use up the new block: the second OK
    // below still inserts it.
    EXPECT_FALSE(m_sheet->OnOk(PShell::kSheetOkId));
    EXPECT_TRUE(m_view->GetBlocks().empty());
    Search("amb");
    m_sheet->ChooseFunction(RowOf("set_ambient"));
    EXPECT_TRUE(m_sheet->OnOk(PShell::kSheetOkId));
    m_sheet->OnClosed();
    ASSERT_EQ(m_view->GetBlocks().size(), 1u);
    EXPECT_EQ(m_view->GetBlocks()[0]->function, Function("set_ambient"));
    // Choosing and inserting count as a single undo step, with nothing added by the refused
    // attempt.
    EXPECT_EQ(m_view->GetUndoCount(), 1);

    Show(std::make_unique<PVisualInstruction>().release(), /*insert=*/true);
    m_sheet->OnClosed();
    EXPECT_EQ(m_view->GetBlocks().size(), 1u) << "a new block given up is dropped";
}

TEST_F(InstructionSheetTest, AnEditInThePreviewReachesTheInsertedBlock) {
    Show(std::make_unique<PVisualInstruction>().release(), /*insert=*/true);
    Search("amb");
    m_sheet->ChooseFunction(RowOf("set_ambient"));
    // The preview holds its own block, separate from the working copy, so the index 0 used below
    // is valid only after this check.
    ASSERT_EQ(m_sheet->preview->GetBlocks().size(), 1u);
    // What a parameter edit in the preview does to its block, then reports.
    m_sheet->preview->GetBlocks()[0]->SetParamText(0, "\"A_RAIN\"");
    // The sheet takes over the preview's parameters on this notification, and OK then carries them
    // from the working copy to the inserted block.
    m_sheet->preview->Notify(PGuiVisual::kNotifyBlocksChanged, 0, 0, nullptr);
    ASSERT_FALSE(m_sheet->workingCopy.params.empty());
    EXPECT_STREQ(m_sheet->workingCopy.params[0].text.c_str(), "\"A_RAIN\"");
    EXPECT_TRUE(m_sheet->OnOk(PShell::kSheetOkId));
    m_sheet->OnClosed();
    ASSERT_EQ(m_view->GetBlocks().size(), 1u);
    ASSERT_FALSE(m_view->GetBlocks()[0]->params.empty());
    EXPECT_STREQ(m_view->GetBlocks()[0]->params[0].text.c_str(), "\"A_RAIN\"");
}

TEST_F(InstructionSheetTest, TheTitleNamesTheSheet) {
    const SString title = m_sheet->GetTitle();
    // The mark \x95 is one byte: 18 for the first two words, 3 for the mark with its blanks and 11
    // for the last word make 32. A multi-byte encoding of it would be longer.
    EXPECT_EQ(title.GetLength(), 32);
    EXPECT_STREQ(title.GetText(), "ASSISTED SCRIPTING \x95 INSTRUCTION");
}

// The two mode buttons carry no caption: without their pictures they show blank.
TEST_F(InstructionSheetTest, TheModeAndClearButtonsShowTheirPictures) {
    const std::pair<const char*, SGuiButton*> buttons[] = {{"comment", m_sheet->commentButton},
                                                           {"script", m_sheet->scriptButton},
                                                           {"clear", m_sheet->clearButton}};
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->image, nullptr);
        EXPECT_EQ(button->image->width, 16);
        EXPECT_EQ(button->image->height, 16);
    }
}

TEST_F(InstructionSheetTest, TheSheetShowsTheButtonsAndTheCatalogue) {
    PVisualInstruction block;
    block.keyword = 6;
    block.function = Function("set_ambient");
    // Filled by hand because this test goes through the application's ShowSheet, which also sets
    // the caption and the stack, instead of calling OnShow alone.
    m_edit = {m_view.get(), &block, false, -1, true, nullptr};
    XPARAM x;
    x.item[0] = &m_edit;
    m_app->ShowSheet(PApp::kSheetInstruction, 0, 0, &x);
    EXPECT_EQ(StackIndex(PApp::kSheetStackCell), PApp::kSheetInstruction);
    EXPECT_STREQ(TextOf(PApp::kSheetCaptionId).GetText(), m_sheet->GetTitle().GetText());
    // A block that carries a function opens in script mode, with that function's prototype shown.
    EXPECT_TRUE(m_sheet->scriptButton->checked);
    EXPECT_FALSE(TextOf(PSheetInstruction::kPrototypeId).IsEmpty());
    // The frame has to be painted before its pixels are read back for the saved picture.
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "editor-instruction-sheet");
    // The sheet is closed while the block is still alive, since the record points to this local
    // variable.
    EXPECT_TRUE(m_app->CancelSheet());
    EXPECT_EQ(block.keyword, 6);
}
