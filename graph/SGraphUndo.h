#pragma once
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "graph/Forward.h"

// One recorded edit of a graph: ids, positions and saved JSON, never pointers.
// It undoes and redoes its change on its view's current board.
class SGraphUndo {
public:
    static constexpr int kAddPlug = 1;
    static constexpr int kCreateBox = 3;
    static constexpr int kDestroyBox = 4;
    static constexpr int kExpand = 5;
    static constexpr int kLink = 6;
    static constexpr int kMoveBox = 7;
    static constexpr int kRemovePlug = 8;
    static constexpr int kSelectBox = 9;

    explicit SGraphUndo(SGuiGraph* owner) : view(owner) {}
    virtual ~SGraphUndo() = default;
    SGraphUndo(const SGraphUndo&) = delete;
    SGraphUndo& operator=(const SGraphUndo&) = delete;

    virtual int GetType() const { return 0; }
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    bool JoinsPrevious() const { return chained; }

    SGuiGraph* view; // not owned
    // Undone and redone together with the record below it.
    bool chained = false;

protected:
    SGraphBoard* GetBoard() const;
    // Deletes the boxes of the ids that are on the board, up to the first that is not.
    void DeleteBoxes(const SArray<int>& ids) const;
    // Loads the saved boxes whose ids are not on the board, links them and selects
    // them; false, with the board as it was, when a box or a link does not load.
    bool RecreateBoxes(const SJsonArray& saved) const;
    // The boxes of the ids (up to the first missing) become the selection.
    void RestoreSelection(const SArray<int>& ids, int currentId) const;
};
