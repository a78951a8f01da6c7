#pragma once
#include <cstdint>
#include <memory>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/Forward.h"
#include "graph/SGraphUndo.h"
#include "graph/base/UndoStack.h"
#include "graph/diagram/SGuiDiagram.h"
#include "graphics/SFont.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/Forward.h"

// The control that shows and edits one node graph. It owns the board, makes its
// boxes and undo records through factories that editors override, keeps the undo
// stack and reads and writes the graph document ({"board": {...}}). A view made in
// code needs no window: it loads, edits, saves, undoes and measures.
class SGuiGraph : public SGuiBase {
public:
    static constexpr int kOptionClipboard = 0x01;
    static constexpr int kOptionUndo = 0x02;
    static constexpr int kOptionTree = 0x04;
    static constexpr int kOptionSectionCommands = 0x08;
    static constexpr int kOptionSections = 0x10;
    static constexpr int kOptionNoBoxNames = 0x20;
    static constexpr int kOptionNoPlugNames = 0x40;
    static constexpr int kDefaultOptions = kOptionClipboard | kOptionUndo;
    static constexpr int kDefaultLinkPasses = 2;
    static constexpr int kDefaultGrid = 8;
    static constexpr const char* kClipboardSignature = "VNKGRAPH";
    static constexpr uint32_t kGraphBackground = 0x303030;
    static constexpr uint32_t kCurrentColor = 0x00E0E0;
    static constexpr uint32_t kSelectedColor = 0x0080FF;
    static constexpr uint32_t kLinkColor = 0xC0C0C0;
    static constexpr uint32_t kArrowColor = 0x080808;
    static constexpr const char* kTextFontName = "Courier New";
    static constexpr float kTextFontSize = 13.0f;
    // What a double click on empty space does.
    static constexpr int kDoubleClickNothing = 0;
    static constexpr int kDoubleClickSelectSide = 1;
    static constexpr int kDoubleClickCenter = 2;
    // The mouse drags.
    static constexpr int kDragNone = 0;
    static constexpr int kDragBand = 1;
    static constexpr int kDragMove = 2;
    static constexpr int kDragPan = 3;
    static constexpr int kDragLink = 4;
    static constexpr int kDragSectionEdge = 5;
    static constexpr int kDragResize = 6;
    // The context menus, by what the click hit.
    static constexpr int kMenuSpace = 0;
    static constexpr int kMenuSection = 1;
    static constexpr int kMenuBox = 2;
    static constexpr int kMenuPlug = 3;
    static constexpr int kMenuCount = 4;
    // Their commands.
    static constexpr int kCommandPaste = 10;
    static constexpr int kCommandSelectPrevious = 11;
    static constexpr int kCommandSelectNext = 12;
    static constexpr int kCommandAddSection = 20;
    static constexpr int kCommandDeleteSection = 21;
    static constexpr int kCommandPullSection = 22;
    static constexpr int kCommandPushSection = 23;
    static constexpr int kCommandBreakLinks = 30;
    static constexpr int kCommandCut = 31;
    static constexpr int kCommandCopy = 32;
    static constexpr int kCommandPasteHere = 33;
    static constexpr int kCommandDelete = 34;
    static constexpr int kCommandUnlinkPlug = 40;
    // Cursors by the framework's kinds.
    static constexpr int kCursorLink = 3;
    static constexpr int kCursorResizeBox = 10;
    static constexpr int kCursorResizeSection = 11;
    static constexpr int kCursorFitMode = 20;

    SGuiGraph();
    ~SGuiGraph() override;

    // The framework's slots.
    void GetType(SString& type) const override;
    bool Create(uint64_t styleWord) override;
    void SetPage(SGuiPage*) override {}
    void Clear() override {}
    void Undo() override;
    void Redo() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void SelectAll() override;
    void Draw(SGpu* gpu, const REC2& area) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    // The view's own slots, for the editors' views.
    virtual std::unique_ptr<SGraphBoard> CreateBoard();
    virtual std::unique_ptr<SGraphBox> CreateBox(int type);
    virtual std::unique_ptr<SGraphUndo> CreateUndo(int type);
    virtual void ClearBoard();
    virtual bool InitBoard() { return true; }
    virtual bool LoadBoardJson(const SJsonObj& graph, const VEC2* offset);
    virtual bool ResolveBoardLinks(int pass);
    virtual bool AfterBoardLoad();
    virtual bool SaveBoardJson(SJsonObj& graph);
    virtual bool BuildContextMenu(SGuiMenu*) { return true; }
    virtual void OnMenuCommand(int) {}
    virtual void OnFitModeLeft() {}
    virtual bool ConfirmDeleteSelection() { return true; }
    virtual bool EditSection(SGraphSection*) { return true; }
    virtual void OnDragBegin(int) {}
    virtual void OnDragEnd(int) {}

    // The graph document; false leaves the view without a board.
    bool Load(const SJsonObj& graph, const VEC2* offset);
    SGraphBoard* GetBoard() const { return board.get(); }
    void SetPlacementKey(const char* company, const char* productKey, const char* valueName);
    bool HasOption(int bit) const { return (options & bit) != 0; }
    // The overview: the whole board scaled to the client's width.
    void SetFitMode(bool on);
    bool IsFitMode() const { return fitMode; }
    // What lies under the hit's points; the caller sets the board and the points.
    void HitTest(GRAPH_HIT& hit);
    // A command of the context menus, at the context point.
    void OnCommand(int command);
    // The menu of a kind, made when first opened; null before.
    SGuiMenu* GetContextMenu(int which) const;
    // A section's column sized to its diagram and description, the boxes right of
    // the board x following.
    void FitSectionWidth(SGraphSection* section, int boardX);
    // The section box on the section; true when the section changed.
    bool EditSectionInBox(SGraphSection* section);

    // Undo stack. Nothing records while a record applies.
    void PushUndo(std::unique_ptr<SGraphUndo> record);
    bool UndoStep();
    bool RedoStep();
    bool IsApplyingUndo() const { return undo.IsApplying(); }
    int GetUndoTop() const { return undo.GetTop(); }

    // Text measuring: the text font unless another measure is set (kept by the caller).
    GraphMeasure& GetMeasure();
    // The font the view draws its texts with, made on first use.
    SFont* GetTextFont();
    void SetMeasure(GraphMeasure* measure) { customMeasure = measure; }

    SString clipboardSignature = kClipboardSignature;
    SString placementKey;
    int options = kDefaultOptions;
    int linkPasses = kDefaultLinkPasses;
    int grid = kDefaultGrid;
    int doubleClickAction = 0;
    std::unique_ptr<SGraphBoard> board;
    UndoStack<SGraphUndo> undo;
    float zoom = 1.0f;
    // Section diagrams are loaded here to be measured and drawn.
    SGuiDiagram sectionDiagram;
    SFont textFont;
    uint32_t currentColor = kCurrentColor;
    uint32_t selectedColor = kSelectedColor;
    uint32_t linkColor = kLinkColor;
    uint32_t arrowColor = kArrowColor;
    // The mouse: the drag running and what it works on (boxes and plugs not owned).
    int dragMode = kDragNone;
    SArray<SGraphBox*> dragList;
    VEC2 dragPoint;
    VEC2 dragCursor;
    VEC2 bandStart;
    VEC2 bandEnd;
    VEC2 pressPoint{-1, -1};
    SGraphSection* hoveredSection = nullptr;
    SGraphBox* hoveredBox = nullptr;
    SGraphPlug* hoveredPlug = nullptr;
    SGraphPlug* linkSource = nullptr;
    SGraphBox* resizedBox = nullptr;
    SGraphSection* draggedSection = nullptr;
    SArray<SGraphBox*> sectionDragList;
    std::unique_ptr<SGraphUndo> pendingMove;
    // What the last context-menu click hit.
    VEC2 contextPoint;
    SGraphBox* contextBox = nullptr;
    SGraphSection* contextSection = nullptr;
    SGraphPlug* contextPlug = nullptr;
    // The overview.
    bool fitMode = false;
    float fitZoom = 1.0f;
    REC2 fitBounds;
    VEC2 fitPointer{-1, -1};

private:
    // Keeps the boxes below the header band and repaints after an edit.
    void AfterEdit();
    // Input.
    // True when the key is one of the view's.
    bool OnKeyDown(int key);
    void OnLeftDown(VEC2 point);
    void OnPointerMove(VEC2 point);
    void OnRelease(VEC2 point, bool withActions);
    void OnDoubleClick(VEC2 point);
    void OnRightDown(VEC2 point);
    void OnWheel(bool towardUser);
    void OnDragTimer();
    void LeaveFitMode(const VEC2* centreOn);
    void UpdatePointerShape(const VEC2* point);
    void BeginDrag(int mode, VEC2 point);
    void StartMoveDrag();
    void EndDrag();
    void MoveDragged(VEC2 boardPoint);
    void FinishBand();
    void FinishMove();
    void FinishLink(VEC2 point);
    void ToggleSelected(SGraphBox* box);
    GRAPH_HIT HitAt(VEC2 point);
    // Menus.
    void ShowContextMenu(VEC2 point, VEC2 screen);
    void FillContextMenu(SGuiMenu* menu, int which);
    void DeleteSection(SGraphSection* section);
    bool HoldsPlug(const SGraphPlug* plug) const;
    // Drawing.
    void DrawFitMode(SGpu* gpu);

    std::unique_ptr<SGuiMenu> menus[kMenuCount];

    GraphMeasure* customMeasure = nullptr; // not owned
    bool textFontMade = false;
    std::unique_ptr<GraphMeasure> fontMeasure;
};
