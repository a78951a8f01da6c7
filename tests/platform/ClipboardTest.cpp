/*
 * Checks that text and images pass to and from the clipboard through an outside program, which a
 * shell script replaces here, and that bad content, limits and a lacking display end in a plain
 * failure. The fixture offers content under a target, and lets a test see the target, the content
 * and a log of the program's arguments. As the logs show, a write is one run of the program, while
 * a read first asks for the list of targets and then for the one it takes.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/StandInClipboard.h"

namespace {

using ClipboardTest = StandInClipboard;

// The array also holds a terminating zero, so its users give the length 8 themselves.
const char kPngSignature[] = "\x89PNG\r\n\x1A\n";

// The CRC-32 that PNG chunks carry, worked out bit by bit: 0 - (crc & 1) is all ones when the low
// bit is set and zero otherwise, which decides whether the polynomial is mixed in.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// High byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
std::string BigEndian(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A PNG that ends after its header, which claims the size.
std::string PngHeader(uint32_t width, uint32_t height) {
    // After the four letters come 4 + 4 + 2 + 3 = 13 bytes, the length written in front; the
    // checksum covers letters and data but not that length.
    std::string chunk =
        "IHDR" + BigEndian(width) + BigEndian(height) + "\x08\x06" + std::string(3, '\0');
    return std::string(kPngSignature, 8) + BigEndian(13) + chunk + BigEndian(Crc32(chunk));
}

TEST_F(ClipboardTest, TextGoesAndComesAsUtf8String) {
    // An empty text is content too: it is set and read back with success, not reported as missing.
    for (std::string text : {std::string("caf\xC3\xA9\r\nline"), std::string()}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(platform::SetClipboardText(text));
        EXPECT_EQ(Target(), "UTF8_STRING");
        EXPECT_EQ(Content(), text);
        std::string read = "stale";
        ASSERT_TRUE(platform::GetClipboardText(read));
        EXPECT_EQ(read, text);
    }
    const std::string round = "-selection clipboard -t UTF8_STRING -i\n"
                              "-selection clipboard -t TARGETS -o\n"
                              "-selection clipboard -t UTF8_STRING -o\n";
    EXPECT_EQ(Log(), round + round);
}

TEST_F(ClipboardTest, AnOwnerThatNeverAnswersIsGivenUpOn) {
    // With exec the sleep takes the place of the shell, so ending the program ends the sleep as
    // well.
    MakeFile("xclip.sh", "#!/bin/sh\nexec sleep 60\n");
    auto start = std::chrono::steady_clock::now();
    std::string text = "stale";
    EXPECT_FALSE(platform::GetClipboardText(text));
    EXPECT_TRUE(text.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// Another program may offer text without end: past the limit, the caller's or
// the default one, reading stops and nothing is kept.
TEST_F(ClipboardTest, TextBeyondTheLimitIsRefused) {
    Offer("UTF8_STRING", "twelve bytes");
    std::string text = "stale";
    // The limit itself is allowed: the twelve bytes fail at 11 and pass at 12.
    EXPECT_FALSE(platform::GetClipboardText(text, 11));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(platform::GetClipboardText(text, 12));
    EXPECT_EQ(text, "twelve bytes");

    // Offers text when asked for the targets, then answers the read with 100,000,000 bytes to pass
    // the default limit.
    MakeFile("xclip.sh", "#!/bin/sh\ncase \"$*\" in *TARGETS*) echo UTF8_STRING ;;\n"
                         "*) yes aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa | head -c 100000000 ;; esac\n");
    // How soon it gives up is a row of bench/run.
    EXPECT_FALSE(platform::GetClipboardText(text));
    EXPECT_TRUE(text.empty());
}

TEST_F(ClipboardTest, PlainTextOfOtherProgramsIsReadToo) {
    Offer("text/plain;charset=utf-8", "plain");
    std::string text;
    ASSERT_TRUE(platform::GetClipboardText(text));
    EXPECT_EQ(text, "plain");
}

TEST_F(ClipboardTest, ImagesGoAndComeAsPngWithTheirAlpha) {
    // The third pixel is blue with alpha 0: its color would be lost if colors were multiplied by
    // alpha on the way, so equality below rules that out.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  255, 0,
                                         1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12};
    ASSERT_TRUE(platform::SetClipboardImage(pixels.data(), 3, 2));
    EXPECT_EQ(Target(), "image/png");
    EXPECT_EQ(Content().substr(0, 8), std::string(kPngSignature, 8));

    platform::ClipboardImage image;
    ASSERT_TRUE(platform::GetClipboardImage(image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, pixels);
    EXPECT_EQ(Log(), "-selection clipboard -t image/png -i\n-selection clipboard -t TARGETS -o\n"
                     "-selection clipboard -t image/png -o\n");
}

TEST_F(ClipboardTest, AnAbsentTargetIsNoContent) {
    Offer("image/png", PngHeader(1, 1));
    std::string text = "stale";
    EXPECT_FALSE(platform::GetClipboardText(text));
    EXPECT_EQ(text, "");

    Offer("UTF8_STRING", "text");
    platform::ClipboardImage image;
    // Set beforehand to show that a failed read clears the image.
    image.width = 5;
    EXPECT_FALSE(platform::GetClipboardImage(image));
    EXPECT_EQ(image.width, 0);
}

TEST_F(ClipboardTest, BrokenOrOversizedImagesAreRefused) {
    const std::vector<uint8_t> pixel = {1, 2, 3, 4};
    ASSERT_TRUE(platform::SetClipboardImage(pixel.data(), 1, 1));
    std::string png = Content();
    // 65536 * 8192 pixels of 4 bytes make 2^31, one more than a signed 32-bit number holds.
    const std::string cases[] = {
        "not a png",
        png.substr(0, png.size() / 2),
        PngHeader(65536, 8192), // 2^31 bytes
        PngHeader(0x7FFFFFFF, 0x7FFFFFFF),
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content.size());
        Offer("image/png", content);
        platform::ClipboardImage image;
        EXPECT_FALSE(platform::GetClipboardImage(image));
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST_F(ClipboardTest, ImagesWithoutPixelsAreNotSet) {
    const uint8_t pixel[4] = {};
    EXPECT_FALSE(platform::SetClipboardImage(nullptr, 1, 1));
    EXPECT_FALSE(platform::SetClipboardImage(pixel, 0, 1));
    EXPECT_FALSE(platform::SetClipboardImage(pixel, 1, -1));
    // The log is missing because the program was not run: these arguments are turned down before
    // that.
    EXPECT_FALSE(OsExists("log.txt"));
}

TEST_F(ClipboardTest, WithoutADisplayOrTheProgramEverythingFails) {
    const uint8_t pixel[4] = {};
    std::string text;
    platform::ClipboardImage image;
    {
        ScopedEnvironment noDisplay("DISPLAY", nullptr);
        EXPECT_FALSE(platform::SetClipboardText("a"));
        EXPECT_FALSE(platform::GetClipboardText(text));
        EXPECT_FALSE(platform::SetClipboardImage(pixel, 1, 1));
        EXPECT_FALSE(platform::GetClipboardImage(image));
        EXPECT_FALSE(OsExists("log.txt"));
    }
    // DISPLAY has its value again after the block, so these four failures come from the missing
    // program.
    platform::SetClipboardProgram(Path("missing.sh").c_str());
    EXPECT_FALSE(platform::SetClipboardText("a"));
    EXPECT_FALSE(platform::GetClipboardText(text));
    EXPECT_FALSE(platform::SetClipboardImage(pixel, 1, 1));
    EXPECT_FALSE(platform::GetClipboardImage(image));
}

} // namespace
