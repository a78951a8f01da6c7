/*
 * Checks how ReadFontDescription turns a font package, a JSON description followed by page files,
 * into the binary font block. Exact bytes are compared for the form with a graphics slot and for
 * the one without. Further tests cover descriptions whose values do not fit their fields, values
 * of the wrong JSON type, and the built-in fonts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/data/FontBlock.h"
#include "common/MemText.h"
#include "core/containers/SArray.h"
#include "core/io/SMem.h"
#include "project/GameFont.h"

namespace {

// A package of the description text and pages of the given bytes.
class PACKAGE {
public:
    PACKAGE(const std::string& description, const std::vector<std::string>& pages) {
        Add(description);
        for (const std::string& page : pages)
            Add(page);
    }
    ~PACKAGE() { streams.DeleteItems(); }
    // The package owns its streams through plain pointers, so a copy would delete them a second
    // time.
    PACKAGE(const PACKAGE&) = delete;
    PACKAGE& operator=(const PACKAGE&) = delete;

    SArray<SMem*> streams;

private:
    void Add(const std::string& bytes) {
        SMem* stream = new SMem();
        stream->Write(bytes.data(), int(bytes.size()));
        streams.Add(stream);
    }
};

const char* const kGeneral = R"("general": {"version": 1, "texSize": 512, "texCount": 2,
    "charY": 7, "charHeight": 40, "charCount": 2, "spaceWidth": 16, "spacing": -3,
    "lineSpacing": 0, "cjk": true})";
// The third entry lies past the charCount of 2 and must not reach the block.
const char* const kChars = R"("chars": [{"code": 65, "tex": 0, "x": 2, "y": 2, "w": 20},
    {"code": 12354, "tex": 1, "x": 300, "y": 44, "w": 255}, {"code": 9}])";

std::string Description(const std::string& general, const std::string& chars) {
    return "{" + general + ", " + chars + "}";
}

TEST(FontBlockTest, WritesTheBlockAndAppendsThePages) {
    PACKAGE package(Description(kGeneral, kChars), {"PNG1", "PNG-2"});
    SMem out;
    SMem graphics;
    // Three bytes are already in the graphics, so the slot must hold position 3 and the pages must
    // be appended behind them.
    graphics.Write("xyz", 3);
    ASSERT_TRUE(ReadFontDescription(out, &graphics, package.streams, /*noSlot=*/false));
    // Numbers are little-endian: 512 is 00 02 and 12354 is 42 30. The two spacings are stored plus
    // 128, so -3 becomes 7D and 0 becomes 80. After the two entries of 8 bytes come the page
    // lengths, 4 and 5.
    const std::string expected = std::string("\x03\0\0\0\0\0", 6) + // slot: position 3, tag 0
                                 std::string("\x01\x00\x02\x02\x07\x28\x10\x7D\x80\x02\x00", 11) +
                                 std::string("\x41\x00\x00\x02\x00\x02\x00\x14", 8) +
                                 std::string("\x42\x30\x01\x2C\x01\x2C\x00\xFF", 8) +
                                 std::string("\x04\0\0\0\x05\0\0\0", 8);
    EXPECT_EQ(BytesOf(out), expected);
    // The slot's own place in the stream, byte 0, is recorded as an offset.
    EXPECT_EQ(out.GetOffsets(), std::vector<int32_t>{0});
    EXPECT_EQ(BytesOf(graphics), "xyzPNG1PNG-2");
    // The call must leave each stream of the package at its start.
    for (int k = 0; k < package.streams.GetCount(); k++)
        EXPECT_EQ(package.streams[k]->Tell(), 0);
}

TEST(FontBlockTest, CacheFormHasNoSlotAndNoPages) {
    PACKAGE package(Description(kGeneral, kChars), {"PNG1", "PNG-2"});
    SMem out;
    ASSERT_TRUE(ReadFontDescription(out, nullptr, package.streams, /*noSlot=*/true));
    EXPECT_EQ(out.GetSize(), GetFontBlockSize(2, 2));
    // An 11-byte header, 8 bytes for each character and 4 for each page length: 35 bytes.
    EXPECT_EQ(GetFontBlockSize(2, 2), 11 + 2 * 8 + 2 * 4);
    EXPECT_TRUE(out.GetOffsets().empty());
    // Without a slot the block starts at once with its version.
    EXPECT_EQ(out.GetBuffer()[0], 1);
}

TEST(FontBlockTest, RefusesWhatDoesNotFitWithoutWriting) {
    struct CASE {
        const char* name;
        std::string description;
        int pages;
    };
    // Swaps one member of kGeneral: it finds the key up to its colon and replaces the text up to
    // the next comma or brace. The key must occur in kGeneral, or there is no place to replace.
    auto general = [](const std::string& change) {
        std::string text = kGeneral;
        const size_t at = text.find(change.substr(0, change.find(':') + 1));
        text.replace(at, text.find_first_of(",}", at) - at, change);
        return text;
    };
    // The first entry is valid, so a refusal comes from the second, and even then nothing of the
    // first may have been written.
    auto chars = [](const std::string& last) {
        return std::string(R"("chars": [{"code": 65, "tex": 0, "x": 2, "y": 2, "w": 20}, )") +
               last + "]";
    };
    // Most values lie just outside their field. Spacing is one byte offset by 128, so it runs from
    // -128 to 127: 128 would become 256 and -129 would become -1. With a texCount of 2 the pages
    // are 0 and 1, and a charCount of 4 exceeds the three entries.
    const CASE cases[] = {
        {"one page short", Description(kGeneral, kChars), 1},
        {"one page over", Description(kGeneral, kChars), 3},
        {"not JSON", "texCount 2", 2},
        {"w 300", Description(kGeneral, chars(R"({"code": 66, "tex": 1, "w": 300})")), 2},
        {"w negative", Description(kGeneral, chars(R"({"code": 66, "tex": 1, "w": -1})")), 2},
        {"tex past texCount", Description(kGeneral, chars(R"({"code": 66, "tex": 2})")), 2},
        {"code past 16 bits", Description(kGeneral, chars(R"({"code": 65536, "tex": 1})")), 2},
        {"x past 16 bits", Description(kGeneral, chars(R"({"code": 66, "x": 70000})")), 2},
        {"charCount past chars", Description(general(R"("charCount": 4)"), kChars), 2},
        {"chars not an array", Description(kGeneral, R"("chars": 5)"), 2},
        {"charY 256", Description(general(R"("charY": 256)"), kChars), 2},
        {"charHeight 300", Description(general(R"("charHeight": 300)"), kChars), 2},
        {"spaceWidth 256", Description(general(R"("spaceWidth": 256)"), kChars), 2},
        {"spacing 128", Description(general(R"("spacing": 128)"), kChars), 2},
        {"lineSpacing -129", Description(general(R"("lineSpacing": -129)"), kChars), 2},
        {"texSize 65536", Description(general(R"("texSize": 65536)"), kChars), 2},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        PACKAGE package(c.description, std::vector<std::string>(size_t(c.pages), "PNG"));
        SMem out;
        SMem graphics;
        EXPECT_FALSE(ReadFontDescription(out, &graphics, package.streams, false));
        // Both streams must stay empty, so a caller can go on using them after a refusal.
        EXPECT_EQ(out.GetSize(), 0);
        EXPECT_EQ(graphics.GetSize(), 0);
    }
    // A package without even a description stream is refused too.
    SArray<SMem*> empty;
    SMem out;
    EXPECT_FALSE(ReadFontDescription(out, nullptr, empty, false));
}

TEST(FontBlockTest, ValuesOfOtherTypesReadAsZero) {
    PACKAGE package(R"({"general": {"texCount": 1, "spacing": "x", "charCount": 1,
        "cjk": 1, "texSize": 1.5}, "alphabets": 3, "chars": [7]})",
                    {"P"});
    SMem out;
    ASSERT_TRUE(ReadFontDescription(out, nullptr, package.streams, true));
    // The text "x" and the fraction 1.5 both read as 0, so the spacing is stored as 80 and the
    // page size as 00 00. The entry 7 is no object and gives 8 zero bytes. The length of 23 is
    // passed because the text contains zero bytes.
    EXPECT_EQ(BytesOf(out), std::string("\0\0\0\x01\0\0\0\x80\x80\x01\0" // block
                                        "\0\0\0\0\0\0\0\0"               // the entry, all 0
                                        "\x01\0\0\0",
                                        23));
}

} // namespace

namespace {

TEST(FontBlockTest, BuiltInFontsWriteTheirBlocks) {
    for (const char* name :
         {"Adventure", "Cartoon", "Comic", "Courier", "Pixel", "Roman", "Standard"}) {
        SCOPED_TRACE(name);
        SArray<SMem*> package;
        ASSERT_TRUE(LoadGameFont("", name, package));
        SMem out;
        SMem graphics;
        EXPECT_TRUE(ReadFontDescription(out, &graphics, package, false));
        // More than the 6 bytes of the slot means that a block was written behind it.
        EXPECT_GT(out.GetSize(), 6);
        package.DeleteItems();
    }
}

} // namespace
