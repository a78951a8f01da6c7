#pragma once
#include <string>

// The layout documents of the standard boxes, one per box kind (0 to 14), as the
// text the box parses each time it is set up; empty for any other kind.
std::string GetBoxLayout(int kind);
