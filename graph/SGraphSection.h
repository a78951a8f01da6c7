#pragma once
#include <memory>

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
};
