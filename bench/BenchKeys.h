#pragma once
#include <random>
#include <string>
#include <vector>

// Distinct member-like names, 7 to 20 bytes: lowercase letters and a number,
// repeatable from the seed.
inline std::vector<std::string> MakeKeys(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> keys;
    for (int i = 0; i < count; i++) {
        std::string key(6 + random() % 10, ' ');
        for (char& c : key)
            c = char('a' + random() % 26);
        keys.push_back(key + std::to_string(i));
    }
    return keys;
}
