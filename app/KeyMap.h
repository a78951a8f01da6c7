#pragma once
#include <cstdint>

// The main window's keys: what a key pressed with exactly these modifiers does
// while the main stack shows a page of its own (pages, sheet, busy page, message).
enum class KeyAction {
    None,
    PreviousPage, // the page shown before the current one
    PreviousTab,  // the tab before the current one, from the first to the last
    NextTab,      // the tab after the current one, from the last to the first
    Repaint,      // Alt alone
    NewAsset,     // value: the asset kind
    SaveProject,
    FindInCode, // the dialog page's search there
    GoToDialogBox,
    ShowHelp,
    FindNext,
    ChooseSceneAndPlay,
    RefreshPuzzleStats,
    PlayLive,
    PlayDebug,
    PlayRelease,
    ToggleButton, // value: the command of the toolbar button flipped
    SwitchSceneAndRole,
    OkSheet,
    CancelSheet,
    AnswerMessage, // Enter: Yes, or OK on a plain message
    DenyMessage,   // Esc: OK, No or Cancel, as the row of buttons has it
    CancelBusy,    // Esc on the busy page: the task stops, the pages show
};

struct KEYBINDING {
    KeyAction action = KeyAction::None;
    int value = 0;
};

// The binding of a virtual key and the modifier bits of GetKeyModifiers on a page
// of the main stack (0 pages, 1 sheet, 2 busy page, 3 message); none when the key
// means nothing there.
KEYBINDING GetKeyBinding(int virtualKey, uint32_t modifiers, int mainStackIndex);
