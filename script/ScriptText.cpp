/*
 * Scans script lines byte by byte for comments, blanks and tokens. The scanners that respect
 * quotes share one rule: every double quote flips the state, with no escape character.
 * SplitScriptTokens breaks at spaces only, so tabs outside quotes must first have become spaces in
 * NormaliseBlanks.
 */
#include "script/ScriptText.h"

SString MakeText(std::string_view text) {
    SString out;
    out.SetN(text.data(), int(text.size()));
    return out;
}

size_t FindScriptComment(std::string_view line) {
    bool inQuotes = false;
    // Written as i + 1 < size, the bound keeps line[i + 1] in range and also holds for an empty
    // line, where size - 1 would wrap around.
    for (size_t i = 0; i + 1 < line.size(); i++) {
        if (line[i] == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && line[i] == '/' && line[i + 1] == '/')
            return i;
    }
    return std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsScriptBlank(text[start]))
        start++;
    while (end > start && IsScriptBlank(text[end - 1]))
        end--;
    return text.substr(start, end - start);
}

SString NormaliseBlanks(std::string_view line) {
    SString out;
    out.SetN(line.data(), int(line.size()));
    char* text = out.GetBuffer();
    size_t kept = 0;
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (c == '"') inQuotes = !inQuotes;
        if (!inQuotes && IsScriptBlank(c)) {
            bool nextBlank = i + 1 < line.size() && IsScriptBlank(line[i + 1]);
            bool afterQuote = i > 0 && line[i - 1] == '"';
            // The last blank of a run is the one kept; directly after a quote the first is kept
            // too, so three blanks there become two and elsewhere one.
            if (nextBlank && !afterQuote) continue;
            c = ' ';
        }
        text[kept++] = c;
    }
    out.SetLength(int(kept));
    return out;
}

bool SplitScriptTokens(std::string_view line, std::vector<std::string_view>& tokens) {
    bool inQuotes = false;
    size_t start = 0;
    // Runs one step past the last character so that the end closes the final token as a space
    // would; empty tokens are dropped.
    for (size_t i = 0; i <= line.size(); i++) {
        bool atEnd = i == line.size();
        if (!atEnd && line[i] == '"') inQuotes = !inQuotes;
        if (atEnd || (!inQuotes && line[i] == ' ')) {
            if (i > start) tokens.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return !inQuotes;
}
