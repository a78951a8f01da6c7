/*
 * Brings an object's JSON in line with the frame pictures on disk and, when something changed, has
 * its atlas, frame cache and thumbnail made again. UpdateObject checks the asset and hands it to a
 * run object, which goes through the animation folders and their directions, finds changed files
 * by MD5 and measures trims where needed. The object's size comes from the first frame header that
 * reads; mirrored positions are worked out from it, so it is taken before any trim. One flag
 * gathers the changes of all steps, and packing waits until the entries are final.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/AtlasPages.h"
#include "assets/FrameFiles.h"
#include "assets/PAssetPipeline.h"
#include "core/base/Characters.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "project/AssetNames.h"
#include "project/NameConverters.h"
#include "project/ObjectAnims.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kFullScale = 100;
constexpr int kDrawMargin = 2;
constexpr int kLeft = 0;
constexpr int kRight = 1;

// The frame's trim rectangle with even edges.
REC2 MeasureTrim(SImage& image, bool noTrim) {
    REC2 box = noTrim ? REC2{0, 0, std::max(image.width, 0), std::max(image.height, 0)}
                      : image.GetOpaqueBounds(/*measureOnly=*/true, SImage::kSidesAll);
    // Moving the left edge out by one widens the box by one, which keeps the right edge in place;
    // that edge is then rounded up. A box at x 3 of width 4 becomes x 2, width 5, then width 6,
    // and so covers 2 to 8. An odd picture side can thus put the edge one pixel past the picture.
    if (box.x % 2 != 0) {
        box.x--;
        box.w++;
    }
    if ((box.x + box.w) % 2 != 0) box.w++;
    if (box.y % 2 != 0) {
        box.y--;
        box.h++;
    }
    if ((box.y + box.h) % 2 != 0) box.h++;
    return box;
}

// Sets the member, answering whether it changed.
bool SetIntChanged(SJsonObj* object, const char* key, int value) {
    // A missing member counts as a change even when the value is 0, so the key is there
    // afterwards.
    if (object->Get(key) && object->GetInt(key) == value) return false;
    object->SetInt(key, value);
    return true;
}

} // namespace

// One run of UpdateObject over an object asset whose name is known good.
class PAssetPipeline::_PObjectUpdate {
public:
    _PObjectUpdate(PAssetPipeline& pipeline, SJsonObj& asset, const SString& uid, bool force,
                   bool quiet)
        : m_pipeline(pipeline), m_project(pipeline.m_project), m_asset(asset), m_uid(uid),
          m_force(force), m_quiet(quiet) {}

    bool Run();

private:
    void UpdateAnimation(const SString& folder, const SString& name, int number, int count);
    void UpdateDirection(SJsonArray& dirs, const SString& animFolder, int direction, bool flip);
    // The object's size from the first frame's header; a header that claims a
    // side above the picture limit counts as unreadable.
    void MeasureFirstFrame(const SString& path);
    void UpdateSubs(SJsonObj& entry, int files);
    void TrimFrames(SJsonArray& frames, const SStringArray& files, bool mirrored);
    void MirrorSubs(SJsonArray& dirs);
    void RemoveUnseenAnims();
    void RebuildFrameCache();

    PAssetPipeline& m_pipeline;
    PProjectModel& m_project;
    SJsonObj& m_asset;
    SString m_uid;
    bool m_force;
    bool m_quiet;
    // Set by each step that alters the JSON. Unless forced, Run packs nothing while it is false.
    bool m_modified = false;
    bool m_noTrim = false;
    // The object's size, shared by all its animations and directions; 0 until a frame header has
    // been read.
    int m_width = 0;
    int m_height = 0;
    // How many entries the asset's own "subs" has; UpdateSubs gives each direction entry as many.
    int m_subCount = 0;
    SString m_animFolder;
    SJsonArray* m_anims = nullptr;
    // Names of the animation folders found in this run. An entry of "anims" not among them is
    // removed at the end.
    SStringArray m_seen{SStringArray::NoCase};
};

bool PAssetPipeline::_PObjectUpdate::Run() {
    SJsonObj* object = m_asset.GetObj("object");
    m_subCount = m_asset.GetArray("subs")->GetCount();
    m_anims = m_asset.GetArray("anims");
    m_noTrim = object->GetBool("noTrim");
    m_animFolder = m_project.GetAssetAnimFolder(m_uid.GetText());
    SDisk disk;
    SStringArray folders;
    disk.ListFiles(&folders, (m_animFolder + "*.*").GetText(), SDisk::kListFolders, nullptr,
                   nullptr, nullptr, 0, /*sorted=*/true);
    for (int i = 0; i < folders.GetCount(); i++) {
        SString name = SPath(folders.GetAt(i).GetText(), /*folder=*/true).GetFolderName();
        name.MakeUpper();
        // Folders whose names are no identifiers are passed over and not marked as seen, so an
        // entry of that name goes too.
        if (!IsIdentifier(name.GetText(), 0) || m_seen.Find(name.GetText()) >= 0) continue;
        UpdateAnimation(folders.GetAt(i), name, i + 1, folders.GetCount());
    }
    // Needs the complete list of seen names, so it follows the loop over the folders.
    RemoveUnseenAnims();
    m_modified |= SetIntChanged(object, "width", m_width);
    m_modified |= SetIntChanged(object, "height", m_height);
    SString noResize = m_project.GetGameJson()->GetString("noResizePack");
    int maxScale = noResize.Compare("1") == 0 || noResize.Compare("True", false) == 0
                       ? kFullScale
                       : m_project.GetObjectMaxScale(m_uid.GetText());
    // The scale is stored here even in a forced run, and a new scale alone is reason enough to
    // pack again.
    if (SetIntChanged(object, "maxScale", maxScale))
        m_modified = true;
    else if (!m_modified && !m_force)
        return false;
    m_pipeline.PackTextures(&m_asset, maxScale, m_quiet);
    RebuildFrameCache();
    m_pipeline.MakeObjectThumbnail(m_uid.GetText(), m_project.GetProjectTempFolder().GetText());
    return true;
}

void PAssetPipeline::_PObjectUpdate::UpdateAnimation(const SString& folder, const SString& name,
                                                     int number, int count) {
    m_pipeline.SetProgress(
        m_quiet,
        SString().Format("Animation %d/%d %s\x85", number, count, name.GetText()).GetText());
    // Marked before the entry is looked up, so that RemoveUnseenAnims keeps it.
    m_seen.Add(name.GetText());
    SJsonObj* anim = m_anims->FindObj("name", name.GetText());
    if (!anim) {
        anim = AddObjectAnim(m_project.GetProjectFolder(), &m_asset, m_anims, name.GetText(),
                             /*noPlaceholder=*/true);
        if (!anim) return;
        m_modified = true;
    }
    bool flip = anim->GetBool("flip");
    SJsonArray* dirs = anim->GetArray("dirs");
    for (int direction = 0; direction < kDirectionCount; direction++)
        UpdateDirection(*dirs, folder, direction, flip);
    // Comes after all directions, as it needs the sub frames of both sides in place and m_width
    // measured.
    if (flip) MirrorSubs(*dirs);
}

void PAssetPipeline::_PObjectUpdate::UpdateDirection(SJsonArray& dirs, const SString& animFolder,
                                                     int direction, bool flip) {
    // In a flipped animation a direction stored as another one is read from that one's files,
    // while its entry keeps its own name and gets mirrored trims.
    bool mirrored = flip && GetStoredDirection(direction) != direction;
    SString entryName = GetDirectionName(direction, false);
    SString prefix = GetDirectionName(direction, mirrored);
    SDisk disk;
    SStringArray files;
    disk.ListFiles(&files, (animFolder + prefix + "_*.png").GetText(), SDisk::kListFiles, nullptr,
                   nullptr, nullptr, 0, /*sorted=*/true);
    std::vector<SString> sums;
    // Each file is read whole on every update, so a change is found by content and not by date. A
    // file that cannot be read adds an empty sum, which keeps sums and files in step by index.
    for (int k = 0; k < files.GetCount(); k++) {
        SMem file;
        sums.push_back(file.LoadFile(files.GetAt(k).GetText()) ? GetMD5Mem(&file) : SString());
    }
    SJsonObj* entry = dirs.FindObj("name", entryName.GetText());
    if (!entry) {
        // A direction without files gets no new entry, but one that exists stays, with "count" 0
        // and its frames cleared.
        if (files.GetCount() == 0) return;
        entry = dirs.AddObj(-1);
        entry->SetString("name", entryName);
        m_modified = true;
    }
    m_modified |= SetIntChanged(entry, "count", files.GetCount());
    // Stands before TrimFrames, which subtracts from m_width when it mirrors. Once a frame has
    // given the size, later ones are not asked.
    if (files.GetCount() > 0 && m_width == 0) MeasureFirstFrame(files.GetAt(0));
    UpdateSubs(*entry, files.GetCount());
    SJsonArray* frames = entry->GetArray("frames");
    bool trim = m_force;
    // Another number of files drops all frame objects, and their trims with them, so the whole
    // direction is measured again. With an equal number only the sums are compared in place, and
    // one that differs still has every frame of the direction trimmed.
    if (frames->GetCount() != files.GetCount()) {
        frames->Clear();
        for (const SString& sum : sums)
            frames->AddObj(-1)->SetString("md5", sum);
        m_modified = true;
        trim = true;
    } else {
        for (int k = 0; k < files.GetCount(); k++) {
            SJsonObj* frame = frames->GetObjAt(k);
            if (frame->GetString("md5").Compare(sums[size_t(k)]) == 0) continue;
            frame->SetString("md5", sums[size_t(k)]);
            m_modified = true;
            trim = true;
        }
    }
    if (trim && files.GetCount() > 0) TrimFrames(*frames, files, mirrored);
}

void PAssetPipeline::_PObjectUpdate::MeasureFirstFrame(const SString& path) {
    SMem first;
    int width = 0;
    int height = 0;
    // On failure the size stays 0, and UpdateDirection tries again with the next direction that
    // has files.
    if (!first.LoadFile(path.GetText()) || !ProbeImageSize(&first, &width, &height) ||
        width > kMaxPictureSide || height > kMaxPictureSide)
        return;
    m_width = width;
    m_height = height;
}

void PAssetPipeline::_PObjectUpdate::UpdateSubs(SJsonObj& entry, int files) {
    SJsonArray* subs = entry.GetArray("subs");
    // Another number of subs discards the positions stored in this direction; they are refilled
    // with empty objects.
    if (subs->GetCount() != m_subCount) {
        subs->Clear();
        m_modified = true;
    }
    while (subs->GetCount() < m_subCount) {
        subs->AddObj(-1);
        m_modified = true;
    }
    for (int i = 0; i < m_subCount; i++) {
        SJsonArray* subFrames = subs->GetObjAt(i)->GetArray("frames");
        // The list only grows: with 3 files left of 5, the 5 sub frames and their positions stay.
        while (subFrames->GetCount() < files) {
            subFrames->AddObj(-1);
            m_modified = true;
        }
    }
}

void PAssetPipeline::_PObjectUpdate::TrimFrames(SJsonArray& frames, const SStringArray& files,
                                                bool mirrored) {
    for (int k = 0; k < files.GetCount(); k++) {
        SImage image;
        // A picture that does not load keeps whatever trim its frame object already has.
        if (!LoadPictureFile(files.GetAt(k).GetText(), image)) continue;
        REC2 trim = MeasureTrim(image, m_noTrim);
        // The files show the unmirrored side, so the left edge is counted from the right: in a
        // width of 100, a trim at 10 of width 30 lands at 60.
        int x = mirrored ? m_width - trim.w - trim.x : trim.x;
        SJsonObj* frame = frames.GetObjAt(k);
        frame->SetInt("xtrim", x);
        frame->SetInt("ytrim", trim.y);
        frame->SetInt("wtrim", trim.w);
        frame->SetInt("htrim", trim.h);
        // The draw rectangle is the trim with the margin on all four sides: x 10, width 30 gives 8
        // and 34. A trim at 0 gives -2, so readers must accept negative edges.
        frame->SetInt("xdraw", x - kDrawMargin);
        frame->SetInt("ydraw", trim.y - kDrawMargin);
        frame->SetInt("wdraw", trim.w + 2 * kDrawMargin);
        frame->SetInt("hdraw", trim.h + 2 * kDrawMargin);
    }
}

// The right side is the source: in a flipped animation, positions entered on the left are
// overwritten at each update.
void PAssetPipeline::_PObjectUpdate::MirrorSubs(SJsonArray& dirs) {
    SJsonObj* left = dirs.FindObj("name", GetDirectionName(kLeft, false).GetText());
    SJsonObj* right = dirs.FindObj("name", GetDirectionName(kRight, false).GetText());
    if (!left || !right) return;
    SJsonArray* leftSubs = left->GetArray("subs");
    SJsonArray* rightSubs = right->GetArray("subs");
    int subs = std::min(leftSubs->GetCount(), rightSubs->GetCount());
    for (int i = 0; i < subs; i++) {
        SJsonArray* to = leftSubs->GetObjAt(i)->GetArray("frames");
        SJsonArray* from = rightSubs->GetObjAt(i)->GetArray("frames");
        int count = std::min(to->GetCount(), from->GetCount());
        for (int j = 0; j < count; j++) {
            SJsonObj* source = from->GetObjAt(j);
            SJsonObj* target = to->GetObjAt(j);
            int x = source->GetInt("x"), y = source->GetInt("y");
            int w = source->GetInt("w"), h = source->GetInt("h");
            // Four zeros are carried over as they are; mirrored, they would turn into an x of
            // m_width. Others flip: in a width of 200, x 20 with w 50 becomes 130.
            bool none = x == 0 && y == 0 && w == 0 && h == 0;
            m_modified |= SetIntChanged(target, "x", none ? 0 : m_width - w - x);
            m_modified |= SetIntChanged(target, "y", y);
            m_modified |= SetIntChanged(target, "w", w);
            m_modified |= SetIntChanged(target, "h", h);
        }
    }
}

void PAssetPipeline::_PObjectUpdate::RemoveUnseenAnims() {
    // Runs backwards, so that a removal does not shift the entries still to be visited.
    for (int i = m_anims->GetCount() - 1; i >= 0; i--) {
        const SJsonObj* anim = SJsonItem::AsObj(m_anims->GetItemAt(i));
        SString name = anim ? anim->GetString("name") : SString();
        if (m_seen.Find(name.GetText()) >= 0) continue;
        m_anims->Remove(m_anims->GetItemAt(i));
        m_modified = true;
    }
}

void PAssetPipeline::_PObjectUpdate::RebuildFrameCache() {
    SDisk disk;
    // LoadFramePreview makes a cache file only when it is missing, so the old ones must go first
    // or they would stay in use.
    disk.DeleteFiles((m_project.GetProjectTempFolder() + m_uid + "-*.png").GetText());
    SStringArray files;
    disk.ListFiles(&files, (m_animFolder + "*.png").GetText(),
                   SDisk::kListFiles | SDisk::kListDescend, nullptr, nullptr, nullptr, 0,
                   /*sorted=*/true);
    // Only receives each picture; the purpose of the loop is the files it leaves in TEMP.
    SImage scratch;
    for (int i = 0; i < files.GetCount(); i++) {
        SPath path(files.GetAt(i).GetText());
        SString title = path.GetTitle();
        const char* text = title.GetText();
        // The frame number follows the last underscore and the direction ends at the first:
        // RIGHT_0012 gives RIGHT and 12. Without an underscore the whole title serves as both.
        const char* last = std::strrchr(text, '_');
        const char* first = std::strchr(text, '_');
        int frame = std::atoi(last ? last + 1 : text);
        SString prefix = first ? SString(text).Left(int(first - text)) : title;
        SString anim = SPath(path.GetFolderPath().GetText(), /*folder=*/true).GetFolderName();
        // Upper case as in Run, so that the cache is asked for under the name the entry has.
        anim.MakeUpper();
        LoadFramePreview(m_project, &scratch, m_uid.GetText(), anim.GetText(), prefix.GetText(),
                         frame, /*mirror=*/false);
    }
}

bool PAssetPipeline::UpdateObject(SJsonObj* asset, bool force, bool quiet) {
    SString uid = GetWorkingUid(asset, kAssetObject);
    if (uid.IsEmpty()) return false;
    // A fresh object for each call, so the seen names, the size and the change flag start anew.
    return _PObjectUpdate(*this, *asset, uid, force, quiet).Run();
}
