#include "builder/data/GameDataJoin.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <span>
#include <thread>

#include "builder/ITEM_STREAMS.h"
#include "builder/data/GAME_DATA.h"
#include "core/io/SMem.h"
#include "project/AssetNames.h"

namespace {
constexpr int kSlotSize = 6;
// Streams of no asset kind keep no shared-image slots.
constexpr int kNoKind = -1;
// Below this many graphics bytes a pass joins on the calling thread alone: helpers
// cost more than they save.
constexpr int64_t kParallelJoinBytes = int64_t(8) << 20;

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

// Patches the item's slots against the graphics base and appends its item stream.
void JoinItemStream(GAME_DATA& data, int kind, ITEM_STREAMS& item, int base) {
    const int gameStart = data.game.GetSize();
    uint8_t* bytes = item.item->GetBuffer();
    for (int32_t position : item.item->GetOffsets()) {
        if (position < 0 || position + kSlotSize > item.item->GetSize()) continue;
        const uint32_t relative = ReadU32At(bytes + position);
        const uint16_t tag = ReadU16At(bytes + position + 4);
        if (tag == 0)
            WriteU32At(bytes + position, uint32_t(base) + relative);
        else if (kind == kAssetScene) {
            data.fixups.push_back({tag - 1, gameStart + position, relative});
            const auto number =
                data.sharedNumbers.emplace(tag, uint16_t(data.sharedNumbers.size() + 1));
            bytes[position + 4] = uint8_t(number.first->second);
            bytes[position + 5] = uint8_t(number.first->second >> 8);
        }
    }
    data.game.Write(bytes, item.item->GetSize());
}

// Copies each item's graphics to its base inside the grown graphics buffer, on up
// to helpers threads; the page faults of a large buffer then come in parallel.
void CopyGraphics(uint8_t* graphics, std::span<const ITEM_STREAMS> items,
                  const std::vector<int>& bases, int helpers) {
    std::atomic<size_t> next{0};
    auto copy = [&] {
        for (size_t i = next++; i < items.size(); i = next++)
            if (items[i].graphics->GetSize() > 0)
                std::memcpy(graphics + bases[i], items[i].graphics->GetBuffer(),
                            size_t(items[i].graphics->GetSize()));
    };
    std::vector<std::jthread> threads;
    for (int i = 1; i < helpers; i++)
        threads.emplace_back(copy);
    copy();
}

// Appends the streams in their order; with named, each item's graphics base is kept
// by its name.
bool JoinStreams(GAME_DATA& data, int kind, std::span<ITEM_STREAMS> items, int helpers,
                 bool named) {
    std::vector<int> bases;
    int64_t end = data.graphics.GetSize();
    for (ITEM_STREAMS& item : items) {
        if (end + item.graphics->GetSize() > INT32_MAX) return false;
        bases.push_back(int(end));
        if (named) data.itemBases[item.name] = int(end);
        JoinItemStream(data, kind, item, int(end));
        end += item.graphics->GetSize();
    }
    const int64_t added = end - data.graphics.GetSize();
    if (added == 0) return true;
    data.graphics.SetSize(int(end));
    CopyGraphics(data.graphics.GetBuffer(), items, bases,
                 added < kParallelJoinBytes ? 1 : std::max(1, helpers));
    data.graphics.SeekEnd();
    return true;
}
} // namespace

bool JoinItems(GAME_DATA& data, int kind, std::vector<ITEM_STREAMS>& items, int helpers) {
    return JoinStreams(data, kind, items, helpers, /*named=*/true);
}

bool JoinApart(GAME_DATA& data, ITEM_STREAMS& streams) {
    return JoinStreams(data, kNoKind, std::span<ITEM_STREAMS>(&streams, 1), 1, /*named=*/false);
}

bool MakeScrambleKey(const SMem& randomBytes, SCRAMBLE_KEY& key) {
    if (randomBytes.GetSize() < 2 * kScrambleKeyBytes) return false;
    const uint8_t* drawn = randomBytes.GetBuffer();
    for (int i = 0; i < kScrambleKeyBytes; i++)
        key[size_t(i)] = uint8_t(drawn[2 * i] + drawn[2 * i + 1]);
    return true;
}

void ScrambleFrom(SMem& stream, const SCRAMBLE_KEY& key, int from) {
    uint8_t* bytes = stream.GetBuffer();
    const int size = stream.GetSize();
    int start = std::max(from, 0);
    // Up to the key's next round position alone, then a key's length at a time so
    // that the compiler vectorises the additions.
    for (; start < size && start % kScrambleKeyBytes != 0; start++)
        bytes[start] = uint8_t(bytes[start] + key[size_t(start % kScrambleKeyBytes)]);
    for (; start + kScrambleKeyBytes <= size; start += kScrambleKeyBytes)
        for (int i = 0; i < kScrambleKeyBytes; i++)
            bytes[start + i] = uint8_t(bytes[start + i] + key[size_t(i)]);
    for (int i = 0; start + i < size; i++)
        bytes[start + i] = uint8_t(bytes[start + i] + key[size_t(i)]);
}

void ScrambleGameData(GAME_DATA& data, const SMem& randomBytes) {
    SCRAMBLE_KEY key;
    if (!MakeScrambleKey(randomBytes, key)) return;
    for (SMem* stream : {&data.game, &data.graphics, &data.sounds})
        ScrambleFrom(*stream, key, 0);
}
