/*
 * Gathers what goes into the package of a scene, an object or an interface. Each packer fills
 * lists and JSON objects that the caller owns: paths are appended in a fixed order, JSON members
 * are copied only where the content block lacks them, and counts are taken from what the disk
 * listing finds. The packers return true even when nothing is found, so a gap shows only in the
 * counts. Only the interface packer reads file contents and writes a file, since its preview has
 * to be taken out of the font's zip.
 */
#include "library/LibraryPackers.h"

#include "assets/FrameFiles.h"
#include "core/containers/SArray.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"

namespace {

// Only the far layers A and B travel with a scene.
constexpr const char* kSceneLayers[] = {"BACK", "FA", "FB", "MA", "MB", "MC", "MD"};
// Icons are found by number, ICON\0.png to ICON\3.png.
constexpr int kIconCount = 4;
constexpr const char* kObjectMembers[] = {"object", "anims", "subs"};
constexpr const char* kFontFile = "FONT.zip";
constexpr const char* kFontPreview = "@FONT.png";
// A font package holds its description, then its pages: the first page is the preview.
constexpr int kFontPreviewEntry = 1;

// Adds what the pattern lists, relative to the folder, in the order of their
// texts; answers how many.
int AddListed(SStringArray& list, const SString& folder, const SString& pattern, uint32_t flags) {
    // The folder's length is cut from the front of each path, so the folder must end with its
    // separator: "P\A\STILL\1.png" under "P\A\" is added as "STILL\1.png".
    SDisk disk;
    return disk.ListFiles(nullptr, pattern.GetText(), flags, nullptr, nullptr, &list,
                          folder.GetLength());
}

// A member the content already has wins over the asset's; without an asset the content stays as it
// is.
void CopyMissingMember(const SJsonObj* asset, const char* key, SJsonObj& content) {
    if (asset && content.FindKey(key) < 0) asset->CopyMemberTo(key, &content);
}

// The thumbnail in TEMP, when one reads: the main thread makes missing ones
// before a package is written.
void AddThumbnail(const PProjectModel& project, const char* name, SStringArray& thumbnails) {
    SString path;
    if (FindAssetThumbnailFile(project, name, &path)) thumbnails.Add(path.GetText());
}

} // namespace

bool PackLibraryScene(PProjectModel& project, const char* name, SJsonObj& stats, SJsonObj& content,
                      SStringArray& thumbnails, SStringArray& files) {
    const SJsonObj* asset = project.FindAsset(name);
    CopyMissingMember(asset, "scene", content);
    // Runs after the copy, so "role" also goes from a "scene" the caller had put there.
    if (SJsonObj* scene = SJsonItem::AsObj(content.Get("scene")))
        if (SJsonItem* role = scene->Get("role")) scene->Remove(role);
    CopyMissingMember(asset, "stills", content);
    AddThumbnail(project, name, thumbnails);
    const SString folder = project.GetAssetFolder(name);
    int layerCount = 0;
    for (const char* layer : kSceneLayers)
        layerCount +=
            AddListed(files, folder, folder + "LAYER\\" + layer + ".png", SDisk::kListFiles);
    const int stillCount = AddListed(files, folder, folder + "STILL\\*.png", SDisk::kListFiles);
    stats.SetInt("layerCount", layerCount);
    stats.SetInt("stillCount", stillCount);
    return true;
}

bool PackLibraryObject(PProjectModel& project, const char* name, SJsonObj& stats, SJsonObj& content,
                       SStringArray& thumbnails, SStringArray& files) {
    const SJsonObj* asset = project.FindAsset(name);
    for (const char* member : kObjectMembers)
        CopyMissingMember(asset, member, content);
    AddThumbnail(project, name, thumbnails);
    const SString folder = project.GetAssetFolder(name);
    // Collected only to be counted; the folders do not go into the package's files.
    SStringArray animations;
    const int anims = AddListed(animations, folder, folder + "ANIM\\*", SDisk::kListFolders);
    const int frames =
        AddListed(files, folder, folder + "ANIM\\*.png", SDisk::kListFiles | SDisk::kListDescend);
    int icons = 0;
    // A gap is no error: with icons 0 and 2 on disk the count is 2 and both paths keep their
    // numbers.
    for (int n = 0; n < kIconCount; n++) {
        SString icon;
        icon.Format("ICON\\%d.png", n);
        icons += AddListed(files, folder, folder + icon, SDisk::kListFiles);
    }
    stats.SetInt("anims", anims);
    stats.SetInt("icons", icons);
    stats.SetInt("frames", frames);
    return true;
}

bool PackLibraryInterface(PProjectModel& project, const char* item, SJsonObj& stats, SJsonObj&,
                          SStringArray& thumbnails, SStringArray& files, int& manifestFont,
                          int& contentFont) {
    // Skips the "@", so "@Dark" leads to the folder "Dark\"; the test keeps an empty item from
    // being read past its end.
    const SString folder =
        GetProjectLibraryFolder(project) + (item && *item ? item + 1 : "") + "\\";
    SMem font;
    SArray<SMem*> entries;
    // Each test relies on the one before it. The indexes are set only once the preview page is
    // saved, so the thumbnail list never names a page that was not written.
    if (font.LoadFile((folder + kFontFile).GetText()) && UnzipToArray(font, &entries) &&
        entries.GetCount() > kFontPreviewEntry &&
        entries[kFontPreviewEntry]->SaveFile(
            (project.GetProjectTempFolder() + kFontPreview).GetText())) {
        manifestFont = thumbnails.Add((SString("TEMP\\") + kFontPreview).GetText());
        contentFont = files.Add(kFontFile);
    }
    // Frees the unpacked pages whichever test above failed.
    entries.DeleteAll();
    AddListed(files, folder, folder + "*.png", SDisk::kListFiles);
    stats.SetFalse("full");
    // The caller has to pass contentFont as -1, because it is written only when a font was packed.
    stats.SetBool("font", contentFont != -1);
    return true;
}
