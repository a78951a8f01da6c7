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
// Plain ASCII without escapes reads the same in every form.
bool IsPlainAscii(std::string_view text);
// The document's 8-bit form, "~" escapes included, as UTF-8.
SString TildeToUtf8(const SString& text);
// UTF-8 back to the document's 8-bit form.
SString Utf8ToTilde(const SString& text);
// A sentence text made ready for cutting, into the buffer: blanks and line breaks
// trimmed at both ends, CR LF as LF, and from the left every pair of LFs as one
// paragraph mark.
void PrepareSentenceText(std::string_view text, std::string& prepared);
// The lines of a prepared text at CR, LF or CR LF, empty ones left out, with the
// paragraph each lies in; answers the number of paragraphs, none for an empty text.
int CutPreparedLines(std::string_view prepared, std::vector<TEXT_LINE>& lines);
// UTF-8 text made safe to stand as text in an HTML page.
SString EscapeHtml(const SString& utf8);
