#pragma once
#include <memory>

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
    // The first box, in board order, that a plug it needs leaves unlinked.
    PBox* FindUnlinkedBox() const;

    // Hooks.
    virtual void SetModified(bool) {}
    // The box in the page; none empties the page's box display.
    virtual void ShowBox(PBox*) {}

    PBox* startBox = nullptr; // not owned
    int failedBoxId = 0;
};

// The board of a scenario view, for the build.
PScenarioBoard* GetBoardOfPage(const PScenarioView& view);
