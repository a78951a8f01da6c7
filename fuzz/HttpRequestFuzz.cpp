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
#include <unistd.h>

#include "common/FuzzCheck.h"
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
struct _SITE {
    _SITE() {
        char folder[] = "/dev/shm/varnok-http-fuzz-XXXXXX";
        FuzzCheck(mkdtemp(folder) != nullptr, "a folder can be made");
        std::string root = folder;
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
        FuzzCheck(connect(client, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0,
                  "a connection can be made");
        for (int tries = 0; !connection && tries < 1000; tries++) {
            connection = platform::AcceptConnection(listener);
            if (!connection) usleep(1000);
        }
        FuzzCheck(connection != 0, "the connection is accepted");
    }

    // Everything the server has sent since the last call.
    std::string TakeAnswer() {
        std::string answer;
        char buffer[65536];
        ssize_t got;
        while ((got = recv(client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            answer.append(buffer, size_t(got));
        return answer;
    }

    SHttpServer server;
    platform::SocketHandle listener = 0;
    platform::SocketHandle connection = 0;
    int client = -1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > SHttpServer::kMaxRequestSize) return 0;
    static _SITE* site = new _SITE;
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
