#include "app/ClipboardText.h"

#include <string>

#include "core/io/TildeText.h"
#include "core/text/SUniString.h"
#include "core/text/Utf8Check.h"
#include "platform/Clipboard.h"

namespace {

// The clipboard's text, when it is UTF-8 within the limit.
bool ReadClipboardText(std::string& utf8) {
    return platform::GetClipboardText(utf8, kMaxClipboardText) && IsUtf8(utf8);
}

bool WriteClipboardText(const SString& utf8) {
    return platform::SetClipboardText({utf8.GetText(), size_t(utf8.GetLength())});
}

} // namespace

bool ConvertClipboardToTildeText() {
    std::string utf8;
    if (!ReadClipboardText(utf8)) return false;
    SUniString wide;
    wide.SetUtf8(utf8.c_str());
    return WriteClipboardText(UnicodeToTildeText(wide.GetBuffer()).GetUtf8());
}

bool ConvertClipboardToUnicode() {
    std::string utf8;
    if (!ReadClipboardText(utf8)) return false;
    SString text;
    text.FromWide(SUniString().SetUtf8(utf8.c_str()).GetBuffer());
    return WriteClipboardText(TildeTextToUnicode(text.GetText()).ToUtf8());
}
