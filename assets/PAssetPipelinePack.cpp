/*
 * Lays the frames of one object's animations out on atlas pages and records the result in the
 * object's "packset". Frames are gathered into groups by the loading type of their animation,
 * repeated images are recognised by checksum and refer to the first such frame of their group, and
 * each group is then packed on pages of its own. The layout owns the groups, which own the
 * rectangles and pages, so the plain page pointers it hands out hold just as long as it lives.
 * Page files are written and committed before the packset changes.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "assets/AtlasPages.h"
#include "assets/JsonNumbers.h"
#include "assets/PAssetPipeline.h"
#include "assets/RECT_PACK.h"
#include "assets/RectPacker.h"
#include "core/base/Characters.h"
#include "core/base/Numbers.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/geometry/RECT_XYWHR.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kLargestPackSize = 5;
// A page side is 2 to the power of this less "packsize".
constexpr int kPageSizeBits = 11;
constexpr int kSmallestPage = 64;
constexpr int kLargestPage = 2048;
// Room for the 2-pixel margin on each side: a frame never packs smaller.
constexpr int kSmallestPackedSide = 4;
// Scaling never shrinks a side below this (or below the side itself when smaller).
constexpr int kSmallestScaledSide = 6;
// A last page is packed again at half its side only when that half is this or more.
constexpr int kSmallestRefinedPage = 64;
// Three half-side pages still cover less than the page they replace: 3 x 512 x 512 is three
// quarters of 1024 x 1024, while four would save nothing.
constexpr int kMostRefinedPages = 3;
constexpr int kStreamingType = 4;
constexpr int kStreamingLowType = 5;
constexpr int kSceneType = 1;
constexpr int kOnTheFlyType = 2;
constexpr int kOnTheFlyLowType = 3;
// The directions in the order their frames are numbered.
constexpr int kFrameOrder[kDirectionCount] = {1, 0, 2, 3, 5, 4, 7, 6};

// Frames of these types are grouped by image and not by animation: AddFrame looks for a group that
// holds the image already and otherwise makes a new one.
bool IsStreaming(int type) {
    return type == kStreamingType || type == kStreamingLowType;
}

// The side at which a frame of that drawn side is packed at the scale.
int ScaleSide(int side, int scalePercent) {
    // A percentage outside 1 to 99, so also 0 and 100, means no scaling.
    if (scalePercent < 1 || scalePercent > 99) return side;
    // Rounds up, then up again to an even number: 101 at 50 percent gives 50.5, then 51, then 52.
    int scaled = int(std::ceil(float(side) * float(scalePercent) / 100.0f));
    if (scaled % 2 == 1) scaled++;
    // A side of 5 at 50 percent comes to 4 here and is raised back to 5, since min(5, 6) is 5.
    scaled = std::max(scaled, std::min(side, kSmallestScaledSide));
    // Rounding up to even can pass the drawn side: 7 at 99 percent becomes 7, then 8, and is
    // returned as 7.
    return scaled > side ? side : scaled;
}

} // namespace

// Frames packed together, as their animations' loading group says.
class PAssetPipeline::_PPackGroup {
public:
    _PPackGroup(int type, const SString& scene, const SString& anim)
        : groupType(type), groupScene(scene), groupAnim(anim) {}

    int groupType;
    SString groupScene;
    SString groupAnim;
    // Owns the rectangles that the pages point to. It grows in step with frameIndices, so the same
    // position in both is the same frame.
    std::vector<std::unique_ptr<RECT_XYWHR>> rects;
    // Checksum: position in frameIndices of the group's first frame of that image.
    std::unordered_map<std::string, int> md5Index;
    // Frame numbers across the whole object, which are also positions in the layout's m_frames.
    std::vector<int> frameIndices;
    std::vector<std::unique_ptr<RECT_PACK>> pages;
    // The copies that a last page packed again at half its side is made of.
    std::vector<std::unique_ptr<RECT_XYWHR>> refined;
};

// The whole layout of one object's atlas, made before any file is touched.
class PAssetPipeline::_PAtlasLayout {
public:
    _PAtlasLayout(const PAssetPipeline& pipeline, SJsonObj& asset, int scalePercent, bool quiet)
        : m_pipeline(pipeline), m_asset(asset), m_scalePercent(scalePercent), m_quiet(quiet) {}

    // The groups and their pages; false when a group has no frames, the object
    // too many or a frame cannot be packed.
    bool Build();
    std::vector<RECT_PACK*> GetPages() const { return m_pages; }
    int GetMaxPage() const { return m_maxPage; }
    // Empties the "packset" and lists the pages and their frames in it.
    void WritePackset(SJsonObj& packset) const;

private:
    bool AddAnimation(SJsonObj& anim, int number, int count);
    void AddFrame(_PPackGroup* group, int type, const SJsonObj* frame, const SString& path,
                  bool mirror);
    _PPackGroup* FindGroup(int type, const SString& scene) const;
    _PPackGroup* AddGroup(int type, const SString& scene, const SString& anim);
    bool PackGroup(_PPackGroup& group, int number);

    // Held by reference like the asset, so both must outlive the layout.
    const PAssetPipeline& m_pipeline;
    SJsonObj& m_asset;
    int m_scalePercent;
    bool m_quiet;
    SString m_uid;
    SString m_animFolder;
    int m_width = 0;
    int m_height = 0;
    int m_maxPage = kLargestPage;
    std::vector<std::unique_ptr<_PPackGroup>> m_groups;
    // Every frame record as it was made, by frame number.
    std::vector<RECT_XYWHR> m_frames;
    // The pages of all groups in group order; the groups own them.
    std::vector<RECT_PACK*> m_pages;
};

bool PAssetPipeline::_PAtlasLayout::Build() {
    m_uid = GetAssetUid(&m_asset);
    m_animFolder = m_pipeline.m_project.GetAssetAnimFolder(m_uid.GetText());
    SJsonObj* object = m_asset.GetObj("object");
    m_width = ReadIntWithin(object, "width", 0, kMaxPictureSide);
    m_height = ReadIntWithin(object, "height", 0, kMaxPictureSide);
    int packSize = ReadIntWithin(object, "packsize", 0, kLargestPackSize);
    // Each step of "packsize" halves the page: 0 gives 2048, 3 gives 256 and 5 gives 64.
    m_maxPage = Clamp(1 << (kPageSizeBits - packSize), kSmallestPage, kLargestPage);
    SJsonArray* anims = m_asset.GetArray("anims");
    int count = anims->GetCount();
    for (int i = 0; i < count; i++)
        if (!AddAnimation(*anims->GetObjAt(i), i + 1, count)) return false;
    // Packing waits until all animations are read, because a later animation may still add frames
    // to an earlier group.
    for (size_t i = 0; i < m_groups.size(); i++)
        if (!PackGroup(*m_groups[i], int(i) + 1)) return false;
    for (const std::unique_ptr<_PPackGroup>& group : m_groups)
        for (const std::unique_ptr<RECT_PACK>& page : group->pages)
            m_pages.push_back(page.get());
    // The tag numbers pages through the whole object, not within a group. WritePackset walks
    // groups and pages in the same order, so a tag is also the position of the page's entry in
    // "packs".
    for (size_t i = 0; i < m_pages.size(); i++)
        m_pages[i]->tag = i;
    return true;
}

bool PAssetPipeline::_PAtlasLayout::AddAnimation(SJsonObj& anim, int number, int count) {
    bool flip = anim.GetBool("flip");
    int type = ReadIntWithin(&anim, "groupType", INT32_MIN, INT32_MAX);
    SString name = anim.GetString("name");
    // The scene is kept for scene groups alone and the animation name for on-the-fly groups alone;
    // other groups carry empty strings.
    SString scene = type == kSceneType ? anim.GetString("groupScene") : SString();
    SString animName = type == kOnTheFlyType || type == kOnTheFlyLowType ? name : SString();
    m_pipeline.SetProgress(
        m_quiet, SString()
                     .Format("Packing animation %d/%d %s\x85", number, count, name.GetText())
                     .GetText());
    // Stays null for streaming types, where AddFrame chooses a group for each frame. For other
    // types the group exists even if no frame follows, and PackGroup then fails the layout.
    _PPackGroup* group = nullptr;
    if (!IsStreaming(type)) {
        group = FindGroup(type, scene);
        if (!group) group = AddGroup(type, scene, animName);
    }
    // A name that is no folder name reads no file.
    bool readable = IsIdentifier(name.GetText(), 0);
    SJsonArray* dirs = anim.GetArray("dirs");
    for (int direction : kFrameOrder) {
        // With "flip" set, a direction that is stored as another one is mirrored. Its count and
        // frame records still come from its own entry; just the file prefix is asked for with the
        // mirror flag.
        bool mirror = flip && GetStoredDirection(direction) != direction;
        SJsonObj* entry = dirs->FindObj("name", GetDirectionName(direction, false).GetText());
        if (!entry) continue;
        SJsonArray* frames = entry->GetArray("frames");
        // The upper limit is one above kMaxFrames so that an excessive count can still fail the
        // test below, even when no frame has been added yet.
        int frameCount = ReadIntWithin(entry, "count", 0, kMaxFrames + 1);
        // Compares with the room left, so the total over all animations and directions never
        // passes kMaxFrames.
        if (frameCount > kMaxFrames - int(m_frames.size())) return false;
        SString prefix = m_animFolder + name + "\\" + GetDirectionName(direction, mirror) + "_";
        for (int n = 0; n < frameCount; n++) {
            SString path = readable ? prefix + SString().Format("%03d.png", n) : SString();
            AddFrame(group, type, SJsonItem::AsObj(frames->GetItemAt(n)), path, mirror);
        }
    }
    return true;
}

void PAssetPipeline::_PAtlasLayout::AddFrame(_PPackGroup* group, int type, const SJsonObj* frame,
                                             const SString& path, bool mirror) {
    auto rect = std::make_unique<RECT_XYWHR>();
    // Without a frame record the whole picture is packed untrimmed, and the missing checksum keeps
    // it from being matched with another frame.
    REC2 trim{0, 0, m_width, m_height};
    int drawWidth = m_width;
    int drawHeight = m_height;
    std::string md5;
    if (frame) {
        trim = ReadTrim(frame, "xtrim", "ytrim", "wtrim", "htrim");
        drawWidth = ReadIntWithin(frame, "wdraw", 0, kMaxDrawSide);
        drawHeight = ReadIntWithin(frame, "hdraw", 0, kMaxDrawSide);
        md5 = frame->GetString("md5").GetText();
    }
    int duplicate = -1;
    if (IsStreaming(type)) {
        // A streaming image seen before joins the group that has it, even if that group came from
        // another animation of the same type. A new image, or one without a checksum, gets a group
        // of its own.
        for (const std::unique_ptr<_PPackGroup>& other : m_groups)
            if (other->groupType == type && !md5.empty() && other->md5Index.count(md5)) {
                group = other.get();
                break;
            }
        if (!group) group = AddGroup(type, SString(), SString());
    }
    // The index gives a position within the group, and frameIndices turns it into a frame number:
    // in a group of frames 4 and 9, position 1 means frame 9.
    auto found = md5.empty() ? group->md5Index.end() : group->md5Index.find(md5);
    if (found != group->md5Index.end())
        duplicate = group->frameIndices[found->second];
    else if (!md5.empty())
        group->md5Index.emplace(md5, int(group->frameIndices.size()));
    int number = int(m_frames.size());
    group->frameIndices.push_back(number);
    // A duplicate gets no size or trim here; its index2 names the frame that has them.
    if (duplicate < 0) {
        // The scaled side is held between 4 and the page side: a 1-pixel side packs as 4, and an
        // unscaled 3000 as 2048 on the largest page.
        rect->w = std::min(std::max(ScaleSide(drawWidth, m_scalePercent), kSmallestPackedSide),
                           m_maxPage);
        rect->h = std::min(std::max(ScaleSide(drawHeight, m_scalePercent), kSmallestPackedSide),
                           m_maxPage);
        rect->trim = trim;
    }
    rect->flipped = mirror;
    rect->index = number;
    rect->index2 = duplicate;
    rect->name = path;
    // The copy is taken before packing, so PackGroup can later start again from a rectangle that
    // has not been placed.
    m_frames.push_back(*rect);
    group->rects.push_back(std::move(rect));
}

PAssetPipeline::_PPackGroup* PAssetPipeline::_PAtlasLayout::FindGroup(int type,
                                                                      const SString& scene) const {
    // Just type 0 and scene groups are shared between animations. Null for the rest makes
    // AddAnimation open a new group for each on-the-fly animation.
    if (type != 0 && type != kSceneType) return nullptr;
    for (const std::unique_ptr<_PPackGroup>& group : m_groups)
        if (group->groupType == type && (type == 0 || group->groupScene.Compare(scene) == 0))
            return group.get();
    return nullptr;
}

PAssetPipeline::_PPackGroup* PAssetPipeline::_PAtlasLayout::AddGroup(int type, const SString& scene,
                                                                     const SString& anim) {
    m_groups.push_back(std::make_unique<_PPackGroup>(type, scene, anim));
    return m_groups.back().get();
}

bool PAssetPipeline::_PAtlasLayout::PackGroup(_PPackGroup& group, int number) {
    m_pipeline.SetProgress(
        m_quiet,
        SString().Format("Packing group %d/%d\x85", number, int(m_groups.size())).GetText());
    if (group.rects.empty()) return false;
    std::vector<RECT_XYWHR*> rects;
    for (const std::unique_ptr<RECT_XYWHR>& rect : group.rects)
        rects.push_back(rect.get());
    if (!PackRects(rects, m_maxPage, group.pages, 0)) return false;
    // A last page that half its side would hold in two or three pages is split.
    const RECT_PACK& last = *group.pages.back();
    // The page is measured by the power-of-two size it needs, not by m_maxPage: a size of 1024
    // gives a half of 512.
    int half = GetPowerOfTwoSize(last.w, last.h, m_maxPage) / 2;
    if (half < kSmallestRefinedPage) return true;
    std::vector<std::unique_ptr<RECT_XYWHR>> copies;
    std::vector<RECT_XYWHR*> copyPointers;
    // Packs fresh copies from m_frames, looked up by frame number, so the placed rectangles of the
    // present page stay untouched if the attempt is dropped.
    for (const RECT_XYWHR* rect : last.rects) {
        copies.push_back(std::make_unique<RECT_XYWHR>(m_frames[rect->index]));
        copyPointers.push_back(copies.back().get());
    }
    std::vector<std::unique_ptr<RECT_PACK>> halves;
    // A failed or unsuitable attempt is no error: the group keeps the pages it already has.
    if (!PackRects(copyPointers, half, halves, 0) || halves.size() < 2 ||
        halves.size() > kMostRefinedPages)
        return true;
    // This frees the page that "last" refers to, so "last" must not be read from here on.
    group.pages.pop_back();
    for (std::unique_ptr<RECT_PACK>& page : halves)
        group.pages.push_back(std::move(page));
    // The new pages point to these copies, which would otherwise be destroyed on return.
    for (std::unique_ptr<RECT_XYWHR>& copy : copies)
        group.refined.push_back(std::move(copy));
    return true;
}

void PAssetPipeline::_PAtlasLayout::WritePackset(SJsonObj& packset) const {
    packset.Clear();
    SJsonArray* frames = packset.GetArray("frames");
    SJsonArray* packs = packset.GetArray("packs");
    for (const std::unique_ptr<_PPackGroup>& group : m_groups) {
        for (const std::unique_ptr<RECT_PACK>& page : group->pages) {
            SJsonObj* pack = packs->AddObj(-1);
            pack->SetInt("count", int(page->rects.size()));
            pack->SetInt("groupType", group->groupType);
            pack->SetString("groupScene", group->groupScene);
            pack->SetString("groupAnim", group->groupAnim);
            // All pages add to one shared "frames" array in page order, while "count" in the pack
            // entry tells how many rectangles the page has.
            WritePackFrames(*page, /*withFlipped=*/true, *frames);
        }
    }
}

bool PAssetPipeline::PackTextures(SJsonObj* asset, int scalePercent, bool quiet) {
    SString uid = GetWorkingUid(asset, kAssetObject);
    if (uid.IsEmpty()) return false;
    SString folder = m_project.GetAssetPackFolder(uid.GetText(), /*create=*/false);
    _PAtlasLayout layout(*this, *asset, scalePercent, quiet);
    // Build changes no file and no packset, so a refusal here leaves the existing atlas as it was.
    if (folder.IsEmpty() || !layout.Build()) return false;
    std::vector<RECT_PACK*> pages = layout.GetPages();
    if (!WritePages(pages, folder, layout.GetMaxPage(), quiet)) {
        DiscardPageFiles(folder, int(pages.size()));
        return false;
    }
    if (!CommitPageFiles(folder, int(pages.size()))) return false;
    // Written last, so a failure while writing or committing leaves the old packset in place.
    layout.WritePackset(*asset->GetObj("packset"));
    return true;
}
