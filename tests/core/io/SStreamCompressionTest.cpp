/*
 * Checks that a stream's zlib packing and its scrambling pass are exact to the byte, in memory and
 * on disk. The packing tests send data through Compress and back through Uncompress, comparing
 * content, return value and position, and expect refused input to leave the target as it was. The
 * scrambling tests add a repeating key to the data in place and follow the pass through callbacks
 * that log to one shared vector. That vector has to be empty when a pass starts, since one
 * callback decides by its length.
 */
#include "core/io/SStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

#include "common/DeflatedZeros.h"
#include "common/MemBytes.h"
#include "common/Mutations.h"
#include "common/TempTree.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"

namespace {

Bytes RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

Bytes Compressed(const Bytes& bytes) {
    SMem source, packed;
    Fill(source, bytes);
    source.Compress(&packed);
    return ContentOf(packed);
}

TEST(SStreamCompress, RoundTripsAndWritesTheZlibForm) {
    const Bytes cases[] = {
        Bytes{'x'},
        Bytes(5000, 'a'),
        RandomBytes(100000, 1),
        Bytes{'a', 'b', 'a', 'b', 'a', 'b', 'c', 0, 0, 0},
    };
    for (const Bytes& original : cases) {
        SCOPED_TRACE(original.size());
        SMem source, packed, unpacked;
        Fill(source, original);
        int written = source.Compress(&packed);
        ASSERT_GT(written, 0);
        EXPECT_EQ(written, packed.GetSize());
        EXPECT_EQ(source.Tell(), source.GetSize());

        Bytes form = ContentOf(packed);
        EXPECT_EQ(form[0] & 0x0F, 8); // deflate
        // The two header bytes, read as a big-endian number, must be a multiple of 31: 0x78 0x9C
        // gives 30876 = 31 * 996.
        EXPECT_EQ((form[0] * 256 + form[1]) % 31, 0);
        // The inner call returns 1, the value Adler-32 starts from. For the single byte 'x' (120)
        // both halves become 121, so the trailer is 00 79 00 79, most significant byte first.
        uLong adler = adler32(adler32(0, nullptr, 0), original.data(), uInt(original.size()));
        Bytes trailer(form.end() - 4, form.end());
        EXPECT_EQ(trailer, (Bytes{uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8),
                                  uint8_t(adler)}));

        packed.Seek(packed.GetSize()); // read from 0 whatever the position
        EXPECT_EQ(packed.Uncompress(&unpacked), int(original.size()));
        EXPECT_EQ(ContentOf(unpacked), original);
    }
}

TEST(SStreamCompress, WritesAtTheTargetsPositionWithoutRewinding) {
    SMem source, target;
    Fill(source, Bytes(300, 'q'));
    Fill(target, Bytes{1, 2, 3, 4});
    target.Seek(2);
    int written = source.Compress(&target);
    ASSERT_GT(written, 0);
    // Output starts at index 2, so byte 0 keeps its value and the header's 0x78 replaces the 3.
    EXPECT_EQ(target.Tell(), 2 + written);
    EXPECT_EQ(target.GetBuffer()[0], 1);
    EXPECT_EQ(target.GetBuffer()[2], 0x78);
}

TEST(SStreamCompress, NothingToCompressGivesZero) {
    SMem empty, target;
    Fill(empty, Bytes{});
    SMem some;
    Fill(some, Bytes{1});
    // zlib has a form for empty data, yet Compress gives 0 here and leaves no bytes in the target.
    EXPECT_EQ(empty.Compress(&target), 0);
    EXPECT_EQ(some.Compress(nullptr), 0);
    EXPECT_FALSE(target.IsOpen() && target.GetSize() > 0);
}

// 4 MB of one byte packs to a few KB: far beyond any fixed expansion ratio.
TEST(SStreamUncompress, UnpacksDataOfAnyExpansion) {
    const Bytes original(4 << 20, 'z');
    SMem packed, unpacked;
    Fill(packed, Compressed(original));
    ASSERT_LT(packed.GetSize() * 1000, int(original.size()));
    EXPECT_EQ(packed.Uncompress(&unpacked), int(original.size()));
    EXPECT_EQ(ContentOf(unpacked), original);
}

// A small stream can claim to unpack to far more than the memory there is: past
// the limit, the caller's or the default one, nothing is unpacked.
TEST(SStreamUncompress, StopsAtTheLimit) {
    SMem packed;
    Fill(packed, DeflatedZeros(uint64_t(SStream::kDefaultUnpackLimit) + 1, MAX_WBITS));
    SMem target;
    target.WriteData("head", 4);
    EXPECT_EQ(packed.Uncompress(&target), 0);
    EXPECT_EQ(ContentOf(target), (Bytes{'h', 'e', 'a', 'd'}));

    Fill(packed, DeflatedZeros(1000, MAX_WBITS));
    for (int limit : {999, 1000, 2000}) {
        SCOPED_TRACE(limit);
        SMem unpacked;
        // The limit is inclusive and never truncates: 1000 lets all 1000 bytes through, while 999
        // gives 0 and an empty target. Packed needs no rewind between rounds, as Uncompress reads
        // from 0.
        EXPECT_EQ(packed.Uncompress(&unpacked, limit), limit >= 1000 ? 1000 : 0);
        EXPECT_EQ(unpacked.GetSize(), limit >= 1000 ? 1000 : 0);
    }
}

TEST(SStreamUncompress, RefusesDamagedOrShortInputAndWritesNothing) {
    const Bytes good = Compressed(RandomBytes(2000, 2));
    Bytes badChecksum = good;
    // The last byte belongs to the checksum, so the data itself still unpacks in full and only the
    // final comparison can refuse it. Nothing may remain in the target from before that point.
    badChecksum.back() ^= 1;
    Bytes badData = good;
    badData[good.size() / 2] ^= 0x55;
    Bytes badHeader = good;
    badHeader[1] ^= 1;
    // The altered header differs by 1 from a multiple of 31. The cut stream loses the 4-byte
    // checksum and one byte of deflate data. Raw deflate keeps its data intact but has neither
    // header nor checksum.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"altered Adler-32", badChecksum},
        {"altered data", badData},
        {"altered header", badHeader},
        {"cut short", Bytes(good.begin(), good.end() - 5)},
        {"shorter than any zlib stream", Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x01}},
        {"raw deflate", Bytes(good.begin() + 2, good.end() - 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SMem packed, target;
        Fill(packed, c.bytes);
        Fill(target, Bytes{9, 9});
        target.Seek(1);
        EXPECT_EQ(packed.Uncompress(&target), 0);
        EXPECT_EQ(ContentOf(target), (Bytes{9, 9}));
        EXPECT_EQ(target.Tell(), 1);
    }
}

TEST(SStreamUncompress, EmptyDataAndNullTargetGiveZero) {
    SMem packed, target;
    Fill(packed, Compressed(Bytes{'a'}));
    EXPECT_EQ(packed.Uncompress(nullptr), 0);
    SMem empty;
    Fill(empty, Bytes{});
    EXPECT_EQ(empty.Uncompress(&target), 0);
    // The zlib form of zero bytes is valid but unpacks to nothing.
    SMem emptyForm;
    Fill(emptyForm, Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    // The result is the same 0 as for a refusal, so a caller can't tell the two apart by it.
    EXPECT_EQ(emptyForm.Uncompress(&target), 0);
}

// Progress calls, recorded by the callbacks below.
std::vector<int> ProgressCalls;

bool RecordProgress(int perMille, int second) {
    EXPECT_EQ(second, 0);
    ProgressCalls.push_back(perMille);
    return true;
}

bool StopAtOnce(int perMille, int) {
    ProgressCalls.push_back(perMille);
    return false;
}

// The shared vector doubles as the call counter: it holds one entry after the first call, which
// gives true, and two after the second, which gives false.
bool StopAtSecondChunk(int perMille, int) {
    ProgressCalls.push_back(perMille);
    return ProgressCalls.size() < 2;
}

class SStreamScrambleTest : public testing::Test {
protected:
    void SetUp() override { ProgressCalls.clear(); }
};

TEST_F(SStreamScrambleTest, KeyIndexWrapsAfterTheKeysLastByte) {
    SMem data, key;
    Fill(data, Bytes{0, 0, 0});
    Fill(key, Bytes{5, 250});
    EXPECT_TRUE(data.Scramble(&key));
    // Zeros as data make the result show which key bytes were used: indexes 0, 1, then 0 again.
    // The key's own position ends at 2 and doesn't follow the wrapped index.
    EXPECT_EQ(ContentOf(data), (Bytes{5, 250, 5}));
    EXPECT_EQ(key.Tell(), 2);
}

TEST_F(SStreamScrambleTest, AddsModulo256FromThePositionAcrossChunks) {
    const Bytes original = RandomBytes(2500, 3);
    const Bytes keyBytes{1, 2, 200};
    SMem data, key;
    Fill(data, original);
    Fill(key, keyBytes);
    key.Seek(2); // the key is read from 0
    data.Seek(10);
    data.SetProgressCallback(RecordProgress);
    EXPECT_TRUE(data.Scramble(&key));

    Bytes expected = original;
    // The key index counts from the start position, so byte 10 takes key byte 0. It must also
    // carry over chunk borders: 1000 isn't a multiple of 3, so byte 1010 takes index 1, not 0.
    for (size_t i = 10; i < expected.size(); i++)
        expected[i] = uint8_t(expected[i] + keyBytes[(i - 10) % 3]);
    EXPECT_EQ(ContentOf(data), expected);
    EXPECT_EQ(data.Tell(), 2500);
    // Chunks start at 10, 1010 and 2010 of 2490 bytes to do.
    EXPECT_EQ(ProgressCalls, (std::vector<int>{0, 401, 803}));
}

TEST_F(SStreamScrambleTest, EmptyKeyChangesNothingButRuns) {
    const Bytes original = RandomBytes(1500, 4);
    SMem data, key;
    Fill(data, original);
    Fill(key, Bytes{});
    data.SetProgressCallback(RecordProgress);
    EXPECT_TRUE(data.Scramble(&key));
    EXPECT_EQ(ContentOf(data), original);
    EXPECT_EQ(ProgressCalls, (std::vector<int>{0, 666}));
}

TEST_F(SStreamScrambleTest, CallbackStopsThePass) {
    const Bytes original = RandomBytes(2500, 5);
    SMem key;
    Fill(key, Bytes{7});
    {
        SMem data;
        Fill(data, original);
        data.SetProgressCallback(StopAtOnce);
        EXPECT_FALSE(data.Scramble(&key));
        // The callback is asked before a chunk is changed, so refusing the first call leaves every
        // byte as it was.
        EXPECT_EQ(ContentOf(data), original);
    }
    // SetUp runs once per test, so the second half clears the log itself. With the entry left by
    // StopAtOnce, StopAtSecondChunk would refuse its very first call.
    ProgressCalls.clear();
    {
        SMem data;
        Fill(data, original);
        data.SetProgressCallback(StopAtSecondChunk);
        EXPECT_FALSE(data.Scramble(&key));
        Bytes content = ContentOf(data);
        EXPECT_EQ(content[999], uint8_t(original[999] + 7)); // the first chunk stays done
        EXPECT_EQ(content[1000], original[1000]);
    }
}

TEST_F(SStreamScrambleTest, NothingToDoOrNothingToDoItWith) {
    SMem data, key;
    Fill(data, Bytes{1, 2, 3});
    Fill(key, Bytes{1});
    data.SeekEnd();
    data.SetProgressCallback(RecordProgress);
    EXPECT_TRUE(data.Scramble(&key));
    EXPECT_TRUE(ProgressCalls.empty());
    EXPECT_EQ(ContentOf(data), (Bytes{1, 2, 3}));

    // A null key or a stream that was never opened is a failure, unlike an empty remainder, which
    // counts as done.
    EXPECT_FALSE(data.Scramble(nullptr));
    SMem closed;
    EXPECT_FALSE(closed.Scramble(&key));
}

class SStreamCompressionFileTest : public TempTree {};

// Files need a repositioning between reads and writes; the pass relies on it.
TEST_F(SStreamCompressionFileTest, FileStreamsScrambleAndUnpackInPlace) {
    const Bytes original = RandomBytes(3000, 6);
    MakeFile("data.bin", std::string(original.begin(), original.end()));
    SMem key;
    Fill(key, Bytes{3, 4});
    {
        SFile file;
        ASSERT_TRUE(file.OpenReadWrite(Path("data.bin").c_str()));
        EXPECT_TRUE(file.Scramble(&key));
    }
    std::string scrambled = ReadFile("data.bin");
    ASSERT_EQ(scrambled.size(), original.size());
    // 997 is odd, so the samples 0, 997, 1994 and 2991 alternate between the two key bytes and
    // fall in all three chunks of 1000.
    for (size_t i = 0; i < original.size(); i += 997)
        EXPECT_EQ(uint8_t(scrambled[i]), uint8_t(original[i] + (i % 2 ? 4 : 3)));

    const Bytes packed = Compressed(original);
    MakeFile("packed.z", std::string(packed.begin(), packed.end()));
    SFile file(Path("packed.z").c_str(), /*write=*/false, /*read=*/true);
    SMem unpacked;
    EXPECT_EQ(file.Uncompress(&unpacked), int(original.size()));
    EXPECT_EQ(ContentOf(unpacked), original);
}

TEST(SStreamUncompress, RandomlyDamagedDataIsReadSafely) {
    Bytes original = RandomBytes(300, 3);
    original.resize(3300, 'a');
    const Bytes good = Compressed(original);
    Mutations damaged(std::string(good.begin(), good.end()));
    for (int round = 0; round < 3000; round++) {
        std::string bytes = damaged.Next();
        SMem packed, target;
        Fill(packed, Bytes(bytes.begin(), bytes.end()));
        int written = packed.Uncompress(&target);
        // A mutation may leave a stream that still unpacks, so success is allowed. Either way the
        // count must match what reached the target, which is 0 and 0 for a refusal.
        EXPECT_EQ(written, target.GetSize());
    }
}

} // namespace
