#pragma once
#include <cstdint>
#include <memory>

#include "core/base/VEC2.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/Forward.h"
#include "graph/UndoStack.h"
#include "graph/diagram/SDiagramUndo.h"
#include "graphics/SFont.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/Forward.h"

// The control that shows and edits one diagram. It owns the board, makes its
// boxes and undo records and keeps the undo stack; the document is an object
// whose "board" member is the diagram board. Made in code it needs no window.
class SGuiDiagram : public SGuiBase {
public:
    static constexpr int kOptionEdit = 0x1;
    static constexpr int kOptionUndo = 0x2;
    static constexpr int kDefaultOptions = kOptionEdit | kOptionUndo;
    static constexpr int kDefaultPassCount = 2;
    static constexpr const char* kClipboardSignature = "VNKDIAGM";
    static constexpr uint32_t kDiagramBackground = 0x303030;
    static constexpr uint32_t kCurrentColor = 0x00FFFF;
    static constexpr uint32_t kSelectedColor = 0x0080FF;
    static constexpr uint32_t kLinkColor = 0x575027;

    SGuiDiagram();
    ~SGuiDiagram() override;

    void GetType(SString& type) const override;
    bool Create(uint64_t styleWord) override;

    // The view's own slots, for the editors' views.
    virtual std::unique_ptr<SDiagramBoard> CreateBoard();
    virtual std::unique_ptr<SDiagramBox> CreateBox(int kind);
    virtual std::unique_ptr<SDiagramUndo> CreateUndo(int type);
    virtual void ClearBoard();
    virtual bool InitBoard() { return true; }
    virtual bool LoadBoardJson(const SJsonObj& object, const VEC2* offset);
    virtual bool ResolveBoardLinks(int pass);
    virtual bool AfterBoardLoad();
    virtual bool SaveBoardJson(SJsonObj& object);
    virtual bool BuildContextMenu(SGuiMenu*) { return true; }
    virtual void OnMenuCommand(int) {}
    virtual void OnDragBegin(int) {}
    virtual void OnDragEnd(int) {}

    // Settings a created view starts with; a view made in code has them too.
    void InitState();
    bool NewBoard();
    // False leaves the view without a board.
    bool Load(const SJsonObj& object);
    SDiagramBoard* GetBoard() const { return board.get(); }
    bool HasOption(int bit) const { return (options & bit) != 0; }

    // Undo stack. Nothing records while a record applies.
    void PushUndo(std::unique_ptr<SDiagramUndo> record);
    bool UndoStep();
    bool RedoStep();
    bool IsApplyingUndo() const { return undo.IsApplying(); }
    int GetUndoTop() const { return undo.GetTop(); }

    // Text measuring: the view's font unless another measure is set (kept by the caller).
    GraphMeasure& GetMeasure();
    void SetMeasure(GraphMeasure* measure) { customMeasure = measure; }

    SString clipboardSignature;
    int options = kDefaultOptions;
    int passCount = kDefaultPassCount;
    std::unique_ptr<SDiagramBoard> board;
    UndoStack<SDiagramUndo> undo;
    uint32_t currentColor = kCurrentColor;
    uint32_t selectedColor = kSelectedColor;
    uint32_t linkColor = kLinkColor;

private:
    GraphMeasure* customMeasure = nullptr; // not owned
    std::unique_ptr<GraphMeasure> fontMeasure;
    SFont measureFont;
};
