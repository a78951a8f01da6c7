#include "texts/TextForms.h"

#include <string_view>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/TildeText.h"
#include "core/text/SStringArray.h"
#include "core/text/SUniString.h"
#include "platform/XmlText.h"

namespace {

// Plain ASCII without escapes reads the same in every form: most texts take
// this way and skip both conversions.
bool IsPlainAscii(const SString& text) {
    const char* bytes = text.GetText();
    for (int i = 0; i < text.GetLength(); i++) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80 || c == '~') return false;
    }
    return true;
}

} // namespace

SString ReadLanguageText(const SJsonObj* texts, const char* code) {
    const SJsonValue* value = texts ? SJsonItem::AsValue(texts->Get(code)) : nullptr;
    if (!value || value->GetType() != SJsonValue::TypeString) return SString();
    return value->GetString();
}

SString TildeToUtf8(const SString& text) {
    if (IsPlainAscii(text)) return text;
    return TildeTextToUnicode(text.GetText()).ToUtf8();
}

SString Utf8ToTilde(const SString& text) {
    if (IsPlainAscii(text)) return text;
    SUniString wide;
    wide.SetUtf8(text.GetText());
    return UnicodeToTildeText(wide.GetBuffer());
}

SString PrepareSentenceText(const SString& text) {
    SString prepared = text;
    prepared.TrimRight(-1, /*spacesOnly=*/false, /*lineBreaksToo=*/true);
    prepared.TrimLeft(-1, /*spacesOnly=*/false, /*lineBreaksToo=*/true);
    prepared.Replace("\r\n", "\n", /*wholeWord=*/false);
    const char mark[] = {kParagraphMark, 0};
    prepared.Replace("\n\n", mark, /*wholeWord=*/false);
    return prepared;
}

std::vector<SString> SplitParts(const SString& text, char separator) {
    std::vector<SString> parts;
    const char* bytes = text.GetText();
    const int length = text.GetLength();
    if (length == 0) return parts;
    int start = 0;
    for (int i = 0; i <= length; i++) {
        if (i < length && bytes[i] != separator) continue;
        parts.emplace_back();
        parts.back().SetN(bytes + start, i - start);
        start = i + 1;
    }
    return parts;
}

std::vector<SString> SplitNonEmptyLines(const SString& text) {
    SStringArray lines;
    text.SplitLines(&lines, /*skipEmpty=*/true);
    std::vector<SString> kept;
    for (int i = 0; i < lines.GetCount(); i++)
        if (!lines.GetAt(i).IsEmpty()) kept.push_back(lines.GetAt(i));
    return kept;
}

SString EscapeHtml(const SString& utf8) {
    return SString(platform::EscapeXml(std::string_view(utf8.GetText(), utf8.GetLength())));
}
