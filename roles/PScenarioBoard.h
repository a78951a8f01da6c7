#pragma once
#include "core/text/SString.h"
#include "graph/SGraphBoard.h"
#include "roles/Forward.h"

class SStringArray;

// The model of the scenario graph: the framework's board with the scenario's rules.
// The start box stays, links neither close a loop nor repeat a path, a link
// dropped on a box takes the plug that fits, and it names and finds the boxes.
class PScenarioBoard : public SGraphBoard {
public:
    explicit PScenarioBoard(SGuiGraph* owner) : SGraphBoard(owner) {}

    // The framework's hooks.
    void AfterDelete() override { OnModified(); }
    bool CanDelete(SGraphBox* box) override;
    void OnSelect(SGraphBox* current) override;
    bool CanConnect(SGraphPlug* source, SGraphPlug* target) override;
    void OnLinked(SGraphPlug*, SGraphPlug*) override { OnChanged(); }
    void OnUnlink(SGraphPlug*, SGraphPlug*) override { OnChanged(); }
    bool ConnectOnDrop(SGraphPlug* dragged, SGraphBox* box) override;
    void Connect(SGraphPlug* dragged, SGraphBox* box) override;
    void OnBoxDropped(SGraphBox*) override { OnModified(); }
    void OnSectionsChanged() override { OnModified(); }

    // Marks the project modified.
    void OnModified();
    // Shows the current box again, marks the project modified and repaints.
    void OnChanged();

    // Names.
    // "#box", else "#box2", "#box3" ... : the first no box holds, case ignored.
    SString NewBoxName() const;
    // For a non-empty name: 2 when a sequence start and a sequence end box hold it,
    // 1 when one of them does, else 0; case ignored.
    int CountSequenceBoxes(const char* name) const;
    // The id of the first box of the type (0 any) with the name, case ignored; 0 for none.
    int FindBoxId(const char* name, int type) const;
    // Adds the box references of the boxes of the type (0 every kind), sorted, each once.
    void ListBoxNames(SStringArray& names, int type) const;
    // Whether the box may take the name: null when it may, else the refusal's
    // message. A name that is not a box reference gets a "#" in front first.
    const char* CheckBoxName(const SGraphBox* box, SString& name) const;

private:
    PScenarioView* GetScenarioView() const;
    // The plugs a link dropped on the box joins; false when the drop is refused.
    bool ChooseDropPlugs(SGraphPlug* dragged, SGraphBox* box, SGraphPlug*& source,
                         SGraphPlug*& target) const;
};
