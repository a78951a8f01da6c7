#include "shell/PBusy.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/AI_REQUEST.h"
#include "shell/PSheet.h"
#include "tests/app/RecordingApp.h"

namespace {

using Log = std::vector<std::string>;

// Rounds of waiting for a worker, each dispatching what is waiting.
constexpr auto kBusyTaskLimit = std::chrono::seconds(10);

// The busy tasks' work and ends, written down; the object update can be held.
class BusyApp : public RecordingApp {
public:
    using PApp::UpdateObject;
    // Runs on the task's worker. It announces its entry, then sleeps until released is true; the
    // wait gives up the mutex meanwhile, so Release can take it. The name is stored only after the
    // wait, which makes updated proof that the body finished.
    bool UpdateObject(const char* name) override {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        updated = name;
        return true;
    }
    bool ExportLibrary(const char*, const SJsonObj&) override { return exportOk; }
    bool ExportLibraryZip(const char*, const SStringArray&, bool) override { return exportOk; }
    // Logged before the real refresh runs, so a test can tell from the log that a task's end was
    // carried out.
    void RefreshAssetList(int kind, bool keywords) override {
        log.push_back("list " + std::to_string(kind));
        PApp::RefreshAssetList(kind, keywords);
    }

    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    // True by default, so an update passes straight through unless a test clears this before
    // starting the task.
    bool released = true;
    std::string updated;
    // Stays false in these tests, which makes both kinds of export fail.
    bool exportOk = false;
};

class BusyTest : public RecordingAppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The recording pointer is aimed at this same object before App() is first used, and the
        // plain sheets are bound before Build.
        m_busyApp = UseApp<BusyApp>();
        m_recording = m_busyApp;
        App().runBusyTasks = true;
        for (int sheet : {1, 7, 8, 10})
            m_app->BindSheet(sheet, std::make_unique<PSheet>());
        ASSERT_TRUE(Build());
        OpenProject();
    }
    // Waits for the busy page's worker and dispatches its end.
    void Finish() { ASSERT_TRUE(WaitForIdleBusy(kBusyTaskLimit)); }

    BusyApp* m_busyApp = nullptr;
};

// Answers from a script, one a question, each question written down.
struct SCRIPTED {
    std::vector<bool> answers;
    std::vector<std::string> asked;
    // The callback keeps a pointer to this struct, so the struct must outlive it. A reply is
    // written even when the answer is a failure, numbered by question: the third call gives "r3".
    // Questions past the end of the script fail.
    PBusy::ASK Ask() {
        return [this](const char* instruction, const char* text, SString& reply) {
            asked.push_back(std::string(instruction) + "|" + text);
            const size_t n = asked.size();
            reply = ("r" + std::to_string(n)).c_str();
            return n <= answers.size() && answers[n - 1];
        };
    }
};

std::vector<std::string> Strings(const SStringArray& array) {
    std::vector<std::string> out;
    for (int i = 0; i < array.GetCount(); i++)
        out.push_back(array.GetAt(i).GetText());
    return out;
}

} // namespace

TEST(PBusyTalkToAi, ASecondTextFailingTwiceLeavesTheRestEmpty) {
    PBusy busy;
    AI_REQUEST request;
    request.instruction = "Shorten";
    for (const char* text : {"one", "two", "three"})
        request.texts.Add(text);
    // "one" succeeds with r1; "two" fails, is asked again and fails again, so "three" is never
    // asked and the fourth answer goes unused. The answers still number three, and the replies r2
    // and r3 of the failed calls are not kept.
    SCRIPTED script{{true, false, false, true}, {}};
    busy.TalkToAi(request, script.Ask());
    EXPECT_EQ(Strings(request.answers), (std::vector<std::string>{"r1", "", ""}));
    EXPECT_EQ(script.asked,
              (std::vector<std::string>{"Shorten|one", "Shorten|two", "Shorten|two"}));
}

TEST(PBusyTalkToAi, ARetryThatSucceedsGoesOn) {
    PBusy busy;
    AI_REQUEST request;
    request.instruction = "Shorten";
    for (const char* text : {"one", "two"})
        request.texts.Add(text);
    // The first call fails and its r1 is dropped; the retry gives r2 for "one", and "two" gets r3.
    SCRIPTED script{{false, true, true}, {}};
    busy.TalkToAi(request, script.Ask());
    EXPECT_EQ(Strings(request.answers), (std::vector<std::string>{"r2", "r3"}));
}

TEST(PBusyTalkToAi, NoTextsAsksTheInstructionOnce) {
    PBusy busy;
    AI_REQUEST request;
    request.instruction = "Invent a name";
    SCRIPTED script{{true}, {}};
    busy.TalkToAi(request, script.Ask());
    // Nothing follows the bar because the text passed along is empty.
    EXPECT_EQ(script.asked, (std::vector<std::string>{"Invent a name|"}));
    EXPECT_EQ(Strings(request.answers), (std::vector<std::string>{"r1"}));
}

TEST_F(BusyTest, OnlyFlagsWithTheCleanBitEmptyTheBuildFolder) {
    struct CASE {
        int flags;
        // 63 is 32+16+8+4+2+1, 15 is 8+4+2+1 and 22 is 16+4+2. Only 63 contains 32, so that is the
        // bit that empties the folder.
        bool emptied;
    } cases[] = {{63, true}, {15, false}, {22, false}};
    SStringArray names;
    names.Add("O_KEY");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.flags);
        // Made afresh each round, since the first round deletes the file.
        MakeFolder("Games/Quest/BINARIES");
        MakeFile("Games/Quest/BINARIES/game.bin", "built");
        ASSERT_TRUE(m_app->RunFixProject(c.flags, c.flags == 22 ? &names : nullptr));
        // Title and stack are read before Finish, while the busy page is still up.
        EXPECT_STREQ(TextOf(PBusy::kTitleId).GetText(), "FIXING THE PROJECT\x85");
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainBusy);
        Finish();
        EXPECT_EQ(OsExists("Games/Quest/BINARIES/game.bin"), !c.emptied);
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
        EXPECT_EQ(m_app->GetBusy().GetAssetNames().GetCount(), 0) << "nothing stays behind";
    }
}

TEST_F(BusyTest, ExportFailuresEndOnTheSheetOrOnThePages) {
    struct CASE {
        int task;
        const char* message;
        int stack;
    } cases[] = {{PBusy::kTaskExportBundle, "message Cannot export the bundle", PApp::kMainSheet},
                 {PBusy::kTaskExportZip, "message Cannot export the library", PApp::kMainPages}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.task);
        // Cleared so that the last entry read below belongs to this round.
        App().log.clear();
        SStringArray names;
        SJsonObj bundle;
        // The bundle task takes a JSON object here and the zip task a list of names. Both live in
        // the loop body, so they last until Finish has returned.
        const LPARAM inputs = c.task == PBusy::kTaskExportBundle ? reinterpret_cast<LPARAM>(&bundle)
                                                                 : reinterpret_cast<LPARAM>(&names);
        m_app->RunBusyTask(c.task, reinterpret_cast<WPARAM>(""), inputs, nullptr);
        EXPECT_STREQ(TextOf(PBusy::kTitleId).GetText(), "EXPORTING LIBRARY\x85");
        Finish();
        EXPECT_EQ(App().log.back(), c.message);
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), c.stack);
        m_app->CloseSheet();
    }
}

TEST_F(BusyTest, LibraryTasksEndOnTheirSheet) {
    struct CASE {
        int task;
        // Its meaning depends on the task: the sheet to end on when libraries are loaded, the
        // library's name as a pointer for a download. The catalog passes 0 and still ends on sheet
        // 10.
        WPARAM sheet;
        int shown;
        const char* message;
    } cases[] = {
        {PBusy::kTaskLoadLibraries, 7, 7, "Please wait\x85"},
        {PBusy::kTaskLoadLibraries, 8, 8, "Please wait\x85"},
        {PBusy::kTaskLoadCatalog, 0, 10, "Please wait\x85"},
        {PBusy::kTaskDownloadLibrary, reinterpret_cast<WPARAM>("lib1"), 10, "Please wait\x85"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.task);
        m_app->RunBusyTask(c.task, c.sheet, reinterpret_cast<LPARAM>("Fonts"), nullptr);
        EXPECT_STREQ(TextOf(PBusy::kMessageId).GetText(), c.message);
        Finish();
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
        EXPECT_EQ(StackIndex(PApp::kSheetStackCell), c.shown);
        m_app->CloseSheet();
    }
}

TEST_F(BusyTest, TheObjectUpdateEndsWithTheObjectList) {
    SStringArray names;
    names.Add("O_KEY");
    // The cast picks the host interface's overload, which takes a list of names instead of an
    // LPARAM.
    static_cast<PProjectHost&>(*m_app).RunBusyTask(PBusy::kTaskUpdateObject, 0, &names);
    Finish();
    EXPECT_EQ(m_busyApp->updated, "O_KEY");
    EXPECT_EQ(App().log.back(), "list 3");
}

TEST_F(BusyTest, APageDestroyedWhileItsTaskRunsStopsAndJoinsIt) {
    auto busy = std::make_unique<PBusy>();
    // Needed because reset() empties the unique_ptr while the page is still being destroyed, and
    // the releaser must go on polling it then.
    PBusy* raw = busy.get();
    m_busyApp->released = false;
    busy->OnShow(PBusy::kTaskUpdateObject, 0, reinterpret_cast<LPARAM>("O_KEY"), nullptr);
    {
        std::unique_lock<std::mutex> lock(m_busyApp->mutex);
        // Without this wait the page could be destroyed before the body had started, and nothing
        // would be tested.
        m_busyApp->changed.wait(lock, [this] { return m_busyApp->entered; });
    }
    // Lets the body go once the page has asked it to stop.
    std::thread releaser([&] {
        while (!raw->IsStopRequested())
            std::this_thread::yield();
        m_busyApp->Release();
    });
    App().log.clear();
    busy.reset();
    releaser.join();
    EXPECT_EQ(m_busyApp->updated, "O_KEY") << "the body ran to its end";
    DispatchWaiting();
    // An end that still ran would refresh the object list and log "list 3", as in the test above.
    EXPECT_EQ(App().log, Log{}) << "no end ran";
}
