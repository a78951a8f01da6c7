#include "core/net/SNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/LoopbackServer.h"
#include "common/MemText.h"
#include "common/ScopedEnvironment.h"
#include "common/ServerThread.h"
#include "common/TempTree.h"
#include "core/io/SMem.h"

namespace {

// The bytes that the test server and the test files hold: n of them.
std::string Body(int n) {
    std::string bytes(size_t(n), '\0');
    for (int i = 0; i < n; i++)
        bytes[size_t(i)] = char(((i * 7919 + 13) >> 3) & 255);
    return bytes;
}

// A server for the answers the file server cannot give, on 127.0.0.1: it
// prints its HTTP port, then its HTTPS port (0 without a certificate).
const char* const kServerScript = R"PY(
import http.server, ssl, sys, threading, time, urllib.parse

def body(n):
    return bytes(((i * 7919 + 13) >> 3) & 255 for i in range(n))

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def head(self, code, length=None, extra=()):
        self.send_response(code)
        if length is not None:
            self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()

    def send(self, code, data, extra=()):
        self.head(code, len(data), extra)
        self.wfile.write(data)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        q = dict(urllib.parse.parse_qsl(url.query))
        n = int(q.get("n", "0"))
        wait = float(q.get("wait", "0")) / 1000
        route = url.path
        if route == "/data":
            self.send(200, body(n))
        elif route == "/nolength":
            self.head(200, None, [("Connection", "close")])
            self.wfile.write(body(n))
            self.close_connection = True
        elif route == "/chunked":
            self.head(200, None, [("Transfer-Encoding", "chunked")])
            data = body(n)
            for i in range(0, n, 700):
                piece = data[i:i + 700]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            if "cut" in q:
                self.close_connection = True
            else:
                self.wfile.write(b"0\r\n\r\n")
        elif route == "/status":
            self.send(int(q["code"]), b"<html>missing</html>")
        elif route == "/redirect":
            self.send(int(q.get("code", "302")), b"moved", [("Location", q["to"])])
        elif route == "/loop":
            left = int(q["left"])
            if left == 0:
                self.send(200, b"arrived")
            else:
                self.send(302, b"", [("Location", "/loop?left=%d" % (left - 1))])
        elif route == "/cut":
            self.head(200, n)
            self.wfile.write(body(n)[:int(q["sent"])])
            self.close_connection = True
        elif route == "/pauses":
            pieces = int(q["pieces"])
            data = body(n)
            size = n // pieces
            self.head(200, n)
            for i in range(pieces):
                if i:
                    time.sleep(wait)
                self.wfile.write(data[i * size:n if i == pieces - 1 else (i + 1) * size])
                self.wfile.flush()
        elif route == "/hang":
            self.head(200, n)
            self.wfile.write(body(n)[:int(q["sent"])])
            self.wfile.flush()
            time.sleep(wait)
            self.close_connection = True
        elif route == "/silent":
            time.sleep(wait)
            self.close_connection = True
        elif route == "/headers":
            self.send(200, "|".join(str(self.headers.get(name)) for name in
                                    ("User-Agent", "Cache-Control", "Pragma", "Cookie")).encode())
        elif route.startswith("/echo"):
            self.send(200, self.path.encode())
        else:
            self.send(404, b"")

def serve(server):
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]

plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
secure_port = 0
if len(sys.argv) > 3:
    secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    secure_port = serve(secure)
print(serve(plain), secure_port, flush=True)
sys.stdin.read()
)PY";

// The script above as a child process, for the whole suite. It ends when its
// standard input closes or it is told to.
class PythonServer {
public:
    explicit PythonServer(const std::string& folder) {
        std::string cert = folder + "/cert.pem";
        std::string key = folder + "/key.pem";
        std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
                           "-nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
                           " -keyout " +
                           key + " -out " + cert + " >/dev/null 2>&1";
        bool secure = std::system(make.c_str()) == 0;
        int output[2], input[2];
        if (pipe(output) != 0 || pipe(input) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(output[1], 1);
            dup2(input[0], 0);
            close(output[0]);
            close(input[1]);
            execlp("python3", "python3", "-c", kServerScript, "server",
                   secure ? cert.c_str() : nullptr, key.c_str(), nullptr);
            _exit(127);
        }
        close(output[1]);
        close(input[0]);
        m_input = input[1];
        if (FILE* ports = fdopen(output[0], "r")) {
            if (std::fscanf(ports, "%d %d", &m_port, &m_securePort) != 2) m_port = 0;
            std::fclose(ports);
        }
    }
    ~PythonServer() {
        if (m_pid <= 0) return;
        close(m_input);
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int GetPort() const { return m_port; }
    int GetSecurePort() const { return m_securePort; }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_port = 0;
    int m_securePort = 0;
};

// Records every notification in order, and answers OnProgress as told.
class RecordingNetwork : public SNetwork {
public:
    struct PROGRESS {
        int64_t total;
        int64_t done;
        int length;
    };

    void OnBegin(uint64_t userValue, const char* address) override {
        m_events += 'B';
        m_beginValue = userValue;
        m_address = address ? address : "(null)";
    }
    int32_t OnProgress(int64_t total, int64_t done, int length, const uint8_t* bytes,
                       SStream* target, uint64_t userValue) override {
        m_events += 'P';
        EXPECT_EQ(userValue, m_beginValue);
        EXPECT_EQ(target, m_target);
        EXPECT_GE(length, 1);
        EXPECT_LE(length, kBlockSize);
        m_progress.push_back({total, done, length});
        m_received.append(reinterpret_cast<const char*>(bytes), size_t(length));
        return m_decide ? m_decide(int(m_progress.size()) - 1) : 0;
    }
    void OnEnd(int status, uint64_t userValue) override {
        m_events += 'E';
        EXPECT_EQ(userValue, m_beginValue);
        m_status = status;
    }

    bool Fetch(SStream* target, const std::string& address, uint64_t userValue = 77) {
        m_target = target;
        return Download(target, address.c_str(), userValue);
    }

    // Every block went through OnProgress in order, each counted from where the
    // one before ended, all with one total.
    void ExpectConsistentProgress(int64_t total) const {
        int64_t done = 0;
        for (const PROGRESS& progress : m_progress) {
            EXPECT_EQ(progress.total, total);
            EXPECT_EQ(progress.done, done);
            done += progress.length;
        }
        EXPECT_EQ(done, int64_t(m_received.size()));
    }
    // "B", any number of "P", "E".
    void ExpectFramedEvents() const {
        EXPECT_EQ(m_events, "B" + std::string(m_progress.size(), 'P') + "E");
    }

    std::function<int32_t(int index)> m_decide;
    std::string m_events;
    std::string m_address;
    uint64_t m_beginValue = 0;
    std::vector<PROGRESS> m_progress;
    std::string m_received;
    int m_status = -1;
    SStream* m_target = nullptr;
};

// A memory stream with room for so many bytes, as a full disk would have.
class FullMem : public SMem {
public:
    explicit FullMem(int room) : m_room(room) {}
    int WriteData(const void* bytes, int count) override {
        int taken = std::min(count, m_room);
        m_room -= taken;
        return SMem::WriteData(bytes, taken);
    }

private:
    int m_room;
};

class SNetworkTest : public TempTree {
protected:
    static void SetUpTestSuite() {
        char name[] = "/tmp/varnok-net-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        s_folder = name;
        s_noProxy = new ScopedEnvironment("no_proxy", "*");
        s_server = new PythonServer(s_folder);
        ASSERT_GT(s_server->GetPort(), 0);
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
        delete s_noProxy;
        s_noProxy = nullptr;
        std::filesystem::remove_all(s_folder);
    }

    static std::string Url(const std::string& path) { return s_server->Url(path); }

    static inline std::string s_folder;
    static inline PythonServer* s_server = nullptr;
    static inline ScopedEnvironment* s_noProxy = nullptr; // the servers are local
};

TEST_F(SNetworkTest, FetchesAFileOfTheFileServerAfterWhatTheStreamHolds) {
    MakeFolder("site");
    MakeFile("site/big.bin", Body(5000));
    ServerThread server(Path("site\\"));
    ASSERT_GT(server.GetPort(), 0);
    std::string address = "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/big.bin";

    SMem stream;
    stream.WriteString("head", -1);
    RecordingNetwork network;
    EXPECT_TRUE(network.Fetch(&stream, address, 0x123456789abcdef0));
    EXPECT_EQ(network.m_status, SNetwork::kStatusDone);
    EXPECT_EQ(network.m_address, address);
    EXPECT_EQ(network.m_beginValue, 0x123456789abcdef0u);
    EXPECT_EQ(BytesOf(stream), "head" + Body(5000));
    EXPECT_EQ(network.m_received, Body(5000));
    EXPECT_GE(network.m_progress.size(), 5u);
    network.ExpectFramedEvents();
    network.ExpectConsistentProgress(5000);
}

TEST_F(SNetworkTest, WritesWhatTheServerAnswersWhateverItsStatus) {
    std::string port = std::to_string(s_server->GetPort());
    struct CASE {
        std::string address;
        int status;
        std::string content;
        int64_t total; // announced to every progress notification
    } cases[] = {
        {Url("/data?n=3000"), 0, Body(3000), 3000},
        {Url("/data?n=0"), 0, "", 0},
        {Url("/nolength?n=3000"), 0, Body(3000), 0},
        {Url("/chunked?n=3000"), 0, Body(3000), 0},
        {Url("/status?code=404"), 0, "<html>missing</html>", 20},
        {Url("/status?code=500"), 0, "<html>missing</html>", 20},
        {"HTTP://127.0.0.1:" + port + "/data?n=10", 0, Body(10), 10},
        {Url("/headers"), 0, "Firefox/133.0|no-cache|no-cache|None", 36},
        {Url("/echo a\xe9"), 0, "/echo%20a%C3%A9", 15},
        // Redirects: relative and absolute, up to the bound.
        {Url("/redirect?to=/data%3Fn%3D100"), 0, Body(100), 100},
        {Url("/redirect?code=301&to=http://127.0.0.1:" + port + "/data%3Fn%3D50"), 0, Body(50), 50},
        {Url("/redirect?code=307&to=/data%3Fn%3D60"), 0, Body(60), 60},
        {Url("/loop?left=10"), 0, "arrived", 7},
        {Url("/loop?left=11"), 4, "", 0},
        {Url("/redirect?to=file:///etc/hostname"), 4, "", 0},
        {Url("/redirect?to=ftp://127.0.0.1:" + port + "/data"), 4, "", 0},
        // Other schemes are not opened, nor are closed ports.
        {"ftp://127.0.0.1:" + port + "/data?n=10", 4, "", 0},
        {"file:///etc/hostname", 4, "", 0},
        {"127.0.0.1:" + port + "/data?n=10", 4, "", 0},
        {"http://127.0.0.1:1/data", 4, "", 0},
        // Answers cut short.
        {Url("/cut?n=5000&sent=2500"), 5, Body(2500), 5000},
        {Url("/chunked?n=3000&cut=1"), 5, Body(3000), 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.address);
        SMem stream;
        RecordingNetwork network;
        EXPECT_EQ(network.Fetch(&stream, c.address), c.status == 0);
        EXPECT_EQ(network.m_status, c.status);
        EXPECT_EQ(BytesOf(stream), c.content);
        EXPECT_EQ(network.m_received, c.content);
        network.ExpectFramedEvents();
        network.ExpectConsistentProgress(c.total);
    }
}

TEST_F(SNetworkTest, ProgressDecidesWhatIsWrittenAndWhenToStop) {
    struct CASE {
        const char* name;
        std::function<int32_t(int)> decide;
        int status;
        int calls;   // -1: every block
        int written; // blocks written from the start, -1: every block
    } cases[] = {
        {"stop at once", [](int) { return SNetwork::kStop; }, 5, 1, 0},
        {"stop at the third", [](int i) { return i == 2 ? SNetwork::kStop : 0; }, 5, 3, 2},
        {"consume all", [](int) { return SNetwork::kConsumed; }, 0, -1, 0},
        {"any other value writes", [](int) { return 7; }, 0, -1, -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SMem stream;
        RecordingNetwork network;
        network.m_decide = c.decide;
        EXPECT_EQ(network.Fetch(&stream, Url("/data?n=5000")), c.status == 0);
        EXPECT_EQ(network.m_status, c.status);
        network.ExpectFramedEvents();
        network.ExpectConsistentProgress(5000);
        if (c.calls >= 0) {
            EXPECT_EQ(int(network.m_progress.size()), c.calls);
        }
        if (c.status == 0) {
            EXPECT_EQ(network.m_received, Body(5000));
        }
        size_t written = 0;
        int blocks = c.written < 0 ? int(network.m_progress.size()) : c.written;
        for (int i = 0; i < blocks; i++)
            written += size_t(network.m_progress[size_t(i)].length);
        EXPECT_EQ(BytesOf(stream), Body(5000).substr(0, written));
    }
}

TEST_F(SNetworkTest, ConsumedBlocksAndWrittenOnesInterleave) {
    SMem stream;
    RecordingNetwork network;
    network.m_decide = [](int i) { return i % 2 ? SNetwork::kConsumed : 0; };
    EXPECT_TRUE(network.Fetch(&stream, Url("/data?n=6000")));
    std::string expected;
    for (size_t i = 0; i < network.m_progress.size(); i += 2)
        expected += Body(6000).substr(size_t(network.m_progress[i].done),
                                      size_t(network.m_progress[i].length));
    EXPECT_EQ(BytesOf(stream), expected);
    network.ExpectConsistentProgress(6000);
}

TEST_F(SNetworkTest, BadArgumentsEndWithStatusOne) {
    SMem stream;
    struct CASE {
        SStream* target;
        const char* address;
    } cases[] = {{&stream, ""}, {&stream, nullptr}, {nullptr, "http://127.0.0.1:1/"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.address ? c.address : "(null)");
        RecordingNetwork network;
        EXPECT_FALSE(network.Download(c.target, c.address, 5));
        EXPECT_EQ(network.m_events, "BE");
        EXPECT_EQ(network.m_address, c.address ? c.address : "(null)");
        EXPECT_EQ(network.m_beginValue, 5u);
        EXPECT_EQ(network.m_status, SNetwork::kStatusBadArguments);
    }
    EXPECT_EQ(stream.GetSize(), 0);
}

TEST_F(SNetworkTest, ALocalFileIsCopiedWhenTheAddressDoesNotOpen) {
    MakeFolder("files");
    MakeFile("files/local.bin", Body(3000));
    MakeFile("files/empty.bin", "");
    struct CASE {
        std::string address;
        int status;
        std::string content;
    } cases[] = {
        {Path("files\\local.bin"), 0, "x" + Body(3000)},
        {Os("files/local.bin"), 0, "x" + Body(3000)},
        {Path("FILES\\LOCAL.BIN"), 0, "x" + Body(3000)},
        {Path("files\\missing.bin"), 4, "x"},
        {Path("files\\empty.bin"), 4, "x"},
        {Path("files\\"), 4, "x"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.address);
        SMem stream;
        stream.WriteString("x", -1);
        RecordingNetwork network;
        EXPECT_EQ(network.Fetch(&stream, c.address), c.status == 0);
        EXPECT_EQ(network.m_status, c.status);
        EXPECT_EQ(network.m_events, "BE");
        EXPECT_EQ(BytesOf(stream), c.content);
    }
}

TEST_F(SNetworkTest, AWriteThatFallsShortFailsTheDownload) {
    MakeFile("local.bin", Body(3000));
    const std::string addresses[] = {Url("/data?n=5000"), Path("local.bin")};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        FullMem stream(1500);
        RecordingNetwork network;
        EXPECT_FALSE(network.Fetch(&stream, address));
        EXPECT_EQ(network.m_status, SNetwork::kStatusFailed);
        EXPECT_EQ(BytesOf(stream).substr(0, 1500), Body(1500));
    }
}

// Each read waits for the time-out; one that ends without data is tried again.
// Ten such reads in a row end the transfer, and so does the fifth time the data
// came back after such reads.
TEST_F(SNetworkTest, StalledReadsAreRetriedWithinBounds) {
    struct CASE {
        const char* path;
        int timeout;
        int status;
        int written;
    } cases[] = {
        // Pauses well past the read timeout, and a timeout a busy machine's
        // scheduling does not reach, so that only the planned pauses count.
        {"/pauses?n=3000&pieces=2&wait=800", 300, 0, 3000},
        {"/pauses?n=3000&pieces=5&wait=800", 300, 0, 3000},
        {"/pauses?n=3000&pieces=6&wait=800", 300, 5, 2500},
        {"/hang?n=3000&sent=1000&wait=3000", 40, 5, 1000},
        {"/silent?wait=3000", 200, 4, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        SMem stream;
        RecordingNetwork network;
        network.SetTimeout(c.timeout);
        EXPECT_EQ(network.Fetch(&stream, Url(c.path)), c.status == 0);
        EXPECT_EQ(network.m_status, c.status);
        EXPECT_EQ(BytesOf(stream), Body(3000).substr(0, size_t(c.written)));
        network.ExpectFramedEvents();
    }
}

// Answers from outside may be endless, trickle in or announce gigabytes: a
// reader that bounds them gets a failure, once at most the bytes of the limit
// were written and the total time-out has passed, whatever the read time-out.
TEST_F(SNetworkTest, LimitsBoundTheSizeAndTheTotalTimeOfADownload) {
    constexpr int kLimit = 64 << 10;
    const std::string header = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    LoopbackServer endless([&](LoopbackServer& server) {
        if (!server.Send(header + "\r\n")) return;
        const std::string block(16 << 10, 'e');
        while (server.Send(block)) {
        }
    });
    LoopbackServer huge([&](LoopbackServer& server) {
        server.Send(header + "Content-Length: 314572800\r\n\r\n" + std::string(100, 'h'));
        server.Pause(5000);
    });
    LoopbackServer trickle([&](LoopbackServer& server) {
        if (!server.Send(header + "\r\n")) return;
        while (server.Pause(100) && server.Send("t")) {
        }
    });
    MakeFile("local.bin", Body(kLimit + 1));
    MakeFile("fits.bin", Body(kLimit));
    struct CASE {
        const char* name;
        std::string address;
        int totalTimeout;
        int status;
        int written; // -1: any up to the limit
        int calls;   // progress notifications; -1: any
    } cases[] = {
        {"endless", endless.Url("/feed"), 0, 5, -1, -1},
        {"announced past the limit", huge.Url("/feed"), 0, 5, 0, 0},
        {"trickling", trickle.Url("/feed"), 800, 5, -1, -1},
        {"at the limit", Url("/data?n=65536"), 800, 0, kLimit, -1},
        {"a local file past the limit", Path("local.bin"), 0, 5, 0, 0},
        {"a local file at the limit", Path("fits.bin"), 0, 0, kLimit, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SMem stream;
        RecordingNetwork network;
        network.SetSizeLimit(kLimit);
        network.SetTotalTimeout(c.totalTimeout);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(network.Fetch(&stream, c.address), c.status == 0);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(network.m_status, c.status);
        EXPECT_LE(stream.GetSize(), kLimit);
        if (c.written >= 0) {
            EXPECT_EQ(stream.GetSize(), c.written);
        }
        if (c.calls >= 0) {
            EXPECT_EQ(int(network.m_progress.size()), c.calls);
        }
        network.ExpectFramedEvents();
        // The default read time-out is 30 s: only the bounds end these at once.
        EXPECT_LT(took, std::chrono::seconds(5));
        if (c.totalTimeout > 0 && c.status != 0) {
            EXPECT_GE(took, std::chrono::milliseconds(c.totalTimeout));
        }
    }
}

// Secure only, every address asked keeps to the rule, redirects included: plain
// http goes to the loopback alone, and no local file stands in for an address.
TEST_F(SNetworkTest, SecureOnlyHoldsEveryHopToTheRule) {
    const std::string port = std::to_string(s_server->GetPort());
    const std::string elsewhere = "http://localhost:" + port + "/data%3Fn%3D10";
    MakeFile("local.bin", Body(10));
    struct CASE {
        std::string address;
        int status;     // secure only
        int statusOpen; // without the rule
        std::string content;
    } cases[] = {
        {Url("/data?n=10"), 0, 0, Body(10)},
        {Url("/redirect?to=/data%3Fn%3D10"), 0, 0, Body(10)},
        {Url("/redirect?to=http://127.0.0.1:" + port + "/data%3Fn%3D10"), 0, 0, Body(10)},
        {Url("/loop?left=3"), 0, 0, "arrived"},
        {Url("/redirect?to=" + elsewhere), 4, 0, Body(10)},
        {Url("/redirect?code=307&to=" + elsewhere), 4, 0, Body(10)},
        {"http://localhost:" + port + "/data?n=10", 4, 0, Body(10)},
        {Path("local.bin"), 4, 0, Body(10)},
    };
    for (const CASE& c : cases) {
        for (bool secureOnly : {true, false}) {
            SCOPED_TRACE(c.address + (secureOnly ? " secure only" : " open"));
            SMem stream;
            RecordingNetwork network;
            network.SetSecureOnly(secureOnly);
            const int status = secureOnly ? c.status : c.statusOpen;
            EXPECT_EQ(network.Fetch(&stream, c.address), status == 0);
            EXPECT_EQ(network.m_status, status);
            EXPECT_EQ(BytesOf(stream), status == 0 ? c.content : std::string());
            network.ExpectFramedEvents();
        }
    }
}

// A stop request ends a download that waits for a silent or trickling server
// within moments, long before any time-out.
TEST_F(SNetworkTest, AStopRequestEndsAWaitingDownload) {
    const std::string header = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    LoopbackServer trickle([&](LoopbackServer& server) {
        if (!server.Send(header + "\r\n")) return;
        while (server.Pause(100) && server.Send("t")) {
        }
    });
    LoopbackServer silent([&](LoopbackServer& server) { server.Pause(10000); });
    constexpr auto kStopAfter = std::chrono::milliseconds(300);
    struct CASE {
        const char* name;
        std::string address;
        int status;
    } cases[] = {
        {"trickling", trickle.Url("/feed"), 5},
        {"silent", silent.Url("/feed"), 4},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SMem stream;
        RecordingNetwork network;
        const auto start = std::chrono::steady_clock::now();
        network.SetStopCheck([&] { return std::chrono::steady_clock::now() - start > kStopAfter; });
        EXPECT_FALSE(network.Fetch(&stream, c.address));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(network.m_status, c.status);
        EXPECT_GE(took, kStopAfter);
        EXPECT_LT(took, std::chrono::seconds(2));
        network.ExpectFramedEvents();
    }
}

TEST_F(SNetworkTest, CertificatesAreVerified) {
    if (s_server->GetSecurePort() == 0) GTEST_SKIP() << "no openssl to make a certificate";
    std::string secure = "://127.0.0.1:" + std::to_string(s_server->GetSecurePort());
    const std::string addresses[] = {
        "https" + secure + "/data?n=10",
        "HTTPS" + secure + "/data?n=10",
        Url("/redirect?to=https" + secure + "/data"),
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        SMem stream;
        RecordingNetwork network;
        EXPECT_FALSE(network.Fetch(&stream, address));
        EXPECT_EQ(network.m_status, SNetwork::kStatusNotFound);
        EXPECT_EQ(network.m_events, "BE");
        EXPECT_EQ(stream.GetSize(), 0);
    }
}

} // namespace
