#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The desktop's clipboard (the X selection "CLIPBOARD"), reached through the
// xclip program: text as UTF-8 (target UTF8_STRING; text/plain;charset=utf-8 is
// read too), images as PNG (target image/png). Setting replaces every earlier
// content, as only one target is offered at a time; reading asks for the
// offered targets first. Without a display (DISPLAY unset) or the program,
// every operation fails, the former without running anything.
namespace platform {

// The clipboard program: an internal path or a name looked up in PATH; "xclip"
// unless set, null or "" sets it back. It is run with "-selection clipboard",
// "-t" and the target, and "-i" (content on its standard input) or "-o" (content
// on its standard output, a failure status when nothing is offered); the target
// TARGETS lists the offered targets a line each.
void SetClipboardProgram(const char* program);
std::string GetClipboardProgram();

// What reading takes at most, unless the caller sets another limit: far more than
// authors copy, far less than the machine's memory. Another program can offer
// content without end.
constexpr std::int64_t kDefaultClipboardTextLimit = 64 << 20;   // bytes of UTF-8
constexpr std::int64_t kDefaultClipboardImageLimit = 256 << 20; // bytes of decoded pixels

bool SetClipboardText(std::string_view utf8);
// False when the clipboard offers no text, or more than maxBytes of it.
bool GetClipboardText(std::string& utf8, std::int64_t maxBytes = kDefaultClipboardTextLimit);

// The bytes under a target of the program's own, such as
// "application/x-varnok-assets"; false for a target that is not a MIME type.
bool SetClipboardData(const char* target, const void* bytes, std::size_t size);

// 4 bytes a pixel, red, green, blue, straight alpha, rows from the top.
struct ClipboardImage {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// False for an image without pixels.
bool SetClipboardImage(const std::uint8_t* pixels, int width, int height);
// False when the clipboard offers no PNG image that can be decoded, or one whose
// pixels take more than maxBytes or a byte count that does not fit 32 bits. A
// PNG beyond twice that limit is not read either.
bool GetClipboardImage(ClipboardImage& image, std::int64_t maxBytes = kDefaultClipboardImageLimit);

} // namespace platform
