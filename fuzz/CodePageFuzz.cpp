// The converters between Windows-1252, UTF-8 and UTF-16 over any bytes: every
// Windows-1252 text survives its round trips, and no converter writes past the
// room its contract names.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "core/text/SString.h"
#include "core/text/SUniString.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    // The limit keeps the casts to int and the buffer sizes small: 65536 bytes need at most 3 *
    // 65536 + 1 = 196609.
    if (size > 1 << 16) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    int n = int(size);

    // The bytes as Windows-1252 text.
    auto utf8 = std::make_unique<char[]>(3 * size + 1);
    // One Windows-1252 byte takes at most three in UTF-8: the euro sign, 0x80, becomes E2 82 AC.
    // Each result gets its own heap buffer of just the promised size, so that a memory checker can
    // catch a write past it.
    int utf8Length = Cp1252ToUtf8(bytes, n, utf8.get());
    FuzzCheck(utf8Length == Cp1252Utf8Length(bytes, n), "the length is told exactly");
    auto back = std::make_unique<char[]>(size_t(utf8Length) + 1);
    int backLength = Utf8ToCp1252(utf8.get(), utf8Length, back.get());
    // Compared by length and not as zero-ended text, since the input may hold zero bytes.
    FuzzCheck(std::string_view(back.get(), size_t(backLength)) == std::string_view(bytes, size),
              "Windows-1252 text survives UTF-8");
    // UTF-16 needs no more units than UTF-8 has bytes: one to three bytes give one unit, four give
    // a surrogate pair.
    auto wide = std::make_unique<char16_t[]>(size_t(utf8Length) + 1);
    int wideLength = Utf8ToUtf16(utf8.get(), utf8Length, wide.get());
    auto narrow = std::make_unique<char[]>(size_t(wideLength) + 1);
    int narrowLength = Utf16ToCp1252(wide.get(), wideLength, narrow.get());
    FuzzCheck(std::string_view(narrow.get(), size_t(narrowLength)) == std::string_view(bytes, size),
              "Windows-1252 text survives UTF-16");

    // The bytes as UTF-8 text: whatever comes out converts on without growing.
    auto cp1252 = std::make_unique<char[]>(size + 1);
    // These bytes may be malformed UTF-8 or hold characters that Windows-1252 lacks, so only the
    // length is checked, not the text.
    int cp1252Length = Utf8ToCp1252(bytes, n, cp1252.get());
    FuzzCheck(cp1252Length <= n, "UTF-8 never grows into Windows-1252");
    auto units = std::make_unique<char16_t[]>(size + 1);
    int unitCount = Utf8ToUtf16(bytes, n, units.get());
    // A single unit takes up to three bytes, while a surrogate pair takes four for its two units,
    // so three per unit is enough.
    auto again = std::make_unique<char[]>(3 * size_t(unitCount) + 1);
    int againLength = Utf16ToUtf8(units.get(), unitCount, again.get());
    auto unitsAgain = std::make_unique<char16_t[]>(size_t(againLength) + 1);
    int unitCountAgain = Utf8ToUtf16(again.get(), againLength, unitsAgain.get());
    // The first UTF-16 result is the reference, not the input: malformed bytes need not come back,
    // but what was made of them must be stable.
    FuzzCheck(std::u16string_view(units.get(), size_t(unitCount)) ==
                  std::u16string_view(unitsAgain.get(), size_t(unitCountAgain)),
              "UTF-16 from UTF-8 survives its own round trip");

    // The string classes' conversions.
    SString text;
    // SetN takes the length, so zero bytes become part of the text and the comparison below covers
    // them.
    text.SetN(bytes, n);
    SString converted = text.GetUtf8();
    converted.FromUtf8();
    FuzzCheck(converted.GetLength() == text.GetLength() &&
                  std::string_view(converted.GetText(), size_t(converted.GetLength())) ==
                      std::string_view(bytes, size),
              "SString survives UTF-8");
    SUniString uni;
    // The result is not compared; this only runs the conversions, so just a crash or a memory
    // error can fail here.
    uni.SetUtf8(text.GetText());
    uni.ToUtf8();
    return 0;
}
