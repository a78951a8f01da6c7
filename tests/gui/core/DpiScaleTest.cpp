/*
 * Compares a window built from one JSON layout at several DPI scales, and checks the scaling
 * function on its own. Measure sets the global scale, builds the window, collects its pixel sizes
 * and destroys it; the tests then hold those sizes against the ones at scale 1. The scale lives in
 * the shared application state, so each test sets it before building or scaling anything.
 */
#include "gui/core/DpiScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "graphics/SGpu.h"
#include "graphics/SSurface.h"
#include "gui/GuiTest.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"

namespace {

// A captioned window: a text of margin 4 in a row of 30 over a list.
constexpr const char* kScaledLayout =
    R"({"width":400,"height":300,"minWidth":200,"style":3,"root":{"type":3,"cells":[
        {"size":30,"cell":{"type":1,"ctrl":{"type":5527636,"id":40,"margin":4}}},
        {"size":-1,"minSize":50,"cell":{"type":1,"ctrl":{"type":5002068,"id":41}}}]}})";
constexpr int kPictureResource = 301; // 120 x 100

// What a person sees of the window, in pixels.
struct SCALEDSIZES {
    int clientWidth, clientHeight, minWidth, caption, border;
    int textRow, textMargin, listTop, listHeight, rowPitch, scrollBar;
    float fontLine;
    int pictureWidth, pictureHeight;
};

class DpiScaleTest : public GuiTest {
protected:
    // The scale has to be set before the window is created, since the layout, fonts and picture
    // are measured as they stand after creation. If either control is missing, the sizes stay
    // zero.
    SCALEDSIZES Measure(float scale) {
        SetDpiScale(scale);
        RecordingGui window;
        auto document = ParseDocument(kScaledLayout);
        EXPECT_TRUE(window.CreateFromJson(document.get(), nullptr, 0, /*design=*/false));
        auto* text = dynamic_cast<SGuiText*>(FindControl(window, 40));
        auto* list = dynamic_cast<SGuiList*>(FindControl(window, 41));
        SCALEDSIZES sizes{};
        if (text && list) {
            const VEC2 client = window.GetClientSize();
            // Loaded through the window's own gpu, so this has to happen before the window is
            // destroyed.
            SSurface* picture = LoadScaledResource(&window.gpu, kPictureResource);
            sizes = {client.x,
                     client.y,
                     window.minWidth,
                     window.captionHeight,
                     window.borderWidth,
                     text->cell->rect.h,
                     text->margins[0],
                     list->cell->rect.y,
                     list->cell->rect.h,
                     list->GetRowPitch(),
                     list->barThickness,
                     AppState->fonts[kFontNormal]->lineHeight,
                     picture ? picture->width : 0,
                     picture ? picture->height : 0};
        }
        Destroy(window);
        return sizes;
    }
};

// Within a pixel or two of the size times the scale: separators stay one pixel and
// rows and fonts round.
void ExpectScaled(const char* what, float base, float scaled, float scale, float slack) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(scaled, base * scale, slack) << "at 1.0: " << base;
}

TEST_F(DpiScaleTest, AWindowAtAScaleIsTheSameWindowLarger) {
    const SCALEDSIZES base = Measure(1.0f);
    // Stops here if the window was not measured; sizes of zero would otherwise match their scaled
    // selves and every comparison would pass.
    ASSERT_EQ(base.clientWidth, 400);
    for (float scale : {1.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        const SCALEDSIZES at = Measure(scale);
        ExpectScaled("client width", base.clientWidth, at.clientWidth, scale, 0);
        ExpectScaled("client height", base.clientHeight, at.clientHeight, scale, 0);
        ExpectScaled("least width", base.minWidth, at.minWidth, scale, 0);
        ExpectScaled("caption", base.caption, at.caption, scale, 0);
        ExpectScaled("frame", base.border, at.border, scale, 0);
        ExpectScaled("text row", base.textRow, at.textRow, scale, 0);
        ExpectScaled("text margin", base.textMargin, at.textMargin, scale, 0);
        ExpectScaled("list top", base.listTop, at.listTop, scale, 1);
        ExpectScaled("list height", base.listHeight, at.listHeight, scale, 1);
        ExpectScaled("list row", base.rowPitch, at.rowPitch, scale, 2);
        ExpectScaled("scroll bar", base.scrollBar, at.scrollBar, scale, 0);
        ExpectScaled("font line", base.fontLine, at.fontLine, scale, 1);
        ExpectScaled("picture width", base.pictureWidth, at.pictureWidth, scale, 0);
        ExpectScaled("picture height", base.pictureHeight, at.pictureHeight, scale, 0);
    }
}

// In design mode the JSON numbers must survive untouched even at scale 2, both in the client size
// and in the declared row size.
TEST_F(DpiScaleTest, TheLayoutDesignerKeepsTheSizesAsWritten) {
    SetDpiScale(2.0f);
    RecordingGui window;
    auto document = ParseDocument(kScaledLayout);
    ASSERT_TRUE(window.CreateFromJson(document.get(), nullptr, 0, /*design=*/true));
    EXPECT_EQ(window.GetClientSize(), (VEC2{400, 300}));
    EXPECT_EQ(window.rootCell.declaredSizes[0], 30);
    Destroy(window);
}

TEST_F(DpiScaleTest, AScaleThatIsNoNumberIsTakenAsOne) {
    // NaN needs its own case, because it compares false with everything and so slips past a plain
    // test for zero or less.
    for (float scale : {0.0f, -2.0f, std::nanf("")}) {
        SCOPED_TRACE(scale);
        SetDpiScale(scale);
        EXPECT_EQ(AppState->dpiScale, 1.0f);
        EXPECT_EQ(ScaleByDpi(30), 30);
    }
    SetDpiScale(1.5f);
    EXPECT_EQ(ScaleByDpi(-1), -1); // a flexible size stays flexible
    EXPECT_EQ(ScaleByDpi(0), 0);
    // 55 x 1.5 = 82.5, and the half rounds up.
    EXPECT_EQ(ScaleByDpi(55), 83);
}

} // namespace
