#pragma once
#include <cstdint>
#include <memory>

#include "core/base/VEC2.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graph/Forward.h"
#include "graph/SGraphUndo.h"
#include "graph/UndoStack.h"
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

private:
    // Keeps the boxes below the header band and repaints after an edit.
    void AfterEdit();

    GraphMeasure* customMeasure = nullptr; // not owned
    bool textFontMade = false;
    std::unique_ptr<GraphMeasure> fontMeasure;
};
