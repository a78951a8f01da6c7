#pragma once
#include <cstdint>

#include "platform/Messages.h"

// The display's keys as Windows gives them: the virtual key, and the scan code of
// a PC keyboard with its extended-key flag. Keys, scan codes and modifier bits are
// the display's (SDL_Keycode, SDL_Scancode, SDL_Keymod).
namespace platform {

struct KEYSTROKE {
    int virtualKey = 0; // 0: a key without a code, which sends nothing
    int scanCode = 0;
    bool extended = false;
};

// Letters by their label on Latin layouts and by their US place when the label is
// no Latin letter, so Ctrl+C copies on a Cyrillic layout; digits and punctuation by
// their US place; keypad digits by Num Lock (in the modifiers).
KEYSTROKE TranslateKey(std::int32_t key, int scanCode, std::uint16_t modifiers);

// The lParam of a key message (Messages.h).
LPARAM MakeKeyParam(const KEYSTROKE& stroke, bool repeat, bool up);

// Whether a key goes as WM_SYSKEYDOWN or WM_SYSKEYUP: pressed with Alt down and Ctrl
// up, or F10.
bool IsSystemKey(int virtualKey, bool ctrl, bool alt);

// The character a key press types that the display gives no text for: Enter 13
// (with Ctrl 10), Tab 9, Backspace 8, Escape 27, Ctrl+A to Ctrl+Z 1 to 26; 0 for
// others and for every key with Alt down. Ctrl means Ctrl down with Alt up.
int GetControlCharacter(int virtualKey, bool ctrl, bool alt);

// Whether typed text is characters now: not while Ctrl or Alt alone is down, whose
// keys are commands (both together are AltGr, which types).
bool IsTyping(bool ctrl, bool alt);

} // namespace platform
