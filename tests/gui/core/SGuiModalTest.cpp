/*
 * Runs windows through DoModal and checks what a modal run promises: the order of its events, the
 * result it returns, which windows lose their input meanwhile, and where focus and placement end
 * up. A test sets a dialog's answers and its onShown hook first, then calls DoModal, which blocks
 * until the hook, or a message the hook posted, ends the run. What happened is read back from the
 * recorded events, from variables the hook filled and from the state of the windows. The owner
 * made in SetUp is the parent of the dialogs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/PushEvents.h"
#include "core/desktop/SRegistry.h"
#include "gui/GuiTest.h"
#include "gui/core/SGui.h"
#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// A window that acts on the events of its modal run as a test tells it.
class ModalGui : public RecordingGui {
public:
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        // Recorded before an override below answers, so a refused start or end still leaves its
        // event for ModalCodes.
        int64_t answer = RecordingGui::OnMessage(code, wParam, lParam, x);
        if (code == kGuiModalStarting) return startAnswer;
        if (code == kGuiModalEndRequest) return endAnswer;
        if (code == kGuiModalShown && onShown) onShown();
        // Sampled inside the ended event, because once DoModal has returned the others have their
        // input back and the order can no longer be seen. With others left null the flag turns
        // false, so it tells something only in tests that set others.
        if (code == kGuiModalEnded) enabledOthersAtEnd = others && others->enabled;
        // Lets a test end the run from the message loop: a posted WM_TASK_DONE arrives here and
        // its wParam becomes the result.
        if (code == kGuiTaskDone) EndModal(int64_t(wParam));
        return answer;
    }

    // For both answers 0 agrees; the tests refuse a start with 1 and an end with -1.
    int64_t startAnswer = 0;
    int64_t endAnswer = 0;
    // Called from within DoModal. It has to end the run or post something that does, or DoModal
    // keeps waiting.
    std::function<void()> onShown;
    SGui* others = nullptr;
    // Starts true, so a run that sends no ended event fails the check for false.
    bool enabledOthersAtEnd = true;
};

// Windows and a registry of their own for each test.
class SGuiModalTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_owner = MakeShown(nullptr);
    }
    // The windows go first, while what GuiTest set up still stands; m_owner dangles from here on.
    void TearDown() override {
        m_made.clear();
        GuiTest::TearDown();
    }
    // m_made owns the window. The returned pointer stays valid while the vector grows, as only the
    // unique_ptrs move. Pass shown = false for a dialog that DoModal itself is to show.
    ModalGui* MakeShown(HWND parent, bool shown = true) {
        m_made.push_back(std::make_unique<ModalGui>());
        ModalGui* window = m_made.back().get();
        EXPECT_TRUE(window->Create(SGui::kStyleBorder | SGui::kStyleCaption | SGui::kStyleResizable,
                                   parent, 0, false));
        window->SetClientSize(120, 80);
        if (shown) window->Show(true);
        return window;
    }
    // The program's own loop: the quit's code, once what was posted before it ran.
    static WPARAM RunUntilQuit() {
        MSG msg;
        for (int got = platform::GetMessage(msg); got > 0; got = platform::GetMessage(msg))
            platform::DispatchMessage(msg);
        // The loop also stops on a negative result; all bits set is then a value that no test
        // expects as a quit code.
        return msg.message == WM_QUIT ? msg.wParam : ~WPARAM(0);
    }
    // Keeps the modal events in the order they were recorded. A modal event numbered outside this
    // range would be dropped unnoticed.
    static std::vector<uint32_t> ModalCodes(const void* window) {
        std::vector<uint32_t> kept;
        for (uint32_t code : CodesOf(window))
            if (code >= kGuiModalStarting && code <= kGuiModalEnded) kept.push_back(code);
        return kept;
    }

    PrivateRegistry m_registry;
    std::vector<std::unique_ptr<ModalGui>> m_made;
    ModalGui* m_owner = nullptr;
};

TEST_F(SGuiModalTest, EndModalFromTheShownEventEndsTheRunWithItsResult) {
    ModalGui* dialog = MakeShown(m_owner->handle, /*shown=*/false);
    dialog->others = m_owner;
    // EndModal is called while DoModal is still on the stack; true means the end was accepted, and
    // 42 becomes DoModal's result.
    dialog->onShown = [dialog] { EXPECT_TRUE(dialog->EndModal(42)); };
    EXPECT_EQ(dialog->DoModal(0, nullptr, nullptr, /*disableAll=*/true), 42);
    EXPECT_EQ(ModalCodes(dialog), (std::vector<uint32_t>{kGuiModalStarting, kGuiModalShown,
                                                         kGuiModalEndRequest, kGuiModalEnded}));
    EXPECT_FALSE(dialog->enabledOthersAtEnd); // given back only after 1010
    EXPECT_TRUE(m_owner->enabled);
    EXPECT_FALSE(m_owner->disabled);
    EXPECT_FALSE(dialog->shown);
    EXPECT_FALSE(platform::IsWindowVisible(dialog->handle));
    // No run is left to end, so the call is turned down.
    EXPECT_FALSE(dialog->EndModal(1));
}

TEST_F(SGuiModalTest, ARefusedStartOrEndKeepsTheRunsPromises) {
    ModalGui* dialog = MakeShown(m_owner->handle, /*shown=*/false);
    dialog->startAnswer = 1;
    // A refused start gives 0 and shows nothing, so neither the shown event nor an end request
    // follows. The ended event still comes, which keeps starting and ended in pairs.
    EXPECT_EQ(dialog->DoModal(0, nullptr, nullptr, true), 0);
    EXPECT_FALSE(dialog->shown);
    EXPECT_EQ(ModalCodes(dialog), (std::vector<uint32_t>{kGuiModalStarting, kGuiModalEnded}));
    EXPECT_TRUE(m_owner->enabled);

    // An end refused with -1 keeps the window open until one is accepted.
    dialog->startAnswer = 0;
    dialog->endAnswer = -1;
    dialog->onShown = [dialog] {
        EXPECT_FALSE(dialog->EndModal(5));
        dialog->endAnswer = 0;
        // Posted rather than called, so the run's own loop handles it after this hook has
        // returned. The result 6 instead of 5 shows that the run outlived the refusal and dropped
        // the refused value.
        platform::PostMessage(dialog->handle, WM_TASK_DONE, 6, 0);
    };
    EXPECT_EQ(dialog->DoModal(0, nullptr, nullptr, true), 6);
}

TEST_F(SGuiModalTest, AQuitEndsTheRunAndReachesTheProgramsOwnLoop) {
    ModalGui* dialog = MakeShown(m_owner->handle, /*shown=*/false);
    dialog->others = m_owner;
    // The quit arrives in the modal run's loop, which must stop for it and still hand it on; if it
    // were swallowed, RunUntilQuit below would find no 7.
    dialog->onShown = [] { platform::PostQuitMessage(7); };
    EXPECT_EQ(dialog->DoModal(0, nullptr, nullptr, true), 0);
    EXPECT_EQ(ModalCodes(dialog).back(), uint32_t(kGuiModalEnded));
    EXPECT_TRUE(m_owner->enabled);
    EXPECT_FALSE(dialog->shown);
    EXPECT_EQ(RunUntilQuit(), 7u);

    // The answer loop passes the quit on as well.
    platform::PostQuitMessage(3);
    EXPECT_EQ(PumpMessagesUntilUser(), 0);
    EXPECT_EQ(RunUntilQuit(), 3u);
    // With no quit waiting, the loop returns the wParam of WM_USER as a signed number, so
    // WPARAM(-1) comes back as -1.
    platform::PostMessage(m_owner->handle, WM_USER, WPARAM(-1), 0);
    EXPECT_EQ(PumpMessagesUntilUser(), -1);
}

TEST_F(SGuiModalTest, OnlyAncestorsLoseTheirInputUnlessAllAreAsked) {
    ModalGui* sibling = MakeShown(nullptr);
    ModalGui child;
    ASSERT_TRUE(child.Create(SGui::kStyleChild, m_owner->handle, 0, false));
    child.Show(true);
    ModalGui* dialog = MakeShown(m_owner->handle, /*shown=*/false);
    // Each flag starts as the opposite of what is expected, so a hook that did not run cannot
    // pass.
    bool ownerEnabled = true, siblingEnabled = false, childEnabled = false;
    dialog->onShown = [&] {
        ownerEnabled = m_owner->enabled;
        siblingEnabled = sibling->enabled;
        childEnabled = child.enabled;
        dialog->EndModal(1);
    };
    dialog->DoModal(0, nullptr, nullptr, /*disableAll=*/false);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(siblingEnabled);
    // The same dialog and hook run again; siblingEnabled going from true to false shows that the
    // values are fresh.
    dialog->DoModal(0, nullptr, nullptr, /*disableAll=*/true);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_FALSE(siblingEnabled);
    EXPECT_TRUE(childEnabled);
    EXPECT_TRUE(sibling->enabled);
    // This window lives on the stack and not in m_made, so it has to be destroyed here, before
    // TearDown removes its parent.
    Destroy(child);
}

TEST_F(SGuiModalTest, TheFocusGoesToTheControlNamedAndBackAfterwards) {
    RecordingControl* before = AddControl(m_owner->rootCell, -1, 50);
    m_owner->LayoutCells(nullptr, true);
    m_owner->SetFocusControl(before, /*notify=*/false);
    ModalGui* dialog = MakeShown(m_owner->handle, /*shown=*/false);
    RecordingControl* named = AddControl(dialog->rootCell, -1, 40);
    dialog->LayoutCells(nullptr, true);
    SGuiBase* focusedDuring = nullptr;
    dialog->onShown = [&] {
        // The focus moves after 1008; a posted message ends the run after it.
        platform::PostMessage(dialog->handle, WM_TASK_DONE, 0, 0);
    };
    bool initialised = false;
    // 40 is the id given to the named control above. The callback must run while the window is
    // still hidden.
    dialog->DoModal(
        40, nullptr,
        [&](SGui* window, WPARAM wParam, LPARAM lParam) {
            initialised = window == dialog && wParam == 0 && lParam == 0 && !window->shown;
        },
        true);
    EXPECT_TRUE(initialised);
    // By now the focus is back on the earlier control, so its stay on the named one can only be
    // found among the recorded events.
    for (const EVENT& event : Events())
        if (event.receiver == named && event.code == kCtrlFocus && event.wParam == 1)
            focusedDuring = named;
    EXPECT_EQ(focusedDuring, named);
    EXPECT_EQ(GetFocusControl(), before);
    EXPECT_EQ(platform::GetFocus(), m_owner->handle);
}

// A window manager that focuses the disabled owner, as on a click, leaves the keys
// with the box while it runs, and with the owner again afterwards.
TEST_F(SGuiModalTest, TheDisplaysFocusOfADisabledOwnerGoesBackToTheBox) {
    ModalGui* dialog = MakeShown(m_owner->handle, /*shown=*/false);
    // Queues the focus event the display would send and dispatches it at once, even from inside
    // the running hook.
    const auto focusOwner = [this] {
        PushWindowEvent(m_owner->handle, SDL_WINDOWEVENT_FOCUS_GAINED);
        DispatchWaiting();
    };
    HWND focusDuring = nullptr;
    dialog->onShown = [&] {
        focusOwner();
        focusDuring = platform::GetFocus();
        dialog->EndModal(0);
    };
    dialog->DoModal(0, nullptr, nullptr, /*disableAll=*/false);
    EXPECT_EQ(focusDuring, dialog->handle);
    // Cleared so that the last check rests on the pushed event and not on the focus DoModal gave
    // back.
    platform::SetFocus(nullptr);
    focusOwner();
    EXPECT_EQ(platform::GetFocus(), m_owner->handle);
}

TEST_F(SGuiModalTest, AVisibleWindowIsNeitherShownAgainNorRaised) {
    ModalGui* dialog = MakeShown(m_owner->handle, /*shown=*/true);
    // Takes the focus off the visible dialog, so that raising it would show as a change of focus.
    platform::SetFocus(m_owner->handle);
    HWND focusDuring = nullptr;
    dialog->onShown = [&] {
        focusDuring = platform::GetFocus();
        dialog->EndModal(0);
    };
    dialog->DoModal(0, nullptr, nullptr, false);
    EXPECT_EQ(focusDuring, m_owner->handle);

    // A hidden one is shown and raised.
    ModalGui* hidden = MakeShown(m_owner->handle, /*shown=*/false);
    hidden->onShown = [&] {
        focusDuring = platform::GetFocus();
        hidden->EndModal(0);
    };
    hidden->DoModal(0, nullptr, nullptr, false);
    EXPECT_EQ(focusDuring, hidden->handle);
}

TEST_F(SGuiModalTest, AThreePartKeyRestoresThePlacementBeforeShowingAndSavesItAfter) {
    SRegistry registry;
    // The text holds edges while WINDOWRECT holds a size: 233 - 33 and 144 - 44 give the 200 by
    // 100 expected below.
    ASSERT_TRUE(registry.SetString(HKEY_CURRENT_USER, "Software\\Tolmar\\Varnok", "dlg",
                                   R"({"left":33,"top":44,"right":233,"bottom":144})"));
    ModalGui* dialog = MakeShown(m_owner->handle, /*shown=*/false);
    WINDOWRECT atInit;
    dialog->onShown = [dialog] {
        platform::MoveWindow(dialog->handle, 50, 60, 210, 110);
        dialog->EndModal(0);
    };
    dialog->DoModal(
        0, "Tolmar:Varnok:dlg",
        [&](SGui* window, WPARAM, LPARAM) { platform::GetWindowRect(window->handle, atInit); },
        true);
    EXPECT_EQ(atInit, (WINDOWRECT{33, 44, 200, 100}));
    const SString saved = registry.GetString("Software\\Tolmar\\Varnok", "dlg");
    // The hook's move decides what is saved: 50 + 210 = 260 and 60 + 110 = 170.
    EXPECT_NE(saved.Find(R"("left":50,"top":60,"right":260,"bottom":170)"), -1) << saved.GetText();

    // Two parts load and save nothing.
    ModalGui* other = MakeShown(m_owner->handle, /*shown=*/false);
    platform::MoveWindow(other->handle, 1, 2, 100, 100);
    other->onShown = [other] { other->EndModal(0); };
    other->DoModal(0, "Tolmar:dlg2", nullptr, true);
    WINDOWRECT rect;
    ASSERT_TRUE(platform::GetWindowRect(other->handle, rect));
    EXPECT_EQ(rect, (WINDOWRECT{1, 2, 100, 100}));
    EXPECT_TRUE(registry.GetString("Software\\Tolmar", "dlg2").IsEmpty());
    EXPECT_TRUE(registry.GetString("Software\\Tolmar\\dlg2", "").IsEmpty());
}

} // namespace
