#pragma once
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"

// The forms the text commands give the document's texts on their way out to
// CSV and HTML files and back.

// Stands for a blank line between paragraphs while a sentence text is cut; no
// text of the document holds it.
constexpr char kParagraphMark = '\x02';

// The text of the language code in a multi-language text object; "" when the
// object, the member or a string value is missing.
SString ReadLanguageText(const SJsonObj* texts, const char* code);
// The document's 8-bit form, "~" escapes included, as UTF-8.
SString TildeToUtf8(const SString& text);
// UTF-8 back to the document's 8-bit form.
SString Utf8ToTilde(const SString& text);
// A sentence text made ready for cutting: blanks and line breaks trimmed at both
// ends, CR LF as LF, and from the left every pair of LFs as one paragraph mark.
SString PrepareSentenceText(const SString& text);
// The parts between the separators, empty ones included; an empty text has none.
std::vector<SString> SplitParts(const SString& text, char separator);
// The lines of the text at CR, LF or CR LF, empty lines left out.
std::vector<SString> SplitNonEmptyLines(const SString& text);
// UTF-8 text made safe to stand as text in an HTML page.
SString EscapeHtml(const SString& utf8);
