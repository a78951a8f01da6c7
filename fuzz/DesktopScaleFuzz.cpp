// Reads the input (the bytes up to the first zero) as the X resources of a root
// window and as one resource value: the dots per inch taken must be a number
// within the bounds the program allows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/DesktopScale.h"

namespace {

bool IsSane(float dpi) {
    return std::isfinite(dpi) && dpi >= platform::kMinDesktopDpi && dpi <= platform::kMaxDesktopDpi;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* resources = text.c_str();
    FuzzCheck(IsSane(platform::ReadResourceDpi(resources)), "the resources' dpi is within bounds");
    FuzzCheck(IsSane(platform::ParseDpiValue(resources)), "a value's dpi is within bounds");
    return 0;
}
