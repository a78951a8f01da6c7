#include "app/PStartup.h"

#include "app/PDlgSplash.h"
#include "gui/core/SGui.h"
#include "platform/MessageLoop.h"

namespace {

// How long one wait for the next message may last while the splash waits.
constexpr int kWaitSlice = 10;

} // namespace

PStartup::PStartup() = default;

PStartup::~PStartup() = default;

bool PStartup::Start() {
    m_startTime = platform::GetMessageClock();
    auto splash = std::make_unique<PDlgSplash>();
    if (!splash->Open(m_startTime)) return false;
    m_splash = std::move(splash);
    Pump();
    return true;
}

void PStartup::Pump() {
    MSG msg;
    while (platform::PeekMessage(msg)) {
        if (msg.message == WM_QUIT) {
            // The message loop that follows ends on it.
            platform::PostQuitMessage(int(msg.wParam));
            return;
        }
        platform::DispatchMessage(msg);
    }
}

void PStartup::End(SGui& successor) {
    if (!m_splash) return;
    while (platform::GetMessageClock() - m_startTime < kMinimumTime) {
        Pump();
        platform::WaitForEvents(kWaitSlice);
    }
    successor.Show(true);
    successor.Redraw(/*force=*/true);
    m_splash.reset();
    Pump();
}
