/*
 * Wraps the platform's button state and drag timer, and makes a view's popup menu on demand.
 * Starting and stopping build the same timer id from the view's serial, so views sharing a window
 * can keep their timers apart.
 */
#include "graph/base/ViewInput.h"

#include <cstdint>

#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/SGuiMenu.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Messages.h"

namespace {

constexpr std::uint32_t kDragTimerPeriod = 10;

} // namespace

bool IsLeftButtonHeld() {
    // The top bit, which makes the value negative, means the button is down now.
    return platform::GetAsyncKeyState(VK_LBUTTON) < 0;
}

void StartDragTimer(SGuiBase& view) {
    if (SGui* window = view.GetWindow())
        platform::SetTimer(window->handle, SGuiBase::kTimerBase + view.serial, kDragTimerPeriod);
}

void StopDragTimer(SGuiBase& view) {
    if (SGui* window = view.GetWindow())
        platform::KillTimer(window->handle, SGuiBase::kTimerBase + view.serial);
}

SGuiMenu* PrepareContextMenu(std::unique_ptr<SGuiMenu>& menu, SGuiBase& view) {
    SGui* window = view.GetWindow();
    if (!window) return nullptr;
    if (!menu) {
        menu = std::make_unique<SGuiMenu>();
        menu->ownerHandle = window->handle;
        menu->ownerWindow = window;
        menu->listener = &view;
        if (!menu->Create(0)) {
            // Dropping the failed menu lets the next call try again.
            menu.reset();
            return nullptr;
        }
    }
    menu->Clear();
    return menu.get();
}
