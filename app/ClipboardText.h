#pragma once
#include <cstdint>

// The two clipboard conversions of the TEXT menu. The desktop's clipboard holds
// UTF-8; the program's 8-bit text is Windows-1252 with "~" and four hexadecimal
// digits for the characters it lacks. A clipboard text beyond kMaxClipboardText
// bytes, or one that is not UTF-8, stays as it was; each answers whether it
// replaced the clipboard's text.

// The longest clipboard text the conversions take, in bytes of UTF-8.
constexpr int64_t kMaxClipboardText = 1 << 20;

bool ConvertClipboardToTildeText();
bool ConvertClipboardToUnicode();
