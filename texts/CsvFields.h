#pragma once
#include <string>
#include <string_view>

#include "core/text/SString.h"

// The pieces of a line of the dialog text CSV file as the export writes them.

// A double quote, the text with each double quote doubled, a double quote.
void AppendQuoted(std::string& line, std::string_view text);
// A text of the document in its quoted field: as UTF-8, where a line break that an
// escape stood for becomes a blank.
void AppendText(std::string& line, std::string_view text);
// A name in its field: line breaks as blanks, so that the line holds; quoted
// (quotes doubled) when asked, or when a comma or a double quote would cut or
// shift the field; an empty name leaves the field empty.
void AppendName(std::string& line, std::string_view name, bool quoted);
void AppendNumber(std::string& line, int number);
// The lines of one text item (object, sub-object, door, label, timeline title):
// the ID of a, b and c, the Sub name, the text in the file's language and its
// native reference, both cut at "|" into a line each. Begins with the comma
// that closes the Name field, ends with CR LF. A line break inside a text is
// written as "|", the line separator of these texts.
SString MakeCsvLine(int a, int b, int c, const SString& name, const SString& text,
                    const SString& reference);
void AppendCsvLine(std::string& block, int a, int b, int c, std::string_view name,
                   std::string_view text, std::string_view reference);
