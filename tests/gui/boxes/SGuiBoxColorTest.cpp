#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ImagePixels.h"
#include "gui/boxes/BoxTest.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"

namespace {

// Whether a pixel of the rectangle is within a little of the colour in each channel.
bool HasNear(const SImage& image, const REC2& rect, uint32_t color) {
    constexpr int kTolerance = 0x30;
    for (int y = rect.y; y < rect.y + rect.h; y++)
        for (int x = rect.x; x < rect.x + rect.w; x++) {
            const uint32_t pixel = PixelAt(image, x, y);
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int(pixel >> shift & 0xFF) - int(color >> shift & 0xFF)) <
                                   kTolerance;
            if (near) return true;
        }
    return false;
}

class SGuiBoxColorTest : public BoxTest {
protected:
    void TearDown() override {
        Destroy(m_box);
        BoxTest::TearDown();
    }
    // The picker set up on the colour, shown but not run.
    void Open(uint32_t color, bool withAlpha) {
        m_box.withoutAlpha = !withAlpha;
        m_box.SetColor(color, true, false);
        ASSERT_TRUE(m_box.Setup(SGuiBox::kColor, "Color", nullptr));
        m_box.Show(true);
        DispatchWaiting();
    }
    std::string Row(const char* key) const { return Row(m_box, key); }
    static std::string Row(const SGuiBox& box, const char* key) {
        SGuiList* grid = box.propertyControl;
        const ID row = grid->FindItemByKey(key, SGuiList::kSecond, SGuiList::kRoot, true, true);
        if (row == SGuiList::kNone) return "(none)";
        return grid->GetSubText(row, SGuiList::kSecond).GetText();
    }
    // A value typed into a row, told to the box as the grid tells it.
    int64_t Type(const char* key, const char* value) {
        SGuiList* grid = m_box.propertyControl;
        const ID row = grid->FindItemByKey(key, SGuiList::kSecond, SGuiList::kRoot, true, true);
        SGuiListSub* cell = grid->GetValueCell(row);
        EXPECT_NE(cell, nullptr);
        if (!cell) return 0;
        cell->text = value;
        return grid->Notify(SGuiList::kNotifyValueChanged, reinterpret_cast<WPARAM>(cell), 0,
                            nullptr);
    }
    void Mouse(SGuiBase* control, int x, int y) {
        control->OnMouse(kCtrlCapturedMove, GUIMOUSE{x, y});
    }

    SGuiBox m_box;
};

TEST_F(SGuiBoxColorTest, DroppingAlphaShowsTheBytesAndAnswersWithoutAlpha) {
    std::string red, green, blue, hex, alpha;
    DuringRun([&](SGui&) {
        red = Row(FocusedBox(), "red");
        green = Row(FocusedBox(), "green");
        blue = Row(FocusedBox(), "blue");
        hex = Row(FocusedBox(), "hex");
        alpha = Row(FocusedBox(), "alpha");
        PushPress(SDLK_RETURN);
    });
    uint32_t out = 0xDEADBEEF;
    EXPECT_TRUE(ShowColorBox(nullptr, out, 0x80112233, /*dropAlpha=*/true));
    EXPECT_EQ(red, "51");
    EXPECT_EQ(green, "34");
    EXPECT_EQ(blue, "17");
    EXPECT_EQ(hex, "332211");
    EXPECT_EQ(alpha, "(none)");
    EXPECT_EQ(out, 0x00112233u);
}

TEST_F(SGuiBoxColorTest, CancelLeavesTheCallersColour) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_UNKNOWN}) {
        SCOPED_TRACE(key);
        DuringRun([key](SGui& window) {
            if (key == SDLK_ESCAPE)
                PushPress(key);
            else
                platform::SendMessage(window.handle, WM_CLOSE, 0, 0);
        });
        uint32_t out = 0x12345678;
        EXPECT_FALSE(ShowColorBox(nullptr, out, 0xFF00FF00, false));
        EXPECT_EQ(out, 0x12345678u);
    }
}

TEST_F(SGuiBoxColorTest, ClearAlphaShowsWhiteCrossedOut) {
    Open(0x00FFFFFF, /*withAlpha=*/true);
    EXPECT_EQ(Row("alpha"), "0");
    EXPECT_EQ(Row("hex"), "FFFFFF00");
    EXPECT_EQ(m_box.colorControl->backgroundColor, 0xFFFFFFu);
    EXPECT_TRUE(m_box.colorControl->crossed);
    Picture(m_box, "ColorBoxClear");
    Type("alpha", "200");
    EXPECT_FALSE(m_box.colorControl->crossed);
    EXPECT_EQ(m_box.color, 0xC8FFFFFFu);
}

TEST_F(SGuiBoxColorTest, HexTextThatDoesNotSurviveTheRoundTripIsRefused) {
    Open(0x000000, /*withAlpha=*/false);
    struct CASE {
        const char* typed;
        int64_t answer;
        uint32_t color;
        const char* hex;
    };
    const CASE cases[] = {
        {"ff0000", 0, 0x0000FF, "FF0000"}, {"GG0000", -1, 0x0000FF, "FF0000"},
        {"F", 0, 0x0000F0, "F00000"},      {"00ff00zz", 0, 0x00FF00, "00FF00"},
        {"", 0, 0x000000, "000000"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Type("hex", c.typed), c.answer);
        EXPECT_EQ(m_box.color, c.color);
        // A refused text is put back by the grid; an accepted one is rewritten.
        if (c.answer == 0) {
            EXPECT_EQ(Row("hex"), c.hex);
        }
    }
    EXPECT_EQ(Type("red", "300"), 0); // the low byte of the number
    EXPECT_EQ(Row("red"), "44");
    EXPECT_EQ(Type("green", "x"), 0);
    EXPECT_EQ(Row("green"), "0");
}

TEST_F(SGuiBoxColorTest, GreyHasNoHueAndTheSquareShowsGreys) {
    Open(0x808080, false);
    EXPECT_EQ(m_box.hue, 0);
    EXPECT_EQ(m_box.saturation, 0);
    EXPECT_EQ(m_box.value, 0x80);
    // The square shows the red hue: greys down its left edge, where the grey is.
    for (int y : {0, 100, 255}) {
        const uint32_t pixel = PixelAt(m_box.gridImage, 0, y);
        EXPECT_EQ(pixel & 0xFF, pixel >> 8 & 0xFF);
        EXPECT_EQ(pixel & 0xFF, pixel >> 16 & 0xFF);
    }
    EXPECT_EQ(PixelAt(m_box.gridImage, 255, 0), 0xFF0000FFu);
    // The strip's arrows sit at its bottom.
    const auto image = Picture(m_box, "ColorBoxGrey");
    const REC2 strip = m_box.hueControl->cell->rect;
    const REC2 bottom{m_box.contentOrigin.x + strip.x, m_box.contentOrigin.y + strip.y + 250, 10,
                      6};
    const REC2 middle{bottom.x, bottom.y - 130, 10, 6};
    EXPECT_TRUE(HasNear(*image, bottom, 0xF8F8F8));
    EXPECT_FALSE(HasNear(*image, middle, 0xF8F8F8));
}

TEST_F(SGuiBoxColorTest, PickingHoldsThePointInsideAndKeepsAlpha) {
    Open(0x40FF0000, /*withAlpha=*/true); // blue
    EXPECT_EQ(m_box.hue, 240);
    // Past the square's corner: full saturation and value.
    Mouse(m_box.gridControl, 300, -5);
    EXPECT_EQ(m_box.saturation, 255);
    EXPECT_EQ(m_box.value, 255);
    EXPECT_EQ(m_box.color, 0x40FF0000u);
    // The top of the strip is red; the alpha stays.
    Mouse(m_box.hueControl, 20, -40);
    EXPECT_EQ(m_box.hue, 359);
    EXPECT_EQ(m_box.color & 0xFF0000FF, 0x400000FFu);
    EXPECT_EQ(Row("alpha"), "64");
    // The square follows the hue.
    EXPECT_EQ(PixelAt(m_box.gridImage, 255, 0) & 0xFFFFFF, m_box.color & 0xFFFFFF);
    Mouse(m_box.gridControl, 0, 255);
    EXPECT_EQ(m_box.color, 0x40000000u);
    EXPECT_EQ(Row("hex"), "00000040");
}

TEST_F(SGuiBoxColorTest, TheSquareShowsRingsWhereTheColourIs) {
    Open(0x0080FF, false); // orange: hue 30, full saturation and value
    EXPECT_EQ(m_box.hue, 30);
    const auto image = Picture(m_box, "ColorBox");
    const REC2 square = m_box.gridControl->cell->rect;
    const int x = m_box.contentOrigin.x + square.x + 255, y = m_box.contentOrigin.y + square.y;
    // The light ring five pixels from the centre, the dark one at six.
    EXPECT_TRUE(HasNear(*image, {x - 6, y - 1, 3, 3}, 0xF8F8F8));
    EXPECT_TRUE(HasNear(*image, {x - 7, y - 1, 3, 3}, 0x080808));
    EXPECT_FALSE(HasNear(*image, {x - 30, y + 20, 5, 5}, 0x080808));
    // The preview shows the colour.
    const REC2 preview = m_box.colorControl->cell->rect;
    EXPECT_EQ(PixelAt(*image, m_box.contentOrigin.x + preview.x + preview.w / 2,
                      m_box.contentOrigin.y + preview.y + preview.h / 2) &
                  0xFFFFFF,
              0x0080FFu);
}

} // namespace
