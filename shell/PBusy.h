#pragma once
#include <cstdint>
#include <functional>

#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "core/threads/SThread.h"
#include "gui/core/SGuiPage.h"
#include "shell/Forward.h"

// The busy page (the main stack's page 2): one long task at a time on a worker,
// its caption and a progress text above. The body runs on the worker; when it
// returns, the worker posts the task-done message and the task's end runs on the
// main thread. The page going while a body runs asks the body to stop, waits for
// it, and runs no end.
class PBusy : public SGuiPage {
public:
    // Tasks.
    static constexpr int kIdle = -1;
    static constexpr int kTaskFixProject = 0;
    static constexpr int kTaskUpdateObject = 1;
    static constexpr int kTaskUpdateObjectView = 2;
    static constexpr int kTaskExportBundle = 3;
    static constexpr int kTaskExportZip = 4;
    static constexpr int kTaskTalkToAi = 5;
    static constexpr int kTaskLoadLibraries = 6;
    static constexpr int kTaskLoadCatalog = 7;
    static constexpr int kTaskDownloadLibrary = 8;
    static constexpr int kTaskCount = 9;
    // Controls: the caption, the progress text and the Cancel button.
    static constexpr uint32_t kTitleId = 550;
    static constexpr uint32_t kMessageId = 551;
    static constexpr uint32_t kCancelId = 552;
    // The sub-code of the task-done message that ends a task.
    static constexpr int kTaskDoneSubCode = 1;

    // A question to the text-AI: true with the reply.
    using ASK = std::function<bool(const char* instruction, const char* text, SString& reply)>;

    PBusy() = default;
    // Starts task 2 on the application for the object, its animation and direction.
    static void RunObjectUpdate(PShell& app, const char* object, const char* animation,
                                int direction);
    // Asks a running body to stop and waits for it; no end runs.
    ~PBusy() override;

    void Init() override;
    // The Cancel button: Cancel.
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    // Takes the task and its inputs (as the starter gives them), shows the caption
    // and starts the worker. The inputs of each task:
    //   0 fix flags (w), the asset names to fix (l: const SStringArray*, may be null);
    //   1 the object's name (l: const char*);
    //   2 x: the object's name, the animation's name (const char*), the direction;
    //   3 the target folder (w: const char*), the exporter's bundle (l: const SJsonObj*,
    //     copied);
    //   4 the target folder (w), the item names (l: const SStringArray*, copied),
    //     a zip when x's first word is 1;
    //   5 the request (l: AI_REQUEST*, not owned);
    //   6 the side sheet to show afterwards (w);
    //   8 the library's id (w) and name (l), both const char*.
    void OnShow(int task, WPARAM wParam, LPARAM lParam, XPARAM* x);
    // The end of the stored task, on the main thread; the task is idle afterwards.
    void OnEnd();
    // The way back, on the main thread: a running body is asked to stop and waited
    // for, no end runs, and the pages show.
    void Cancel();
    // The body of the stored task, on the worker.
    void Run();

    // The instruction with each text (once alone without texts), each text asked
    // at most twice; stops at a text that failed twice or at a stop request, and
    // pads the answers with empty ones to one per text.
    void TalkToAi(AI_REQUEST& request, const ASK& ask);

    int GetTask() const { return m_task; }
    // Asked of the bodies between their items.
    bool IsStopRequested() const { return m_worker.IsStopRequested(); }
    // The running repair's flags and assets (none: the whole project).
    int GetFixFlags() const { return m_fixFlags; }
    const SStringArray& GetAssetNames() const { return m_assetNames; }

private:
    // The worker's callable: the body, then the task-done message.
    void RunTaskThread();
    // Forgets the task and the inputs it was given.
    void ClearInputs();
    void EndExport(const char* failure, bool backToSheet);
    // Ends on the side sheet, or on the pages while the program has no such sheet.
    static void EndOnSheet(int sheet);

    SGuiBase* m_title = nullptr;
    SGuiBase* m_message = nullptr;
    SThread m_worker;
    int m_task = kIdle;
    SString m_targetPath;
    SJsonObj m_bundle;
    SStringArray m_exportNames;
    bool m_zip = false;
    bool m_exportOk = false;
    int m_fixFlags = 0;
    SStringArray m_assetNames;
    SString m_objectName;
    SString m_animationName;
    int m_direction = 0;
    bool m_updateResult = false;
    AI_REQUEST* m_request = nullptr;
    int m_nextSheet = 0;
    SString m_libraryId;
    SString m_libraryName;
    SDisk m_disk;
};
