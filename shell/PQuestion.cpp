/*
 * Prepares the question's text and turns a click on a known button into a message to the window,
 * by way of GetAnswerOf and Answer.
 */
#include "shell/PQuestion.h"

#include "gui/controls/SGuiButton.h"
#include "gui/core/DpiScale.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "platform/MessageLoop.h"

void PQuestion::Init() {
    const char* face = AppState ? AppState->defaultFontFace : "";
    font.Create(face, kFontSize * GetDpiScale(), 0);
    // Cleared first, so a repeated Init keeps no old pointer when the control is missing.
    text = nullptr;
    if (window) window->controlsById.Find(ID(kTextId), text);
    if (text) text->SetFonts(&font, &font);
}

int64_t PQuestion::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    int64_t answer = 0;
    if (code == SGuiButton::kNotifyClicked && sender && GetAnswerOf(sender->id, answer))
        Answer(answer);
    return 0;
}

// Leaves the answer untouched when it returns false, and OnNotify then posts nothing.
bool PQuestion::GetAnswerOf(uint32_t controlId, int64_t& answer) {
    switch (controlId) {
    case kYesId:
    case kYesOfThreeId:
        answer = kAnswerYes;
        return true;
    case kNoId:
    case kNoOfThreeId:
        answer = kAnswerNo;
        return true;
    case kCancelId:
        answer = kAnswerCancel;
        return true;
    case kOkId:
        answer = kAnswerOk;
        return true;
    default:
        return false;
    }
}

void PQuestion::Answer(int64_t answer) {
    if (!window) return;
    window->closable = true;
    // Cancel, -1, wraps to the largest WPARAM and reads as -1 again only when cast to a signed
    // type.
    platform::PostMessage(window->handle, WM_USER, WPARAM(answer), 0);
}
