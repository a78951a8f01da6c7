/*
 * Provides the fixture that puts a role sheet on a real property grid and reads the grid back as
 * plain values. Node makes a box, Select hands boxes to the sheet, the sheet fills the grid, and
 * ReadSheet turns the grid's items into SHEET_ROW values that a test can compare. Reading happens
 * anew on every call, so results follow the grid as it stands. The sheet works on the grid and the
 * shell's project, so it is made after both and destroyed before them.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonObj.h"
#include "editors/role/PRoleSheet.h"
#include "editors/script/RecordingShell.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListRangeInt.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectModel.h"
#include "roles/PRoleBox.h"
#include "roles/RoleParams.h"

// A window that answers the grid's question about typed numbers as the role page does.
class SheetWindow : public RecordingGui {
public:
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        // For this code wParam carries the cell that was typed into; all other notifications keep
        // the handling of RecordingGui.
        if (code == SGuiList::kNotifyValueTyped)
            return PRoleSheet::AnswerValueTyped(reinterpret_cast<const SGuiListSub*>(wParam));
        return RecordingGui::OnNotify(sender, code, wParam, lParam, x);
    }
};

// One value row of the sheet as the grid holds it.
struct SHEET_ROW {
    std::string heading;
    // Empty when the row has no value cell, which is also how Row reports a missing key.
    std::string key;
    std::string label;
    std::string kind;
    // The text the cell displays, so a selection with differing values gives "{...}".
    std::string value;
    std::string defaultValue;
    std::string range; // "-" or "min..max"
    // True when the cell has the browse button.
    bool variable = false;
    int data = 0;
    std::vector<std::string> choices;
};

// Copies the texts into standard strings, so that gtest compares and prints them by content.
inline std::vector<std::string> Texts(const SStringArray& array) {
    std::vector<std::string> texts;
    for (int i = 0; i < array.GetCount(); i++)
        texts.push_back(array.GetAt(i).GetText());
    return texts;
}

// The project tests/data/role/Roles.varnok open from a copy, with a song and
// three scenario boxes, and a property grid in update mode with the sheet on it.
class RoleSheetTest : public GuiTestOn<TempTree> {
protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override {
        GuiTestOn<TempTree>::SetUp();
        shell = std::make_unique<RecordingShell>();
        shell->host.boxes = {{256, "#Attic"}, {256, "#Cellar"}, {258, "#Intro"}, {262, "#Outro"}};
        ASSERT_TRUE(shell->project.LoadBuiltInLanguages());
        // The song has to be on disk before OpenFixture opens the project in the same folder.
        MakeFolder("Demo/SONG");
        MakeFile("Demo/SONG/theme.ogg", "");
        OpenFixture("role/Roles.varnok");
        ASSERT_TRUE(window.Create(0, nullptr, 0, false));
        window.SetClientSize(kWidth, kHeight);
        window.Show(true);
        SGuiCell* cell = window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
        auto made = std::make_unique<SGuiList>();
        // The raw pointer is kept because made is empty once SetControl has taken the list over.
        grid = made.get();
        ASSERT_TRUE(grid->Create(SGuiList::kStyleMultiProperty));
        grid->AddCol("Value", -1, 0, SGuiList::kLast);
        ASSERT_TRUE(cell->SetControl(std::move(made)));
        ASSERT_TRUE(window.LayoutCells(nullptr, /*recompute=*/true));
        // Comes last, when the grid has its column and a project is open. A later OpenFixture may
        // still change the project, since shell->project remains the same object.
        sheet = std::make_unique<PRoleSheet>(*grid, shell->project);
    }
    void TearDown() override {
        // The sheet goes before the window, whose cell owns the grid, and before the shell, which
        // holds the project. After Destroy the grid pointer must not be used.
        sheet.reset();
        Destroy(window);
        shell->project.CloseProject();
        shell.reset();
        GuiTestOn<TempTree>::TearDown();
    }

    // Opens a copy of the fixture as the project Demo, closing the one open.
    void OpenFixture(const char* fixture) {
        // Every fixture is written to the same path, so the open project is closed before its file
        // is replaced.
        shell->project.CloseProject();
        // Binary mode keeps every byte as stored, including line ends and text that is not valid
        // UTF-8.
        std::ifstream file(TestDataPath(fixture), std::ios::binary);
        MakeFile("Demo/Demo.varnok", {std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(shell->project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
    }
    // A node of the type with every parameter empty, then the given ones.
    PRoleBox* Node(int type, const char* name,
                   std::initializer_list<std::pair<const char*, const char*>> params = {}) {
        std::unique_ptr<PRoleBox> node = PRoleBox::Create(type);
        EXPECT_NE(node, nullptr);
        // An unknown type has already failed the expectation above; the null return avoids using
        // the missing node, and callers have to expect it.
        if (!node) return nullptr;
        node->name = name;
        const RoleParams keys(type);
        // Clears whatever values a new box may start with, so that a filled cell in the sheet
        // comes from params or from the sheet itself.
        for (int i = 0; i < keys.GetCount(); i++)
            node->SetParam(keys.GetKey(i), "");
        // A key that SetParam refuses fails the test and is named in the message, which catches a
        // misspelt key in a test.
        for (const auto& [key, value] : params)
            EXPECT_TRUE(node->SetParam(key, value)) << key;
        // The fixture owns the node. The returned pointer survives growth of the vector, which
        // moves the unique_ptr and not the box, and stays valid until the test ends.
        nodes.push_back(std::move(node));
        return nodes.back().get();
    }
    // The sheet of a selection, as the board asks for it.
    void Select(std::initializer_list<PRoleBox*> selection) {
        const std::vector<PRoleBox*> list(selection);
        // The selection must be set first, because FillSelection builds the rows from it.
        sheet->SetSelection(list);
        sheet->FillSelection(nullptr);
    }
    // Every value row, under its heading, in order.
    std::vector<SHEET_ROW> ReadSheet() const {
        std::vector<SHEET_ROW> rows;
        // The grid is read as two levels, headings and their rows; anything deeper would be left
        // out.
        for (const auto& heading : grid->root->children) {
            const std::string title = heading->GetSub(SGuiList::kRoot)->text.GetText();
            for (const auto& row : heading->children)
                rows.push_back(ReadRow(title, *row));
        }
        return rows;
    }
    std::vector<std::string> Headings() const {
        std::vector<std::string> titles;
        for (const auto& heading : grid->root->children)
            titles.push_back(heading->GetSub(SGuiList::kRoot)->text.GetText());
        return titles;
    }
    // The row of the key; a row with an empty key when there is none.
    SHEET_ROW Row(const char* key) const {
        // The first match wins if a key stands in more than one row.
        for (const SHEET_ROW& row : ReadSheet())
            if (row.key == key) return row;
        return {};
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const SHEET_ROW& row : ReadSheet())
            keys.push_back(row.key);
        return keys;
    }
    void Picture(const char* name) {
        // Paints first, so that the picture shows the present state of the grid.
        window.Paint();
        SavePicture(*ReadAll(window.gpu), name);
    }

    SheetWindow window;
    // Owned by the window's cell, not by the fixture.
    SGuiList* grid = nullptr;
    std::unique_ptr<RecordingShell> shell;
    std::unique_ptr<PRoleSheet> sheet;
    std::vector<std::unique_ptr<PRoleBox>> nodes;

private:
    // The first matching kind names the cell, so the order decides for a cell that answers to more
    // than one. "?" makes an unlisted kind fail a comparison.
    static std::string KindOf(const SGuiListSub& cell) {
        if (cell.IsKind(SGuiListSub::kKindColorAlpha)) return "colour";
        if (cell.IsKind(SGuiListSub::kKindChoice)) return "list";
        if (cell.IsKind(SGuiListSub::kKindInteger)) return "number";
        if (cell.IsKind(SGuiListSub::kKindText)) return "text";
        if (cell.IsKind(SGuiListSub::kKindFlag)) return "bool";
        return "?";
    }
    SHEET_ROW ReadRow(const std::string& heading, const SGuiListItem& row) const {
        SHEET_ROW read;
        read.heading = heading;
        read.label = row.GetSub(SGuiList::kRoot)->text.GetText();
        const SGuiListSub* cell = grid->GetValueCell(row.id);
        // A row without a value cell keeps its heading and label; the other fields stay at their
        // defaults.
        if (!cell) return read;
        read.key = cell->key.GetText();
        read.kind = KindOf(*cell);
        read.value = cell->text.GetText();
        read.defaultValue = cell->defaultText.GetText();
        // Null both for a row without a range and for a range of another class; either is read as
        // "-".
        const auto* range = dynamic_cast<const SGuiListRangeInt*>(row.range.get());
        read.range =
            range ? std::to_string(range->minimum) + ".." + std::to_string(range->maximum) : "-";
        read.variable = (cell->type & SGuiListSub::kTypeBrowseButton) != 0;
        read.data = cell->intData;
        read.choices = Texts(cell->choices);
        return read;
    }
};
