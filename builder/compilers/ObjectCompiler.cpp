/*
 * Compiles an object asset into its game record and the pictures that go with it. BuildObject
 * writes the header first and stops there for a clone; otherwise icons, sub-objects, animations,
 * packs and frame placements follow in a fixed order. OBJECT_RUN carries the streams and the table
 * of frames already seen through the animation, direction and frame writers. The record has no
 * marks between its parts, so counts and flags written early decide how the later bytes are read.
 */
#include "builder/compilers/ObjectCompiler.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "builder/BUILD_PARAMS.h"
#include "builder/BuildValues.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "builder/compilers/InterfaceIcons.h"
#include "builder/compilers/ObjectMask.h"
#include "builder/compilers/ObjectPacks.h"
#include "core/base/REC2.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/io/SStream.h"
#include "graphics/SImage.h"
#include "project/NameConverters.h"
#include "project/ObjectAnims.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"

namespace {
// The order the runtime reads the direction blocks in, and the order in which
// the first direction with frames becomes the default one.
constexpr int kWrittenDirections[kDirectionCount] = {1, 0, 2, 3, 5, 4, 7, 6};
constexpr int kDefaultDirections[kDirectionCount] = {1, 0, 2, 3, 4, 5, 6, 7};
// Stored as the default direction of an animation that has no frames at all.
constexpr int kFallbackDirection = 1;
constexpr uint8_t kNone = 255;
// References keep the animation in a byte where 255 means none.
constexpr int kMaxReferencedAnim = 254;
constexpr int kMaxByteCount = 255;
constexpr int kMaxWordCount = 65535;
constexpr int kFullPercent = 100;
constexpr int kRectSides = 4;
constexpr int kBitsPerByte = 8;
constexpr int kTopByteShift = 24;
// A frame is packed with its animation in the top byte, its direction in the next and its index in
// the low 16 bits: animation 3, direction 2, frame 5 is 0x03020005.
constexpr int kAnimShift = 24;
constexpr int kDirectionShift = 16;
constexpr uint32_t kFrameBits = 0xFFFF;
constexpr uint32_t kByteBits = 0xFF;

const SJsonObj* ObjectAt(const SJsonArray* array, int index) {
    return array ? SJsonItem::AsObj(array->GetItemAt(index)) : nullptr;
}

int CountOf(const SJsonArray* array) {
    return array ? array->GetCount() : 0;
}

void WriteText(SStream& stream, const SString& text) {
    stream.WriteStringZ(text.GetText());
}

// The position of the text in the list, 0 when it is not there.
uint8_t IndexIn(const SStringArray& list, const SString& text) {
    return uint8_t(std::max(0, list.Find(text.GetText())));
}

// An animation name that stays one folder inside ANIM\.
bool IsSafeAnimName(const SString& name) {
    // The name becomes part of a file path in WriteDirection, so separators are refused, and so
    // are two dots in a row anywhere in it.
    const std::string_view text = name.GetText();
    return text.find_first_of("\\/") == std::string_view::npos &&
           text.find("..") == std::string_view::npos;
}

// What every frame of one object needs.
struct OBJECT_RUN {
    PBuilder& builder;
    SStream& game;
    SStream& graphics;
    int flags = 0;
    // The object's sub-object count, and so the number of rectangles each frame writes.
    int subCount = 0;
    // Set unless the object is disabled or has "bbox"; when it is not set, every frame writes 0 in
    // place of a mask.
    bool masks = false;
    SString animFolder;
    // The first frame of each MD5: animation, direction and frame index packed.
    std::map<SString, uint32_t, TextOrder> seen;

    // Answers false in every case, so that callers can log and leave in one return statement.
    bool Fail(const char* line) {
        builder.Log(line);
        return false;
    }
    bool Fail(const SString& line) { return Fail(line.GetText()); }
};

// The entry of the direction in "dirs", its name compared without case.
const SJsonObj* FindDirection(const SJsonArray* dirs, int direction) {
    // The first matching entry wins when a direction is listed twice, and a missing array gives
    // null.
    for (int i = 0; i < CountOf(dirs); i++) {
        const SJsonObj* entry = ObjectAt(dirs, i);
        if (entry && GetDirectionOfName(ReadText(entry, "name").GetText()) == direction)
            return entry;
    }
    return nullptr;
}

// u8 255, or the reference to the first frame with the same MD5.
bool WriteReference(OBJECT_RUN& run, const SJsonObj* frame, int anim, int direction, int index) {
    // Answers true only when the frame refers to an earlier one, and WriteDirection then leaves
    // out its mask. The first byte doubles as the mark: 255 ends the field, any other value is an
    // animation and three more bytes follow.
    const SString md5 = ReadText(frame, "md5");
    // Live builds and frames without an MD5 neither refer to another frame nor get remembered as a
    // target.
    if ((run.flags & BUILD_PARAMS::kLive) || md5.IsEmpty()) {
        run.game.WriteU8(kNone);
        return false;
    }
    const auto found = run.seen.find(md5);
    if (found != run.seen.end()) {
        run.game.WriteU8(uint8_t(found->second >> kAnimShift));
        run.game.WriteU8(uint8_t((found->second >> kDirectionShift) & kByteBits));
        run.game.WriteU16(uint16_t(found->second & kFrameBits));
        return true;
    }
    run.game.WriteU8(kNone);
    // A frame of animation 255 or later is not remembered, as its number would read as none or not
    // fit the byte. It may still refer to an earlier frame itself.
    if (anim <= kMaxReferencedAnim)
        run.seen.emplace(md5, uint32_t(anim) << kAnimShift |
                                  uint32_t(direction) << kDirectionShift | uint32_t(index));
    return false;
}

bool WriteFrameMask(OBJECT_RUN& run, const SString& path, bool mirrored, const SJsonObj* frame) {
    SMem file;
    SImage picture;
    if (!file.LoadFile(path.GetText()) || !picture.Load(&file, -1))
        return run.Fail("ERROR: cannot load " + ShownPath(path));
    // Mirrored before the crop, because the trim is measured in the mirrored picture. With a width
    // of 100, xtrim 10 and wtrim 30, the kept columns 10 to 39 are columns 89 down to 60 of the
    // file.
    if (mirrored) picture.MirrorHorizontal();
    REC2 trim;
    trim.Set(ReadInt(frame, "xtrim"), ReadInt(frame, "ytrim"), ReadInt(frame, "wtrim"),
             ReadInt(frame, "htrim"));
    SImage kept;
    if (!picture.Crop(&trim, &kept) || !WriteMaskFromImage(run.game, run.graphics, &kept, nullptr))
        return run.Fail("ERROR: cannot create mask");
    return true;
}

// Per sub-object its rectangle in the trimmed frame; a missing one is all zeros,
// not placed against the trim.
bool WriteSubRects(OBJECT_RUN& run, const SJsonObj* entry, const SJsonObj* frame, int index) {
    // Without sub-objects a frame has no rectangle bytes at all, not even a count.
    if (run.subCount == 0) return true;
    const SJsonArray* subs = ReadArray(entry, "subs");
    const int count = CountOf(subs);
    // A direction may leave out "subs" altogether and gets zero rectangles, but a list of another
    // length cannot be matched to the object's sub-objects by position.
    if (count != 0 && count != run.subCount) return run.Fail("ERROR: cannot write sub-objects");
    for (int j = 0; j < run.subCount; j++) {
        const SJsonObj* rect = ObjectAt(ReadArray(ObjectAt(subs, j), "frames"), index);
        if (!rect) {
            for (int side = 0; side < kRectSides; side++)
                run.game.WriteU16(0);
            continue;
        }
        // Moved from the whole frame into the trimmed one: x 50 with an xtrim of 20 is stored as
        // 30. Width and height stay as they are.
        run.game.WriteU16(uint16_t(ReadInt(rect, "x") - ReadInt(frame, "xtrim")));
        run.game.WriteU16(uint16_t(ReadInt(rect, "y") - ReadInt(frame, "ytrim")));
        run.game.WriteU16(uint16_t(ReadInt(rect, "w")));
        run.game.WriteU16(uint16_t(ReadInt(rect, "h")));
    }
    return true;
}

bool WriteDirection(OBJECT_RUN& run, const SJsonObj* anim, int animIndex, int direction,
                    int count) {
    const SString name = ReadText(anim, "name");
    // With "flip", a direction whose stored direction is a different one uses that picture
    // mirrored. The flag goes into the file name here and into the mask later, and both have to
    // agree.
    const bool mirrored = ReadFlag(anim, "flip") && GetStoredDirection(direction) != direction;
    const SString prefix =
        run.animFolder + name + "\\" + GetDirectionName(direction, mirrored) + "_";
    // Looked up by the direction itself even when the picture is mirrored, so trims and
    // sub-rectangles are those of the direction shown.
    const SJsonObj* entry = FindDirection(ReadArray(anim, "dirs"), direction);
    const SJsonArray* frames = ReadArray(entry, "frames");
    for (int k = 0; k < count; k++) {
        const SString path = MakeFrameFile(prefix, k);
        // The name is tested first, so a refused one never reaches the disk. With a count of 0 the
        // loop does not run and neither test is made.
        if (!IsSafeAnimName(name) || !SDisk().FileExists(path.GetText()))
            return run.Fail(MissingFileLine(path, "ERROR: cannot find " + ShownPath(path)));
        const SJsonObj* frame = ObjectAt(frames, k);
        // The trim has to come from the asset, so a frame counted there without an object of its
        // own stops the build.
        if (!frame) return run.Fail("ERROR: please update assets");
        for (const char* key : {"xtrim", "ytrim", "wtrim", "htrim"})
            run.game.WriteU16(uint16_t(frame->GetInt(key)));
        // Called with or without masks, since it writes the reference bytes that each frame must
        // have.
        const bool duplicate = WriteReference(run, frame, animIndex, direction, k);
        if (run.masks && !duplicate) {
            if (!WriteFrameMask(run, path, mirrored, frame)) return false;
        } else {
            // Holds the mask's place. For a duplicate, the mask is found at the frame the
            // reference names.
            run.game.WriteU32(0);
        }
        if (!WriteSubRects(run, entry, frame, k)) return false;
    }
    return true;
}

// Writes one animation: its settings, the eight direction blocks and the default direction.
// turning must be the flag BuildObject wrote for the whole object, as it decides whether the
// turning byte is there.
bool WriteAnimation(OBJECT_RUN& run, const SJsonObj* anim, int animIndex, bool turning) {
    const VOCABULARY& vocabulary = run.builder.GetProject().GetVocabulary();
    WriteText(run.game, ReadText(anim, "name"));
    run.game.WriteU8(uint8_t(ReadInt(anim, "fps")));
    run.game.WriteU8(uint8_t(ReadInt(anim, "action")));
    run.game.WriteU16(uint16_t(ReadInt(anim, "loopCount")));
    // A negative lower bound becomes 0 here, while the upper bound is written as it is.
    run.game.WriteU8(uint8_t(std::max(0, ReadInt(anim, "loopRangeMin"))));
    run.game.WriteU8(uint8_t(ReadInt(anim, "loopRangeMax")));
    run.game.WriteU16(uint16_t(ReadInt(anim, "loopRangeCount")));
    run.game.WriteU8(IndexIn(vocabulary.animationModes, ReadText(anim, "random")));
    run.game.WriteU8(IndexIn(vocabulary.moodNames, ReadText(anim, "profile")));
    // Once one animation of the object turns, all of them carry this byte, with 255 for those that
    // do not. The stop text follows only after a real direction.
    if (turning) {
        const int direction = GetDirectionOfName(ReadText(anim, "turning").GetText());
        run.game.WriteU8(direction == kDirectionNone ? kNone : uint8_t(direction));
        if (direction != kDirectionNone) WriteText(run.game, ReadText(anim, "turningStop"));
    }
    // Indexed by direction and not by the order of writing, as the search for the default
    // direction uses another order.
    int counts[kDirectionCount] = {};
    const SJsonArray* dirs = ReadArray(anim, "dirs");
    for (int direction : kWrittenDirections) {
        const int count = ReadInt(FindDirection(dirs, direction), "count");
        // The count has to fit the byte in front of the frames. A direction that is missing from
        // "dirs" reads as 0 and writes only that byte.
        if (count < 0 || count > kMaxByteCount) return run.Fail("ERROR: please update assets");
        counts[direction] = count;
        run.game.WriteU8(uint8_t(count));
        if (!WriteDirection(run, anim, animIndex, direction, count)) return false;
    }
    // Runs after all counts are known. With frames only in directions 0 and 4 the default is 0,
    // since the list tries 1, then 0, then 2.
    const int* first = std::find_if(std::begin(kDefaultDirections), std::end(kDefaultDirections),
                                    [&counts](int direction) { return counts[direction] != 0; });
    run.game.WriteU8(uint8_t(first == std::end(kDefaultDirections) ? kFallbackDirection : *first));
    return true;
}

// Fields 1 to 9, all a clone has.
void WriteHeader(PBuilder& builder, const SJsonObj* object, SStream& game) {
    WriteText(game, ReadText(object, "clone"));
    for (const char* key : {"x", "y", "width", "height"})
        game.WriteU16(uint16_t(ReadInt(object, key)));
    WriteText(game, ReadText(object, "speech"));
    WriteText(game, ReadText(object, "avatar"));
    WriteCommaList16(game, ReadText(object, "avatarImage").GetText());
    WriteCommaList16(game, ReadText(object, "avatarText").GetText());
    game.WriteU8(uint8_t(GetTextAlignOfName(ReadText(object, "avatarTextAlign").GetText())));
    game.WriteU8(uint8_t(ReadInt(object, "avatarOpacity")));
    game.WriteU8(ReadFlag(object, "speechMovie") ? 1 : 0);
    builder.WriteItemTexts(game, ReadObject(object, "title"));
    // Both flags are stored the other way round, so 1 means enabled.
    game.WriteU8(ReadFlag(object, "disabled") ? 0 : 1);
    game.WriteU8(ReadFlag(object, "subDisabled") ? 0 : 1);
    game.WriteU8(ReadFlag(object, "bbox") ? 1 : 0);
    game.WriteU8(uint8_t(ReadInt(object, "tolerance")));
    game.WriteU16(uint16_t(ReadInt(object, "speedX")));
    game.WriteU16(uint16_t(ReadInt(object, "speedY")));
}

void WriteProcedural(const SJsonObj* object, SStream& game) {
    if (ReadText(object, "animation").IsEmpty()) {
        game.WriteU8(0);
        return;
    }
    game.WriteU8(1);
    for (const char* key : {"animationSpeed", "animationScale"}) {
        const int percent = ReadInt(object, key);
        // A percentage that is 0 or missing stands for 100, so an asset that sets neither value
        // plays at normal speed and scale.
        game.WriteU16(uint16_t(percent == 0 ? kFullPercent : percent));
    }
}

// The colour's bytes, most significant first, then whether it is one.
uint32_t WriteMonochrome(const SJsonObj* object, SStream& game) {
    // 0x11223344 goes out as the bytes 11, 22, 33, 44 whatever the machine's byte order. The value
    // 0 means no colour and writes a closing 0; the result is also handed to WritePackSection.
    const uint32_t colour = uint32_t(ParseHex(ReadText(object, "monochrome").GetText()));
    for (int shift = kTopByteShift; shift >= 0; shift -= kBitsPerByte)
        game.WriteU8(uint8_t((colour >> shift) & kByteBits));
    game.WriteU8(colour != 0 ? 1 : 0);
    return colour;
}

// One animation with a "turning" text is enough, as the answer changes the layout of all
// animations in the object.
bool HasTurning(const SJsonArray* anims) {
    for (int a = 0; a < CountOf(anims); a++)
        if (!ReadText(ObjectAt(anims, a), "turning").IsEmpty()) return true;
    return false;
}

bool WriteSubObjects(OBJECT_RUN& run, const SJsonArray* subs) {
    // Refused before the count byte is written. Frames store only rectangles, matched to these
    // names by position, so the order of the list matters.
    if (run.subCount > kMaxByteCount) return run.Fail("ERROR: cannot write sub-objects");
    run.game.WriteU8(uint8_t(run.subCount));
    for (int s = 0; s < run.subCount; s++) {
        const SJsonObj* sub = ObjectAt(subs, s);
        WriteText(run.game, ReadText(sub, "name"));
        run.builder.WriteItemTexts(run.game, ReadObject(sub, "title"));
    }
    return true;
}

// The import and the packer keep "anims", "subs" and "packset" beside "object" in the
// asset; documents that hold them inside "object" still build.
const SJsonItem* ReadAssetPart(const SJsonObj& asset, const SJsonObj* object, const char* key) {
    // A part beside "object" wins over one inside it, and the inner one is read only when the
    // outer key is absent.
    const SJsonItem* part = asset.Get(key);
    return part ? part : (object ? object->Get(key) : nullptr);
}
const SJsonArray* ReadAssetArray(const SJsonObj& asset, const SJsonObj* object, const char* key) {
    return SJsonItem::AsArray(ReadAssetPart(asset, object, key));
}
} // namespace

bool BuildObject(PBuilder& builder, const SJsonObj& asset, SStream& game, SStream& graphics,
                 const BUILD_PARAMS& params) {
    PProjectModel& project = builder.GetProject();
    const SJsonObj* object = ReadObject(&asset, "object");
    WriteTags(game, ReadArray(object, "tags"));
    const SString clone = ReadText(object, "clone");
    // An unknown clone target stops the build after the tags were written but before the header.
    if (!clone.IsEmpty() && !project.FindAsset(clone.GetText())) {
        builder.Log(("ERROR: cannot find " + clone).GetText());
        return false;
    }
    WriteHeader(builder, object, game);
    // A clone ends with the header; what follows is written only for objects of their own.
    if (!clone.IsEmpty()) return true;
    WriteProcedural(object, game);
    const uint32_t monochrome = WriteMonochrome(object, game);
    const SJsonArray* anims = ReadAssetArray(asset, object, "anims");
    // Settled over all animations before the first is written, because the flag stands ahead of
    // them.
    const bool turning = HasTurning(anims);
    game.WriteU8(turning ? 1 : 0);
    const SString uid = ReadText(&asset, "uid");
    if (!WriteInterfaceIcons(builder, project.GetAssetIconFolder(uid.GetText()), game, graphics,
                             params.flags))
        return false;
    const SJsonArray* subs = ReadAssetArray(asset, object, "subs");
    // The table of seen frames starts empty for each object, so references stay within one object.
    OBJECT_RUN run{builder,
                   game,
                   graphics,
                   params.flags,
                   CountOf(subs),
                   !ReadFlag(object, "disabled") && !ReadFlag(object, "bbox"),
                   project.GetAssetAnimFolder(uid.GetText()),
                   {}};
    if (!WriteSubObjects(run, subs)) return false;
    const int animCount = CountOf(anims);
    // Checked before the 16-bit count goes out, so no shortened number is ever written.
    if (animCount > kMaxWordCount) return run.Fail("ERROR: please update assets");
    game.WriteU16(uint16_t(animCount));
    for (int a = 0; a < animCount; a++)
        if (!WriteAnimation(run, ObjectAt(anims, a), a, turning)) return false;
    const SJsonObj* packset = SJsonItem::AsObj(ReadAssetPart(asset, object, "packset"));
    // "low" adds half size to the object's packs on top of the run's flags; the icons above were
    // written without it.
    const int packFlags = params.flags | (ReadFlag(object, "low") ? kPackHalfSize : 0);
    // Filled by WritePackSection and read by WritePlacements, so the packs have to be written
    // before the frames that point into them.
    std::vector<PACK_PLACE> places;
    if (!WritePackSection(builder, game, graphics,
                          project.GetAssetPackFolder(uid.GetText(), /*create=*/false),
                          ReadArray(packset, "packs"), monochrome, packFlags,
                          project.GetObjectAdjustment(&asset).GetText(), places))
        return false;
    return WritePlacements(builder, game, ReadArray(packset, "frames"), places);
}

bool CompileObject(ITEM_COMPILE& job) {
    return BuildObject(job.builder, job.asset, job.item, job.graphics, job.params);
}
