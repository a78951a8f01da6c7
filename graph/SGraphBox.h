#pragma once
#include <cstdint>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/Forward.h"
#include "graphics/Forward.h"

// One node of a graph board: a titled rectangle with plugs on its left, right and
// lower edges and an optional up-plug. It lays itself out from its texts and plugs.
class SGraphBox {
public:
    static constexpr uint32_t kTitleColor = 0x573127;
    static constexpr uint32_t kBodyColor = 0x804939;
    static constexpr uint32_t kTextColor = 0xE0E0E0;
    static constexpr uint32_t kNoMarker = 0xFF000000;
    static constexpr int kTitleHeight = 16;
    static constexpr int kMinWidth = 50;
    static constexpr int kMinBodyHeight = 25;
    static constexpr int kPlugSize = 10;
    static constexpr int kPlugGap = 4;
    static constexpr int kHitMargin = 5;
    static constexpr int kGripSize = 11;
    static constexpr int kExpandToggleWidth = 16;

    SGraphBox();
    virtual ~SGraphBox();
    SGraphBox(const SGraphBox&) = delete;
    SGraphBox& operator=(const SGraphBox&) = delete;

    virtual int GetType() const { return 0; }
    // Document: the position offset is added to x and y when given.
    virtual bool Load(const SJsonObj& object, const VEC2* offset);
    virtual bool ResolveLinks(int pass);
    virtual bool AfterLoad();
    virtual bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const;
    // Drawing and hit hooks.
    virtual void DrawHeader(SGpu* gpu);
    // True to dictate the body size; it comes in as the size the title and plugs need.
    virtual bool Measure(VEC2& bodySize);
    virtual void OnHit(GRAPH_HIT& hit);
    virtual void Draw(SGpu* gpu);
    // Painting at the board's drawing origin; culled against the view unless noCull.
    void Paint(SGpu* gpu, bool noCull);
    void DrawTitle(SGpu* gpu);
    void DrawPlugs(SGpu* gpu);
    // The links of every plug, then the up-plug's; curved as splines, else straight.
    void DrawLinks(SGpu* gpu, bool noCull, bool curved);

    // Plugs by position; null outside the plugs.
    SGraphPlug* GetPlug(int index) const;
    SGraphPlug* GetFirstPlug() const { return GetPlug(0); }
    SGraphPlug* GetSecondPlug() const { return GetPlug(1); }
    SGraphPlug* GetThirdPlug() const { return GetPlug(2); }
    SGraphPlug* GetFourthPlug() const { return GetPlug(3); }
    SGraphPlug* GetFifthPlug() const { return GetPlug(4); }
    SGraphPlug* GetLastPlug() const { return GetPlug(plugs.GetCount() - 1); }
    // A new plug of the kind, appended; the box is laid out again. Null, with
    // nothing added, when the board's id counter is spent.
    SGraphPlug* AddPlug(int kind, const char* label);

    // Geometry.
    void UpdateLayout();
    void HitTest(GRAPH_HIT& hit);

    // Tree mode: children hang off output plugs; a collapsed box hides its subtree.
    // The parent: the first source of the first input plug that has one; null for a root.
    SGraphBox* GetParent() const;
    bool IsTreeMode() const;
    bool IsHiddenInTree() const;
    // A collapsed box with a linked output plug hides its output plugs.
    bool HidesOutputs() const;
    bool HasLinkedOutput() const;
    void SetExpanded(bool expand, bool subtree, bool arrange, bool record, SGraphUndo_Expand* rec);
    // Places the children right of the box from the running y down; false when it
    // placed none.
    bool ArrangeChildren(int& y, SGraphUndo_MoveBox* rec);

    // Links.
    // Whether the box reaches the other along output plugs; ends on cycles.
    bool LeadsTo(const SGraphBox* other) const;
    bool RemovePlug(SGraphPlug* plug);
    void BreakAllLinks();
    void UnlinkFrom(SGraphBox* other);
    void UnlinkSiblingsInto(SGraphPlug* plug);
    int CollectLinksInto(SArray<int>& sourceIds, SArray<int>& targetIds, int plugId) const;
    // The up-plug first, then the plugs; calls the function with each.
    template <class F> void ForEachPlug(F&& function) const {
        if (upPlug) function(upPlug);
        for (int i = 0; i < plugs.GetCount(); i++)
            function(plugs[i]);
    }

    SGuiGraph* view = nullptr;
    SGraphBoard* board = nullptr;
    int id = 0;
    SString data;
    SString name;
    SString value;
    SString comment;
    int x = 0;
    int y = 0;
    bool expanded = true;
    bool resizable = false;
    int width = 0;
    int height = 0;
    uint32_t titleColor = kTitleColor;
    uint32_t bodyColor = kBodyColor;
    uint32_t textColor = kTextColor;
    REC2 nodeRect;
    REC2 bodyRect;
    uint32_t markerColor = kNoMarker;
    SGraphPlug* upPlug = nullptr; // owned
    SArray<SGraphPlug*> plugs;    // owned

private:
    // Whether every link of the box lies wholly off to one side of the view;
    // the reach of its links is kept until the board's layout changes.
    bool AreLinksOffScreen();

    REC2 linkReach;
    bool hasLinks = false;
    uint32_t linkReachGeneration = 0;

    bool LoadPlug(const SJsonObj& object, bool asUpPlug);
    // Places the plugs and returns the needed body size.
    VEC2 LayOutPlugs(bool& hasInputs, bool& hasOutputs, bool& hasBottom);
};
