#pragma once
#include <cstdint>
#include <random>
#include <string>

// Damaged copies of a valid input for the readers of outside data: each call
// overwrites, flips, inserts or cuts a few bytes. A fixed seed keeps runs equal.
class Mutations {
public:
    explicit Mutations(std::string valid, uint32_t seed = 1234)
        : m_valid(std::move(valid)), m_random(seed) {}

    std::string Next() {
        std::string bytes = m_valid;
        int changes = 1 + Pick(4);
        for (int i = 0; i < changes && !bytes.empty(); i++) {
            size_t at = size_t(Pick(int(bytes.size())));
            switch (Pick(5)) {
            case 0:
                bytes[at] = char(Pick(256));
                break;
            case 1:
                bytes[at] = char(bytes[at] ^ (1 << Pick(8)));
                break;
            case 2:
                bytes[at] = char(Pick(2) ? 0xFF : 0x00);
                break;
            case 3:
                bytes.insert(at, 1, char(Pick(256)));
                break;
            default:
                bytes.resize(at);
            }
        }
        return bytes;
    }

private:
    int Pick(int below) { return int(m_random() % uint32_t(below)); }

    std::string m_valid;
    std::mt19937 m_random;
};
