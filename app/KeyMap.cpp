#include "app/KeyMap.h"

#include <iterator>

#include "gui/core/SFramework.h"
#include "platform/Messages.h"

namespace {

// Main stack pages.
constexpr int kStackPages = 0;
constexpr int kStackSheet = 1;
constexpr int kStackBusy = 2;
constexpr int kStackMessage = 3;
// A binding that takes the key with any modifiers.
constexpr uint32_t kAnyModifiers = 0xFFFFFFFF;
constexpr uint32_t kNoModifiers = 0;
// Commands of the editor toolbar's toggle buttons.
constexpr int kCommandPreview = 1015;
constexpr int kCommandRealTime = 1016;
constexpr int kCommandAssisted = 1017;

struct KEYROW {
    int key;
    uint32_t modifiers;
    KeyAction action;
    int value;
};

constexpr int kF1 = VK_F1;
constexpr int kF3 = VK_F1 + 2;
constexpr int kF5 = VK_F1 + 4;
constexpr int kF6 = VK_F1 + 5;
constexpr int kF7 = VK_F1 + 6;
constexpr int kF8 = VK_F1 + 7;
constexpr int kF9 = VK_F1 + 8;

// The keys of the pages, in the order they are looked up.
constexpr KEYROW kPageKeys[] = {
    {VK_TAB, kModifierCtrl, KeyAction::PreviousPage, 0},
    {VK_LEFT, kModifierAlt, KeyAction::PreviousTab, 0},
    {VK_RIGHT, kModifierAlt, KeyAction::NextTab, 0},
    {VK_MENU, kAnyModifiers, KeyAction::Repaint, 0},
    {'R', kModifierAlt, KeyAction::NewAsset, 0},
    {'S', kModifierAlt, KeyAction::NewAsset, 1},
    {'D', kModifierAlt, KeyAction::NewAsset, 2},
    {'O', kModifierAlt, KeyAction::NewAsset, 3},
    {'P', kModifierAlt, KeyAction::NewAsset, 4},
    {'C', kModifierAlt, KeyAction::NewAsset, 5},
    {'E', kModifierAlt, KeyAction::NewAsset, 6},
    {'S', kModifierCtrl, KeyAction::SaveProject, 0},
    {'F', kModifierCtrl, KeyAction::FindInCode, 0},
    {'G', kModifierCtrl, KeyAction::GoToDialogBox, 0},
    {kF1, kNoModifiers, KeyAction::ShowHelp, 0},
    {kF3, kNoModifiers, KeyAction::FindNext, 0},
    {kF5, kNoModifiers, KeyAction::ChooseSceneAndPlay, 0},
    {kF5, kModifierShift, KeyAction::RefreshPuzzleStats, 0},
    {kF6, kNoModifiers, KeyAction::PlayLive, 0},
    {kF7, kNoModifiers, KeyAction::PlayDebug, 0},
    {kF7, kModifierShift, KeyAction::PlayRelease, 0},
    {kF8, kNoModifiers, KeyAction::ToggleButton, kCommandPreview},
    {kF8, kModifierShift, KeyAction::ToggleButton, kCommandRealTime},
    {kF8, kModifierCtrl, KeyAction::ToggleButton, kCommandAssisted},
    {kF9, kNoModifiers, KeyAction::SwitchSceneAndRole, 0},
};

} // namespace

KEYBINDING GetKeyBinding(int virtualKey, uint32_t modifiers, int mainStackIndex) {
    if (mainStackIndex == kStackSheet || mainStackIndex == kStackMessage) {
        const bool sheet = mainStackIndex == kStackSheet;
        if (virtualKey == VK_RETURN)
            return {sheet ? KeyAction::OkSheet : KeyAction::AnswerMessage, 0};
        if (virtualKey == VK_ESCAPE)
            return {sheet ? KeyAction::CancelSheet : KeyAction::DenyMessage, 0};
        return {};
    }
    // The busy page takes Esc alone: a task can always be left.
    if (mainStackIndex == kStackBusy)
        return virtualKey == VK_ESCAPE ? KEYBINDING{KeyAction::CancelBusy, 0} : KEYBINDING{};
    if (mainStackIndex != kStackPages) return {};
    for (const KEYROW& row : kPageKeys)
        if (row.key == virtualKey && (row.modifiers == kAnyModifiers || row.modifiers == modifiers))
            return {row.action, row.value};
    return {};
}
