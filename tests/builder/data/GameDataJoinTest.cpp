#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "builder/ITEM_STREAMS.h"
#include "builder/ItemFields.h"
#include "builder/data/GAME_DATA.h"
#include "builder/data/GameDataJoin.h"
#include "common/MemText.h"
#include "core/io/SMem.h"
#include "project/AssetNames.h"

namespace {
constexpr int kKeyBytes = 128;
constexpr int kRandomBytes = 256;
constexpr uint32_t kSlotRelative = 10;
// Graphics already in the stream before the pass, as the game font's pages are.
constexpr int kGraphicsBefore = 5;

// Items of the given graphics sizes, each with a header byte and one slot at
// kSlotRelative into its graphics; the bytes differ between items and positions.
std::vector<ITEM_STREAMS> MakeItems(const std::vector<int>& graphicsSizes) {
    std::vector<ITEM_STREAMS> items;
    for (size_t i = 0; i < graphicsSizes.size(); i++) {
        ITEM_STREAMS& item = items.emplace_back();
        item.name.Format("O_%03d", int(i));
        item.item = std::make_unique<SMem>();
        item.graphics = std::make_unique<SMem>();
        item.item->WriteU8(uint8_t(i));
        WriteGraphicsSlot(*item.item, kSlotRelative, 0);
        std::string graphics(size_t(graphicsSizes[i]), '\0');
        for (size_t b = 0; b < graphics.size(); b++)
            graphics[b] = char(b * 131 + i * 7 + b / 251);
        item.graphics->Write(graphics.data(), int(graphics.size()));
    }
    return items;
}

std::unique_ptr<GAME_DATA> JoinOn(const std::vector<int>& graphicsSizes, int helpers) {
    auto data = std::make_unique<GAME_DATA>();
    for (int b = 0; b < kGraphicsBefore; b++)
        data->graphics.WriteU8(uint8_t(0xA0 + b));
    std::vector<ITEM_STREAMS> items = MakeItems(graphicsSizes);
    EXPECT_TRUE(JoinItems(*data, kAssetObject, items, helpers));
    return data;
}
} // namespace

// A pass large enough to be copied by helpers lays out every item's graphics at the
// base its slot was patched with, as the calling thread alone does.
TEST(GameDataJoin, HelpersJoinAsOneThreadDoes) {
    constexpr int kLarge = 700 * 1024;
    const std::vector<int> sizes = {kLarge, 0,      3,      kLarge, kLarge + 1, 0,      kLarge, 17,
                                    kLarge, kLarge, kLarge, kLarge, kLarge,     kLarge, 1};
    const std::unique_ptr<GAME_DATA> aloneData = JoinOn(sizes, 1);
    const std::unique_ptr<GAME_DATA> helpedData = JoinOn(sizes, 4);
    const GAME_DATA& alone = *aloneData;
    const GAME_DATA& helped = *helpedData;
    ASSERT_EQ(BytesOf(helped.game), BytesOf(alone.game));
    ASSERT_EQ(BytesOf(helped.graphics), BytesOf(alone.graphics));
    EXPECT_EQ(helped.itemBases.size(), sizes.size());

    const std::vector<ITEM_STREAMS> expected = MakeItems(sizes);
    const std::string graphics = BytesOf(helped.graphics);
    const std::string game = BytesOf(helped.game);
    EXPECT_EQ(graphics.substr(0, kGraphicsBefore), "\xA0\xA1\xA2\xA3\xA4");
    int base = kGraphicsBefore;
    size_t gamePosition = 0;
    for (const ITEM_STREAMS& item : expected) {
        SCOPED_TRACE(item.name.GetText());
        EXPECT_EQ(helped.itemBases.at(item.name), base);
        EXPECT_EQ(graphics.substr(size_t(base), size_t(item.graphics->GetSize())),
                  BytesOf(*item.graphics));
        const uint32_t slot = uint8_t(game[gamePosition + 1]) |
                              uint32_t(uint8_t(game[gamePosition + 2])) << 8 |
                              uint32_t(uint8_t(game[gamePosition + 3])) << 16 |
                              uint32_t(uint8_t(game[gamePosition + 4])) << 24;
        EXPECT_EQ(slot, uint32_t(base) + kSlotRelative);
        base += item.graphics->GetSize();
        gamePosition += size_t(item.item->GetSize());
    }
    EXPECT_EQ(size_t(base), graphics.size());
    EXPECT_EQ(gamePosition, game.size());
}

// Every byte gets the key byte of its position, the last bytes of a stream whose
// size is not a multiple of the key's length included.
TEST(GameDataJoin, ScrambleAddsTheKeyToEveryByte) {
    SMem randomBytes;
    for (int b = 0; b < kRandomBytes; b++)
        randomBytes.WriteU8(uint8_t(b * 37 + 11));
    for (int size : {0, 1, 127, 128, 129, 300}) {
        SCOPED_TRACE(size);
        GAME_DATA data;
        for (int b = 0; b < size; b++) {
            data.game.WriteU8(uint8_t(b));
            data.graphics.WriteU8(uint8_t(255 - b));
        }
        data.sounds.WriteU8(1);
        ScrambleGameData(data, randomBytes);
        ASSERT_EQ(data.game.GetSize(), size);
        for (int b = 0; b < size; b++) {
            const int k = b % kKeyBytes;
            const uint8_t key = uint8_t((2 * k * 37 + 11) + ((2 * k + 1) * 37 + 11));
            ASSERT_EQ(data.game.GetBuffer()[b], uint8_t(b + key)) << b;
            ASSERT_EQ(data.graphics.GetBuffer()[b], uint8_t(255 - b + key)) << b;
        }
        EXPECT_EQ(data.sounds.GetBuffer()[0], uint8_t(1 + 11 + 48));
    }
}

// A stream scrambled in parts as it grows gets the key byte of each position, as
// when it is scrambled at once.
TEST(GameDataJoin, ScramblingInPartsAddsTheKeyOfEachPosition) {
    SMem randomBytes;
    for (int b = 0; b < kRandomBytes; b++)
        randomBytes.WriteU8(uint8_t(b * 37 + 11));
    SCRAMBLE_KEY key;
    ASSERT_TRUE(MakeScrambleKey(randomBytes, key));
    struct CASE {
        int size;
        // Where the first part ends.
        int part;
    } cases[] = {{300, 1}, {300, 127}, {300, 128}, {300, 200}, {129, 128}, {129, 129}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, a part ending at " << c.part);
        SMem stream;
        for (int b = 0; b < c.part; b++)
            stream.WriteU8(uint8_t(255 - b));
        ScrambleFrom(stream, key, 0);
        for (int b = c.part; b < c.size; b++)
            stream.WriteU8(uint8_t(255 - b));
        ScrambleFrom(stream, key, c.part);
        ASSERT_EQ(stream.GetSize(), c.size);
        for (int b = 0; b < c.size; b++) {
            const int k = b % kKeyBytes;
            const uint8_t expected = uint8_t((2 * k * 37 + 11) + ((2 * k + 1) * 37 + 11));
            ASSERT_EQ(stream.GetBuffer()[b], uint8_t(255 - b + expected)) << b;
        }
    }
}

TEST(GameDataJoin, TooFewRandomBytesMakeNoKey) {
    SMem randomBytes;
    for (int b = 0; b < kRandomBytes - 1; b++)
        randomBytes.WriteU8(uint8_t(b));
    SCRAMBLE_KEY key;
    EXPECT_FALSE(MakeScrambleKey(randomBytes, key));
}

// Streams written apart and joined after other graphics read as the same records
// written in place: each slot points at its graphics, wherever they land; a shared
// tag is left as it is, and no item base is kept for them.
TEST(GameDataJoin, StreamsWrittenApartJoinAsWrittenInPlace) {
    constexpr uint16_t kSharedTag = 3;
    for (int before : {0, kGraphicsBefore, 70000}) {
        SCOPED_TRACE(before);
        auto write = [](SStream& game, SStream& graphics) {
            game.WriteU8(0x11);
            for (int record = 0; record < 3; record++) {
                WriteGraphicsSlot(game, uint32_t(graphics.Tell()), 0);
                for (int b = 0; b <= record; b++)
                    graphics.WriteU8(uint8_t(0x40 + 16 * record + b));
            }
            WriteGraphicsSlot(game, kSlotRelative, kSharedTag);
            game.WriteU8(0x22);
        };
        GAME_DATA inPlace;
        GAME_DATA joined;
        for (GAME_DATA* data : {&inPlace, &joined}) {
            data->game.WriteU8(0x99);
            for (int b = 0; b < before; b++)
                data->graphics.WriteU8(uint8_t(b * 7));
        }
        write(inPlace.game, inPlace.graphics);
        ITEM_STREAMS apart{SString(), std::make_unique<SMem>(), std::make_unique<SMem>()};
        write(*apart.item, *apart.graphics);
        ASSERT_TRUE(JoinApart(joined, apart));
        EXPECT_EQ(BytesOf(joined.game), BytesOf(inPlace.game));
        EXPECT_EQ(BytesOf(joined.graphics), BytesOf(inPlace.graphics));
        EXPECT_TRUE(joined.itemBases.empty());
        EXPECT_TRUE(joined.fixups.empty());
    }
}
