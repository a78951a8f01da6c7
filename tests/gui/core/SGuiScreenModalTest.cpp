#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/XScreen.h"
#include "gui/GuiTest.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/core/SGui.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

// A modal box over its owner on a real X server, bare (tests/scripts/RunUnderXvfb)
// and under openbox (tests/scripts/RunUnderOpenbox); skipped on any other display.
namespace {

constexpr uint64_t kOwnerStyle = SGui::kStyleBorder | SGui::kStyleCaption | SGui::kStyleClose;
// The owner's place, and a point of it that a box placed anywhere by it leaves free.
constexpr WINDOWRECT kOwnerRect = {20, 20, 400, 300};
constexpr int kOwnerFreeX = 40, kOwnerFreeY = 300;
constexpr int kBoxLeft = 320, kBoxTop = 360;
// The run's end when the keys never reached the box.
constexpr int64_t kKeysLost = 99;
constexpr int kSettle = 400;

// Runs the script once its modal run takes messages.
class ScriptedBox : public SGuiBox {
public:
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        if (code == kGuiTaskDone && script) {
            std::function<void()> run = std::move(script);
            script = nullptr;
            run();
        }
        return SGuiBox::OnMessage(code, wParam, lParam, x);
    }

    std::function<void()> script;
};

void Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    RunForText(command);
    PumpFor(kSettle);
}

class SGuiScreenModalTest : public GuiTest {
protected:
    void SetUp() override {
        if (!OnX11()) GTEST_SKIP() << "needs an X server";
        GuiTest::SetUp();
        ASSERT_TRUE(m_owner.Create(kOwnerStyle, nullptr, 0, /*offscreenWindow=*/false));
        m_owner.SetCaption("Varnok owner");
        platform::MoveWindow(m_owner.handle, kOwnerRect.x, kOwnerRect.y, kOwnerRect.width,
                             kOwnerRect.height);
        m_owner.Show(true);
        PumpFor(kSettle);
    }
    void TearDown() override {
        if (!OnX11()) return;
        Destroy(m_owner);
        GuiTest::TearDown();
    }

    RecordingGui m_owner;
};

// A click on the owner leaves the keys with the box, where a window manager keeps
// the focus for a modal box, and so does a manager that focuses the owner itself.
TEST_F(SGuiScreenModalTest, TheKeysStayWithAModalBoxOverItsOwner) {
    ScriptedBox box;
    ASSERT_TRUE(box.Setup(SGuiBox::kInput, "Varnok box", &m_owner));
    ASSERT_NE(box.textControl, nullptr);
    WINDOWRECT rect;
    ASSERT_TRUE(platform::GetWindowRect(box.handle, rect));
    platform::MoveWindow(box.handle, kBoxLeft, kBoxTop, rect.width, rect.height);
    std::string state;
    box.script = [&] {
        PumpFor(kSettle);
        state = RunForText({"xprop", "-name", "Varnok box", "_NET_WM_STATE"});
        Xdotool(
            {"mousemove", std::to_string(kOwnerFreeX), std::to_string(kOwnerFreeY), "click", "1"});
        Xdotool({"type", "ab"});
        const std::string owner = RunForText({"xdotool", "search", "--name", "^Varnok owner$"});
        Xdotool({"windowfocus", owner.substr(0, owner.find('\n'))});
        Xdotool({"type", "c"});
        Xdotool({"key", "Escape"});
        box.EndModal(kKeysLost);
    };
    platform::PostMessage(box.handle, WM_TASK_DONE, 0, 0);
    const int64_t result = box.DoModal(box.textControl->id, nullptr, nullptr, /*disableAll=*/true);

    EXPECT_NE(state.find("_NET_WM_STATE_MODAL"), std::string::npos) << state;
    EXPECT_STREQ(box.GetValue(0).GetText(), "abc");
    EXPECT_EQ(result, SGuiBox::kResultCancel);
    Destroy(box);
}

} // namespace
