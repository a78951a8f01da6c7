// Builds a framework window from a layout document of arbitrary bytes, draws it
// when it is small enough to draw, and saves its layout again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFramework.h"
#include "core/formats/SJsonObj.h"
#include "gui/core/SGui.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace {

// Larger windows are built and saved but not drawn, whose pictures would take
// gigabytes.
constexpr int kMaxDrawnSide = 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzFramework();
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj document;
    // What parses before a fault is read as a document too.
    document.Parse(text.c_str(), nullptr);
    {
        SGui window;
        if (window.CreateFromJson(&document, nullptr, 0, /*design=*/size % 2 == 0)) {
            const VEC2 client = window.GetClientSize();
            if (client.x <= kMaxDrawnSide && client.y <= kMaxDrawnSide) {
                window.Show(true);
                window.Paint();
            }
            SJsonObj saved;
            if (!window.SaveLayout(&saved, nullptr)) __builtin_trap();
        }
        if (window.handle) platform::DestroyWindow(window.handle);
    }
    MSG msg;
    while (platform::PeekMessage(msg)) {
    }
    return 0;
}
