/*
 * Runs SHttpServer on a loopback port over a small site folder and checks what comes back, mostly
 * byte for byte. The fixture builds the folder with files and links around it, ServerThread runs a
 * server on it, and Exchange sends one raw request and returns the answer. Further tests bring in
 * curl and Python clients, many connections at once, and clients that stall, leave early or send
 * endless lines. The last ones call Start and Stop directly to check the port and address in use.
 */
#include "core/net/SHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/LoopbackClient.h"
#include "common/ServerThread.h"
#include "common/TempTree.h"
#include "platform/Socket.h"

namespace {

// The output of a command.
std::string RunCommand(const std::string& command) {
    // Stays empty if the command cannot be started. Just the standard output is collected.
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        // The exit status is dropped here; a caller that needs it has the shell print it.
        pclose(pipe);
    }
    return output;
}

// Fills the bytes from a formula, so the same size and seed give the same content in each run.
// With seed 1, byte 1 is (7919 + 1) >> 3 = 990, cut to its low eight bits, 222.
std::string Bytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; i++)
        bytes[i] = char((i * 7919 + seed) >> 3);
    return bytes;
}

// A site folder with files of each kind, beside a secret file and a sibling
// folder that must never be served.
class SHttpServerTest : public TempTree {
protected:
    void SetUp() override {
        // Must come first: the folders and files below are made inside the tree it prepares.
        TempTree::SetUp();
        MakeFolder("site/sub");
        MakeFolder("other");
        MakeFile("site/index.html", "<html>hi</html>");
        MakeFile("site/a.txt", "hello");
        MakeFile("site/app.wasm.gz", "WG");
        MakeFile("site/data.gz", "GZ");
        MakeFile("site/code.wasm", "WASM");
        MakeFile("site/img.png", "PNG!");
        MakeFile("site/noext", "plain");
        MakeFile("site/site.webmanifest", "{}");
        MakeFile("site/sub/index.html", "sub index");
        MakeFile("site/sub/b.json", "[1]");
        MakeFile("secret.txt", "secret");
        MakeFile("other/a.txt", "other");
        std::filesystem::create_directory_symlink(m_os, Os("site/out"));
        // A link whose target is inside the site is served; the next one, whose target is outside,
        // is refused.
        std::filesystem::create_symlink(Os("site/a.txt"), Os("site/link.txt"));
        std::filesystem::create_symlink(Os("secret.txt"), Os("site/secret-link.txt"));
        m_site = Path("site\\");
    }

    std::string m_site;
};

TEST_F(SHttpServerTest, ServesFilesWithTheirTypeAndLength) {
    ServerThread server(m_site);
    // A port of 0 means that no server is listening, and every exchange below would fail for that
    // reason alone.
    ASSERT_GT(server.GetPort(), 0);
    // The whole answer is compared, so header order counts and an extra header fails. The cases
    // show that the version is echoed, that one line ended by "\n" is enough, that a folder path
    // ending in a slash gives its index.html, and that a name in capitals finds the small-letter
    // file. For a .gz name the type comes from the extension before it: app.wasm.gz is
    // application/wasm, while data.gz has none. HEAD states the length but not the type.
    struct CASE {
        const char* request;
        const char* answer;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 15\r\n\r\n<html>hi</html>"},
        {"GET /a.txt HTTP/1.0\r\n\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello"},
        {"GET /sub/ HTTP/1.0\r\n\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\nsub index"},
        {"GET /sub/b.json HTTP/1.0\n",
         "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: 3\r\n\r\n[1]"},
        {"GET /site.webmanifest HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}"},
        {"GET /app.wasm.gz HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: application/wasm\r\nContent-Transfer-Encoding: "
         "gzip\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\nWG"},
        {"GET /APP.WASM.GZ HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: application/wasm\r\nContent-Transfer-Encoding: "
         "gzip\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\nWG"},
        {"GET /data.gz HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: "
         "gzip\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\nGZ"},
        {"GET /code.wasm HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: application/wasm\r\nContent-Transfer-Encoding: "
         "8bit\r\nContent-Encoding: 8bit\r\nContent-Length: 4\r\n\r\nWASM"},
        {"GET /img.png HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: "
         "8bit\r\nContent-Encoding: 8bit\r\nContent-Length: 4\r\n\r\nPNG!"},
        {"GET /noext HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: "
         "8bit\r\nContent-Encoding: 8bit\r\nContent-Length: 5\r\n\r\nplain"},
        {"GET /sub/../a.txt HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello"},
        {"GET /link.txt HTTP/1.0\r\n",
         "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello"},
        {"HEAD /a.txt HTTP/1.0\r\n", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n"},
        {"HEAD / HTTP/1.1\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(Exchange(server.GetPort(), c.request), c.answer);
    }
}

// A refusal is a bare status line without a line end. Its version is copied from the request after
// a known method, so "GET / http/1.0" gets "http/1.0" back, while "get / http/1.0" gets the
// default "HTTP/1.0". An empty first line is not skipped but refused as a request.
TEST_F(SHttpServerTest, RefusesMalformedRequests) {
    ServerThread server(m_site);
    struct CASE {
        const char* request;
        const char* answer;
    } cases[] = {
        {"get / http/1.0\r\n", "HTTP/1.0 500 Server Error"},
        {"GET / http/1.0\r\n", "http/1.0 500 Server Error"},
        {"GET / HTTP/2\r\n", "HTTP/2 500 Server Error"},
        {"POST / HTTP/1.0\r\n", "HTTP/1.0 500 Server Error"},
        {"GET / HTTP/1.0 extra\r\n", "HTTP/1.0 500 Server Error"},
        {"GET /\r\n", "HTTP/1.0 500 Server Error"},
        {"\r\nGET / HTTP/1.0\r\n", "HTTP/1.0 500 Server Error"},
        {"\x16\x03\x01\x02\x01\xfc\x03\x03\r\n", "HTTP/1.0 500 Server Error"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(Exchange(server.GetPort(), c.request), c.answer);
    }
}

TEST_F(SHttpServerTest, NeverServesAFileOutsideTheFolder) {
    ServerThread server(m_site);
    // Asks for the secret file by its full system path, which must be looked up below the site
    // folder and not from the root.
    std::string absolute = "GET /" + Os("secret.txt") + " HTTP/1.0\r\n";
    const std::string requests[] = {
        "GET /../secret.txt HTTP/1.0\r\n",
        "GET /../other/a.txt HTTP/1.0\r\n",
        "GET /sub/../../secret.txt HTTP/1.0\r\n",
        "GET /..\\secret.txt HTTP/1.0\r\n",
        "GET /%2e%2e/secret.txt HTTP/1.0\r\n",
        "GET /..%2fsecret.txt HTTP/1.0\r\n",
        "GET ../secret.txt HTTP/1.0\r\n",
        absolute,
        "GET /out/secret.txt HTTP/1.0\r\n",
        "GET /secret-link.txt HTTP/1.0\r\n",
        "HEAD /../secret.txt HTTP/1.0\r\n",
        "HEAD /secret-link.txt HTTP/1.0\r\n",
        "GET /a.txt?x=1 HTTP/1.0\r\n",
        "GET /missing.txt HTTP/1.0\r\n",
        "HEAD /missing.txt HTTP/1.0\r\n",
        "GET /sub HTTP/1.0\r\n",
        "HEAD /sub HTTP/1.0\r\n",
        "GET /out/ HTTP/1.0\r\n",
    };
    for (const std::string& request : requests) {
        SCOPED_TRACE(request);
        // A file outside gets the same answer as a missing one, so a client cannot tell whether it
        // exists. A folder without its final slash is not found either, and a query is not split
        // off: "/a.txt?x=1" does not find a.txt.
        EXPECT_EQ(Exchange(server.GetPort(), request), "HTTP/1.0 404 Not Found");
    }
}

TEST_F(SHttpServerTest, HostileRequestPathsNeverLeaveTheFolder) {
    ServerThread server(m_site);
    // 3000 steps up outnumber the 2000 steps down of the descent, so the two together still end
    // 1000 levels above the start.
    std::string climb;
    for (int i = 0; i < 3000; i++)
        climb += "../";
    std::string descent;
    for (int i = 0; i < 2000; i++)
        descent += "a/";
    // The first path needs its length of 24 given, since a plain literal would end at the zero
    // byte after "/a.txt" and lose the part that climbs.
    const std::string paths[] = {
        std::string("/a.txt\0/../../secret.txt", 24),
        "/../secret.txt%00.txt",
        "/%2e%2e/%2e%2e/secret.txt",
        "/%252e%252e/secret.txt",
        "/..%5csecret.txt",
        "/%5c..%5csecret.txt",
        "/..\\..\\secret.txt",
        "\\..\\secret.txt",
        "//..//secret.txt",
        "/./../secret.txt",
        "/.../secret.txt",
        "/SUB/../../SECRET.TXT",
        "/../SITE/../secret.txt",
        "/../Other/a.txt",
        "/OUT/secret.txt",
        "/Secret-Link.txt",
        "/sub/..\xc0\xae/secret.txt",
        "/\x81/../../secret.txt",
        "/\xe9/../../secret.txt",
        "/" + std::string(5000, 'a'),
        "/" + std::string(300, 'a') + "/../../secret.txt",
        "/" + climb + "secret.txt",
        "/" + climb + Os("secret.txt").substr(1),
        "/" + descent + climb + "secret.txt",
    };
    for (const std::string& path : paths) {
        // Some paths are thousands of characters long, so the trace shows just their beginning.
        SCOPED_TRACE(path.substr(0, 80));
        for (const char* method : {"GET ", "HEAD "}) {
            std::string answer = Exchange(server.GetPort(), method + path + " HTTP/1.0\r\n\r\n");
            // Either refusal will do, since a path may fail as a request or as a name. Comparing
            // the whole answer rules out any file content after the status line.
            EXPECT_TRUE(answer == "HTTP/1.0 404 Not Found" || answer == "HTTP/1.0 500 Server Error")
                << answer;
        }
    }
    // The server must still answer an ordinary request after all of these. The 15 characters are
    // exactly "HTTP/1.0 200 OK".
    EXPECT_EQ(Exchange(server.GetPort(), "GET /a.txt HTTP/1.0\r\n\r\n").substr(0, 15),
              "HTTP/1.0 200 OK");
}

TEST_F(SHttpServerTest, NamesWithAccentsAreServed) {
    // The name on disk holds the accented letter as two UTF-8 bytes, while the request below sends
    // it as the single byte E9. The server has to convert the path before it opens the file.
    MakeFile("site/caf\xc3\xa9.txt", "coffee");
    ServerThread server(m_site);
    EXPECT_EQ(Exchange(server.GetPort(), "GET /caf\xe9.txt HTTP/1.0\r\n\r\n"),
              "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\ncoffee");
}

TEST_F(SHttpServerTest, LargeFilesArriveWhole) {
    std::string big = Bytes(5 << 19, 1); // 2.5 MiB
    MakeFile("site/big.bin", big);
    MakeFile("site/big.js", big);
    ServerThread server(m_site);
    // Both names hold the same bytes, so the content must arrive unchanged whatever the extension.
    for (const char* name : {"big.bin", "big.js"}) {
        SCOPED_TRACE(name);
        std::string answer =
            Exchange(server.GetPort(), "GET /" + std::string(name) + " HTTP/1.0\r\n");
        size_t body = answer.find("\r\n\r\n");
        // Without this stop, a missing header end would make the offset below wrap around.
        ASSERT_NE(body, std::string::npos);
        // 5 << 19 is 5 * 524,288 = 2,621,440.
        EXPECT_NE(answer.find("Content-Length: 2621440\r\n"), std::string::npos);
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of data.
        EXPECT_TRUE(answer.compare(body + 4, std::string::npos, big) == 0);
    }
}

TEST_F(SHttpServerTest, ServesRealClients) {
    std::string big = Bytes(300000, 2);
    MakeFile("site/big.bin", big);
    ServerThread server(m_site);
    std::string url = "http://127.0.0.1:" + std::to_string(server.GetPort());

    // The body goes to curl.out and the -w text to the output, so the status can be checked apart
    // from the content.
    std::string curl =
        RunCommand("curl -s -o " + Os("curl.out") +
                   " -w '%{http_code} %{content_type} %{size_download}' " + url + "/big.bin");
    EXPECT_EQ(curl, "200 application/octet-stream 300000");
    EXPECT_TRUE(ReadFile("curl.out") == big);
    // Without -o the body comes first in the output, followed by the -w text.
    EXPECT_EQ(RunCommand("curl -s -w ' %{http_code} %{content_type}' " + url + "/"),
              "<html>hi</html> 200 text/html");
    // The refusals are bare status lines: curl reads them as an empty reply.
    std::string refused = RunCommand("curl -s --path-as-is -w ' %{http_code}' " + url +
                                     "/../secret.txt; echo \" $?\"");
    // The 000 says that curl saw no HTTP status, and 52 is its exit code for an empty reply. The
    // request needs --path-as-is, because curl would otherwise resolve "/../" itself and never
    // send it.
    EXPECT_EQ(refused, " 000 52\n");
    // Python's client sends the path as given and, unlike curl, accepts a bare status line. A
    // refusal therefore prints 404 with None for both headers, and None for "same" because no file
    // name is given.
    MakeFile("client.py", R"(import http.client, sys
connection = http.client.HTTPConnection('127.0.0.1', int(sys.argv[1]), timeout=20)
for path, name in (('/big.bin', 'big.bin'), ('/sub/b.json', 'sub/b.json'),
                   ('/../secret.txt', None), ('/out/secret.txt', None)):
    connection.request('GET', path)
    response = connection.getresponse()
    body = response.read()
    same = name and body == open(sys.argv[2] + '/' + name, 'rb').read()
    print(response.status, response.getheader('Content-Type'),
          response.getheader('Content-Length'), len(body), same)
    connection.close()
)");
    EXPECT_EQ(RunCommand("python3 " + Os("client.py") + " " + std::to_string(server.GetPort()) +
                         " " + Os("site")),
              "200 application/octet-stream 300000 300000 True\n"
              "200 application/json 3 3 True\n"
              "404 None None 0 None\n"
              "404 None None 0 None\n");
}

TEST_F(SHttpServerTest, AnswersHundredsOfParallelRequestsWhole) {
    MakeFile("site/big.bin", Bytes(200000, 3));
    ServerThread server(m_site);
    // Each worker fetches one of three files in turn and counts only if status and content are
    // right. A connection error is tried up to three times, as so many connects at once may fail
    // for a while, but a wrong body is not retried.
    MakeFile("parallel.py", R"(import concurrent.futures, http.client, sys
port, site, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
files = {name: open(site + '/' + name, 'rb').read() for name in ('big.bin', 'index.html', 'a.txt')}
def fetch(i):
    name = list(files)[i % len(files)]
    for attempt in range(3):
        try:
            connection = http.client.HTTPConnection('127.0.0.1', port, timeout=30)
            connection.request('GET', '/' + name)
            response = connection.getresponse()
            body = response.read()
            connection.close()
            return response.status == 200 and body == files[name]
        except OSError:
            pass
    return False
with concurrent.futures.ThreadPoolExecutor(max_workers=count) as pool:
    print(sum(pool.map(fetch, range(count))))
)");
    // The 300 is passed as both the number of workers and the number of requests. The timeout ends
    // a hung run, which then prints nothing and fails the comparison.
    EXPECT_EQ(RunCommand("timeout 120 python3 " + Os("parallel.py") + " " +
                         std::to_string(server.GetPort()) + " " + Os("site") + " 300"),
              "300\n");
}

TEST_F(SHttpServerTest, BadClientsDoNotStopTheServer) {
    ServerThread server(m_site);
    int port = server.GetPort();
    {
        // A request line that never ends is refused once the limit is read.
        LoopbackClient client(port);
        // Four times the limit without a line end, so the server has to give up before it has read
        // everything.
        client.Send(std::string(SHttpServer::kMaxRequestSize * 4, 'A'));
        std::string answer = client.ReceiveAll();
        // Closing a socket with unread input can make TCP send a reset, which may discard the
        // answer on its way. The client then sees the reset instead, and that counts as a refusal
        // too.
        EXPECT_TRUE(answer == "HTTP/1.0 500 Server Error" || client.WasReset()) << answer;
    }
    {
        // Headers longer than the limit do not matter: only the first line is read.
        std::string request = "GET /a.txt HTTP/1.0\r\nX-Long: " + std::string(100000, 'x');
        std::string answer = Exchange(port, request + "\r\n\r\n");
        EXPECT_EQ(answer.substr(0, 15), "HTTP/1.0 200 OK");
    }
    // Clients that connect and leave without sending a byte.
    for (int i = 0; i < 20; i++)
        LoopbackClient(port).Close();
    {
        // A request line sent in pieces is awaited until it ends.
        LoopbackClient client(port);
        client.Send("GET /a.t");
        // The pause lets the first piece arrive by itself, so the server meets an unfinished line.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        client.Send("xt HTTP/1.0\r\n\r\n");
        EXPECT_EQ(client.ReceiveAll().substr(0, 15), "HTTP/1.0 200 OK");
    }
    // The full answer is checked once more on the same server, after all the clients above.
    EXPECT_EQ(Exchange(port, "GET /a.txt HTTP/1.0\r\n\r\n"),
              "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello");
}

TEST_F(SHttpServerTest, ClientsThatLeaveMidAnswerDoNotHoldTheServer) {
    // 16 MiB, so that the server is likely to be still sending when the client leaves.
    MakeFile("site/big.bin", Bytes(16 << 20, 4));
    ServerThread server(m_site);
    int port = server.GetPort();
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        {
            // The client lives in this inner block, so its connection is closed before the clock
            // starts below.
            LoopbackClient client(port);
            ASSERT_TRUE(client.Send("GET /big.bin HTTP/1.0\r\n\r\n"));
            char some[65536];
            // Waits for the first bytes, which proves that the answer has begun before the client
            // goes away.
            ASSERT_GT(recv(client.GetFd(), some, sizeof some, 0), 0);
            if (reset) {
                // Lingering switched on with a time of zero makes the close send a reset instead
                // of an orderly end.
                linger abort{1, 0};
                setsockopt(client.GetFd(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            }
        }
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Exchange(port, "GET /a.txt HTTP/1.0\r\n\r\n").substr(0, 15), "HTTP/1.0 200 OK");
        // A server stuck on the lost client would keep this request waiting beyond the limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
}

// Connections that never send a request must not pile up until the program
// has no files left: past the limit the oldest idle one is closed.
TEST_F(SHttpServerTest, IdleConnectionsAreBounded) {
    ServerThread server(m_site);
    int port = server.GetPort();
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    // Fifty more than the server keeps open, so at least fifty have to be closed.
    for (int i = 0; i < SHttpServer::kMaxConnections + 50; i++) {
        idle.push_back(std::make_unique<LoopbackClient>(port));
        ASSERT_TRUE(idle.back()->IsConnected());
    }
    // Accepted in order, so every idle connection is accepted once this is answered.
    EXPECT_EQ(Exchange(port, "GET /a.txt HTTP/1.0\r\n\r\n").substr(0, 15), "HTTP/1.0 200 OK");
    // Gives the closings time to reach the clients before they are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int closed = 0;
    for (auto& client : idle) {
        char byte;
        // Without waiting, recv returns 0 if the server has closed the connection and -1 if it is
        // open with nothing to read.
        closed += recv(client->GetFd(), &byte, 1, MSG_DONTWAIT) == 0 ? 1 : 0;
    }
    EXPECT_GE(closed, 50);
    // The request answered above needed a place too, which may have cost one more idle connection.
    EXPECT_LE(closed, 51);
}

// Each connection's bytes are taken as they come: clients that send their
// request a byte at a time hold up nobody else. The others are answered while
// the slow ones are still open, and about as fast as alone, as timed first in
// the same run: the machine may be slow or busy.
TEST_F(SHttpServerTest, SlowClientsDoNotHoldUpOthers) {
    using Milliseconds = std::chrono::duration<double, std::milli>;
    constexpr int kSlow = 500;
    constexpr int kAloneRounds = 10;
    constexpr int kBesideRounds = 3;
    // With a slowest lone request of 2 ms, one beside the slow clients may take just under 20 ms.
    constexpr double kSlowerAtMost = 10;
    ServerThread server(m_site);
    int port = server.GetPort();
    // Measures the whole exchange, from connecting to the end of the answer.
    auto timeRequest = [port] {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Exchange(port, "GET /a.txt HTTP/1.0\r\n\r\n").substr(0, 15), "HTTP/1.0 200 OK");
        return Milliseconds(std::chrono::steady_clock::now() - start);
    };
    // Keeps the slowest of the lone rounds, while the rounds beside the slow clients keep their
    // fastest. A single hiccup of the machine thus cannot fail the comparison.
    Milliseconds alone{0};
    for (int i = 0; i < kAloneRounds; i++)
        alone = std::max(alone, timeRequest());
    std::vector<std::unique_ptr<LoopbackClient>> slow;
    for (int i = 0; i < kSlow; i++) {
        slow.push_back(std::make_unique<LoopbackClient>(port));
        ASSERT_TRUE(slow.back()->IsConnected());
        // Just the first letter of "GET"; the thread below sends the rest.
        ASSERT_TRUE(slow.back()->Send("G"));
    }
    Milliseconds beside = timeRequest();
    int answered = 0;
    for (auto& client : slow) {
        char byte;
        // Counts connections that have received a byte. There should be none, as one letter is not
        // yet a request.
        answered += recv(client->GetFd(), &byte, 1, MSG_DONTWAIT) > 0 ? 1 : 0;
    }
    EXPECT_EQ(answered, 0) << "slow connections were answered before their request was whole";
    // Written by this thread and read by the trickling one, hence atomic.
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        // Has no line end, so none of these requests can become whole while the others are timed.
        const std::string line = "ET /a.txt HTTP/1.0";
        for (size_t at = 0; !done && at < line.size(); at++)
            for (auto& client : slow) {
                // One letter for each of 500 clients, 200 microseconds apart, takes at least 100
                // ms, so the 18 letters last at least 1.8 seconds. That leaves the thread at work
                // during the timed rounds if these are quick.
                client->Send(line.substr(at, 1));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
    });
    // Lets the trickle get under way before the timing goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < kBesideRounds; i++)
        beside = std::min(beside, timeRequest());
    // Must be set before the join, or the thread would go on through the whole line. It is checked
    // between letters, so the current round over all clients is still finished.
    done = true;
    trickle.join();
    std::printf("a request alone answered in %.1f ms at most, beside %d slow connections in %.1f ms\n",
                alone.count(), kSlow, beside.count());
    EXPECT_LT(beside, alone * kSlowerAtMost);
    // The slow ones are answered once their line ends, or closed when their
    // time is up.
    slow[0]->Send("\r\n");
    // The trickle may have stopped anywhere in the line, so the request can be whole or broken.
    // Either way an answer is due, and just its version is checked.
    EXPECT_EQ(slow[0]->ReceiveAll().substr(0, 9), "HTTP/1.0 ");
    auto start = std::chrono::steady_clock::now();
    // This client never ends its line, so the call returns only when the server gives up on it.
    std::string late = slow[1]->ReceiveAll();
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(late.empty() || late.substr(0, 15) == "HTTP/1.0 500 Se") << late;
    // The connection was opened well before the clock started, so the server's time limit plus one
    // second is ample.
    EXPECT_LT(elapsed, std::chrono::milliseconds(SHttpServer::kRequestTimeout + 1000));
}

// Answers every request itself, or leaves the answer empty.
class HookedServer : public SHttpServer {
public:
    // Keeps the pointer and not a copy, so the text must outlive the server; the tests pass
    // literals.
    explicit HookedServer(const char* answer) : m_answer(answer) {}
    bool OnRequest(const SString& firstLine, SString& response) override {
        // Recorded so that a test can see whether the hook was called at all.
        m_lines.push_back(firstLine.GetText());
        response = m_answer;
        // False tells the server to send the response set here instead of serving the file.
        return false;
    }
    const char* m_answer;
    std::vector<std::string> m_lines;
};

TEST_F(SHttpServerTest, RequestHookMayAnswerInstead) {
    for (const char* answer : {"HTTP/1.0 403 Forbidden\r\n\r\n", ""}) {
        SCOPED_TRACE(answer);
        ServerThread server(m_site, [=] { return std::make_unique<HookedServer>(answer); });
        // The file exists, yet the hook's text must arrive unchanged. An empty response is
        // replaced by the 500 status line.
        EXPECT_EQ(Exchange(server.GetPort(), "GET /a.txt HTTP/1.0\r\nHost: x\r\n\r\n"),
                  *answer ? answer : "HTTP/1.0 500 Server Error");
    }
}

TEST_F(SHttpServerTest, NothingIsAnsweredBeforeAFolderIsServed) {
    HookedServer server("HTTP/1.0 403 Forbidden\r\n\r\n");
    // Called without a Start, so there is no folder yet and the request must be dropped before it
    // reaches the hook.
    server.HandleRequest(0, "GET / HTTP/1.0\r\n");
    EXPECT_TRUE(server.m_lines.empty());
    EXPECT_EQ(server.GetPort(), 0);
    // A folder that does not exist makes Start fail, and the port stays 0.
    EXPECT_FALSE(server.Start(Path("missing\\").c_str(), 0));
    EXPECT_EQ(server.GetPort(), 0);
}

TEST_F(SHttpServerTest, TakesAnotherPortWhenTheOneAskedForIsTaken) {
    int taken = 0;
    // Port 0 lets the system pick a free one, which is written to "taken". The socket stays open
    // over the Start below, so that port really is in use.
    platform::SocketHandle holder = platform::OpenListeningSocket("127.0.0.1", 0, 4, &taken);
    ASSERT_NE(holder, 0u);
    SHttpServer server;
    ASSERT_TRUE(server.Start(m_site.c_str(), taken));
    EXPECT_NE(server.GetPort(), taken);
    // Ports below 1024 are reserved for privileged programs on Unix systems.
    EXPECT_GE(server.GetPort(), 1024);
    platform::CloseSocket(holder);

    // The default port when it can be had, any other when not.
    ASSERT_TRUE(server.Start(m_site.c_str()));
    EXPECT_TRUE(server.GetPort() == SHttpServer::kDefaultPort || server.GetPort() >= 1024);
}

TEST_F(SHttpServerTest, StartingAgainReplacesTheSocketAndStopClosesIt) {
    SHttpServer server;
    ASSERT_TRUE(server.Start(m_site.c_str(), 0));
    int first = server.GetPort();
    ASSERT_TRUE(server.Start(Path("other\\").c_str(), 0));
    int second = server.GetPort();
    // The second Start must have closed the first socket, so nothing accepts on the old port.
    EXPECT_FALSE(LoopbackClient(first).IsConnected());
    EXPECT_TRUE(LoopbackClient(second).IsConnected());
    server.Stop();
    EXPECT_EQ(server.GetPort(), 0);
    EXPECT_FALSE(LoopbackClient(second).IsConnected());
}

TEST_F(SHttpServerTest, ListensOnLoopbackUnlessToldOtherwise) {
    SHttpServer server;
    // This address stands for all interfaces, loopback among them, so the loopback client can
    // still connect.
    server.SetAddress("0.0.0.0");
    ASSERT_TRUE(server.Start(m_site.c_str(), 0));
    EXPECT_TRUE(LoopbackClient(server.GetPort()).IsConnected());
    // An address that cannot be parsed must make Start fail and not fall back to another one.
    server.SetAddress("not an address");
    EXPECT_FALSE(server.Start(m_site.c_str(), 0));
    server.SetAddress("127.0.0.1");
    ASSERT_TRUE(server.Start(m_site.c_str(), 0));
    std::string listening =
        RunCommand("ss -Hltn 'sport = :" + std::to_string(server.GetPort()) + "'");
    // The output is empty where the ss tool is not installed, and the check is then passed over.
    if (!listening.empty()) {
        EXPECT_NE(listening.find("127.0.0.1:"), std::string::npos);
    }
}

} // namespace
