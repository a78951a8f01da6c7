#pragma once
#include <string>
#include <string_view>

namespace platform {

// &, <, >, " and ' as character references, so the text stays text inside an
// element or a quoted attribute of XML or HTML.
std::string EscapeXml(std::string_view text);

} // namespace platform
