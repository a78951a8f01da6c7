// Sends the X server of DISPLAY a flood of a device's input at once, as one client
// that fakes a hand on the pointer: for the screen tests of a program far behind.
// Usage: FloodXInput moves <count> <x> <y> <width> <height>
//        FloodXInput wheel <count> down|up
// The moves go row by row through the rectangle at x y of that size.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "common/XRequests.h"

namespace {

// The number the text holds; -1 for none.
int ReadCount(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *text && *end == '\0' && value >= 0 ? int(value) : -1;
}

int Usage() {
    std::fprintf(stderr, "usage: FloodXInput moves <count> <x> <y> <width> <height>\n"
                         "       FloodXInput wheel <count> down|up\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool sent = false;
    if (argc == 7 && std::strcmp(argv[1], "moves") == 0) {
        int numbers[5];
        for (int i = 0; i < 5; i++)
            if ((numbers[i] = ReadCount(argv[i + 2])) < 0) return Usage();
        const auto [count, x, y, width, height] = numbers;
        if (width == 0 || height == 0) return Usage();
        std::vector<std::pair<int, int>> points;
        for (int move = 0; move < count; move++)
            points.emplace_back(x + move % width, y + move / width % height);
        sent = MovePointerThrough(points);
    } else if (argc == 4 && std::strcmp(argv[1], "wheel") == 0 && ReadCount(argv[2]) >= 0 &&
               (std::strcmp(argv[3], "down") == 0 || std::strcmp(argv[3], "up") == 0)) {
        sent = TurnWheel(ReadCount(argv[2]), std::strcmp(argv[3], "down") == 0);
    } else {
        return Usage();
    }
    if (!sent) {
        std::fprintf(stderr, "FloodXInput: no X server at DISPLAY; start one first\n");
        return 1;
    }
    return 0;
}
