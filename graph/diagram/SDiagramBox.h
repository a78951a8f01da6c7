#pragma once
#include <cstdint>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/diagram/Forward.h"
#include "graphics/Forward.h"

// One box of a diagram: a short text in a rectangle that grows with it.
class SDiagramBox {
public:
    static constexpr uint32_t kOutlineColor = 0x433E1E;
    static constexpr uint32_t kFillColor = 0x575027;
    static constexpr uint32_t kTextColor = 0xE0E0E0;
    static constexpr int kMinSize = 50;
    static constexpr int kTextMargin = 8;
    static constexpr int kTextBox = 200;

    SDiagramBox() = default;
    virtual ~SDiagramBox() = default;
    SDiagramBox(const SDiagramBox&) = delete;
    SDiagramBox& operator=(const SDiagramBox&) = delete;

    virtual int GetType() const { return 0; }
    virtual bool Load(const SJsonObj& object, const VEC2* offset);
    virtual bool ResolveLinks(int) { return true; }
    virtual bool AfterLoad() { return true; }
    virtual bool Save(SJsonObj& object, const SArray<SDiagramBox*>& scope, bool flag) const;
    virtual void BeforeDraw(SGpu*, bool) {}
    virtual void OnHit(DIAGRAM_HIT&) {}

    // At the board's scroll; skipped outside the view's content unless noCull.
    void Draw(SGpu* gpu, bool noCull);
    // Sizes the box from its text, then the board refreshes its link sides.
    void UpdateLayout();
    // The midpoint of a side (0 top, 1 left, 2 right, 3 bottom) of the layout rectangle.
    VEC2 GetSideMidpoint(int side) const;

    SGuiDiagram* view = nullptr;
    SDiagramBoard* board = nullptr;
    int id = 0;
    SString data;
    SString value;
    int x = 0;
    int y = 0;
    uint32_t outlineColor = kOutlineColor;
    uint32_t fillColor = kFillColor;
    uint32_t textColor = kTextColor;
    REC2 rect;
};
