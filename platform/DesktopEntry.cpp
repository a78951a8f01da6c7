/*
 * Encodes text for desktop entry files in two layers: an Exec argument is quoted first, then
 * escaped as a value, so one backslash ends up as four.
 */
#include "platform/DesktopEntry.h"

namespace platform {

std::string EscapeDesktopValue(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    // Readers skip spaces after the '=', so escaping the first one also keeps those behind it.
    if (!escaped.empty() && escaped[0] == ' ') escaped.replace(0, 1, "\\s");
    return escaped;
}

std::string QuoteExecArgument(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Inside the quotes these four need a backslash: $5% becomes "\$5%%".
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%';
    }
    return quoted + '"';
}

} // namespace platform
