#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

#include "builder/Forward.h"
#include "builder/LIVE_MESSAGE.h"
#include "builder/LiveLinkReader.h"
#include "core/desktop/SWnd.h"
#include "graph/Forward.h"
#include "platform/Socket.h"
#include "project/Forward.h"

// The live link: a hidden window of the main thread that listens on the loopback
// for the blocks of a running game and colours the scenario graph and the open
// role graph with what the game reports. Role messages are kept, so that a role
// opened later shows what already happened in it.
class PUnity : public SWnd {
public:
    static constexpr uint32_t kMessage = WM_APP_REQUEST; // 33268
    static constexpr uint32_t kNoColor = 0xFF000000;
    static constexpr uint32_t kVisitedColor = 0xF8F8F8;
    static constexpr uint32_t kActiveColor = 0x22C028;
    static constexpr uint32_t kInactiveColor = 0x0020E0;
    // Blocks taken from a connection per wake; the rest waits for the next one.
    static constexpr int kMaxBlocksPerWake = 256;
    // Only the newest kept messages are replayed.
    static constexpr size_t kMaxKeptMessages = 1024;
    // A newcomer past this many takes the place of the connection that has gone
    // longest without completing a block; while every connection delivers blocks,
    // newcomers are closed as they come.
    static constexpr size_t kMaxConnections = 64;
    // A connection that completes no block for this long is closed, so that idle
    // local connections cannot keep the running game out of the places.
    static constexpr std::chrono::milliseconds kIdleTimeout{10000};

    PUnity(PBuildHost& host, PProjectModel& project);
    ~PUnity() override;

    // Makes the message-only window and its listening socket on 127.0.0.1, at a
    // port the system picks. False when the window cannot be made; without a
    // socket the port stays 0 and builds go on without the link.
    bool Create();
    int GetPort() const { return m_port; }
    // Another idle time-out, for connections open now and later.
    void SetIdleTimeout(std::chrono::milliseconds timeout);
    size_t GetConnectionCount() const { return m_connections.size(); }

    // Message 33268 performs its command and repaints the application; every
    // message then goes on to the window base.
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    // Performs one command; outside replay the role commands (7 to 10) are kept.
    void HandleMessage(uint64_t wParam, uint64_t lParam, bool replay);
    // Clears every colour of the scenario graph and of the open role, and forgets
    // the kept messages.
    void ResetColors();
    // The open role's boxes (id 0 every box) lose their colours when the role is
    // the sid's (0: any role).
    void ResetBoxColors(int roleSid, int boxId);
    // Colours target link linkNumber of the scenario box's plug at plugNumber past
    // its input plugs.
    void MarkPlug(int boxId, int plugNumber, int linkNumber, bool active);
    // Every kept message again, oldest first, then a repaint; for the role page
    // after it has opened a role.
    void Replay();
    size_t GetKeptCount() const { return m_kept.size(); }

private:
    using _MSG = LIVE_MESSAGE;
    // One open connection: its reader, when it was accepted or last completed a
    // block, and whether it has completed one.
    struct _CONNECTION {
        LiveLinkReader reader;
        std::chrono::steady_clock::time_point lastBlock;
        bool delivered = false;
    };

    void OnAccept();
    // On a full link, closes the connection that has gone longest without
    // completing a block among those not delivering; false when every one delivers.
    bool MakeRoom();
    // Completed a block within the idle time-out; half a block counts for nothing.
    bool IsDelivering(const _CONNECTION& state, std::chrono::steady_clock::time_point now) const;
    // Takes at most kMaxBlocksPerWake blocks of what has arrived.
    void OnRead(platform::SocketHandle connection);
    void CloseConnection(platform::SocketHandle connection);
    // Closes every connection idle past the time-out; the check's timer runs while
    // any connection is open.
    void CloseIdleConnections();
    void UpdateIdleTimer();
    // The role graph while it shows the role of the sid (any role for 0), else null.
    SGraphBoard* FindRoleBoard(int roleSid) const;
    // Command 10: the link into the box's first plug from its source at sourceNumber.
    void MarkSource(int roleSid, int boxId, int sourceNumber);
    void Keep(const _MSG& message);
    void Repaint();

    PBuildHost& m_host;
    PProjectModel& m_project;
    platform::SocketHandle m_listener = 0;
    int m_port = 0;
    std::map<platform::SocketHandle, _CONNECTION> m_connections;
    std::chrono::milliseconds m_idleTimeout = kIdleTimeout;
    bool m_idleTimerOn = false;
    std::deque<_MSG> m_kept;
};
