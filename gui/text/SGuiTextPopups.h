#pragma once
#include <cstdint>

#include "core/containers/SArray.h"
#include "core/text/SStringArray.h"
#include "gui/core/SGui.h"
#include "gui/list/Forward.h"
#include "gui/text/SGuiText.h"

// The completion popup: a borderless tool window of candidate words under the
// caret, owned by the text control and shown without taking the focus.
class SGuiText::_SCompletion : public SGui {
public:
    ~_SCompletion() override;

    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    // Inserts the chosen word in place of what was typed since the popup opened,
    // unless the owner takes over (4030); then hides the popup.
    void Accept();
    // Hides the popup; the object stays.
    void Close();
    bool IsVisible() const { return handle && shown; }
    bool HasCurrentRow() const;

    intptr_t data = 0;
    SGuiText* owner = nullptr;
    int startLine = 0;
    int startColumn = 0;
    SGuiList* list = nullptr; // the root cell's control
    SStringArray words;
    SArray<int> values;
};
