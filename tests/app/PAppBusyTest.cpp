#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/PApp.h"
#include "gui/controls/SGuiButton.h"
#include "shell/PBusy.h"
#include "tests/app/RecordingApp.h"

namespace {

// Rounds of waiting for the busy page's worker, each dispatching what is waiting.
constexpr auto kAppTaskLimit = std::chrono::seconds(20);

// The real application with a new project open; only the name box is answered.
class AppBusyTest : public RecordingAppTest {
protected:
    void SetUp() override {
        RecordingAppTest::SetUp();
        App().runBusyTasks = true;
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        App().log.clear();
    }
    // Waits for the busy page's worker and dispatches its end.
    void Finish() { ASSERT_TRUE(WaitForIdleBusy(kAppTaskLimit)); }
    bool TempFileExists(const std::string& name) { return OsExists("Games/Demo/TEMP/" + name); }
};

} // namespace

// A duplicated or cloned object is rebuilt from its frames behind the busy page.
TEST_F(AppBusyTest, DuplicatesAndClonesOfAnObjectAreUpdated) {
    struct CASE {
        const char* name;
        bool clone;
    } cases[] = {{"O_COPY", false}, {"O_TWIN", true}};
    PProjectModel& project = m_app->GetProject();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        App().typed = c.name;
        ASSERT_TRUE(c.clone ? project.DuplicateObjectClone("O_HERO")
                            : project.DuplicateAsset("O_HERO"));
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainBusy);
        Finish();
        EXPECT_TRUE(TempFileExists(std::string(c.name) + ".png")) << "its thumbnail";
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
    }
}

// The catalogue's task, no store address set: it ends on the store's sheet by
// itself, and Escape or the busy page's Cancel leave it at once for the pages,
// running no end. Closing is refused while it shows and allowed after.
TEST_F(AppBusyTest, TheBusyPageAlwaysHasAWayBack) {
    enum class WAY { Waiting, Escape, CancelButton };
    for (WAY way : {WAY::Waiting, WAY::Escape, WAY::CancelButton}) {
        SCOPED_TRACE(int(way));
        m_app->RunBusyTask(PBusy::kTaskLoadCatalog, 0, 0, nullptr);
        EXPECT_STREQ(TextOf(PBusy::kTitleId).GetText(), "LOADING CATALOG\x85");
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainBusy);
        EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), -1);
        if (way == WAY::Escape) {
            EXPECT_TRUE(m_app->RunKey(VK_ESCAPE, 0));
        } else if (way == WAY::CancelButton) {
            SGuiBase* cancel = Control(PBusy::kCancelId);
            ASSERT_NE(cancel, nullptr);
            EXPECT_STREQ(TextOf(PBusy::kCancelId).GetText(), "Cancel");
            cancel->NotifyOwner(SGuiButton::kNotifyClicked, 0, 0, nullptr);
        }
        if (way != WAY::Waiting) {
            EXPECT_EQ(m_app->GetBusy().GetTask(), PBusy::kIdle);
        }
        Finish();
        DispatchWaiting();
        if (way == WAY::Waiting) {
            EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
            m_app->CloseSheet();
        }
        EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
    }
    EXPECT_EQ(m_app->OnMessage(kGuiCloseRequest, 0, 0, nullptr), 0);
}
