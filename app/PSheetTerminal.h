#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "shell/PSheet.h"

class PApp;
class SGuiText;

// The terminal: batch commands on the project's assets, typed into an input
// box and answered in a console that keeps everything for the whole run.
class PSheetTerminal : public PSheet {
public:
    static constexpr uint32_t kConsoleId = 65;
    static constexpr uint32_t kInputId = 67;
    static constexpr uint32_t kConsoleBackground = 0x141414;
    static constexpr uint32_t kCommandColor = 0x3754E7;

    explicit PSheetTerminal(PApp& app);

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SString GetTitle() override { return "TERMINAL"; }
    void OnShow(WPARAM, LPARAM, XPARAM*) override;
    bool OnCancel(uint32_t) override { return false; }

    // The banner and the syntax lines, while the console is empty.
    void ShowBanner();
    // A line feed and the text at the console's end.
    void Print(const SString& text);
    // Runs the lines of the text, one command each, and saves the project.
    void RunCommands(const SString& text);

    // The handlers, in the order of the command names; false stops the run.
    bool CopyFrame(const SStringArray& params);
    bool SetTitle(const SStringArray& params);
    bool UpdateObjects(const SStringArray& params);
    bool DeleteAssets(const SStringArray& params);
    bool DuplicateAsset(const SStringArray& params);
    bool NewAssets(const SStringArray& params);
    bool RenameAssets(const SStringArray& params);

    SGuiText* console = nullptr;
    SGuiText* input = nullptr;
    SStringArray commands;

private:
    SString GetTerminalLines() const;
    // The object of that name, or null when it is none.
    class SJsonObj* FindObject(const SString& name) const;

    PApp& m_app;
};
