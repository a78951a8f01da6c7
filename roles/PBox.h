#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/SString.h"
#include "graph/SGraphBox.h"
#include "roles/Forward.h"

// A box of the scenario: a graph box with an enter and an exit script and the
// resolved and lost marks the author sets to follow a play-through. The kinds fix
// the colours, the plugs and, for start, end and OR boxes, the name.
class PBox : public SGraphBox {
public:
    // The plugs of an OR box.
    static constexpr int kOrInput0 = 0;
    static constexpr int kOrInput1 = 1;
    static constexpr int kOrOutput2 = 2;
    static constexpr int kOrOutput3 = 3;
    static constexpr int kOrOutput4 = 4;

    // The plug kinds a new box of the type gets, in order; none for another type.
    static std::vector<int> GetPlugKinds(int type);

    // A new box of the scenario type with its colours and flags, no plugs or id;
    // null for an id that is not a scenario type.
    static std::unique_ptr<PBox> Create(int type);

    // The framework's slots.
    int GetType() const override { return 0; }
    bool Load(const SJsonObj& object, const VEC2* offset) override;
    bool Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const override;
    // The hatch of an unlinked box, under the box.
    void DrawHeader(SGpu* gpu) override;
    void Draw(SGpu* gpu) override;
    virtual void DrawSideBand(SGpu*) {}

    static bool IsEnd(const SGraphBox* box);
    static bool IsOr(const SGraphBox* box);
    static bool IsSequence(const SGraphBox* box);
    // Sets or clears the mark: setting marks every box upstream resolved, clearing
    // clears both marks of every box downstream.
    static void SetResolved(PBox* box, bool resolved);
    // Puzzles only: toggles lost; lost on an unresolved puzzle resolves it first.
    static void ToggleLost(PBox* box);

    // A plug the kind needs has no link.
    bool IsUnlinked() const;

    bool fixedName = false;
    SString enterScript;
    SString exitScript;
    bool resolved = false;
    bool lost = false;

protected:
    // A kind's colours; a fixed name is also the box's name.
    PBox(uint32_t outline, uint32_t body, const char* fixed);

    // The plug's square where it is drawn.
    REC2 GetDrawnPlug(int index) const;
    REC2 GetDrawnBody() const;
    // The band of a sequence box along the left or right edge of the body.
    void DrawBand(SGpu* gpu, bool rightEdge) const;
};
