#pragma once
#include <cstdint>
#include <memory>

#include "core/base/VEC2.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/base/Forward.h"
#include "graph/base/UndoStack.h"
#include "graph/diagram/Forward.h"
#include "graph/diagram/SDiagramUndo.h"
#include "graphics/SFont.h"
#include "gui/controls/SGuiDiagramView.h"
#include "gui/list/Forward.h"

// The control that shows and edits one diagram. It owns the board, makes its
// boxes and undo records and keeps the undo stack; the document is an object
// whose "board" member is the diagram board. Made in code it needs no window.
class SGuiDiagram : public SGuiDiagramView {
public:
    // The mouse states.
    enum class MouseState { Idle, Band, Move, Pan, Linking };
    // Menu commands: the background menu's, then the box menu's.
    static constexpr int kCommandPaste = 10;
    static constexpr int kCommandNewBox = 11;
    static constexpr int kCommandBreakLinks = 100;
    static constexpr int kCommandCut = 101;
    static constexpr int kCommandCopy = 102;
    static constexpr int kCommandPasteHere = 103;
    static constexpr int kCommandDelete = 104;
    static constexpr const char* kNewBoxText = "New Box";
    // The link corner: the square at a box's bottom right from which links are dragged.
    static constexpr int kLinkCorner = 16;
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
    void Draw(SGpu* gpu, const REC2& area) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    // What the standard boxes ask of the control.
    bool Load(SJsonObj* object) override;
    bool NewBoard() override;
    bool SaveBoardJson(SJsonObj* object) override;
    void CenterView() override;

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
    // False leaves the view without a board.
    bool Load(const SJsonObj& object);
    SDiagramBoard* GetBoard() const { return board.get(); }
    bool HasOption(int bit) const { return (options & bit) != 0; }
    // What lies under the hit's view point; the caller sets the board and the points.
    void HitTest(DIAGRAM_HIT& hit);
    // A command of the menus, at the menu point.
    void OnCommand(int command);
    // The menus, made when first opened; null before.
    SGuiMenu* GetBackgroundMenu() const { return backgroundMenu.get(); }
    SGuiMenu* GetBoxMenu() const { return boxMenu.get(); }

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
    // The mouse (boxes not owned).
    MouseState mouseState = MouseState::Idle;
    VEC2 lastPoint;
    VEC2 lastCursor;
    VEC2 bandStart;
    VEC2 bandEnd;
    VEC2 pressPoint{-1, -1};
    SDiagramBox* hoverBox = nullptr;
    bool hoverCorner = false;
    SDiagramBox* linkSource = nullptr;
    VEC2 menuPoint;
    std::unique_ptr<SDiagramUndo> pendingMove;

private:
    void BeginDrag(MouseState state, int x, int y);
    void EndDrag();
    void OnLeftDown(int x, int y);
    void OnLeftUp(int x, int y, bool withActions);
    void OnDoubleClick(int x, int y);
    void OnContextMenu(int x, int y, VEC2 screen);
    void OnMouseMove(int x, int y);
    // True when the key is one of the view's.
    bool OnKeyDown(int key);
    void OnDragTimer();
    void UpdateHover(int x, int y);
    void StartMove();
    void FinishBand();
    void FinishMove();
    void FinishLink(int x, int y);
    void AddNewBox();
    void DeleteSelection();
    DIAGRAM_HIT HitAt(int x, int y);

    std::unique_ptr<SGuiMenu> backgroundMenu;
    std::unique_ptr<SGuiMenu> boxMenu;
    GraphMeasure* customMeasure = nullptr; // not owned
    std::unique_ptr<GraphMeasure> fontMeasure;
    SFont measureFont;
};
