#pragma once
#include "core/text/SString.h"

// The pieces of a line of the dialog text CSV file as the export writes them.

// A double quote, the text with each double quote doubled, a double quote.
void AppendQuoted(SString& line, const SString& text);
// A text of the document in its quoted field: as UTF-8, where a line break that an
// escape stood for becomes a blank.
void AppendText(SString& line, const SString& text);
// A name in its field: line breaks as blanks, so that the line holds; quoted
// (quotes doubled) when asked, or when a comma or a double quote would cut or
// shift the field; an empty name leaves the field empty.
void AppendName(SString& line, const SString& name, bool quoted);
// The lines of one text item (object, sub-object, door, label, timeline title):
// the ID of a, b and c, the Sub name, the text in the file's language and its
// native reference, both cut at "|" into a line each. Begins with the comma
// that closes the Name field, ends with CR LF. A line break inside a text is
// written as "|", the line separator of these texts.
SString MakeCsvLine(int a, int b, int c, const SString& name, const SString& text,
                    const SString& reference);
