#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/PushEvents.h"
#include "common/ScopedEnvironment.h"
#include "core/formats/SJsonObj.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SGuiPage.h"
#include "platform/Window.h"

// An event or notification a window, page or control got.
struct EVENT {
    const void* receiver; // who got it
    const void* sender;   // the notifying control; null for events
    uint32_t code;
    WPARAM wParam;
    XPARAM x; // a copy of the record, zero without one
    bool hadX;
    int32_t clickKind; // of notification 3004, else 0
    LPARAM lParam;
};

// Every event and notification of the recording classes, in order.
inline std::vector<EVENT>& Events() {
    static std::vector<EVENT> events;
    return events;
}

inline void Record(const void* receiver, const void* sender, uint32_t code, WPARAM wParam,
                   const XPARAM* x, LPARAM lParam = 0) {
    const int32_t kind =
        code == kNotifyMouse && wParam ? reinterpret_cast<const GUICLICK*>(wParam)->kind : 0;
    Events().push_back(
        {receiver, sender, code, wParam, x ? *x : XPARAM{}, x != nullptr, kind, lParam});
}

// The codes a receiver got, in order.
inline std::vector<uint32_t> CodesOf(const void* receiver) {
    std::vector<uint32_t> codes;
    for (const EVENT& event : Events())
        if (event.receiver == receiver) codes.push_back(event.code);
    return codes;
}

// The codes and click kinds a receiver got, as "code" or "code/kind" for 3004.
inline std::vector<std::string> TraceOf(const void* receiver) {
    std::vector<std::string> trace;
    for (const EVENT& event : Events())
        if (event.receiver == receiver)
            trace.push_back(std::to_string(event.code) +
                            (event.clickKind ? "/" + std::to_string(event.clickKind) : ""));
    return trace;
}

// A layout document from its text; empty when the text does not parse.
inline std::unique_ptr<SJsonObj> ParseDocument(const char* text) {
    auto document = std::make_unique<SJsonObj>();
    EXPECT_TRUE(document->Parse(text, nullptr)) << text;
    return document;
}

// The control of an id in a window built from a layout document; null for none.
inline SGuiBase* FindControl(const SGui& window, uint32_t controlId) {
    SGuiBase* found = nullptr;
    window.controlsById.Find(ID(controlId), found);
    return found;
}

// A registry of its own (a fresh $XDG_CONFIG_HOME) for the life of the object.
class PrivateRegistry {
public:
    PrivateRegistry() {
        char name[] = "/tmp/varnok-registry-XXXXXX";
        EXPECT_NE(mkdtemp(name), nullptr);
        m_folder = name;
        m_config.emplace("XDG_CONFIG_HOME", name);
    }
    ~PrivateRegistry() {
        m_config.reset();
        std::filesystem::remove_all(m_folder);
    }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

private:
    std::string m_folder;
    std::optional<ScopedEnvironment> m_config;
};

// A window that records what it gets and answers event 1001 as told.
class RecordingGui : public SGui {
public:
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        Record(this, nullptr, code, wParam, x);
        return code == kGuiCreated ? createAnswer : SGui::OnMessage(code, wParam, lParam, x);
    }
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        Record(this, sender, code, wParam, x, lParam);
        return notifyAnswer;
    }

    int64_t createAnswer = 0;
    int64_t notifyAnswer = 0;
};

class RecordingPage : public SGuiPage {
public:
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM, XPARAM* x) override {
        Record(this, sender, code, wParam, x);
        return 0;
    }
};

// A control that records its events and the notifications it listens to, and
// passes the events to the base.
class RecordingControl : public SGuiBase {
public:
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        Record(this, nullptr, code, wParam, x);
        return SGuiBase::OnMessage(code, wParam, lParam, x);
    }
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override {
        Record(this, nullptr, code, 0, nullptr);
        return SGuiBase::OnMouse(code, mouse);
    }
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM, XPARAM* x) override {
        Record(this, sender, code, wParam, x);
        return 0;
    }
};

// The framework started for each test on the offscreen display, after the
// base's own set-up.
template <class Base> class GuiTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        char program[] = "VarnokStudio";
        char* argv[] = {program};
        m_framework = std::make_unique<SFramework>(1, argv, 12.0f);
        Events().clear();
    }
    void TearDown() override {
        DispatchWaiting();
        m_framework.reset();
        Events().clear();
        Base::TearDown();
    }
    // Destroys the window's handle while the framework runs.
    static void Destroy(SGui& window) {
        if (window.handle) platform::DestroyWindow(window.handle);
    }
    // A created control in a new control cell appended to a line cell.
    static RecordingControl* AddControl(SGuiCell& line, int size, uint32_t controlId = 0) {
        SGuiCell* cell = line.AddCell(
            line.kind == SGuiCell::kRows ? SGuiCell::kRows : SGuiCell::kColumns, size, 0, -1);
        auto control = std::make_unique<RecordingControl>();
        RecordingControl* made = control.get();
        made->Create(0);
        made->id = controlId;
        cell->SetControl(std::move(control));
        return made;
    }

    std::unique_ptr<SFramework> m_framework;
};

using GuiTest = GuiTestOn<testing::Test>;
