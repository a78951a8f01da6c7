/*
 * Turns a role's board of boxes into the binary body of its item. BuildRole writes the head, then
 * hands the boxes to a RoleGraph, whose calls have a fixed order because later steps use what
 * earlier ones filled. Boxes are read into a board list, merged and filtered into a compiled list,
 * and that list yields the link maps and the event table. The box records come last, since they
 * look up event indexes, target box ids and link slots there. On failure the bytes written so far
 * stay in the item.
 */
#include "builder/compilers/BuildRole.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "builder/BuildValues.h"
#include "builder/compilers/CompileScript.h"
#include "core/base/Numbers.h"
#include "core/containers/SRank.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SStream.h"
#include "graph/GraphStructureCrc.h"
#include "project/DocumentReads.h"
#include "roles/PScenarioCheckHost.h"
#include "roles/RoleRecords.h"
#include "roles/RoleTypes.h"

namespace {

constexpr int kOrderLimit = 100;
constexpr int kOutputPlug = 3;
// Counts go out as single bytes, so a larger one fails the build instead of wrapping, as 256 would
// to 0.
constexpr int kMaxByte = 0xFF;
// The event index of a box whose type is not in the event table.
constexpr uint8_t kNoEvent = 0xFF;

struct ROLE_PLUG {
    int id;
    int type;
    std::vector<int> targets;
};

// A box as the compiler reads it; a merged Start or Update box carries the
// targets of the others on its first plug.
struct ROLE_BOX {
    const SJsonObj* json;
    int type;
    int id;
    int order;
    std::vector<ROLE_PLUG> plugs;

    bool HasInputPlug() const {
        return type != kRoleStart && type != kRoleUpdate && type != kRoleTask &&
               type <= kRoleEventBase;
    }
    int GetClampedOrder() const { return Clamp(order, -kOrderLimit, kOrderLimit); }
    size_t GetFirstOutput() const { return HasInputPlug() ? 1 : 0; }
};

// The position of an entry in m_events is the event index that the box records carry.
struct EVENT_TYPE {
    int type;
    int count;
};

// An element of "boxes" that is not an object reads as a box without members.
ROLE_BOX ReadBox(const SJsonObj* element) {
    static const SJsonObj kNoMembers;
    const SJsonObj* json = element ? element : &kNoMembers;
    ROLE_BOX box{json, ReadInt(json, "type"), ReadInt(json, "id"), ReadInt(json, "order"), {}};
    const SJsonArray* plugs = ReadArray(json, "plugs");
    for (int i = 0; i < CountOf(plugs); i++) {
        const SJsonObj* plug = ReadObjAt(plugs, i);
        // The reference points into box.plugs and holds until the next emplace_back, which comes
        // with the next plug.
        ROLE_PLUG& read =
            box.plugs.emplace_back(ROLE_PLUG{ReadInt(plug, "id"), ReadInt(plug, "type"), {}});
        const SJsonArray* targets = ReadArray(plug, "trgs");
        for (int t = 0; t < CountOf(targets); t++) {
            const SJsonValue* target = SJsonItem::AsValue(targets->GetItemAt(t));
            // An integer keeps its low 32 bits, so 4294967297 reads as 1. Any other value becomes
            // target 0 and still takes its place in the list.
            read.targets.push_back(target && target->GetType() == SJsonValue::TypeInt
                                       ? int(uint32_t(uint64_t(target->GetInt64())))
                                       : 0);
        }
    }
    return box;
}

// The compiler's reading of a role: its boxes, what links where, the event table.
class RoleGraph {
public:
    RoleGraph(const SCRIPT_SCOPE& scope, SStream& item) : m_scope(scope), m_item(item) {}

    void ReadBoxes(const SJsonArray* boxes);
    void BuildCompiledList();
    void RecordSources();
    bool WriteEventTable();
    bool WriteBoxes();

private:
    // The first box of the type in the order of its keys, with the first-plug
    // targets of the others appended to its own; false for none.
    bool MergeBoxes(int type, bool clampOrder, ROLE_BOX& merged) const;
    int FindEventIndex(int type) const;
    bool WriteBox(const ROLE_BOX& box);
    bool WritePlugs(const ROLE_BOX& box);
    bool Fail(const char* line) {
        m_scope.log.Log(line);
        return false;
    }

    const SCRIPT_SCOPE& m_scope;
    SStream& m_item;
    // The boxes in document order, comments included; merging copies from here and leaves it
    // unchanged.
    std::vector<ROLE_BOX> m_board;
    std::vector<ROLE_BOX> m_compiled;
    // First plug id -> id of the box it is the input plug of; the first box keeps it.
    std::map<int, int> m_inputs;
    // Target plug id -> the output plug ids linking to it, in compiled order.
    std::map<int, std::vector<int>> m_sources;
    std::vector<EVENT_TYPE> m_events;
};

void RoleGraph::ReadBoxes(const SJsonArray* boxes) {
    for (int i = 0; i < CountOf(boxes); i++)
        m_board.push_back(ReadBox(ReadObjAt(boxes, i)));
}

bool RoleGraph::MergeBoxes(int type, bool clampOrder, ROLE_BOX& merged) const {
    // The values are positions in m_board, so ranking moves no boxes.
    SRank<int, int> rank;
    for (size_t i = 0; i < m_board.size(); i++)
        if (m_board[i].type == type)
            rank.Add(clampOrder ? m_board[i].GetClampedOrder() : m_board[i].order, int(i));
    if (rank.GetCount() == 0) return false;
    merged = m_board[size_t(rank.GetValues()[0])];
    for (int r = 1; r < rank.GetCount(); r++) {
        const ROLE_BOX& other = m_board[size_t(rank.GetValues()[r])];
        if (merged.plugs.empty() || other.plugs.empty()) continue;
        std::vector<int>& targets = merged.plugs[0].targets;
        // The targets now sit under the merged box's own plug id. RecordSources and WritePlugs
        // both use that id, so the links of the other boxes resolve as if the merged box had made
        // them.
        targets.insert(targets.end(), other.plugs[0].targets.begin(), other.plugs[0].targets.end());
    }
    return true;
}

// Puts the merged Start box first, the merged Update box next and the rest in board order. The
// link maps depend on this list, so it has to be complete before RecordSources runs.
void RoleGraph::BuildCompiledList() {
    ROLE_BOX merged;
    if (MergeBoxes(kRoleStart, /*clampOrder=*/false, merged)) m_compiled.push_back(merged);
    // Update boxes rank by clamped order, Start boxes by the raw one: orders 120 and 150 tie here
    // at 100 but stay apart for Start.
    if (MergeBoxes(kRoleUpdate, /*clampOrder=*/true, merged)) m_compiled.push_back(merged);
    for (const ROLE_BOX& box : m_board)
        if (box.type != kRoleComment && box.type != kRoleStart && box.type != kRoleUpdate)
            m_compiled.push_back(box);
    for (const ROLE_BOX& box : m_compiled)
        if (box.HasInputPlug() && !box.plugs.empty()) m_inputs.emplace(box.plugs[0].id, box.id);
}

// The place of a plug id in its target's list is the slot WritePlugs sends. If plugs 7 and 9 both
// link to plug 20, in that order, the list for 20 is {7, 9} and the link from 9 gets slot 1.
void RoleGraph::RecordSources() {
    for (const ROLE_BOX& box : m_compiled)
        for (const ROLE_PLUG& plug : box.plugs) {
            if (plug.type != kOutputPlug) continue;
            for (int target : plug.targets)
                m_sources[target].push_back(plug.id);
        }
}

// In order of first appearance, so that builds repeat.
bool RoleGraph::WriteEventTable() {
    bool task = false;
    for (const ROLE_BOX& box : m_compiled) {
        task = task || box.type == kRoleTask;
        // Event types are the numbers above kRoleEventBase; other boxes get no table entry.
        if (box.type <= kRoleEventBase) continue;
        auto found = std::find_if(m_events.begin(), m_events.end(),
                                  [&](const EVENT_TYPE& event) { return event.type == box.type; });
        if (found == m_events.end())
            m_events.push_back(EVENT_TYPE{box.type, 1});
        else
            found->count++;
    }
    // Larger tables would not fit the runtime's byte fields; 255 means no event.
    if (m_events.size() >= size_t(kNoEvent)) return false;
    m_item.WriteU8(task ? 1 : 0);
    m_item.WriteU8(uint8_t(m_events.size()));
    for (const EVENT_TYPE& event : m_events) {
        if (event.count > kMaxByte) return false;
        m_item.WriteU16(uint16_t(event.type));
        m_item.WriteU8(uint8_t(event.count));
    }
    return true;
}

// WriteEventTable has to run first, or event boxes would get the no-event value too. It accepts at
// most 254 types, so a real index ends at 253 and cannot be mistaken for 255.
int RoleGraph::FindEventIndex(int type) const {
    for (size_t i = 0; i < m_events.size(); i++)
        if (m_events[i].type == type) return int(i);
    return kNoEvent;
}

bool RoleGraph::WriteBoxes() {
    SRank<int, int> sorted;
    // Records follow the clamped order, so the merged Start box, though first in m_compiled, is
    // not necessarily written first.
    for (size_t i = 0; i < m_compiled.size(); i++)
        sorted.Add(m_compiled[i].GetClampedOrder(), int(i));
    m_item.WriteU32(uint32_t(m_compiled.size()));
    for (int r = 0; r < sorted.GetCount(); r++)
        if (!WriteBox(m_compiled[size_t(sorted.GetValues()[r])])) return false;
    return true;
}

// The record carries no field names, so the order of these writes is the format itself.
bool RoleGraph::WriteBox(const ROLE_BOX& box) {
    m_item.WriteU16(uint16_t(box.type));
    m_item.WriteU8(ReadBool(box.json, "while") ? 1 : 0);
    m_item.WriteU32(uint32_t(box.id));
    m_item.WriteU8(ReadBool(box.json, "lock") ? 1 : 0);
    m_item.WriteU8(uint8_t(FindEventIndex(box.type)));
    // Counts the links into the first plug, from the same list that gives WritePlugs its slots. A
    // box without an input plug, or with nothing linked to it, writes 0.
    size_t incoming = 0;
    if (box.HasInputPlug() && !box.plugs.empty()) {
        auto sources = m_sources.find(box.plugs[0].id);
        if (sources != m_sources.end()) incoming = sources->second.size();
    }
    if (incoming > size_t(kMaxByte)) return false;
    m_item.WriteU8(uint8_t(incoming));
    if (!WritePlugs(box)) return false;
    if (!CompileScript(m_scope, m_item, ReadText(box.json, "script").GetText())) return false;
    return CollectRoleBoxStrings(m_item, box.type, *box.json, m_scope.scenario, m_scope.log);
}

bool RoleGraph::WritePlugs(const ROLE_BOX& box) {
    // The input plug is left out: three plugs on a box that has one give two outputs. The minimum
    // covers such a box with no plugs at all, where 0 - 1 would wrap to a huge count.
    const size_t first = std::min(box.GetFirstOutput(), box.plugs.size());
    if (box.plugs.size() - first > size_t(kMaxByte)) return false;
    m_item.WriteU8(uint8_t(box.plugs.size() - first));
    for (size_t p = first; p < box.plugs.size(); p++) {
        const ROLE_PLUG& plug = box.plugs[p];
        if (plug.targets.size() > size_t(kMaxByte)) return false;
        m_item.WriteU8(uint8_t(plug.targets.size()));
        for (int target : plug.targets) {
            auto input = m_inputs.find(target);
            // Id 0 goes out when the target is not the input plug of a compiled box, for example
            // when it belongs to a comment.
            m_item.WriteU32(uint32_t(input == m_inputs.end() ? 0 : input->second));
            auto sources = m_sources.find(target);
            if (sources == m_sources.end()) return Fail("ERROR: missing plug connection");
            auto slot = std::find(sources->second.begin(), sources->second.end(), plug.id);
            if (slot == sources->second.end()) return Fail("ERROR: missing plug connection");
            // The slot fits a byte for a linked box, because WriteBox refuses a box with more than
            // 255 incoming links.
            m_item.WriteU8(uint8_t(slot - sources->second.begin()));
        }
    }
    return true;
}

} // namespace

bool BuildRole(const SCRIPT_SCOPE& scope, const SJsonObj& asset, SStream& item, int& order) {
    const SJsonObj* role = ReadObj(&asset, "role");
    const SJsonObj* graph = ReadObj(&asset, "graph");
    const SJsonArray* boxes = ReadArray(ReadObj(graph, "board"), "boxes");
    item.WriteU32(GetGraphStructureCrc(graph));
    item.WriteU8(ReadBool(role, "start") ? 1 : 0);
    // Set before the boxes are compiled, so the caller receives the order even when the result is
    // false.
    order = Clamp(ReadInt(role, "order"), -kOrderLimit, kOrderLimit);
    RoleGraph compiled(scope, item);
    compiled.ReadBoxes(boxes);
    compiled.BuildCompiledList();
    compiled.RecordSources();
    return compiled.WriteEventTable() && compiled.WriteBoxes();
}
