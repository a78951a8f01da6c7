#include "platform/Clipboard.h"

#include "platform/MappedBuffer.h"
#include "platform/PngCodec.h"
#include "platform/Process.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>

namespace platform {
namespace {

constexpr const char* kDefaultProgram = "xclip";
// Offered by every X program that holds text, and the one SDL asks for.
constexpr const char* kTextTarget = "UTF8_STRING";
constexpr const char* kOtherTextTarget = "text/plain;charset=utf-8";
constexpr const char* kImageTarget = "image/png";
// Far more than the names of every target an owner offers.
constexpr std::int64_t kTargetListLimit = 1 << 20;

std::mutex ProgramLock;
std::string ClipboardProgram = kDefaultProgram;

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::vector<std::string> MakeArguments(const char* target, const char* direction) {
    std::vector<std::string> arguments = ToOsArguments({GetClipboardProgram()});
    arguments.insert(arguments.end(), {"-selection", "clipboard", "-t", target, direction});
    return arguments;
}

// The program stays in the background to serve the content, so it gets no
// output handles that would keep us waiting for it.
bool WriteTarget(const char* target, const void* bytes, size_t size) {
    if (!HasDisplay() || size > size_t(INT_MAX)) return false;
    return RunOsForOutput(MakeArguments(target, "-i"), bytes, int(size), nullptr);
}

// An owner that never answers would keep xclip, and us, waiting: coreutils'
// timeout ends it after a few seconds.
// Content beyond maxBytes is not read: the program is stopped and nothing kept.
// What is read goes straight into memory reserved for maxBytes, and into
// content only once it is known to fit: an offer without end costs no growth of
// content and no copy.
bool ReadTarget(const char* target, std::string& content, std::int64_t maxBytes) {
    content.clear();
    if (!HasDisplay()) return false;
    MappedBuffer offer(maxBytes > 0 ? size_t(maxBytes) : 0);
    OutputSink append = [&content](const void* bytes, int count) {
        content.append(static_cast<const char*>(bytes), size_t(count));
    };
    std::vector<std::string> arguments = {"timeout", "5"};
    std::vector<std::string> xclip = MakeArguments(target, "-o");
    arguments.insert(arguments.end(), xclip.begin(), xclip.end());
    const bool read = offer.IsReserved() ? RunOsForOutputInto(arguments, offer)
                                         : RunOsForOutput(arguments, nullptr, 0, &append, maxBytes);
    if (read) {
        if (offer.IsReserved()) content.assign(offer.GetView());
        return true;
    }
    content.clear();
    content.shrink_to_fit();
    return false;
}

// The first of the wanted targets that the clipboard's owner offers, or null.
// Asked first, since xclip, when it owns the clipboard, answers every target
// with the one content it holds.
const char* FindOfferedTarget(std::initializer_list<const char*> wanted) {
    std::string list;
    if (!ReadTarget("TARGETS", list, kTargetListLimit)) return nullptr;
    std::string_view rest = list;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view offered = rest.substr(0, end);
        for (const char* target : wanted)
            if (offered == target) return target;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return nullptr;
}

} // namespace

void SetClipboardProgram(const char* program) {
    std::lock_guard<std::mutex> lock(ProgramLock);
    ClipboardProgram = program && *program ? program : kDefaultProgram;
}

std::string GetClipboardProgram() {
    std::lock_guard<std::mutex> lock(ProgramLock);
    return ClipboardProgram;
}

bool SetClipboardText(std::string_view utf8) {
    return WriteTarget(kTextTarget, utf8.data(), utf8.size());
}

bool GetClipboardText(std::string& utf8, std::int64_t maxBytes) {
    utf8.clear();
    const char* target = FindOfferedTarget({kTextTarget, kOtherTextTarget});
    return target && ReadTarget(target, utf8, maxBytes);
}

bool SetClipboardData(const char* target, const void* bytes, std::size_t size) {
    // A target is one argument of the clipboard program: it may not look like an option.
    if (!target || !std::strchr(target, '/') || target[0] == '-') return false;
    return WriteTarget(target, bytes, size);
}

bool SetClipboardImage(const std::uint8_t* pixels, int width, int height) {
    std::vector<uint8_t> png;
    return EncodePng(pixels, width, height, kPngRgba, png) &&
           WriteTarget(kImageTarget, png.data(), png.size());
}

bool GetClipboardImage(ClipboardImage& image, std::int64_t maxBytes) {
    image = {};
    std::string png;
    PngHeader header;
    // A PNG may be larger than its pixels (16 bits a channel), not much more.
    std::int64_t maxPng = maxBytes * 2 + (1 << 20);
    if (!FindOfferedTarget({kImageTarget}) || !ReadTarget(kImageTarget, png, maxPng)) return false;
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    if (!ReadPngHeader(bytes, header)) return false;
    // Another program's image must not overflow the sizes kept in 32 bits, nor take
    // more memory than allowed: its header tells before it is decoded.
    uint64_t size = uint64_t(header.width) * header.height * 4;
    if (size == 0 || size > uint64_t(INT_MAX) || size > uint64_t(maxBytes)) return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(size));
    if (!DecodePng(bytes, pixels.data(), pixels.size())) return false;
    image.pixels = std::move(pixels);
    image.width = int(header.width);
    image.height = int(header.height);
    return true;
}

} // namespace platform
