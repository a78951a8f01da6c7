/*
 * Turns a bitmap font's JSON description and its page images into a compact binary block, and
 * reads the page sizes back out of such a block. WriteBlock parses the description into a
 * FONT_BLOCK, whose Read checks the values before its Write emits a byte, so a refused package
 * leaves both streams as they were. The page images go to the graphics stream and only their sizes
 * stay in the block. The offsets used for reading back mirror the write order, so the two must
 * change together.
 */
#include "builder/data/FontBlock.h"

#include <cstdint>
#include <vector>

#include "builder/ItemFields.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"

namespace {
// A block without its slot: its head (the page count its fourth byte, the character
// count a u16 from its tenth), the characters, then each page's PNG size as u32.
constexpr int kFontHeadBytes = 11;
constexpr int kFontCharBytes = 8;
constexpr int kFontPageBytes = 4;
// Offsets within the head follow from the order in FONT_BLOCK::Write: the CJK flag takes byte 0
// and the texture size bytes 1 and 2, which puts the page count at 3. Five single bytes follow at
// 4 to 8, so the character count takes 9 and 10 and the head ends at 11.
constexpr int kFontPageCountAt = 3;
constexpr int kFontCharCountAt = 9;
constexpr int64_t kU8 = 0xFF;
constexpr int64_t kU16 = 0xFFFF;
// Spacings are stored as a byte 128 above the value.
constexpr int64_t kSpacingBias = 128;
// With the bias added this range fills a byte exactly: -128 is stored as 0, -2 as 126 and 127 as
// 255.
constexpr int64_t kSpacingMin = -128;
constexpr int64_t kSpacingMax = 127;

// An integer member, or 0 when absent or of another type.
int64_t ReadInteger(const SJsonObj* object, const char* key) {
    // A null object also reads as 0, which lets callers pass on the result of a failed AsObj
    // without testing it.
    const SJsonValue* value = object ? SJsonItem::AsValue(object->Get(key)) : nullptr;
    return value && value->GetType() == SJsonValue::TypeInt ? value->GetInt64() : 0;
}

bool Within(int64_t value, int64_t low, int64_t high) {
    return value >= low && value <= high;
}

// Fields stay 64 bits wide until they are written, so that a value too large for its field is seen
// by the range check and not cut down first.
struct FONT_CHAR {
    int64_t code;
    int64_t tex;
    int64_t x;
    int64_t y;
    int64_t w;
};

// The values of the block, each checked against its field.
struct FONT_BLOCK {
    bool cjk = false;
    int64_t texSize = 0;
    int64_t texCount = 0;
    int64_t charY = 0;
    int64_t charHeight = 0;
    int64_t spaceWidth = 0;
    int64_t spacing = 0;
    int64_t lineSpacing = 0;
    std::vector<FONT_CHAR> chars;

    bool Read(const SJsonObj& description, int pageCount);
    void Write(SStream& out) const;
};

// Fills the block from "general" and the first "charCount" entries of "chars", and returns false
// at the first value that does not fit. The object may then be partly filled and must not be
// written.
bool FONT_BLOCK::Read(const SJsonObj& description, int pageCount) {
    const SJsonObj* general = SJsonItem::AsObj(description.Get("general"));
    const SJsonValue* cjkValue = general ? SJsonItem::AsValue(general->Get("cjk")) : nullptr;
    cjk = cjkValue && cjkValue->IsTrue();
    texSize = ReadInteger(general, "texSize");
    texCount = ReadInteger(general, "texCount");
    charY = ReadInteger(general, "charY");
    charHeight = ReadInteger(general, "charHeight");
    spaceWidth = ReadInteger(general, "spaceWidth");
    spacing = ReadInteger(general, "spacing");
    lineSpacing = ReadInteger(general, "lineSpacing");
    const int64_t charCount = ReadInteger(general, "charCount");
    const SJsonArray* entries = SJsonItem::AsArray(description.Get("chars"));
    const int64_t entryCount = entries ? entries->GetCount() : 0;
    // These checks also protect the loop below: without a "chars" array entryCount is 0, so any
    // positive charCount is refused and entries is not used while null. Entries beyond charCount
    // are allowed and ignored.
    if (texCount != pageCount || !Within(texCount, 0, kU8) || !Within(texSize, 0, kU16) ||
        !Within(charY, 0, kU8) || !Within(charHeight, 0, kU8) || !Within(spaceWidth, 0, kU8) ||
        !Within(spacing, kSpacingMin, kSpacingMax) ||
        !Within(lineSpacing, kSpacingMin, kSpacingMax) || !Within(charCount, 0, kU16) ||
        charCount > entryCount)
        return false;
    chars.reserve(size_t(charCount));
    for (int i = 0; i < int(charCount); i++) {
        const SJsonObj* entry = SJsonItem::AsObj(entries->GetItemAt(i));
        const FONT_CHAR c{ReadInteger(entry, "code"), ReadInteger(entry, "tex"),
                          ReadInteger(entry, "x"), ReadInteger(entry, "y"),
                          ReadInteger(entry, "w")};
        // The page index must name an existing page. With no pages the range is 0 to -1, which
        // nothing meets, so a font without pages can hold no characters.
        if (!Within(c.code, 0, kU16) || !Within(c.tex, 0, texCount - 1) || !Within(c.x, 0, kU16) ||
            !Within(c.y, 0, kU16) || !Within(c.w, 0, kU8))
            return false;
        chars.push_back(c);
    }
    return true;
}

// Expects a block that Read accepted, since the casts below drop any bits that do not fit.
// Changing a field here means changing the head constants and GetFontBlockSize as well.
void FONT_BLOCK::Write(SStream& out) const {
    out.WriteU8(cjk ? 1 : 0);
    out.WriteU16(uint16_t(texSize));
    out.WriteU8(uint8_t(texCount));
    out.WriteU8(uint8_t(charY));
    out.WriteU8(uint8_t(charHeight));
    out.WriteU8(uint8_t(spaceWidth));
    out.WriteU8(uint8_t(spacing + kSpacingBias));
    out.WriteU8(uint8_t(lineSpacing + kSpacingBias));
    out.WriteU16(uint16_t(chars.size()));
    for (const FONT_CHAR& c : chars) {
        out.WriteU16(uint16_t(c.code));
        out.WriteU8(uint8_t(c.tex));
        out.WriteU16(uint16_t(c.x));
        out.WriteU16(uint16_t(c.y));
        out.WriteU8(uint8_t(c.w));
    }
}

bool ParseDescription(const SMem& text, SJsonObj& description) {
    const char* begin = reinterpret_cast<const char*>(text.GetBuffer());
    // A stream without a buffer counts as a failed parse, which keeps the pointer arithmetic off a
    // null pointer.
    return begin && SJsonParser(begin, begin + text.GetSize()).Parse(description, nullptr);
}

bool WriteBlock(SStream& out, SStream* graphics, SArray<SMem*>& package, bool noSlot) {
    // Every stream is checked for null before anything is written, because the sizes and the page
    // copies below dereference each one.
    if (package.GetCount() == 0 || !package[0]) return false;
    for (int k = 1; k < package.GetCount(); k++)
        if (!package[k]) return false;
    SJsonObj description;
    FONT_BLOCK block;
    if (!ParseDescription(*package[0], description) ||
        !block.Read(description, package.GetCount() - 1))
        return false;
    // The slot takes the graphics position before the pages are appended, so it points at the
    // first page. A reader finds the later ones by adding up sizes: with pages of 500 and 700
    // bytes, the second starts 500 past the slot's position.
    if (!noSlot) WriteGraphicsSlot(out, graphics ? uint32_t(graphics->Tell()) : 0, 0);
    block.Write(out);
    for (int k = 1; k < package.GetCount(); k++)
        out.WriteU32(uint32_t(package[k]->GetSize()));
    for (int k = 1; graphics && k < package.GetCount(); k++)
        graphics->Write(package[k]->GetBuffer(), package[k]->GetSize());
    return true;
}
} // namespace

bool ReadFontDescription(SStream& out, SStream* graphics, SArray<SMem*>& package, bool noSlot) {
    const bool written = WriteBlock(out, graphics, package, noSlot);
    // The rewind happens on success and on failure alike, so the caller can read the package again
    // in either case.
    for (int k = 0; k < package.GetCount(); k++)
        if (package[k]) package[k]->Seek(0);
    return written;
}

int GetFontBlockSize(int charCount, int pageCount) {
    return kFontHeadBytes + kFontCharBytes * charCount + kFontPageBytes * pageCount;
}

bool ReadFontBlockPages(const SMem& block, std::vector<uint32_t>& pageSizes) {
    pageSizes.clear();
    const uint8_t* bytes = block.GetBuffer();
    // The size is tested first, since the two counts are read from inside the head.
    if (!bytes || block.GetSize() < kFontHeadBytes) return false;
    const int pageCount = bytes[kFontPageCountAt];
    const int charCount = bytes[kFontCharCountAt] | bytes[kFontCharCountAt + 1] << 8;
    // The counts come from the bytes themselves, so the total they imply must match the real size
    // before the page table is read. For 95 characters and 2 pages that is 11 + 760 + 8 = 779
    // bytes; one byte more or less is refused.
    if (block.GetSize() != GetFontBlockSize(charCount, pageCount)) return false;
    const uint8_t* sizes = bytes + kFontHeadBytes + kFontCharBytes * charCount;
    for (int k = 0; k < pageCount; k++, sizes += kFontPageBytes)
        pageSizes.push_back(uint32_t(sizes[0]) | uint32_t(sizes[1]) << 8 |
                            uint32_t(sizes[2]) << 16 | uint32_t(sizes[3]) << 24);
    return true;
}
