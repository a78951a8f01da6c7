/*
 * Writes one element of the on-screen layout as a binary record. A disabled element is a single 0
 * byte; an enabled one is 1 followed by fixed-width fields, 22 bytes in total, so a reader must
 * test the first byte before taking the rest. The small readers turn text and numbers from the
 * JSON into byte codes and replace values they do not know with a default, so odd input does not
 * fail the build.
 */
#include "builder/data/LayoutRecord.h"

#include <cstdint>

#include "builder/BuildValues.h"
#include "builder/PBuilder.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SStream.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"

namespace {
constexpr int kMaxAnchor = 3;
constexpr int kMaxDynamic = 3;
constexpr int kMaxGrid = 1024;
constexpr int kMinZoom = 100;
constexpr int kMaxZoom = 400;
constexpr int kDefaultZoom = 200;
// "bag" and "talk" switches.
constexpr uint8_t kSwitchEnabled = 1;
// Any text other than the two names, including none, is written as 0.
constexpr uint8_t kSwitchInverted = 2;

bool IsText(const SString& text, const char* name) {
    return text.Compare(name, /*caseSensitive=*/false) == 0;
}

uint8_t ReadAnchor(const SJsonObj* element, const char* key) {
    const int anchor = ReadInt(element, key);
    // An anchor outside 0 to 3 becomes 0, not the nearest limit.
    return anchor >= 0 && anchor <= kMaxAnchor ? uint8_t(anchor) : 0;
}

uint8_t ReadSwitch(const SJsonObj* element, const char* key) {
    const SString text = ReadText(element, key);
    if (IsText(text, "Enabled")) return kSwitchEnabled;
    if (IsText(text, "Inverted")) return kSwitchInverted;
    return 0;
}

// The bag's position in the trigger modes plus 1; 1 for any other text.
uint8_t ReadMode(PBuilder& builder, const SJsonObj* element) {
    const SString mode = ReadText(element, "mode");
    const SStringArray& modes = builder.GetProject().GetVocabulary().triggerModes;
    // Case is ignored. The first mode in the list gives 1, the same as an unknown text, so the two
    // cannot be told apart in the record.
    for (int i = 0; i < modes.GetCount(); i++)
        if (IsText(mode, modes.GetAt(i).GetText())) return uint8_t(i + 1);
    return 1;
}

bool IsUsable(PBuilder& builder, const char* image, bool magnify) {
    // A magnify element or one given no image name needs no file. Otherwise the name must not be
    // empty, as the path would then be just the folder, and the file must exist.
    if (magnify || !image) return true;
    SDisk disk;
    const SString path = builder.GetProject().GetProjectFolder() + "IMAGE\\" + image;
    return *image && disk.FileExists(path.GetText());
}
} // namespace

bool BuildLayout(PBuilder& builder, SStream& stream, const SJsonObj* element, int index,
                 const char* image, bool magnify) {
    const bool enabled = ReadFlag(element, "active") && IsUsable(builder, image, magnify);
    stream.WriteU8(enabled ? 1 : 0);
    // A disabled element is a valid result, so this returns true after the one byte.
    if (!enabled) return true;
    for (const char* key : {"x", "y", "width", "height"})
        stream.WriteU16(uint16_t(ReadInt(element, key)));
    stream.WriteU8(ReadAnchor(element, "horz"));
    stream.WriteU8(ReadAnchor(element, "vert"));
    stream.WriteU8(uint8_t(GetTextAlignOfName(ReadText(element, "align").GetText())));
    // Only the bag has a mode. Others write 0, a value ReadMode does not give for the first modes
    // or for unknown text, and the byte keeps the later fields in place.
    stream.WriteU8(index == kLayoutBagIndex ? ReadMode(builder, element) : 0);
    stream.WriteU8(ReadFlag(element, "rclick") ? 1 : 0);
    stream.WriteU8(ReadSwitch(element, "bag"));
    stream.WriteU8(ReadSwitch(element, "talk"));
    stream.WriteU8(ReadFlag(element, "input") ? 1 : 0);
    const int dynamic = ReadInt(element, "dynamic");
    // Too large a value is handled in three ways here: a dynamic of 7 is cut to 3, a grid of 2000
    // becomes 0, and a zoom of 450, like one below 100, becomes 200.
    stream.WriteU8(uint8_t(dynamic > kMaxDynamic ? kMaxDynamic : dynamic));
    const int grid = ReadInt(element, "grid");
    stream.WriteU16(uint16_t(grid <= kMaxGrid ? grid : 0));
    const int zoom = ReadInt(element, "zoom");
    stream.WriteU16(uint16_t(zoom >= kMinZoom && zoom <= kMaxZoom ? zoom : kDefaultZoom));
    return true;
}
