#include "platform/KeyTranslation.h"

#include <SDL.h>

namespace platform {
namespace {

// A key by its place: the virtual key Windows gives it on a US layout (with Num
// Lock on, for the keypad), the virtual key of a keypad key without Num Lock, and
// the PC keyboard's scan code.
struct KEYENTRY {
    SDL_Scancode place;
    int virtualKey;
    int navigationKey; // the keypad's code without Num Lock; 0 elsewhere
    int scanCode;
    bool extended;
};

constexpr KEYENTRY kKeys[] = {
    {SDL_SCANCODE_A, 'A', 0, 0x1E, false},
    {SDL_SCANCODE_B, 'B', 0, 0x30, false},
    {SDL_SCANCODE_C, 'C', 0, 0x2E, false},
    {SDL_SCANCODE_D, 'D', 0, 0x20, false},
    {SDL_SCANCODE_E, 'E', 0, 0x12, false},
    {SDL_SCANCODE_F, 'F', 0, 0x21, false},
    {SDL_SCANCODE_G, 'G', 0, 0x22, false},
    {SDL_SCANCODE_H, 'H', 0, 0x23, false},
    {SDL_SCANCODE_I, 'I', 0, 0x17, false},
    {SDL_SCANCODE_J, 'J', 0, 0x24, false},
    {SDL_SCANCODE_K, 'K', 0, 0x25, false},
    {SDL_SCANCODE_L, 'L', 0, 0x26, false},
    {SDL_SCANCODE_M, 'M', 0, 0x32, false},
    {SDL_SCANCODE_N, 'N', 0, 0x31, false},
    {SDL_SCANCODE_O, 'O', 0, 0x18, false},
    {SDL_SCANCODE_P, 'P', 0, 0x19, false},
    {SDL_SCANCODE_Q, 'Q', 0, 0x10, false},
    {SDL_SCANCODE_R, 'R', 0, 0x13, false},
    {SDL_SCANCODE_S, 'S', 0, 0x1F, false},
    {SDL_SCANCODE_T, 'T', 0, 0x14, false},
    {SDL_SCANCODE_U, 'U', 0, 0x16, false},
    {SDL_SCANCODE_V, 'V', 0, 0x2F, false},
    {SDL_SCANCODE_W, 'W', 0, 0x11, false},
    {SDL_SCANCODE_X, 'X', 0, 0x2D, false},
    {SDL_SCANCODE_Y, 'Y', 0, 0x15, false},
    {SDL_SCANCODE_Z, 'Z', 0, 0x2C, false},
    {SDL_SCANCODE_1, '1', 0, 0x02, false},
    {SDL_SCANCODE_2, '2', 0, 0x03, false},
    {SDL_SCANCODE_3, '3', 0, 0x04, false},
    {SDL_SCANCODE_4, '4', 0, 0x05, false},
    {SDL_SCANCODE_5, '5', 0, 0x06, false},
    {SDL_SCANCODE_6, '6', 0, 0x07, false},
    {SDL_SCANCODE_7, '7', 0, 0x08, false},
    {SDL_SCANCODE_8, '8', 0, 0x09, false},
    {SDL_SCANCODE_9, '9', 0, 0x0A, false},
    {SDL_SCANCODE_0, '0', 0, 0x0B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0, 0x56, false},
    {SDL_SCANCODE_F1, VK_F1, 0, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F1 + 1, 0, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F1 + 3, 0, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F1 + 5, 0, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0, 0x41, false},
    {SDL_SCANCODE_F8, VK_F1 + 7, 0, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0, 0x43, false},
    {SDL_SCANCODE_F10, VK_F1 + 9, 0, 0x44, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0, 0x57, false},
    {SDL_SCANCODE_F12, VK_F1 + 11, 0, 0x58, false},
    {SDL_SCANCODE_F13, VK_F1 + 12, 0, 0x64, false},
    {SDL_SCANCODE_F14, VK_F1 + 13, 0, 0x65, false},
    {SDL_SCANCODE_F15, VK_F1 + 14, 0, 0x66, false},
    {SDL_SCANCODE_F16, VK_F1 + 15, 0, 0x67, false},
    {SDL_SCANCODE_F17, VK_F1 + 16, 0, 0x68, false},
    {SDL_SCANCODE_F18, VK_F1 + 17, 0, 0x69, false},
    {SDL_SCANCODE_F19, VK_F1 + 18, 0, 0x6A, false},
    {SDL_SCANCODE_F20, VK_F1 + 19, 0, 0x6B, false},
    {SDL_SCANCODE_F21, VK_F1 + 20, 0, 0x6C, false},
    {SDL_SCANCODE_F22, VK_F1 + 21, 0, 0x6D, false},
    {SDL_SCANCODE_F23, VK_F1 + 22, 0, 0x6E, false},
    {SDL_SCANCODE_F24, VK_F1 + 23, 0, 0x76, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0, 0x52, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0, 0x53, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0, 0x47, true},
    {SDL_SCANCODE_END, VK_END, 0, 0x4F, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0, 0x49, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0, 0x51, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0, 0x4B, true},
    {SDL_SCANCODE_UP, VK_UP, 0, 0x48, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0, 0x4D, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0, 0x50, true},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52, false},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR, 0x49, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53, false},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0, 0x1C, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0, 0x2A, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0, 0x36, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0, 0x1D, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0, 0x1D, true},
    {SDL_SCANCODE_LALT, VK_MENU, 0, 0x38, false},
    {SDL_SCANCODE_RALT, VK_MENU, 0, 0x38, true},
};

const KEYENTRY* FindPlace(int scanCode) {
    for (const KEYENTRY& entry : kKeys)
        if (entry.place == scanCode) return &entry;
    return nullptr;
}

bool IsLetterKey(int virtualKey) {
    return virtualKey >= 'A' && virtualKey <= 'Z';
}

constexpr int kControlA = 1;
constexpr int kLineFeed = 10;
constexpr int kEscape = 27;

} // namespace

KEYSTROKE TranslateKey(std::int32_t key, int scanCode, std::uint16_t modifiers) {
    const KEYENTRY* place = FindPlace(scanCode);
    KEYSTROKE stroke;
    if (place) {
        const bool numLock = (modifiers & KMOD_NUM) != 0;
        stroke = {place->navigationKey && !numLock ? place->navigationKey : place->virtualKey,
                  place->scanCode, place->extended};
    }
    // A Latin letter's label wins over its place (AZERTY, QWERTZ).
    if (key >= 'a' && key <= 'z') stroke.virtualKey = int(key - 'a' + 'A');
    return stroke;
}

LPARAM MakeKeyParam(const KEYSTROKE& stroke, bool repeat, bool up) {
    constexpr LPARAM kRepeatCount = 1;
    LPARAM param = kRepeatCount | LPARAM(stroke.scanCode & 0xFF) << 16;
    if (stroke.extended) param |= LPARAM(1) << 24;
    if (repeat || up) param |= LPARAM(1) << 30;
    if (up) param |= LPARAM(1) << 31;
    return param;
}

bool IsSystemKey(int virtualKey, bool ctrl, bool alt) {
    return virtualKey == VK_F10 || (alt && !ctrl);
}

int GetControlCharacter(int virtualKey, bool ctrl, bool alt) {
    if (alt) return 0;
    switch (virtualKey) {
    case VK_RETURN:
        return ctrl ? kLineFeed : VK_RETURN;
    case VK_TAB:
        return VK_TAB;
    case VK_BACK:
        return VK_BACK;
    case VK_ESCAPE:
        return kEscape;
    default:
        return ctrl && IsLetterKey(virtualKey) ? virtualKey - 'A' + kControlA : 0;
    }
}

bool IsTyping(bool ctrl, bool alt) {
    return ctrl == alt;
}

} // namespace platform
