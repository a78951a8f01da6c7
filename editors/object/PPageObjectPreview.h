#pragma once
#include <cstdint>

#include "editors/object/PPageObject.h"
#include "editors/object/PreviewPlayback.h"
#include "gui/text/SGuiText.h"

// The object page's preview (layout text control 439): it shows the page's
// current frame through the page's effect chain, steps through the frames on a
// timer of its own while the page plays, and draws the selected sub-object's
// rectangle with the right mouse button.
class PPageObject::_PPreview : public SGuiText {
public:
    _PPreview();

    void SetPage(SGuiPage* page) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    // A captured move, release or loss of the right-button drag draws the
    // selected sub-object's rectangle to the pointer, held inside the picture.
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Restarts playback of frameCount frames; the timer runs when the period is
    // above 0 and the control is in a window, its first step one period later.
    void StartAnimation(int frameCount, const ANIM_PLAYBACK& values, SShader* effect);
    void StopTimer();
    // One timer step: the page shows the next frame.
    void StepAnimation();

    PPageObject* owner = nullptr;
    PreviewPlayback playback;
    bool timerRunning = false;
};
