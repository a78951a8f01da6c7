/*
 * Works out how long text is split into columns: how many fit the box, which blanks must not
 * break, and how many lines each column takes. GetTextColumns always gives a count of at least 1,
 * which GetLinesPerColumn needs as its divisor.
 */
#include "graphics/TextColumns.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kColumnChars = 60;
constexpr int kColumnGap = 3;
constexpr int kMinLinesPerColumn = 15;

// Pairs kept on one line, and which of their two bytes is the blank.
struct GLUEDPAIR {
    char first;
    char second;
    int blank;
};
// The casts make these bytes compare equal to text bytes whether char is signed or not.
constexpr GLUEDPAIR kGluedPairs[] = {{char(0x95), ' ', 1}, {' ', ':', 0},
                                     {' ', ';', 0},        {' ', '!', 0},
                                     {' ', char(0xBB), 0}, {char(0xAB), ' ', 1}};

} // namespace

TEXT_COLUMNS GetTextColumns(int boxWidth, float averageCharWidth) {
    TEXT_COLUMNS columns;
    double chars = averageCharWidth > 0 ? boxWidth / double(averageCharWidth) : 0;
    // Clamped first, as a tiny character width could give a value that int cannot hold.
    columns.charsPerLine = int(std::clamp(chars, -1e9, 1e9));
    if (columns.charsPerLine > kColumnChars) {
        columns.count = columns.charsPerLine / kColumnChars;
        // 200 characters make 3 columns of (200 - 9 + 3) / 3 = 64, which with two gaps fill 198.
        columns.charsPerLine =
            (columns.charsPerLine - kColumnGap * columns.count + kColumnGap) / columns.count;
    }
    return columns;
}

// The text must not be null.
SString PrepareColumnText(const char* text) {
    std::string prepared = "\t";
    for (const char* at = text; *at; at++) {
        prepared += *at;
        if (*at == '\n') prepared += '\t';
    }
    for (const GLUEDPAIR& pair : kGluedPairs)
        for (size_t at = 0; at + 1 < prepared.size();) {
            if (prepared[at] == pair.first && prepared[at + 1] == pair.second) {
                prepared[at + pair.blank] = kGluePlaceholder;
                at += 2;
            } else {
                at++;
            }
        }
    return SString(std::move(prepared));
}

int CountTextLines(const SString& text) {
    const char* bytes = text.GetText();
    int lines = 1;
    // "a\r\nb" has 2 lines, and so has "a\nb\n", whose final break is left out.
    for (int i = 0; i + 1 < text.GetLength(); i++) {
        if (bytes[i] == '\r') {
            lines++;
            if (bytes[i + 1] == '\n') i++;
        } else if (bytes[i] == '\n') {
            lines++;
        }
    }
    return lines;
}

int GetLinesPerColumn(int lines, int columns) {
    // Adding the whole remainder ensures that the columns hold every line: 50 lines in 3 columns
    // give 16 + 2 = 18. For 40 lines the sum is 14, so 15 is used; 8 lines all stay in one column.
    int perColumn = lines / columns + lines % columns;
    return perColumn < kMinLinesPerColumn ? std::min(lines, kMinLinesPerColumn) : perColumn;
}
