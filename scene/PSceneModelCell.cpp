#include "scene/PSceneModelCell.h"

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

void ReadLink(SJsonObj* data, const LINK_KEYS& keys, CELL_LINK& link) {
    ReadSceneText(data, keys.target, link.target);
    if (keys.secondTarget)
        ReadSceneText(data, keys.secondTarget, link.secondTarget);
    else
        link.secondTarget = SString();
    ReadSceneText(data, "puzzle", link.puzzle);
    link.tolerance = data->GetInt("tolerance");
    ReadSceneText(data, "anim", link.anim);
    ReadSceneText(data, "dir", link.dir);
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
    ReadSceneText(json, "name", name);
    if (name.IsEmpty()) name = kDefaultName;
    col = json->GetInt("col");
    row = json->GetInt("row");
    event = json->GetBool("event");
    magnet = json->GetBool("magnet");
    walkable = !json->GetBool("notWalkable");
    ReadSceneText(json, "flag", flag);
    speedFactorX = ReadFactor(json, "speedFactorX");
    speedFactorY = ReadFactor(json, "speedFactorY");
    scaleFactor = ReadFactor(json, "scaleFactor");
    SString list;
    ReadSceneText(json, "bridge", list);
    bridgeKeys.DeleteAll();
    SplitBridgeList(list, bridgeKeys);
    ReadSceneText(json, "dirBridge", list);
    SStringArray directions;
    SplitBridgeList(list, directions);
    bridgeDirKeys.RemoveAll();
    for (int i = 0; i < bridgeKeys.GetCount(); i++)
        bridgeDirKeys.Add(i < directions.GetCount() &&
                          ParseInt(directions.GetAt(i).GetText()) != 0);
    ReadSceneText(json, "walkAnim", walkAnim);
    ReadSceneText(json, "walkAnimDirs", walkAnimDirs);
    SJsonObj* enter = json->GetObj(kEnterMember);
    ReadSceneText(enter, "pos", enterPos);
    for (int i = 0; i < kEnterSceneCount; i++)
        ReadSceneText(enter, kEnterSceneKeys[i], enterScenes[i]);
    ReadSceneText(enter, "anim", enterAnim);
    ReadSceneText(enter, "dir", enterDir);
    for (int i = 0; i < kLinkCount; i++)
        ReadLink(json->GetObj(kLinkKeys[i].member), kLinkKeys[i], links[i]);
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
