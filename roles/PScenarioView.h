#pragma once
#include <memory>

#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "graph/SGuiGraph.h"
#include "roles/Forward.h"

// The model half of the scenario view: it makes scenario boards and boxes, finds
// the start box after each load and the first unlinked box, and holds the hooks
// through which its board reaches the page, quiet until an editor fills them.
class PScenarioView : public SGuiGraph {
public:
    // Section commands and the sections' scroll bar; no clipboard, no undo.
    static constexpr int kScenarioOptions = kOptionSectionCommands | kOptionSections;

    PScenarioView();

    // The view's slots.
    bool Create(uint64_t styleWord) override;
    std::unique_ptr<SGraphBoard> CreateBoard() override;
    // A scenario box of the type; type 0 a plain framework box; null otherwise.
    std::unique_ptr<SGraphBox> CreateBox(int type) override;
    // Forgets the start box with the board.
    void ClearBoard() override;
    // The board's pass, then the start box, then a "#" before every author's name.
    bool AfterBoardLoad() override;

    PScenarioBoard* GetScenarioBoard() const;
    // A new box of the scenario type, with its name and the plugs of its kind, at
    // the board point snapped down to the grid, as the board's only selected box;
    // marks the project modified. Null without a board or for another type.
    PBox* AddNewBox(int type, const char* name, VEC2 point);
    // A new sequence start box at the point and its end box on the same row, twice
    // the start's width further right, both under the name; answers the start box.
    PBox* AddSequenceBoxes(const char* name, VEC2 point);
    // The box, then every box its outputs lead to, each listed once, up to the
    // sequence end box named exactly as the box.
    void CollectSequenceBoxes(PBox* box, SArray<SGraphBox*>& list) const;
    // The first box, in board order, that a plug it needs leaves unlinked.
    PBox* FindUnlinkedBox() const;

    // Hooks.
    virtual void SetModified(bool) {}
    // The box in the page; none empties the page's box display.
    virtual void ShowBox(PBox*) {}

    PBox* startBox = nullptr; // not owned
    int failedBoxId = 0;
};

// Down to a multiple of the grid, negative values too; a grid below 2 keeps the value.
int SnapDownToGrid(int value, int grid);

// The board of a scenario view, for the build.
PScenarioBoard* GetBoardOfPage(const PScenarioView& view);
