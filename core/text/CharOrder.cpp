#include "core/text/CharOrder.h"

namespace {

constexpr std::array<unsigned char, 256> BuildCharOrder() {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; i++)
        table[i] = static_cast<unsigned char>(i);
    struct Range {
        int first, last, rank;
    };
    constexpr Range moved[] = {
        {':', '@', 48}, {'[', '`', 55}, {'{', '~', 61},
        {'0', '9', 65}, {'A', 'Z', 75}, {'a', 'z', 101},
    };
    for (const Range& range : moved)
        for (int c = range.first; c <= range.last; c++)
            table[c] = static_cast<unsigned char>(range.rank + c - range.first);
    return table;
}

constexpr std::array<unsigned char, 256> BuildCharOrderNoCase() {
    std::array<unsigned char, 256> table = BuildCharOrder();
    for (int c = 'a'; c <= 'z'; c++)
        table[c] = table[c - 'a' + 'A'];
    return table;
}

} // namespace

extern constexpr std::array<unsigned char, 256> CharOrder = BuildCharOrder();
extern constexpr std::array<unsigned char, 256> CharOrderNoCase = BuildCharOrderNoCase();
