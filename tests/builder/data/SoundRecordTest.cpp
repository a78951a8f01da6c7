#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/BuildFixture.h"
#include "builder/Bytes.h"
#include "builder/data/SoundRecord.h"

namespace {
// A PCM WAV file: RIFF header, "fmt " chunk, "data" chunk of the samples, then the
// trailing bytes; dataSize, when not negative, is written in place of the samples' size.
std::string Wave(int channels, int rate, int bits, const std::string& samples,
                 const std::string& trailing = "", int dataSize = -1) {
    Bytes body;
    body.Raw("WAVE").Raw("fmt ").U32(16).U16(1).U16(channels).U32(rate);
    body.U32(rate * channels * bits / 8).U16(channels * bits / 8).U16(bits);
    body.Raw("data").U32(dataSize < 0 ? uint32_t(samples.size()) : uint32_t(dataSize));
    body.Raw(samples).Raw(trailing);
    Bytes file;
    return file.Raw("RIFF").U32(uint32_t(body.Get().size())).Raw(body.Get()).Get();
}

void Fill(SMem& stream, const std::string& bytes) {
    stream.Write(bytes.data(), int(bytes.size()));
    stream.Rewind();
}
} // namespace

TEST_F(BuildFixture, SoundsAreCopiedWholeBehindTheirEntries) {
    const std::string first = Wave(1, 22050, 8, "abcd");
    const std::string second = Wave(2, 44100, 16, "12345678", "LIST" + std::string(4, '\0'));
    SMem game;
    SMem sounds;
    sounds.Write("ZEL", 3);
    for (const std::string* file : {&first, &second}) {
        SMem stream;
        Fill(stream, *file);
        EXPECT_TRUE(WriteSound(builder, game, sounds, &stream, file == &first ? "ONE" : "TWO"));
    }
    Bytes expected;
    expected.U32(3).U32(uint32_t(first.size())).Text("ONE").U32(uint32_t(first.size()) - 4);
    expected.U32(1).U32(22050).U32(8);
    // The chunk after the samples counts into the header size.
    expected.U32(3 + uint32_t(first.size())).U32(uint32_t(second.size())).Text("TWO");
    expected.U32(uint32_t(second.size()) - 8).U32(2).U32(44100).U32(16);
    EXPECT_EQ(BytesOf(game), expected.Get());
    EXPECT_EQ(BytesOf(sounds), "ZEL" + first + second);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(BuildFixture, SoundsThatAreNotSmallWavesAreRefused) {
    struct CASE {
        const char* name;
        std::string file;
    };
    const CASE cases[] = {
        {"24 bits", Wave(1, 8000, 24, "abc")},
        {"32 bits", Wave(1, 8000, 32, "abcd")},
        {"ogg", "OggS" + std::string(40, '\x01')},
        {"data past the end", Wave(1, 8000, 8, "ab", "", 0x7FFFFFF0)},
        {"empty", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        SMem game;
        SMem sounds;
        SMem stream;
        Fill(stream, c.file);
        EXPECT_FALSE(WriteSound(builder, game, sounds, &stream, "S_BAD"));
        EXPECT_EQ(host.lines,
                  std::vector<std::string>{"ERROR: file format not supported => S_BAD"});
        EXPECT_EQ(game.GetSize() + sounds.GetSize(), 0);
    }
    SMem game;
    SMem sounds;
    host.lines.clear();
    EXPECT_FALSE(WriteSound(builder, game, sounds, nullptr, "S_NONE"));
    EXPECT_TRUE(host.lines.empty());
}
