#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "builder/BuildFixture.h"
#include "builder/DataReader.h"
#include "builder/GameProject.h"
#include "builder/LIVE_MESSAGE.h"
#include "builder/LiveGraph.h"
#include "builder/LiveLinkReader.h"
#include "builder/PUnity.h"
#include "common/LoopbackClient.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "platform/MessageLoop.h"
#include "roles/PScenarioBoard.h"
#include "roles/PScenarioView.h"

namespace {

// Takes and dispatches every message waiting on this thread.
void DispatchWaiting() {
    MSG msg;
    while (platform::PeekMessage(msg))
        platform::DispatchMessage(msg);
}

constexpr uint32_t kNone = PUnity::kNoColor;
constexpr uint32_t kWhite = PUnity::kVisitedColor;
constexpr uint32_t kGreen = PUnity::kActiveColor;
constexpr uint32_t kBlue = PUnity::kInactiveColor;

constexpr int kRoleSid = 7;
// How long a test client waits for the link.
constexpr int kClientWaitMs = 10000;
// A full link lets a running game in within this.
constexpr std::chrono::seconds kLetInWithin{1};
// Long enough for the socket layer to post what has happened.
constexpr std::chrono::milliseconds kPosting{20};
// An idle time-out no run reaches, where a peer must stay delivering however
// slowly a loaded machine opens the link's other places.
constexpr std::chrono::minutes kNeverIdle{10};

// A message from its fields.
LIVE_MESSAGE Message(int command, int asset = 0, int box = 0, int plug = 0, int link = 0) {
    const uint64_t w =
        uint64_t(command) << 56 | uint64_t(asset) << 32 | uint64_t(box) << 8 | uint64_t(plug) >> 16;
    const uint64_t l = (uint64_t(plug) & 0xFFFF) << 48 | uint64_t(link) << 24;
    return {w, l};
}

// The bytes of a block, little-endian.
std::string Block(uint32_t tag, uint32_t length, const std::string& data) {
    std::string bytes;
    for (uint32_t value : {tag, length})
        for (int i = 0; i < 4; i++)
            bytes += char(value >> (8 * i));
    return bytes + data;
}

std::string MessageBlock(const LIVE_MESSAGE& message) {
    std::string data;
    for (uint64_t value : {message.wParam, message.lParam})
        for (int i = 0; i < 8; i++)
            data += char(value >> (8 * i));
    return Block(LiveLinkReader::kMessageTag, LiveLinkReader::kMessageLength, data);
}

// The boards the live link colours, as the scenario and role pages hand them over.
class LiveHost : public PBuildHost {
public:
    SGraphBoard* GetLiveScenarioBoard() override { return scenario; }
    SGraphBoard* GetLiveRoleBoard() override { return role; }
    int GetLiveRoleSid() override { return roleSid; }
    SGraphBoard* scenario = nullptr;
    SGraphBoard* role = nullptr;
    int roleSid = 0;
};

class LiveLinkTest : public testing::Test {
protected:
    void SetUp() override {
        SJsonObj graph;
        ASSERT_TRUE(graph.Parse(kLiveGraph, nullptr));
        ASSERT_TRUE(m_scenarioView.Load(graph, nullptr));
        ASSERT_TRUE(m_roleView.Load(graph, nullptr));
        host.scenario = m_scenarioView.GetBoard();
        OpenRole();
    }
    void OpenRole() {
        host.role = m_roleView.GetBoard();
        host.roleSid = kRoleSid;
    }
    void CloseRole() {
        host.role = nullptr;
        host.roleSid = 0;
    }
    void Send(const LIVE_MESSAGE& message) {
        unity.HandleMessage(message.wParam, message.lParam, false);
    }
    static SGraphBox& Box(SGraphBoard* board, int id) { return *board->FindBoxById(id); }
    // The live colour of the link out of the plug (by id) at its target position.
    static uint32_t Link(SGraphBoard* board, int plugId, int link = 0) {
        return board->FindPlug(plugId)->liveColors[link];
    }
    // Every colour of the board that is set, as "box 20" or "plug 13/0".
    static std::vector<std::string> Coloured(SGraphBoard* board) {
        std::vector<std::string> set;
        for (int i = 0; i < board->GetBoxCount(); i++) {
            const SGraphBox* box = board->GetBox(i);
            if (box->markerColor != kNone) set.push_back("box " + std::to_string(box->id));
            box->ForEachPlug([&](SGraphPlug* plug) {
                for (int k = 0; k < plug->liveColors.GetCount(); k++)
                    if (plug->liveColors[k] != kNone)
                        set.push_back("plug " + std::to_string(plug->id) + "/" + std::to_string(k));
            });
        }
        return set;
    }

    // Opens the link on the loopback, with an idle time-out that does not come.
    void Listen() {
        ASSERT_TRUE(unity.Create());
        ASSERT_NE(unity.GetPort(), 0);
        unity.SetIdleTimeout(std::chrono::hours(1));
    }
    // Waits, dispatching, until the test holds; false at the deadline.
    template <typename TEST>
    static bool Await(const TEST& test, std::chrono::milliseconds wait = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!test()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            DispatchWaiting();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    static bool IsClosed(LoopbackClient& client) {
        char byte;
        return recv(client.GetFd(), &byte, 1, MSG_DONTWAIT) == 0;
    }
    // A new loopback peer, once the link holds one connection more; null when not.
    std::unique_ptr<LoopbackClient> Connect() {
        const size_t held = unity.GetConnectionCount();
        auto client = std::make_unique<LoopbackClient>(unity.GetPort());
        if (!client->IsConnected() || !Await([&] { return unity.GetConnectionCount() > held; }))
            return nullptr;
        return client;
    }
    // Loopback peers that send nothing, until every place of the link is taken.
    void Fill(std::vector<std::unique_ptr<LoopbackClient>>& idle) {
        while (unity.GetConnectionCount() < PUnity::kMaxConnections) {
            idle.push_back(Connect());
            ASSERT_TRUE(idle.back()) << idle.size();
        }
    }

    LiveHost host;
    PProjectModel project;
    PUnity unity{host, project};

private:
    PScenarioView m_scenarioView;
    PScenarioView m_roleView;
};

} // namespace

TEST(LiveCommand, FieldsComeFromTheirBits) {
    struct CASE {
        uint64_t w, l;
        int command, asset, box, plug, link;
    };
    const CASE cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0x0B00000700000500ull, 0, 11, 7, 5, 0, 0},
        {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 255, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        // I: the low byte of W above the top 16 bits of L; L's low 24 bits unused.
        {0x05000000000003ABull, 0x1234000042FFFFFFull, 5, 0, 3, 0xAB1234, 0x42},
        {0x0A123456789ABC00ull, 0x0000ABCDEF000000ull, 10, 0x123456, 0x789ABC, 0, 0xABCDEF},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.w);
        const LIVE_COMMAND command = LIVE_COMMAND::Decode({c.w, c.l});
        EXPECT_EQ(command.command, c.command);
        EXPECT_EQ(command.asset, c.asset);
        EXPECT_EQ(command.box, c.box);
        EXPECT_EQ(command.plug, c.plug);
        EXPECT_EQ(command.link, c.link);
    }
}

TEST(LiveLinkReader, OnlyMessageBlocksKeepTheConnection) {
    const std::string one = MessageBlock({0x0102030405060708ull, 0x1112131415161718ull});
    const std::string two = MessageBlock({1, 2});
    struct CASE {
        const char* name;
        std::vector<std::string> pieces;
        size_t messages;
        bool open;
    };
    const CASE cases[] = {
        {"one block", {one}, 1, true},
        {"byte by byte",
         [&] {
             std::vector<std::string> bytes;
             for (char c : one + two)
                 bytes.emplace_back(1, c);
             return bytes;
         }(),
         2, true},
        {"two in one read", {one + two}, 2, true},
        {"cut in the header", {one.substr(0, 5), one.substr(5) + two}, 2, true},
        {"half a block waits", {one + two.substr(0, 12)}, 1, true},
        {"another tag", {Block(33269, 16, std::string(16, 'x')) + one}, 0, false},
        {"a longer block", {Block(33268, 17, std::string(17, 'x'))}, 0, false},
        {"an empty block", {Block(33268, 0, "")}, 0, false},
        {"blocks before a refused one count",
         {one + Block(1, 16, std::string(16, 'x')) + two},
         1,
         false},
        {"the header alone is judged", {Block(33268, 0x7FFFFFFF, "")}, 0, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LiveLinkReader reader;
        std::vector<LIVE_MESSAGE> messages;
        bool open = true;
        for (const std::string& piece : c.pieces)
            open =
                reader.Read(reinterpret_cast<const uint8_t*>(piece.data()), piece.size(), messages);
        EXPECT_EQ(messages.size(), c.messages);
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(reader.IsRefused(), !c.open);
        if (!messages.empty()) {
            EXPECT_EQ(messages[0].wParam, 0x0102030405060708ull);
            EXPECT_EQ(messages[0].lParam, 0x1112131415161718ull);
        }
    }
}

TEST_F(LiveLinkTest, EachCommandColoursItsGraph) {
    struct CASE {
        const char* name;
        LIVE_MESSAGE message;
        std::vector<std::string> scenario;
        std::vector<std::string> role;
        size_t kept;
    };
    const CASE cases[] = {
        {"0 is no command", Message(0, 0, 20), {}, {}, 0},
        {"12 is no command", Message(12, 0, 20), {}, {}, 0},
        {"255 is no command", Message(255, kRoleSid, 20), {}, {}, 0},
        {"2 visited", Message(2, 0, 20), {"box 20"}, {}, 0},
        {"3 active", Message(3, 0, 30), {"box 30"}, {}, 0},
        {"4 inactive", Message(4, 0, 1), {"box 1"}, {}, 0},
        {"2 without a box", Message(2, 0, 0), {}, {}, 0},
        {"2 of an unknown box", Message(2, 0, 99), {}, {}, 0},
        // Plug 0 past the OR box's two inputs is its first output, 13.
        {"5 after the inputs", Message(5, 0, 10, 0, 0), {"plug 13/0"}, {}, 0},
        {"6 after the inputs", Message(6, 0, 10, 0, 0), {"plug 13/0"}, {}, 0},
        {"5 past the link count", Message(5, 0, 10, 0, 1), {}, {}, 0},
        {"5 past the plugs", Message(5, 0, 10, 3, 0), {}, {}, 0},
        {"8 on the open role", Message(8, kRoleSid, 20), {}, {"box 20"}, 1},
        {"9 on any role", Message(9, 0, 20), {}, {"box 20"}, 1},
        {"9 on another role is kept", Message(9, kRoleSid + 1, 20), {}, {}, 1},
        // Box 20's first plug has the source 13 of the OR box.
        {"10 colours the source's link", Message(10, kRoleSid, 20, 0), {}, {"plug 13/0"}, 1},
        {"10 past the sources", Message(10, kRoleSid, 20, 1), {}, {}, 1},
        {"10 on a box without plugs", Message(10, kRoleSid, 40, 0), {}, {}, 1},
        {"11 of no asset", Message(11, 12345), {}, {}, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        unity.ResetColors();
        Send(c.message);
        EXPECT_EQ(Coloured(host.scenario), c.scenario);
        EXPECT_EQ(Coloured(host.role), c.role);
        EXPECT_EQ(unity.GetKeptCount(), c.kept);
    }
    unity.ResetColors();
    Send(Message(2, 0, 20));
    Send(Message(3, 0, 20));
    EXPECT_EQ(Box(host.scenario, 20).markerColor, kGreen) << "the last colour holds";
    Send(Message(6, 0, 10));
    EXPECT_EQ(Link(host.scenario, 13), kBlue);
    Send(Message(4, 0, 20));
    EXPECT_EQ(Box(host.scenario, 20).markerColor, kBlue);
}

TEST_F(LiveLinkTest, ARoleOpenedLaterShowsWhatWasKept) {
    CloseRole();
    Send(Message(9, kRoleSid, 20));
    Send(Message(10, kRoleSid, 20, 0));
    Send(Message(8, kRoleSid + 1, 30));
    EXPECT_EQ(unity.GetKeptCount(), 3u);
    OpenRole();
    EXPECT_TRUE(Coloured(host.role).empty());
    unity.Replay();
    EXPECT_EQ(Box(host.role, 20).markerColor, kGreen);
    EXPECT_EQ(Link(host.role, 13), kGreen);
    EXPECT_EQ(Box(host.role, 30).markerColor, kNone) << "another role's message";
    EXPECT_EQ(unity.GetKeptCount(), 3u) << "a replay keeps nothing more";
    // 7 with box 0 clears the whole role, with a box that box alone.
    Send(Message(9, kRoleSid, 30));
    Send(Message(7, kRoleSid, 30));
    EXPECT_EQ(Box(host.role, 30).markerColor, kNone);
    EXPECT_EQ(Box(host.role, 20).markerColor, kGreen);
    Send(Message(7, kRoleSid + 1, 0));
    EXPECT_EQ(Box(host.role, 20).markerColor, kGreen) << "another role is not shown";
    Send(Message(7, 0, 0));
    EXPECT_TRUE(Coloured(host.role).empty());
}

TEST_F(LiveLinkTest, CommandOneClearsBothGraphsAndForgetsTheKept) {
    Send(Message(2, 0, 20));
    Send(Message(5, 0, 10));
    Send(Message(9, kRoleSid, 20));
    Send(Message(10, kRoleSid, 20, 0));
    CloseRole();
    Send(Message(9, kRoleSid, 30));
    OpenRole();
    ASSERT_EQ(unity.GetKeptCount(), 3u);
    Send(Message(1));
    EXPECT_TRUE(Coloured(host.scenario).empty());
    EXPECT_TRUE(Coloured(host.role).empty());
    EXPECT_EQ(unity.GetKeptCount(), 0u);
    unity.Replay();
    EXPECT_TRUE(Coloured(host.role).empty());
}

TEST_F(LiveLinkTest, OnlyTheNewestMessagesAreKept) {
    CloseRole();
    const int sent = int(PUnity::kMaxKeptMessages) + 6;
    // Boxes 1, 10, 20, 30 and 40 in turn; the first five messages fall out.
    const int ids[] = {1, 10, 20, 30, 40};
    for (int i = 0; i < sent; i++)
        Send(Message(7, kRoleSid, ids[i % 5]));
    Send(Message(9, kRoleSid, 20));
    EXPECT_EQ(unity.GetKeptCount(), PUnity::kMaxKeptMessages);
    OpenRole();
    unity.Replay();
    EXPECT_EQ(Box(host.role, 20).markerColor, kGreen) << "the newest is kept";
}

TEST_F(LiveLinkTest, NoBoardsNoColours) {
    host.scenario = nullptr;
    CloseRole();
    for (int command = 0; command < 13; command++) {
        SCOPED_TRACE(command);
        Send(Message(command, 0, 20, 0, 0));
    }
    EXPECT_EQ(unity.GetKeptCount(), 4u) << "7 to 10 are kept all the same";
}

// Connections that complete no block are closed after the idle time-out, one
// with half a block among them.
TEST_F(LiveLinkTest, IdleConnectionsAreClosedAfterTheTimeOut) {
    Listen();
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    Fill(idle);
    ASSERT_TRUE(idle.front()->Send(MessageBlock(Message(3, 0, 20)).substr(0, 10)));

    unity.SetIdleTimeout(std::chrono::milliseconds(50));
    EXPECT_TRUE(Await([&] { return unity.GetConnectionCount() == 0; }));
    for (auto& client : idle)
        EXPECT_TRUE(Await([&] { return IsClosed(*client); }));
    LoopbackClient game(unity.GetPort());
    ASSERT_TRUE(game.IsConnected());
    ASSERT_TRUE(game.Send(MessageBlock(Message(3, 0, 20))));
    EXPECT_TRUE(Await([&] { return Box(host.scenario, 20).markerColor == kGreen; }));
}

// A full link lets the game in by closing the connection that has gone longest
// without completing a block; a peer that delivers blocks keeps its place, though
// its last block is older than every idle peer.
TEST_F(LiveLinkTest, AFullLinkClosesItsIdlestConnectionForTheGame) {
    unity.SetIdleTimeout(kNeverIdle);
    Listen();
    std::unique_ptr<LoopbackClient> streamer = Connect();
    ASSERT_TRUE(streamer);
    ASSERT_TRUE(streamer->Send(MessageBlock(Message(9, kRoleSid, 30))));
    ASSERT_TRUE(Await([&] { return unity.GetKeptCount() == 1; }));
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    Fill(idle);
    // Half a block completes nothing: the first idle peer stays the idlest.
    ASSERT_TRUE(idle.front()->Send(MessageBlock(Message(2, 0, 30)).substr(0, 10)));

    const auto connecting = std::chrono::steady_clock::now();
    LoopbackClient game(unity.GetPort());
    ASSERT_TRUE(game.IsConnected());
    ASSERT_TRUE(game.Send(MessageBlock(Message(3, 0, 20))));
    ASSERT_TRUE(Await([&] { return Box(host.scenario, 20).markerColor == kGreen; }, kLetInWithin));
    RecordProperty("performedAfterUs", int(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - connecting)
                                               .count()));
    EXPECT_TRUE(IsClosed(*idle.front()));
    for (size_t i = 1; i < idle.size(); i++)
        EXPECT_FALSE(IsClosed(*idle[i])) << i;
    EXPECT_EQ(Box(host.scenario, 30).markerColor, kNone) << "half a block is never performed";
    EXPECT_EQ(unity.GetConnectionCount(), PUnity::kMaxConnections);

    // The next idlest peer sends a block after the next newcomer has come, before
    // either is taken: the block counts, and the peer after it makes room.
    LoopbackClient next(unity.GetPort());
    ASSERT_TRUE(next.IsConnected());
    std::this_thread::sleep_for(kPosting);
    ASSERT_TRUE(idle[1]->Send(MessageBlock(Message(9, kRoleSid, 40))));
    ASSERT_TRUE(streamer->Send(MessageBlock(Message(9, kRoleSid, 1))));
    EXPECT_TRUE(Await([&] { return IsClosed(*idle[2]); }, kLetInWithin));
    EXPECT_TRUE(Await([&] { return unity.GetKeptCount() == 3; }, kLetInWithin));
    EXPECT_EQ(Box(host.role, 40).markerColor, kGreen);
    for (size_t i = 3; i < idle.size(); i++)
        EXPECT_FALSE(IsClosed(*idle[i])) << i;
    for (LoopbackClient* delivering : {idle[1].get(), streamer.get(), &game, &next})
        EXPECT_FALSE(IsClosed(*delivering));
}

// While every connection delivers blocks, a newcomer is closed and every
// connection keeps its place.
TEST_F(LiveLinkTest, DeliveringConnectionsKeepTheirPlaces) {
    unity.SetIdleTimeout(kNeverIdle);
    Listen();
    std::vector<std::unique_ptr<LoopbackClient>> peers;
    for (size_t i = 0; i < PUnity::kMaxConnections; i++) {
        peers.push_back(Connect());
        ASSERT_TRUE(peers.back()) << i;
        ASSERT_TRUE(peers.back()->Send(MessageBlock(Message(7, kRoleSid, int(i)))));
    }
    ASSERT_TRUE(Await([&] { return unity.GetKeptCount() == PUnity::kMaxConnections; }));
    LoopbackClient late(unity.GetPort());
    ASSERT_TRUE(late.IsConnected());
    EXPECT_TRUE(Await([&] { return IsClosed(late); }));
    for (size_t i = 0; i < peers.size(); i++)
        EXPECT_FALSE(IsClosed(*peers[i])) << i;
    ASSERT_TRUE(peers.front()->Send(MessageBlock(Message(7, kRoleSid, 0))));
    EXPECT_TRUE(Await([&] { return unity.GetKeptCount() == PUnity::kMaxConnections + 1; }));
}

// A peer from outside the loopback is refused and makes no room: the idle peers
// stay until a loopback one comes.
TEST_F(LiveLinkTest, AStrangerIsRefusedWithoutClosingAnyone) {
    const in_addr_t outside = FindOutsideAddress();
    if (outside == INADDR_ANY) GTEST_SKIP() << "this machine has no address outside the loopback";
    Listen();
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    Fill(idle);
    LoopbackClient stranger(unity.GetPort(), kClientWaitMs, outside);
    ASSERT_TRUE(stranger.IsConnected());
    ASSERT_TRUE(stranger.Send(MessageBlock(Message(3, 0, 20))));
    EXPECT_TRUE(Await([&] { return IsClosed(stranger); }));
    for (size_t i = 0; i < idle.size(); i++)
        EXPECT_FALSE(IsClosed(*idle[i])) << i;
    EXPECT_EQ(Box(host.scenario, 20).markerColor, kNone);
    LoopbackClient game(unity.GetPort());
    ASSERT_TRUE(game.IsConnected());
    EXPECT_TRUE(Await([&] { return IsClosed(*idle.front()); }, kLetInWithin));
}

TEST_F(BuildFixture, ALiveGameReportsToThePortItsDataNames) {
    ASSERT_TRUE(Open(GameProject()));
    ASSERT_TRUE(builder.CreateLiveLink());
    host.liveBuilder = &builder;
    ASSERT_NE(builder.GetLiveLinkPort(), 0u);
    ASSERT_TRUE(Build(BUILD_PARAMS::kDebug | BUILD_PARAMS::kLive));
    DataReader game(ReadDataFiles("Game/BINARIES/Tiny/Content").game);
    for (int i = 0; i < 7; i++)
        game.Text();
    game.U8();
    game.U32();
    for (int i = 0; i < 4; i++)
        game.U8();
    game.Text();
    const uint64_t port = game.U64();
    EXPECT_EQ(port, builder.GetLiveLinkPort());

    // The scenario the build checked: its puzzle "#door" is box 5.
    SGraphBoard* board = builder.GetScenarioView().GetBoard();
    ASSERT_NE(board, nullptr);
    host.scenarioBoard = board;
    LoopbackClient refused{int(port)};
    LoopbackClient client{int(port)};
    ASSERT_TRUE(refused.IsConnected() && client.IsConnected());
    ASSERT_TRUE(refused.Send(Block(1, 16, std::string(16, '\0')) + MessageBlock(Message(2, 0, 1))));
    ASSERT_TRUE(client.Send(MessageBlock(Message(3, 0, 5)).substr(0, 10)));
    ASSERT_TRUE(client.Send(MessageBlock(Message(3, 0, 5)).substr(10)));
    // The refused connection is closed before its second block counts.
    auto closed = [&refused] {
        char byte;
        return recv(refused.GetFd(), &byte, 1, MSG_DONTWAIT) == 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((board->FindBoxById(5)->markerColor != kGreen || !closed()) &&
           std::chrono::steady_clock::now() < deadline) {
        DispatchWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(board->FindBoxById(5)->markerColor, kGreen);
    EXPECT_TRUE(closed());
    EXPECT_EQ(board->FindBoxById(1)->markerColor, kNone);

    // More blocks than one wake takes all arrive, over later wakes.
    const size_t sent = PUnity::kMaxBlocksPerWake * 2 + 3;
    std::string blocks;
    for (size_t i = 0; i < sent; i++)
        blocks += MessageBlock(Message(7, kRoleSid, int(i)));
    ASSERT_TRUE(client.Send(blocks));
    PUnity& unity = *builder.GetUnity();
    const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (unity.GetKeptCount() < sent && std::chrono::steady_clock::now() < later) {
        DispatchWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(unity.GetKeptCount(), sent);
    host.scenarioBoard = nullptr;
}
