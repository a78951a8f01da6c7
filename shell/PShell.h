#pragma once
#include <cstdint>

#include "gui/Forward.h"
#include "platform/Messages.h"
#include "project/Forward.h"
#include "shell/Forward.h"

// The application as its pages and sheets see it: the open project, the main
// window, its messages and questions, sheets, texts of workers, log, title and
// modified state, and the pages by kind. The one application object of the
// process implements it; GetApp reaches it.
class PShell {
public:
    // The sheet frame's OK and Cancel buttons.
    static constexpr uint32_t kSheetOkId = 547;
    static constexpr uint32_t kSheetCancelId = 548;

    // The object becomes the one GetApp answers while it lives, unless another
    // already is.
    PShell();
    virtual ~PShell();
    PShell(const PShell&) = delete;
    PShell& operator=(const PShell&) = delete;

    // The project and the main window.
    virtual PProjectModel& GetProject() = 0;
    virtual SGui& GetMainWindow() = 0;

    // Messages and questions; each waits for its answer.
    virtual void ShowMessage(const char* text) = 0;
    virtual bool AskYesNo(const char* text) = 0;
    // "Do you want to save your project?": 1 Yes, 2 No, -1 Cancel.
    virtual int AskSaveProject() = 0;
    // Asks to save a modified project and saves on Yes; false on Cancel or a failed save.
    virtual bool OfferToSave() = 0;
    // "Are you sure to delete <what>?" and the extra text, when given.
    virtual bool ConfirmDelete(const char* what, const char* extra) = 0;
    virtual bool IsMessageShown() const = 0;

    // Side sheets with their OK and Cancel bar.
    virtual void ShowSheet(int sheet, WPARAM wParam, LPARAM lParam, XPARAM* x) = 0;
    virtual bool OkSheet(bool fromKeyboard) = 0;
    virtual bool CancelSheet() = 0;
    virtual void CloseSheet() = 0;
    virtual PSheet* GetSheet(int sheet) const = 0;

    // Pages: the page of a kind, when there is one; opening an asset on its page.
    virtual PPage* GetPageOfKind(int kind) const = 0;
    virtual void OpenAsset(const char* name) = 0;

    // From any thread: the busy page's progress line, the status line, a line of
    // the running build's log. The build sets its console for its duration.
    virtual void SetProgressText(const char* text) = 0;
    virtual void SetStatusText(const char* text) = 0;
    virtual void Log(const char* text) = 0;
    virtual void SetLogView(SGuiText* view) = 0;

    // The title and the modified state.
    virtual void UpdateTitle() = 0;
    virtual void SetModified(bool flag) = 0;
    virtual bool IsModified() const = 0;
};

// Whether an application object lives, and that object.
bool HasApp();
PShell& GetApp();
