/*
 * Colours the scenario and role graphs from commands that a running game sends over loopback
 * sockets. Create ties the listener's events to this window, so accepts, reads and closes reach
 * WindowProc as messages. OnRead turns received bytes into live messages and sends them through
 * WindowProc again, which passes them to HandleMessage. Role commands are also stored in m_kept
 * for Replay. The idle timer has to follow m_connections, so code that adds or removes an entry
 * calls UpdateIdleTimer afterwards.
 */
#include "builder/PUnity.h"

#include <algorithm>
#include <vector>

#include "builder/PBuildHost.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "gui/core/SGui.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {
constexpr const char* kLoopback = "127.0.0.1";
constexpr int kBacklog = 16;
constexpr int kResetCommand = 1;
constexpr int kFirstBoxColorCommand = 2; // 2, 3, 4: visited, active, inactive
constexpr int kActiveLinkCommand = 5;
constexpr int kInactiveLinkCommand = 6;
constexpr int kResetRoleCommand = 7;
constexpr int kFirstRoleColorCommand = 8; // 8, 9: visited, active
constexpr int kRoleSourceCommand = 10;
constexpr int kOpenAssetCommand = 11;
constexpr std::uintptr_t kIdleTimerId = 1;
// The idle check runs four times per time-out.
constexpr int kIdleChecksPerTimeout = 4;
// Indexed by a command's distance from the first of its range, so the order matters: box command 3
// and role command 9 both give index 1, the active colour.
constexpr uint32_t kBoxColors[] = {PUnity::kVisitedColor, PUnity::kActiveColor,
                                   PUnity::kInactiveColor};

// The box of the id on the board; null for id 0, no board or no such box.
SGraphBox* FindBox(const SGraphBoard* board, int boxId) {
    return board && boxId != 0 ? board->FindBoxById(boxId) : nullptr;
}

void SetLiveColor(SGraphPlug& plug, int link, uint32_t color) {
    // Link numbers can come straight from a message, so one outside either list is dropped before
    // it can index out of bounds.
    if (link >= 0 && link < plug.targets.GetCount() && link < plug.liveColors.GetCount())
        plug.liveColors[link] = color;
}

void ClearColors(SGraphBox& box) {
    box.markerColor = PUnity::kNoColor;
    box.ForEachPlug([](SGraphPlug* plug) {
        for (int i = 0; i < plug->liveColors.GetCount(); i++)
            plug->liveColors[i] = PUnity::kNoColor;
    });
}

// Box id 0 means the whole board; an id the board does not have clears nothing.
void ClearBoard(SGraphBoard* board, int boxId) {
    if (!board) return;
    if (boxId != 0) {
        if (SGraphBox* box = FindBox(board, boxId)) ClearColors(*box);
        return;
    }
    for (int i = 0; i < board->GetBoxCount(); i++)
        ClearColors(*board->GetBox(i));
}
} // namespace

PUnity::PUnity(PBuildHost& host, PProjectModel& project) : m_host(host), m_project(project) {}

PUnity::~PUnity() {
    if (m_idleTimerOn) platform::KillTimer(GetHandle(), kIdleTimerId);
    for (const auto& [connection, state] : m_connections)
        platform::CloseSocket(connection);
    if (m_listener) platform::CloseSocket(m_listener);
}

bool PUnity::Create() {
    if (!SWnd::Create("", HWND_MESSAGE)) return false;
    int port = 0;
    m_listener = platform::OpenListeningSocket(kLoopback, 0, kBacklog, &port);
    // A listener whose events cannot reach the window would never accept anyone, so it is closed
    // again and the port stays 0.
    if (m_listener && !platform::SelectSocketMessages(m_listener, GetHandle(), WM_SOCKET_ACCEPT,
                                                      platform::FD_ACCEPT)) {
        platform::CloseSocket(m_listener);
        m_listener = 0;
    }
    m_port = m_listener ? port : 0;
    return true;
}

LRESULT PUnity::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    // For the socket messages, the low word of lParam is the event and wParam is the socket.
    const int event = int(lParam & 0xFFFF);
    switch (message) {
    case kMessage:
        HandleMessage(wParam, uint64_t(lParam), /*replay=*/false);
        Repaint();
        break;
    case WM_SOCKET_ACCEPT:
        if (event == platform::FD_ACCEPT && wParam == m_listener) OnAccept();
        return 0;
    case WM_SOCKET_READ:
        if (event == platform::FD_READ) OnRead(wParam);
        if (event == platform::FD_CLOSE) CloseConnection(wParam);
        return 0;
    case WM_TIMER:
        if (wParam == kIdleTimerId) {
            CloseIdleConnections();
            return 0;
        }
        break;
    }
    return SWnd::WindowProc(message, wParam, lParam);
}

void PUnity::OnAccept() {
    const platform::SocketHandle connection = platform::AcceptConnection(m_listener);
    if (!connection) return;
    // The order of the tests matters: MakeRoom may close another connection, so it runs only for a
    // peer already known to be local.
    if (!platform::IsLoopbackPeer(connection) || !MakeRoom() ||
        !platform::SelectSocketMessages(connection, GetHandle(), WM_SOCKET_READ,
                                        platform::FD_READ | platform::FD_CLOSE)) {
        platform::CloseSocket(connection);
        return;
    }
    // The clock starts at the accept, which gives a newcomer the full time-out to complete its
    // first block.
    m_connections[connection].lastBlock = std::chrono::steady_clock::now();
    UpdateIdleTimer();
}

bool PUnity::MakeRoom() {
    // Each round either removes a connection or finds that the chosen one delivers after all, so
    // the loop ends with a free place or with no candidate left.
    while (m_connections.size() >= kMaxConnections) {
        const auto now = std::chrono::steady_clock::now();
        platform::SocketHandle idlest = 0;
        auto since = now;
        for (const auto& [connection, state] : m_connections) {
            // Takes the first candidate, then any with an older time. With a time-out of 10 s and
            // last blocks 2 s, 12 s and 30 s ago, the first still delivers if it has completed a
            // block, and the third is chosen.
            if (IsDelivering(state, now) || (idlest && state.lastBlock >= since)) continue;
            idlest = connection;
            since = state.lastBlock;
        }
        if (!idlest) return false;
        // A block that has arrived and waits to be read makes it delivering.
        OnRead(idlest);
        // Looked up again because OnRead may have closed the connection and erased its entry.
        const auto found = m_connections.find(idlest);
        if (found != m_connections.end() && !IsDelivering(found->second, now))
            CloseConnection(idlest);
    }
    return true;
}

bool PUnity::IsDelivering(const _CONNECTION& state,
                          std::chrono::steady_clock::time_point now) const {
    return state.delivered && now - state.lastBlock < m_idleTimeout;
}

void PUnity::OnRead(platform::SocketHandle connection) {
    auto found = m_connections.find(connection);
    if (found == m_connections.end()) return;
    uint8_t bytes[kMaxBlocksPerWake * LiveLinkReader::kBlockSize];
    const int received = platform::ReceiveAll(connection, bytes, int(sizeof bytes), 0);
    std::vector<LIVE_MESSAGE> messages;
    const bool open = found->second.reader.Read(bytes, size_t(received), messages);
    if (!messages.empty()) {
        found->second.lastBlock = std::chrono::steady_clock::now();
        found->second.delivered = true;
    }
    // The blocks before a refused one still count.
    for (const LIVE_MESSAGE& message : messages)
        WindowProc(kMessage, message.wParam, LPARAM(message.lParam));
    if (!open) CloseConnection(connection);
}

void PUnity::CloseConnection(platform::SocketHandle connection) {
    // The socket is closed only if its entry was still there, so a second call for the same handle
    // does not close it twice.
    if (m_connections.erase(connection)) platform::CloseSocket(connection);
    UpdateIdleTimer();
}

void PUnity::SetIdleTimeout(std::chrono::milliseconds timeout) {
    m_idleTimeout = timeout;
    // UpdateIdleTimer leaves a running timer alone, so it has to be stopped and its flag cleared
    // here, or the old interval would stay in force.
    if (m_idleTimerOn) platform::KillTimer(GetHandle(), kIdleTimerId);
    m_idleTimerOn = false;
    UpdateIdleTimer();
}

void PUnity::CloseIdleConnections() {
    const auto oldest = std::chrono::steady_clock::now() - m_idleTimeout;
    // Collected first, because CloseConnection erases from the map that the loop walks through.
    std::vector<platform::SocketHandle> idle;
    for (const auto& [connection, state] : m_connections)
        if (state.lastBlock <= oldest) idle.push_back(connection);
    for (platform::SocketHandle connection : idle)
        CloseConnection(connection);
}

void PUnity::UpdateIdleTimer() {
    const bool wanted = !m_connections.empty();
    // Only the first connection and the last one change anything; those between leave the running
    // timer undisturbed.
    if (wanted == m_idleTimerOn) return;
    if (!wanted) {
        platform::KillTimer(GetHandle(), kIdleTimerId);
        m_idleTimerOn = false;
        return;
    }
    // The default 10000 ms gives a check every 2500 ms, so a connection may outlive its time-out
    // by about that much. Time-outs under 4 ms would divide to 0 and are raised to 1.
    const auto interval =
        std::max<std::chrono::milliseconds::rep>(m_idleTimeout.count() / kIdleChecksPerTimeout, 1);
    m_idleTimerOn = platform::SetTimer(GetHandle(), kIdleTimerId, uint32_t(interval));
}

void PUnity::HandleMessage(uint64_t wParam, uint64_t lParam, bool replay) {
    const LIVE_COMMAND command = LIVE_COMMAND::Decode({wParam, lParam});
    SGraphBoard* scenario = m_host.GetLiveScenarioBoard();
    // Cases that break are role commands and reach Keep at the end; those that return are not
    // kept.
    switch (command.command) {
    case kResetCommand:
        ResetColors();
        return;
    case kFirstBoxColorCommand:
    case kFirstBoxColorCommand + 1:
    case kFirstBoxColorCommand + 2:
        if (SGraphBox* box = FindBox(scenario, command.box))
            box->markerColor = kBoxColors[command.command - kFirstBoxColorCommand];
        return;
    case kActiveLinkCommand:
    case kInactiveLinkCommand:
        MarkPlug(command.box, command.plug, command.link, command.command == kActiveLinkCommand);
        return;
    case kResetRoleCommand:
        // Kept along with the colours it clears, so that a replay applies it at the same point
        // between them.
        ResetBoxColors(command.asset, command.box);
        break;
    case kFirstRoleColorCommand:
    case kFirstRoleColorCommand + 1:
        if (SGraphBox* box = FindBox(FindRoleBoard(command.asset), command.box))
            box->markerColor = kBoxColors[command.command - kFirstRoleColorCommand];
        break;
    case kRoleSourceCommand:
        MarkSource(command.asset, command.box, command.plug);
        break;
    case kOpenAssetCommand:
        // Returns instead of breaking, so that a replay does not open the asset again.
        if (const SString uid = m_project.GetAssetUidBySid(command.asset);
            !uid.IsEmpty() && HasApp())
            GetApp().OpenAsset(uid.GetText());
        return;
    default:
        return;
    }
    // Keeping a message during a replay would change m_kept while Replay is iterating over it.
    if (!replay) Keep({wParam, lParam});
}

void PUnity::ResetColors() {
    ClearBoard(m_host.GetLiveScenarioBoard(), 0);
    ResetBoxColors(0, 0);
    m_kept.clear();
}

void PUnity::ResetBoxColors(int roleSid, int boxId) {
    ClearBoard(FindRoleBoard(roleSid), boxId);
}

void PUnity::MarkPlug(int boxId, int plugNumber, int linkNumber, bool active) {
    SGraphBox* box = FindBox(m_host.GetLiveScenarioBoard(), boxId);
    if (!box) return;
    int inputs = 0;
    for (int i = 0; i < box->plugs.GetCount(); i++)
        if (box->plugs[i]->kind == SGraphPlug::kKindInput) inputs++;
    // With two input plugs, plugNumber 1 asks for plug 3. This counts on the inputs standing
    // before the other plugs in the list.
    if (SGraphPlug* plug = box->GetPlug(plugNumber + inputs))
        SetLiveColor(*plug, linkNumber, active ? kActiveColor : kInactiveColor);
}

void PUnity::MarkSource(int roleSid, int boxId, int sourceNumber) {
    SGraphBox* box = FindBox(FindRoleBoard(roleSid), boxId);
    SGraphPlug* plug = box ? box->GetFirstPlug() : nullptr;
    if (!plug || sourceNumber < 0 || sourceNumber >= plug->sources.GetCount()) return;
    SGraphPlug* source = plug->sources[sourceNumber];
    // A link's colour is stored with the source plug, at the index the target has in its target
    // list, so that index is looked up first.
    SetLiveColor(*source, source->targets.Find(plug), kActiveColor);
}

SGraphBoard* PUnity::FindRoleBoard(int roleSid) const {
    SGraphBoard* board = m_host.GetLiveRoleBoard();
    // Sid 0 fits whichever role is open; any other has to be the open role's. Commands for a role
    // that is not open therefore colour nothing now.
    return board && (roleSid == 0 || roleSid == m_host.GetLiveRoleSid()) ? board : nullptr;
}

void PUnity::Keep(const _MSG& message) {
    // The oldest message makes room, so the count stays at or below kMaxKeptMessages.
    if (m_kept.size() >= kMaxKeptMessages) m_kept.pop_front();
    m_kept.push_back(message);
}

// Calls HandleMessage directly rather than through WindowProc, so the whole replay costs one
// repaint instead of one per message.
void PUnity::Replay() {
    for (const _MSG& message : m_kept)
        HandleMessage(message.wParam, message.lParam, /*replay=*/true);
    Repaint();
}

void PUnity::Repaint() {
    if (HasApp()) GetApp().GetMainWindow().Invalidate();
}
