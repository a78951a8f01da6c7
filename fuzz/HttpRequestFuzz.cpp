// The file server's answer to any request text, over a real connection: whatever
// the request says, no byte of a file outside the served folder goes out.

#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "FuzzCheck.h"
#include "FuzzOutside.h"
#include "FuzzCoreRecords.h"
#include "core/net/SHttpServer.h"
#include "platform/FileSystem.h"
#include "platform/Socket.h"

namespace {

constexpr const char* kSecret = "SECRET-BYTES-4711";

void MakeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A served folder with a few files and links beside a secret file, a server of
// it, and a connection whose server end takes the answers.
struct SITE {
    SITE() {
        const std::string root = MakeFuzzFolder("http");
        mkdir((root + "/site").c_str(), 0700);
        mkdir((root + "/site/sub").c_str(), 0700);
        mkdir((root + "/other").c_str(), 0700);
        MakeFile(root + "/site/index.html", "<html>hi</html>");
        MakeFile(root + "/site/a.txt", "hello");
        MakeFile(root + "/site/app.wasm.gz", "WG");
        MakeFile(root + "/site/sub/b.json", "[1]");
        MakeFile(root + "/secret.txt", kSecret);
        MakeFile(root + "/other/a.txt", kSecret);
        symlink(root.c_str(), (root + "/site/out").c_str());
        symlink((root + "/secret.txt").c_str(), (root + "/site/secret-link.txt").c_str());
        FuzzCheck(server.Start((platform::ToInternalPath(root.c_str()) + "\\site\\").c_str(), 0),
                  "the server starts");

        int port = 0;
        listener = platform::OpenListeningSocket("127.0.0.1", 0, 1, &port);
        client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(uint16_t(port));
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval patience{10, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        FuzzCheck(connect(client, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0,
                  "a connection can be made");
        for (int tries = 0; !connection && tries < 1000; tries++) {
            connection = platform::AcceptConnection(listener);
            if (!connection) usleep(1000);
        }
        FuzzCheck(connection != 0, "the connection is accepted");
    }

    // Everything the server sent for the last request: a mark sent after it
    // tells where it ends, as bytes on a busy machine may arrive late.
    std::string TakeAnswer() {
        std::string mark = "\x01end of answer " + std::to_string(++answers) + "\x01";
        platform::SendAll(connection, mark.data(), int(mark.size()), 5000);
        std::string answer;
        char buffer[65536];
        ssize_t got;
        while (answer.find(mark) == std::string::npos &&
               (got = recv(client, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, size_t(got));
        size_t end = answer.find(mark);
        FuzzCheck(end != std::string::npos && end + mark.size() == answer.size(),
                  "the answer arrives whole");
        answer.resize(end);
        return answer;
    }

    SHttpServer server;
    platform::SocketHandle listener = 0;
    platform::SocketHandle connection = 0;
    int client = -1;
    int answers = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > SHttpServer::kMaxRequestSize) return 0;
    static SITE* site = new SITE;
    SString request;
    request.SetN(reinterpret_cast<const char*>(data), int(size));
    site->server.HandleRequest(site->connection, request);
    std::string answer = site->TakeAnswer();
    // The answer repeats the request's version text, which may hold anything.
    bool asked =
        std::string(reinterpret_cast<const char*>(data), size).find(kSecret) != std::string::npos;
    FuzzCheck(asked || answer.find(kSecret) == std::string::npos,
              "nothing outside the folder is served");
    return 0;
}
