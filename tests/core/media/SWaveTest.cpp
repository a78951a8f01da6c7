/*
 * Builds RIFF/WAVE headers as byte strings and checks how SWave reads them, including headers that
 * are damaged, cut short or unusual. The helpers nest: a format body goes into a chunk, chunks go
 * into a wave, and the fixture's Load writes the result to a memory stream and parses it from the
 * start. A successful load leaves the stream at the first sample and reports the data size. The
 * last test reads a file that ffmpeg has just written.
 */
#include "core/media/SWave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/MemText.h"
#include "common/Mutations.h"
#include "common/TempTree.h"
#include "core/io/SFile.h"

namespace {

// Puts the low byte first, as RIFF stores numbers. The braces build a string of two characters
// even when a byte is zero.
std::string U16(uint16_t value) {
    return {char(value & 0xFF), char(value >> 8)};
}

// The narrowing cast keeps the low half, which goes first: 44100 is 0xAC44 and becomes 44 AC 00
// 00.
std::string U32(uint32_t value) {
    return U16(uint16_t(value)) + U16(uint16_t(value >> 16));
}

// The size counts the body without the eight header bytes, and an odd body gets no pad byte.
std::string Chunk(const std::string& id, const std::string& body) {
    return id + U32(uint32_t(body.size())) + body;
}

// A PCM "fmt " body of 16 bytes: stereo at 44,100 Hz.
std::string PcmFormat(uint16_t bits) {
    // Two channels of 16 bits take 2 * 16 / 8 = 4 bytes per frame, which makes 176,400 bytes per
    // second.
    uint16_t align = uint16_t(2 * bits / 8);
    return U16(1) + U16(2) + U32(44100) + U32(44100u * align) + U16(align) + U16(bits);
}

// The RIFF size covers "WAVE" and the chunks, but not the eight bytes up to and including the size
// itself.
std::string Wave(const std::string& chunks) {
    return "RIFF" + U32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// A data chunk header for size bytes, followed by a few sample bytes.
std::string Data(uint32_t size) {
    return "data" + U32(size) + "\x01\x02\x03\x04";
}

void Fill(SMem& mem, const std::string& bytes) {
    mem.Alloc(0);
    mem.WriteData(bytes.data(), int(bytes.size()));
    mem.Seek(0);
}

// One stream and one SWave serve all loads of a test, so a later load also shows whether state
// from an earlier one lingers.
class SWaveTest : public testing::Test {
protected:
    bool Load(const std::string& bytes) {
        Fill(m_stream, bytes);
        return m_wave.Load(&m_stream, &m_dataSize);
    }

    SMem m_stream;
    SWave m_wave;
    // Starts at a value no test expects, so a size that was not written by the load stands out.
    uint32_t m_dataSize = 0xDEADBEEF;
};

TEST_F(SWaveTest, RandomlyDamagedHeadersAreReadSafely) {
    Mutations damaged(Wave(Chunk("LIST", "info") + Chunk("fmt ", PcmFormat(16)) +
                           Chunk("fact", "abcd") + Data(4)));
    for (int round = 0; round < 3000; round++) {
        if (!Load(damaged.Next())) continue;
        // A damaged header may load or fail; if it loads, no chunk size may have carried the
        // position past the end.
        EXPECT_LE(m_stream.Tell(), m_stream.GetSize());
    }
}

} // namespace

TEST_F(SWaveTest, CanonicalHeaderStopsAtTheSamples) {
    ASSERT_TRUE(Load(Wave(Chunk("fmt ", PcmFormat(16)) + Data(4))));
    EXPECT_TRUE(m_wave.IsLoaded());
    // 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data header make 44.
    EXPECT_EQ(m_stream.Tell(), 44);
    EXPECT_EQ(m_dataSize, 4u);
    EXPECT_EQ(m_wave.GetChunksBeforeFormat().GetSize(), 0);
    EXPECT_EQ(m_wave.GetChunksAfterFormat().GetSize(), 0);
    // The samples stay in the stream for the caller; loading does not copy them.
    EXPECT_EQ(m_wave.GetData().GetSize(), 0);
    const WAVE_FORMAT& format = m_wave.GetFormat();
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSecond, 44100u);
    EXPECT_EQ(format.averageBytesPerSecond, 176400u);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.bitsPerSample, 16);
    // A 16-byte body ends before the extra size field, which must then read as zero.
    EXPECT_EQ(format.extraSize, 0);
    EXPECT_EQ(m_stream.ReadU8(), 1);
}

TEST_F(SWaveTest, ReadsFromTheStreamPositionWithoutADataSize) {
    std::string wave = Wave(Chunk("fmt ", PcmFormat(8)) + Data(4));
    Fill(m_stream, "prefix" + wave);
    m_stream.Seek(6);
    ASSERT_TRUE(m_wave.Load(&m_stream));
    // The 6 bytes of prefix and the 44 of header: the load starts where the stream stands, not at
    // its beginning.
    EXPECT_EQ(m_stream.Tell(), 50);
    EXPECT_FALSE(m_wave.Load(nullptr));
}

TEST_F(SWaveTest, SilenceFollowsTheSampleSize) {
    struct Case {
        uint16_t bits;
        bool loads;
        uint8_t silence;
    };
    // Samples of 8 bits are unsigned, so their silence is the midpoint 128; wider ones are signed
    // and rest at 0. The refused sizes come after the good ones, so IsLoaded must fall back to
    // false.
    for (Case c : {Case{8, true, 128}, Case{16, true, 0}, Case{24, true, 0}, Case{32, true, 0},
                   Case{12, false, 0}, Case{0, false, 0}, Case{64, false, 0}}) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(Load(Wave(Chunk("fmt ", PcmFormat(c.bits)) + Data(4))), c.loads);
        EXPECT_EQ(m_wave.IsLoaded(), c.loads);
        if (c.loads) {
            EXPECT_EQ(m_wave.GetSilence(), c.silence);
        }
    }
}

TEST_F(SWaveTest, KeepsOtherChunksBeforeAndAfterTheFormat) {
    std::string list = Chunk("LIST", "INFOISFT" + U32(5) + "tool\0");
    std::string fact = Chunk("fact", U32(1234));
    std::string odd = Chunk("odd ", "abc"); // no pad byte follows
    ASSERT_TRUE(Load(Wave(list + odd + Chunk("fmt ", PcmFormat(16)) + fact + Data(99))));
    // Chunks are kept whole, with their identifiers and sizes, one after the other in stream
    // order.
    EXPECT_EQ(BytesOf(m_wave.GetChunksBeforeFormat()), list + odd);
    EXPECT_EQ(BytesOf(m_wave.GetChunksAfterFormat()), fact);
    // The size is reported as the header states it, although just four sample bytes follow.
    EXPECT_EQ(m_dataSize, 99u);
}

TEST_F(SWaveTest, ChunkSizeLimit) {
    std::string largest = Chunk("LIST", std::string(0xFFFF, 'x'));
    std::string tooLarge = Chunk("LIST", std::string(0x10000, 'x'));
    std::string format = Chunk("fmt ", PcmFormat(16));
    EXPECT_TRUE(Load(Wave(largest + format + Data(4))));
    // A body of 65,535 bytes is the largest accepted, and its eight header bytes are kept with it.
    // One byte more fails the load, on either side of the format.
    EXPECT_EQ(m_wave.GetChunksBeforeFormat().GetSize(), 8 + 0xFFFF);
    EXPECT_TRUE(Load(Wave(format + largest + Data(4))));
    EXPECT_FALSE(Load(Wave(tooLarge + format + Data(4))));
    EXPECT_FALSE(m_wave.IsLoaded());
    EXPECT_FALSE(Load(Wave(format + tooLarge + Data(4))));
}

TEST_F(SWaveTest, IdentifiersAreCaseSensitive) {
    std::string format = Chunk("fmt ", PcmFormat(16));
    std::string good = Wave(format + Data(4));
    EXPECT_FALSE(Load("riff" + good.substr(4)));
    EXPECT_FALSE(Load(good.substr(0, 8) + "wave" + good.substr(12)));

    // A small-letter format chunk is an unknown chunk, and so is a data chunk
    // before the format: no format ever comes.
    EXPECT_FALSE(Load(Wave(Chunk("FMT ", PcmFormat(16)) + Data(4))));
    // What was gathered before the failure can still be read.
    EXPECT_EQ(BytesOf(m_wave.GetChunksBeforeFormat()), Chunk("FMT ", PcmFormat(16)) + Data(4));

    // A small-letter data chunk is unknown; a real sound is too large for one.
    EXPECT_FALSE(Load(Wave(format + "DATA" + U32(44100) + std::string(44100, '\0'))));
    // Six bytes cut the data header in the middle of its size; the next line differs by having it
    // whole.
    EXPECT_FALSE(Load(Wave(format + Chunk("DATA", "ab") + Data(4).substr(0, 6))));
    EXPECT_TRUE(Load(Wave(format + Chunk("DATA", "ab") + Data(4))));
    EXPECT_EQ(BytesOf(m_wave.GetChunksAfterFormat()), Chunk("DATA", "ab"));
}

TEST_F(SWaveTest, FormatBodiesOfEverySize) {
    // The extensible form fills the 40 bytes.
    std::string extensible = PcmFormat(24) + U16(22) + U16(24) + U32(3) + std::string(16, 'g');
    ASSERT_TRUE(Load(Wave(Chunk("fmt ", extensible) + Data(4))));
    // The 22 extra bytes are 2 + 4 + 16, so extension[0] is the low byte of the second 24 and
    // extension[21] the last 'g'.
    EXPECT_EQ(m_wave.GetFormat().extraSize, 22);
    EXPECT_EQ(m_wave.GetFormat().extension[0], 24);
    EXPECT_EQ(m_wave.GetFormat().extension[21], 'g');

    // A longer body keeps its first 40 bytes and the reader steps over the rest.
    ASSERT_TRUE(Load(Wave(Chunk("fmt ", extensible + "tail") + Data(4))));
    EXPECT_EQ(m_wave.GetFormat().extension[21], 'g');
    // Had the four bytes of "tail" not been skipped, they would have been taken for the next
    // chunk's identifier.
    EXPECT_EQ(m_dataSize, 4u);

    // A 14-byte body has no sample size.
    EXPECT_FALSE(Load(Wave(Chunk("fmt ", PcmFormat(16).substr(0, 14)) + Data(4))));
}

TEST_F(SWaveTest, EveryCutShortHeaderFails) {
    std::string list = Chunk("LIST", "abcdef");
    std::string wave = Wave(list + Chunk("fmt ", PcmFormat(16)) + list + Data(4));
    // Leaves out the four sample bytes that Data adds, so this is the shortest length that must
    // load.
    int header = int(wave.size()) - 4;
    for (int length = 0; length < header; ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(Load(wave.substr(0, size_t(length))));
        EXPECT_FALSE(m_wave.IsLoaded());
    }
    EXPECT_TRUE(Load(wave.substr(0, size_t(header))));
    EXPECT_EQ(m_stream.Tell(), header);
}

TEST_F(SWaveTest, ResetForgetsTheLastHeader) {
    std::string list = Chunk("LIST", "abcd");
    ASSERT_TRUE(Load(Wave(list + Chunk("fmt ", PcmFormat(8)) + list + Data(4))));
    m_wave.Reset();
    EXPECT_FALSE(m_wave.IsLoaded());
    // The loaded format had 8 bits and a silence of 128, so a zero here proves that it was
    // cleared.
    EXPECT_EQ(m_wave.GetSilence(), 0);
    EXPECT_EQ(m_wave.GetFormat().bitsPerSample, 0);
    for (SMem* chunks :
         {&m_wave.GetChunksBeforeFormat(), &m_wave.GetChunksAfterFormat(), &m_wave.GetData()}) {
        EXPECT_EQ(chunks->GetSize(), 0);
        EXPECT_EQ(chunks->Tell(), 0);
        EXPECT_EQ(chunks->GetCapacity(), 256);
    }
    // A second load starts afresh.
    ASSERT_TRUE(Load(Wave(Chunk("fmt ", PcmFormat(16)) + Data(4))));
    EXPECT_EQ(m_wave.GetChunksBeforeFormat().GetSize(), 0);
    EXPECT_EQ(m_wave.GetSilence(), 0);
}

using SWaveFileTest = TempTree;

// A file the ffmpeg tool writes: its LIST chunk follows the format, and the
// samples fill the rest of the file.
TEST_F(SWaveFileTest, ReadsWhatFfmpegWrites) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    // A quarter second of mono at 8000 Hz with one byte per sample gives the 2000 bytes expected
    // below.
    std::string command = "ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440 -t 0.25 "
                          "-ac 1 -ar 8000 -c:a pcm_u8 '" +
                          Os("tone.wav") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    SFile file(Path("tone.wav").c_str(), /*write=*/false, /*read=*/true);
    SWave wave;
    uint32_t dataSize = 0;
    ASSERT_TRUE(wave.Load(&file, &dataSize));
    EXPECT_EQ(dataSize, 2000u);
    EXPECT_EQ(file.GetRemaining(), 2000);
    EXPECT_EQ(wave.GetSilence(), 128);
    EXPECT_EQ(wave.GetFormat().channels, 1);
    EXPECT_EQ(wave.GetFormat().samplesPerSecond, 8000u);
    // Just the identifier is compared, as the chunk's text depends on the ffmpeg in use.
    EXPECT_EQ(BytesOf(wave.GetChunksAfterFormat()).substr(0, 4), "LIST");
}
