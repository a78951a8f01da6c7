/*
 * Writes the part of a scene body that follows the objects, one section after another into the
 * game stream, with pack pages also adding to the graphics stream. Most sections are a u16 count
 * and fixed-order records read from the scene's document; the stills also draw on the pack frames,
 * and the parents carry no count. The first record that fails ends the chain, and what was written
 * up to then stays in the stream.
 */
#include "builder/compilers/SceneItems.h"

#include <map>

#include "builder/BuildValues.h"
#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "builder/compilers/ConvertImage.h"
#include "builder/compilers/SCENE_BUILD.h"
#include "builder/compilers/SceneTimelines.h"
#include "builder/compilers/TextureEncoding.h"
#include "core/io/SStream.h"
#include "graphics/SImage.h"
#include "project/DocumentReads.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"

namespace {
constexpr int kLabelLayer = 0;
constexpr int kBokehLayer = 7;
constexpr int kNoOtherFrame = -1;

bool Unfixed(const SCENE_BUILD& scene) {
    return scene.Fail("ERROR: the project needs to be fixed");
}

// The item's name and id; false for an id of 0.
bool WriteNameAndId(const SCENE_BUILD& scene, const SJsonObj* item, bool named) {
    // The name goes out before the id is tested, so a failure leaves it in the stream. Walls pass
    // named as false and have none.
    if (named) scene.game.WriteStringZ(ReadText(item, "name").GetText());
    const int id = ReadInt(item, "id");
    if (id == 0) return Unfixed(scene);
    scene.game.WriteU16(uint16_t(id));
    return true;
}

void WriteU16s(SStream& game, const SJsonObj* item, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        game.WriteU16(uint16_t(ReadInt(item, key)));
}

// Inverts the member: the document says hidden, disabled or noCheat, the game stream stores 1 for
// the opposite.
uint8_t Shown(const SJsonObj* item, const char* key) {
    return ReadBool(item, key) ? 0 : 1;
}

bool WriteLabel(SCENE_BUILD& scene, const SJsonObj* label) {
    SStream& game = scene.game;
    if (!WriteNameAndId(scene, label, true)) return false;
    WriteTags(game, ReadArray(label, "tags"));
    WriteU16s(game, label, {"x", "y", "width", "height"});
    scene.builder.WriteItemTexts(game, ReadObj(label, "title"));
    scene.builder.WriteItemTexts(game, ReadObj(label, "text"));
    game.WriteU8(ReadBool(label, "hud") ? 1 : 0);
    game.WriteU8(uint8_t(GetLayerOfName(ReadText(label, "placement").GetText(), kLabelLayer)));
    game.WriteU8(uint8_t(ReadInt(label, "size")));
    game.WriteStringZ(ReadText(label, "color").GetText());
    game.WriteU8(uint8_t(GetTextAlignOfName(ReadText(label, "align").GetText())));
    game.WriteU8(Shown(label, "hidden"));
    game.WriteU8(Shown(label, "disabled"));
    // The drag mode is stored as one byte, the first character of its text.
    game.WriteU8(uint8_t(ReadText(label, "drag").GetFirstChar()));
    game.WriteU8(Shown(label, "noCheat"));
    return true;
}

bool WriteDoor(SCENE_BUILD& scene, const SJsonObj* door) {
    if (!WriteNameAndId(scene, door, true)) return false;
    WriteTags(scene.game, ReadArray(door, "tags"));
    WriteU16s(scene.game, door, {"x", "y", "width", "height"});
    scene.builder.WriteItemTexts(scene.game, ReadObj(door, "title"));
    scene.game.WriteU8(Shown(door, "hidden"));
    scene.game.WriteU8(Shown(door, "noCheat"));
    return true;
}

bool WriteShot(SCENE_BUILD& scene, const SJsonObj* shot) {
    if (!WriteNameAndId(scene, shot, true)) return false;
    WriteU16s(scene.game, shot, {"x", "y", "width"});
    // The id is also kept in the scene state, so code that runs after the shots section can tell
    // which shots exist.
    scene.shotIds.insert(ReadInt(shot, "id"));
    return true;
}

bool WriteWall(SCENE_BUILD& scene, const SJsonObj* wall) {
    if (!WriteNameAndId(scene, wall, false)) return false;
    WriteU16s(scene.game, wall, {"x", "y", "x2", "y2"});
    return true;
}

bool WriteBokeh(SCENE_BUILD& scene, const SJsonObj* bokeh) {
    if (!WriteNameAndId(scene, bokeh, true)) return false;
    WriteU16s(scene.game, bokeh, {"x", "y"});
    scene.game.WriteU8(ReadBool(bokeh, "hud") ? 1 : 0);
    scene.game.WriteU8(
        uint8_t(GetLayerOfName(ReadText(bokeh, "placement").GetText(), kBokehLayer)));
    scene.game.WriteU8(Shown(bokeh, "hidden"));
    return true;
}

// The u16 count and each record of the array.
bool WriteSection(SCENE_BUILD& scene, const char* key,
                  bool (*write)(SCENE_BUILD&, const SJsonObj*)) {
    const SJsonArray* items = ReadArray(&scene.asset, key);
    // The count precedes the records and is not corrected later, so a writer must add exactly one
    // record per element or fail the section.
    scene.game.WriteU16(uint16_t(CountOf(items)));
    for (int i = 0; i < CountOf(items); i++)
        if (!write(scene, ReadObjAt(items, i))) return false;
    return true;
}

// A pack page the runtime cannot read leaves the body without its record, so a
// failed page fails the scene.
bool WritePacks(SCENE_BUILD& scene) {
    const SJsonArray* packs = ReadArray(ReadObj(&scene.asset, "packset"), "packs");
    scene.game.WriteU16(uint16_t(CountOf(packs)));
    PBuilder& builder = scene.builder;
    const SString folder = builder.GetProject().GetAssetPackFolder(scene.uid.GetText(), false);
    for (int page = 0; page < CountOf(packs); page++) {
        // The page number is the array index, page 0 being "0000.png" and page 12 "0012.png"; the
        // pack entries are counted but not read.
        const SString path = folder + SString().Format("%04d.png", page);
        if (scene.flags & BUILD_PARAMS::kLive) {
            // A live build passes the path and no image or adjustment; the other branch passes the
            // loaded image with the game adjustment and no path.
            if (!ConvertImage(builder, scene.game, scene.graphics, nullptr, scene.flags, nullptr,
                              path.GetText(), false, kMaxTextureSide))
                return scene.Fail("ERROR: cannot convert " + ShownPath(path));
            continue;
        }
        SImage image;
        if (!LoadBuildPicture(path.GetText(), image))
            return scene.Fail("ERROR: cannot load\n" + ShownPath(path));
        if (!ConvertImage(builder, scene.game, scene.graphics, &image, scene.flags,
                          builder.GetProject().GetGameAdjustment().GetText(), nullptr, false,
                          kMaxTextureSide))
            return scene.Fail("ERROR: cannot convert " + ShownPath(path));
    }
    return true;
}

bool WriteStills(SCENE_BUILD& scene) {
    const SJsonArray* stills = ReadArray(&scene.asset, "stills");
    const SJsonArray* frames = ReadArray(ReadObj(&scene.asset, "packset"), "frames");
    scene.game.WriteU16(uint16_t(CountOf(stills)));
    // Stills and frames must pair off one to one. With equal counts, a duplicate or stray frame
    // index is caught below as a gap: three stills with frame indexes 0, 1, 1 fail at still 2.
    // emplace keeps the first frame of a duplicate index.
    if (CountOf(stills) != CountOf(frames)) return Unfixed(scene);
    std::map<int, const SJsonObj*> byIndex;
    for (int i = 0; i < CountOf(frames); i++) {
        const SJsonObj* frame = ReadObjAt(frames, i);
        byIndex.emplace(ReadInt(frame, "index"), frame);
    }
    SStream& game = scene.game;
    for (int k = 0; k < CountOf(stills); k++) {
        const SJsonObj* still = ReadObjAt(stills, k);
        auto frame = byIndex.find(k);
        // Both tests come before the still writes anything, so this failure leaves no half record
        // behind.
        if (frame == byIndex.end() || ReadInt(still, "id") == 0) return Unfixed(scene);
        if (!WriteNameAndId(scene, still, true)) return false;
        WriteTags(game, ReadArray(still, "tags"));
        game.WriteU8(Shown(still, "hidden"));
        WriteU16s(game, still, {"x", "y", "width", "height", "elevator"});
        const int otherIndex = ReadInt(frame->second, "index2");
        // A frame may borrow the picture of another: if frame 4 has index2 = 1, still 4 gets the
        // rectangle, rotation and pack of frame 1. One step is followed; the index2 of frame 1 is
        // not looked at.
        if (otherIndex != kNoOtherFrame) {
            frame = byIndex.find(otherIndex);
            if (frame == byIndex.end()) return Unfixed(scene);
        }
        WriteU16s(game, frame->second, {"x", "y", "w", "h"});
        game.WriteU8(ReadBool(frame->second, "rotated") ? 1 : 0);
        game.WriteU16(uint16_t(ReadInt(frame->second, "pack")));
    }
    return true;
}

// One parent string per object, label and bokeh.
bool WriteParents(SCENE_BUILD& scene) {
    struct PARENT_SOURCE {
        const char* list;
        const char* nameKey;
    };
    // No counts or names go out here: the strings match the objects, labels and bokehs by
    // position, so both the list order and the order inside a list must equal that of their
    // sections.
    for (const PARENT_SOURCE& source :
         {PARENT_SOURCE{"objects", "uid"}, PARENT_SOURCE{"labels", "name"},
          PARENT_SOURCE{"bokehs", "name"}}) {
        const SJsonArray* items = ReadArray(&scene.asset, source.list);
        for (int i = 0; i < CountOf(items); i++) {
            const SJsonObj* item = ReadObjAt(items, i);
            const SString parent = ReadText(item, "parent");
            // An empty parent means unattached and is written as an empty string. Any other must
            // be in attachable, which has to be sorted for FindSorted.
            if (!parent.IsEmpty() && scene.attachable.FindSorted(parent.GetText()) < 0)
                return scene.Fail("ERROR: cannot attach " + ReadText(item, source.nameKey) +
                                  " to " + parent);
            scene.game.WriteStringZ(parent.GetText());
        }
    }
    return true;
}
} // namespace

bool WriteSceneItems(SCENE_BUILD& scene) {
    // The order of the calls is the layout of the stream, and && stops at the first failure. Packs
    // come before the stills whose frames refer to them, and parents after the sections they match
    // by position.
    return WriteSection(scene, "labels", WriteLabel) && WriteSection(scene, "doors", WriteDoor) &&
           WriteSection(scene, "shots", WriteShot) && WriteSection(scene, "walls", WriteWall) &&
           WriteSection(scene, "bokehs", WriteBokeh) && WritePacks(scene) && WriteStills(scene) &&
           WriteParents(scene) && WriteTimelines(scene);
}
