#pragma once
#include <cstdint>

#include "core/base/ID.h"
#include "gui/core/SGuiBase.h"
#include "gui/designer/SGuiEditor.h"
#include "gui/list/SGuiList.h"

// The designer's preview: the picture of the designed window, clickable.
class SGuiEditor::_SGuiCtrl : public SGuiBase {
public:
    static constexpr uint32_t kBackground = 0x303030;

    explicit _SGuiCtrl(SGuiEditor* owner) : editor(owner) {}
    void GetType(SString& type) const override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    SGuiEditor* editor;

private:
    // Selects the first shown leaf cell under a point of the panel.
    void OnPress(VEC2 point);
};

// The designer's tree of the designed cells: a row per cell, whose pointer is
// the cell. Dragging a row moves its cell.
class SGuiEditor::_STreeCtrl : public SGuiList {
public:
    explicit _STreeCtrl(SGuiEditor* owner) : editor(owner) {}
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    bool OnDragOver(ID dragged, ID target, bool into, bool after, int64_t extra) override;
    bool OnCanDrop(ID dragged, ID target, bool into, bool after, int64_t extra) override;

    SGuiEditor* editor;

private:
    // Shows the page of the current row's cell.
    void OnDoubleClick();
};

// The designer's property grid.
class SGuiEditor::_SPropertyCtrl : public SGuiList {
public:
    explicit _SPropertyCtrl(SGuiEditor* owner) : editor(owner) {}
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    SGuiEditor* editor;
};
