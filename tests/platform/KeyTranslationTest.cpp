/*
 * Checks how SDL keys become the values that Windows key messages carry. TranslateKey turns a key,
 * its place and the modifiers into a KEYSTROKE, and MakeKeyParam packs that into a message's
 * LPARAM. Three further functions take plain Ctrl and Alt flags and decide whether a key is a
 * system key, which control character it types, and whether text is being typed. The functions are
 * called directly with table values, so no window or event queue is needed.
 */
#include "platform/KeyTranslation.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using platform::KEYSTROKE;

TEST(KeyTranslation, KeysGetTheCodesWindowsGivesThem) {
    // Each row gives a key press and the stroke expected for it. A Latin letter as the label
    // decides the virtual key; otherwise the place does, as the US layout has it. So Cyrillic es
    // (0x441) at the US C gives 'C', and u umlaut (0xFC) at the US [ gives 219, the same as [
    // itself.
    const struct {
        const char* name;
        // What the key is labelled in the user's layout, while the next field is its physical
        // position, named after the US layout. The two differ on AZERTY, for example.
        SDL_Keycode key;
        SDL_Scancode place;
        // Num Lock changes the keypad rows: keypad 0 gives 96 with it and 45, the code of Insert,
        // without it. Shift leaves the letter's code as it is.
        uint16_t modifiers;
        int virtualKey;
        // Follows the place, not the label: the AZERTY A at the US Q has virtual key 'A' but scan
        // code 0x10, where the US A has 0x1E.
        int scanCode;
        // Tells apart keys that share both codes. Insert and keypad 0 without Num Lock are both 45
        // and 0x52, and only Insert is extended; the two Enter, Ctrl and Alt keys differ in the
        // same way. The Shift keys differ by scan code instead.
        bool extended;
    } cases[] = {
        {"a letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 'A', 0x1E, false},
        {"a letter with Shift", SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT, 'Z', 0x2C, false},
        {"AZERTY A at the US Q", SDLK_a, SDL_SCANCODE_Q, KMOD_NONE, 'A', 0x10, false},
        {"AZERTY M at the US ;", SDLK_m, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 'M', 0x27, false},
        {"Cyrillic es at the US C", 0x441, SDL_SCANCODE_C, KMOD_NONE, 'C', 0x2E, false},
        {"a label no letter at a letter's place", SDLK_COMMA, SDL_SCANCODE_M, KMOD_NONE, 'M', 0x32,
         false},
        {"AZERTY 1 labelled &", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE, '1', 0x02, false},
        {"digit 0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, '0', 0x0B, false},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 112, 0x3B, false},
        {"F24", SDLK_F24, SDL_SCANCODE_F24, KMOD_NONE, 135, 0x76, false},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, 0x0E, false},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 9, 0x0F, false},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13, 0x1C, false},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13, 0x1C, true},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, 0x01, false},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 32, 0x39, false},
        {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, 33, 0x49, true},
        {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 34, 0x51, true},
        {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, 35, 0x4F, true},
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, 36, 0x47, true},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 37, 0x4B, true},
        {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, 38, 0x48, true},
        {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, 39, 0x4D, true},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 40, 0x50, true},
        {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, 45, 0x52, true},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, 46, 0x53, true},
        {"keypad 0 with Num Lock", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 96, 0x52, false},
        {"keypad 9 with Num Lock", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NUM, 105, 0x49, false},
        {"keypad 0 without", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, 45, 0x52, false},
        {"keypad 1 without", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, 35, 0x4F, false},
        {"keypad 5 without", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, 12, 0x4C, false},
        {"keypad 8 without", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, 38, 0x48, false},
        {"keypad point without", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 46, 0x53,
         false},
        {"keypad point with", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 110, 0x53, false},
        {"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, 16, 0x2A, false},
        {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_NONE, 16, 0x36, false},
        {"left Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE, 17, 0x1D, false},
        {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_NONE, 17, 0x1D, true},
        {"left Alt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, 18, 0x38, false},
        {"right Alt", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_NONE, 18, 0x38, true},
        {";", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 186, 0x27, false},
        {"=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_NONE, 187, 0x0D, false},
        {",", SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_NONE, 188, 0x33, false},
        {"-", SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_NONE, 189, 0x0C, false},
        {".", SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_NONE, 190, 0x34, false},
        {"/", SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_NONE, 191, 0x35, false},
        {"`", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_NONE, 192, 0x29, false},
        {"[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, 219, 0x1A, false},
        {"backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, KMOD_NONE, 220, 0x2B, false},
        {"]", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, 221, 0x1B, false},
        {"'", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, 222, 0x28, false},
        {"German u umlaut at the US [", 0xFC, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, 219, 0x1A,
         false},
        {"the key beside left Shift", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE, 226, 0x56,
         false},
        {"Caps Lock has no code", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, 0, 0, false},
        {"Print Screen has none", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, 0, 0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A key without a code comes back as 0, 0 and not extended, as the Caps Lock and Print
        // Screen rows expect.
        KEYSTROKE stroke = platform::TranslateKey(c.key, c.place, c.modifiers);
        EXPECT_EQ(stroke.virtualKey, c.virtualKey);
        EXPECT_EQ(stroke.scanCode, c.scanCode);
        EXPECT_EQ(stroke.extended, c.extended);
    }
}

TEST(KeyTranslation, TheKeyParamCarriesScanCodeExtensionRepeatAndRelease) {
    // The low 16 bits hold a repeat count of 1, bits 16 to 23 the scan code and bit 24 the
    // extended flag: 0x48 << 16 is 0x00480000, plus 0x01000000 and 1 gives 0x01480001.
    const KEYSTROKE up{38, 0x48, true};
    EXPECT_EQ(platform::MakeKeyParam(up, false, false), 0x01480001);
    // A repeat sets bit 30, which says that the key was already down: 0x01480001 + 0x40000000.
    EXPECT_EQ(platform::MakeKeyParam(up, true, false), 0x41480001);
    // A release sets bits 30 and 31 together, since a key going up was down before: 0x01480001 +
    // 0xC0000000. The value does not fit a signed 32-bit int, hence the unsigned literal and the
    // cast.
    EXPECT_EQ(platform::MakeKeyParam(up, false, true), LPARAM(0xC1480001u));
    EXPECT_EQ(platform::MakeKeyParam({'A', 0x1E, false}, false, false), 0x001E0001);
}

TEST(KeyTranslation, AltAloneAndF10MakeSystemKeys) {
    EXPECT_TRUE(platform::IsSystemKey('F', /*ctrl=*/false, /*alt=*/true));
    // Ctrl with Alt is AltGr, which types characters, so it must not turn the key into a system
    // key.
    EXPECT_FALSE(platform::IsSystemKey('F', /*ctrl=*/true, /*alt=*/true));
    EXPECT_FALSE(platform::IsSystemKey('F', false, false));
    // F10 is a system key without Alt, and the Alt key itself counts as one while Alt is held.
    EXPECT_TRUE(platform::IsSystemKey(VK_F10, false, false));
    EXPECT_TRUE(platform::IsSystemKey(VK_MENU, false, true));
}

TEST(KeyTranslation, KeysThatTypeControlCharacters) {
    // Ctrl with a letter gives the letter's position in the alphabet, its code less 64: 'A' is 65
    // and gives 1, 'Z' is 90 and gives 26. Ctrl turns Enter from 13 into 10. A result of 0 means
    // that no control character is typed, as for a plain letter, a digit with Ctrl, or Enter with
    // Alt.
    const struct {
        int virtualKey;
        bool ctrl;
        bool alt;
        int character;
    } cases[] = {
        {VK_RETURN, false, false, 13}, {VK_RETURN, true, false, 10},  {VK_TAB, false, false, 9},
        {VK_BACK, false, false, 8},    {VK_ESCAPE, false, false, 27}, {'A', true, false, 1},
        {'Z', true, false, 26},        {'A', false, false, 0},        {'A', true, true, 0},
        {VK_RETURN, false, true, 0},   {'1', true, false, 0},         {VK_F1, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        EXPECT_EQ(platform::GetControlCharacter(c.virtualKey, c.ctrl, c.alt), c.character);
    }
    // Ctrl or Alt alone make commands of text; together they are AltGr.
    EXPECT_TRUE(platform::IsTyping(false, false));
    // Typing holds when both flags are equal, so testing for Ctrl or Alt alone would lose the
    // characters typed with AltGr.
    EXPECT_TRUE(platform::IsTyping(true, true));
    EXPECT_FALSE(platform::IsTyping(true, false));
    EXPECT_FALSE(platform::IsTyping(false, true));
}

} // namespace
