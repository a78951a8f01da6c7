#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/PushEvents.h"
#include "common/StandInClipboard.h"
#include "core/formats/SJsonObj.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGuiCell.h"
#include "gui/designer/SGuiEditor.h"
#include "gui/designer/SGuiEditorPanels.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/WindowPosition.h"

// A host window that records the notifications it gets and accepts every
// property change.
class EditorHost : public RecordingGui {};

// A shown window at the screen's origin built from a one-cell layout holding the
// designer, with a new layout open, a stand-in clipboard and a folder of its
// own for the layout files.
class EditorTest : public StandInClipboard {
protected:
    static constexpr int kWidth = 1400;
    static constexpr int kHeight = 700;
    // Where the preview panel starts in the host's content, and the designed
    // window's content inside the preview (border, then caption).
    static constexpr int kPreviewLeft = 401;
    static constexpr int kDesignedLeft = kPreviewLeft + 4;
    static constexpr int kDesignedTop = 4 + 22;
    static constexpr uint32_t kTypeEditor = 0x454454;
    static constexpr uint32_t kTypeText = 0x545854;
    static constexpr uint32_t kTypeButton = 0x42544E;
    static constexpr uint32_t kTypeList = 0x4C5354;
    static constexpr uint32_t kTypeDiagram = 0x444941;
    static constexpr uint32_t kTypeGraph = 0x475250;
    static constexpr int kMenuPitch = 23;
    // Where the property panel starts, and a point of its value column.
    static constexpr int kPropertiesLeft = 1000;
    static constexpr int kValueX = kPropertiesLeft + 200;

    void SetUp() override {
        StandInClipboard::SetUp();
        char program[] = "VarnokStudio";
        char* argv[] = {program};
        m_framework = std::make_unique<SFramework>(1, argv, 12.0f);
        Events().clear();
        std::unique_ptr<SJsonObj> document = ParseDocument(
            R"({"width":1400,"height":700,"root":{"type":1,"ctrl":{"type":4539476}}})");
        ASSERT_TRUE(m_host.CreateFromJson(document.get(), nullptr, 0, /*design=*/false));
        platform::MoveWindow(m_host.handle, 0, 0, kWidth, kHeight);
        m_host.Show(true);
        DispatchWaiting();
        m_editor = dynamic_cast<SGuiEditor*>(m_host.rootCell.ownerControl.get());
        ASSERT_NE(m_editor, nullptr);
        m_editor->New();
        DispatchWaiting();
    }
    void TearDown() override {
        if (m_host.handle) platform::DestroyWindow(m_host.handle);
        DispatchWaiting();
        m_framework.reset();
        Events().clear();
        StandInClipboard::TearDown();
    }

    SGui& Designed() { return m_editor->designedWindow; }
    SGuiCell* Root() { return &m_editor->designedWindow.rootCell; }
    SGuiCell* Selected() { return m_editor->GetSelectedCell(); }

    // Input as the display gives it, in the host's content coordinates.
    void Press(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT) {
        m_clock += 1000;
        PushMotion(m_host.handle, x, y);
        PushButton(m_host.handle, button, down, x, y, m_clock);
        DispatchWaiting();
    }
    void Click(int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
        m_host.Redraw(true);
        DispatchWaiting();
        Press(x, y, true, button);
        Press(x, y, false, button);
    }
    // A click in the middle of a designed cell on the preview.
    void ClickCell(const SGuiCell* cell) {
        Click(kDesignedLeft + cell->rect.x + cell->rect.w / 2,
              kDesignedTop + cell->rect.y + cell->rect.h / 2);
    }
    // Columns of two buttons (ids 32 and 33) and an empty cell, which is selected.
    void TwoButtonsAndAnEmptyColumn() {
        ClickCell(Root());
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/true);
        m_editor->AddControl(kTypeButton);
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
        m_editor->AddControl(kTypeButton);
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
    }
    void Key(SDL_Keycode key, std::initializer_list<SDL_Keycode> held = {}) { PressKey(key, held); }

    void DoubleClick(int x, int y) {
        m_host.Redraw(true);
        DispatchWaiting();
        const uint32_t start = m_clock += 1000;
        for (uint32_t at : {start, start + 50, start + 300, start + 350}) {
            PushMotion(m_host.handle, x, y);
            PushButton(m_host.handle, SDL_BUTTON_LEFT, at == start || at == start + 300, x, y, at);
            DispatchWaiting();
        }
        m_clock += 1000;
    }

    // Menus. A right click on the preview over the selected cell, or over the
    // designed window's content when the window is selected.
    void OpenContextMenu() {
        const SGuiCell* selected = Selected();
        const REC2 at = selected ? selected->rect : REC2{0, 0, 20, 20};
        Click(kDesignedLeft + at.x + at.w / 2, kDesignedTop + at.y + at.h / 2, SDL_BUTTON_RIGHT);
    }
    // A point of a popup menu's row of the command, in its window.
    static VEC2 MenuRowPoint(const SGuiMenu& menu, int command) {
        return {30, 1 + menu.GetItemIndex(command) * kMenuPitch + kMenuPitch / 2};
    }
    void HoverItem(const SGuiMenu& menu, int command) {
        const VEC2 point = MenuRowPoint(menu, command);
        PushMotion(menu.GetPopupWindow()->handle, point.x, point.y);
        DispatchWaiting();
    }
    void ChooseItem(const SGuiMenu& menu, int command) {
        HWND window = menu.GetPopupWindow()->handle;
        const VEC2 point = MenuRowPoint(menu, command);
        menu.GetPopupWindow()->Redraw(true);
        DispatchWaiting();
        const uint32_t time = m_clock += 1000;
        PushMotion(window, point.x, point.y);
        PushButton(window, SDL_BUTTON_LEFT, true, point.x, point.y, time);
        PushButton(window, SDL_BUTTON_LEFT, false, point.x, point.y, time + 10);
        DispatchWaiting();
    }
    // A command of the context menu, chosen as a user does.
    void Menu(int command) {
        OpenContextMenu();
        ASSERT_TRUE(m_editor->contextMenu.IsOpen());
        ChooseItem(m_editor->contextMenu, command);
    }
    // "New Ctrl" and a type of its submenu.
    void MenuNewControl(uint32_t type) {
        OpenContextMenu();
        ASSERT_TRUE(m_editor->contextMenu.IsOpen());
        HoverItem(m_editor->contextMenu, SGuiEditor::kCommandNewControl);
        ASSERT_TRUE(m_editor->controlTypeMenu.IsOpen());
        ChooseItem(m_editor->controlTypeMenu, int(type));
    }

    // The tree panel's rows as "text" indented two blanks a level, in order.
    std::vector<std::string> Tree() {
        std::vector<std::string> rows;
        SGuiList* tree = m_editor->treePanel;
        const SArray<ID> all = tree->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++) {
            int depth = 0;
            for (const SGuiListItem* up = tree->GetItem(all[i])->parent;
                 up && up != tree->root.get(); up = up->parent)
                depth++;
            rows.push_back(std::string(size_t(depth) * 2, ' ') +
                           tree->GetSubText(all[i], SGuiList::kRoot).GetText());
        }
        return rows;
    }
    ID TreeRowOf(const SGuiCell* cell) {
        return m_editor->treePanel->FindItemByPtr(cell, SGuiList::kRoot, SGuiList::kRoot);
    }

    // The property panel's rows as "label=value", groups as "[title]".
    std::vector<std::string> Properties() {
        std::vector<std::string> rows;
        SGuiList* grid = m_editor->propertyPanel;
        const SArray<ID> all = grid->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++) {
            const SGuiListItem* row = grid->GetItem(all[i]);
            const std::string label = grid->GetSubText(all[i], SGuiList::kRoot).GetText();
            if (row->flags & SGuiListItem::kFlagGroup)
                rows.push_back("[" + label + "]");
            else
                rows.push_back(label + "=" +
                               grid->GetSubText(all[i], m_editor->valueColumn).GetText());
        }
        return rows;
    }
    // The value cell of the row labelled so, in the group titled so (any group
    // when empty); null when there is none.
    SGuiListSub* ValueCell(const std::string& label, const std::string& group = "") {
        SGuiList* grid = m_editor->propertyPanel;
        const SArray<ID> all = grid->GetAllItems();
        std::string inGroup;
        for (int i = 0; i < all.GetCount(); i++) {
            const SGuiListItem* row = grid->GetItem(all[i]);
            const std::string text = grid->GetSubText(all[i], SGuiList::kRoot).GetText();
            if (row->flags & SGuiListItem::kFlagGroup) {
                inGroup = text;
                continue;
            }
            if (text == label && (group.empty() || group == inGroup))
                return row->GetSub(m_editor->valueColumn);
        }
        return nullptr;
    }
    // The host's y of a property row's middle.
    int PropertyY(const std::string& label, const std::string& group = "") {
        SGuiListSub* cell = ValueCell(label, group);
        EXPECT_NE(cell, nullptr) << label;
        if (!cell) return -1;
        return m_editor->propertyPanel->GetRowIndex(cell->row->id, /*expandedOnly=*/true) * 21 + 10;
    }
    std::string Value(const std::string& label, const std::string& group = "") {
        SGuiListSub* cell = ValueCell(label, group);
        return cell ? cell->text.GetText() : "(none)";
    }
    // Commits a value as the grid does: the cell takes the text, then the owner
    // is told.
    void Commit(const std::string& label, const std::string& text, const std::string& group = "") {
        SGuiListSub* cell = ValueCell(label, group);
        ASSERT_NE(cell, nullptr) << label;
        cell->text = text.c_str();
        m_editor->ApplyProperty(cell);
    }
    // A flag row committed as the grid does: its shown text flips first.
    void Toggle(const std::string& label, const std::string& group = "") {
        SGuiListSub* cell = ValueCell(label, group);
        ASSERT_NE(cell, nullptr) << label;
        Commit(label, cell->text.Equals("True") ? "False" : "True", group);
    }

    // The layout a save would write, as parsed JSON text.
    std::string SavedText() {
        SMem memory;
        EXPECT_TRUE(m_editor->WriteLayout(&memory));
        return std::string(reinterpret_cast<const char*>(memory.GetBuffer()),
                           size_t(memory.GetSize()));
    }
    void SavePreview(const char* name) {
        m_host.Paint();
        std::unique_ptr<SImage> image = ReadAll(m_host.gpu);
        SavePicture(*image, name);
    }

    std::unique_ptr<SFramework> m_framework;
    EditorHost m_host;
    SGuiEditor* m_editor = nullptr;
    uint32_t m_clock = 10000;
};
