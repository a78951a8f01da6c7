#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/ImagePixels.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "platform/WindowPosition.h"

namespace {

constexpr int kFrame = SGui::kBorderWidth;
constexpr int kClientTop = SGui::kBorderWidth + SGui::kCaptionHeight;

uint32_t Rgb(const SImage& image, int x, int y) {
    return PixelAt(image, x, y) & 0xFFFFFF;
}

// Pixels in the rectangle within tolerance of the colour in each channel.
int CountNear(const SImage& image, const REC2& rect, uint32_t color, int tolerance) {
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.h; y++)
        for (int x = rect.x; x < rect.x + rect.w; x++) {
            const uint32_t pixel = Rgb(image, x, y);
            bool near = true;
            for (int shift = 0; shift < 24; shift += 8)
                near = near && std::abs(int((pixel >> shift) & 0xFF) -
                                        int((color >> shift) & 0xFF)) <= tolerance;
            count += near;
        }
    return count;
}

class SGuiPaintTest : public GuiTest {
protected:
    // Builds the window from a document and draws it.
    std::unique_ptr<SImage> Build(const char* text, const char* picture) {
        m_document = ParseDocument(text);
        EXPECT_TRUE(m_window.CreateFromJson(m_document.get(), nullptr, 0, false));
        return Shot(picture);
    }
    std::unique_ptr<SImage> Shot(const char* picture) {
        m_window.Paint();
        std::unique_ptr<SImage> image = ReadAll(m_window.gpu);
        SavePicture(*image, picture);
        return image;
    }
    void TearDown() override {
        Destroy(m_window);
        GuiTest::TearDown();
    }

    std::unique_ptr<SJsonObj> m_document;
    RecordingGui m_window;
};

TEST_F(SGuiPaintTest, CellsShowTheirColourAndSeparatorsTheBackground) {
    auto image = Build(R"({"width":200,"height":60,"style":3,"root":{"type":2,"color":-16777216,
        "cells":[{"size":99,"cell":{"type":0,"color":-16777216}},
                 {"size":-1,"cell":{"type":0,"color":2105376}}]}})",
                       "sgui-cells");
    EXPECT_EQ(Rgb(*image, kFrame + 50, kClientTop + 30), SGui::kCellColor);
    EXPECT_EQ(Rgb(*image, kFrame + 150, kClientTop + 30), 0x202020u); // alpha 0 is opaque
    EXPECT_EQ(Rgb(*image, kFrame + 99, kClientTop + 30), SGui::kBackgroundColor);
    EXPECT_EQ(Rgb(*image, kFrame + 98, kClientTop + 30), SGui::kCellColor);
    EXPECT_EQ(Rgb(*image, kFrame + 100, kClientTop + 30), 0x202020u);
    Destroy(m_window);

    // Without its right border the left cell covers the separator.
    auto covered = Build(R"({"width":200,"height":60,"style":3,"root":{"type":2,
        "cells":[{"size":99,"cell":{"type":0,"color":-16777216,"noRight":true}},
                 {"size":-1,"cell":{"type":0,"color":2105376}}]}})",
                         "sgui-cells-no-right");
    EXPECT_EQ(Rgb(*covered, kFrame + 99, kClientTop + 30), SGui::kCellColor);
}

TEST_F(SGuiPaintTest, TheFrameAndCaptionBarCarryTheButtons) {
    constexpr uint64_t kAll = SGui::kStyleBorder | SGui::kStyleCaption | SGui::kStyleClose |
                              SGui::kStyleMaximize | SGui::kStyleMinimize | SGui::kStyleResizable;
    auto image =
        Build(R"({"width":300,"height":80,"style":63,"caption":"Varnok"})", "sgui-caption");
    const int width = 300 + 2 * kFrame;
    ASSERT_EQ(m_window.style, kAll);
    EXPECT_EQ(Rgb(*image, 1, 50), SGui::kFrameColor);
    EXPECT_EQ(Rgb(*image, width - 2, 50), SGui::kFrameColor);
    // The close cross in red in the rightmost step, the maximize square and the
    // minimize bar in the button colour in the next two.
    const int closeLeft = width - kFrame - SGui::kCaptionButtonStep;
    EXPECT_GT(CountNear(*image, {closeLeft, kFrame, SGui::kCaptionButtonWidth, 22}, 0x0020E0, 40),
              4);
    const int maximizeLeft = closeLeft - SGui::kCaptionButtonStep;
    EXPECT_EQ(Rgb(*image, maximizeLeft + 4, kFrame + 2 + 9), SGui::kCaptionButtonColor);
    const int minimizeLeft = maximizeLeft - SGui::kCaptionButtonStep;
    EXPECT_EQ(Rgb(*image, minimizeLeft + 5 + 3, kFrame + 16), SGui::kCaptionButtonColor);
    EXPECT_EQ(Rgb(*image, minimizeLeft + 5 + 3, kFrame + 14), SGui::kCaptionColor);
    // The title in the caption text colour at the left.
    EXPECT_GT(CountNear(*image, {kFrame + 2, kFrame, 60, 22}, SGui::kCaptionTextColor, 24), 10);
    // A content pixel: an empty root cell of colour 0.
    EXPECT_EQ(Rgb(*image, kFrame + 150, kClientTop + 40), 0u);

    // Maximized: no frame, the caption bar from the corner.
    platform::ShowWindow(m_window.handle, platform::SW_MAXIMIZE);
    auto maximized = Shot("sgui-caption-maximized");
    EXPECT_EQ(Rgb(*maximized, 1, 1), SGui::kCaptionColor);
    EXPECT_EQ(Rgb(*maximized, 1, SGui::kCaptionHeight + 1), 0u);
}

TEST_F(SGuiPaintTest, ATabSplitsTheTitleAndAnEqualsSignTheHint) {
    auto image =
        Build(R"({"width":400,"height":40,"style":3,"caption":"Scene\tHERO"})", "sgui-title-tab");
    const int width = 400 + 2 * kFrame;
    // The part after the TAB is centred: nothing orange while unmodified.
    const REC2 centre{width / 2 - 40, kFrame, 80, SGui::kCaptionHeight};
    EXPECT_GT(CountNear(*image, centre, SGui::kCaptionTextColor, 24), 10);
    EXPECT_EQ(CountNear(*image, centre, 0x0080FF, 40), 0);
    m_window.SetModified(true);
    auto modified = Shot("sgui-title-modified");
    EXPECT_GT(CountNear(*modified, centre, 0x0080FF, 40), 10);
    EXPECT_GT(CountNear(*modified, {kFrame + 2, kFrame, 50, 22}, SGui::kCaptionTextColor, 24), 10);

    m_window.SetTip("Magnify boxes\tM");
    EXPECT_STREQ(m_window.tip.GetText(), "Magnify boxes=M");
    auto hinted = Shot("sgui-hint");
    const int measured = AppState->fonts[kFontNormal]->MeasureText("Magnify boxes=M", -1).x;
    const int right = width - kFrame - 2;
    const REC2 box{right - measured - 12, kFrame + 2, measured + 12, 18};
    // The shortcut in grey at the box's right end (no pixel as light as the
    // description), the description in the caption text colour at its left.
    const REC2 shortcut{box.x + box.w - 18, box.y + 5, 12, box.h - 10};
    EXPECT_GT(CountNear(*hinted, shortcut, 0x808080, 20), 3);
    EXPECT_EQ(CountNear(*hinted, shortcut, SGui::kCaptionTextColor, 24), 0);
    EXPECT_GT(
        CountNear(*hinted, {box.x + 6, box.y + 2, 30, box.h - 4}, SGui::kCaptionTextColor, 24), 5);
    // The rounded outline passes through the middle of the box's top edge.
    EXPECT_EQ(Rgb(*hinted, box.x + box.w / 2, box.y), SGui::kCaptionTextColor);
}

TEST_F(SGuiPaintTest, AHintStaysReadableOverALongTitle) {
    const std::string title(120, 'M');
    const std::string layout =
        R"({"width":400,"height":40,"style":3,"caption":")" + title + R"("})";
    auto plain = Build(layout.c_str(), "sgui-long-title");
    const int width = 400 + 2 * kFrame;
    // A hint whose description is blank: inside its box only the shortcut draws.
    const char* hint = "              =X";
    m_window.SetTip(hint);
    auto hinted = Shot("sgui-hint-over-title");
    const int measured = AppState->fonts[kFontNormal]->MeasureText(hint, -1).x;
    const int right = width - kFrame - 2;
    const REC2 box{right - measured - 12, kFrame + 2, measured + 12, 18};
    const REC2 blank{box.x + 4, box.y + 3, box.w / 2, box.h - 6};
    EXPECT_GT(CountNear(*plain, blank, SGui::kCaptionTextColor, 60), 5) << "the title runs there";
    EXPECT_EQ(CountNear(*hinted, blank, SGui::kCaptionTextColor, 60), 0);
}

// The columns of the caption band where a colour is drawn: the first and the last,
// -1 for none.
struct INK {
    int first = -1;
    int last = -1;
};
INK FindInk(const SImage& image, int width, uint32_t color) {
    INK ink;
    for (int x = 0; x < width; x++)
        if (CountNear(image, {x, kFrame, 1, SGui::kCaptionHeight}, color, 60) > 0) {
            if (ink.first < 0) ink.first = x;
            ink.last = x;
        }
    return ink;
}

// A second part of the title that centred would reach the first is drawn right
// of it, whole while it fits there, else with its start left out.
TEST_F(SGuiPaintTest, ALongSecondPartOfTheTitleKeepsClearOfTheFirst) {
    constexpr int kWidth = 500;
    constexpr const char* kTitle = "VarnokStudio \x97 2.0.21 PREVIEW";
    const struct {
        const char* name;
        const char* second;
        bool whole;
    } cases[] = {
        {"pushed right", "/tmp/Games/Gadabout/Gadabout.varnok", true},
        {"shortened", "/home/author/Projects/Adventures/Of/A/Rather/Long/Name/Gadabout.varnok",
         false},
    };
    SFont& font = *AppState->fonts[kFontNormal];
    const int width = kWidth + 2 * kFrame;
    const int bandLeft = kFrame + 2, bandRight = width - kFrame - 2;
    const int titleWidth = font.MeasureText(kTitle, -1).x;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int measured = font.MeasureText(c.second, -1).x;
        // Centred, each would run into the title; only the first fits beside it.
        ASSERT_LT((bandRight - bandLeft - measured) / 2, titleWidth);
        ASSERT_EQ(measured < bandRight - bandLeft - titleWidth - 20, c.whole);
        m_document = ParseDocument(R"({"width":500,"height":40,"style":3})");
        ASSERT_TRUE(m_window.CreateFromJson(m_document.get(), nullptr, 0, false));
        m_window.SetCaption((std::string(kTitle) + "\t" + c.second).c_str());
        m_window.SetModified(true);
        auto image = Shot(c.whole ? "sgui-title-pushed" : "sgui-title-shortened");
        const INK title = FindInk(*image, width, SGui::kCaptionTextColor);
        const INK second = FindInk(*image, width, 0x0080FF);
        ASSERT_GE(second.first, 0);
        EXPECT_GT(second.first, title.last) << "the parts are drawn over each other";
        EXPECT_LE(second.last, bandRight);
        if (c.whole)
            EXPECT_GE(second.last - second.first + 1, measured - 2);
        else
            EXPECT_GE(second.last, bandRight - 12) << "the end of the text is not drawn";
        Destroy(m_window);
    }
}

TEST_F(SGuiPaintTest, ADisabledWindowIsDimmedAndTheFocusMarked) {
    auto image = Build(R"({"width":120,"height":60,"style":3,"root":{"type":3,"cells":[
        {"size":30,"cell":{"type":1,"ctrl":{"type":4346958,"caption":"OK","id":40}}},
        {"size":-1,"cell":{"type":0,"color":-16777216}}]}})",
                       "sgui-enabled");
    SGuiBase* button = nullptr;
    ASSERT_TRUE(m_window.controlsById.Find(ID(40), button));
    EXPECT_EQ(Rgb(*image, kFrame + 3, kClientTop + 3), SGuiButton::kPushBackground);

    // The focused control's cell gets a line along its bottom edge.
    m_window.SetFocusControl(button, /*notify=*/false);
    auto focused = Shot("sgui-focus-mark");
    EXPECT_EQ(Rgb(*focused, kFrame + 60, kClientTop + 30), SGui::kFocusMarkColor);
    EXPECT_EQ(Rgb(*focused, kFrame + 60, kClientTop + 31), SGui::kCellColor);

    m_window.SetDisabled(true);
    auto dimmed = Shot("sgui-disabled");
    // A light wash then a dark veil over the content; the caption stays.
    const uint32_t cell = Rgb(*dimmed, kFrame + 60, kClientTop + 45);
    EXPECT_NEAR(int(cell & 0xFF), 39, 3);
    EXPECT_EQ(cell & 0xFF, (cell >> 8) & 0xFF);
    EXPECT_LT(int(Rgb(*dimmed, kFrame + 3, kClientTop + 3) & 0xFF), 0x38);
    EXPECT_EQ(Rgb(*dimmed, kFrame + 60, kFrame + 1), SGui::kCaptionColor);
    EXPECT_NE(Rgb(*dimmed, kFrame + 60, kClientTop + 30), SGui::kFocusMarkColor);
}

// Tells its page after drawing when its option asks.
class OwnerDrawn : public RecordingGui {
public:
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        if (code == kNotifyDrawn) {
            auto* gpu = reinterpret_cast<SGpu*>(wParam);
            const auto* clip = reinterpret_cast<const REC2*>(lParam);
            gpu->FillRect({0, 0, clip->w, 2}, 0x0000FF);
        }
        return RecordingGui::OnNotify(sender, code, wParam, lParam, x);
    }
};

TEST_F(SGuiPaintTest, AControlAskingForItTellsItsOwnerAfterEachDraw) {
    OwnerDrawn window;
    auto document = ParseDocument(R"({"width":80,"height":40,"root":{"type":1,
        "ctrl":{"type":4346958,"option":4294967296}}})");
    ASSERT_TRUE(window.CreateFromJson(document.get(), nullptr, 0, false));
    window.Paint();
    window.Paint();
    std::vector<uint32_t> codes = CodesOf(&window);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), uint32_t(kNotifyDrawn)), 2);
    auto image = ReadAll(window.gpu);
    EXPECT_EQ(Rgb(*image, 10, 1), 0x0000FFu);
    EXPECT_EQ(Rgb(*image, 10, 5), SGuiButton::kPushBackground);
    Destroy(window);
}

TEST_F(SGuiPaintTest, ThePreviewOutlinesLinesAndHatchesEmptyCells) {
    RecordingGui& window = m_window;
    ASSERT_TRUE(window.Create(SGui::kStyleBorder | SGui::kStyleCaption, nullptr, 0, true));
    window.designWidth = 108;
    window.designHeight = 86;
    auto document = ParseDocument(R"({"width":100,"height":60,"style":3,"root":{"type":2,"cells":[
        {"size":40,"cell":{"type":0,"color":-16777216}},{"size":-1,"cell":{"type":4}}]}})");
    ASSERT_TRUE(window.LoadCells(document.get(), nullptr, /*design=*/true));
    ASSERT_TRUE(window.gpu.InitOffscreen(108, 86));
    window.LayoutCells(nullptr, true);
    auto image = Shot("sgui-preview");
    // The columns outlined, the empty cell hatched in the frame colour, the pages
    // cell without pages in grey.
    EXPECT_EQ(Rgb(*image, kFrame + 50, kClientTop), 0xF8F8F8u);
    EXPECT_GT(CountNear(*image, {kFrame + 5, kClientTop + 5, 30, 40}, SGui::kFrameColor, 12), 20);
    EXPECT_GT(CountNear(*image, {kFrame + 50, kClientTop + 5, 40, 40}, 0x808080, 12), 20);

    // The selected cell outlined twice, its parent in orange.
    window.selectedCell = window.rootCell.GetChild(0);
    auto selected = Shot("sgui-preview-selected");
    EXPECT_EQ(Rgb(*selected, kFrame + 10, kClientTop + 2), 0x975E36u);
    EXPECT_EQ(Rgb(*selected, kFrame + 10, kClientTop + 3), 0x975E36u);
    EXPECT_EQ(Rgb(*selected, kFrame + 50, kClientTop), 0x0080FFu);
}

} // namespace
