/*
 * Writes the texture pages of an object and then the place of each frame on them. WritePackSection
 * picks plain or one-bit pages by the monochrome colour and hands on the places vector to be
 * filled. WritePlacements uses that vector to turn a frame's pack number into a texture, plane and
 * offset, so it has to run second and with the same vector.
 */
#include "builder/compilers/ObjectPacks.h"
#include "builder/BuildValues.h"

#include "builder/BUILD_PARAMS.h"
#include "builder/PBuilder.h"
#include "builder/compilers/ConvertImage.h"
#include "builder/compilers/MonochromeLines.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

namespace {
constexpr int kMaxPackCount = 255;
constexpr int kPackedFrame = -1;
// Pixels of the page's edge that do not count against a JPEG page.
constexpr int kJpegBorder = 2;

// The type is checked as well, so a missing key or a number stored as text does not pass for -1.
bool IsMinusOne(const SJsonObj* frame, const char* key) {
    const SJsonValue* value = SJsonItem::AsValue(frame->Get(key));
    return value && value->GetType() == SJsonValue::TypeInt && value->GetInt64() == kPackedFrame;
}

bool WritePlainPacks(PBuilder& builder, SStream& game, SStream& graphics, const SString& packFolder,
                     const SJsonArray* packs, int flags, const char* adjustment,
                     std::vector<PACK_PLACE>& places) {
    const int count = packs ? packs->GetCount() : 0;
    // The count goes out as a u8, where 256 would be written as 0.
    if (count > kMaxPackCount) {
        builder.Log("ERROR: please update assets");
        return false;
    }
    // Replaces whatever the vector held, so a pack number beyond this object's pages fails the
    // range check in WritePlacements.
    places.assign(size_t(count), PACK_PLACE());
    game.WriteU8(uint8_t(count));
    for (int p = 0; p < count; p++) {
        const PACK_GROUP group = PACK_GROUP::Read(SJsonItem::AsObj(packs->GetItemAt(p)));
        const SString path = GetPackPagePath(packFolder, p);
        // Kept per page, so one low group does not halve the pages after it.
        const int pageFlags = flags | (group.IsHalfSize() ? kPackHalfSize : 0);
        const bool live = (flags & BUILD_PARAMS::kLive) != 0;
        SImage page;
        if (!live) {
            SMem file;
            if (!file.LoadFile(path.GetText()) || !page.Load(&file, -1)) {
                builder.Log(("ERROR: cannot load\n" + ShownPath(path)).GetText());
                return false;
            }
        }
        // A live build has loaded no page, so the test stops before looking at the empty image.
        const bool jpeg = !live && !page.HasTransparency(kJpegBorder);
        if (!ConvertImage(builder, game, graphics, live ? nullptr : &page, pageFlags, adjustment,
                          path.GetText(), jpeg, kMaxTextureSide)) {
            builder.Log(("ERROR: cannot convert " + ShownPath(path)).GetText());
            return false;
        }
        group.Write(game);
        // Plane and offset keep their defaults of 255 and 0, as each page here is a texture of its
        // own.
        places[size_t(p)].texture = p;
    }
    return true;
}
} // namespace

bool WritePackSection(PBuilder& builder, SStream& game, SStream& graphics,
                      const SString& packFolder, const SJsonArray* packs, uint32_t monochrome,
                      int flags, const char* adjustment, std::vector<PACK_PLACE>& places) {
    if (monochrome != 0)
        return WriteMonochromePacks(builder, game, graphics, packFolder, packs, flags, places);
    return WritePlainPacks(builder, game, graphics, packFolder, packs, flags, adjustment, places);
}

bool WritePlacements(PBuilder& builder, SStream& game, const SJsonArray* frames,
                     const std::vector<PACK_PLACE>& places) {
    for (int i = 0; frames && i < frames->GetCount(); i++) {
        // Stands in for an element that is no object, which keeps one entry per frame: the five
        // leading bytes are written and no place follows.
        static const SJsonObj kNoFrame;
        const SJsonObj* frame = SJsonItem::AsObj(frames->GetItemAt(i));
        if (!frame) frame = &kNoFrame;
        game.WriteU16(uint16_t(frame->GetInt("index")));
        game.WriteU16(uint16_t(frame->GetInt("index2")));
        game.WriteU8(frame->GetBool("flipped") ? 1 : 0);
        // Tests the JSON value and not the written field, where -1 and 65535 would both be 0xFFFF.
        if (!IsMinusOne(frame, "index2")) continue;
        const int pack = frame->GetInt("pack");
        if (pack < 0 || pack >= int(places.size())) {
            builder.Log("ERROR: please update assets");
            return false;
        }
        const PACK_PLACE& place = places[size_t(pack)];
        game.WriteU8(uint8_t(place.texture));
        game.WriteU8(uint8_t(place.plane));
        // The offset moves the frame to where its page sits in the texture: 0x00200010 adds 16 to
        // x and, in the next line, 32 to y.
        game.WriteU16(uint16_t(frame->GetInt("x") + int(place.offset & 0xFFFF)));
        game.WriteU16(uint16_t(frame->GetInt("y") + int(place.offset >> 16)));
        game.WriteU16(uint16_t(frame->GetInt("w")));
        game.WriteU16(uint16_t(frame->GetInt("h")));
        game.WriteU8(frame->GetBool("rotated") ? 1 : 0);
    }
    return true;
}
