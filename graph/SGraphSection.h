#pragma once
#include <cstdint>
#include <memory>

#include "core/base/REC2.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/Forward.h"
#include "graphics/Forward.h"

// One column of a board in sections mode: a name, a description and a small
// flowchart of its own, kept as a diagram document.
class SGraphSection {
public:
    static constexpr int kNewWidth = 256;
    static constexpr int kMinWidth = 128;
    static constexpr int kMaxWidth = 65528;
    // The gap after every column and the band of headers above them.
    static constexpr int kGap = 8;
    static constexpr int kHeaderBand = 48;
    // The header drawn in the band, and its colours.
    static constexpr int kHeaderHeight = 40;
    static constexpr uint32_t kBandColor = 0x282828;
    static constexpr uint32_t kTitleColor = 0xE0E0E0;
    static constexpr uint32_t kGripColor = 0x606060;

    explicit SGraphSection(SGraphBoard* owner);
    virtual ~SGraphSection();
    SGraphSection(const SGraphSection&) = delete;
    SGraphSection& operator=(const SGraphSection&) = delete;

    // Load never fails: bad values fall back to empty texts, width 128, an empty diagram.
    virtual bool Load(const SJsonObj& object);
    virtual bool ResolveLinks(int) { return true; }
    virtual bool AfterLoad() { return true; }
    virtual bool Save(SJsonObj& object) const;
    virtual void DrawBackground(SGpu*, int, int) {}
    virtual void OnHit(GRAPH_HIT&, int, int) {}

    // One pass of the column at view x: the body before the boxes, the header
    // after them. Clip null for the view's rectangle; always draws off screen too.
    void Draw(SGpu* gpu, int index, int x, bool header, const REC2* clip, bool always);
    // Whether the diagram document holds any box.
    bool HasDiagram() const;
    // A width clamped to the column limits and rounded up to the board's grid.
    int FitWidth(int wanted) const;

    SGuiGraph* view = nullptr;
    SGraphBoard* board = nullptr;
    SString name;
    SString desc;
    std::unique_ptr<SJsonObj> diagram;
    int width = kNewWidth;

private:
    void DrawHeader(SGpu* gpu, int x, const REC2& clip);
    void DrawBody(SGpu* gpu, int index, int x, const REC2& clip);
    void DrawDiagram(SGpu* gpu, int x, int base, const REC2& column);
};
