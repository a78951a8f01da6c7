#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "core/net/SHttpServer.h"
#include "platform/MessageLoop.h"
#include "platform/Threads.h"

// Runs an SHttpServer on a thread of its own with a message loop, as the
// program's main thread does; the server is made on that thread. The port is 0
// when it could not start.
class ServerThread {
public:
    using Factory = std::function<std::unique_ptr<SHttpServer>()>;

    explicit ServerThread(const std::string& folder, Factory factory = nullptr) {
        std::promise<int> started;
        m_thread = std::thread([&] {
            m_threadId = GetCurrentThreadId();
            std::unique_ptr<SHttpServer> server =
                factory ? factory() : std::make_unique<SHttpServer>();
            started.set_value(server->Start(folder.c_str(), 0) ? server->GetPort() : 0);
            MSG msg;
            while (platform::GetMessage(msg) > 0)
                platform::DispatchMessage(msg);
        });
        m_port = started.get_future().get();
    }
    ~ServerThread() {
        platform::PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    int GetPort() const { return m_port; }

private:
    std::thread m_thread;
    std::uint32_t m_threadId = 0;
    int m_port = 0;
};
