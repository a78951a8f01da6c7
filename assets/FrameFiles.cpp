/*
 * Finds and loads the pictures that stand for assets: animation frames, icons, previews and
 * thumbnails. Frames are found by walking an object's JSON from "anims" through "dirs" to
 * "frames", and a clone is first replaced by the object it names. The project's TEMP folder serves
 * as a cache: LoadFramePreview reads and fills it, while the thumbnail functions look there for a
 * picture named after the asset. Where no picture is found, several loaders put a built-in one in
 * its place.
 */
#include "assets/FrameFiles.h"

#include "assets/AtlasPages.h"
#include "assets/JsonNumbers.h"
#include "assets/PAssetPipeline.h"
#include "core/base/Characters.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "effects/EffectAdjustments.h"
#include "graphics/SImage.h"
#include "project/AssetNames.h"
#include "project/NameConverters.h"
#include "project/ObjectAnims.h"
#include "project/ObjectQueries.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kNoPreviewPicture = 522;
constexpr int kObjectIconPicture = 671;
constexpr int kVoiceOverPicture = 539;
constexpr int kPlayerPicture = 526;
constexpr int kNothingVisiblePicture = 676;
constexpr int kObjectIconSide = 64;
// Cached previews are saved at this size and not fitted again when read, so a new value does not
// reach files already in TEMP.
constexpr int kPreviewSide = 72;
constexpr int kListIconSide = 45;
constexpr int kIconFiles = 4;
constexpr const char* kVoiceOver = "VOICE-OVER";
// The directions tried for an object's icon frame, by index.
constexpr int kIconOrder[kDirectionCount] = {1, 0, 2, 3, 4, 5, 6, 7};

bool IsObject(const SJsonObj* asset) {
    return GetAssetKind(asset) == kAssetObject;
}

// The object itself, or the one its "clone" names; null for an unknown clone.
SJsonObj* ResolveClone(const PProjectModel& project, SJsonObj* asset) {
    // Only one step is followed: if the named object has a "clone" of its own, that one is not
    // looked up.
    SString clone = GetObjectClone(asset);
    return clone.IsEmpty() ? asset : project.FindObject(clone.GetText());
}

bool LoadIcons(const PProjectModel& project, const char* name, SImage& image) {
    SString folder = project.GetAssetIconFolder(name);
    // Without this check the names would become paths relative to the current directory.
    if (folder.IsEmpty()) return false;
    // Tries "0.png" to "3.png"; the first readable one wins.
    for (int n = 0; n < kIconFiles; n++)
        if (LoadPictureFile((folder + SString().Format("%d.png", n)).GetText(), image)) return true;
    return false;
}

} // namespace

// Loads one frame of a direction, adjusts it if asked and reports its trim rectangle. The
// direction may be null, so a caller can pass a failed lookup straight in. The adjustment runs
// before the trim is set, so a whole-picture trim takes the size of the adjusted image.
bool LoadObjectFrame(PProjectModel& project, SJsonObj* asset, SJsonObj* direction, int frame,
                     SImage& image, const char* adjustment, bool apply, REC2* trim) {
    if (!IsObject(asset) || !direction) return false;
    // A "count" of 5 accepts frames 0 to 4.
    if (frame < 0 || frame >= direction->GetInt("count")) return false;
    SString prefix = GetAnimDirFolder(asset, direction);
    if (prefix.IsEmpty()) return false;
    if (!LoadPictureFile((project.GetProjectFolder() + MakeFrameFile(prefix, frame)).GetText(),
                         image))
        return false;
    if (apply && adjustment && *adjustment) ApplyEffectToImage(project, image, adjustment);
    if (!trim) return true;
    // A frame without a trim record, as a new object's placeholder is, shows
    // the whole picture; the record passed in may hold another picture's size.
    SJsonArray* frames = SJsonItem::AsArray(direction->Get("frames"));
    const SJsonObj* entry = frames ? SJsonItem::AsObj(frames->GetItemAt(frame)) : nullptr;
    if (entry && entry->Get("wtrim") && entry->Get("htrim"))
        *trim = ReadTrim(entry, "xtrim", "ytrim", "wtrim", "htrim");
    else
        *trim = REC2{0, 0, image.width, image.height};
    return true;
}

bool LoadObjectIconFrame(PProjectModel& project, SJsonObj* asset, SImage& image, bool apply,
                         REC2* trim) {
    // Set before the checks, so that the early returns below hand back this picture with a
    // matching trim.
    image.LoadResource(kObjectIconPicture);
    if (trim) *trim = REC2{0, 0, kObjectIconSide, kObjectIconSide};
    if (!IsObject(asset)) return false;
    SJsonObj* source = ResolveClone(project, asset);
    SJsonArray* anims = source ? SJsonItem::AsArray(source->Get("anims")) : nullptr;
    SJsonObj* stop = anims ? anims->FindObj("name", "STOP") : nullptr;
    SJsonArray* dirs = stop ? SJsonItem::AsArray(stop->Get("dirs")) : nullptr;
    if (!dirs) return false;
    // Taken from the resolved object, the same one that supplies the frames.
    SString adjustment = apply ? project.GetObjectAdjustment(source) : SString();
    // Takes frame 0 of the first direction that loads, trying index 1 before 0 and then 2 to 7. A
    // direction missing from the list gives a null entry, which LoadObjectFrame refuses, and the
    // search goes on.
    for (int direction : kIconOrder) {
        SJsonObj* entry = dirs->FindObj("name", GetDirectionName(direction, false).GetText());
        if (LoadObjectFrame(project, source, entry, 0, image, adjustment.GetText(), apply, trim))
            return true;
    }
    return false;
}

// Follows STOP, RIGHT and the first frame; each missing link makes the later ones null and the
// result empty. Unlike the icon search, it tries no other direction.
SString GetObjectFirstFrameMd5(const PProjectModel& project, SJsonObj* asset) {
    SJsonObj* source = IsObject(asset) ? ResolveClone(project, asset) : nullptr;
    SJsonArray* anims = source ? SJsonItem::AsArray(source->Get("anims")) : nullptr;
    SJsonObj* stop = anims ? anims->FindObj("name", "STOP") : nullptr;
    SJsonArray* dirs = stop ? SJsonItem::AsArray(stop->Get("dirs")) : nullptr;
    SJsonObj* right = dirs ? dirs->FindObj("name", "RIGHT") : nullptr;
    SJsonArray* frames = right ? SJsonItem::AsArray(right->Get("frames")) : nullptr;
    const SJsonObj* first = frames ? SJsonItem::AsObj(frames->GetItemAt(0)) : nullptr;
    return first ? first->GetString("md5") : SString();
}

bool LoadAssetIcon(const PProjectModel& project, const char* name, SImage& image) {
    return LoadIcons(project, name, image);
}

bool LoadPlayerIcon(const PProjectModel& project, const char* name, SImage& image) {
    return LoadIcons(project, name, image);
}

void LoadFramePreview(const PProjectModel& project, SImage* image, const char* uid,
                      const char* anim, const char* direction, int frame, bool mirror) {
    if (!image) return;
    // The names are checked before they become parts of file paths.
    bool named = project.IsProjectOpen() && project.FindAsset(uid) && IsIdentifier(anim, 0) &&
                 GetDirectionOfName(direction) != kDirectionNone && frame >= 0;
    if (!named) {
        image->LoadResource(kNoPreviewPicture);
        return;
    }
    // Frame 3 of STOP, RIGHT is cached as the uid followed by "-STOP-RIGHT-3.png", while its
    // source file ends in "STOP\RIGHT_003.png".
    SString cache = project.GetProjectTempFolder() + uid + "-" + anim + "-" + direction +
                    SString().Format("-%d.png", frame);
    if (LoadPictureFile(cache.GetText(), *image)) {
        // The cache holds the unmirrored picture, so one file serves both views and mirroring
        // comes after loading.
        if (mirror) image->MirrorHorizontal();
        return;
    }
    SString file = project.GetAssetAnimFolder(uid) + anim + "\\" + direction +
                   SString().Format("_%03d.png", frame);
    if (!LoadPictureFile(file.GetText(), *image)) {
        image->LoadResource(kNoPreviewPicture);
        return;
    }
    image->FitSize(kPreviewSide);
    SMem png;
    // Saved before mirroring, to keep the cached file unmirrored. A failed save is ignored, as the
    // caller already has its preview in the image.
    if (image->SavePng(&png, nullptr, /*grey=*/false)) png.SaveFile(cache.GetText());
    if (mirror) image->MirrorHorizontal();
}

// Gives the small list picture of an asset. The voice-over name, in either letter case, and a
// player without an icon return a built-in picture at once, without cropping or fitting. For an
// object the picture in TEMP is tried first, then its icon frame without adjustment.
bool LoadAssetThumbnail(PProjectModel& project, const char* name, SImage& image) {
    if (SString(name).Compare(kVoiceOver, /*caseSensitive=*/false) == 0)
        return image.LoadResource(kVoiceOverPicture);
    int kind = GetAssetKindOfName(name);
    if (kind == kAssetObject) {
        if (!LoadPictureFile((project.GetProjectTempFolder() + name + ".png").GetText(), image))
            LoadObjectIconFrame(project, project.FindObject(name), image, false, nullptr);
    } else if (kind == kAssetPlayer) {
        if (!LoadPlayerIcon(project, name, image)) return image.LoadResource(kPlayerPicture);
    }
    // With measureOnly off this changes the image itself, and no pixels afterwards means that
    // nothing was visible. Doing it before FitSize lets the visible part, not its empty border,
    // fill the 45 pixels.
    image.GetOpaqueBounds(/*measureOnly=*/false, SImage::kSidesAll);
    if (!image.pixels) {
        image.LoadResource(kNothingVisiblePicture);
        return false;
    }
    image.FitSize(kListIconSide);
    return true;
}

// Probes the image header as well, so a file that is not a readable picture counts as absent. The
// path is written only on success, relative to the project as "TEMP\" and the name, and may be
// null when just the answer matters.
bool FindAssetThumbnailFile(const PProjectModel& project, const char* name, SString* path) {
    if (!name) return false;
    int kind = GetAssetKindOfName(name);
    if (kind < 0 || kind == kAssetDialog) return false;
    SMem header;
    int width = 0;
    int height = 0;
    if (!header.LoadFile((project.GetProjectTempFolder() + name + ".png").GetText()) ||
        !ProbeImageSize(&header, &width, &height))
        return false;
    if (path) *path = SString("TEMP\\") + name + ".png";
    return true;
}

bool GetAssetThumbnailFile(PAssetPipeline& pipeline, const char* name, SString* path) {
    if (!name) return false;
    int kind = GetAssetKindOfName(name);
    // Checked here too, because a false from FindAssetThumbnailFile would otherwise lead on to
    // MakeThumbnail for a name that can have no thumbnail.
    if (kind < 0 || kind == kAssetDialog) return false;
    const PProjectModel& project = pipeline.GetProject();
    if (FindAssetThumbnailFile(project, name, path)) return true;
    // Searches again after making the file, which fills in the path and confirms that the new
    // picture is readable.
    return pipeline.MakeThumbnail(name, project.GetProjectTempFolder().GetText()) &&
           FindAssetThumbnailFile(project, name, path);
}
