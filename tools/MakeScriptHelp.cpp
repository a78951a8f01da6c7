// Writes the script language's help document: the authored template with the
// text of each function category written in from the function table, so that
// the help and the table cannot differ.
// Usage: MakeScriptHelp <template> <document>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "script/HELP_CATEGORY.h"
#include "script/ScriptHelp.h"

namespace {

// The text as the body of a JSON string.
std::string EscapeJson(const SString& text) {
    std::string out;
    for (const char* c = text.GetText(); *c; c++) {
        switch (*c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += *c;
        }
    }
    return out;
}

// The template's stand-in for a category's text: "@FUNCTIONS Play/Role@".
std::string MarkerOf(const HELP_CATEGORY& category) {
    std::string path = category.parent ? std::string(category.parent) + "/" : std::string();
    return "\"@FUNCTIONS " + path + category.name + "@\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeScriptHelp <template> <document>\n");
        return 1;
    }
    std::ifstream input(argv[1], std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    if (!input) {
        std::fprintf(stderr, "MakeScriptHelp: cannot read %s\n", argv[1]);
        return 1;
    }
    const auto categories = HelpCategories();
    for (size_t i = 0; i < categories.size(); i++) {
        const std::string marker = MarkerOf(categories[i]);
        size_t at = text.find(marker);
        if (at == std::string::npos || text.find(marker, at + 1) != std::string::npos) {
            std::fprintf(stderr, "MakeScriptHelp: %s must stand once in the template\n",
                         marker.c_str());
            return 1;
        }
        text.replace(at, marker.size(), "\"" + EscapeJson(MakeCategoryText(int(i))) + "\"");
    }
    std::ofstream output(argv[2], std::ios::binary);
    output << text;
    return output ? 0 : 1;
}
