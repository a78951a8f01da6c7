#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "app/PApp.h"
#include "core/disk/SDisk.h"
#include "editors/dialog/PPageDialog.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/text/SGuiText.h"
#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/Threads.h"
#include "shell/EditorIcons.h"
#include "shell/PSheet.h"

namespace {

constexpr const char* kSaveQuestion = "Do you want to save your project?";
constexpr const char* kAfterBuildQuestion =
    "This project runs a command after each release build:\r\n\r\n";
// The input box's caret position meaning the end of the text.
constexpr int kCaretAtEnd = -1;
// How a build log's error lines begin.
constexpr const char* kErrorLead = "ERROR";

// A text for standard error: UTF-8 on one line.
void PrintLine(const char* text, const char* suffix) {
    SString line(text);
    line.ToUtf8();
    line.Replace("\r\n", " ", /*wholeWord=*/false);
    line.ReplaceChar('\n', ' ');
    std::fprintf(stderr, "%s%s\n", line.GetText(), suffix);
}

// The question is drawn in the main window, under every other window the
// program shows (a find or replace box): those hide while it is asked, the
// keyboard with the main window, and come back after with the keyboard where it was.
// A box running over the main window (the rename box) leaves it disabled: it takes
// the question's keys and clicks all the same.
class WindowsOverQuestion {
public:
    explicit WindowsOverQuestion(SGui& main)
        : m_main(main), m_focus(platform::GetFocus()), m_disabled(main.disabled) {
        AppState->windowMap.ForEach([this](HWND, SGui* window) {
            if (window != &m_main && window->shown) m_hidden.push_back(window);
        });
        for (SGui* window : m_hidden)
            window->Show(false);
        if (HadKeyboard()) platform::SetFocus(m_main.handle);
        if (m_disabled) m_main.SetDisabled(false);
    }
    ~WindowsOverQuestion() {
        if (m_disabled) m_main.SetDisabled(true);
        // A window that went during the question is not touched.
        for (SGui* window : m_hidden)
            if (AppState->windowMap.FindWindow(window)) window->Show(true);
        if (HadKeyboard() && AppState->windowMap.Find(m_focus)) platform::SetFocus(m_focus);
    }
    WindowsOverQuestion(const WindowsOverQuestion&) = delete;
    WindowsOverQuestion& operator=(const WindowsOverQuestion&) = delete;

private:
    // One of the hidden windows had the keyboard.
    bool HadKeyboard() const { return m_focus && m_focus != m_main.handle; }

    SGui& m_main;
    const HWND m_focus;
    const bool m_disabled;
    std::vector<SGui*> m_hidden;
};

} // namespace

// Messages and questions.

bool PApp::ShowInputBox(const char* caption, SString& text, int selectFrom, uint32_t style) {
    if (!CanAsk()) return false;
    const SString initial = text;
    const bool select = selectFrom >= 0;
    return ::ShowInputBox(text, this, caption, initial.GetText(), select,
                          select ? selectFrom : kCaretAtEnd, style);
}

bool PApp::ShowListBox(const char* title, const SStringArray& entries, SString& chosen) {
    if (!CanAsk()) return false;
    SString out;
    if (!::ShowListBox(out, this, title, &entries, chosen.GetText())) return false;
    chosen = out;
    return true;
}

int PApp::ShowGuiBox(int kind, const char* caption, const char* text) {
    if (!CanAsk()) {
        PrintLine(text ? text : "", " (answered Cancel)");
        return SGuiBox::kResultCancel;
    }
    SGuiBox box;
    if (!box.Setup(kind, caption, this)) return SGuiBox::kResultCancel;
    box.SetValue(text, 0);
    return static_cast<int>(box.DoModal(0, nullptr, nullptr, /*disableAll=*/true));
}

void PApp::ShowMessage(const char* text) {
    RunMessage(text, kRowOk);
}

bool PApp::AskYesNo(const char* text) {
    return RunMessage(text, kRowYesNo) == PQuestion::kAnswerYes;
}

int PApp::AskSaveProject() {
    return int(RunMessage(kSaveQuestion, kRowYesNoCancel));
}

bool PApp::ConfirmDelete(const char* what, const char* extra) {
    SString text("Are you sure to delete ");
    text += what;
    text += "?";
    if (extra) text += extra;
    return AskYesNo(text.GetText());
}

bool PApp::IsMessageShown() const {
    return !buildRunning && GetMainStackIndex() == kMainMessage;
}

int64_t PApp::RunMessage(const char* text, int row) {
    SGuiCell* mainStack = GetMainStack();
    SGuiCell* rows = FindCell(kMessageStackCell);
    if (!CanAsk() || !mainStack || !rows) {
        // Nobody could answer: the text goes to standard error, the question is denied.
        const bool asks = row != kRowOk;
        PrintLine(text ? text : "", asks ? " (answered No)" : "");
        return row == kRowYesNoCancel ? PQuestion::kAnswerCancel
               : asks                 ? PQuestion::kAnswerNo
                                      : PQuestion::kAnswerOk;
    }
    // A question at start-up comes before the window shows; it must be seen.
    if (!shown) Show(true);
    const int remembered = mainStack->currentPage;
    const bool wasClosable = closable;
    mainStack->SetPage(kMainMessage);
    rows->SetPage(row);
    closable = false;
    if (m_question->text) m_question->text->SetText(text ? text : "");
    Relayout();
    int64_t answer = 0;
    {
        const WindowsOverQuestion uncovered(*this);
        answer = PumpMessagesUntilUser();
    }
    // The answer gave the close button back; a sheet that holds it keeps it.
    closable = wasClosable;
    mainStack->SetPage(remembered);
    Relayout();
    return answer;
}

// Stacks and sheets.

int PApp::GetMainStackIndex() const {
    const SGuiCell* mainStack = GetMainStack();
    return mainStack ? mainStack->currentPage : kMainPages;
}

void PApp::SetMainStackIndex(int index) {
    if (SGuiCell* mainStack = GetMainStack()) mainStack->SetPage(index);
}

void PApp::Relayout() {
    LayoutCells(nullptr, /*recompute=*/true);
    Invalidate();
}

void PApp::ShowSheet(int sheet, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (sheet < 0) sheet = 0;
    PSheet* shown = GetSheet(sheet);
    // A sheet the program lacks would leave an empty page with no way back.
    if (!shown) return;
    SetMainStackIndex(kMainSheet);
    if (SGuiCell* sheets = FindCell(kSheetStackCell)) sheets->SetPage(sheet);
    if (m_sheetCaption) m_sheetCaption->SetText(shown->GetTitle().GetText());
    shown->OnShow(wParam, lParam, x);
    LayoutCells(nullptr, /*recompute=*/true);
    shown->AfterShow();
    Invalidate();
}

void PApp::ShowSheetView() {
    SetMainStackIndex(kMainSheet);
    Relayout();
}

bool PApp::OkSheet(bool fromKeyboard) {
    SGuiBase* ok = FindFrameControl(kSheetOkId);
    SGuiCell* sheets = FindCell(kSheetStackCell);
    if (GetMainStackIndex() != kMainSheet || !ok || !ok->enabled || !sheets) return false;
    PSheet* sheet = GetSheet(sheets->currentPage);
    if (!sheet || (fromKeyboard && !sheet->HasOkButton())) return false;
    if (!sheet->OnOk(kSheetOkId)) return false;
    sheet->OnClose();
    sheet->OnClosed();
    CloseSheet();
    return true;
}

bool PApp::CancelSheet() {
    SGuiBase* cancel = FindFrameControl(kSheetCancelId);
    SGuiCell* sheets = FindCell(kSheetStackCell);
    if (GetMainStackIndex() != kMainSheet || !cancel || !cancel->enabled || !sheets) return false;
    PSheet* sheet = GetSheet(sheets->currentPage);
    if (!sheet || !sheet->OnCancel(kSheetCancelId)) return false;
    sheet->OnClose();
    sheet->OnClosed();
    CloseSheet();
    return true;
}

void PApp::CloseSheet() {
    SetMainStackIndex(kMainPages);
    Relayout();
}

// Texts from workers.

void PApp::SetProgressText(const char* text) {
    {
        CRITICAL_LOCK::Guard guard(applicationLock);
        m_pendingProgress = text;
        m_progressPending = true;
    }
    if (handle) platform::PostMessageOnce(handle, WM_HANDOVER, 0, 0);
}

void PApp::SetStatusText(const char* text) {
    {
        CRITICAL_LOCK::Guard guard(applicationLock);
        m_pendingStatus = text;
        m_statusPending = true;
    }
    if (handle) platform::PostMessageOnce(handle, WM_HANDOVER, 0, 0);
}

void PApp::ClearStatusText() {
    {
        CRITICAL_LOCK::Guard guard(applicationLock);
        m_statusPending = false;
    }
    if (m_status) m_status->SetText("");
    Invalidate();
}

void PApp::Log(const char* text) {
    {
        CRITICAL_LOCK::Guard guard(applicationLock);
        // The headless build's log is the program's output; its errors go to standard
        // error too, for a log that keeps that alone.
        if (m_headless) {
            const SString line = SString(text).GetUtf8();
            std::printf("%s\n", line.GetText());
            if (text && std::strncmp(text, kErrorLead, std::strlen(kErrorLead)) == 0)
                std::fprintf(stderr, "%s\n", line.GetText());
        }
        if (!m_logView) return;
        m_pendingLines.emplace_back(text);
        m_pendingView = m_logView;
    }
    if (handle) platform::PostMessageOnce(handle, WM_HANDOVER, 0, 0);
}

bool PApp::MakePageThumbnail(const char* name, const char* folder) {
    if (!name || !folder) return false;
    // The pages render on the main thread alone: a worker removes the old picture,
    // so that it is made again on demand.
    if (threadId != 0 && GetCurrentThreadId() != threadId)
        DeleteFileForce((SString(folder) + name + ".png").GetText());
    return false;
}

void PApp::UpdateSpeakerThumbnail(const char* name) {
    if (!name) return;
    {
        CRITICAL_LOCK::Guard guard(applicationLock);
        m_pendingThumbnails.emplace_back(name);
    }
    if (handle) platform::PostMessageOnce(handle, WM_HANDOVER, 0, 0);
}

void PApp::SetLogView(SGuiText* view) {
    CRITICAL_LOCK::Guard guard(applicationLock);
    m_logView = view;
    if (m_headless) std::fflush(stdout);
}

void PApp::TakeWorkerTexts() {
    SString progress, status;
    bool hasProgress = false, hasStatus = false, hasModified = false;
    std::vector<SString> lines;
    std::vector<SString> thumbnails;
    SGuiText* view = nullptr;
    {
        CRITICAL_LOCK::Guard guard(applicationLock);
        thumbnails.swap(m_pendingThumbnails);
        std::swap(hasProgress, m_progressPending);
        std::swap(hasStatus, m_statusPending);
        std::swap(hasModified, m_modifiedPending);
        if (hasProgress) progress = m_pendingProgress;
        if (hasStatus) status = m_pendingStatus;
        lines.swap(m_pendingLines);
        view = m_pendingView;
    }
    if (hasModified) ShowModified(IsModified());
    for (const SString& name : thumbnails) {
        RefreshAssetThumbnail(name.GetText());
        if (PPageDialog* page = GetPageDialog()) page->UpdateSpeakerThumbnail(name.GetText());
    }
    if (hasProgress && m_progressText) m_progressText->SetText(progress.GetText());
    if (hasStatus && m_status) m_status->SetText(status.GetText());
    if (view) view->AppendLines(lines);
    Invalidate();
}

// Title and toolbar.

SGuiBase* PApp::FindFrameControl(uint32_t controlId) const {
    SGuiBase* control = nullptr;
    controlsById.Find(ID(controlId), control);
    return control;
}

void PApp::AddToolbarButton(uint32_t controlId, uint32_t command, int iconId, bool enabled) {
    auto* button = dynamic_cast<SGuiButton*>(FindFrameControl(controlId));
    if (!button) return;
    button->value = int32_t(command);
    button->SetSurface(GetEditorIcon(iconId));
    button->Enable(enabled);
    m_toolbar.Add(command, button);
}

SGuiButton* PApp::FindToolbarButton(uint32_t command) const {
    SGuiButton* button = nullptr;
    m_toolbar.Find(command, button);
    return button;
}

void PApp::SetFunctionHint(const char* name) {
    if (!m_status) return;
    SString shown;
    m_status->GetText(shown);
    const SString hint = name && *name ? GetHelpText(name) : SString();
    if (hint.Equals(shown.GetText())) return;
    m_status->SetText(hint.GetText());
    Invalidate();
}

// The build.

void PApp::SetBuilding(bool building) {
    buildRunning = building;
    for (uint32_t id : {kMenuBarId, kSearchInputId})
        if (SGuiBase* control = FindFrameControl(id)) control->Enable(!building);
    m_toolbar.Begin();
    while (m_toolbar.Next()) {
        SGuiButton* button = *m_toolbar.GetValue();
        if (!button) continue;
        button->Enable(
            !building &&
            (button->id == kSaveId ? IsModified() : IsCommandAvailable(uint32_t(button->value))));
    }
    EnableTabs(!building);
    Invalidate();
}

bool PApp::IsRuntimeCurrent(int runtime) {
    switch (runtime) {
    case kWindowsRuntime:
        return windowsRuntimeCurrent;
    case kAndroidRuntime:
        return androidRuntimeCurrent;
    case kWebRuntime:
        return webRuntimeCurrent;
    default:
        return false;
    }
}

void PApp::SolidifyPngFiles() {
    m_pipeline->ConvertPngFiles(SStringArray());
}

bool PApp::ConfirmAfterBuildCommand(const char* command) {
    if (!CanAsk()) return false;
    const SString text = SString(kAfterBuildQuestion) + (command ? command : "") +
                         "\r\n\r\nRun it now and after the later release builds of this project?";
    return m_buildQuestion.Ask(
        text.GetText(), [this] { platform::PostMessageOnce(handle, WM_HANDOVER, 0, 0); },
        [this] { return m_builder->IsBuildAborted(); });
}

void PApp::ShowFailedBox(int boxId) {
    if (handle) platform::PostMessage(handle, WM_TASK_DONE, kTaskGoToBox, LPARAM(boxId));
}
