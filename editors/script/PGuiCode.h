#pragma once
#include <cstdint>

#include "editors/script/Forward.h"
#include "gui/text/SGuiText.h"
#include "shell/Forward.h"

// The text view of a script: the text control set up for the script language. It
// colours keywords, functions, asset names and prefixed tokens, marks the line
// that fails to parse, re-indents as the author types, offers the values of the
// parameter being typed and shows the hint of the line's function. It never runs
// a script and never parses per key.
class PGuiCode : public SGuiText {
public:
    static constexpr uint32_t kBoxColor = 0x4AA657;
    static constexpr uint32_t kVariableColor = 0xC0C0C0;
    static constexpr uint32_t kFunctionColor = 0x3754E7;
    static constexpr uint32_t kAssetColor = 0x289DF0;
    static constexpr uint32_t kGutterColor = 0x403730;
    static constexpr int kMinGutterWidth = 16;
    static constexpr int kTextMargin = 2;

    // Set-up, right after Create: the owner page (a PPageAsset, else none), the
    // gutter and margins and the completion triggers.
    void SetPage(SGuiPage* page) override;
    PPageAsset* GetOwnerPage() const { return m_page; }
    // The colouring from the interpreter's words and the project's asset names.
    void UpdateKeywords();

    // The whole text, checked unless empty.
    void SetCode(const char* text);
    // Marks the line that fails to parse, every line for a failure of no line.
    void CheckErrors();

    // Events and the text control's hooks.
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    void OnKey(int key, bool shift, bool ctrl) override;
    void OnCharTyped(int character) override;
    void OnSelectionChanged() override;

    // Opens the completion list of the parameter being typed after the trigger.
    void Complete(int character);
    // Gives the line the tabs of its block.
    void IndentLine(int line);

private:
    // F1: the help of the function or keyword under the caret.
    void ShowHelpAtCaret();
    // F4: the scenario box or asset the word under the caret names.
    void GoToNameAtCaret();

    PPageAsset* m_page = nullptr;
};
