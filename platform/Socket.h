#pragma once
#include <cstdint>

#include "platform/Messages.h"

// TCP sockets for the program's local servers. A socket is a handle of this
// layer, 0 for none; handles are never reused, so a message about a closed
// socket finds nothing. Sockets never block: the calls that wait take a
// time-out in milliseconds.
namespace platform {

using SocketHandle = std::uint64_t;

// Network events, numbered as Winsock numbers them.
constexpr int FD_READ = 0x01;   // bytes wait to be read
constexpr int FD_ACCEPT = 0x08; // a connection waits to be accepted
constexpr int FD_CLOSE = 0x20;  // the peer has closed, or the connection failed

// Opens a socket listening on an IPv4 address ("127.0.0.1"; "0.0.0.0" is every
// network) and port; port 0 takes a free one. Answers 0 on failure; boundPort
// gets the port it listens on.
SocketHandle OpenListeningSocket(const char* address, int port, int backlog, int* boundPort);
// Takes a waiting connection; 0 when none waits.
SocketHandle AcceptConnection(SocketHandle listener);
// Whether the peer of a connection has a loopback address (127.0.0.0/8); false
// for an unknown socket or a listening one.
bool IsLoopbackPeer(SocketHandle connection);
// Reads and drops what has already arrived, so that the peer gets a clean end
// rather than a reset, then shuts the socket down both ways and closes it.
void CloseSocket(SocketHandle socket);

// Posts message to window, with the socket as wParam and the event in the low
// word of lParam, when one of the events happens on the socket. Each event is
// posted once until the call that answers it (accepting for FD_ACCEPT,
// receiving for FD_READ); FD_CLOSE is posted once. Events 0 stop the messages.
// False for an unknown socket.
bool SelectSocketMessages(SocketHandle socket, HWND window, std::uint32_t message, int events);

// Sends, waiting for room while the time-out lasts; answers the bytes sent.
int SendAll(SocketHandle socket, const void* data, int length, int timeout);
// Receives size bytes, or fewer when the time-out ends or the peer closes;
// answers the bytes received.
int ReceiveAll(SocketHandle socket, void* buffer, int size, int timeout);
// The number of bytes waiting to be read, waiting for some while the time-out
// lasts; 0 when none came, the peer has closed or the socket is unknown.
int WaitSocketData(SocketHandle socket, int timeout);

// A step of the socket watch where a test may act, to show that a read made
// there costs no connection: called on the watching thread, when set, with a
// connection the wait found ready and its descriptor, before the watch looks at
// what is waiting on it. The socket table is locked: the seam may only use the
// descriptor.
void SetSocketWatchSeam(void (*beforeLook)(SocketHandle socket, int fd));

} // namespace platform
