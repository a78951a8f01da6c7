/*
 * Converts a character position or byte offset into a zero-based line and column, from line
 * lengths or from the text itself.
 */
#include "shell/TextPlace.h"

namespace {

// A line end counts as CR LF; the last line has none.
constexpr int kLineEndLength = 2;

} // namespace

LINECOLUMN GetLineAndColumn(std::span<const int> lineLengths, int position) {
    if (position < 0 || lineLengths.empty()) return {};
    // Starting at minus one line end cancels the one added after the last line: lengths 3 and 5
    // give 10.
    int end = -kLineEndLength;
    for (int length : lineLengths)
        end += length + kLineEndLength;
    const int last = int(lineLengths.size()) - 1;
    if (position > end) return {};
    if (position == end) return {last, 0};
    int start = 0;
    int line = 0;
    while (position >= start + lineLengths[size_t(line)] + kLineEndLength) {
        start += lineLengths[size_t(line)] + kLineEndLength;
        line++;
    }
    return {line, position - start};
}

LINECOLUMN GetTextPlace(const char* text, int offset) {
    LINECOLUMN place;
    for (int i = 0; text && i < offset && text[i]; i++) {
        if (text[i] == '\n') {
            place.line++;
            place.column = 0;
        } else if (text[i] != '\r') {
            place.column++;
        }
    }
    return place;
}
