#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/text/SString.h"
#include "editors/script/Forward.h"
#include "editors/script/VISUAL_HIT.h"
#include "editors/script/VisualCode.h"
#include "gui/core/SGuiBase.h"
#include "script/Forward.h"
#include "shell/Forward.h"

// The block view of a script: one row of boxes per line (keyword, function,
// arguments, comments), indented by the open blocks, with the first invalid
// block and an open block marked in the left strip.
class PGuiVisual : public SGuiBase {
public:
    static constexpr int kModeNormal = 0;
    static constexpr int kModeInstruction = 1;
    static constexpr int kModeCondition = 2;
    static constexpr DPISIZE kDefaultMargin{2};
    static constexpr DPISIZE kRowHeight{28};
    static constexpr DPISIZE kBoxHeight{24};
    static constexpr DPISIZE kBoxPadding{12};
    static constexpr DPISIZE kBoxGap{4};
    static constexpr DPISIZE kIndentStep{20};
    static constexpr DPISIZE kStripWidth{16};
    static constexpr DPISIZE kHandleRight{42};
    static constexpr DPISIZE kMarkerWidth{16};
    static constexpr DPISIZE kAddButtonWidth{22};
    static constexpr DPISIZE kViewInset{8};
    static constexpr int kMaxUndo = 256;
    // Notification to the hosting page after every change.
    static constexpr uint32_t kNotifyBlocksChanged = 4041;
    static constexpr int kWheelRows = 2;
    // Icons of the boxes.
    static constexpr int kIconAddArgument = 731;
    static constexpr int kIconRepeated = 732;
    static constexpr int kIconUnset = 734;
    static constexpr int kIconOptional = 735;
    // The side sheet that edits one block.
    static constexpr int kInstructionSheet = 4;
    // While a block is dragged past the view's edge, it moves a row per this many milliseconds.
    static constexpr uint32_t kDragStepMilliseconds = 101;

    // The width of a text in the normal or the bold font.
    using TextMeasurer = std::function<int(const SString& text, bool bold)>;

    PGuiVisual();
    ~PGuiVisual() override;

    void GetType(SString& type) const override;
    void SetPage(SGuiPage* page) override;
    PPageAsset* GetOwnerPage() const { return m_page; }
    // Texts are measured with the fonts unless a measurer is given.
    void SetTextMeasurer(TextMeasurer measurer) { m_measure = std::move(measurer); }

    // The script in and out.
    void Clear() override;
    void SetCode(const char* text, bool clearUndo);
    void SetInstruction(const PVisualInstruction& block);
    SString GetCode(bool selectedOnly) const;
    const SString& GetCodeText() const { return m_code; }
    // Inserts a block of the parsed line; a negative index or one past the end appends.
    PVisualInstruction* AddBlock(const PInstruction& instruction, int index, bool selected);
    bool RemoveBlock(const PVisualInstruction* block);
    const VisualBlocks& GetBlocks() const { return m_blocks; }

    // Layout, check and hit test.
    void Layout(bool updateScroll);
    void Validate();
    VISUAL_HIT HitTest(VEC2 point) const;
    const PVisualInstruction* GetFirstInvalid() const { return m_firstInvalid; }
    bool IsBlockOpen() const { return m_openBlock; }
    int GetContentWidth() const { return m_contentWidth; }

    // Undo of whole texts, the oldest dropped past kMaxUndo.
    void PushUndo();
    void PushUndo(SString text);
    bool PopUndo();
    int GetUndoCount() const { return int(m_undo.size()); }

    void Draw(SGpu* gpu, const REC2& view) override;

    // Editing; each change is undoable, laid out, checked, makes the project
    // modified and is reported with kNotifyBlocksChanged.
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    // The buttons, the double click on a handle and the pointer's moves.
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    // A press: selection in the strip, a drag by the handle, an argument, the
    // comment or the add button edited, else the block's sheet.
    void OnLeftDown(VEC2 point);
    // Help on the function, or what an argument names opened.
    void OnMiddleClick(VEC2 point);
    // Each loop runs while the left button is held.
    void DragBlock(PVisualInstruction* block);
    void DragSelect(VEC2 point);
    // The argument's box or dialog; false when it was cancelled or not shown.
    bool EditParam(PVisualInstruction* block, int index);
    bool EditComment(PVisualInstruction* block);
    // The assisted-scripting sheet for the block; a new block when none is given.
    void OpenInstructionSheet(PVisualInstruction* block, bool insert, int index, bool keywords);
    void SelectAll() override;
    void UnselectAll();
    void Undo() override;
    // False when nothing is selected.
    bool DeleteSelection();
    // The selected blocks' text onto the clipboard; false when it is empty.
    bool CopySelection();
    // The clipboard's text, or a text, as selected blocks above the one selected
    // block, else at the end; in mode 2 in place of every block.
    void Paste() override;
    bool PasteText(const SString& text);
    // Moves the block to the target's row; false for a block not in the view or
    // the target itself.
    bool MoveBlock(const PVisualInstruction* block, const PVisualInstruction* target);
    // A copy of the block above it.
    bool DuplicateBlock(const PVisualInstruction* block);
    // Clears the part of the block that was hit (keyword, comment line, argument,
    // trailing comment), removing a block left empty; false when nothing changed.
    bool ClearPart(const VISUAL_HIT& hit);

    int mode = kModeNormal;
    int margin = kDefaultMargin;
    bool shown = false;
    bool dragging = false;
    // The point whose boxes are drawn hovered; none outside the control.
    VEC2 hoverPoint{-1, -1};

private:
    // The steps after every change.
    void FinishChange();
    int IndexOf(const PVisualInstruction* block) const;
    // One pass of a drag loop: waits for input, drops it and answers the pointer.
    VEC2 TakeDragPoint();
    void RedrawNow();
    // The window the modal boxes belong to.
    SGui* GetDialogParent() const;
    bool OnKey(int key);
    int GetAreaLeft() const;
    int Measure(const SString& text, bool bold) const;
    // The row's boxes from x, measuring the block's texts when they are not known;
    // only a row on the screen keeps its boxes. Answers the row's end.
    int LayoutBlock(PVisualInstruction& block, int x, int y, bool onScreen);
    // The widths of the texts the block shows, in layout order.
    void MeasureTexts(const PVisualInstruction& block, std::vector<int>& widths) const;
    // Places the boxes from x with the widths the layout holds; answers the row's end.
    int PlaceBoxes(const PVisualInstruction& block, int x, int y, VISUAL_LAYOUT& laid) const;
    void DrawBlock(SGpu* gpu, const PVisualInstruction& block, const VISUAL_HIT& hover) const;
    void DrawColumns(SGpu* gpu, const REC2& view, const VISUAL_HIT& hover) const;

    SString m_code;
    VisualBlocks m_blocks;
    int m_contentWidth = 0;
    bool m_openBlock = false;
    const PVisualInstruction* m_firstInvalid = nullptr;
    std::deque<SString> m_undo;
    PPageAsset* m_page = nullptr;
    TextMeasurer m_measure;
};
