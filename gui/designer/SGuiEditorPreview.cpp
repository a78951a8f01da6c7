/*
 * Shows the designed window as a picture and turns presses on it into selections. When the panel
 * is laid out, FitDesignedWindow gives the hidden window the preview cell's size and an offscreen
 * target to match. Draw then paints that window, captures it and copies the picture into the
 * panel, while OnPress looks for the leaf cell under the pointer.
 */
#include "graphics/SGpu.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/designer/SGuiEditor.h"
#include "gui/designer/SGuiEditorPanels.h"
#include "platform/WindowPosition.h"

namespace {

constexpr int kOpaque = 255;

bool Contains(const REC2& rect, VEC2 point) {
    return point.x >= rect.x && point.y >= rect.y && point.x - rect.x < rect.w &&
           point.y - rect.y < rect.h;
}

} // namespace

void SGuiEditor::_SGuiCtrl::GetType(SString& type) const {
    type = "";
}

void SGuiEditor::_SGuiCtrl::Draw(SGpu* gpu, const REC2& view) {
    SGui& designed = editor->designedWindow;
    // Painting comes first so that the capture holds the current state. A captured surface has to
    // go back through ReleaseSurface.
    designed.Paint();
    SSurface* capture = designed.gpu.CaptureSurface(view);
    if (!capture) return;
    gpu->FillRect(view, kBackground);
    const REC2 outer{0, 0, designed.designWidth, designed.designHeight};
    gpu->DrawSurface(capture, &view, SGpu::kPlaceTopLeft, &outer, kOpaque, /*additive=*/false,
                     /*angle=*/0, nullptr, nullptr, SGpu::kAnyTarget);
    designed.gpu.ReleaseSurface(capture);
}

int64_t SGuiEditor::_SGuiCtrl::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (code == kCtrlLaidOut) editor->FitDesignedWindow();
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

int64_t SGuiEditor::_SGuiCtrl::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (code == kCtrlLeftDown) OnPress({mouse.x, mouse.y});
    if (code == kCtrlRightUp) editor->OnContextRequest(this, &mouse);
    return SGuiBase::OnMouse(code, mouse);
}

void SGuiEditor::FitDesignedWindow() {
    if (!previewCell) return;
    const int sideX = previewCell->rect.w, sideY = previewCell->rect.h;
    designedWindow.designWidth = sideX;
    designedWindow.designHeight = sideY;
    platform::SetWindowPos(designedWindow.handle, 0, 0, sideX, sideY,
                           platform::SWP_NOMOVE | platform::SWP_NOZORDER |
                               platform::SWP_NOACTIVATE | platform::SWP_NOOWNERZORDER);
    LayoutDesigned();
    designedWindow.gpu.InitOffscreen(sideX, sideY);
}

void SGuiEditor::_SGuiCtrl::OnPress(VEC2 point) {
    const SGui& designed = editor->designedWindow;
    // Leaf rects are compared in content coordinates, so the frame comes off the point first. With
    // a border of 4 and a caption of 24, a press at (50, 60) is tested as (46, 32); in a zoomed
    // window only the caption is taken off, giving (50, 36).
    const bool border = designed.style & SGui::kStyleBorder;
    if (border && !platform::IsZoomed(designed.handle)) {
        point.x -= designed.borderWidth;
        point.y -= designed.borderWidth;
    }
    if (border && (designed.style & SGui::kStyleCaption)) point.y -= designed.captionHeight;
    editor->SetFocus();
    for (int i = 0; i < designed.leafCells.GetCount(); i++) {
        if (!Contains(designed.leafCells[i]->rect, point)) continue;
        editor->SelectCell(designed.leafCells[i]);
        return;
    }
    editor->SelectCell(nullptr);
}
