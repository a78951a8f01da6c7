#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builder/DataReader.h"

// An item as its compiler left it: header and body, with the positions of its
// slots, which point into its own graphics.
struct COMPILED_ITEM {
    std::string name;
    std::string game;
    std::string graphics;
    std::vector<int32_t> slots;
};

// The fixed fields that open the game data.
struct GAME_HEADER {
    std::vector<std::string> texts; // version, package, name, safe name, version, author, copyright
    int savegameKind = 0;
    uint32_t savegame = 0;
    int outdated = 0;
    int live = 0;
    int debug = 0;
    int run = 0;
    std::string startItem;
    uint64_t liveLink = 0;
    std::vector<int> earlyAccess; // year, month, day; or the single 0
};

inline GAME_HEADER ReadGameHeader(DataReader& game) {
    constexpr int kTexts = 7;
    GAME_HEADER header;
    for (int i = 0; i < kTexts; i++)
        header.texts.push_back(game.Text());
    header.savegameKind = game.U8();
    header.savegame = game.U32();
    header.outdated = game.U8();
    header.live = game.U8();
    header.debug = game.U8();
    header.run = game.U8();
    header.startItem = game.Text();
    header.liveLink = game.U64();
    header.earlyAccess.push_back(game.U16());
    if (header.earlyAccess[0] != 0) {
        header.earlyAccess.push_back(game.U8());
        header.earlyAccess.push_back(game.U8());
    }
    return header;
}

namespace itemwalk {
inline uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; i++)
        value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}
inline uint16_t U16At(const std::string& bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}
// The first position where the texts differ, or npos.
inline size_t FirstDifference(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; i++)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? std::string::npos : common;
}
} // namespace itemwalk

// Walks the item section of unscrambled game data from the position given: the
// seven counts, each item in turn, the terminating empty string and the role
// numbers. The game-wide sections before and after the items are not read: the
// section is found by its counts and its first item's header. Every item must be
// its compiled self with each slot moved by one base, where the graphics data holds
// the item's graphics; bases follow the items' order without overlapping. A slot of
// a shared image (a tag n, the owner of shared record n named in sharedOwners) is
// moved by its owner's base instead, and shared numbers are renumbered in the order
// the walk meets them.
inline void ExpectItems(const std::string& game, const std::string& graphics, size_t from,
                        const std::string& counts, const std::vector<COMPILED_ITEM>& items,
                        const std::vector<uint16_t>& roleNumbers,
                        const std::vector<std::string>& sharedOwners = {}) {
    using namespace itemwalk;
    ASSERT_FALSE(items.empty());
    const std::string& first = items[0].game;
    const std::string head = counts + first.substr(0, first.find('\0') + 3);
    size_t at = game.find(head, from);
    ASSERT_NE(at, std::string::npos) << "no item section after the header";
    at += counts.size();
    size_t graphicsEnd = 0;
    std::map<std::string, uint32_t> bases;
    std::map<uint16_t, uint16_t> sharedNumbers;
    for (const COMPILED_ITEM& item : items) {
        SCOPED_TRACE(item.name);
        ASSERT_LE(at + item.game.size(), game.size());
        const std::string written = game.substr(at, item.game.size());
        std::string expected = item.game;
        std::optional<uint32_t> base;
        for (int32_t slot : item.slots) {
            ASSERT_LE(size_t(slot) + 6, expected.size());
            const uint32_t relative = U32At(expected, size_t(slot));
            const uint32_t absolute = U32At(written, size_t(slot));
            const uint16_t tag = U16At(expected, size_t(slot) + 4);
            ASSERT_GE(absolute, relative) << "slot " << slot;
            if (tag == 0) {
                EXPECT_EQ(U16At(written, size_t(slot) + 4), 0);
                if (!base) base = absolute - relative;
                EXPECT_EQ(absolute - relative, *base) << "slot " << slot << " moved apart";
            } else {
                ASSERT_LE(tag, sharedOwners.size()) << "slot " << slot;
                const auto owner = bases.find(sharedOwners[tag - 1]);
                ASSERT_NE(owner, bases.end()) << sharedOwners[tag - 1] << " comes later";
                EXPECT_EQ(absolute - relative, owner->second) << "slot " << slot;
                const auto number = sharedNumbers.emplace(tag, sharedNumbers.size() + 1);
                EXPECT_EQ(U16At(written, size_t(slot) + 4), number.first->second);
            }
            std::memcpy(&expected[size_t(slot)], &written[size_t(slot)], 6);
        }
        EXPECT_EQ(FirstDifference(written, expected), std::string::npos);
        if (base) {
            EXPECT_GE(*base, graphicsEnd) << "graphics overlap the item before";
            ASSERT_LE(*base + item.graphics.size(), graphics.size());
            EXPECT_EQ(FirstDifference(graphics.substr(*base, item.graphics.size()), item.graphics),
                      std::string::npos);
            graphicsEnd = *base + item.graphics.size();
            bases[item.name] = *base;
        }
        at += item.game.size();
    }
    ASSERT_LT(at, game.size());
    EXPECT_EQ(game[at], '\0') << "no end of the items";
    at++;
    for (uint16_t number : roleNumbers) {
        ASSERT_LE(at + 2, game.size());
        EXPECT_EQ(U16At(game, at), number);
        at += 2;
    }
}
