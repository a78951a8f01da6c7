/*
 * Drives the designer as a user would, through its context menu, submenus, property grid and keys,
 * and checks the cell tree, the controls and the saved files. Mouse and key events are queued for
 * a window and take effect when dispatched, and a command acts on the cell selected at that
 * moment, so the order of clicks matters. A commit in the grid rebuilds the control and the grid's
 * own rows; pointers to either don't outlive it, and the tests look up rows and controls again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "gui/designer/EditorTest.h"

namespace {

using Rows = std::vector<std::string>;

class SGuiEditorMenuTest : public EditorTest {
protected:
    // The texts of a popup menu's rows and whether each is enabled.
    std::vector<std::string> Items(const SGuiMenu& menu) {
        std::vector<std::string> items;
        // The rows are read from the popup's list, so the menu has to be open when this is called.
        SGuiList* list = menu.GetPopupList();
        const SArray<ID> rows = list->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++) {
            const SGuiListItem* row = list->GetItem(rows[i]);
            // The second column holds the text. A row without one yields an empty string and no "
            // (off)".
            const SGuiListSub* text = row->GetSub(SGuiList::kSecond);
            std::string item = text ? text->text.GetText() : "";
            // The marker characters at the end tell commands from submenus and are no part of the
            // label. A tab inside the text, as in "Remove\tDel", stays because the loop stops at
            // the first other character.
            while (!item.empty() && (item.back() == SGuiMenu::kMarkerCommand ||
                                     item.back() == SGuiMenu::kMarkerSubmenu))
                item.pop_back();
            items.push_back(item + (text && !text->enabled ? " (off)" : ""));
        }
        return items;
    }
};

TEST_F(SGuiEditorMenuTest, TheContextMenuEnablesItsItemsForTheSelection) {
    // With nothing selected, "Test Dialog" is the one item that can be used.
    OpenContextMenu();
    ASSERT_TRUE(m_editor->contextMenu.IsOpen());
    EXPECT_EQ(Items(m_editor->contextMenu),
              (Rows{"New Ctrl (off)", "Remove Ctrl\tBack (off)", "Add Col (off)", "Add Row (off)",
                    "Add Col Inside (off)", "Add Row Inside (off)", "Add Page (off)",
                    "Select Page (off)", "Remove\tDel (off)", "Test Dialog"}));
    // The menu is closed first so that the next one is opened afresh for the new selection.
    m_editor->contextMenu.Close(/*alsoUpward=*/true, /*closeSelf=*/true);
    ClickCell(Root());
    OpenContextMenu();
    // The root has no parent to take a sibling, so "Add Col" and "Add Row" stay off while the
    // "Inside" variants and "Add Page" are on. "Remove Ctrl" waits for a control and "Select Page"
    // for pages.
    EXPECT_EQ(Items(m_editor->contextMenu),
              (Rows{"New Ctrl", "Remove Ctrl\tBack (off)", "Add Col (off)", "Add Row (off)",
                    "Add Col Inside", "Add Row Inside", "Add Page", "Select Page (off)",
                    "Remove\tDel", "Test Dialog"}));
    HoverItem(m_editor->contextMenu, SGuiEditor::kCommandNewControl);
    EXPECT_EQ(Items(m_editor->controlTypeMenu),
              (Rows{"Button", "Combo", "Curve", "Diagram", "Graph", "List", "Menu", "Slider", "Tab",
                    "Text", "Thumbnail", "Video", "User"}));
    // A disabled item does nothing.
    ChooseItem(m_editor->contextMenu, SGuiEditor::kCommandAddColumn);
    EXPECT_EQ(Root()->kind, SGuiCell::kEmpty);
}

TEST_F(SGuiEditorMenuTest, MenuCommandsSplitCellsAndPlaceControls) {
    ClickCell(Root());
    MenuNewControl(kTypeButton);
    ASSERT_EQ(Root()->kind, SGuiCell::kControl);
    SGuiBase* button = Root()->control.get();
    // Splitting an occupied cell moves its control into the first child. The same object is
    // expected there, not a copy.
    Menu(SGuiEditor::kCommandAddColumnInside);
    ASSERT_EQ(Root()->kind, SGuiCell::kColumns);
    EXPECT_EQ(Root()->GetChild(0)->control.get(), button);
    EXPECT_EQ(Selected(), Root()->GetChild(0));
    Menu(SGuiEditor::kCommandAddColumn);
    Menu(SGuiEditor::kCommandAddRowInside);
    MenuNewControl(kTypeList);
    EXPECT_EQ(Tree(), (Rows{"Cols", "  Untitled\tButton", "  Rows", "    Untitled\tList"}));
    // "Remove Ctrl" empties the cell, "Remove" takes it away.
    Menu(SGuiEditor::kCommandRemoveControl);
    EXPECT_EQ(Tree(), (Rows{"Cols", "  Untitled\tButton", "  Rows", "    None"}));
    // The row removed was the last child of the "Rows" cell, which therefore turns back into an
    // empty cell, shown as "None". Nothing is selected afterwards.
    Menu(SGuiEditor::kCommandRemove);
    EXPECT_EQ(Tree(), (Rows{"Cols", "  Untitled\tButton", "  None"}));
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(SGuiEditorMenuTest, DiagramAndGraphMakeNothingYet) {
    ClickCell(Root());
    MenuNewControl(kTypeButton);
    SGuiBase* button = Root()->control.get();
    for (uint32_t type : {kTypeDiagram, kTypeGraph}) {
        SCOPED_TRACE(type);
        MenuNewControl(type);
        // Both types are offered in the menu, yet choosing one must not cost the cell the control
        // it already has.
        EXPECT_EQ(Root()->control.get(), button);
        EXPECT_EQ(Selected(), Root());
        EXPECT_EQ(Tree(), Rows{"Untitled\tButton"});
    }
}

TEST_F(SGuiEditorMenuTest, SelectPageShowsTheChosenPage) {
    ClickCell(Root());
    for (int i = 0; i < 3; i++) {
        // Adding a page moves the selection to that page, so the root is selected again to receive
        // the next one.
        m_editor->SelectCell(Root());
        Menu(SGuiEditor::kCommandAddPage);
    }
    EXPECT_EQ(Selected(), Root()->GetChild(2));
    m_editor->SelectCell(Root());
    OpenContextMenu();
    HoverItem(m_editor->contextMenu, SGuiEditor::kCommandSelectPage);
    ASSERT_TRUE(m_editor->pageMenu.IsOpen());
    EXPECT_EQ(Items(m_editor->pageMenu), (Rows{"0", "1", "2"}));
    // Adding pages does not switch the page on show, so the tick is still on the first row
    // although the third page was selected last.
    EXPECT_EQ(m_editor->pageMenu.GetPopupList()
                  ->GetItem(SGuiList::kFirst)
                  ->GetSub(SGuiList::kSecond)
                  ->check,
              1);
    ChooseItem(m_editor->pageMenu, 1);
    EXPECT_EQ(Root()->currentPage, 1);
    EXPECT_EQ(Selected(), Root());
    // The leaf cells follow the page on show: choosing page 1 puts the second child in first
    // place.
    EXPECT_EQ(Designed().leafCells[0], Root()->GetChild(1));
}

TEST_F(SGuiEditorMenuTest, TheTreeAndThePropertiesOpenTheMenuToo) {
    ClickCell(Root());
    // The tree lies at x = 50 and the property grid at kValueX. The menu is closed in between, or
    // the second check would pass without the second click.
    Click(50, 10, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(m_editor->contextMenu.IsOpen());
    m_editor->contextMenu.Close(/*alsoUpward=*/true, /*closeSelf=*/true);
    Click(kValueX, 10, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(m_editor->contextMenu.IsOpen());
    ChooseItem(m_editor->contextMenu, SGuiEditor::kCommandTestDialog);
    ASSERT_NE(m_editor->testWindow, nullptr);
    EXPECT_TRUE(m_editor->testWindow->shown);
}

TEST_F(SGuiEditorMenuTest, AFlagCommittedInTheGridRefillsThePanel) {
    // The grid reports the commit of MINIMIZE while the panel is rebuilt from it.
    Designed().style = 0;
    // The style was set behind the grid's back, so the rows must be filled again before one is
    // toggled.
    m_editor->FillProperties();
    DoubleClick(kValueX, PropertyY("MINIMIZE"));
    // MINIMIZE brings BORDER and CAPTION with it: 0x4 | 0x2 | 0x1 = 0x7. Switching it off clears
    // just its own bit and leaves 0x3, to which TOOL then adds 0x40.
    EXPECT_EQ(Designed().style, 0x7u);
    EXPECT_EQ(Value("MINIMIZE"), "True");
    EXPECT_EQ(Value("BORDER"), "True");
    DoubleClick(kValueX, PropertyY("MINIMIZE"));
    EXPECT_EQ(Designed().style, 0x3u);
    DoubleClick(kValueX, PropertyY("TOOL"));
    EXPECT_EQ(Designed().style, 0x43u);
    // A control's flag rebuilds the control and the panel with it.
    ClickCell(Root());
    MenuNewControl(kTypeButton);
    DoubleClick(kValueX, PropertyY("ROUND"));
    EXPECT_EQ(Root()->control->style, 0x4u);
    EXPECT_EQ(Value("ROUND"), "True");
    // A choice from its popup.
    DoubleClick(kValueX, PropertyY("Horz Align"));
    SGuiListSub* align = ValueCell("Horz Align");
    ASSERT_NE(align, nullptr);
    ASSERT_NE(align->editor, nullptr);
    SavePreview("designer-choice");
    // "Right" chosen in the popup and Enter: the control is rebuilt from the
    // commit, its rows with it, while the popup answers the key.
    HWND popup = align->editor->handle;
    // The clock is moved on so that this press stands well apart from the double click that opened
    // the popup.
    const uint32_t time = m_clock += 1000;
    // Popup rows are 21 pixels high, so y = 2 * 21 + 10 = 52 falls in the third row, "Right". Its
    // index 2 is the value expected in the low bits of "align".
    PushMotion(popup, 20, 2 * 21 + 10);
    PushButton(popup, SDL_BUTTON_LEFT, true, 20, 2 * 21 + 10, time);
    PushButton(popup, SDL_BUTTON_LEFT, false, 20, 2 * 21 + 10, time + 10);
    DispatchWaiting();
    Key(SDLK_RETURN);
    EXPECT_EQ(Root()->control->description->GetInt("align") & 0x3, 0x2);
    EXPECT_EQ(Value("Horz Align"), "Right");
}

} // namespace

namespace {

TEST_F(SGuiEditorMenuTest, AUserBuildsAndSavesALayout) {
    ClickCell(Root());
    Menu(SGuiEditor::kCommandAddRowInside);
    MenuNewControl(kTypeButton);
    Commit("Name", "okButton");
    Menu(SGuiEditor::kCommandAddRow);
    MenuNewControl(kTypeList);
    Commit("Name", "list_items");
    DoubleClick(kValueX, PropertyY("MULTISEL"));
    // A copy of the button pasted into a third row.
    ClickCell(Root()->GetChild(0));
    Key(SDLK_c, {SDLK_LCTRL});
    ClickCell(Root()->GetChild(1));
    Menu(SGuiEditor::kCommandAddRow);
    Key(SDLK_v, {SDLK_LCTRL});
    // Escape drops the selection, so the grid shows the window's own rows, RESIZE among them.
    // Toggling that takes 0x20 from the initial 0x3F and leaves 0x1F.
    Key(SDLK_ESCAPE);
    DoubleClick(kValueX, PropertyY("RESIZE"));
    EXPECT_EQ(Designed().style, 0x1Fu);
    EXPECT_EQ(Tree(),
              (Rows{"Rows", "  okButton\tButton", "  list_items\tList", "  okButton\tButton"}));
    SavePreview("designer-layout");
    MakeFile("gui.h", "// header\r\n");
    m_editor->SetFileName(Path("options.jsn").c_str());
    m_editor->Save();
    // The pasted copy keeps its name, so gui.h names it twice with its own id.
    const std::string header = ReadFile("gui.h");
    EXPECT_NE(header.find("GUI_OPTIONS_okButton"), std::string::npos);
    EXPECT_NE(header.find("GUI_OPTIONS_list_items"), std::string::npos);
    // "//>options" and its CR LF make 12 characters, so the header must end with this block.
    EXPECT_EQ(header.substr(header.size() - 12), "//>options\r\n");
    SJsonObj saved;
    ASSERT_TRUE(saved.Parse(ReadFile("options.jsn").c_str(), nullptr));
    EXPECT_EQ(saved.GetInt("style"), 0x1F);
    SJsonObj* list =
        saved.GetObj("root")->GetArray("cells")->GetObjAt(1)->GetObj("cell")->GetObj("ctrl");
    // 0x800 is the MULTISEL flag toggled above, now read back from the file.
    EXPECT_EQ(list->GetInt("option"), 0x800);
    EXPECT_STREQ(list->GetString("name").GetText(), "list_items");
}

} // namespace

namespace {

TEST_F(SGuiEditorMenuTest, DraggingANumberRebuildsTheControlAtEveryStep) {
    ClickCell(Root());
    MenuNewControl(kTypeText);
    m_host.Redraw(true);
    DispatchWaiting();
    // The row's position is looked up once, before the drag; the rebuilds during it must not move
    // the row from under the pointer.
    const int y = PropertyY("Margin");
    Press(kValueX, y, true);
    for (int x : {kValueX + 10, kValueX + 20, kValueX + 30}) {
        PushMotion(m_host.handle, x, y);
        // Dispatching after each motion makes the control and the rows change while the button is
        // still held, instead of once at the end.
        DispatchWaiting();
    }
    Press(kValueX + 30, y, false);
    const int margin = Root()->control->description->GetInt("margin");
    EXPECT_GT(margin, 2);
    EXPECT_EQ(Value("Margin"), std::to_string(margin));
    // The drag has to survive the rebuilt rows and still end with the release of the button.
    EXPECT_EQ(m_editor->propertyPanel->dragMode, SGuiList::kDragNone);
}

} // namespace

namespace {

TEST_F(SGuiEditorMenuTest, ValuesTypedInTheGridReachTheDesigner) {
    // Every commit is reported by the grid while the designer rebuilds its rows
    // from it; the sanitizers watch the committed row going.
    ClickCell(Root());
    Menu(SGuiEditor::kCommandAddColumnInside);
    MenuNewControl(kTypeButton);
    DoubleClick(kValueX, PropertyY("Name"));
    ASSERT_NE(ValueCell("Name")->editor, nullptr);
    PushText("okButton");
    DispatchWaiting();
    Key(SDLK_RETURN);
    EXPECT_STREQ(Selected()->control->name.GetText(), "okButton");
    EXPECT_EQ(Value("Name"), "okButton");
    // A name that is no identifier is refused, the old one shown again.
    DoubleClick(kValueX, PropertyY("Name"));
    // Ctrl+A selects the old name, so the typed text replaces it instead of being added to it.
    Key(SDLK_a, {SDLK_LCTRL});
    PushText("ok button");
    DispatchWaiting();
    Key(SDLK_RETURN);
    EXPECT_STREQ(Selected()->control->name.GetText(), "okButton");
    EXPECT_EQ(Value("Name"), "okButton");
    // A colour typed over the old one.
    DoubleClick(kValueX, PropertyY("Color"));
    Key(SDLK_a, {SDLK_LCTRL});
    PushText("800000FF");
    DispatchWaiting();
    Key(SDLK_RETURN);
    // The text is read as alpha, red, green, blue, while the value holds alpha, blue, green, red:
    // 80 00 00 FF becomes 0x80FF0000.
    EXPECT_EQ(Selected()->color, 0x80FF0000u);
    // The window's dependent style, toggled in the grid.
    Click(kPreviewLeft + 1, 1);
    ASSERT_EQ(Selected(), nullptr);
    DoubleClick(kValueX, PropertyY("MINIMIZE"));
    EXPECT_EQ(Designed().style, 0x3Bu);
    DoubleClick(kValueX, PropertyY("MINIMIZE"));
    EXPECT_EQ(Designed().style, 0x3Fu);
}

} // namespace
