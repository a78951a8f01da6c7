#pragma once
#include <cstdint>

#include "graphics/SFont.h"
#include "gui/core/SGuiPage.h"

// The message page of the main window (its main stack's page 3): a large text
// and a row of buttons, OK, Yes and No, or Yes, No and Cancel. A button posts
// WM_USER with its answer to the main window, which ends the waiting question.
class PQuestion : public SGuiPage {
public:
    // Answers.
    static constexpr int64_t kAnswerCancel = -1;
    static constexpr int64_t kAnswerOk = 0;
    static constexpr int64_t kAnswerYes = 1;
    static constexpr int64_t kAnswerNo = 2;
    // Controls.
    static constexpr uint32_t kTextId = 98;
    static constexpr uint32_t kYesId = 113;
    static constexpr uint32_t kNoId = 135;
    static constexpr uint32_t kCancelId = 202;
    static constexpr uint32_t kOkId = 203;
    static constexpr uint32_t kYesOfThreeId = 222;
    static constexpr uint32_t kNoOfThreeId = 223;
    static constexpr float kFontSize = 30.0f;

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    void AnswerOk() { Answer(kAnswerOk); }
    void AnswerYes() { Answer(kAnswerYes); }
    void AnswerNo() { Answer(kAnswerNo); }
    void AnswerCancel() { Answer(kAnswerCancel); }

    // The answer of a button id; false for another control.
    static bool GetAnswerOf(uint32_t controlId, int64_t& answer);

    SFont font;
    SGuiBase* text = nullptr; // the message text, control 98

private:
    // Gives the window its close button back and posts the answer to it.
    void Answer(int64_t answer);
};
