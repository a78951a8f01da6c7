#pragma once
#include <string>
#include <string_view>

// Values of freedesktop.org desktop entry files (launchers, applications).
namespace platform {

// A string value: backslashes, line breaks and tabs escaped, and a leading space.
std::string EscapeDesktopValue(std::string_view text);
// One quoted argument of an Exec key, before the string escaping; '%' is doubled
// so that it is no field code.
std::string QuoteExecArgument(std::string_view text);

} // namespace platform
