#pragma once
#include "graph/SGraphBoard.h"
#include "roles/Forward.h"

// The model of one role graph: the framework's board with the role graph's rules.
// Links never close a loop, a link dropped on a node's body joins its input or
// its one output, a comment frame carries the nodes inside it, and every change
// reaches the board's own view.
class PRoleBoard : public SGraphBoard {
public:
    explicit PRoleBoard(SGuiGraph* owner) : SGraphBoard(owner) {}

    // The framework's hooks.
    bool LoadBoxes(const SJsonArray* array, const VEC2* offset,
                   SArray<SGraphBox*>* loaded) override;
    void AfterDelete() override { OnModified(); }
    void OnSelect(SGraphBox* current) override;
    bool CanConnect(SGraphPlug* source, SGraphPlug* target) override;
    void OnLinked(SGraphPlug* source, SGraphPlug* target) override { OnChanged(source, target); }
    void OnUnlink(SGraphPlug* source, SGraphPlug* target) override { OnChanged(source, target); }
    bool ConnectOnDrop(SGraphPlug* dragged, SGraphBox* box) override;
    void Connect(SGraphPlug* dragged, SGraphBox* box) override;
    void OnBoxMoved(SArray<SGraphBox*>& list) override;
    void OnBoxDropped(SGraphBox*) override { OnModified(); }
    void OnBoxResized(SGraphBox*) override { OnModified(); }
    void AfterPaste(SArray<SGraphBox*>&) override { OnModified(); }

    // Marks the project modified.
    void OnModified();
    // Marks the project modified and repaints the view.
    void OnChanged(SGraphPlug* source, SGraphPlug* target);

private:
    PRoleView* GetRoleView() const;
    // Keeps the counter above every id the boxes hold, before any box loads, so
    // that plugs made while loading take ids no later box has.
    void RaiseAboveStoredIds(const SJsonArray& array);
};
