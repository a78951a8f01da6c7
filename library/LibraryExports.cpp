/*
 * Turns project items into library packages, each built whole in memory before it is saved. A
 * bundle is first planned completely, names included, and then written package by package, with
 * the saved ones deleted on a failure. An asset list is written directly, either as one file per
 * name or gathered in memory for a single zip. The picture for a zip is separate work: the export
 * only hands out its path, and the preview functions load, shrink and save the image.
 */
#include "library/LibraryExports.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "assets/FrameFiles.h"
#include "core/containers/SArray.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/time/Random.h"
#include "graphics/SImage.h"
#include "library/LibraryFile.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"

namespace {

constexpr const char* kExporting = "Exporting\x85\n";
constexpr const char* kZipping = "Zipping\x85";
constexpr int kPreviewGrey = 192;
constexpr int kOpaque = 255;

// One package of a bundle, as planned before anything is written.
struct BUNDLE_PACKAGE {
    // An asset's upper-cased name, or "@" and the folder name for an interface; the package writer
    // steps over that first character to get the folder.
    SString item;
    const char* kind;
    SString fileName;
};

struct KIND_NAMING {
    const char* kind;
    const char* tag;
};

// Every kind other than scene and object counts as an interface, so callers that accept assets
// only must test the kind themselves.
KIND_NAMING GetNaming(int assetKind) {
    if (assetKind == kAssetScene) return {"scene", "scn"};
    if (assetKind == kAssetObject) return {"object", "obj"};
    return {"interface", "gui"};
}

// A name that stays in its folder: no separator, drive or climb.
bool IsPlainFileName(const SString& name) {
    return !name.IsEmpty() && name.FindChar('\\') < 0 && name.FindChar('/') < 0 &&
           name.FindChar(':') < 0 && !name.Equals(".") && !name.Equals("..");
}

// Taking from the front is what keeps the short-name lists in step with the second pass of
// PlanBundle.
SString TakeFirst(SStringArray& list) {
    SString first = list.GetFirst();
    if (list.GetCount() > 0) list.DeleteAt(0);
    return first;
}

// Calling an empty std::function would throw, so progress may be left unset.
void Tell(const LIBRARY_PROGRESS& progress, const SString& text) {
    if (progress) progress(text.GetText());
}

// The bundle's items as packages, short names drawn as the exporter names them.
bool PlanBundle(PProjectModel& project, const SJsonObj& bundle,
                std::vector<BUNDLE_PACKAGE>& packages) {
    const SJsonObj* id = SJsonItem::AsObj(bundle.Get("id"));
    const SJsonArray* items = SJsonItem::AsArray(bundle.Get("items"));
    const SString prefix = id ? id->GetString("prefix").Upper() : SString();
    const int count = items ? items->GetCount() : 0;
    // The first pass sorts the names into lists by kind, because the prefix shared by all scenes
    // and objects must be known before a file name can be formed.
    SStringArray scenes, objects, interfaces, stems;
    for (int i = 0; i < count; i++) {
        const SString item = items->GetStringAt(i).Upper();
        const int kind = GetAssetKindOfName(item.GetText());
        if (kind == kAssetScene) scenes.Add(item.GetText());
        if (kind == kAssetObject) objects.Add(item.GetText());
        if (kind == kAssetScene || kind == kAssetObject)
            stems.Add(item.Mid(1).GetText());
        else
            interfaces.Add(item.Mid(1).GetText());
    }
    // The stems lack the leading kind letter but the listed names still have it, hence the + 1
    // below. With 6 shared characters, "S_ROOM_KITCHEN" becomes "KITCHEN"; with none shared, the
    // names stay whole.
    const int shared = stems.GetCommonPrefixLength();
    if (shared > 0)
        for (SStringArray* list : {&scenes, &objects})
            for (int i = 0; i < list->GetCount(); i++)
                list->SetAt(i, list->GetAt(i).Mid(shared + 1).GetText());
    for (int i = 0; i < count; i++) {
        const SString item = items->GetStringAt(i).Upper();
        const int kind = GetAssetKindOfName(item.GetText());
        const KIND_NAMING naming = GetNaming(kind);
        const bool asset = kind == kAssetScene || kind == kAssetObject;
        // Both passes walk the items in the same order with the same kind test, so the front of
        // the list is this item's name. It is taken before the skip below; otherwise a missing
        // asset would shift its name onto the next one.
        const SString shortName = TakeFirst(kind == kAssetScene    ? scenes
                                            : kind == kAssetObject ? objects
                                                                   : interfaces);
        if (!asset && !shortName.IsIdentifier()) return false;
        if (asset && !project.FindAsset(item.GetText())) continue;
        const SString fileName = prefix + shortName + "." + naming.tag + ".library";
        // The prefix comes from the bundle, so the finished name is tested, not just its parts.
        if (!IsPlainFileName(fileName)) return false;
        packages.push_back({asset ? item : "@" + shortName, naming.kind, fileName});
    }
    return true;
}

void DeleteSaved(const SStringArray& saved) {
    for (int i = 0; i < saved.GetCount(); i++)
        DeleteFileForce(saved.GetAt(i).GetText());
}

// The archive's name: the hash of the first name up to its last "_" when it has
// two, else of the time.
SString MakeZipBaseName(const SString& first) {
    int underscores = 0;
    for (int i = 0; i < first.GetLength(); i++)
        underscores += first.GetText()[i] == '_';
    // "S_ROOM_KITCHEN" has two underscores and hashes "S_ROOM", the same text as "S_ROOM_BATH";
    // "S_KITCHEN" has one and takes the other way.
    if (underscores < 2) return MakeHashId(nullptr);
    return MakeHashId(first.Left(first.ReverseFindChars(-1, {'_'})).GetText());
}

// Lays the pixels over opaque grey by their alpha.
void FlattenOnGrey(SImage& image) {
    for (int i = 0; i < image.pixelCount; i++) {
        uint8_t* pixel = image.pixels.get() + i * 4;
        const int alpha = pixel[3];
        for (int c = 0; c < 3; c++) {
            // Weighted by alpha: a channel of 100 at alpha 128 gives (12800 + 24384) / 255 = 145.
            // Alpha 0 gives plain grey and 255 keeps the colour.
            const int value = (pixel[c] * alpha + kPreviewGrey * (kOpaque - alpha)) / kOpaque;
            pixel[c] = uint8_t(std::clamp(value, 0, kOpaque));
        }
        pixel[3] = kOpaque;
    }
}

} // namespace

bool LoadLibraryObjectPreview(PProjectModel& project, const char* name, SImage& image) {
    if (!name) return false;
    // Once the frame loads, its result is final: the icon is not tried even if no pixels are left.
    if (LoadObjectIconFrame(project, project.FindAsset(name), image, /*apply=*/false, nullptr)) {
        if (image.kind == SImage::kKindAlpha || image.kind == SImage::kKindOpaque)
            image.GetOpaqueBounds(/*measureOnly=*/false, SImage::kSidesAll);
        return image.pixels != nullptr;
    }
    // Drops whatever the failed frame load left in the image before the icon goes into it.
    image.Free();
    return LoadAssetIcon(project, name, image);
}

SStringArray ListLibraryExportNames(const SStringArray& names) {
    SStringArray listed;
    for (int i = 0; i < names.GetCount(); i++) {
        const SString name = names.GetAt(i).Upper();
        const int kind = GetAssetKindOfName(name.GetText());
        if (kind == kAssetScene || kind == kAssetObject) listed.AddSortedUnique(name.GetText());
    }
    return listed;
}

bool ExportLibraryBundle(PProjectModel& project, const char* folder, const SJsonObj& bundle,
                         const LIBRARY_PROGRESS& progress) {
    if (!folder || !*folder) return false;
    std::vector<BUNDLE_PACKAGE> packages;
    // Planning ends before the first write, so a refused name leaves the folder as it was.
    if (!PlanBundle(project, bundle, packages)) return false;
    SStringArray saved;
    for (const BUNDLE_PACKAGE& package : packages) {
        const SString path = SString(folder) + package.fileName;
        Tell(progress, kExporting + package.fileName);
        SMem stream;
        if (!WriteLibraryFile(stream, project, package.item.GetText(), package.kind) ||
            !stream.SaveFile(path.GetText())) {
            DeleteSaved(saved);
            return false;
        }
        // Added only after a successful save, so a rollback deletes nothing that this export did
        // not write.
        saved.Add(path.GetText());
    }
    return true;
}

bool ExportLibraryAssets(PProjectModel& project, const char* folder, const SStringArray& names,
                         bool zip, const LIBRARY_PROGRESS& progress, SString* preview) {
    if (!folder || names.GetCount() == 0) return false;
    SDisk().CreateFolder(folder);
    // The zip writer takes raw pointers, while owned keeps the streams alive until the archive is
    // written. Moving a unique_ptr leaves its stream in place, so the pointers stay valid.
    SArray<SMem*> streams;
    std::vector<std::unique_ptr<SMem>> owned;
    SStringArray entryNames;
    for (int i = 0; i < names.GetCount(); i++) {
        const SString& name = names.GetAt(i);
        Tell(progress, kExporting + name);
        const int kind = GetAssetKindOfName(name.GetText());
        // One name of another kind fails the whole export, so the list should come from
        // ListLibraryExportNames. Packages saved before a failure stay in the folder, unlike in a
        // bundle export.
        if (kind != kAssetScene && kind != kAssetObject) return false;
        const SString fileName = name + "." + GetNaming(kind).tag + ".library";
        auto stream = std::make_unique<SMem>();
        if (!IsPlainFileName(fileName) ||
            !WriteLibraryFile(*stream, project, name.GetText(), GetNaming(kind).kind))
            return false;
        if (!zip) {
            if (!stream->SaveFile((SString(folder) + fileName).GetText())) return false;
            continue;
        }
        // Names and streams are added together, so that the same index means the same package in
        // both.
        entryNames.Add(fileName.GetText());
        streams.Add(stream.get());
        owned.push_back(std::move(stream));
    }
    if (!zip) return true;
    const SString base = SString(folder) + MakeZipBaseName(names.GetFirst());
    Tell(progress, kZipping);
    SMem archive;
    if (WriteZip(archive, nullptr, &entryNames, nullptr, &streams, /*storeOnly=*/false) <= 0 ||
        !archive.SaveFile((base + ".zip").GetText()))
        return false;
    // Set only once the archive is saved; without zip or after a failure the caller's string is
    // left alone.
    if (preview) *preview = base + ".jpg";
    return true;
}

bool SaveLibraryPreview(SImage& picture, bool overGrey, const char* path) {
    if (!path || !picture.CreateThumbnail()) return false;
    // JPEG has no alpha channel, so transparency must be blended in before saving. This runs on
    // the thumbnail, and the caller's picture is changed in place.
    if (overGrey && picture.kind == SImage::kKindAlpha) FlattenOnGrey(picture);
    SMem jpeg;
    return picture.SaveJpeg(&jpeg, nullptr) && jpeg.SaveFile(path);
}
