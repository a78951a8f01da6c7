#include "core/net/SHttpServer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/desktop/SWnd.h"
#include "core/disk/SDisk.h"
#include "core/io/SFile.h"
#include "core/text/SStringParser.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace {

constexpr const char* kServerError = "HTTP/1.0 500 Server Error";
constexpr int kSendTimeout = 5000; // ms a stalled send is waited for
constexpr int kBacklog = 4096;     // the system caps it at its own limit
constexpr int kPieceSize = 1 << 20;
// The timer that ends connections whose request did not arrive in time.
constexpr std::uintptr_t kTimeoutTimer = 1;
constexpr std::uint32_t kTimeoutCheckInterval = 100; // ms

void Send(platform::SocketHandle socket, const SString& text) {
    platform::SendAll(socket, text.GetText(), text.GetLength(), kSendTimeout);
}

bool HasLineEnd(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Reads and drops what the client sent meanwhile, so that it never fills up.
void DrainConnection(platform::SocketHandle socket) {
    char dropped[65536];
    int waiting = platform::WaitSocketData(socket, 1);
    while (waiting > 0) {
        int count = std::min(waiting, int(sizeof dropped));
        if (platform::ReceiveAll(socket, dropped, count, 1) < count) return;
        waiting -= count;
    }
}

} // namespace

// The hidden window that the server's sockets report to.
class SHttpServer::_SWnd : public SWnd {
public:
    explicit _SWnd(SHttpServer& server) : m_server(server) {}

    LRESULT WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
        int event = int(lParam & 0xFFFF);
        switch (message) {
        case WM_SOCKET_ACCEPT:
            if (event == platform::FD_ACCEPT) m_server.OnAccept(wParam);
            return 0;
        case WM_SOCKET_READ:
            if (event == platform::FD_READ) m_server.OnRead(wParam);
            if (event == platform::FD_CLOSE) m_server.OnPeerClosed(wParam);
            return 0;
        case WM_TIMER:
            if (wParam == kTimeoutTimer) {
                m_server.OnTimer();
                return 0;
            }
            break;
        }
        return SWnd::WindowProc(message, wParam, lParam);
    }

private:
    SHttpServer& m_server;
};

SHttpServer::SHttpServer() : m_window(std::make_unique<_SWnd>(*this)) {
    const char* types[][2] = {
        {"css", "text/css"},          {"htm", "text/html"},
        {"html", "text/html"},        {"js", "application/javascript"},
        {"json", "application/json"}, {"txt", "text/plain"},
        {"xml", "text/xml"},          {"webmanifest", "application/json"},
    };
    for (const auto& [extension, type] : types)
        m_mimeTypes.Add(extension, type);
    m_window->Create("", HWND_MESSAGE);
}

SHttpServer::~SHttpServer() {
    Stop();
}

bool SHttpServer::Start(const char* folder, int port) {
    Stop();
    if (!SDisk().FolderExists(folder) || m_root.SetFolder(folder) == SPath::kInvalid) return false;
    int bound = 0;
    platform::SocketHandle socket =
        platform::OpenListeningSocket(m_address.GetText(), port, kBacklog, &bound);
    if (!socket && port != 0)
        socket = platform::OpenListeningSocket(m_address.GetText(), 0, kBacklog, &bound);
    if (!socket) return false;
    if (!platform::SelectSocketMessages(socket, m_window->GetHandle(), WM_SOCKET_ACCEPT,
                                        platform::FD_ACCEPT)) {
        platform::CloseSocket(socket);
        return false;
    }
    m_socket = socket;
    m_port = bound;
    platform::SetTimer(m_window->GetHandle(), kTimeoutTimer, kTimeoutCheckInterval);
    return true;
}

void SHttpServer::Stop() {
    if (m_socket) platform::KillTimer(m_window->GetHandle(), kTimeoutTimer);
    if (m_socket) platform::CloseSocket(m_socket);
    m_socket = 0;
    m_port = 0;
    for (const auto& [connection, waiting] : m_connections)
        platform::CloseSocket(connection);
    m_connections.clear();
}

bool SHttpServer::OnRequest(const SString&, SString&) {
    return true;
}

void SHttpServer::OnAccept(platform::SocketHandle listener) {
    // Every connection waiting is taken, and the idle ones looked for, once an
    // event: one at a time, a burst of connections would hold up the next client
    // for as many round trips, each looking through all that are held.
    int taken = 0;
    while (taken < kMaxHeldConnections) {
        platform::SocketHandle connection = platform::AcceptConnection(listener);
        if (!connection) break;
        if (Hold(connection)) taken++;
    }
    CloseIdle(std::min(taken, int(m_connections.size()) - kMaxConnections));
    while (m_connections.size() > size_t(kMaxHeldConnections))
        CloseConnection(m_connections.begin()->first);
}

bool SHttpServer::Hold(platform::SocketHandle connection) {
    if (!platform::SelectSocketMessages(connection, m_window->GetHandle(), WM_SOCKET_READ,
                                        platform::FD_READ | platform::FD_CLOSE)) {
        platform::CloseSocket(connection);
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeout);
    m_connections[connection] = {{}, deadline};
    return true;
}

// A client may open connections and send nothing: such ones go, oldest first,
// so that they cannot use up the program's files. The newest gets its chance.
// Handles grow with each connection, so the map holds them oldest first.
void SHttpServer::CloseIdle(int count) {
    if (count <= 0) return;
    auto newest = std::prev(m_connections.end());
    for (auto held = m_connections.begin(); held != newest && count > 0;) {
        auto next = std::next(held);
        if (held->second.received.empty() && platform::WaitSocketData(held->first, 0) == 0) {
            CloseConnection(held->first);
            count--;
        }
        held = next;
    }
}

void SHttpServer::OnRead(platform::SocketHandle connection) {
    auto found = m_connections.find(connection);
    if (found == m_connections.end()) return;
    std::string& received = found->second.received;
    int waiting = platform::WaitSocketData(connection, 0);
    int room = kMaxRequestSize - int(received.size());
    size_t start = received.size();
    received.resize(start + size_t(std::clamp(waiting, 1, room)));
    int got =
        platform::ReceiveAll(connection, received.data() + start, int(received.size() - start),
                             /*timeout=*/0);
    received.resize(start + size_t(std::max(got, 0)));
    if (HasLineEnd(received) || int(received.size()) >= kMaxRequestSize) Answer(connection);
}

void SHttpServer::OnPeerClosed(platform::SocketHandle connection) {
    auto found = m_connections.find(connection);
    if (found == m_connections.end()) return;
    if (found->second.received.empty())
        CloseConnection(connection);
    else
        Answer(connection);
}

void SHttpServer::OnTimer() {
    auto now = std::chrono::steady_clock::now();
    std::vector<platform::SocketHandle> late;
    for (const auto& [connection, waiting] : m_connections)
        if (waiting.deadline <= now) late.push_back(connection);
    for (platform::SocketHandle connection : late)
        OnPeerClosed(connection);
}

void SHttpServer::Answer(platform::SocketHandle connection) {
    auto found = m_connections.find(connection);
    if (found == m_connections.end()) return;
    std::string request = std::move(found->second.received);
    if (!HasLineEnd(request) && int(request.size()) >= kMaxRequestSize)
        Send(connection, kServerError);
    else if (!request.empty())
        HandleRequest(connection, SString(request));
    CloseConnection(connection);
}

void SHttpServer::CloseConnection(platform::SocketHandle connection) {
    if (m_connections.erase(connection)) platform::CloseSocket(connection);
}

void SHttpServer::HandleRequest(platform::SocketHandle socket, const SString& request) {
    if (m_root.GetKind() == SPath::kInvalid) return;
    int next = 0;
    bool ended = false;
    SString firstLine = request.GetLines(0, next, ended);
    SString response;
    if (!OnRequest(firstLine, response)) {
        Send(socket, response.IsEmpty() ? SString(kServerError) : response);
        return;
    }
    SStringParser parser(firstLine);
    SString method = parser.Split(" ", SStringParser::Trim) == 3 ? parser.GetToken(0) : SString();
    if (!method.Equals("GET") && !method.Equals("HEAD")) {
        Send(socket, kServerError);
        return;
    }
    // Every answer carries the client's own version text.
    SString prefix = parser.GetToken(2) + " ";
    if (!prefix.Left(7).Equals("HTTP/1.")) {
        Send(socket, prefix + "500 Server Error");
        return;
    }
    SString path = FindFile(parser.GetToken(1));
    if (path.IsEmpty())
        Send(socket, prefix + "404 Not Found");
    else if (method.Equals("HEAD"))
        SendHead(socket, prefix, path);
    else
        SendFile(socket, prefix, path);
}

// The request path is taken as it stands, without decoding. Whatever the text
// says, only a file whose canonical path lies inside the served folder's is
// served, so no "..", link or absolute path leads out of it.
SString SHttpServer::FindFile(const SString& requestPath) const {
    // A NUL byte would end the path early and name another file than asked.
    if (std::memchr(requestPath.GetText(), 0, size_t(requestPath.GetLength()))) return SString("");
    SString root = m_root.GetFullPath();
    SString text = root.Left(root.GetLength() - 1) + requestPath;
    if (requestPath.GetLength() > 0 && requestPath.GetText()[requestPath.GetLength() - 1] == '/')
        text += "index.html";
    SPath path;
    if (path.Set(text.GetText()) != SPath::kLocal) return SString("");
    return GetPathInsideFolder(path.GetFullPath().GetText(), root.GetText());
}

void SHttpServer::SendHead(platform::SocketHandle socket, const SString& prefix,
                           const SString& path) {
    SFile file(path.GetText(), /*write=*/false, /*read=*/true);
    if (!file.IsOpen()) {
        Send(socket, prefix + "404 Not Found");
        return;
    }
    SString head;
    head.Format("%s200 OK\r\nContent-Length: %lld\r\n\r\n", prefix.GetText(),
                static_cast<long long>(file.GetSize64()));
    Send(socket, head);
}

// The headers go out with the first piece of the file, the rest in pieces, so
// that memory stays bounded by one piece whatever the file's size.
void SHttpServer::SendFile(platform::SocketHandle socket, const SString& prefix,
                           const SString& path) {
    SFile file(path.GetText(), /*write=*/false, /*read=*/true);
    if (!file.IsOpen()) {
        Send(socket, prefix + "404 Not Found");
        return;
    }
    std::int64_t size = file.GetSize64();
    SString head;
    head.Format("%s200 OK\r\n%sContent-Length: %lld\r\n\r\n", prefix.GetText(),
                GetContentHeaders(path).GetText(), static_cast<long long>(size));
    int first = int(std::clamp<std::int64_t>(size, 0, kPieceSize));
    std::vector<char> answer(head.GetText(), head.GetText() + head.GetLength());
    answer.insert(answer.end(), size_t(first), '\0');
    if (file.ReadData(answer.data() + head.GetLength(), first) != first) return;
    int length = int(answer.size());
    if (platform::SendAll(socket, answer.data(), length, kSendTimeout) < length) return;
    StreamRest(socket, file, size - first);
}

SString SHttpServer::GetContentHeaders(const SString& path) const {
    SPath file(path.GetText());
    SString extension = file.GetExtension();
    SString type;
    if (m_mimeTypes.Find(extension.GetText(), type)) return "Content-Type: " + type + "\r\n";
    SString title = file.GetTitle();
    int dot = title.ReverseFindChars(-1, {'.'});
    SString innerExtension = dot < 0 ? SString("") : title.Mid(dot + 1).Lower();
    bool gzip = extension.Equals("gz");
    bool wasm = (gzip ? innerExtension : extension).Equals("wasm");
    const char* encoding = gzip ? "gzip" : "8bit";
    SString headers;
    headers.Format("Content-Type: %s\r\nContent-Transfer-Encoding: %s\r\nContent-Encoding: %s\r\n",
                   wasm ? "application/wasm" : "application/octet-stream", encoding, encoding);
    return headers;
}

// A piece that cannot be read whole, or sent whole, ends the answer: the client
// then sees fewer bytes than announced rather than wrong ones.
void SHttpServer::StreamRest(platform::SocketHandle socket, SFile& file, std::int64_t left) {
    std::vector<char> piece(size_t(std::min<std::int64_t>(left, kPieceSize)));
    while (left > 0) {
        DrainConnection(socket);
        int count = int(std::min<std::int64_t>(left, kPieceSize));
        if (file.ReadData(piece.data(), count) != count) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (platform::SendAll(socket, piece.data(), count, kSendTimeout) < count) return;
        left -= count;
    }
}
