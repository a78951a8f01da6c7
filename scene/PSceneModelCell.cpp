/*
 * Reads a grid cell from its JSON object, holds it in memory and writes it back under the same
 * keys. Load looks up the members with one call against a table of keys, fills the plain fields
 * and hands the enter and link objects to LoadEvents, which allocates the events record only when
 * one of them holds something. Readers go through GetEvents, which copes with a missing record,
 * and writers through EditEvents, which creates it. Bridges are pointers to other cells with a
 * parallel list of directions and a count kept on the target. Load leaves them as tokens in
 * bridgeKeys, while Save writes them from the pointers, so the pointers must be in place before a
 * loaded cell is saved.
 */
#include "scene/PSceneModelCell.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/formats/SJsonObj.h"
#include "scene/PSceneModelItem.h"
#include "scene/SceneReads.h"

namespace {
// Stored as an empty text: Save writes "" for this name and Load turns an empty or missing name
// back into it.
constexpr const char* kDefaultName = "CELL";
constexpr const char* kEnterMember = "linkEnter";

// Where a link keeps its targets.
struct LINK_KEYS {
    // Key of the link's own object inside the cell; the two target keys below are looked up within
    // that object.
    const char* member;
    const char* target;
    const char* secondTarget; // null for a link of one target
};
// Indexed by link kind, so the rows must keep the order of the link constants. kMemberKeys repeats
// the member column row by row and needs an entry for each row added here.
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
    // These values index both kMemberKeys and the array of found members, so a new one must go
    // into the enum and the key table at the same place.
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
    // The links take the last kLinkCount places in kLinkKeys order, which lets Load pass them on
    // as one subspan.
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
// With eight previous scenes there are 11 members: the position at 0, the scenes at 1 to 8, the
// animation at 9 and the direction at 10.
constexpr int kEnterPos = 0;
constexpr int kEnterAnim = kEnterMemberCount - 2;
constexpr int kEnterDir = kEnterMemberCount - 1;
// Built at compile time from kEnterSceneKeys, so reading and saving share one spelling of the
// scene keys.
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
    // Keeps its place even for a link of one target, so the later indices are the same for every
    // kind; readers check secondTarget in kLinkKeys before using it.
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
        // A string_view cannot be made from a null pointer, so a link of one target gets an empty
        // key here.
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
    // Loading can therefore change the document: a cell without one of these objects gains it
    // through GetObj.
    const SJsonObj* object = SJsonItem::AsObj(found);
    return object ? object : cell->GetObj(key);
}

// A missing member counts as false.
bool IsTrue(const SJsonItem* member) {
    return member && member->IsTrue();
}

using LinkMembers = std::array<const SJsonItem*, kLinkMemberCount>;
using EnterMembers = std::array<const SJsonItem*, kEnterMemberCount>;

// Whether a member read as text or as the tolerance holds anything.
bool HoldsText(const SJsonItem* member) {
    return !PeekSceneText(member).empty();
}

// Tells from the raw members whether a link is worth a record, before any text is copied. A
// tolerance other than 0 is enough on its own. IsEmptyLink asks the opposite of a link already
// read, so a new link field belongs in both.
bool HoldsLink(int kind, const LinkMembers& members) {
    return HoldsText(members[kLinkTarget]) ||
           (kLinkKeys[kind].secondTarget && HoldsText(members[kLinkSecondTarget])) ||
           HoldsText(members[kLinkPuzzle]) || SJsonObj::ToInt(members[kLinkTolerance]) != 0 ||
           HoldsText(members[kLinkAnim]) || HoldsText(members[kLinkDir]);
}

// Past the position, which the cell holds itself.
bool HoldsEnterLink(const EnterMembers& members) {
    return std::any_of(members.begin() + 1, members.end(), HoldsText);
}

void ReadLink(int kind, const LinkMembers& members, CELL_LINK& link) {
    ReadSceneText(members[kLinkTarget], link.target);
    // The second target is emptied for a link of one target, so a record reused by another Load
    // keeps no old text there.
    if (kLinkKeys[kind].secondTarget)
        ReadSceneText(members[kLinkSecondTarget], link.secondTarget);
    else
        link.secondTarget = SString();
    ReadSceneText(members[kLinkPuzzle], link.puzzle);
    link.tolerance = SJsonObj::ToInt(members[kLinkTolerance]);
    ReadSceneText(members[kLinkAnim], link.anim);
    ReadSceneText(members[kLinkDir], link.dir);
}

// Shared by all cells without an events record; GetEvents hands it out as const, so it stays
// empty.
const PSceneModel::_PCell::EVENTS kNoEvents;

// Empty texts and a zero tolerance are written too, which overwrites what the document held for a
// link that has since been emptied.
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

// The JSON object is only remembered here; the fields hold their defaults until Load is called.
// Clear leaves col and row as given.
PSceneModel::_PCell::_PCell(_PItem* item, SJsonObj* json, int col, int row)
    : item(item), json(json), col(col), row(row) {
    Clear();
}

PSceneModel::_PCell::_PCell(const _PCell& other) {
    CopyFrom(other);
}

void PSceneModel::_PCell::CopyFrom(const _PCell& other) {
    // incoming counts the bridges that lead to this cell. Those lead to the source and not to the
    // copy, so the count from before the assignment is put back.
    const int32_t kept = incoming;
    if (&other != this) *this = other;
    // The copy must not write into the source's document entry. Until it gets an object of its
    // own, Load does nothing and Save needs a target.
    json = nullptr;
    incoming = kept;
}

// The two lists run in parallel, so both grow together. The bridge is stored on this cell alone,
// whatever its direction; the target only counts it. The target must not be null, while a cell
// without an item just skips the change mark.
void PSceneModel::_PCell::AddBridge(_PCell* to, bool oneWay) {
    bridges.Add(to);
    bridgeDirs.Add(oneWay);
    to->incoming++;
    if (item) item->MarkCellsChanged(-1);
}

void PSceneModel::_PCell::RemoveBridgeAt(int index) {
    // The target is still dereferenced here, so it must outlive the bridge. The count is lowered
    // before the pointer leaves the list and does not go below zero.
    if (bridges[index]->incoming > 0) bridges[index]->incoming--;
    bridges.RemoveAt(index);
    bridgeDirs.RemoveAt(index);
}

void PSceneModel::_PCell::RemoveBridges() {
    // Going from the last to the first keeps the remaining indices valid while entries are
    // removed.
    for (int i = bridges.GetCount() - 1; i >= 0; i--)
        RemoveBridgeAt(i);
}

// Texts are emptied without keeping a buffer.
void PSceneModel::_PCell::Clear() {
    // Position, item, JSON object and incoming stay untouched. The bridge lists are emptied
    // without lowering the targets' counts, which is the work of RemoveBridges.
    event = false;
    magnet = false;
    walkable = true;
    flag = SString();
    speedFactorX = speedFactorY = scaleFactor = kNeutralFactor;
    bridgeKeys = std::vector<BRIDGE_TOKEN>();
    bridges.RemoveAll();
    bridgeDirs.RemoveAll();
    walkAnim = SString();
    walkAnimDirs = SString();
    enterPos = SString();
    held.events.reset();
    name = kDefaultName;
}

// A reference taken while there is no record points at the shared empty one, so it does not show
// what a later EditEvents adds.
const PSceneModel::_PCell::EVENTS& PSceneModel::_PCell::GetEvents() const {
    return held.events ? *held.events : kNoEvents;
}

// Call this only to change something, as it allocates the record on first use; reading through
// GetEvents costs no memory.
PSceneModel::_PCell::EVENTS& PSceneModel::_PCell::EditEvents() {
    if (!held.events) held.events = std::make_unique<EVENTS>();
    return *held.events;
}

void PSceneModel::_PCell::Load() {
    if (!json) return;
    std::array<const SJsonItem*, kMemberCount> members;
    FindSceneMembers(json, kMemberKeys, members);
    // Most cells keep the default name, whose text the record already holds.
    if (HoldsText(members[kMemberName]))
        ReadSceneText(members[kMemberName], name);
    else if (!name.Equals(kDefaultName))
        name = kDefaultName;
    col = SJsonObj::ToInt(members[kMemberCol]);
    row = SJsonObj::ToInt(members[kMemberRow]);
    event = IsTrue(members[kMemberEvent]);
    magnet = IsTrue(members[kMemberMagnet]);
    // Stored the other way round, so a cell without the member is walkable.
    walkable = !IsTrue(members[kMemberNotWalkable]);
    ReadSceneText(members[kMemberFlag], flag);
    speedFactorX = ReadFactor(members[kMemberSpeedFactorX]);
    speedFactorY = ReadFactor(members[kMemberSpeedFactorY]);
    scaleFactor = ReadFactor(members[kMemberScaleFactor]);
    // Unlike Clear, this keeps the vector's buffer for the tokens about to be read. The bridges
    // list is not touched by Load.
    bridgeKeys.clear();
    ReadBridgeTokens(PeekSceneText(members[kMemberBridge]),
                     PeekSceneText(members[kMemberDirBridge]), bridgeKeys);
    ReadSceneText(members[kMemberWalkAnim], walkAnim);
    ReadSceneText(members[kMemberWalkAnimDirs], walkAnimDirs);
    LoadEvents(members[kMemberEnter], std::span(members).subspan(kMemberFirstLink, kLinkCount));
}

void PSceneModel::_PCell::LoadEvents(const SJsonItem* enterMember,
                                     std::span<const SJsonItem* const> linkMembers) {
    // The members of all links are collected first and judged together, since the decision to
    // allocate a record depends on every one of them.
    EnterMembers enter;
    FindSceneMembers(GetMemberObj(json, enterMember, kEnterMember), kEnterKeys, enter);
    // Read before the early return because the position lives in the cell: a cell with only a
    // position set needs no events record.
    ReadSceneText(enter[kEnterPos], enterPos);
    std::array<LinkMembers, kLinkCount> links;
    bool holds = HoldsEnterLink(enter);
    for (int i = 0; i < kLinkCount; i++) {
        FindSceneMembers(GetMemberObj(json, linkMembers[size_t(i)], kLinkKeys[i].member),
                         kLinkMemberKeys[size_t(i)], links[size_t(i)]);
        // Once something is found the test is skipped, but the look-up above still runs for each
        // link, as ReadLink needs all the members later.
        holds = holds || HoldsLink(i, links[size_t(i)]);
    }
    if (!holds) {
        // Drops a record left from an earlier Load or edit, so the cell matches its document
        // again.
        held.events.reset();
        return;
    }
    EVENTS& events = EditEvents();
    for (int i = 0; i < kEnterSceneCount; i++)
        ReadSceneText(enter[size_t(1 + i)], events.enterScenes[size_t(i)]);
    ReadSceneText(enter[kEnterAnim], events.enterAnim);
    ReadSceneText(enter[kEnterDir], events.enterDir);
    for (int i = 0; i < kLinkCount; i++)
        ReadLink(i, links[size_t(i)], events.links[size_t(i)]);
}

// Writes to the target when given, else to the cell's own object, and does nothing without either.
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
    // Without a record this is the shared empty one, so empty links are written out and replace
    // older values in the object.
    const EVENTS& events = GetEvents();
    SJsonObj* enter = object->GetObj(kEnterMember);
    enter->SetString("pos", enterPos);
    for (int i = 0; i < kEnterSceneCount; i++)
        enter->SetString(kEnterSceneKeys[i], events.enterScenes[size_t(i)]);
    enter->SetString("anim", events.enterAnim);
    enter->SetString("dir", events.enterDir);
    for (int i = 0; i < kLinkCount; i++)
        WriteLink(object->GetObj(kLinkKeys[i].member), kLinkKeys[i], events.links[size_t(i)]);
    if (!alsoBridged) return;
    // Bridged cells are saved into their own objects and without their own neighbours, so two
    // cells bridged to each other do not recurse endlessly.
    for (int i = 0; i < bridges.GetCount(); i++)
        bridges[i]->Save(/*alsoBridged=*/false, nullptr);
}

// Writes two comma-separated lists of equal length. Two bridges, the first one-way, give two
// packed keys and the directions "1,0"; no bridges give two empty texts. Keys come from the
// targets' present column and row, so a cell that moves leaves the saved keys of cells bridged to
// it out of date until they are saved again.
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
    // A record may exist and still be empty, for example after EditEvents without a change, so its
    // contents are checked and not just its presence.
    if (!held.events) return true;
    for (const CELL_LINK& link : held.events->links)
        if (!IsEmptyLink(link)) return false;
    return HasNoEnterLink();
}

// Select links count by their first target and use links by their second: a kUse link with only
// its first target filled gives false. Puzzle, tolerance, animation and direction play no part.
bool PSceneModel::_PCell::HasDrawnLink() const {
    if (!held.events) return false;
    const std::array<CELL_LINK, kLinkCount>& links = held.events->links;
    return !links[size_t(kSelectObject)].target.IsEmpty() ||
           !links[size_t(kSelectLabel)].target.IsEmpty() ||
           !links[size_t(kSelectDoor)].target.IsEmpty() ||
           !links[size_t(kUseLabel)].secondTarget.IsEmpty() ||
           !links[size_t(kUse)].secondTarget.IsEmpty();
}

// Looks at bridges stored on this cell only; one that leads here from another cell belongs to that
// cell.
bool PSceneModel::_PCell::HasLines() const {
    return bridges.GetCount() > 0 || HasDrawnLink();
}

// The enter position is not considered, as it lies outside the record; IsPlain tests it
// separately.
bool PSceneModel::_PCell::HasNoEnterLink() const {
    if (!held.events) return true;
    for (const SString& scene : held.events->enterScenes)
        if (!scene.IsEmpty()) return false;
    return held.events->enterAnim.IsEmpty() && held.events->enterDir.IsEmpty();
}
