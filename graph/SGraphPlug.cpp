/*
 * Keeps the links between plugs, in memory and in JSON. A link is held at both ends, in the
 * source's targets with two parallel colour arrays and in the target's sources; AddLink and
 * RemoveTargetAt change both ends together. Loading takes two stages: Load only stores ids, and
 * ResolveLinks turns them into links once the plugs they name can be found. Link and UnlinkAll add
 * the board's hooks and undo records on top, while CollectLinks and Gather read the links back as
 * id pairs or as sets of boxes.
 */
#include "graph/SGraphPlug.h"

#include <memory>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/GraphSaveScope.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGuiGraph.h"
#include "graph/base/GraphJson.h"

namespace {

// The three arrays share one index, so they must shrink together or later links would take on the
// wrong colours. The target is read first because its slot is gone afterwards.
void RemoveTargetAt(SGraphPlug& source, int index) {
    SGraphPlug* target = source.targets[index];
    source.targets.RemoveAt(index);
    source.linkColors.RemoveAt(index);
    source.liveColors.RemoveAt(index);
    int back = target->sources.Find(&source);
    if (back >= 0) target->sources.RemoveAt(back);
}

} // namespace

SGraphPlug::SGraphPlug(SGraphBox* owner, int plugKind)
    : view(owner->view), board(owner->board), box(owner), kind(plugKind) {
    if (board) id = board->TakeNextId();
}

// Takes no id from the board; Load sets the id and the kind.
SGraphPlug::SGraphPlug(SGraphBox* owner) : view(owner->view), board(owner->board), box(owner) {}

SGraphPlug::~SGraphPlug() = default;

bool SGraphPlug::CanStartLink(int plugKind) {
    return plugKind == kKindTwoWay || IsOutputKind(plugKind);
}

// A two-way plug passes both this test and CanStartLink; output kinds can only start links, and
// the remaining kinds can only receive them.
bool SGraphPlug::CanReceiveLink(int plugKind) {
    return !IsOutputKind(plugKind);
}

bool SGraphPlug::IsOutputKind(int plugKind) {
    return plugKind == kKindOutput || plugKind == kKindLowerOutput;
}

bool SGraphPlug::Load(const SJsonObj& object) {
    id = object.GetInt("id");
    data = object.GetString("data");
    kind = object.GetInt("type");
    name = object.GetString("name");
    storedTargets.RemoveAll();
    storedSources.RemoveAll();
    ReadJsonLinkIds(object, "trgs", storedTargets);
    ReadJsonLinkIds(object, "srcs", storedSources);
    // New plugs draw their ids from the same counter, so it has to learn of the loaded one.
    if (board) board->RaiseNextId(id);
    return true;
}

bool SGraphPlug::ResolveLinks(int pass) {
    if (pass == 0) return ResolveStored(storedTargets, /*asSource=*/false);
    if (pass == 1) return ResolveStored(storedSources, /*asSource=*/true);
    return true;
}

// An unknown id, or any id without a board, ends the work with false; links made so far stay and
// the id list is kept. A link stored at both ends is met in both passes, but AddLink refuses the
// second one, and that refusal is not an error here.
bool SGraphPlug::ResolveStored(SArray<int>& ids, bool asSource) {
    for (int i = 0; i < ids.GetCount(); i++) {
        SGraphPlug* found = board ? board->FindPlug(ids[i]) : nullptr;
        if (!found) return false;
        // The stored id names the start of the link, so the link is added from the other plug.
        if (asSource)
            found->AddLink(this);
        else
            AddLink(found);
    }
    ids.RemoveAll();
    return true;
}

bool SGraphPlug::AfterLoad() {
    return true;
}

// With withSources, all links are written at both ends. Without it, only targets whose box is in
// the scope are written, so the saved part names no plug outside itself.
bool SGraphPlug::Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const {
    object.SetInt("id", id);
    if (!data.IsEmpty()) object.SetString("data", data);
    object.SetInt("type", kind);
    if (!name.IsEmpty() && !(view && view->HasOption(SGuiGraph::kOptionNoPlugNames)))
        object.SetString("name", name);
    if (targets.GetCount() > 0) {
        SArray<int> ids;
        for (int i = 0; i < targets.GetCount(); i++)
            if (withSources || GraphSaveScope::Contains(scope, targets[i]->box))
                ids.Add(targets[i]->id);
        WriteJsonIds(object, "trgs", ids);
    }
    if (withSources && sources.GetCount() > 0) {
        SArray<int> ids;
        for (int i = 0; i < sources.GetCount(); i++)
            ids.Add(sources[i]->id);
        WriteJsonIds(object, "srcs", ids);
    }
    return true;
}

bool SGraphPlug::AddLink(SGraphPlug* target) {
    if (!target || !CanStartLink(kind) || !CanReceiveLink(target->kind) || IsLinkedTo(target))
        return false;
    targets.Add(target);
    // Makes AreLinksOffScreen rebuild its cached bounds, which would otherwise miss the new link.
    if (board) board->layoutGeneration++;
    linkColors.Add(kNoColor);
    liveColors.Add(kNoColor);
    target->sources.Add(this);
    return true;
}

bool SGraphPlug::RemoveLink(SGraphPlug* target) {
    int index = targets.Find(target);
    if (index < 0) return false;
    RemoveTargetAt(*this, index);
    return true;
}

bool SGraphPlug::Link(SGraphPlug* target, bool notify) {
    if (!AddLink(target)) return false;
    // Without notify or a board the link is made silently: no hook, no undo record and no
    // arranging.
    if (!notify || !board) return true;
    board->OnLinked(this, target);
    SArray<int> sourceIds, targetIds;
    sourceIds.Add(id);
    targetIds.Add(target->id);
    bool recorded = board->RecordLinks(sourceIds, targetIds);
    // The move is recorded only if the link was, so it can be chained to the link's record.
    board->ArrangeTree(box, recorded, /*chain=*/true);
    return true;
}

int SGraphPlug::UnlinkBox(const SGraphBox* other) {
    int removed = 0;
    // Runs backwards because a removal shifts the later entries down.
    for (int i = targets.GetCount() - 1; i >= 0; i--) {
        if (targets[i]->box != other) continue;
        RemoveTargetAt(*this, i);
        removed++;
    }
    return removed;
}

void SGraphPlug::UnlinkTargets() {
    while (targets.GetCount() > 0)
        RemoveTargetAt(*this, 0);
}

// Removes all or nothing: the board is asked about every link before the first one goes, and a
// single refusal leaves them all in place.
void SGraphPlug::UnlinkAll(bool record) {
    bool outgoing = IsOutputKind(kind);
    // Copies of the link ends are needed, as the list they come from is emptied below while the
    // hooks and the undo record still work from them.
    SArray<SGraphPlug*> linkSources, linkTargets;
    const SArray<SGraphPlug*>& others = outgoing ? targets : sources;
    for (int i = 0; i < others.GetCount(); i++) {
        linkSources.Add(outgoing ? this : others[i]);
        linkTargets.Add(outgoing ? others[i] : this);
    }
    for (int i = 0; board && i < linkSources.GetCount(); i++)
        if (!board->CanUnlink(linkSources[i], linkTargets[i])) return;
    SArray<int> sourceIds, targetIds;
    for (int i = 0; i < linkSources.GetCount(); i++) {
        sourceIds.Add(linkSources[i]->id);
        targetIds.Add(linkTargets[i]->id);
    }
    // The board is told while the links still exist.
    for (int i = 0; board && i < linkSources.GetCount(); i++)
        board->OnUnlink(linkSources[i], linkTargets[i]);
    // For incoming links, RemoveLink on the source also takes the entry out of this plug's
    // sources, which is what ends the loop.
    if (outgoing)
        UnlinkTargets();
    else
        while (sources.GetCount() > 0)
            sources[0]->RemoveLink(this);
    if (board)
        for (int i = 0; i < board->boxes.GetCount(); i++)
            if (board->boxes[i] != box) board->boxes[i]->UnlinkSiblingsInto(this);
    if (record && board) board->RecordLinks(sourceIds, targetIds);
}

// Appends matching entries to both lists and returns how many links it found; a targetId of 0
// means no filter. A plug with id 7 linked to 8 and 9 adds 8, 9 to the targets and 7, 7 to the
// sources and returns 2; with targetId 9 it adds one pair. Incoming links from other boxes are
// added only without a filter and with a source list.
int SGraphPlug::CollectLinks(SArray<int>& targetIds, SArray<int>* sourceIds, bool otherBoxes,
                             int targetId) const {
    int count = 0;
    for (int i = 0; i < targets.GetCount(); i++) {
        if (targetId != 0 && targets[i]->id != targetId) continue;
        targetIds.Add(targets[i]->id);
        if (sourceIds) sourceIds->Add(id);
        count++;
    }
    if (!otherBoxes || targetId != 0 || !board || !sourceIds) return count;
    for (int i = 0; i < board->boxes.GetCount(); i++)
        if (board->boxes[i] != box)
            count += board->boxes[i]->CollectLinksInto(*sourceIds, targetIds, id);
    return count;
}

int SGraphPlug::GatherSources(SArray<SGraphBox*>& set) const {
    return Gather(set, /*alongTargets=*/false);
}

int SGraphPlug::GatherTargets(SArray<SGraphBox*>& set) const {
    return Gather(set, /*alongTargets=*/true);
}

// The set doubles as the list of visited boxes: one already in it is neither counted nor walked
// through, so cycles end. The starting box isn't put in first, so a cycle can add it. For A linked
// to B and B to C, gathering targets from A's output adds B and C and returns 2.
int SGraphPlug::Gather(SArray<SGraphBox*>& set, bool alongTargets) const {
    int added = 0;
    SArray<const SGraphPlug*> pending;
    pending.Add(this);
    while (pending.GetCount() > 0) {
        const SGraphPlug* plug = pending[pending.GetCount() - 1];
        pending.RemoveAt(pending.GetCount() - 1);
        const SArray<SGraphPlug*>& next = alongTargets ? plug->targets : plug->sources;
        for (int i = 0; i < next.GetCount(); i++) {
            SGraphBox* reached = next[i]->box;
            if (set.FindSorted(reached) >= 0) continue;
            set.AddSorted(reached);
            added++;
            for (int p = 0; p < reached->plugs.GetCount(); p++) {
                const SGraphPlug* onward = reached->plugs[p];
                bool startsLinks = CanStartLink(onward->kind);
                // Downstream the walk goes on through output kinds, upstream through plugs that
                // can't start links; two-way plugs of a reached box are followed in neither
                // direction.
                if (alongTargets ? IsOutputKind(onward->kind) : !startsLinks) pending.Add(onward);
            }
        }
    }
    return added;
}
