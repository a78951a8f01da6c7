/*
 * Checks which action and value GetKeyBinding gives for a key, its modifiers and the stack page on
 * show. The cases sit in one table that a single loop runs through, so a new binding needs just a
 * new row. Rows that expect None matter as much as the others: they hold a shortcut back on pages
 * where it must not act.
 */
#include <gtest/gtest.h>

#include "app/KeyMap.h"
#include "gui/core/SFramework.h"
#include "platform/Messages.h"

namespace {

// The stack page numbers passed to GetKeyBinding. The same key changes meaning with them: Escape
// cancels a sheet, denies a message and cancels a busy task.
constexpr int kPages = 0;
constexpr int kSheet = 1;
constexpr int kBusy = 2;
constexpr int kMessage = 3;
constexpr uint32_t kNone = 0;
constexpr uint32_t kShift = kModifierShift;
constexpr uint32_t kCtrl = kModifierCtrl;
constexpr uint32_t kAlt = kModifierAlt;

} // namespace

TEST(KeyMap, EachKeyOnEachStackPage) {
    struct CASE {
        int key;
        uint32_t modifiers;
        int stack;
        KeyAction action;
        // Compared in each row, so an action without a value, and None too, must give 0.
        // ToggleButton tells its buttons apart by it: F8 gives 1015, with Shift 1016, with Ctrl
        // 1017.
        int value;
    } cases[] = {
        {'P', kAlt, kPages, KeyAction::NewAsset, 4},
        {'R', kAlt, kPages, KeyAction::NewAsset, 0},
        {'S', kAlt, kPages, KeyAction::NewAsset, 1},
        {'E', kAlt, kPages, KeyAction::NewAsset, 6},
        {'P', kAlt | kShift, kPages, KeyAction::None, 0},
        {'S', kCtrl, kPages, KeyAction::SaveProject, 0},
        {'S', kCtrl, kSheet, KeyAction::None, 0},
        {'S', kCtrl, kMessage, KeyAction::None, 0},
        {'S', kCtrl | kShift, kPages, KeyAction::None, 0},
        {VK_RETURN, kNone, kSheet, KeyAction::OkSheet, 0},
        {VK_ESCAPE, kNone, kSheet, KeyAction::CancelSheet, 0},
        {VK_RETURN, kNone, kMessage, KeyAction::AnswerMessage, 0},
        {VK_ESCAPE, kNone, kMessage, KeyAction::DenyMessage, 0},
        {VK_RETURN, kNone, kPages, KeyAction::None, 0},
        {VK_RETURN, kNone, kBusy, KeyAction::None, 0},
        {VK_ESCAPE, kNone, kBusy, KeyAction::CancelBusy, 0},
        {VK_ESCAPE, kShift, kBusy, KeyAction::CancelBusy, 0},
        {'S', kCtrl, kBusy, KeyAction::None, 0},
        {VK_F1 + 8, kNone, kBusy, KeyAction::None, 0},
        {VK_TAB, kCtrl, kPages, KeyAction::PreviousPage, 0},
        {VK_LEFT, kAlt, kPages, KeyAction::PreviousTab, 0},
        {VK_RIGHT, kAlt, kPages, KeyAction::NextTab, 0},
        {VK_MENU, kAlt | kShift, kPages, KeyAction::Repaint, 0},
        {'F', kCtrl, kPages, KeyAction::FindInCode, 0},
        {'G', kCtrl, kPages, KeyAction::GoToDialogBox, 0},
        {VK_F1, kNone, kPages, KeyAction::ShowHelp, 0},
        {VK_F1, kShift, kPages, KeyAction::None, 0},
        {VK_F1 + 2, kNone, kPages, KeyAction::FindNext, 0},
        {VK_F1 + 4, kNone, kPages, KeyAction::ChooseSceneAndPlay, 0},
        {VK_F1 + 4, kShift, kPages, KeyAction::RefreshPuzzleStats, 0},
        {VK_F1 + 5, kNone, kPages, KeyAction::PlayLive, 0},
        {VK_F1 + 6, kNone, kPages, KeyAction::PlayDebug, 0},
        {VK_F1 + 6, kShift, kPages, KeyAction::PlayRelease, 0},
        {VK_F1 + 7, kNone, kPages, KeyAction::ToggleButton, 1015},
        {VK_F1 + 7, kShift, kPages, KeyAction::ToggleButton, 1016},
        {VK_F1 + 7, kCtrl, kPages, KeyAction::ToggleButton, 1017},
        {VK_F1 + 8, kNone, kPages, KeyAction::SwitchSceneAndRole, 0},
    };
    for (const CASE& c : cases) {
        // The rows share the same two expectations, so a failure's line number alone would not
        // tell which row broke.
        SCOPED_TRACE(testing::Message()
                     << "key " << c.key << " modifiers " << c.modifiers << " stack " << c.stack);
        // An extra modifier can undo a binding: Alt+P on the pages gives NewAsset with 4, but
        // Alt+Shift+P gives None. Escape on the busy page still cancels with Shift held.
        const KEYBINDING binding = GetKeyBinding(c.key, c.modifiers, c.stack);
        EXPECT_EQ(binding.action, c.action);
        EXPECT_EQ(binding.value, c.value);
    }
}
