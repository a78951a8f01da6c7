#pragma once
#include <string_view>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"

// The forms the text commands give the document's texts on their way out to
// CSV and HTML files and back.

// Stands for a blank line between paragraphs while a sentence text is cut; no
// text of the document holds it.
constexpr char kParagraphMark = '\x02';

// One line of a prepared sentence text: the index of its paragraph and its bytes.
struct TEXT_LINE {
    int paragraph = 0;
    std::string_view text;
};

// The text of the language code in a multi-language text object; "" when the
// object, the member or a string value is missing. The view stays valid until
// the value changes.
std::string_view PeekLanguageText(const SJsonObj* texts, const char* code);
SString ReadLanguageText(const SJsonObj* texts, const char* code);
// The document's 8-bit form, "~" escapes included, as UTF-8.
SString TildeToUtf8(const SString& text);
// UTF-8 back to the document's 8-bit form.
SString Utf8ToTilde(const SString& text);
// A sentence text made ready for cutting: blanks and line breaks trimmed at both
// ends, CR LF as LF, and from the left every pair of LFs as one paragraph mark.
// The scan hands its pieces over in order: runs of bytes without an LF (a lone CR
// kept), each LF left alone, each mark.
template <class RUN, class FEED, class MARK>
void ScanSentenceText(std::string_view text, RUN&& run, FEED&& feed, MARK&& mark);
// The prepared text, into the buffer.
void PrepareSentenceText(std::string_view text, std::string& prepared);
// The lines of the text as prepared, without making it: views of the text.
int CutSentenceLines(std::string_view text, std::vector<TEXT_LINE>& lines);
// The lines of a prepared text at CR, LF or CR LF, empty ones left out, with the
// paragraph each lies in; answers the number of paragraphs, none for an empty text.
int CutPreparedLines(std::string_view prepared, std::vector<TEXT_LINE>& lines);
// UTF-8 text made safe to stand as text in an HTML page.
SString EscapeHtml(const SString& utf8);

template <class RUN, class FEED, class MARK>
void ScanSentenceText(std::string_view text, RUN&& run, FEED&& feed, MARK&& mark) {
    auto trimmed = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // The length of the LF at the position: 1 for LF, 2 for CR LF, else 0.
    auto feedAt = [](std::string_view kept, size_t at) {
        if (kept[at] == '\n') return 1;
        return kept[at] == '\r' && at + 1 < kept.size() && kept[at + 1] == '\n' ? 2 : 0;
    };
    size_t start = 0, end = text.size();
    while (start < end && trimmed(text[start]))
        start++;
    while (end > start && trimmed(text[end - 1]))
        end--;
    const std::string_view kept = text.substr(start, end - start);
    for (size_t i = 0; i < kept.size();) {
        const size_t next = kept.find('\n', i);
        if (next == std::string_view::npos) {
            run(kept.substr(i));
            break;
        }
        // A CR right before the LF belongs to it.
        const size_t runEnd = next > i && kept[next - 1] == '\r' ? next - 1 : next;
        if (runEnd > i) run(kept.substr(i, runEnd - i));
        i = runEnd;
        int feeds = 0;
        for (int length = feedAt(kept, i); length > 0;
             length = i < kept.size() ? feedAt(kept, i) : 0) {
            i += size_t(length);
            feeds++;
        }
        for (int k = 0; k < feeds / 2; k++)
            mark();
        if (feeds % 2) feed();
    }
}
