#pragma once
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "graph/diagram/Forward.h"

// One recorded edit of a diagram, naming boxes by id; it applies to its view's board.
class SDiagramUndo {
public:
    static constexpr int kCreateBox = 3;
    static constexpr int kDestroyBox = 4;
    static constexpr int kLink = 7;
    static constexpr int kMoveBox = 8;
    static constexpr int kSelectBox = 10;

    explicit SDiagramUndo(SGuiDiagram* owner) : view(owner) {}
    virtual ~SDiagramUndo() = default;
    SDiagramUndo(const SDiagramUndo&) = delete;
    SDiagramUndo& operator=(const SDiagramUndo&) = delete;

    virtual int GetType() const { return 0; }
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    bool JoinsPrevious() const { return grouped; }

    SGuiDiagram* view; // not owned
    // Undone and redone together with the record below it.
    bool grouped = false;

protected:
    SDiagramBoard* GetBoard() const;
    // Deletes the boxes of the ids, up to the first that is not on the board.
    void DeleteBoxes(const SArray<int>& ids) const;
    // Loads the saved boxes whose ids are not on the board and selects them;
    // false, with the board as it was, when one does not load.
    bool RecreateBoxes(const SJsonArray& saved) const;
    // The boxes of the ids (up to the first missing) become the selection.
    void RestoreSelection(const SArray<int>& ids, int currentId) const;
};
