#pragma once
#include "core/text/SString.h"

// Long description text is set in columns of about 60 characters with gaps of 3,
// at most 15 lines to a column unless the text needs more. Measuring and drawing
// share these steps.

struct TEXT_COLUMNS {
    int charsPerLine = 0;
    int count = 1;
};

// The columns of a box width for an average character width.
TEXT_COLUMNS GetTextColumns(int boxWidth, float averageCharWidth);
// A copy with a tab before each paragraph, and the blank of each pair that French
// typography keeps together replaced by the placeholder 0xB0.
SString PrepareColumnText(const char* text);
// 1 + the line breaks (CR LF counts once), the last character not examined.
int CountTextLines(const SString& text);
// The lines one column holds for a text of that many lines.
int GetLinesPerColumn(int lines, int columns);

// The byte that keeps a glued pair together until the text is wrapped.
constexpr char kGluePlaceholder = char(0xB0);
