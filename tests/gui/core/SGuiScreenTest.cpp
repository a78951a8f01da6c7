#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/ImagePixels.h"
#include "common/XScreen.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/core/SGui.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

// A framework window on a real X server (tests/scripts/RunUnderXvfb runs these);
// skipped on any other display.
namespace {

constexpr uint64_t kCaptionedWindow = SGui::kStyleBorder | SGui::kStyleCaption | SGui::kStyleClose |
                                      SGui::kStyleMaximize | SGui::kStyleMinimize |
                                      SGui::kStyleResizable;
constexpr int kLeft = 40, kTop = 30, kWidth = 308, kHeight = 230;

// Keeps the messages its window procedure gets.
class ScreenGui : public RecordingGui {
public:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back({handle, message, wParam, lParam, 0});
        return SGui::WindowProc(message, wParam, lParam);
    }
    // Those of one number since the list was last emptied.
    std::vector<MSG> Received(uint32_t message) const {
        std::vector<MSG> found;
        for (const MSG& msg : messages)
            if (msg.message == message) found.push_back(msg);
        return found;
    }

    std::vector<MSG> messages;
};

// Saves the screen's corner that holds the test windows as a picture.
void SaveScreenCorner(const std::vector<uint8_t>& screen, int width, const char* name) {
    SImage shot;
    ASSERT_TRUE(shot.Create(kLeft + kWidth + 40, kTop + kHeight + 40, SImage::kKindOpaque));
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++)
            SetPixel(shot, x, y, 0xFF000000 | RgbAt(screen, width, x, y));
    SavePicture(shot, name);
}

// Presses and lets go at a screen point with xdotool, as a person would.
void Click(int x, int y, int repeat = 1) {
    RunForText({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
                std::to_string(repeat), "--delay", "80", "1"});
    PumpFor(300);
}

class SGuiScreenTest : public GuiTest {
protected:
    void SetUp() override {
        if (!OnX11()) GTEST_SKIP() << "needs an X server";
        GuiTest::SetUp();
        ASSERT_TRUE(m_window.Create(kCaptionedWindow, nullptr, 0, /*offscreenWindow=*/false));
        m_window.SetCaption("Varnok test");
        m_window.SetClientSize(300, 200);
        platform::MoveWindow(m_window.handle, kLeft, kTop, kWidth, kHeight);
        m_window.Show(true);
        PumpFor(300);
    }
    void TearDown() override {
        if (!OnX11()) return;
        Destroy(m_window);
        GuiTest::TearDown();
    }

    ScreenGui m_window;
};

TEST_F(SGuiScreenTest, ACaptionedWindowShowsAtItsFrameSize) {
    std::string info = RunForText({"xwininfo", "-name", "Varnok test"});
    EXPECT_NE(info.find("\"Varnok test\""), std::string::npos) << info;
    EXPECT_NE(info.find("Width: 308\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 230\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Map State: IsViewable"), std::string::npos) << info;
    EXPECT_NE(info.find("Absolute upper-left X:  40\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Absolute upper-left Y:  30\n"), std::string::npos) << info;

    // What the X server shows: the frame, and the empty root cell in the content.
    std::vector<uint8_t> screen;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadXScreen(screen, width, height));
    SaveScreenCorner(screen, width, "sgui-x11");
    EXPECT_EQ(RgbAt(screen, width, kLeft + 150, kTop + 100), SGui::kCellColor);
    EXPECT_EQ(RgbAt(screen, width, kLeft + kWidth - 1, kTop + kHeight - 1), SGui::kFrameColor);
    EXPECT_NE(RgbAt(screen, width, kLeft + kWidth, kTop + 100), SGui::kFrameColor);
}

TEST_F(SGuiScreenTest, TheDisplayMovesAndSizesTheWindowByItsHitTests) {
    ASSERT_TRUE(platform::HasWindowDrag(m_window.handle));
    const int closeX = kLeft + kWidth - 4 - 26 + 5;
    const struct {
        const char* name;
        int x, y;
        LRESULT hit;
        platform::WindowDrag drag;
    } cases[] = {
        {"caption", kLeft + 150, kTop + 10, HTCAPTION, platform::WindowDrag::Move},
        {"bottom-right corner", kLeft + kWidth - 1, kTop + kHeight - 1, HTBOTTOMRIGHT,
         platform::WindowDrag::SizeBottomRight},
        {"top-left corner", kLeft, kTop, HTTOPLEFT, platform::WindowDrag::SizeTopLeft},
        {"left edge", kLeft + 2, kTop + 100, HTLEFT, platform::WindowDrag::SizeLeft},
        {"close button", closeX, kTop + 10, SGui::kHitClose, platform::WindowDrag::None},
        {"content", kLeft + 150, kTop + 100, HTCLIENT, platform::WindowDrag::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::SendMessage(m_window.handle, WM_NCHITTEST, 0, MakePointParam(c.x, c.y)),
                  c.hit);
        EXPECT_EQ(platform::GetWindowDrag(m_window.handle, c.x, c.y), c.drag);
    }
}

TEST_F(SGuiScreenTest, ClicksOfThePointerArriveAsWindowsMessages) {
    // The content: a client press at the client point.
    m_window.messages.clear();
    Click(kLeft + 150, kTop + 100);
    std::vector<MSG> presses = m_window.Received(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].lParam, MakePointParam(150, 100));
    EXPECT_EQ(m_window.Received(WM_LBUTTONUP).size(), 1u);

    // The caption: the first press starts a move and arrives as none; the second
    // quick one arrives as the caption's double click, which maximizes.
    m_window.messages.clear();
    Click(kLeft + 150, kTop + 10, /*repeat=*/2);
    EXPECT_FALSE(m_window.Received(WM_NCHITTEST).empty());
    EXPECT_TRUE(m_window.Received(WM_NCLBUTTONDOWN).empty());
    std::vector<MSG> doubles = m_window.Received(WM_NCLBUTTONDBLCLK);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].wParam, WPARAM(HTCAPTION));
    EXPECT_TRUE(platform::IsZoomed(m_window.handle));
    platform::ShowWindow(m_window.handle, platform::SW_RESTORE);
    PumpFor(300);

    // The close button: a frame press with its code, asked of the window first; its
    // release closes the window.
    m_window.messages.clear();
    const int closeX = kLeft + kWidth - 4 - 26 + 5;
    Click(closeX, kTop + 10);
    std::vector<MSG> framePresses = m_window.Received(WM_NCLBUTTONDOWN);
    ASSERT_EQ(framePresses.size(), 1u);
    EXPECT_EQ(framePresses[0].wParam, WPARAM(SGui::kHitClose));
    EXPECT_EQ(framePresses[0].lParam, MakePointParam(closeX, kTop + 10));
    EXPECT_EQ(m_window.handle, nullptr);
}

TEST_F(SGuiScreenTest, ToolAndTopmostWindowsTellTheWindowManager) {
    RecordingGui tool;
    ASSERT_TRUE(tool.Create(SGui::kStyleBorder | SGui::kStyleToolWindow | SGui::kStyleTopmost,
                            nullptr, 0, false));
    tool.SetCaption("Varnok tool");
    tool.SetClientSize(50, 40);
    tool.Show(true);
    PumpFor(200);
    std::string properties =
        RunForText({"xprop", "-name", "Varnok tool", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"});
    EXPECT_NE(properties.find("_NET_WM_WINDOW_TYPE_UTILITY"), std::string::npos) << properties;
    EXPECT_NE(properties.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << properties;
    EXPECT_NE(properties.find("_NET_WM_STATE_ABOVE"), std::string::npos) << properties;
    // A child window takes neither.
    RecordingGui child;
    ASSERT_TRUE(child.Create(SGui::kStyleChild | SGui::kStyleToolWindow | SGui::kStyleTopmost,
                             m_window.handle, 0, false));
    child.SetCaption("Varnok child");
    child.SetClientSize(20, 20);
    child.Show(true);
    PumpFor(200);
    properties = RunForText({"xprop", "-name", "Varnok child", "_NET_WM_WINDOW_TYPE"});
    EXPECT_EQ(properties.find("_NET_WM_WINDOW_TYPE_UTILITY"), std::string::npos) << properties;
    Destroy(tool);
    Destroy(child);
}

// A window built from a layout document, shown on the X server and used with the
// pointer as a person would: a button, a slider and the caption.
constexpr const char* kLayout = R"({"width":300,"height":200,"style":63,"caption":"Varnok layout",
    "root":{"type":3,"cells":[
        {"size":40,"cell":{"type":1,"ctrl":{"type":4346958,"id":40,"caption":"Play","align":17}}},
        {"size":30,"cell":{"type":1,"ctrl":{"type":5459012,"id":41,"maxValue":10,"value":5}}},
        {"size":-1,"cell":{"type":0,"color":-16777216}}]}})";
constexpr int kContentX = kLeft + SGui::kBorderWidth;
constexpr int kContentY = kTop + SGui::kBorderWidth + SGui::kCaptionHeight;

class SGuiScreenLayoutTest : public GuiTest {
protected:
    void SetUp() override {
        if (!OnX11()) GTEST_SKIP() << "needs an X server";
        GuiTest::SetUp();
        m_document = ParseDocument(kLayout);
        ASSERT_TRUE(m_window.CreateFromJson(m_document.get(), nullptr, 0, false));
        platform::MoveWindow(m_window.handle, kLeft, kTop, kWidth, kHeight);
        m_window.Show(true);
        PumpFor(400);
    }
    void TearDown() override {
        if (!OnX11()) return;
        Destroy(m_window);
        GuiTest::TearDown();
    }
    SGuiBase* Control(uint32_t controlId) { return FindControl(m_window, controlId); }

    std::unique_ptr<SJsonObj> m_document;
    RecordingGui m_window;
};

TEST_F(SGuiScreenLayoutTest, AWindowFromADocumentShowsAndTakesThePointer) {
    auto* slider = dynamic_cast<SGuiSlider*>(Control(41));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(Control(40), nullptr);

    // What the X server shows: the caption bar, the button's fill, the slider's thumb.
    std::vector<uint8_t> screen;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadXScreen(screen, width, height));
    SaveScreenCorner(screen, width, "sgui-x11-layout");
    EXPECT_EQ(RgbAt(screen, width, kLeft + 200, kTop + 10), SGui::kCaptionColor);
    EXPECT_EQ(RgbAt(screen, width, kLeft + 1, kTop + 100), SGui::kFrameColor);
    EXPECT_EQ(RgbAt(screen, width, kContentX + 280, kContentY + 30), SGuiButton::kPushBackground);
    const REC2 thumb = slider->GetThumbRect();
    EXPECT_EQ(RgbAt(screen, width, kContentX + thumb.x + 3, kContentY + 41 + 13),
              SGuiSlider::kFillColor);
    EXPECT_EQ(RgbAt(screen, width, kContentX + 150, kContentY + 120), SGui::kCellColor);
    const int closeLeft = kLeft + kWidth - SGui::kBorderWidth - SGui::kCaptionButtonStep;
    int red = 0;
    for (int y = kTop + 4; y < kTop + 26; y++)
        for (int x = closeLeft; x < closeLeft + SGui::kCaptionButtonWidth; x++)
            red += (RgbAt(screen, width, x, y) & 0xFF) > 0xC0;
    EXPECT_GT(red, 4);

    // A click on the button.
    Click(kContentX + 150, kContentY + 20);
    std::vector<WPARAM> clicks;
    for (const EVENT& event : Events())
        if (event.code == SGuiButton::kNotifyClicked) clicks.push_back(event.wParam);
    EXPECT_EQ(clicks.size(), 1u);

    // The wheel over the slider, a notch away from the user and one back.
    RunForText({"xdotool", "mousemove", std::to_string(kContentX + 60),
                std::to_string(kContentY + 41 + 15), "click", "4"});
    PumpFor(300);
    EXPECT_EQ(slider->value, 4);
    RunForText({"xdotool", "click", "5"});
    PumpFor(300);
    EXPECT_EQ(slider->value, 5);

    // A double click on the caption maximizes the window, another restores it.
    Click(kLeft + 200, kTop + 10, /*repeat=*/2);
    EXPECT_TRUE(platform::IsZoomed(m_window.handle));
    ASSERT_TRUE(ReadXScreen(screen, width, height));
    EXPECT_EQ(RgbAt(screen, width, 1, 1), SGui::kCaptionColor);
    Click(200, 10, /*repeat=*/2);
    EXPECT_FALSE(platform::IsZoomed(m_window.handle));
}

} // namespace
