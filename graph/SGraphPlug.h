#pragma once
#include <cstdint>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/Forward.h"
#include "graphics/Forward.h"

// A connection point of a graph box. A link from a source plug to a target plug
// is held at both ends: in the source's targets (with its two colours) and in the
// target's sources. The kind decides where the plug sits and which links it takes.
class SGraphPlug {
public:
    static constexpr int kKindPlain = 0;
    static constexpr int kKindTwoWay = 1;
    static constexpr int kKindInput = 2;
    static constexpr int kKindOutput = 3;
    static constexpr int kKindLowerInput = 4;
    static constexpr int kKindLowerOutput = 5;
    // A link or live colour that is not set.
    static constexpr uint32_t kNoColor = 0xFF000000;

    // A new plug: its id comes from the board's counter.
    SGraphPlug(SGraphBox* owner, int plugKind);
    // A plug to be loaded: id 0, kind 0.
    explicit SGraphPlug(SGraphBox* owner);
    // Does not unlink; the box or board unlinks first.
    virtual ~SGraphPlug();
    SGraphPlug(const SGraphPlug&) = delete;
    SGraphPlug& operator=(const SGraphPlug&) = delete;

    // Document.
    virtual bool Load(const SJsonObj& object);
    virtual bool ResolveLinks(int pass);
    virtual bool AfterLoad();
    virtual bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const;

    // The link rules of the kinds.
    static bool CanStartLink(int plugKind);
    static bool CanReceiveLink(int plugKind);
    static bool IsOutputKind(int plugKind);

    // Linking and unlinking.
    bool Link(SGraphPlug* target, bool notify);
    bool IsLinkedTo(const SGraphPlug* target) const {
        return targets.Find(const_cast<SGraphPlug*>(target)) >= 0;
    }
    // A link the rules allow and that does not exist yet, without hooks or records.
    bool AddLink(SGraphPlug* target);
    // Removes the link to the target, with its colours; false when there is none.
    bool RemoveLink(SGraphPlug* target);
    int UnlinkBox(const SGraphBox* other);
    void UnlinkTargets();
    void UnlinkAll(bool record);

    // Walking links.
    int CollectLinks(SArray<int>& targetIds, SArray<int>* sourceIds, bool otherBoxes,
                     int targetId) const;
    int GatherSources(SArray<SGraphBox*>& set) const;
    int GatherTargets(SArray<SGraphBox*>& set) const;
    int GetLinkCount() const { return sources.GetCount(); }

    // Drawing: the plug's link end on the board, and its links (and the line of a
    // link being dragged to a point in view pixels).
    VEC2 GetAnchor() const;
    void DrawLinks(SGpu* gpu, const VEC2* dragPoint, bool noCull, bool curved);
    // Only the line of a link being dragged, to a point in view pixels.
    void DrawDragLink(SGpu* gpu, VEC2 dragPoint);

    SGuiGraph* view = nullptr;
    SGraphBoard* board = nullptr;
    SGraphBox* box = nullptr;
    int id = 0;
    SString data;
    int kind = kKindPlain;
    SString name;
    SArray<int> storedSources;
    SArray<int> storedTargets;
    SArray<SGraphPlug*> sources;
    SArray<SGraphPlug*> targets;
    SArray<uint32_t> linkColors;
    SArray<uint32_t> liveColors;
    REC2 rect;

private:
    // A link's colour: its own or the view's, the selection colours over both.
    uint32_t GetLinkColor(const SGraphPlug* target, uint32_t stored) const;
    void DrawDragLine(SGpu* gpu, VEC2 start, VEC2 dragPoint);
    // Pass 0 links to the stored targets, pass 1 from the stored sources.
    bool ResolveStored(SArray<int>& ids, bool asSource);
    // Boxes reached along sources (or targets), each added once to the sorted set.
    int Gather(SArray<SGraphBox*>& set, bool alongTargets) const;
};
