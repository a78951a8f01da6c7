/*
 * Serialises the build settings of one JSON object into a flat binary record whose fields have no
 * tags, so their order and widths are the format. Numbers arrive as decimal text and are narrowed
 * to the width written, while strings end with a zero byte. A block for the web platform closes
 * the record.
 */
#include "builder/data/ConfigFile.h"

#include <cstdlib>

#include "builder/BuildValues.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SStream.h"
#include "project/DocumentReads.h"

namespace {
constexpr int kSmallestCursor = 1;
constexpr int kLargestCursor = 512;
constexpr int kDefaultCursor = 128;
constexpr double kSmallestButtonScale = 1.0;
constexpr double kLargestButtonScale = 10.0;

// "x1.5": the number after the first character when 1 to 10, else 0; as decimal
// text with one digit after the point at least.
SString ButtonScaleText(const SString& text) {
    double scale = text.GetLength() > 1 ? std::strtod(text.GetText() + 1, nullptr) : 0.0;
    if (scale < kSmallestButtonScale || scale > kLargestButtonScale) scale = 0.0;
    SString digits;
    digits.Format("%.6f", scale);
    // Strips trailing zeros but keeps one digit after the point: 1.5 goes from "1.500000" to
    // "1.5", and 2 stops at "2.0" because the character before its last zero is the point.
    while (digits.GetLength() > 0 && digits.GetText()[digits.GetLength() - 1] == '0' &&
           digits.GetText()[digits.GetLength() - 2] != '.')
        digits.SetLength(digits.GetLength() - 1);
    return digits;
}
} // namespace

void WriteConfigFile(SStream& stream, const SJsonObj& job) {
    stream.WriteU8(IsSwitchMember(&job, "forceLowQuality") ? 1 : 0);
    stream.WriteU16(uint16_t(ReadDecimal(ReadText(&job, "forceLowQualityIfLess"))));
    stream.WriteU8(uint8_t(ReadDecimal(ReadText(&job, "defaultFontSize"))));
    const int cursor = ReadDecimal(ReadText(&job, "cursorSize"));
    // A size outside 1 to 512 becomes 128 instead of the nearest limit, so an absent or unreadable
    // setting that reads as 0 gets the default too.
    stream.WriteU16(
        uint16_t(cursor >= kSmallestCursor && cursor <= kLargestCursor ? cursor : kDefaultCursor));
    stream.WriteStringZ(ReadText(&job, "storeUrl").GetText());
    stream.WriteStringZ(ReadText(&job, "rateUrl").GetText());
    stream.WriteStringZ(ButtonScaleText(ReadText(&job, "userButtonSize")).GetText());
    // These three bytes are inverted: the setting says "no", the byte says whether the medium is
    // on.
    stream.WriteU8(IsSwitchMember(&job, "noSong") ? 0 : 1);
    stream.WriteU8(IsSwitchMember(&job, "noVideo") ? 0 : 1);
    stream.WriteU8(IsSwitchMember(&job, "noVoice") ? 0 : 1);
    // Other platforms end here, so a field meant for every platform has to go above this line.
    if (ReadText(&job, "platform").Compare("WEB", /*caseSensitive=*/false) != 0) return;
    stream.WriteStringZ(ReadText(&job, "distribution").GetText());
    stream.WriteU8(IsSwitchMember(&job, "checkDomain") ? 1 : 0);
    stream.WriteStringZ(ReadText(&job, "domains").Lower().GetText());
}
