#include "dialog/DisplayText.h"

#include <string>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

} // namespace

bool GetDisplayText(std::string_view text, bool choice, bool hasIcon, SString& shown) {
    if (choice && hasIcon) {
        shown = "";
        return true;
    }
    const std::string_view trimmed = Trim(text);
    if (trimmed.find('\n') == std::string_view::npos) {
        shown = std::string(trimmed);
        return true;
    }
    const std::vector<std::string_view> lines = SplitLines(trimmed);
    const std::string dashes(kDashLineLength, kEmDash);
    std::string out;
    for (size_t i = 0; i < lines.size(); i++) {
        const bool empty = lines[i].empty();
        const bool last = i + 1 == lines.size();
        if (empty && (i == 0 || last || lines[i - 1].empty())) {
            shown = kMissingTextError;
            return false;
        }
        if (!empty && choice && i > 0 && !lines[i - 1].empty()) {
            shown = kMultilineChoiceError;
            return false;
        }
        if (i > 0) out += '\n';
        if (empty) {
            out += dashes;
            continue;
        }
        const bool followedByText = !last && !lines[i + 1].empty();
        const bool firstOfParagraph = i == 0 || lines[i - 1].empty();
        if (!choice && (!firstOfParagraph || followedByText)) {
            out += kEmDash;
            out += ' ';
        }
        out += lines[i];
    }
    shown = out;
    return true;
}
