/*
 * Checks the MD5 and CRC-32 functions against published values, against zlib and against each
 * other. The MD5 cases feed one text to the string, memory and stream forms, then drive MD5_CTX
 * directly through Update and Final. The CRC cases compare whole streams with runs that begin at
 * an offset. Streams are moved off their start before several calls, so a digest that began at the
 * current position, or left the position changed, would fail. The last cases repeat this on real
 * files made in a temporary tree.
 */
#include "core/formats/Checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <zlib.h>

#include "common/MemText.h"
#include "common/TempTree.h"
#include "core/formats/MD5_CTX.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"

namespace {

// RFC 1321, appendix A.5.
const struct {
    const char* text;
    const char* md5;
} Rfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(GetMD5, MatchesTheRfc1321Suite) {
    for (const auto& c : Rfc1321Suite) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(GetMD5(c.text).GetText(), c.md5);
        // The empty text has a digest only through the string form; the memory and stream forms
        // answer an empty text for it, which the next test pins down.
        if (!*c.text) continue;
        SMem mem;
        FillText(mem, c.text);
        EXPECT_STREQ(GetMD5Mem(&mem).GetText(), c.md5);
        EXPECT_STREQ(GetMD5Stream(&mem).GetText(), c.md5);
    }
}

// A null string and an empty string differ: GetMD5(nullptr) gives no text, while GetMD5("") gives
// d41d8cd9... in the suite above. For streams, null and empty give the same empty result.
TEST(GetMD5, NothingToDigestGivesTheEmptyText) {
    SMem empty;
    FillText(empty, "");
    EXPECT_TRUE(GetMD5(nullptr).IsEmpty());
    EXPECT_TRUE(GetMD5Mem(nullptr).IsEmpty());
    EXPECT_TRUE(GetMD5Stream(nullptr).IsEmpty());
    EXPECT_TRUE(GetMD5Mem(&empty).IsEmpty());
    EXPECT_TRUE(GetMD5Stream(&empty).IsEmpty());
    SMem closed;
    EXPECT_TRUE(GetMD5Mem(&closed).IsEmpty());
}

TEST(GetMD5, MemAndStreamAgreeAndStreamKeepsThePosition) {
    std::string text;
    for (int i = 0; i < 1000; i++)
        text += char('a' + i * 7 % 26);
    SMem mem;
    FillText(mem, text);
    // A digest taken from here would miss the first 321 bytes and differ from the one of the whole
    // text below.
    mem.Seek(321);
    SString byStream = GetMD5Stream(&mem);
    EXPECT_EQ(mem.Tell(), 321);
    EXPECT_STREQ(GetMD5Mem(&mem).GetText(), byStream.GetText());
    EXPECT_STREQ(GetMD5(text.c_str()).GetText(), byStream.GetText());
}

// Block boundaries: every split of a text around 64 and 128 bytes gives the
// digest of the whole.
TEST(MD5_CTX, PiecesGiveTheDigestOfTheWhole) {
    std::string text(130, 'x');
    // 31 is odd, so the 130 byte values are all different, and a piece copied to the wrong place
    // changes the digest.
    for (size_t i = 0; i < text.size(); i++)
        text[i] = char(i * 31);
    MD5_CTX whole;
    whole.Update(text.data(), text.size());
    whole.Final();
    // Splits of 63, 64 and 65 leave the first block one byte short, exactly full and one byte
    // over. With a split of 1, the second Update completes a block with 63 bytes, takes a whole
    // one of 64 and leaves 2 for Final.
    for (size_t split : {1, 55, 56, 63, 64, 65, 120, 128}) {
        SCOPED_TRACE(split);
        MD5_CTX parts;
        parts.Update(text.data(), split);
        parts.Update(text.data() + split, text.size() - split);
        parts.Final();
        EXPECT_EQ(memcmp(parts.digest, whole.digest, 16), 0);
    }
}

TEST(MD5_CTX, FinalClearsEverythingButTheDigest) {
    MD5_CTX context;
    context.Update("abc", 3);
    context.Final();
    // The OR is zero only when all four words are zero.
    EXPECT_EQ(context.state[0] | context.state[1] | context.state[2] | context.state[3], 0u);
    EXPECT_EQ(context.count[0] | context.count[1], 0u);
    // 0x90 and 0x72 are the first and last bytes of the digest of "abc" in the suite above.
    EXPECT_EQ(context.digest[0], 0x90);
    EXPECT_EQ(context.digest[15], 0x72);
}

TEST(GetCRC32, MatchesTheCheckValues) {
    const struct {
        // A std::string carries its length, which the case of 32 zero bytes needs.
        std::string bytes;
        uint32_t crc;
    } cases[] = {
        {"123456789", 0xCBF43926},
        {"a", 0xE8B7BE43},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {std::string(32, '\0'), 0x190A55AD},
        {std::string(32, '\xFF'), 0xFF6CAB0B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        SMem mem;
        FillText(mem, c.bytes);
        EXPECT_EQ(GetCRC32(&mem), c.crc);
        EXPECT_EQ(GetCRC32Mem(&mem, 0), c.crc);
    }
}

// Long runs take the wide path; every length, start and alignment must agree
// with zlib's crc32, which computes the same polynomial.
TEST(GetCRC32, AgreesWithZlibAtEveryLengthAndAlignment) {
    std::string bytes(70000, '\0');
    uint32_t seed = 12345;
    for (char& c : bytes) {
        // The unsigned product wraps modulo 2^32, so the same bytes come out on each run. The byte
        // is taken from bit 16 up because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245 + 12345;
        c = char(seed >> 16);
    }
    SMem mem;
    FillText(mem, bytes);
    auto reference = [&bytes](size_t start) {
        auto* data = reinterpret_cast<const Bytef*>(bytes.data()) + start;
        return uint32_t(crc32(crc32(0, nullptr, 0), data, uInt(bytes.size() - start)));
    };
    for (int start = 0; start < 16; start++) {
        SCOPED_TRACE(start);
        // With 70000 bytes the offset is 4464 - start, so the run is 65536 + start bytes long and
        // ends at the end of the buffer. This steps the length from 65536 to 65551 while the first
        // byte moves back by one each time.
        EXPECT_EQ(GetCRC32Mem(&mem, int(bytes.size()) - 65536 - start),
                  reference(bytes.size() - 65536 - start));
        EXPECT_EQ(GetCRC32Mem(&mem, start), reference(size_t(start)));
    }
    for (int length = 1; length <= 300; length++) {
        SCOPED_TRACE(length);
        // Each piece is copied into its own stream, so the start changes the content that is
        // summed as well as the place zlib reads from.
        for (int start : {0, 1, 7}) {
            SMem piece;
            FillText(piece, bytes.substr(size_t(start), size_t(length)));
            auto* data = reinterpret_cast<const Bytef*>(bytes.data()) + start;
            EXPECT_EQ(GetCRC32(&piece), uint32_t(crc32(crc32(0, nullptr, 0), data, uInt(length))));
        }
    }
}

TEST(GetCRC32, EmptyNullAndClosedStreamsGiveZero) {
    SMem empty;
    FillText(empty, "");
    SMem closed;
    EXPECT_EQ(GetCRC32(nullptr), 0u);
    EXPECT_EQ(GetCRC32(&empty), 0u);
    EXPECT_EQ(GetCRC32(&closed), 0u);
    EXPECT_EQ(GetCRC32Mem(nullptr, 0), 0u);
    EXPECT_EQ(GetCRC32Mem(&closed, 0), 0u);
}

// Offset 2 leaves "123456789", whose check value is known, and offset 4 leaves "3456789". An
// offset at the end (11) or past it (20) gives zero. A start of -1 means the current position, and
// the position stays where it was.
TEST(GetCRC32Mem, CoversFromTheStartOffsetToTheEnd) {
    SMem mem;
    FillText(mem, "ab123456789");
    SMem tail;
    FillText(tail, "3456789");
    const uint32_t tailCrc = GetCRC32(&tail);
    EXPECT_EQ(GetCRC32Mem(&mem, 4), tailCrc);
    EXPECT_EQ(GetCRC32Mem(&mem, 2), 0xCBF43926u);
    EXPECT_EQ(GetCRC32Mem(&mem, 11), 0u);
    EXPECT_EQ(GetCRC32Mem(&mem, 20), 0u);
    mem.Seek(4);
    EXPECT_EQ(GetCRC32Mem(&mem, -1), tailCrc);
    EXPECT_EQ(mem.Tell(), 4);
}

class ChecksumFileTest : public TempTree {};

// A file of several read pieces, read from the start whatever its position.
TEST_F(ChecksumFileTest, FileStreamsAreDigestedWholeAndKeepTheirPosition) {
    std::string content;
    // The byte values run through all 256, zeros included, so content handled as a C string would
    // be cut short.
    for (int i = 0; i < 1234; i++)
        content += char(i * 13);
    MakeFile("data.bin", content);
    SMem mem;
    FillText(mem, content);

    SFile file(Path("data.bin").c_str(), /*write=*/false, /*read=*/true);
    ASSERT_TRUE(file.IsOpen());
    // The middle of the 1234 bytes. Each call must put the position back, and the MD5 call below
    // starts from where the CRC call left it.
    file.Seek(617);
    EXPECT_EQ(GetCRC32(&file), GetCRC32(&mem));
    EXPECT_EQ(file.Tell(), 617);
    EXPECT_STREQ(GetMD5Stream(&file).GetText(), GetMD5Mem(&mem).GetText());
    EXPECT_EQ(file.Tell(), 617);
}

TEST_F(ChecksumFileTest, EmptyFileGivesNothing) {
    MakeFile("empty.bin", "");
    SFile file(Path("empty.bin").c_str(), /*write=*/false, /*read=*/true);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(GetCRC32(&file), 0u);
    EXPECT_TRUE(GetMD5Stream(&file).IsEmpty());
}

} // namespace
