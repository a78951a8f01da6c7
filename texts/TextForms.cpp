#include "texts/TextForms.h"

#include <string_view>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/TildeText.h"
#include "core/text/SUniString.h"
#include "platform/XmlText.h"

namespace {

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The length of the LF at the position: 1 for LF, 2 for CR LF, else 0.
int FeedAt(std::string_view text, size_t at) {
    if (text[at] == '\n') return 1;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 0;
}

} // namespace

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

// Most texts take this way and skip both conversions.
bool IsPlainAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '~') return false;
    return true;
}

SString TildeToUtf8(const SString& text) {
    if (IsPlainAscii(std::string_view(text.GetText(), size_t(text.GetLength())))) return text;
    return TildeTextToUnicode(text.GetText()).ToUtf8();
}

SString Utf8ToTilde(const SString& text) {
    if (IsPlainAscii(std::string_view(text.GetText(), size_t(text.GetLength())))) return text;
    SUniString wide;
    wide.SetUtf8(text.GetText());
    return UnicodeToTildeText(wide.GetBuffer());
}

// One pass: within a run of k LFs (CR LF counting as one), k / 2 marks, then an
// LF when k is odd.
void PrepareSentenceText(std::string_view text, std::string& prepared) {
    prepared.clear();
    size_t start = 0, end = text.size();
    while (start < end && IsTrimmed(text[start]))
        start++;
    while (end > start && IsTrimmed(text[end - 1]))
        end--;
    const std::string_view kept = text.substr(start, end - start);
    for (size_t i = 0; i < kept.size();) {
        size_t feed = kept.find('\n', i);
        if (feed == std::string_view::npos) {
            prepared.append(kept.substr(i));
            break;
        }
        // A CR right before the LF belongs to it.
        const size_t chunkEnd = feed > i && kept[feed - 1] == '\r' ? feed - 1 : feed;
        prepared.append(kept.substr(i, chunkEnd - i));
        i = chunkEnd;
        int run = 0;
        for (int length = FeedAt(kept, i); length > 0;
             length = i < kept.size() ? FeedAt(kept, i) : 0) {
            i += size_t(length);
            run++;
        }
        prepared.append(size_t(run / 2), kParagraphMark);
        if (run % 2) prepared.push_back('\n');
    }
}

int CutPreparedLines(std::string_view prepared, std::vector<TEXT_LINE>& lines) {
    lines.clear();
    if (prepared.empty()) return 0;
    int paragraph = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i <= prepared.size(); i++) {
        const char c = i < prepared.size() ? prepared[i] : '\n';
        if (c != '\r' && c != '\n' && c != kParagraphMark) continue;
        if (i > lineStart) lines.push_back({paragraph, prepared.substr(lineStart, i - lineStart)});
        if (c == kParagraphMark) paragraph++;
        lineStart = i + 1;
    }
    return paragraph + 1;
}

SString EscapeHtml(const SString& utf8) {
    return SString(platform::EscapeXml(std::string_view(utf8.GetText(), utf8.GetLength())));
}
