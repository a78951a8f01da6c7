/*
 * Drives the layout designer with clicks, keys, commands, property edits and clipboard text, and
 * checks what becomes of the layout. A test starts from a new layout with one empty root cell.
 * Commands and pastes act on the selected cell, so a test selects one first, and adding a cell or
 * page moves the selection to the new one. Results are read from several sides that have to agree:
 * the cells under Root(), the tree panel's rows from Tree(), the property rows from Properties()
 * and the designed window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/designer/EditorTest.h"

namespace {

using Rows = std::vector<std::string>;

class SGuiEditorTest : public EditorTest {
protected:
    // The selected cell split into columns of empty cells, the first selected.
    void SplitRoot(int kind, int count) {
        ClickCell(Root());
        for (int i = 0; i < count; i++)
            ASSERT_NE(m_editor->AddCell(kind, /*inside=*/i == 0 || Selected() == Root()), nullptr);
    }
};

TEST_F(SGuiEditorTest, NewShowsAnEmptyRootAndTheWindowRows) {
    EXPECT_TRUE(m_editor->open);
    EXPECT_EQ(Tree(), Rows{"None"});
    // 0x3F has its six lowest bits set, which matches the six styles that read True below, BORDER
    // to RESIZE; TOOL, TOPMOST and TRAY read False.
    EXPECT_EQ(Designed().style, 0x3Fu);
    EXPECT_STREQ(Designed().caption.GetText(), "Window");
    EXPECT_EQ(Properties(),
              (Rows{"[Size]", "Width=0", "Height=0", "Min Width=0", "Min Height=0", "Max Width=0",
                    "Max Height=0", "[Styles]", "BORDER=True", "CAPTION=True", "MINIMIZE=True",
                    "MAXIMIZE=True", "CLOSE=True", "RESIZE=True", "TOOL=False", "TOPMOST=False",
                    "TRAY=False", "[General]", "Caption=Window"}));
    // The designer's own cell holds the three panels, the preview between them.
    const SGuiCell* own = m_editor->cell;
    // Asserted rather than expected, because the lines below dereference all three children.
    ASSERT_EQ(own->GetChildCount(), 3);
    EXPECT_EQ(own->GetChild(0)->control.get(), m_editor->treePanel);
    EXPECT_EQ(own->GetChild(1)->control.get(), m_editor->previewPanel);
    EXPECT_EQ(own->GetChild(2)->control.get(), m_editor->propertyPanel);
    EXPECT_EQ(own->GetChild(1)->rect.x, kPreviewLeft);
    // The designed window fills the preview.
    EXPECT_EQ(Designed().designWidth, own->GetChild(1)->rect.w);
    // The root cell is 8 pixels narrower than its window. That leaves a frame that belongs to no
    // cell, and the next test clicks in it.
    EXPECT_EQ(Root()->rect.w, Designed().designWidth - 8);
}

TEST_F(SGuiEditorTest, AClickOnThePreviewSelectsACellAndEscapeTheWindow) {
    ClickCell(Root());
    EXPECT_EQ(Selected(), Root());
    EXPECT_EQ(m_editor->treePanel->currentRow, TreeRowOf(Root()));
    // The click has to leave the keyboard focus on the editor, or the Escape sent below would not
    // reach it.
    EXPECT_TRUE(m_editor->HasFocus());
    // The root has no parent: no "Cell" group, and an empty cell shows nothing else.
    EXPECT_EQ(Properties(), Rows{});
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(m_editor->treePanel->currentRow, SGuiList::kNone);
    // With no cell selected the property list goes back to the window's own rows, so Caption can
    // be read again.
    EXPECT_EQ(Value("Caption"), "Window");
    // A click on the frame is on no cell.
    ClickCell(Root());
    Click(kPreviewLeft + 1, 1);
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(SGuiEditorTest, AddColumnInsideAControlCellKeepsTheControlInTheNewChild) {
    ClickCell(Root());
    SGuiBase* button = m_editor->AddControl(kTypeButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->id, 32u);
    EXPECT_EQ(Tree(), Rows{"Untitled\tButton"});
    // A cell holds either a control or child cells. The root therefore becomes a columns cell and
    // its button moves down into the first child; comparing the pointer shows that it is the same
    // object and not a copy.
    m_editor->RunCommand(SGuiEditor::kCommandAddColumnInside);
    ASSERT_EQ(Root()->kind, SGuiCell::kColumns);
    ASSERT_EQ(Root()->GetChildCount(), 1);
    EXPECT_EQ(Root()->GetChild(0)->control.get(), button);
    EXPECT_EQ(Selected(), Root()->GetChild(0));
    // "Add Col" beside it adds an empty column after it.
    m_editor->RunCommand(SGuiEditor::kCommandAddColumn);
    ASSERT_EQ(Root()->GetChildCount(), 2);
    EXPECT_EQ(Root()->GetChild(1)->kind, SGuiCell::kEmpty);
    EXPECT_EQ(Selected(), Root()->GetChild(1));
    EXPECT_EQ(Tree(), (Rows{"Cols", "  Untitled\tButton", "  None"}));
}

TEST_F(SGuiEditorTest, AddColumnIsEnabledBesideAnOnlyChildOrInColumns) {
    // A rows cell of one child: the column turns it into columns.
    ClickCell(Root());
    // The new child is selected now, so the next command adds beside it and not inside the root.
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/true);
    EXPECT_TRUE(m_editor->IsCommandEnabled(SGuiEditor::kCommandAddColumn));
    m_editor->RunCommand(SGuiEditor::kCommandAddColumn);
    EXPECT_EQ(Root()->kind, SGuiCell::kColumns);
    EXPECT_EQ(Root()->GetChildCount(), 2);
    // Two rows: no column beside them, but rows.
    m_editor->New();
    ClickCell(Root());
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/true);
    // With inside=false the cell goes next to the selected child, which gives the root two rows.
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/false);
    EXPECT_FALSE(m_editor->IsCommandEnabled(SGuiEditor::kCommandAddColumn));
    EXPECT_TRUE(m_editor->IsCommandEnabled(SGuiEditor::kCommandAddRow));
    // Running a command while it is disabled has to do nothing: the count stays at 2.
    m_editor->RunCommand(SGuiEditor::kCommandAddColumn);
    EXPECT_EQ(Root()->GetChildCount(), 2);
    // The root has no parent, and a page has a pages parent.
    ClickCell(Root()->GetChild(0));
    Key(SDLK_ESCAPE);
    m_editor->SelectCell(Root());
    EXPECT_FALSE(m_editor->IsCommandEnabled(SGuiEditor::kCommandAddRow));
    EXPECT_TRUE(m_editor->IsCommandEnabled(SGuiEditor::kCommandAddRowInside));
    // AddPage turns this selected row into a pages cell and selects the new page in it, so the two
    // checks below are about a cell whose parent holds pages.
    m_editor->SelectCell(Root()->GetChild(0));
    SGuiCell* page = m_editor->AddPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(m_editor->IsCommandEnabled(SGuiEditor::kCommandAddRow));
    EXPECT_FALSE(m_editor->IsCommandEnabled(SGuiEditor::kCommandAddColumn));
}

TEST_F(SGuiEditorTest, BackspaceOnAColumnsCellLeavesItEmptyAndSelected) {
    ClickCell(Root());
    m_editor->AddCell(SGuiCell::kColumns, /*inside=*/true);
    m_editor->AddControl(kTypeButton);
    m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
    m_editor->SelectCell(Root());
    // Remove Control is off here because a columns cell has no control of its own. Backspace still
    // clears the cell, along with both columns and the button in the first.
    EXPECT_FALSE(m_editor->IsCommandEnabled(SGuiEditor::kCommandRemoveControl));
    m_editor->SetFocus();
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(Root()->kind, SGuiCell::kEmpty);
    EXPECT_EQ(Root()->GetChildCount(), 0);
    EXPECT_EQ(Selected(), Root());
    EXPECT_EQ(Tree(), Rows{"None"});
}

TEST_F(SGuiEditorTest, RemovingTheLastOfThreePagesShowsTheNewLast) {
    ClickCell(Root());
    for (int i = 0; i < 3; i++) {
        // AddPage leaves the new page selected. Without going back to the root, the next page
        // would be made inside that page instead of beside it.
        m_editor->SelectCell(Root());
        ASSERT_NE(m_editor->AddPage(), nullptr);
    }
    m_editor->SelectCell(Root());
    // Page numbers start at 0, so this shows the third page, the one deleted below.
    m_editor->SelectPage(2);
    EXPECT_EQ(Root()->currentPage, 2);
    EXPECT_EQ(Tree(), (Rows{"Page", "  None", "  None", "  None"}));
    m_editor->SelectCell(Root()->GetChild(2));
    m_editor->SetFocus();
    // Delete takes the page cell itself away and clears the selection, where Backspace keeps the
    // cell and its selection. Index 2 is past the end once two pages are left, so the current page
    // drops to 1.
    Key(SDLK_DELETE);
    EXPECT_EQ(Root()->GetChildCount(), 2);
    EXPECT_EQ(Root()->currentPage, 1);
    EXPECT_EQ(Selected(), nullptr);
    // The page shown is laid out and on the preview.
    EXPECT_EQ(Designed().leafCells.GetCount(), 1);
    // Only the shown page is among the leaf cells; the other remaining page is not laid out.
    EXPECT_EQ(Designed().leafCells[0], Root()->GetChild(1));
}

TEST_F(SGuiEditorTest, APastedControlTakesTheFirstFreeId) {
    TwoButtonsAndAnEmptyColumn();
    EXPECT_EQ(Root()->GetChild(0)->control->id, 32u);
    EXPECT_EQ(Root()->GetChild(1)->control->id, 33u);
    // The id 40 in the text is not kept, although no control uses it. Ids are given from 32 up,
    // and with 32 and 33 taken the pasted control gets 34.
    Offer("UTF8_STRING", R"({"type":4346958,"id":40,"caption":"Pasted"})");
    m_editor->SetFocus();
    Key(SDLK_v, {SDLK_LCTRL});
    SGuiBase* pasted = Root()->GetChild(2)->control.get();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->id, 34u);
    // The new id has to be in the JSON description as well as in the control, since Copy puts the
    // description on the clipboard.
    EXPECT_EQ(pasted->description->GetInt("id"), 34);
    EXPECT_STREQ(pasted->text.GetText(), "Pasted");
    EXPECT_EQ(Selected(), Root()->GetChild(2));
    // The tree labels a control by its name and not by its caption, so the pasted button reads
    // Untitled although its text is "Pasted".
    EXPECT_EQ(Tree(),
              (Rows{"Cols", "  Untitled\tButton", "  Untitled\tButton", "  Untitled\tButton"}));
}

TEST_F(SGuiEditorTest, CopyAndCutPutTheDescriptionOnTheClipboard) {
    ClickCell(Root());
    m_editor->AddControl(kTypeButton);
    m_editor->SetFocus();
    Key(SDLK_c, {SDLK_LCTRL});
    // Compared as raw text, so the order of the members and the absence of spaces matter too.
    EXPECT_EQ(Content(), R"({"type":4346958,"id":32,"caption":"Button","align":17,"imageMode":8})");
    EXPECT_EQ(Root()->kind, SGuiCell::kControl);
    // Overwrites what Copy left, so that the text found after Cut can only come from Cut.
    Offer("UTF8_STRING", "");
    Key(SDLK_x, {SDLK_LCTRL});
    EXPECT_EQ(Content(), R"({"type":4346958,"id":32,"caption":"Button","align":17,"imageMode":8})");
    // Cut empties the cell but keeps it selected, so the paste below lands in the same place.
    EXPECT_EQ(Root()->kind, SGuiCell::kEmpty);
    EXPECT_EQ(Selected(), Root());
    // Pasted back, it is the same control again.
    Key(SDLK_v, {SDLK_LCTRL});
    ASSERT_NE(Root()->control, nullptr);
    EXPECT_STREQ(Root()->control->text.GetText(), "Button");
}

TEST_F(SGuiEditorTest, ClipboardTextThatIsNoControlChangesNothing) {
    ClickCell(Root());
    m_editor->AddCell(SGuiCell::kColumns, /*inside=*/true);
    SGuiBase* button = m_editor->AddControl(kTypeButton);
    std::string deep;
    // Opens 600 nested objects and closes none, which tries the parser with depth and with a text
    // that breaks off.
    for (int i = 0; i < 600; i++)
        deep += R"({"a":)";
    // Several cases differ from a good text in one point only: a leading blank, an array around
    // the object, a missing closing brace, an unknown type or no type at all.
    const char* cases[] = {
        "",
        "not json",
        " {\"type\":4346958}",
        "[{\"type\":4346958}]",
        "{\"type\":4346958,",
        deep.c_str(),
        "{\"type\":1234567}",
        "{\"type\":4539476}", // a designer inside the preview
        "{\"id\":40}",
    };
    m_editor->SetFocus();
    for (const char* text : cases) {
        // Adds the text to any failure message in this pass, as the checks are the same for every
        // case.
        SCOPED_TRACE(text);
        Offer("UTF8_STRING", text);
        Key(SDLK_v, {SDLK_LCTRL});
        // The selected cell already holds the button, and a paste that succeeds replaces it. The
        // pointer would show an exchange for an equal button, which the tree rows could not.
        EXPECT_EQ(Root()->GetChild(0)->control.get(), button);
        EXPECT_EQ(Tree(), (Rows{"Cols", "  Untitled\tButton"}));
    }
    // Members of the wrong kind read as 0 or empty.
    Offer("UTF8_STRING", R"({"type":4346958,"id":"x","caption":7,"name":[1],"align":"17"})");
    Key(SDLK_v, {SDLK_LCTRL});
    SGuiBase* pasted = Root()->GetChild(0)->control.get();
    ASSERT_NE(pasted, button);
    // The replaced button had id 32, so that is the first free one again; the "x" in the text
    // plays no part.
    EXPECT_EQ(pasted->id, 32u);
    EXPECT_TRUE(pasted->text.IsEmpty());
    EXPECT_TRUE(pasted->name.IsEmpty());
    // The string "17" is not converted to a number: it reads as 0.
    EXPECT_EQ(pasted->alignment, 0u);
}

TEST_F(SGuiEditorTest, TextsWithQuotesBreaksAndBackslashesComeBackUnchanged) {
    ClickCell(Root());
    m_editor->AddControl(kTypeButton);
    // The caption ends in a backslash, which would escape the closing quote if it were written to
    // the JSON as it is.
    const std::string caption = "say \"hi\"\r\nC:\\path\\";
    // Holds a real tab, and also a backslash followed by the letter n, which must not come back as
    // a line break.
    const std::string tip = "tab\there \\n \"";
    Commit("Caption", caption);
    Commit("Tip", tip);
    Commit("Name", "quoted_name");
    SJsonObj saved;
    ASSERT_TRUE(saved.Parse(SavedText().c_str(), nullptr));
    // The root cell's control is saved as the "ctrl" object inside "root".
    SJsonObj* ctrl = saved.GetObj("root")->GetObj("ctrl");
    EXPECT_EQ(ctrl->GetString("caption").GetText(), caption);
    EXPECT_EQ(ctrl->GetString("tip").GetText(), tip);
    // Pasted from a copy, the texts are the same again.
    m_editor->SetFocus();
    Key(SDLK_c, {SDLK_LCTRL});
    // The button is still selected, so its own copy replaces it, and the texts have gone through
    // writing and parsing once more.
    Key(SDLK_v, {SDLK_LCTRL});
    ASSERT_NE(Root()->control, nullptr);
    EXPECT_EQ(Root()->control->description->GetString("caption").GetText(), caption);
    EXPECT_EQ(Root()->control->description->GetString("tip").GetText(), tip);
}

TEST_F(SGuiEditorTest, TestDialogBuildsAWindowOfTheLayout) {
    ClickCell(Root());
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/true);
    m_editor->AddControl(kTypeButton);
    Commit("Name", "okButton");
    // Drops the selection, so that Width and Height below are set on the window and not on the
    // button.
    Key(SDLK_ESCAPE);
    Commit("Width", "300");
    Commit("Height", "200");
    m_editor->RunCommand(SGuiEditor::kCommandTestDialog);
    ASSERT_NE(m_editor->testWindow, nullptr);
    SGui& test = *m_editor->testWindow;
    EXPECT_TRUE(test.shown);
    // The designed width and height become the client size of the test window, without its frame.
    EXPECT_EQ(test.GetClientSize(), (VEC2{300, 200}));
    EXPECT_EQ(test.style, 0x3Fu);
    EXPECT_STREQ(test.caption.GetText(), "Window");
    ASSERT_EQ(test.rootCell.kind, SGuiCell::kRows);
    ASSERT_NE(test.rootCell.GetChild(0)->control, nullptr);
    EXPECT_STREQ(test.rootCell.GetChild(0)->control->name.GetText(), "okButton");
    // Closing it on screen hides it; the next one replaces it.
    platform::PostMessage(test.handle, WM_CLOSE, 0, 0);
    DispatchWaiting();
    EXPECT_FALSE(test.shown);
    // The handle is still there, so closing only hid the window and did not destroy it.
    EXPECT_NE(test.handle, nullptr);
    // From here the window is read through testWindow again, because the reference taken above may
    // belong to the one replaced by this call.
    m_editor->TestDialog();
    EXPECT_TRUE(m_editor->testWindow->shown);
    // Closed, the designer makes none.
    m_editor->CloseLayout();
    m_editor->TestDialog();
    // This is still the window of the call before: closing the layout does not hide it.
    EXPECT_TRUE(m_editor->testWindow->shown);
}

TEST_F(SGuiEditorTest, CloseLayoutEmptiesEverything) {
    ClickCell(Root());
    m_editor->AddControl(kTypeButton);
    // Gives the layout a file name, so that CloseLayout has one to clear before Save is tried.
    m_editor->SetFileName(Path("options.jsn").c_str());
    m_editor->CloseLayout();
    EXPECT_FALSE(m_editor->open);
    EXPECT_TRUE(m_editor->fileName.IsEmpty());
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Root()->kind, SGuiCell::kEmpty);
    // A closed designer has no rows at all, whereas a new layout shows one "None" row for its
    // root.
    EXPECT_EQ(Tree(), Rows{});
    EXPECT_EQ(Properties(), Rows{});
    // Closed, nothing is written.
    SMem memory;
    EXPECT_FALSE(m_editor->WriteLayout(&memory));
    m_editor->Save();
    EXPECT_FALSE(OsExists("options.jsn"));
}

TEST_F(SGuiEditorTest, ThePreviewShowsTheDesignedWindow) {
    ClickCell(Root());
    m_editor->AddCell(SGuiCell::kColumns, /*inside=*/true);
    m_editor->AddControl(kTypeButton);
    m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/true);
    m_editor->AddControl(kTypeList);
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/false);
    SavePreview("designer");
    // The preview is painted into the host window, so the picture is read from the host's gpu.
    std::unique_ptr<SImage> image = ReadAll(m_host.gpu);
    // The caption bar of the designed window, then the button's cell on the preview.
    const REC2 button = Root()->GetChild(0)->rect;
    // The cell's rectangle counts from the designed window's corner, so that window's place in the
    // host is added. The point is halfway across the button and 2 pixels below its top, and the
    // mask leaves the top byte out of the comparison.
    EXPECT_EQ(
        PixelAt(*image, kDesignedLeft + button.x + button.w / 2, kDesignedTop + button.y + 2) &
            0xFFFFFF,
        0x385441u & 0xFFFFFF);
}

} // namespace
