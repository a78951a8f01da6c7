#pragma once

// The desktop's logical dots per inch, as GNOME, KDE and Xfce set them for every
// program: the X resource Xft.dpi, which GTK and Qt read too.
namespace platform {

constexpr float kBaseDpi = 96;
// Beyond these a value is taken for a slip and held at the nearer bound.
constexpr float kMinDesktopDpi = 48;
constexpr float kMaxDesktopDpi = 480;

// A resource value as dots per inch: a decimal number, blanks around it allowed,
// held within the bounds; 96 for no number, zero, a negative one or trailing
// garbage.
float ParseDpiValue(const char* text);
// Xft.dpi (or Xft.Dpi) in the text of X resources, as the root window carries
// it; 96 when the text is null or does not set it.
float ReadResourceDpi(const char* resources);
// The desktop's dots per inch; 96 without an X display.
float ReadDesktopDpi();

} // namespace platform
