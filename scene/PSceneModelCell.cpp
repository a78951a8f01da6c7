#include "scene/PSceneModelCell.h"

#include <array>
#include <string_view>

#include "core/formats/SJsonObj.h"
#include "scene/PSceneModelItem.h"
#include "scene/SceneReads.h"

namespace {
constexpr const char* kDefaultName = "CELL";
constexpr const char* kEnterMember = "linkEnter";

// Where a link keeps its targets.
struct LINK_KEYS {
    const char* member;
    const char* target;
    const char* secondTarget; // null for a link of one target
};
constexpr LINK_KEYS kLinkKeys[PSceneModel::_PCell::kLinkCount] = {
    {"linkSelObj", "obj", nullptr},   {"linkSelLabel", "label", nullptr},
    {"linkSelDoor", "door", nullptr}, {"linkUse", "objA", "objB"},
    {"linkUseLabel", "obj", "label"}, {"linkDetach", "obj", nullptr},
};

// The previous scenes of the enter link.
constexpr const char* kEnterSceneKeys[PSceneModel::_PCell::kEnterSceneCount] = {
    "scene1", "scene2", "scene3", "scene4", "scene5", "scene6", "scene7", "scene8"};

// The members a cell reads, in the order Save writes them.
enum CellMember {
    kMemberName,
    kMemberCol,
    kMemberRow,
    kMemberEvent,
    kMemberMagnet,
    kMemberNotWalkable,
    kMemberFlag,
    kMemberSpeedFactorX,
    kMemberSpeedFactorY,
    kMemberScaleFactor,
    kMemberBridge,
    kMemberDirBridge,
    kMemberWalkAnim,
    kMemberWalkAnimDirs,
    kMemberEnter,
    kMemberFirstLink,
    kMemberCount = kMemberFirstLink + PSceneModel::_PCell::kLinkCount
};
constexpr std::string_view kMemberKeys[kMemberCount] = {"name",
                                                        "col",
                                                        "row",
                                                        "event",
                                                        "magnet",
                                                        "notWalkable",
                                                        "flag",
                                                        "speedFactorX",
                                                        "speedFactorY",
                                                        "scaleFactor",
                                                        "bridge",
                                                        "dirBridge",
                                                        "walkAnim",
                                                        "walkAnimDirs",
                                                        kEnterMember,
                                                        kLinkKeys[0].member,
                                                        kLinkKeys[1].member,
                                                        kLinkKeys[2].member,
                                                        kLinkKeys[3].member,
                                                        kLinkKeys[4].member,
                                                        kLinkKeys[5].member};

// The members of the enter link: its position, the previous scenes, then the
// animation and the direction.
constexpr int kEnterMemberCount = PSceneModel::_PCell::kEnterSceneCount + 3;
constexpr int kEnterPos = 0;
constexpr int kEnterAnim = kEnterMemberCount - 2;
constexpr int kEnterDir = kEnterMemberCount - 1;
constexpr auto kEnterKeys = [] {
    std::array<std::string_view, kEnterMemberCount> keys{};
    keys[kEnterPos] = "pos";
    for (size_t i = 0; i < PSceneModel::_PCell::kEnterSceneCount; i++)
        keys[1 + i] = kEnterSceneKeys[i];
    keys[kEnterAnim] = "anim";
    keys[kEnterDir] = "dir";
    return keys;
}();

// The members of each link: its targets, then the puzzle, tolerance, animation
// and direction. A link of one target has no key for the second.
enum LinkMember {
    kLinkTarget,
    kLinkSecondTarget,
    kLinkPuzzle,
    kLinkTolerance,
    kLinkAnim,
    kLinkDir,
    kLinkMemberCount
};
using LinkMemberKeys = std::array<std::string_view, kLinkMemberCount>;
constexpr auto kLinkMemberKeys = [] {
    std::array<LinkMemberKeys, PSceneModel::_PCell::kLinkCount> table{};
    for (size_t i = 0; i < table.size(); i++) {
        const LINK_KEYS& keys = kLinkKeys[i];
        table[i][kLinkTarget] = keys.target;
        table[i][kLinkSecondTarget] = keys.secondTarget ? keys.secondTarget : "";
        table[i][kLinkPuzzle] = "puzzle";
        table[i][kLinkTolerance] = "tolerance";
        table[i][kLinkAnim] = "anim";
        table[i][kLinkDir] = "dir";
    }
    return table;
}();

// The member object of a cell; a missing one is added, one of another kind
// replaced, as SJsonObj::GetObj does.
const SJsonObj* GetMemberObj(SJsonObj* cell, const SJsonItem* found, const char* key) {
    const SJsonObj* object = SJsonItem::AsObj(found);
    return object ? object : cell->GetObj(key);
}

bool IsTrue(const SJsonItem* member) {
    return member && member->IsTrue();
}

void ReadLink(const SJsonObj* data, int kind, CELL_LINK& link) {
    std::array<const SJsonItem*, kLinkMemberCount> members;
    FindSceneMembers(data, kLinkMemberKeys[size_t(kind)], members);
    ReadSceneText(members[kLinkTarget], link.target);
    if (kLinkKeys[kind].secondTarget)
        ReadSceneText(members[kLinkSecondTarget], link.secondTarget);
    else
        link.secondTarget = SString();
    ReadSceneText(members[kLinkPuzzle], link.puzzle);
    link.tolerance = SJsonObj::ToInt(members[kLinkTolerance]);
    ReadSceneText(members[kLinkAnim], link.anim);
    ReadSceneText(members[kLinkDir], link.dir);
}

void WriteLink(SJsonObj* data, const LINK_KEYS& keys, const CELL_LINK& link) {
    data->SetString(keys.target, link.target);
    if (keys.secondTarget) data->SetString(keys.secondTarget, link.secondTarget);
    data->SetString("puzzle", link.puzzle);
    data->SetInt("tolerance", link.tolerance);
    data->SetString("anim", link.anim);
    data->SetString("dir", link.dir);
}

bool IsEmptyLink(const CELL_LINK& link) {
    return link.target.IsEmpty() && link.secondTarget.IsEmpty() && link.puzzle.IsEmpty() &&
           link.tolerance == 0 && link.anim.IsEmpty() && link.dir.IsEmpty();
}
} // namespace

PSceneModel::_PCell::_PCell(_PItem* item, SJsonObj* json, int col, int row)
    : item(item), json(json), col(col), row(row) {
    Clear();
}

PSceneModel::_PCell::_PCell(const _PCell& other) {
    CopyFrom(other);
}

void PSceneModel::_PCell::CopyFrom(const _PCell& other) {
    const int32_t kept = incoming;
    if (&other != this) *this = other;
    json = nullptr;
    incoming = kept;
}

void PSceneModel::_PCell::AddBridge(_PCell* to, bool oneWay) {
    bridges.Add(to);
    bridgeDirs.Add(oneWay);
    to->incoming++;
    if (item) item->MarkCellsChanged(-1);
}

void PSceneModel::_PCell::RemoveBridgeAt(int index) {
    if (bridges[index]->incoming > 0) bridges[index]->incoming--;
    bridges.RemoveAt(index);
    bridgeDirs.RemoveAt(index);
}

void PSceneModel::_PCell::RemoveBridges() {
    for (int i = bridges.GetCount() - 1; i >= 0; i--)
        RemoveBridgeAt(i);
}

// Texts are emptied without keeping a buffer.
void PSceneModel::_PCell::Clear() {
    event = false;
    magnet = false;
    walkable = true;
    flag = SString();
    speedFactorX = speedFactorY = scaleFactor = kNeutralFactor;
    bridgeKeys.DeleteAll();
    bridgeDirKeys.RemoveAll();
    bridges.RemoveAll();
    bridgeDirs.RemoveAll();
    walkAnim = SString();
    walkAnimDirs = SString();
    enterPos = SString();
    for (SString& scene : enterScenes)
        scene = SString();
    enterAnim = SString();
    enterDir = SString();
    for (CELL_LINK& link : links)
        link = CELL_LINK();
    name = kDefaultName;
}

void PSceneModel::_PCell::Load() {
    if (!json) return;
    std::array<const SJsonItem*, kMemberCount> members;
    FindSceneMembers(json, kMemberKeys, members);
    ReadSceneText(members[kMemberName], name);
    if (name.IsEmpty()) name = kDefaultName;
    col = SJsonObj::ToInt(members[kMemberCol]);
    row = SJsonObj::ToInt(members[kMemberRow]);
    event = IsTrue(members[kMemberEvent]);
    magnet = IsTrue(members[kMemberMagnet]);
    walkable = !IsTrue(members[kMemberNotWalkable]);
    ReadSceneText(members[kMemberFlag], flag);
    speedFactorX = ReadFactor(members[kMemberSpeedFactorX]);
    speedFactorY = ReadFactor(members[kMemberSpeedFactorY]);
    scaleFactor = ReadFactor(members[kMemberScaleFactor]);
    SString list;
    ReadSceneText(members[kMemberBridge], list);
    bridgeKeys.DeleteAll();
    SplitBridgeList(list, bridgeKeys);
    ReadSceneText(members[kMemberDirBridge], list);
    SStringArray directions;
    SplitBridgeList(list, directions);
    bridgeDirKeys.RemoveAll();
    for (int i = 0; i < bridgeKeys.GetCount(); i++)
        bridgeDirKeys.Add(i < directions.GetCount() &&
                          ParseInt(directions.GetAt(i).GetText()) != 0);
    ReadSceneText(members[kMemberWalkAnim], walkAnim);
    ReadSceneText(members[kMemberWalkAnimDirs], walkAnimDirs);
    std::array<const SJsonItem*, kEnterMemberCount> enter;
    FindSceneMembers(GetMemberObj(json, members[kMemberEnter], kEnterMember), kEnterKeys, enter);
    ReadSceneText(enter[kEnterPos], enterPos);
    for (int i = 0; i < kEnterSceneCount; i++)
        ReadSceneText(enter[size_t(1 + i)], enterScenes[size_t(i)]);
    ReadSceneText(enter[kEnterAnim], enterAnim);
    ReadSceneText(enter[kEnterDir], enterDir);
    for (int i = 0; i < kLinkCount; i++)
        ReadLink(GetMemberObj(json, members[size_t(kMemberFirstLink + i)], kLinkKeys[i].member), i,
                 links[size_t(i)]);
}

void PSceneModel::_PCell::Save(bool alsoBridged, SJsonObj* target) const {
    SJsonObj* object = target ? target : json;
    if (!object) return;
    object->SetString("name", name.Equals(kDefaultName) ? "" : name.GetText());
    object->SetInt("col", col);
    object->SetInt("row", row);
    object->SetBool("event", event);
    object->SetBool("magnet", magnet);
    object->SetBool("notWalkable", !walkable);
    object->SetString("flag", flag);
    object->SetInt("speedFactorX", GetStoredFactor(speedFactorX));
    object->SetInt("speedFactorY", GetStoredFactor(speedFactorY));
    object->SetInt("scaleFactor", GetStoredFactor(scaleFactor));
    SaveBridges(object);
    object->SetString("walkAnim", walkAnim);
    object->SetString("walkAnimDirs", walkAnimDirs);
    SJsonObj* enter = object->GetObj(kEnterMember);
    enter->SetString("pos", enterPos);
    for (int i = 0; i < kEnterSceneCount; i++)
        enter->SetString(kEnterSceneKeys[i], enterScenes[i]);
    enter->SetString("anim", enterAnim);
    enter->SetString("dir", enterDir);
    for (int i = 0; i < kLinkCount; i++)
        WriteLink(object->GetObj(kLinkKeys[i].member), kLinkKeys[i], links[i]);
    if (!alsoBridged) return;
    for (int i = 0; i < bridges.GetCount(); i++)
        bridges[i]->Save(/*alsoBridged=*/false, nullptr);
}

void PSceneModel::_PCell::SaveBridges(SJsonObj* target) const {
    SString keys;
    SString directions;
    for (int i = 0; i < bridges.GetCount(); i++) {
        if (i) {
            keys += ",";
            directions += ",";
        }
        keys += SString().Format("%u", PackBridgeKey(bridges[i]->col, bridges[i]->row));
        directions += bridgeDirs[i] ? "1" : "0";
    }
    target->SetString("bridge", keys);
    target->SetString("dirBridge", directions);
}

bool PSceneModel::_PCell::IsPlain() const {
    if (!name.Equals(kDefaultName) || event || magnet || !walkable) return false;
    if (speedFactorX != kNeutralFactor || speedFactorY != kNeutralFactor ||
        scaleFactor != kNeutralFactor)
        return false;
    if (!walkAnim.IsEmpty() || !walkAnimDirs.IsEmpty() || !enterPos.IsEmpty()) return false;
    for (const CELL_LINK& link : links)
        if (!IsEmptyLink(link)) return false;
    return HasNoEnterLink();
}

bool PSceneModel::_PCell::HasDrawnLink() const {
    return !links[size_t(kSelectObject)].target.IsEmpty() ||
           !links[size_t(kSelectLabel)].target.IsEmpty() ||
           !links[size_t(kSelectDoor)].target.IsEmpty() ||
           !links[size_t(kUseLabel)].secondTarget.IsEmpty() ||
           !links[size_t(kUse)].secondTarget.IsEmpty();
}

bool PSceneModel::_PCell::HasLines() const {
    return bridges.GetCount() > 0 || HasDrawnLink();
}

bool PSceneModel::_PCell::HasNoEnterLink() const {
    for (const SString& scene : enterScenes)
        if (!scene.IsEmpty()) return false;
    return enterAnim.IsEmpty() && enterDir.IsEmpty();
}
