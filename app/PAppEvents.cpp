#include "app/PApp.h"

#include <cerrno>

#include "app/PStartup.h"
#include "builder/PPageBuild.h"
#include "core/disk/PathTexts.h"
#include "core/text/SPath.h"
#include "editors/effect/PPageEffect.h"
#include "editors/help/PPageHelp.h"
#include "editors/object/PPageObject.h"
#include "editors/project/PPageProject.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenWindow.h"
#include "platform/WindowPosition.h"
#include "project/Preferences.h"
#include "project/ProjectPaths.h"

namespace {

// Colours of the frame's controls, 0x00BBGGRR.
constexpr uint32_t kSheetButtonColor = 0x543843;
constexpr uint32_t kSheetButtonDisabledColor = 0x505050;
constexpr uint32_t kSheetCaptionColor = 0x543843;
constexpr uint32_t kSheetCaptionTextColor = 0xE0E0E0;
constexpr uint32_t kBusyTitleColor = 0x543843;
constexpr uint32_t kStatusColor = 0x101010;
constexpr uint32_t kStatusTextColor = 0xC0C0C0;
constexpr uint32_t kSaveColor = 0x287242;
// The pages whose files are watched, in the order a focus gain refreshes them.
constexpr int kWatchedPages[] = {PPage::kProjectPage, PPage::kObjectPage, PPage::kScenePage,
                                 PPage::kPlayerPage};

// The line that tells the author a folder cannot be watched, with what to do.
SString FormatWatchFailure(const SString& path, int error) {
    SString text("Changes made outside the editor will not be seen: the folder ");
    text += path;
    text += " cannot be watched (";
    text += DescribeError(error);
    text += "); ";
    if (error == EMFILE)
        text += "raise fs.inotify.max_user_instances or close other programs watching files.";
    else if (error == ENOSPC)
        text += "raise fs.inotify.max_user_watches or close other programs watching files.";
    else
        text += "check that the folder can be read.";
    return text;
}

bool IsWatchedPage(int kind) {
    for (int watched : kWatchedPages)
        if (watched == kind) return true;
    return false;
}

void SetSheetButtonColors(SGuiBase* control) {
    auto* button = dynamic_cast<SGuiButton*>(control);
    if (!button) return;
    button->backgroundColor = kSheetButtonColor;
    button->hoverFill = button->pressedFill = button->checkedFill = kSheetButtonColor;
    button->disabledFill = kSheetButtonDisabledColor;
    button->roundBackdrop = SGuiBase::kNoColor;
}

void SetColors(SGuiBase* control, uint32_t background, uint32_t text) {
    if (!control) return;
    control->backgroundColor = background;
    if (text != SGuiBase::kNoColor) control->textColor = text;
}

// A first window, which no saved placement fits, moves and shrinks as far as it
// takes to lie inside the work area of its display. An offscreen display's fixed
// mode is no person's screen: there the window keeps its first size.
void FitInWorkArea(SGui& window) {
    if (!platform::IsDisplayVisible()) return;
    WINDOWRECT own;
    if (!window.handle || !platform::GetWindowRect(window.handle, own)) return;
    const REC2 fitted =
        FitSavedRect(own.x, own.y, int64_t(own.x) + own.width, int64_t(own.y) + own.height,
                     window.GetMonitorWorkArea(), window.GetMinTrackSize());
    if (fitted.x != own.x || fitted.y != own.y || fitted.w != own.width || fitted.h != own.height)
        platform::SetWindowPlacement(window.handle, {fitted.x, fitted.y, fitted.w, fitted.h});
}

} // namespace

int64_t PApp::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM*) {
    switch (code) {
    case kGuiLayoutLoaded:
        OnCreate(reinterpret_cast<PStartup*>(lParam));
        break;
    case kGuiLayoutReady:
        OnPostCreate(m_startup);
        break;
    case kGuiCloseRequest:
        return OnCloseRequest();
    case kGuiDestroying:
        if (!m_destroying) platform::PostQuitMessage(0);
        break;
    case kGuiFocus:
        if (wParam == 1) OnFocusGained();
        Invalidate();
        break;
    case kGuiKeyDown:
        if (!buildRunning) RunKey(int(wParam), GetKeyModifiers());
        break;
    case kGuiKeyUp:
        if (wParam == VK_MENU) Invalidate();
        break;
    case kGuiTimer:
        if (wParam == kClockTimer) StepClock(platform::GetMessageClock());
        break;
    case kGuiFilesDropped:
        OnFilesDropped(reinterpret_cast<const SStringArray*>(wParam));
        break;
    case kGuiTaskDone:
        OnTaskDone(wParam, lParam);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT PApp::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HANDOVER) {
        TakeWorkerTexts();
        TakeLibraries();
        m_buildQuestion.AnswerHeld([this](const char* text) { return AskYesNo(text); });
        return 0;
    }
    if (message == WM_BUILD_ENDED) {
        // The last lines of the log before the controls come back.
        TakeWorkerTexts();
        if (PPageBuild* page = GetPageBuild()) page->OnBuildEnded(uint32_t(wParam));
        return 0;
    }
    return SGui::WindowProc(message, wParam, lParam);
}

void PApp::OnCreate(PStartup* startup) {
    m_startup = startup;
    LoadStartupResources(/*headless=*/startup == nullptr);
    PStartup::Pump();
    BindFrame();
    BindCommands();
    BuildMenus();
    m_builder->CreateLiveLink();
    previewOff = true;
    assistedScripting = false;
    animationOn = false;
}

void PApp::BindFrame() {
    m_progressText = FindFrameControl(kProgressTextId);
    m_sheetCaption = FindFrameControl(kSheetCaptionId);
    m_status = FindFrameControl(kStatusId);
    SetSheetButtonColors(FindFrameControl(kSheetOkId));
    SetSheetButtonColors(FindFrameControl(kSheetCancelId));
    SetSheetButtonColors(FindFrameControl(PBusy::kCancelId));
    SetColors(FindFrameControl(kBusyTitleId), kBusyTitleColor, SGuiBase::kNoColor);
    SetColors(m_sheetCaption, kSheetCaptionColor, kSheetCaptionTextColor);
    SetColors(m_status, kStatusColor, kStatusTextColor);
    SetColors(FindFrameControl(kSaveId), kSaveColor, SGuiBase::kNoColor);
    // A long path keeps its file name in sight.
    if (auto* recent = dynamic_cast<SGuiList*>(FindFrameControl(kRecentListId)))
        if (SGuiListCol* paths = recent->GetCol(SGuiList::kRoot))
            paths->flags |= SGuiListCol::kFlagFitStart;
}

void PApp::OnPostCreate(PStartup* startup) {
    assistedScripting = !IsSwitchOn(GetSetting("expert", /*compressed=*/false));
    if (assistedScripting) {
        if (SGuiButton* visual = FindToolbarButton(kCommandAssisted))
            visual->SetChecked(true, /*notify=*/false);
        SwitchScriptViews(true);
        Relayout();
    }
    LoadRecentProjects();
    m_project->CloseProject();
    if (startup) {
        libraryWatcher.Stop();
        libraryWatcher.Watch(handle, kTaskLibraryChanged, 0, GetLibraryFolder().GetText(),
                             /*subtree=*/true);
        libraryWatcher.Start();
        librariesNeedReload = false;
        m_libraryLoader.SetCallback([this] { LoadLibraries(); });
        m_libraryLoader.Start();
    }
    // Placed first: the window takes the splash's place where it will stay, and a
    // refusal of the project shows it on the screen. The find panel's results belong
    // to a project, so it is closed before one opens or is refused.
    if (startup && !LoadPlacement(kPreferencesMaker, kPreferencesProduct, kPlacementName))
        FitInWorkArea(*this);
    ShowCell(kFindPanelCell, false);
    if (startup) startup->End(*this);
    const SString project = GetCommandLineArg(0);
    if (!project.IsEmpty())
        m_project->OpenProject(project.GetText(), /*addToRecent=*/startup != nullptr);
}

int64_t PApp::OnCloseRequest() {
    if (buildRunning || GetMainStackIndex() != kMainPages) return -1;
    if (m_project->IsProjectOpen()) {
        if (!OfferToSave()) return -1;
        m_project->CloseProject();
    }
    libraryWatcher.Stop();
    SavePlacement(kPreferencesMaker, kPreferencesProduct, kPlacementName);
    SetSetting("expert", SString::FromBool(!assistedScripting).GetText(), /*compressed=*/false);
    return 0;
}

bool PApp::OfferToSave() {
    if (!IsModified()) return true;
    const int answer = AskSaveProject();
    if (answer == PQuestion::kAnswerNo) return true;
    if (answer != PQuestion::kAnswerYes) return false;
    // A failed save stops the close: going on would lose the changes.
    return m_project->SaveProjectOrTell();
}

void PApp::OnFocusGained() {
    for (int kind : kWatchedPages) {
        PPage* page = GetPageOfKind(kind);
        if (!page || !page->changedOnDisk) continue;
        page->changedOnDisk = false;
        if (page->IsOpen()) page->RefreshFromDisk();
    }
}

void PApp::StepClock(uint32_t now) {
    uint32_t step = now - clockTick;
    if (step > kMaxClockStep) step = kMaxClockStep;
    clockTick = now;
    clockStep = step;
    clockTime += step;
    AnimateScene(step);
    if (PPageEffect* page = GetPageEffect(); page && currentPage == PPage::kEffectPage) {
        page->clockSeconds = float(clockTime) / float(kMillisecondsPerSecond);
        page->RenderPreview();
    }
    if (currentPage == PPage::kObjectPage)
        if (PPageObject* page = GetPageObject()) {
            page->UpdateEffectTime();
            Invalidate();
        }
}

void PApp::OnFilesDropped(const SStringArray* paths) {
    if (buildRunning || GetMainStackIndex() != kMainPages || !paths) return;
    const SString first = paths->GetString(0);
    SPath path;
    path.Set(first.GetText());
    const SString extension = path.GetExtension();
    if (extension.Compare("csv", /*caseSensitive=*/false) == 0) {
        if (IsCommandAvailable(kCommandImportCsv)) ImportTextsCsv(first.GetText());
        return;
    }
    if (extension.Compare("varnok", /*caseSensitive=*/false) != 0) return;
    if (m_project->IsProjectOpen()) {
        if (!OfferToSave()) return;
        m_project->CloseProject();
    }
    m_project->OpenProject(first.GetText(), /*addToRecent=*/true);
}

void PApp::OnTaskDone(WPARAM subCode, LPARAM parameter) {
    if (subCode == kTaskBusyEnded) {
        m_busy->OnEnd();
    } else if (subCode == kTaskGoToBox) {
        SelectPage(PPage::kScenarioPage);
        SelectScenarioBox(int(parameter));
        Invalidate();
    } else if (subCode == kTaskShowScript) {
        SelectPage(PPage::kProjectPage);
        if (PPageProject* page = GetPageProject()) page->ShowScriptTab();
        Invalidate();
    } else if (subCode == kTaskPageFilesChanged && IsWatchedPage(int(parameter))) {
        if (PPage* page = GetPageOfKind(int(parameter))) page->changedOnDisk = true;
    } else if (subCode == PPageHelp::kTaskTutorialSteps) {
        if (PPageHelp* help = GetPageHelp()) help->TakeTutorialSteps();
    } else if (subCode == kTaskLibraryChanged) {
        librariesNeedReload = true;
    } else if (subCode == kTaskWatchFailed) {
        ShowWatchFailure();
    } else if (subCode == PPage::kTaskShowThumbnail) {
        PPage* page = GetPageOfKind(int(parameter));
        if (page && page->IsAssetPage()) {
            static_cast<PPageAsset*>(page)->ShowSelectedThumbnail();
            Invalidate();
        }
    }
}

void PApp::ShowWatchFailure() {
    SString path;
    int error = 0;
    bool failed = libraryWatcher.TakeFailure(path, error);
    for (const std::unique_ptr<PPage>& page : m_pages) {
        SString otherPath;
        int otherError = 0;
        if (page && page->observer.TakeFailure(otherPath, otherError) && !failed) {
            failed = true;
            path = otherPath;
            error = otherError;
        }
    }
    if (failed) SetStatusText(FormatWatchFailure(path, error).GetText());
}
