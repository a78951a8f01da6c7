/*
 * Compiles one scene into a game stream and a graphics stream. BuildScene gathers the working
 * state in a SCENE_BUILD, and WriteSceneBody writes the parts in a fixed order: header,
 * background, further layers, objects and the remaining items. The fields carry no names, so the
 * order and width of the writes are the format. The first part that fails ends the scene, and
 * nothing here takes back what was already written.
 */
#include "builder/compilers/SceneCompiler.h"

#include "builder/BuildValues.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "builder/PThreadBuild.h"
#include "builder/compilers/OpacityMask.h"
#include "builder/compilers/SCENE_BUILD.h"
#include "builder/compilers/SceneFields.h"
#include "builder/compilers/SceneImage.h"
#include "builder/compilers/SceneItems.h"
#include "builder/compilers/SceneLayers.h"
#include "builder/compilers/SceneObjects.h"
#include "builder/compilers/TextureEncoding.h"
#include "core/io/SStream.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"

namespace {
constexpr int kMaxPercent = 100;
constexpr int kMaxParallax = 400;
// The texture record that says there is no texture.
constexpr uint8_t kNoTextureTiles = 255;
constexpr uint8_t kNoTextureOpacity = 100;
constexpr uint16_t kNoTextureSpeed = 100;

void WriteNoTexture(SStream& game, int width, int height) {
    game.WriteU8(kNoTextureTiles);
    game.WriteU8(0);
    game.WriteU8(0);
    game.WriteU8(0);
    game.WriteU16(uint16_t(width));
    game.WriteU16(uint16_t(height));
    // From here the fields match the end of WriteBackground: an absent mask, the blend, the lowest
    // and highest opacity and the speed. A change to that end has to be made here too.
    game.WriteU32(0);
    game.WriteU8(0);
    game.WriteU8(kNoTextureOpacity);
    game.WriteU8(kNoTextureOpacity);
    game.WriteU16(kNoTextureSpeed);
}

// Fields 1 to 11: tags, role, effect, light and bokeh.
void WriteSceneHeader(const SCENE_BUILD& scene) {
    const SJsonObj* settings = scene.settings;
    WriteTags(scene.game, ReadArray(settings, "tags"));
    scene.game.WriteStringZ(ReadText(settings, "role").GetText());
    scene.game.WriteStringZ(ReadText(settings, "effect").GetText());
    // Goes out one lower than stored, so 0 becomes 255 in the byte and 1 becomes 0; lightLow below
    // works the same way.
    scene.game.WriteU8(uint8_t(ReadInt(settings, "lightBaked") - 1));
    scene.game.WriteU16(uint16_t(ReadInt(settings, "lightAmbient")));
    scene.game.WriteU8(uint8_t(ReadInt(settings, "lightBlur")));
    scene.game.WriteU8(uint8_t(ReadInt(settings, "lightLow") - 1));
    scene.game.WriteU16(uint16_t(ReadInt(settings, "bokehShapeWidth")));
    scene.game.WriteU16(uint16_t(ReadInt(settings, "bokehShapeHeight")));
    scene.game.WriteU8(uint8_t(ReadInt(settings, "bokehSize")));
    scene.game.WriteU16(uint16_t(ReadInt(settings, "bokehMaxZoom")));
}

// The picture's texture; a missing or unreadable picture leaves the single byte 0
// and answers missing. False when it failed after more.
bool BuildPicture(const SCENE_BUILD& scene, const SString& path, int flags,
                  const SString& adjustment, const char* depth, bool& missing) {
    // Remembered because the number of bytes written is what tells a missing picture from a failed
    // one.
    const int start = scene.game.Tell();
    missing = false;
    if (BuildSceneImage(scene.builder, scene.game, scene.graphics, path.GetText(), flags,
                        adjustment.GetText(), scene.worker, depth))
        return true;
    // From a start of 100, a position of 101 means the single byte 0 and a picture that is merely
    // missing. At 140 a record was begun and broken off, which no caller can carry on from.
    missing = scene.game.Tell() == start + 1;
    // A missing picture counts as success here and the caller judges it: WriteBackground refuses
    // it, WriteLayer accepts it.
    return missing;
}

bool WriteBackground(const SCENE_BUILD& scene, const SString& folder) {
    const SJsonObj* settings = scene.settings;
    const SString back = folder + GetSceneLayerFileName(kSceneLayerTitles[kSceneBackLayer]);
    int width = 0;
    int height = 0;
    // The size precedes the texture in the record, so it is read from the file first. This also
    // stops a scene without a background before any of the background's fields are written.
    if (!ProbePictureFile(back.GetText(), &width, &height))
        return scene.Fail(MissingFileLine(back, "ERROR: missing BACK.png"));
    scene.game.WriteU16(uint16_t(width));
    scene.game.WriteU16(uint16_t(height));
    // The picture file is needed even without a texture, as its size is still written. Returning
    // here is complete, because WriteNoTexture also covers the mask, blend and opacity fields.
    if (ReadBool(settings, "backNoTex")) {
        WriteNoTexture(scene.game, width, height);
        return true;
    }
    const int flags = scene.flags | (ReadBool(settings, "backLowQuality") ? 0 : kSceneFullQuality);
    bool missing = false;
    // The order of the two tests matters, since BuildPicture sets missing.
    if (!BuildPicture(scene, back, flags,
                      scene.builder.GetProject().GetSceneBackAdjustment(&scene.asset),
                      (folder + GetSceneLayerFileName(kSceneDepthTitle)).GetText(), missing) ||
        missing)
        return scene.Fail("ERROR: missing background");
    // The mask is made from the picture file itself, apart from the texture, and is a zero count
    // unless backInteraction is set.
    if (!WriteMaskFromFile(scene.builder, scene.game, scene.graphics, back.GetText(),
                           ReadBool(settings, "backInteraction")))
        return scene.Fail("ERROR: cannot convert " + ShownPath(back));
    scene.game.WriteU8(ReadBlend(settings, "backBlend", /*soft=*/false));
    scene.game.WriteU8(uint8_t(ReadClamped(settings, "backOpacityMin", 0, kMaxPercent)));
    scene.game.WriteU8(uint8_t(ReadClamped(settings, "backOpacityMax", 0, kMaxPercent)));
    scene.game.WriteU16(uint16_t(ReadInt(settings, "backOpacitySpeed")));
    return true;
}

bool WriteLayer(const SCENE_BUILD& scene, const SString& folder, int index) {
    const char* title = kSceneLayerTitles[index];
    const SJsonObj* layer = ReadObj(ReadObj(scene.settings, "layers"), title);
    PProjectModel& project = scene.builder.GetProject();
    // Masks and far layers are each numbered from 0 within their own group, so index
    // kSceneFirstMaskLayer + 2 asks for mask adjustment 2.
    const SString adjustment =
        index >= kSceneFirstMaskLayer
            ? project.GetSceneMaskAdjustment(&scene.asset, index - kSceneFirstMaskLayer)
            : project.GetSceneFarAdjustment(&scene.asset, index - kSceneFirstFarLayer);
    const SString path = folder + GetSceneLayerFileName(title);
    const int flags = scene.flags | (ReadBool(layer, "lowQuality") ? 0 : kSceneFullQuality);
    bool missing = false;
    if (!BuildPicture(scene, path, flags, adjustment, nullptr, missing))
        return scene.Fail("ERROR: cannot convert " + ShownPath(path));
    // The byte 0 left by BuildPicture is then the layer's whole record. Writing any field after it
    // would shift everything that follows.
    if (missing) return true;
    if (!WriteMaskFromFile(scene.builder, scene.game, scene.graphics, path.GetText(),
                           ReadBool(layer, "interaction")))
        return scene.Fail("ERROR: cannot convert " + ShownPath(path));
    SStream& game = scene.game;
    game.WriteU8(ReadBlend(layer, "blend", /*soft=*/false));
    // Stored as hidden but written as shown, so a hidden layer gives 0.
    game.WriteU8(ReadBool(layer, "hidden") ? 0 : 1);
    game.WriteU8(uint8_t(ReadInt(layer, "tileX")));
    game.WriteU8(uint8_t(ReadInt(layer, "tileY")));
    // The cast keeps the low 16 bits, so an offset of -5 goes out as 65531 and has to be read back
    // as signed.
    for (const char* key : {"offsetX", "offsetY", "speedX", "speedY"})
        game.WriteU16(uint16_t(ReadInt(layer, key)));
    // Takes two bytes because the range runs to 400, while the percentages below fit in one.
    game.WriteU16(uint16_t(ReadClamped(layer, "parallax", 0, kMaxParallax)));
    game.WriteU8(uint8_t(ReadClamped(layer, "opacityMin", 0, kMaxPercent)));
    game.WriteU8(uint8_t(ReadClamped(layer, "opacityMax", 0, kMaxPercent)));
    game.WriteU16(uint16_t(ReadInt(layer, "opacitySpeed")));
    return true;
}

// Object uids and label names go into one list that ignores case, so an object "Door" and a label
// "door" share a single entry.
void CollectAttachable(SCENE_BUILD& scene) {
    scene.attachable.AddSortedUnique("CURSOR");
    const SJsonArray* objects = ReadArray(&scene.asset, "objects");
    for (int i = 0; i < CountOf(objects); i++)
        scene.attachable.AddSortedUnique(ReadText(ReadObjAt(objects, i), "uid").GetText());
    const SJsonArray* labels = ReadArray(&scene.asset, "labels");
    for (int i = 0; i < CountOf(labels); i++)
        scene.attachable.AddSortedUnique(ReadText(ReadObjAt(labels, i), "name").GetText());
}

bool WriteSceneBody(SCENE_BUILD& scene) {
    WriteSceneHeader(scene);
    const SString folder = scene.builder.GetProject().GetAssetLayerFolder(scene.uid.GetText());
    if (!WriteBackground(scene, folder)) return false;
    // The background has a record of its own form, written above, so the loop covers the other
    // layers. A layer without a picture does not end it.
    for (int index = kSceneFirstFarLayer; index < kSceneLayerCount; index++)
        if (!WriteLayer(scene, folder, index)) return false;
    // Runs before the first object is written, so the list already holds the objects further down
    // and the labels.
    CollectAttachable(scene);
    const SJsonArray* objects = ReadArray(&scene.asset, "objects");
    // The count comes before the records, and one call per element keeps the two in step unless a
    // failure ends the scene.
    scene.game.WriteU16(uint16_t(CountOf(objects)));
    for (int i = 0; i < CountOf(objects); i++)
        if (!WriteSceneObject(scene, ReadObjAt(objects, i))) return false;
    return WriteSceneItems(scene);
}
} // namespace

// Logging and returning false together lets a caller report and leave in one statement.
bool SCENE_BUILD::Fail(const SString& line) const {
    builder.Log(line.GetText());
    return false;
}

bool BuildScene(ITEM_COMPILE& job) {
    // The values are matched to the members by position, so a member added before flags in
    // SCENE_BUILD shifts them. The attachable names and shot ids start empty for each scene.
    SCENE_BUILD scene{job.builder, job.worker, job.asset, job.item, job.graphics, job.params.flags};
    scene.settings = ReadObj(&job.asset, "scene");
    scene.uid = ReadText(&job.asset, "uid");
    // Held and not returned at once, because EndScene has to run after a failure as well and needs
    // to know of it.
    const bool built = WriteSceneBody(scene);
    // Groups this scene's pictures owned and did not encode pass on, or fail with it.
    job.builder.GetSharedImages().EndScene(scene.uid.GetText(), built);
    return built;
}
