#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "core/containers/SHashString.h"
#include "core/io/Forward.h"
#include "core/text/SPath.h"
#include "core/text/SString.h"
#include "platform/Socket.h"

// A small HTTP/1.0 server of the files of one folder, for previews in a browser
// on the same machine. It has no thread of its own: its sockets report to a
// hidden window made by the constructor, and each connection carries one
// request, answered on that window's thread and then closed. Requests are
// collected as their bytes arrive, never waited for, so a slow client holds up
// no other.
class SHttpServer {
public:
    static constexpr int kDefaultPort = 80;
    // Only the first line of a request is read; one that does not end within
    // this many bytes is refused.
    static constexpr int kMaxRequestSize = 16384;
    // Milliseconds a connection has for its request, from its acceptance; then
    // what has arrived is answered, or the connection closed when nothing has.
    static constexpr int kRequestTimeout = 5000;
    // Connections held while their request is awaited; past it the oldest that
    // has sent nothing is closed.
    static constexpr int kMaxConnections = 128;
    // Past this many, the oldest is closed whatever it has sent.
    static constexpr int kMaxHeldConnections = 1024;

    SHttpServer();
    SHttpServer(const SHttpServer&) = delete;
    SHttpServer& operator=(const SHttpServer&) = delete;
    virtual ~SHttpServer();

    // Serving. Start serves a folder, replacing what was served before: it
    // listens at the port when it can and otherwise at a free port that the
    // system picks, which GetPort tells. False when the folder does not exist or
    // no socket could be opened.
    bool Start(const char* folder, int port = kDefaultPort);
    void Stop();
    int GetPort() const { return m_port; } // 0 while not listening
    // The address listened at: "127.0.0.1" unless a setting opens the server to
    // other machines with "0.0.0.0". Applies from the next Start.
    void SetAddress(const char* address) { m_address = address; }

    // Called with the first line of every request: true serves it; false sends
    // response as it stands, or "HTTP/1.0 500 Server Error" when it is empty.
    virtual bool OnRequest(const SString& firstLine, SString& response);
    // Answers one request on a connected socket; sends only.
    void HandleRequest(platform::SocketHandle socket, const SString& request);

private:
    class _SWnd;

    // A connection whose request is still arriving.
    struct CONNECTION {
        std::string received;
        std::chrono::steady_clock::time_point deadline;
    };

    // Takes the connections waiting at the listener.
    void OnAccept(platform::SocketHandle listener);
    // Waits for the request of a new connection; false when it cannot.
    bool Hold(platform::SocketHandle connection);
    // Closes up to that many of the connections that have sent nothing.
    void CloseIdle(int count);
    // Takes what has arrived, without waiting, and answers once the first line
    // is whole.
    void OnRead(platform::SocketHandle connection);
    // The peer has closed: what it sent is its request.
    void OnPeerClosed(platform::SocketHandle connection);
    // Answers the connections whose time is up.
    void OnTimer();
    // Answers the request collected on the connection, then closes it.
    void Answer(platform::SocketHandle connection);
    void CloseConnection(platform::SocketHandle connection);

    // The canonical path of the file that a request names, or "" when it is
    // not a file inside the served folder.
    SString FindFile(const SString& requestPath) const;
    void SendHead(platform::SocketHandle socket, const SString& prefix, const SString& path);
    void SendFile(platform::SocketHandle socket, const SString& prefix, const SString& path);
    // The type and encoding lines of a file's answer.
    SString GetContentHeaders(const SString& path) const;
    void StreamRest(platform::SocketHandle socket, SFile& file, std::int64_t left);

    SHashString<SString> m_mimeTypes; // extension (lower case) to content type
    SPath m_root;
    std::unique_ptr<_SWnd> m_window;
    SString m_address = "127.0.0.1";
    platform::SocketHandle m_socket = 0;
    int m_port = 0;
    std::map<platform::SocketHandle, CONNECTION> m_connections; // accepted, not yet answered
};
