// A text-AI plug-in for the tests of the shell's client. It appends each call to the
// file named by VARNOK_TEST_AI_LOG ("init", "model <text>", "key <text>", "gpt
// <instruction bytes in hex> <text bytes in hex>") and answers as VARNOK_TEST_AI_REPLY
// says: "echo" (the default: "<instruction>|<text>"), "refuse" (false), "badutf8"
// (bytes that are no UTF-8), "full" (the whole buffer without a zero) or any other
// text, which it answers as it is. Built with VARNOK_TEST_AI_PARTIAL it lacks ai_gpt.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kReplySize = 100000;

void Log(const std::string& line) {
    const char* path = std::getenv("VARNOK_TEST_AI_LOG");
    if (!path) return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

[[maybe_unused]] std::string Hex(const char* text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        hex += digits[*p >> 4];
        hex += digits[*p & 15];
    }
    return hex.empty() ? "-" : hex;
}

} // namespace

extern "C" {

int ai_init() {
    Log("init");
    return 1;
}

int ai_set_model(const char* model) {
    Log(std::string("model ") + model);
    return 1;
}

int ai_set_key(const char* key) {
    Log(std::string("key ") + key);
    return 1;
}

#ifndef VARNOK_TEST_AI_PARTIAL
bool ai_gpt(char* reply, const char* instruction, const char* text) {
    Log("gpt " + Hex(instruction) + " " + Hex(text));
    const char* mode = std::getenv("VARNOK_TEST_AI_REPLY");
    const std::string answer = mode ? mode : "echo";
    if (answer == "refuse") return false;
    if (answer == "full") {
        std::memset(reply, 'a', kReplySize);
    } else if (answer == "badutf8") {
        std::strcpy(reply, "x\xC3\xC3\xFF\xA9y\xE2\x82");
    } else if (answer == "echo") {
        std::snprintf(reply, kReplySize, "%s|%s", instruction, text);
    } else {
        std::snprintf(reply, kReplySize, "%s", answer.c_str());
    }
    return true;
}
#endif
}
