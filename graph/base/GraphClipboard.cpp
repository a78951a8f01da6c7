/*
 * Accepts text as a view's clipboard object, with a cheap look at the first character before the
 * parse.
 */
#include "graph/base/GraphClipboard.h"

#include "core/formats/SJsonObj.h"
#include "graphics/SClipboard.h"

bool ReadClipboardObject(const char* text, const SString& signature, SJsonObj& clipboard) {
    // An empty but non-null text does not fall back to the clipboard.
    SString clipboardText = text ? SString(text) : SClipboard().GetText();
    if (clipboardText.IsEmpty() || clipboardText.GetText()[0] != '{') return false;
    if (!clipboard.Parse(clipboardText.GetText(), nullptr)) return false;
    return clipboard.GetString("signature").Compare(signature, /*caseSensitive=*/false) == 0;
}
