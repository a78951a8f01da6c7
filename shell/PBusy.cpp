/*
 * Runs one long task at a time on a worker thread while the page shows a caption. OnShow stores
 * the inputs in members and starts the worker; RunTaskThread calls Run for the body and then posts
 * a message to the main window, and OnEnd does the closing work for the same task. Cancel replaces
 * OnEnd: it stops the worker and closes the sheet without the task's result. The members pass
 * between the threads without a lock, so the order of waiting, clearing and starting matters.
 */
#include "shell/PBusy.h"

#include "core/text/SStringArray.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "platform/MessageLoop.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "shell/AI_REQUEST.h"
#include "shell/PPage.h"
#include "shell/PShell.h"

namespace {

// Captions by task; tasks 1 and 2, and 3 and 4, share theirs.
constexpr const char* kCaptions[PBusy::kTaskCount] = {
    "FIXING THE PROJECT\x85", "UPDATING THE OBJECT\x85", "UPDATING THE OBJECT\x85",
    "EXPORTING LIBRARY\x85",  "EXPORTING LIBRARY\x85",   "TALKING TO AI\x85",
    "LOADING LIBRARIES\x85",  "LOADING CATALOG\x85",     "DOWLOADING LIBRARY\x85",
};
constexpr const char* kPleaseWait = "Please wait\x85";
constexpr const char* kBundleFailed = "Cannot export the bundle";
constexpr const char* kLibraryFailed = "Cannot export the library";
constexpr int kStoreSheet = 10;
constexpr int kAskAttempts = 2;
// XPARAM words of the object update with a view, and of the zip export.
constexpr int kWordObject = 0;
constexpr int kWordAnimation = 1;
constexpr int kWordDirection = 2;
constexpr int kWordZip = 0;
constexpr intptr_t kZipOn = 1;

// Turns a pointer carried in a message word into text, with null read as empty.
const char* TextOf(uintptr_t value) {
    const char* text = reinterpret_cast<const char*>(value);
    return text ? text : "";
}

} // namespace

// The three values travel in pointer-sized slots, the direction as an integer cast to a pointer.
// The block is a local, so it is valid only until RunBusyTask returns; OnShow copies what it needs
// from it.
void PBusy::RunObjectUpdate(PShell& app, const char* object, const char* animation, int direction) {
    XPARAM words;
    words.item[kWordObject] = const_cast<char*>(object);
    words.item[kWordAnimation] = const_cast<char*>(animation);
    words.item[kWordDirection] = reinterpret_cast<void*>(intptr_t(direction));
    app.RunBusyTask(kTaskUpdateObjectView, 0, 0, &words);
}

PBusy::~PBusy() {
    // The worker reads the members below; it ends before they go.
    m_worker.RequestStop();
    m_worker.Wait();
}

// A control that is not found leaves its pointer null, which OnShow checks before each use.
void PBusy::Init() {
    if (!HasApp()) return;
    const SGui& window = GetApp().GetMainWindow();
    window.controlsById.Find(ID(kTitleId), m_title);
    window.controlsById.Find(ID(kMessageId), m_message);
}

int64_t PBusy::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (sender && sender->id == kCancelId && code == SGuiButton::kNotifyClicked) Cancel();
    return 0;
}

// Leaves m_task alone: OnShow sets it after this call, while OnEnd and Cancel make it idle before
// it.
void PBusy::ClearInputs() {
    m_targetPath = SString();
    m_bundle.Clear();
    m_exportNames.DeleteAll();
    m_zip = m_exportOk = m_updateResult = false;
    m_fixFlags = 0;
    m_assetNames.DeleteAll();
    m_objectName = m_animationName = SString();
    m_direction = 0;
    m_request = nullptr;
    m_nextSheet = 0;
    m_libraryId = m_libraryName = SString();
}

void PBusy::OnShow(int task, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    // A previous body ends before its inputs are replaced.
    m_worker.Wait();
    // Also resets the result flags, so an export whose body never sets m_exportOk counts as
    // failed.
    ClearInputs();
    if (m_message) m_message->SetText("");
    m_task = task;
    switch (task) {
    case kTaskFixProject:
        m_fixFlags = int(wParam);
        // The list is copied, because the worker reads it after OnShow has returned and the
        // caller's list may be gone.
        if (const auto* names = reinterpret_cast<const SStringArray*>(lParam))
            m_assetNames = *names;
        break;
    case kTaskUpdateObject:
        m_objectName = TextOf(uintptr_t(lParam));
        break;
    case kTaskUpdateObjectView:
        if (x) {
            m_objectName = TextOf(uintptr_t(x->item[kWordObject]));
            m_animationName = TextOf(uintptr_t(x->item[kWordAnimation]));
            m_direction = int(reinterpret_cast<intptr_t>(x->item[kWordDirection]));
        }
        // The object page stays locked while its object is rebuilt; both OnEnd and Cancel unlock
        // it, so a new way out of this task must do so too.
        if (HasApp())
            if (PPage* page = GetApp().GetPageOfKind(PPage::kObjectPage)) page->Lock();
        break;
    case kTaskExportBundle:
        m_targetPath = TextOf(uintptr_t(wParam));
        if (const auto* bundle = reinterpret_cast<const SJsonObj*>(lParam))
            m_bundle.CopyFrom(*bundle);
        break;
    case kTaskExportZip:
        m_targetPath = TextOf(uintptr_t(wParam));
        if (const auto* names = reinterpret_cast<const SStringArray*>(lParam))
            m_exportNames = *names;
        m_zip = x && reinterpret_cast<intptr_t>(x->item[kWordZip]) == kZipOn;
        break;
    case kTaskTalkToAi:
        // Only the pointer is kept. The request must outlive the body, which adds the answers to
        // it, and the completion that OnEnd calls.
        m_request = reinterpret_cast<AI_REQUEST*>(lParam);
        break;
    case kTaskLoadLibraries:
        m_nextSheet = int(wParam);
        break;
    case kTaskDownloadLibrary:
        m_libraryId = TextOf(uintptr_t(wParam));
        m_libraryName = TextOf(uintptr_t(lParam));
        break;
    default:
        break;
    }
    // The range test guards the caption table; an unknown task gets an empty title, and its body
    // does nothing.
    if (m_title) m_title->SetText(task >= 0 && task < kTaskCount ? kCaptions[task] : "");
    if (m_message && task >= kTaskLoadLibraries && task < kTaskCount)
        m_message->SetText(kPleaseWait);
    m_worker.SetCallback([this] { RunTaskThread(); });
    // Started last, since the body reads the task and its inputs as soon as it runs.
    m_worker.Start();
}

void PBusy::RunTaskThread() {
    Run();
    // A stopped task posts nothing, so its end is not asked for.
    if (m_worker.IsStopRequested() || !HasApp()) return;
    // Posted rather than sent: the worker can finish without the main thread, which may itself be
    // waiting for the worker.
    if (HWND window = GetApp().GetMainWindow().handle)
        platform::PostMessage(window, WM_TASK_DONE, WPARAM(kTaskDoneSubCode), 0);
}

void PBusy::Run() {
    if (!HasApp()) return;
    PShell& app = GetApp();
    switch (m_task) {
    case kTaskFixProject:
        app.GetProject().FixProject(m_fixFlags,
                                    m_assetNames.GetCount() > 0 ? &m_assetNames : nullptr);
        break;
    case kTaskUpdateObject:
    case kTaskUpdateObjectView:
        // The checks run left to right, so the update is tried only for a name of the object kind
        // that the project also contains.
        m_updateResult = GetAssetKindOfName(m_objectName.GetText()) == kAssetObject &&
                         app.GetProject().FindAsset(m_objectName.GetText()) &&
                         app.UpdateObject(m_objectName.GetText());
        break;
    case kTaskExportBundle:
        m_exportOk = app.ExportLibrary(m_targetPath.GetText(), m_bundle);
        break;
    case kTaskExportZip:
        m_exportOk = app.ExportLibraryZip(m_targetPath.GetText(), m_exportNames, m_zip);
        break;
    case kTaskTalkToAi:
        // The asking is handed in as a callable, so TalkToAi itself does not depend on how the
        // shell reaches the plug-in.
        if (m_request)
            TalkToAi(*m_request, [&app](const char* instruction, const char* text, SString& reply) {
                return app.AskAi(instruction, text, reply);
            });
        break;
    case kTaskLoadLibraries:
        app.LoadLibraries();
        break;
    case kTaskLoadCatalog:
        app.LoadCatalog();
        break;
    case kTaskDownloadLibrary:
        app.DownloadLibrary(m_libraryId.GetText(), m_libraryName.GetText());
        break;
    default:
        break;
    }
}

void PBusy::TalkToAi(AI_REQUEST& request, const ASK& ask) {
    const int count = request.texts.GetCount();
    SString reply;
    // Without texts the instruction is asked once with an empty text and no second attempt; on
    // failure no answer is added.
    if (count == 0) {
        if (HasApp()) GetApp().SetProgressText(kPleaseWait);
        if (ask(request.instruction.GetText(), "", reply)) request.answers.Add(reply.GetText());
        return;
    }
    // The stop request is looked at between texts only, so a question under way, with its second
    // attempt, is finished first.
    for (int i = 0; i < count && !IsStopRequested(); i++) {
        const SString& text = request.texts.GetAt(i);
        SString progress;
        progress.Format("%d / %d\n\n", i + 1, count);
        if (!text.IsEmpty()) progress += text + "\n\n";
        progress += kPleaseWait;
        if (HasApp()) GetApp().SetProgressText(progress.GetText());
        bool answered = false;
        for (int attempt = 0; attempt < kAskAttempts && !answered; attempt++)
            answered = ask(request.instruction.GetText(), text.GetText(), reply);
        // Two failures in a row end the whole run; the remaining texts are not asked.
        if (!answered) break;
        request.answers.Add(reply.GetText());
    }
    // Keeps answer i beside text i for the completion. With four texts and an empty answer list at
    // the start, a double failure on the third leaves two answers, and two empty ones are added.
    while (request.answers.GetCount() < count)
        request.answers.Add("");
}

void PBusy::OnEnd() {
    // The local copy selects the end below, as the member is already idle by then.
    const int task = m_task;
    m_task = kIdle;
    // The message is posted from inside the worker's callable, so the thread may still be
    // returning when this runs.
    m_worker.Wait();
    if (!HasApp()) return;
    PShell& app = GetApp();
    switch (task) {
    case kTaskFixProject:
        app.RefreshAssetPreviews();
        // Needs the stored fix flags, which is why the inputs are cleared only after the switch.
        app.GetProject().FinishFixProject(m_fixFlags);
        app.CloseSheet();
        break;
    case kTaskUpdateObject:
        app.RefreshAssetList(kAssetObject, /*refreshKeywords=*/true);
        app.CloseAssetEditors(/*discard=*/false);
        app.SaveProject();
        app.CloseSheet();
        break;
    case kTaskUpdateObjectView:
        app.OnObjectUpdated(m_objectName.GetText(), m_animationName.GetText(), m_direction);
        app.SetModified(true);
        if (PPage* page = app.GetPageOfKind(PPage::kObjectPage)) page->Unlock();
        app.RefreshAssetThumbnail(m_objectName.GetText());
        app.CloseSheet();
        break;
    case kTaskExportBundle:
        EndExport(kBundleFailed, /*backToSheet=*/true);
        break;
    case kTaskExportZip:
        EndExport(kLibraryFailed, /*backToSheet=*/false);
        break;
    case kTaskTalkToAi:
        // The completion runs before the sheet closes and while m_request is still set.
        if (m_request && m_request->completion) m_request->completion();
        app.CloseSheet();
        break;
    case kTaskLoadLibraries:
        EndOnSheet(m_nextSheet);
        break;
    case kTaskLoadCatalog:
    case kTaskDownloadLibrary:
        // Both catalog tasks end alike: the shell takes the catalog over first, then the store
        // sheet is shown.
        app.TakeCatalog();
        EndOnSheet(kStoreSheet);
        break;
    default:
        break;
    }
    // The repair reads the flags and names while it runs only; nothing stays behind.
    ClearInputs();
}

void PBusy::Cancel() {
    const int task = m_task;
    m_task = kIdle;
    m_worker.RequestStop();
    m_worker.Wait();
    // Cleared only after the wait, because a body that is still running reads these members.
    ClearInputs();
    if (!HasApp()) return;
    PShell& app = GetApp();
    // OnEnd, which otherwise unlocks the object page, does not do its work for a cancelled task,
    // so the lock taken in OnShow is undone here.
    if (task == kTaskUpdateObjectView)
        if (PPage* page = app.GetPageOfKind(PPage::kObjectPage)) page->Unlock();
    app.CloseSheet();
}

void PBusy::EndOnSheet(int sheet) {
    PShell& app = GetApp();
    if (app.GetSheet(sheet))
        app.ShowSheet(sheet, 0, 0, nullptr);
    else
        app.CloseSheet();
}

// Shared end of both exports. The bundle export returns to the sheet view; the zip export closes
// the sheet and, on success, first lets the shell finish the library export.
void PBusy::EndExport(const char* failure, bool backToSheet) {
    PShell& app = GetApp();
    if (m_exportOk) {
        if (!backToSheet) app.FinishLibraryExport();
        // The folder is opened only if the target path exists on disk.
        if (m_disk.Exists(m_targetPath.GetText())) m_disk.OpenFolder(m_targetPath.GetText());
    } else {
        app.ShowMessage(failure);
    }
    // Reached after success and failure alike, so the busy page does not stay up after a failed
    // export.
    if (backToSheet)
        app.ShowSheetView();
    else
        app.CloseSheet();
}
