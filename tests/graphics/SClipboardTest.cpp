#include "graphics/SClipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "common/BlankPng.h"
#include "common/StandInClipboard.h"
#include "graphics/SImage.h"

namespace {

using SClipboardTest = StandInClipboard;

// A null buffer is replaced by an empty string, since a std::u16string must not be built from a
// null pointer.
std::u16string Wide(const SUniString& text) {
    return std::u16string(text.GetBuffer() ? text.GetBuffer() : u"", size_t(text.GetLength()));
}

// An image of the given RGBA pixels, all its fields set.
void Fill(SImage& image, int width, int height, const std::vector<uint8_t>& pixels, int kind) {
    image.width = width;
    image.height = height;
    // Rows are packed without padding, 4 bytes to a pixel.
    image.stride = width * 4;
    image.byteSize = image.stride * height;
    image.pixelCount = width * height;
    image.kind = kind;
    // The buffer is as long as the vector, so the caller must pass width * height * 4 bytes;
    // PixelsOf later reads byteSize bytes from it.
    image.pixels = std::make_unique<uint8_t[]>(pixels.size());
    std::memcpy(image.pixels.get(), pixels.data(), pixels.size());
}

// Needs an image that has pixels, and trusts byteSize for their length.
std::vector<uint8_t> PixelsOf(const SImage& image) {
    return {image.pixels.get(), image.pixels.get() + image.byteSize};
}

TEST_F(SClipboardTest, EightBitTextTravelsAsUtf8) {
    SClipboard clipboard;
    // The 8-bit text is read as Windows-1252: E9 is U+00E9 and 80 is the euro sign U+20AC. 81 has
    // no character there and passes as U+0081, so that it too survives the way back. Line ends are
    // left as they are.
    ASSERT_TRUE(clipboard.SetText("caf\xE9 \x80 \x81\r\nend"));
    EXPECT_EQ(Content(), "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81\r\nend");
    EXPECT_EQ(clipboard.GetText().GetText(), std::string("caf\xE9 \x80 \x81\r\nend"));
    EXPECT_EQ(Wide(clipboard.GetUnicodeText()), u"caf\u00E9 \u20AC \u0081\r\nend");
}

TEST_F(SClipboardTest, OtherProgramsTextReadsToItsFirstZero) {
    SClipboard clipboard;
    // "Zoë 日本 😀", a zero, then more.
    Offer("UTF8_STRING",
          std::string("Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\0tail", 20));
    // Characters without an 8-bit form become one question mark each. The emoji takes two UTF-16
    // units but still gives a single mark.
    EXPECT_EQ(clipboard.GetText().GetText(), std::string("Zo\xEB ?? ?"));
    EXPECT_EQ(Wide(clipboard.GetUnicodeText()), u"Zo\u00EB \u65E5\u672C \U0001F600");
}

TEST_F(SClipboardTest, EmptyTextIsSetAndReadAsEmpty) {
    SClipboard clipboard;
    // An older image is put there first, so that the check of the type shows that empty text
    // really replaces it.
    Offer("image/png", "old");
    ASSERT_TRUE(clipboard.SetText(""));
    EXPECT_EQ(Target(), "UTF8_STRING");
    EXPECT_EQ(Content(), "");
    EXPECT_TRUE(clipboard.GetText().IsEmpty());
    // Null counts as empty text and succeeds.
    EXPECT_TRUE(clipboard.SetText(nullptr));
}

// An image under image/png must not be handed out as if its bytes were text.
TEST_F(SClipboardTest, AnImageOnTheClipboardIsNoText) {
    SClipboard clipboard;
    SImage image;
    Fill(image, 1, 1, {1, 2, 3, 255}, SImage::kKindOpaque);
    ASSERT_TRUE(clipboard.SetImage(&image));
    EXPECT_TRUE(clipboard.GetText().IsEmpty());
    EXPECT_EQ(clipboard.GetUnicodeText().GetLength(), 0);
}

TEST_F(SClipboardTest, ImagesReadBackOpaqueAsDrawnOnBlack) {
    SClipboard clipboard;
    SImage image;
    // Colours are scaled by alpha / 255: at alpha 128, 200 becomes 100.4 and is read as 100, 100
    // becomes 50 and 50 becomes 25. At alpha 1 the values 9, 8 and 7 all end as 0.
    const std::vector<uint8_t> pixels = {200, 100, 50, 255, 200, 100, 50, 128,
                                         200, 100, 50, 0,   9,   8,   7,  1};
    Fill(image, 2, 2, pixels, SImage::kKindAlpha);
    ASSERT_TRUE(clipboard.SetImage(&image));
    EXPECT_EQ(Target(), "image/png");
    // Blending onto black must not be done in the caller's own pixels.
    EXPECT_EQ(PixelsOf(image), pixels);

    // Starts out empty, so the size fields checked below must come from GetImage.
    SImage read;
    ASSERT_TRUE(clipboard.GetImage(&read));
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.stride, 8);
    EXPECT_EQ(read.byteSize, 16);
    EXPECT_EQ(read.pixelCount, 4);
    EXPECT_EQ(read.kind, SImage::kKindOpaque);
    EXPECT_EQ(PixelsOf(read), (std::vector<uint8_t>{200, 100, 50, 255, 100, 50, 25, 255, 0, 0, 0,
                                                    255, 0, 0, 0, 255}));
}

TEST_F(SClipboardTest, AnImageWithoutPixelsLeavesTheClipboardAlone) {
    SClipboard clipboard;
    Offer("UTF8_STRING", "kept");
    // Has a size but no pixel buffer, so a check of the size alone would let it through.
    SImage empty;
    empty.width = 4;
    empty.height = 4;
    EXPECT_FALSE(clipboard.SetImage(&empty));
    EXPECT_FALSE(clipboard.SetImage(nullptr));
    EXPECT_EQ(Content(), "kept");
    // The refusal is not logged.
    EXPECT_FALSE(OsExists("log.txt"));
}

// Another program may offer an image far larger than the memory there is: past
// the limit, the caller's or the default one, it is not decoded.
TEST_F(SClipboardTest, ImagesBeyondTheLimitAreRefused) {
    SClipboard clipboard;
    const std::string big = BlankPng(9000, 9000); // 324 MB of pixels
    // The PNG itself is under 1 MiB, so the refusal has to come from the size of the decoded
    // picture, not from the length of the file.
    ASSERT_LT(big.size(), 1u << 20);
    Offer("image/png", big);
    SImage image;
    // The time bound would show a picture that is decoded in full first and refused only
    // afterwards.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(clipboard.GetImage(&image));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(image.pixels, nullptr);

    Offer("image/png", BlankPng(10, 10));
    // 10 * 10 * 4 = 400 bytes: the limit itself is still allowed, one byte less is not.
    EXPECT_FALSE(clipboard.GetImage(&image, 399));
    EXPECT_TRUE(clipboard.GetImage(&image, 400));
    EXPECT_EQ(image.width, 10);

    Offer("UTF8_STRING", "twelve bytes");
    // Text over the limit comes back empty, not cut to 11 bytes.
    EXPECT_EQ(clipboard.GetText(11).GetLength(), 0);
    EXPECT_STREQ(clipboard.GetText(12).GetText(), "twelve bytes");
    EXPECT_EQ(clipboard.GetUnicodeText(11).GetLength(), 0);
}

TEST_F(SClipboardTest, AFailedReadLeavesTheImageWithoutPixels) {
    SClipboard clipboard;
    EXPECT_FALSE(clipboard.GetImage(nullptr));
    SImage image;
    // The image holds pixels beforehand, so that the failed read has something to clear; a caller
    // must not count on keeping the old picture.
    Fill(image, 1, 1, {1, 2, 3, 4}, SImage::kKindAlpha);
    Offer("UTF8_STRING", "text");
    EXPECT_FALSE(clipboard.GetImage(&image));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
}

TEST_F(SClipboardTest, BytesGoUnderTheProgramsOwnType) {
    SClipboard clipboard;
    // Zeros stand in the middle and at the end, so content measured as a C string would be cut
    // short; the 9 bytes must arrive whole.
    const char bytes[] = {'\x04', 0, 0, 0, 'a', '\0', 'b', 'c', 0};
    ASSERT_TRUE(clipboard.SetData("application/x-varnok-assets", bytes, sizeof bytes));
    EXPECT_EQ(Target(), "application/x-varnok-assets");
    EXPECT_EQ(Content(), std::string(bytes, sizeof bytes));
    // Null is fine with a length of 0, but is refused further down with a length of 3.
    EXPECT_TRUE(clipboard.SetData("application/x-empty", nullptr, 0));
    EXPECT_EQ(Content(), "");
}

TEST_F(SClipboardTest, ATypeThatIsNoMimeTypeIsRefused) {
    SClipboard clipboard;
    Offer("UTF8_STRING", "kept");
    // "-selection/x" contains a slash and still has to be refused for its leading dash, so looking
    // for the slash is not enough.
    for (const char* type :
         {"-o", "-selection/x", "TARGETS", "", static_cast<const char*>(nullptr)}) {
        // Null needs a text of its own here, as it cannot be printed as a string.
        SCOPED_TRACE(type ? type : "(null)");
        EXPECT_FALSE(clipboard.SetData(type, "x", 1));
    }
    EXPECT_FALSE(clipboard.SetData("application/x-varnok-assets", nullptr, 3));
    EXPECT_FALSE(clipboard.SetData("application/x-varnok-assets", "x", -1));
    EXPECT_EQ(Content(), "kept");
    EXPECT_FALSE(OsExists("log.txt"));
}

} // namespace
