#pragma once
#include <span>

// A place in a text of lines: the line and the column, both from 0.
struct LINECOLUMN {
    int line = 0;
    int column = 0;
};

// The line and column of a character position in a text whose lines have these
// lengths, each line end counting two characters. A position past the end is the
// start of the text; exactly at the end, the start of the last line.
LINECOLUMN GetLineAndColumn(std::span<const int> lineLengths, int position);

// The line and column of a byte offset in a text whose lines end with CR LF or
// LF alone; an offset past the end is the text's end.
LINECOLUMN GetTextPlace(const char* text, int offset);
