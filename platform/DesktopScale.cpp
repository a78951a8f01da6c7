#include "platform/DesktopScale.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// How closely a resource name names Xft.dpi, as X resources bind: 2 by its full name,
// 1 through a loose binding ("*dpi", "Xft*dpi"), 0 not at all.
int MatchDpiName(std::string_view name) {
    if (name == "Xft.dpi" || name == "Xft.Dpi") return 2;
    for (std::string_view loose : {"*dpi", "*Dpi", "Xft*dpi", "Xft*Dpi", "*.dpi", "*.Dpi"})
        if (name == loose) return 1;
    return 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

float ParseDpiValue(const char* text) {
    if (!text) return kBaseDpi;
    const char* first = text;
    const char* last = text + std::strlen(text);
    while (first < last && IsBlank(*first))
        first++;
    while (last > first && IsBlank(last[-1]))
        last--;
    // from_chars reads the same in every locale, where strtod would take "120,5".
    float value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error != std::errc() || end != last || !std::isfinite(value) || value <= 0) return kBaseDpi;
    return std::clamp(value, kMinDesktopDpi, kMaxDesktopDpi);
}

float ReadResourceDpi(const char* resources) {
    if (!resources) return kBaseDpi;
    // Lines "name: value"; "!" starts a comment. The closest name wins, and of those the
    // last, as a later merge overrides an earlier one.
    std::string_view rest(resources), value;
    int best = 0;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = Trim(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const size_t colon = line.find(':');
        if (line.empty() || line.front() == '!' || colon == std::string_view::npos) continue;
        const int match = MatchDpiName(Trim(line.substr(0, colon)));
        if (match == 0 || match < best) continue;
        best = match;
        value = Trim(line.substr(colon + 1));
    }
    return best ? ParseDpiValue(std::string(value).c_str()) : kBaseDpi;
}

float ReadDesktopDpi() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return kBaseDpi;
    // The resources of screen 0's root window, as read when the connection opens.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return kBaseDpi;
    const float dpi = ReadResourceDpi(XResourceManagerString(display));
    XCloseDisplay(display);
    return dpi;
}

} // namespace platform
