/*
 * Packs a scene's still pictures on atlas pages and lists them in the scene's "packset". Each
 * still becomes a rectangle with a margin, and stills with the same file checksum refer to the
 * first of them. The pages are written, then committed, and only then is the packset replaced and
 * the still folder cleared of pictures that are no longer used. A failure before that point leaves
 * both the packset and the still pictures as they were.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/AtlasPages.h"
#include "assets/JsonNumbers.h"
#include "assets/PAssetPipeline.h"
#include "assets/RECT_PACK.h"
#include "assets/RectPacker.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/geometry/RECT_XYWHR.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kStillPage = 2048;
constexpr int kStillMargin = 2;

// The number a file name is made of, before the extension; -1 for a name that
// is not digits alone.
long ReadNumberedName(const SString& path, const char* extension) {
    SPath file(path.GetText());
    if (file.GetExtension().Compare(extension) != 0) return -1;
    SString title = file.GetTitle();
    // Nine digits at most keep the number within an int, as 999999999 is below 2147483647; the
    // caller casts it to one. Leading zeros are accepted, so "007" reads as 7.
    if (title.IsEmpty() || title.GetLength() > 9) return -1;
    for (int i = 0; i < title.GetLength(); i++)
        if (!std::isdigit(static_cast<unsigned char>(title.GetText()[i]))) return -1;
    return std::strtol(title.GetText(), nullptr, 10);
}

// Deletes the pictures of the folder no still uses and the leftover fixes;
// nothing unless every still has a positive id.
void CleanStillFolder(const SString& folder, const std::vector<int>& ids) {
    // The ids must come sorted, as the binary search below relies on it.
    if (std::any_of(ids.begin(), ids.end(), [](int id) { return id < 1; })) return;
    SDisk disk;
    SStringArray files;
    disk.ListFiles(&files, (folder + "*.*").GetText(), SDisk::kListFiles);
    for (int i = 0; i < files.GetCount(); i++) {
        const SString& path = files.GetAt(i);
        long picture = ReadNumberedName(path, "png");
        // A PNG whose name is not a plain number reads as -1 and is kept.
        bool unused = picture >= 0 && !std::binary_search(ids.begin(), ids.end(), int(picture));
        if (unused || ReadNumberedName(path, "fix") >= 0) DeleteFileForce(path.GetText());
    }
}

} // namespace

bool PAssetPipeline::PackStills(SJsonObj* scene) {
    SString uid = GetWorkingUid(scene, kAssetScene);
    if (uid.IsEmpty()) return false;
    SString stillFolder = m_project.GetAssetStillFolder(uid.GetText(), /*create=*/false);
    SString packFolder = m_project.GetAssetPackFolder(uid.GetText(), /*create=*/true);
    SJsonArray* stills = scene->GetArray("stills");
    std::vector<int> ids;
    // Owns the rectangles, while the packer and the pages work with plain pointers to them, so it
    // must outlive the pages.
    std::vector<std::unique_ptr<RECT_XYWHR>> rects;
    std::vector<RECT_XYWHR*> pointers;
    std::unordered_map<std::string, int> firstOfSum;
    for (int i = 0; i < stills->GetCount(); i++) {
        const SJsonObj* still = SJsonItem::AsObj(stills->GetItemAt(i));
        int id = ReadIntWithin(still, "id", INT32_MIN, INT32_MAX);
        // Inserting at the upper bound keeps the ids sorted for CleanStillFolder; repeated ids are
        // kept.
        ids.insert(std::upper_bound(ids.begin(), ids.end(), id), id);
        auto rect = std::make_unique<RECT_XYWHR>();
        rect->name = stillFolder + SString().Format("%d.png", id);
        SMem file;
        std::string sum = file.LoadFile(rect->name.GetText()) ? GetMD5Mem(&file).GetText() : "";
        // emplace leaves an existing entry alone and returns it: if stills 0 and 3 have the same
        // sum, still 3 gets index2 0, while still 0 keeps -1.
        auto [found, added] = firstOfSum.emplace(sum, i);
        rect->index = i;
        rect->index2 = added ? -1 : found->second;
        // The margin counts on both sides, so a width of 100 packs as 104.
        rect->w = ReadIntWithin(still, "width", 0, kMaxDrawSide) + 2 * kStillMargin;
        rect->h = ReadIntWithin(still, "height", 0, kMaxDrawSide) + 2 * kStillMargin;
        pointers.push_back(rect.get());
        rects.push_back(std::move(rect));
    }
    std::vector<std::unique_ptr<RECT_PACK>> pages;
    if (!PackRects(pointers, kStillPage, pages, 0)) return false;
    SImage image;
    for (size_t t = 0; t < pages.size(); t++) {
        pages[t]->tag = t;
        if (!WritePageFile(*pages[t], int(t), packFolder, kStillPage, /*trimmed=*/false, image)) {
            // The count covers all pages, including those not yet written when one fails.
            DiscardPageFiles(packFolder, int(pages.size()));
            return false;
        }
    }
    if (!CommitPageFiles(packFolder, int(pages.size()))) return false;
    SJsonObj* packset = scene->GetObj("packset");
    packset->Clear();
    SJsonArray* frames = packset->GetArray("frames");
    SJsonArray* packs = packset->GetArray("packs");
    for (const std::unique_ptr<RECT_PACK>& page : pages) {
        packs->AddObj(-1)->SetInt("count", int(page->rects.size()));
        WritePackFrames(*page, /*withFlipped=*/false, *frames);
    }
    // Without this test a scene with no stills would count all numbered pictures as unused and
    // delete them.
    if (!ids.empty()) CleanStillFolder(stillFolder, ids);
    return true;
}
