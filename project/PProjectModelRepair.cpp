#include "project/PProjectModel.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "project/CleanBinaries.h"
#include "project/DocumentReads.h"
#include "project/PAssetProvider.h"
#include "project/PProjectHost.h"

namespace {

// The item arrays of a scene, in the order their identifiers are checked.
constexpr const char* kSceneItemArrays[] = {"objects", "labels", "doors",  "shots",
                                            "walls",   "bokehs", "stills", "timelines"};
constexpr const char* kStillArray = "stills";
constexpr const char* kShotArray = "shots";
constexpr const char* kTimelineArray = "timelines";
constexpr const char* kFixingText = "Fixing\x85\r\n";
// The extension of a picture held under its new identifier while stills are renumbered.
constexpr const char* kHoldingExtension = "fix";
constexpr const char* kPictureExtension = "png";
constexpr int kExtensionLength = 3;

// The integer a member holds; 0 when it is absent or holds no integer.
int64_t ReadStoredInt(const SJsonObj* object, const char* key) {
    const SJsonValue* value = object ? SJsonItem::AsValue(object->Get(key)) : nullptr;
    return value && value->GetType() == SJsonValue::TypeInt ? value->GetInt64() : 0;
}

// Which identifiers stay, and the first number handed to the others.
struct ID_PLAN {
    std::vector<bool> keep;
    int next = 1;
};

// An identifier stays when it lies from 1 up to below the counter and no earlier
// one holds it. When the counter could not number all the others within the int
// range, every identifier is handed out anew from 1.
ID_PLAN PlanIdentifiers(const std::vector<int64_t>& ids, int64_t counter) {
    ID_PLAN plan;
    int64_t next = std::max<int64_t>(counter, 1);
    std::unordered_set<int64_t> kept;
    int64_t queued = 0;
    for (int64_t id : ids) {
        bool keep = id >= 1 && id < next && kept.insert(id).second;
        plan.keep.push_back(keep);
        queued += keep ? 0 : 1;
    }
    if (next + queued > INT_MAX) {
        next = 1;
        std::fill(plan.keep.begin(), plan.keep.end(), false);
    }
    plan.next = int(next);
    return plan;
}

// The pictures of one scene's stills while their identifiers change. A picture
// moves to its still's new identifier through a holding name, so that no move
// lands on a picture that has yet to move away; it is copied instead while
// another still still shows it under the old identifier.
class StillPictures {
public:
    explicit StillPictures(SString folder) : m_folder(std::move(folder)) {}

    // A still that shows the picture of the identifier after the repair or until
    // it is renumbered.
    void AddViewer(int64_t id) { m_viewers[id]++; }
    void Hold(int64_t oldId, int newId);
    // Puts each held picture under its final name, over any file there.
    void Place();

private:
    SString GetFile(int64_t id, const char* extension) const;

    SString m_folder;
    std::map<int64_t, int> m_viewers;
    std::vector<SString> m_held;
};

SString StillPictures::GetFile(int64_t id, const char* extension) const {
    SString name;
    name.Format("%lld.%s", static_cast<long long>(id), extension);
    return m_folder + name;
}

void StillPictures::Hold(int64_t oldId, int newId) {
    bool shown = --m_viewers[oldId] > 0;
    if (m_folder.IsEmpty()) return;
    SString old = GetFile(oldId, kPictureExtension);
    SString held = GetFile(newId, kHoldingExtension);
    m_held.push_back(held);
    SDisk disk;
    if (old.Compare(held, /*caseSensitive=*/false) == 0 || !disk.FileExists(old.GetText())) return;
    if (shown)
        disk.CopyFile(old.GetText(), held.GetText(), /*makeFolder=*/false);
    else
        disk.RenameFile(old.GetText(), held.GetText());
}

void StillPictures::Place() {
    SDisk disk;
    for (const SString& held : m_held) {
        SString final = held.Left(held.GetLength() - kExtensionLength) + kPictureExtension;
        DeleteFileForce(final.GetText());
        if (held.Compare(final, /*caseSensitive=*/false) != 0 && disk.FileExists(held.GetText()))
            disk.RenameFile(held.GetText(), final.GetText());
    }
}

// The timelines' shot entries that name an old id name its new one.
void RenameTimelineShots(SJsonArray* timelines, const std::map<int64_t, int>& moved) {
    if (moved.empty()) return;
    for (int t = 0; t < CountOf(timelines); t++) {
        SJsonArray* shots = ReadArray(ReadObjAt(timelines, t), kShotArray);
        for (int i = 0; i < CountOf(shots); i++) {
            SJsonObj* shot = ReadObjAt(shots, i);
            const auto found = shot ? moved.find(ReadStoredInt(shot, "id")) : moved.end();
            if (found != moved.end() && shot->Get("id")) shot->SetInt("id", found->second);
        }
    }
}

// An asset's bytes: its member of the project document as the project file holds it
// (empty members left out) and every file below its folder with a digest of its
// content. Two equal states mean the repair changed nothing.
struct ASSET_STATE {
    std::string document;
    std::map<std::string, std::string> files;
    bool operator==(const ASSET_STATE&) const = default;
};

ASSET_STATE ReadAssetState(const SJsonObj* asset, const SString& folder, uint32_t fileFlags) {
    ASSET_STATE state;
    if (asset) state.document = asset->ToString(fileFlags).GetText();
    if (folder.IsEmpty()) return state;
    SStringArray files;
    SDisk().ListFiles(&files, (folder + "*").GetText(), SDisk::kListFiles | SDisk::kListDescend);
    for (int i = 0; i < files.GetCount(); i++) {
        SMem bytes;
        const SString& path = files.GetAt(i);
        state.files[path.GetText()] =
            bytes.LoadFile(path.GetText()) ? GetMD5Mem(&bytes).GetText() : "";
    }
    return state;
}

SString FormatFixedCount(int count) {
    SString text;
    text.Format("%d asset%s fixed", count, count >= 2 ? "s" : "");
    return text;
}

} // namespace

bool PProjectModel::CanFixProject(const SStringArray* names) const {
    return IsProjectOpen() && (!names || names->GetCount() > 0);
}

void PProjectModel::FixProject(int flags, const SStringArray* names) {
    if (flags & kFixIds) FixProjectIds();
    int count = flags & kFixAssets ? FixProjectAssets(flags, names) : 0;
    if (flags & kFixReport) m_host.SetStatusText(FormatFixedCount(count).GetText());
}

void PProjectModel::FixProjectIds() {
    if (!IsProjectOpen()) return;
    SArray<SJsonObj*> assets = m_registry.CopyAssets();
    std::vector<int64_t> sids;
    for (int i = 0; i < assets.GetCount(); i++)
        sids.push_back(ReadStoredInt(assets[i], "sid"));
    SJsonObj* meta = m_document.GetObj("meta");
    ID_PLAN plan = PlanIdentifiers(sids, ReadStoredInt(meta, "nextAssetID"));
    int next = plan.next;
    for (int i = 0; i < assets.GetCount(); i++)
        if (!plan.keep[i]) assets[i]->SetInt("sid", next++);
    meta->SetInt("nextAssetID", next);
    for (int i = 0; i < assets.GetCount(); i++)
        if (GetAssetKind(assets[i]) == kAssetScene) FixSceneIds(assets[i]);
}

// A shot renumbered from an id that no kept shot holds takes the timeline
// entries that name it; the first such shot of an id takes them all.
bool PProjectModel::FixSceneIds(SJsonObj* scene) {
    struct ITEM {
        SJsonObj* object;
        int64_t id;
        std::string_view array;
    };
    std::vector<ITEM> items;
    std::vector<int64_t> ids;
    for (const char* key : kSceneItemArrays) {
        SJsonArray* array = scene->GetArray(key);
        for (int i = 0; i < CountOf(array); i++)
            if (SJsonObj* item = ReadObjAt(array, i)) {
                items.push_back({item, ReadStoredInt(item, "id"), key});
                ids.push_back(items.back().id);
            }
    }
    SJsonObj* settings = scene->GetObj("scene");
    const int64_t storedNext = ReadStoredInt(settings, "nextID");
    ID_PLAN plan = PlanIdentifiers(ids, storedNext);
    StillPictures pictures(GetAssetStillFolder(GetAssetUid(scene).GetText(), /*create=*/false));
    std::unordered_set<int64_t> keptShots;
    for (size_t i = 0; i < items.size(); i++) {
        if (items[i].array == kStillArray) pictures.AddViewer(items[i].id);
        if (items[i].array == kShotArray && plan.keep[i]) keptShots.insert(items[i].id);
    }
    std::map<int64_t, int> movedShots;
    int next = plan.next;
    bool changed = false;
    for (size_t i = 0; i < items.size(); i++) {
        if (plan.keep[i]) continue;
        const int id = next++;
        changed = true;
        items[i].object->SetInt("id", id);
        if (items[i].array == kStillArray) pictures.Hold(items[i].id, id);
        if (items[i].array == kShotArray && !keptShots.count(items[i].id))
            movedShots.emplace(items[i].id, id);
    }
    pictures.Place();
    RenameTimelineShots(ReadArray(scene, kTimelineArray), movedShots);
    if (storedNext != next || !SJsonItem::AsValue(settings->Get("nextID"))) changed = true;
    settings->SetInt("nextID", next);
    return changed;
}

int PProjectModel::FixProjectAssets(int flags, const SStringArray* names) {
    SStringArray list;
    if (names && names->GetCount() > 0) {
        list = *names;
    } else {
        SArray<SJsonObj*> assets = m_registry.CopyAssets();
        for (int i = 0; i < assets.GetCount(); i++) {
            int kind = GetAssetKind(assets[i]);
            if (kind == kAssetScene || kind == kAssetObject)
                list.Add(GetAssetUid(assets[i]).GetText());
        }
    }
    bool previews = flags & kFixPreviews;
    SString temp = GetProjectTempFolder();
    int count = 0;
    for (int i = 0; i < list.GetCount() && !m_host.IsTaskStopping(); i++) {
        const char* name = list.GetAt(i).GetText();
        m_host.SetProgressText((SString(kFixingText) + name).GetText());
        SJsonObj* asset = FindAsset(name);
        if (!asset) continue;
        // A scene or an object counts only when a byte of it changed.
        const SString folder = GetAssetFolder(name);
        switch (GetAssetKindOfName(name)) {
        case kAssetScene: {
            const ASSET_STATE before = ReadAssetState(asset, folder, kProjectFileFlags);
            GetAssetProvider().PackStills(asset, /*flag=*/true);
            if (ReadAssetState(FindAsset(name), folder, kProjectFileFlags) != before) count++;
            if (previews) GetAssetProvider().MakeThumbnail(name, temp.GetText());
            break;
        }
        case kAssetObject: {
            const ASSET_STATE before = ReadAssetState(asset, folder, kProjectFileFlags);
            if (GetAssetProvider().UpdateObject(asset, /*force=*/previews, /*silent=*/true) &&
                ReadAssetState(FindAsset(name), folder, kProjectFileFlags) != before)
                count++;
            break;
        }
        case kAssetRole:
        case kAssetPlayer:
        case kAssetCinematic:
        case kAssetEffect:
            if (previews) GetAssetProvider().MakeThumbnail(name, temp.GetText());
            break;
        default:
            break;
        }
    }
    return count;
}

void PProjectModel::FinishFixProject(int flags) {
    if (flags & kFixCleanBinaries) CleanBinaries(*this, nullptr, /*recursive=*/false);
    SaveProjectOrTell();
}
