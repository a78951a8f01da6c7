#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/ImagePixels.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGui.h"
#include "tests/app/AppTest.h"

namespace {

// Every push button is drawn alone at this size, wide enough for the longest caption.
constexpr int kWidth = 260;
constexpr int kHeight = 44;
// A caption's ink centre may stray this far from the button's centre.
constexpr int kBandX = kWidth / 8;
constexpr int kBandY = kHeight / 6;

struct INK {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    bool Found() const { return right >= 0; }
};

// The pixels that differ from the button's fill, sampled at its bottom right.
INK FindInk(const SImage& image) {
    const uint32_t fill = PixelAt(image, kWidth - 2, kHeight - 2);
    INK ink;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            if (PixelAt(image, x, y) == fill) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

// The main window's layout through the application, the dialogs' layouts as their
// windows make them.
class ButtonCaptionsTest : public AppTest {
protected:
    static std::unique_ptr<SGui> MakeDialog(int layout) {
        SMem text("BINARY", layout);
        SJsonObj document;
        auto window = std::make_unique<SGui>();
        if (text.GetSize() == 0 || !document.Read(&text, -1) ||
            !window->CreateFromJson(&document, nullptr, 0, /*design=*/false))
            return nullptr;
        return window;
    }

    // Draws each push button of the window that has a caption, without its picture,
    // and checks where the caption's ink lies; answers how many were checked.
    static int CheckCaptions(SGui& window, const char* layout) {
        int checked = 0;
        window.controlsById.Begin();
        while (window.controlsById.Next()) {
            auto* button = dynamic_cast<SGuiButton*>(*window.controlsById.GetValue());
            if (!button || (button->style & SGuiButton::kStyleCheckBox) || button->text.IsEmpty())
                continue;
            SCOPED_TRACE(std::string(layout) + " " + button->name.GetText());
            SGpu gpu;
            EXPECT_TRUE(gpu.InitOffscreen(kWidth, kHeight));
            EXPECT_TRUE(gpu.BeginDraw());
            SSurface* picture = button->image;
            button->image = nullptr;
            button->Draw(&gpu, {0, 0, kWidth, kHeight});
            button->image = picture;
            SImage image;
            EXPECT_TRUE(gpu.ReadPixels(&image, nullptr));
            gpu.EndDraw();
            const INK ink = FindInk(image);
            EXPECT_TRUE(ink.Found());
            if (!ink.Found()) continue;
            checked++;
            EXPECT_LE(std::abs((ink.left + ink.right) / 2 - kWidth / 2), kBandX)
                << "ink from x " << ink.left << " to " << ink.right;
            // A caption the layout puts at the bottom stays in the lower half.
            if (button->alignment & SFont::kAlignBottom)
                EXPECT_GE(ink.top, kHeight / 2);
            else
                EXPECT_LE(std::abs((ink.top + ink.bottom) / 2 - kHeight / 2), kBandY)
                    << "ink from y " << ink.top << " to " << ink.bottom;
        }
        return checked;
    }
};

} // namespace

TEST_F(ButtonCaptionsTest, EveryLayoutCentresItsPushButtonCaptions) {
    ASSERT_TRUE(Build());
    // The build page's, the start and help pages', the sheets' and the questions'.
    EXPECT_GE(CheckCaptions(*m_app, "main"), 30);
    for (int layout : {202, 203}) {
        std::unique_ptr<SGui> dialog = MakeDialog(layout);
        ASSERT_NE(dialog, nullptr) << layout;
        EXPECT_EQ(CheckCaptions(*dialog, std::to_string(layout).c_str()), 2);
    }
}
