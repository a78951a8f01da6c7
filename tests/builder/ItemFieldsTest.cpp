/*
 * Pins the exact bytes that the item and configuration writers put into a stream. Most tests parse
 * a small JSON text or take a comma list, hand it to one writer with a fresh SMem, and compare the
 * whole stream with a literal. Expected strings carry an explicit length because they contain zero
 * bytes, which would otherwise end them early.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builder/ItemFields.h"
#include "builder/data/ConfigFile.h"
#include "common/MemText.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {
// EXPECT is used because a gtest ASSERT can't return from a function with a result, so a failed
// parse marks the test failed and the object is still returned.
std::unique_ptr<SJsonObj> ParseObject(const std::string& text) {
    auto object = std::make_unique<SJsonObj>();
    EXPECT_TRUE(object->Parse(text.c_str(), nullptr)) << text;
    return object;
}
} // namespace

TEST(WriteTags, KeepsIdentifierStringsInOrder) {
    auto document = ParseObject(R"({"tags":["door","two words",3,"key_2",""]})");
    SMem stream;
    EXPECT_TRUE(WriteTags(stream, document->GetArray("tags")));
    // One count byte, then "door" and "key_2" with their terminators: 1 + 5 + 6 = 12. The literal
    // is split after \x02 because the "d" of "door" would be read as a further hex digit.
    EXPECT_EQ(BytesOf(stream), std::string("\x02"
                                           "door\0key_2\0",
                                           12));
}

// Both calls return false yet still write the zero count, so a reader finds its count byte either
// way.
TEST(WriteTags, NoArrayOrNoIdentifierWritesZero) {
    auto document = ParseObject(R"({"tags":["a b"]})");
    SMem none, spaces;
    EXPECT_FALSE(WriteTags(none, nullptr));
    EXPECT_FALSE(WriteTags(spaces, document->GetArray("tags")));
    EXPECT_EQ(BytesOf(none), std::string(1, '\0'));
    EXPECT_EQ(BytesOf(spaces), std::string(1, '\0'));
}

TEST(WriteTags, StopsAtTheLargestCountItsByteHolds) {
    std::string text = R"({"tags":[)";
    // Makes t0 to t299, more than one byte can count; the tags past kMaxTags must be dropped.
    for (int i = 0; i < 300; i++)
        text += (i ? ",\"t" : "\"t") + std::to_string(i) + "\"";
    auto document = ParseObject(text + "]}");
    SMem stream;
    ASSERT_TRUE(WriteTags(stream, document->GetArray("tags")));
    stream.Rewind();
    EXPECT_EQ(stream.ReadU8(), kMaxTags);
    for (int i = 0; i < kMaxTags; i++)
        ASSERT_STREQ(stream.ReadStringZ(true).GetText(), ("t" + std::to_string(i)).c_str());
    EXPECT_TRUE(stream.IsEnd());
}

TEST(WriteCommaList, FourValuesMissingOnesZero) {
    struct CASE {
        const char* text;
        bool wide;
        std::string bytes;
    };
    // Values are cut to their width: 300 is 0x12C and leaves 2C in a byte, 70000 is 0x11170 and
    // leaves 0x1170 in 16 bits. A word such as "x" gives zero but keeps its place, and a fifth
    // value is dropped.
    const CASE cases[] = {
        {"4,8", false, std::string("\x04\x08\0\0", 4)},
        {"300", false, std::string("\x2C\0\0\0", 4)},
        {" -1, 2,x,7,9", false, std::string("\xFF\x02\0\x07", 4)},
        {"", false, std::string(4, '\0')},
        {"4,8", true, std::string("\x04\0\x08\0\0\0\0\0", 8)},
        {"70000,1", true, std::string("\x70\x11\x01\0\0\0\0\0", 8)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        SMem stream;
        EXPECT_TRUE(c.wide ? WriteCommaList16(stream, c.text) : WriteCommaList8(stream, c.text));
        EXPECT_EQ(BytesOf(stream), c.bytes);
    }
}

TEST(WriteGraphicsSlot, KeepsTheSlotPositionInTheOffsetList) {
    SMem stream;
    stream.WriteStringZ("item");
    WriteGraphicsSlot(stream, 0x01020304, 7);
    WriteGraphicsSlot(stream, 9, 0);
    ASSERT_EQ(stream.GetOffsets().size(), 2u);
    // "item" and its terminator take bytes 0 to 4, so the first slot starts at 5; a slot is a
    // 32-bit offset and a 16-bit number, which puts the next at 11.
    EXPECT_EQ(stream.GetOffsets()[0], 5);
    EXPECT_EQ(stream.GetOffsets()[1], 11);
    EXPECT_EQ(BytesOf(stream).substr(5), std::string("\x04\x03\x02\x01\x07\0\x09\0\0\0\0\0", 12));
}

TEST(WriteConfigFile, FieldsOfEveryPlatformAndTheWebOnes) {
    struct CASE {
        const char* job;
        std::string bytes;
    };
    // The cursor size 128 (0x80) is a 16-bit value at byte 4. The literal is split before "0.0"
    // because \0 followed by the digit 0 would merge into one octal escape.
    const std::string defaults = std::string("\0\0\0\0\x80\0\0\0"
                                             "0.0\0\x01\x01\x01",
                                             15);
    // Cursor sizes 1 and 512 are taken, while 0, 600 and the unquoted 64 fall back to 128. noSong
    // and noVoice clear their closing bytes, which are 1 by default. The web platform, in either
    // letter case, appends distribution, domain check and lowercased domains.
    const CASE cases[] = {
        {R"({"platform":"WINDOWS"})", defaults},
        {R"({"platform":"WINDOWS","cursorSize":"0"})", defaults},
        {R"({"platform":"WINDOWS","cursorSize":"600"})", defaults},
        {R"({"platform":"WINDOWS","cursorSize":"512","userButtonSize":"x1.5"})",
         std::string("\0\0\0\0\0\x02\0\0"
                     "1.5\0\x01\x01\x01",
                     15)},
        {R"({"platform":"WINDOWS","cursorSize":"1","userButtonSize":"x2"})",
         std::string("\0\0\0\0\x01\0\0\0"
                     "2.0\0\x01\x01\x01",
                     15)},
        {R"({"platform":"WINDOWS","userButtonSize":"x12","noSong":"true","noVoice":"1"})",
         std::string("\0\0\0\0\x80\0\0\0"
                     "0.0\0\0\x01\0",
                     15)},
        {R"({"platform":"android","forceLowQuality":"True","forceLowQualityIfLess":"70000",)"
         R"("defaultFontSize":"300","storeUrl":"s","rateUrl":"r"})",
         std::string("\x01\x70\x11\x2C\x80\0s\0r\0"
                     "0.0\0\x01\x01\x01",
                     17)},
        {R"({"platform":"Web","distribution":"Local","checkDomain":"1","domains":"A.com;B"})",
         defaults + std::string("Local\0\x01"
                                "a.com;b\0",
                                15)},
        {R"({"platform":"WEB","cursorSize":64,"checkDomain":true})",
         defaults + std::string("\0\0\0", 3)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.job);
        SMem stream;
        // The parsed temporary lives until the end of this statement, so the reference stays valid
        // throughout the call.
        WriteConfigFile(stream, *ParseObject(c.job));
        EXPECT_EQ(BytesOf(stream), c.bytes);
    }
}
