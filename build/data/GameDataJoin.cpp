/*
 * Appends compiled items to the game data and later scrambles the finished streams. JoinItem turns
 * item-relative graphics positions into absolute ones, using the stream sizes before the append as
 * bases, and records scene slots whose shared image has no known base yet. ScrambleGameData must
 * come after those fixups are written, since it changes every byte they would touch.
 */
#include "build/data/GameDataJoin.h"

#include <cstdint>

#include "build/ITEM_STREAMS.h"
#include "build/data/GAME_DATA.h"
#include "core/io/SMem.h"
#include "project/AssetNames.h"

namespace {
constexpr int kSlotSize = 6;
// The key is the sums of the random bytes taken in pairs.
constexpr int kKeyBytes = 128;

// Assembled byte by byte, low byte first, so slots may lie at unaligned positions and the host's
// byte order does not matter.
uint32_t ReadU32At(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

void WriteU32At(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; i++)
        bytes[i] = uint8_t(value >> (8 * i));
}

uint16_t ReadU16At(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}
} // namespace

void JoinItem(GAME_DATA& data, int kind, ITEM_STREAMS& item) {
    const int base = data.graphics.GetSize();
    data.itemBases[item.name] = base;
    const int gameStart = data.game.GetSize();
    uint8_t* bytes = item.item->GetBuffer();
    for (int32_t position : item.item->GetOffsets()) {
        if (position < 0 || position + kSlotSize > item.item->GetSize()) continue;
        const uint32_t relative = ReadU32At(bytes + position);
        const uint16_t tag = ReadU16At(bytes + position + 4);
        // Tag 0 marks the item's own graphics: with a base of 1000, a relative position of 20
        // becomes 1020.
        if (tag == 0)
            WriteU32At(bytes + position, uint32_t(base) + relative);
        else if (kind == kAssetScene) {
            // The position is kept relative to the whole game stream, because the item's own
            // buffer is not what gets patched later.
            data.fixups.push_back({tag - 1, gameStart + position, relative});
            // Tags are renumbered from 1 in the order they are first met, and emplace leaves a
            // known tag's number alone: tags 7, 3, 7 give 1, 2, 1.
            const auto number =
                data.sharedNumbers.emplace(tag, uint16_t(data.sharedNumbers.size() + 1));
            bytes[position + 4] = uint8_t(number.first->second);
            bytes[position + 5] = uint8_t(number.first->second >> 8);
        }
    }
    data.game.Write(bytes, item.item->GetSize());
    data.graphics.Write(item.graphics->GetBuffer(), item.graphics->GetSize());
}

void ScrambleGameData(GAME_DATA& data, const SMem& randomBytes) {
    if (randomBytes.GetSize() < 2 * kKeyBytes) return;
    const uint8_t* drawn = randomBytes.GetBuffer();
    uint8_t key[kKeyBytes];
    // The sum wraps at 256, so 200 and 100 give 44.
    for (int i = 0; i < kKeyBytes; i++)
        key[i] = uint8_t(drawn[2 * i] + drawn[2 * i + 1]);
    // The stream's own scramble, over the whole buffer at once.
    for (SMem* stream : {&data.game, &data.graphics, &data.sounds}) {
        uint8_t* bytes = stream->GetBuffer();
        const int size = stream->GetSize();
        for (int i = 0; i < size; i++)
            bytes[i] = uint8_t(bytes[i] + key[i % kKeyBytes]);
    }
}
