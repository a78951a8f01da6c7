#pragma once
#include <cstdint>
#include <memory>

#include "core/formats/Forward.h"
#include "gui/core/Forward.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/GUIWM.h"
#include "platform/Messages.h"

// An editor surface shown by a page of a layout's pages cell. The layout loader
// binds it to its window and cell; the window does not own it.
class SGuiPage {
public:
    SGuiPage() = default;
    virtual ~SGuiPage() = default;
    SGuiPage(const SGuiPage&) = delete;
    SGuiPage& operator=(const SGuiPage&) = delete;

    // Called once after the layout is loaded.
    virtual void Init() {}
    // Notifications of the controls in the page; non-zero when handled.
    virtual int64_t OnNotify(SGuiBase* /*sender*/, uint32_t /*code*/, WPARAM /*wParam*/,
                             LPARAM /*lParam*/, XPARAM* /*x*/) {
        return 0;
    }
    // The control of a layout type, asked before the window's; null for none.
    virtual std::unique_ptr<SGuiBase> CreateControl(uint32_t /*type*/, uint32_t /*id*/,
                                                    SJsonObj* /*description*/) {
        return nullptr;
    }
    // The window's control of the id; null when there is none or no window yet.
    SGuiBase* FindControl(uint32_t controlId) const;

    SGui* window = nullptr;
    SGuiCell* cell = nullptr;
};
