#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Window.h"

// Windows of a test class record every message they get, on whatever thread,
// and answer through the handler a test sets (DefWindowProc without one). The
// windows a test makes on its own thread are destroyed afterwards and the
// thread's queue is emptied, so every test starts clean.
class TestWindows : public testing::Test {
protected:
    static constexpr const char* kClass = "TEST_WND";
    using Handler = std::function<LRESULT(HWND, std::uint32_t, WPARAM, LPARAM)>;

    void SetUp() override { platform::RegisterWindowClass(kClass, Procedure); }
    void TearDown() override {
        for (HWND window : m_windows)
            platform::DestroyWindow(window);
        MSG msg;
        while (platform::PeekMessage(msg)) {
        }
        std::lock_guard lock(s_lock);
        s_log.clear();
        s_handler = nullptr;
    }

    HWND Make(HWND parent = nullptr, std::uint32_t style = 0, std::uint32_t exStyle = 0,
              const char* name = "test") {
        HWND window = platform::CreateWindow(kClass, name, style, parent, exStyle);
        m_windows.push_back(window);
        return window;
    }
    static void SetHandler(Handler handler) {
        std::lock_guard lock(s_lock);
        s_handler = std::move(handler);
    }
    // Every message that windows got, in order.
    static std::vector<MSG> Received() {
        std::lock_guard lock(s_lock);
        return s_log;
    }
    // The messages of one number that windows got, in order.
    static std::vector<MSG> Received(std::uint32_t message) {
        std::lock_guard lock(s_lock);
        std::vector<MSG> found;
        for (const MSG& msg : s_log)
            if (msg.message == message) found.push_back(msg);
        return found;
    }

private:
    static LRESULT Procedure(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        Handler handler;
        {
            std::lock_guard lock(s_lock);
            s_log.push_back({window, message, wParam, lParam, 0});
            handler = s_handler;
        }
        return handler ? handler(window, message, wParam, lParam)
                       : platform::DefWindowProc(window, message, wParam, lParam);
    }

    static inline std::mutex s_lock;
    static inline std::vector<MSG> s_log;
    static inline Handler s_handler;
    std::vector<HWND> m_windows;
};
