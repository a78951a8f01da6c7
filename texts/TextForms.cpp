#include "texts/TextForms.h"

#include <string_view>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/TildeText.h"
#include "core/text/SUniString.h"
#include "platform/XmlText.h"

std::string_view PeekLanguageText(const SJsonObj* texts, const char* code) {
    const SJsonValue* value = texts ? SJsonItem::AsValue(texts->Get(code)) : nullptr;
    if (!value || value->GetType() != SJsonValue::TypeString) return std::string_view();
    return value->PeekText();
}

SString ReadLanguageText(const SJsonObj* texts, const char* code) {
    const std::string_view text = PeekLanguageText(texts, code);
    SString copy;
    if (!text.empty()) copy.SetN(text.data(), int(text.size()));
    return copy;
}

SString TildeToUtf8(const SString& text) {
    // Most texts take this way.
    if (IsUnchangedByTildeConversions(std::string_view(text.GetText(), size_t(text.GetLength()))))
        return text;
    return TildeTextToUnicode(text.GetText()).ToUtf8();
}

SString Utf8ToTilde(const SString& text) {
    if (IsUnchangedByTildeConversions(std::string_view(text.GetText(), size_t(text.GetLength()))))
        return text;
    SUniString wide;
    wide.SetUtf8(text.GetText());
    return UnicodeToTildeText(wide.GetBuffer());
}

void PrepareSentenceText(std::string_view text, std::string& prepared) {
    prepared.clear();
    ScanSentenceText(
        text, [&](std::string_view run) { prepared.append(run); },
        [&] { prepared.push_back('\n'); }, [&] { prepared.push_back(kParagraphMark); });
}

int CutSentenceLines(std::string_view text, std::vector<TEXT_LINE>& lines) {
    lines.clear();
    int paragraph = 0;
    bool any = false;
    ScanSentenceText(
        text,
        [&](std::string_view run) {
            any = true;
            for (size_t start = 0; start <= run.size();) {
                size_t cr = run.find('\r', start);
                if (cr == std::string_view::npos) cr = run.size();
                if (cr > start) lines.push_back({paragraph, run.substr(start, cr - start)});
                start = cr + 1;
            }
        },
        [&] { any = true; }, [&] { any = true, paragraph++; });
    return any ? paragraph + 1 : 0;
}

int CutPreparedLines(std::string_view prepared, std::vector<TEXT_LINE>& lines) {
    lines.clear();
    if (prepared.empty()) return 0;
    int paragraph = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i <= prepared.size(); i++) {
        const char c = i < prepared.size() ? prepared[i] : '\n';
        // CR, LF and the mark are the only bytes up to CR that end a line.
        if (static_cast<unsigned char>(c) > '\r' || (c != '\r' && c != '\n' && c != kParagraphMark))
            continue;
        if (i > lineStart) lines.push_back({paragraph, prepared.substr(lineStart, i - lineStart)});
        if (c == kParagraphMark) paragraph++;
        lineStart = i + 1;
    }
    return paragraph + 1;
}

SString EscapeHtml(const SString& utf8) {
    return SString(platform::EscapeXml(std::string_view(utf8.GetText(), utf8.GetLength())));
}
