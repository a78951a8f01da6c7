/*
 * Times JoinItems followed by ScrambleGameData against appending the same streams to two vectors
 * and adding a repeating key. Both sides read one set of items, made by the first call of GetItems
 * outside the timed loops, and leave it unchanged by working on joined copies. Each iteration
 * starts from empty outputs, so growing and freeing them counts on both sides.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "RatioReporter.h"
#include "builder/ITEM_STREAMS.h"
#include "builder/ItemFields.h"
#include "builder/data/GAME_DATA.h"
#include "builder/data/GameDataJoin.h"
#include "core/io/SMem.h"
#include "project/AssetNames.h"

// The game data writer's join of the compiled items, with the patching of their
// graphics slots, and the scrambling of the joined data, against one copy of the
// same bytes and a plain loop that adds the key.
namespace {

constexpr int kItems = 500;
constexpr int kGameBytes = 32 * 1024;
constexpr int kGraphicsBytes = 96 * 1024;
constexpr int kSlotsPerItem = 100;
constexpr int kRandomBytes = 256;
constexpr int kKeyBytes = 128;

// 500 items of 128 KB, 64 MB in all, each game stream holding slots into its graphics.
struct ITEMS {
    ITEMS() {
        std::mt19937 random(11);
        for (int i = 0; i < kItems; i++) {
            ITEM_STREAMS item;
            item.name.Format("O_ITEM%03d", i);
            item.item = std::make_unique<SMem>();
            item.graphics = std::make_unique<SMem>();
            // The division rounds down: 32768 / 100 is 327, so a game stream holds about 32,700
            // bytes and not the full 32 KB. The filler counts from 6 to leave room for the slot
            // within each stride.
            const int stride = kGameBytes / kSlotsPerItem;
            for (int slot = 0; slot < kSlotsPerItem; slot++) {
                // The offset is drawn below the size of this item's own graphics, so it points
                // inside that stream before the join moves it.
                WriteGraphicsSlot(*item.item, uint32_t(random() % kGraphicsBytes), 0);
                for (int filler = 6; filler < stride; filler++)
                    item.item->WriteU8(uint8_t(random()));
            }
            for (int b = 0; b < kGraphicsBytes; b++)
                item.graphics->WriteU8(uint8_t(random()));
            streams.push_back(std::move(item));
        }
        for (int b = 0; b < kRandomBytes; b++)
            randomBytes.WriteU8(uint8_t(random()));
    }
    std::vector<ITEM_STREAMS> streams;
    SMem randomBytes;
};

ITEMS& GetItems() {
    static ITEMS items;
    return items;
}

void OursJoinAndScramble(benchmark::State& state) {
    ITEMS& items = GetItems();
    for (auto _ : state) {
        GAME_DATA data;
        JoinItems(data, kAssetObject, items.streams, /*helpers=*/1);
        ScrambleGameData(data, items.randomBytes);
        benchmark::DoNotOptimize(data.game.GetBuffer());
        benchmark::DoNotOptimize(data.graphics.GetBuffer());
    }
    SetBatch(state, 1);
}

void PlainCopyAndAdd(benchmark::State& state) {
    ITEMS& items = GetItems();
    const uint8_t* drawn = items.randomBytes.GetBuffer();
    uint8_t key[kKeyBytes];
    // Each key byte is the sum of two random bytes modulo 256: 200 and 100 give 300, stored as 44.
    // The last one, at 127, reads bytes 254 and 255, so the 256 random bytes are used up exactly.
    for (int i = 0; i < kKeyBytes; i++)
        key[i] = uint8_t(drawn[2 * i] + drawn[2 * i + 1]);
    for (auto _ : state) {
        std::vector<uint8_t> game;
        std::vector<uint8_t> graphics;
        for (const ITEM_STREAMS& item : items.streams) {
            const uint8_t* bytes = item.item->GetBuffer();
            game.insert(game.end(), bytes, bytes + item.item->GetSize());
            const uint8_t* pictures = item.graphics->GetBuffer();
            graphics.insert(graphics.end(), pictures, pictures + item.graphics->GetSize());
        }
        // The key starts again at its first byte for each stream and repeats every 128 bytes, so
        // byte 130 takes key[2]. Sums wrap at 256.
        for (std::vector<uint8_t>* stream : {&game, &graphics})
            for (size_t i = 0; i < stream->size(); i++)
                (*stream)[i] = uint8_t((*stream)[i] + key[i % kKeyBytes]);
        benchmark::DoNotOptimize(game.data());
        benchmark::DoNotOptimize(graphics.data());
    }
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair("game data join and scramble, 64 MB", 1.5, OursJoinAndScramble, PlainCopyAndAdd);
    return true;
}();

} // namespace
