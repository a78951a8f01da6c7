#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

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
    static constexpr int kDefaultMargin = 2;
    static constexpr int kRowHeight = 28;
    static constexpr int kBoxHeight = 24;
    static constexpr int kBoxPadding = 12;
    static constexpr int kBoxGap = 4;
    static constexpr int kIndentStep = 20;
    static constexpr int kStripWidth = 16;
    static constexpr int kHandleRight = 42;
    static constexpr int kMarkerWidth = 16;
    static constexpr int kAddButtonWidth = 22;
    static constexpr int kViewInset = 8;
    static constexpr int kMaxUndo = 256;
    // Icons of the boxes.
    static constexpr int kIconAddArgument = 731;
    static constexpr int kIconRepeated = 732;
    static constexpr int kIconUnset = 734;
    static constexpr int kIconOptional = 735;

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
    bool PopUndo();
    int GetUndoCount() const { return int(m_undo.size()); }

    void Draw(SGpu* gpu, const REC2& view) override;

    int mode = kModeNormal;
    int margin = kDefaultMargin;
    bool shown = false;
    bool dragging = false;
    // The point whose boxes are drawn hovered; none outside the control.
    VEC2 hoverPoint{-1, -1};

private:
    int GetAreaLeft() const;
    int Measure(const SString& text, bool bold) const;
    // The row's boxes from x, measuring the block's texts when they are not known.
    int LayoutBlock(PVisualInstruction& block, int x, int y);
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
