/*
 * Checks how a window's placement is stored in the registry as JSON text and brought back. The
 * first tests call the fitting functions directly with plain rectangles, so they need no window.
 * The others share a fixture whose window is built from a JSON layout with a collapsible cell;
 * they write a text with Store or SavePlacement, call LoadPlacement, and compare the window's
 * rectangle, its state and the text saved next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/desktop/SRegistry.h"
#include "gui/GuiTest.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/SGui.h"
#include "platform/WindowPosition.h"

namespace {

constexpr const char* kKey = "Software\\Tolmar\\Varnok";
// Edges this far out make a plain 64-bit subtraction overflow: kFar - (-kFar) does not fit in
// int64_t.
constexpr int64_t kFar = std::numeric_limits<int64_t>::max();

// The size is settled first and the position after it. For the right edge case, 2000 - 1800 = 200
// wide, and 1920 - 200 = 1720 is the last x at which that fits. Without a work area nothing is
// moved in, but values are still held within 32767 either way.
TEST(FitSavedRect, ASavedRectangleIsFittedIntoTheWorkArea) {
    const REC2 area{0, 0, 1920, 1040};
    // Used only when the edges are inside out: the 10 by 20 rectangle of the far off case keeps
    // its size, though it is smaller than this.
    const VEC2 least{100, 80};
    const struct {
        const char* name;
        int64_t left, top, right, bottom;
        REC2 workArea;
        REC2 fitted;
    } cases[] = {
        {"inside stays", 100, 50, 500, 350, area, {100, 50, 400, 300}},
        {"left of the area moves in", -50, 10, 350, 210, area, {0, 10, 400, 200}},
        {"past the right edge moves back", 1800, 900, 2000, 1100, area, {1720, 840, 200, 200}},
        {"wider than the area takes its width", 10, 10, 3010, 210, area, {0, 10, 1920, 200}},
        {"an area elsewhere", -5, -5, 95, 95, {1920, 0, 1280, 1024}, {1920, 0, 100, 100}},
        {"inside out takes the least size", 500, 400, 100, 100, area, {500, 400, 100, 80}},
        {"far off ends inside", kFar - 10, -kFar, kFar, -kFar + 20, area, {1910, 0, 10, 20}},
        {"an unknown area takes it as saved", -50, 3000, 250, 3400, {}, {-50, 3000, 300, 400}},
        {"unknown and far off", -kFar, kFar - 1, kFar, kFar, {}, {-32767, 32767, 32767, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitSavedRect(c.left, c.top, c.right, c.bottom, c.workArea, least), c.fitted);
    }
}

// One missing dimension is enough to count as empty: the area 0 wide and 500 high also gives the
// display.
TEST(PickMaximizeArea, AnEmptyWorkAreaMaximizesToTheDisplay) {
    const REC2 display{0, 0, 1920, 1080};
    EXPECT_EQ(PickMaximizeArea({0, 30, 1920, 1050}, display), (REC2{0, 30, 1920, 1050}));
    EXPECT_EQ(PickMaximizeArea({}, display), display);
    EXPECT_EQ(PickMaximizeArea({100, 100, 0, 500}, display), display);
}

// A window whose hook makes a label that collapses cell 31.
class ExpanderGui : public RecordingGui {
public:
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t, SJsonObj*) override {
        if (type != kTypeUser) return nullptr;
        auto made = std::make_unique<RecordingControl>();
        // Must match the page number of the pages cell in the fixture's document.
        made->expandPage = 31;
        return made;
    }
};

class SGuiPlacementTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Three rows: a control 20 high, the collapsible cell 31 with two pages at 60, and the
        // remaining space.
        m_document = ParseDocument(R"({"width":300,"height":200,"style":35,"root":{"type":3,
            "cells":[{"size":20,"cell":{"type":1,"ctrl":{"type":5591890,"id":40}}},
            {"size":60,"cell":{"type":4,"page":31,"cells":[{"size":-1,"cell":{}},
                {"size":-1,"cell":{}}]}},{"size":-1,"cell":{}}]}})");
        ASSERT_TRUE(m_window.CreateFromJson(m_document.get(), nullptr, 0, false));
        // Expected positions are computed from this, so the tests do not depend on the size of the
        // display they run on.
        ASSERT_TRUE(platform::GetWorkArea(m_window.handle, m_area));
    }
    void TearDown() override {
        Destroy(m_window);
        GuiTest::TearDown();
    }
    WINDOWRECT Rect() const {
        WINDOWRECT rect;
        EXPECT_TRUE(platform::GetWindowRect(m_window.handle, rect));
        return rect;
    }
    // Writes the text as it is, past SavePlacement, so a test can offer LoadPlacement values that
    // it would not save itself.
    static bool Store(const char* text) {
        return SRegistry().SetString(HKEY_CURRENT_USER, kKey, "gui", text);
    }
    static SString Stored() { return SRegistry().GetString(kKey, "gui"); }

    PrivateRegistry m_registry;
    std::unique_ptr<SJsonObj> m_document;
    ExpanderGui m_window;
    WINDOWRECT m_area;
};

TEST_F(SGuiPlacementTest, APlacementIsSavedAsOneJsonTextAndRestored) {
    platform::MoveWindow(m_window.handle, 40, 30, 308, 230);
    ASSERT_TRUE(m_window.SavePlacement("Tolmar", "Varnok", "gui"));
    // The whole text is compared, so the order of the keys counts too. The edges come from
    // position plus size: 40 + 308 = 348 and 30 + 230 = 260.
    EXPECT_STREQ(Stored().GetText(),
                 R"({"desktop":"{00000000-0000-0000-0000-000000000000}","left":40,"top":30,)"
                 R"("right":348,"bottom":260,"visible":false,"minimized":false,)"
                 R"("maximized":false,"root":{"collapsed":[]}})");
    // Moved away first, so that only the load can bring the old rectangle back.
    platform::MoveWindow(m_window.handle, 0, 0, 200, 150);
    ASSERT_TRUE(m_window.LoadPlacement("Tolmar", "Varnok", "gui"));
    EXPECT_EQ(Rect(), (WINDOWRECT{40, 30, 308, 230}));
    EXPECT_FALSE(m_window.shown);

    // Maximized while saved, the hidden window shows maximized; "visible" and
    // "minimized" change nothing.
    ASSERT_TRUE(Store(R"({"left":40,"top":30,"right":348,"bottom":260,"visible":false,)"
                      R"("minimized":true,"maximized":true})"));
    ASSERT_TRUE(m_window.LoadPlacement("Tolmar", "Varnok", "gui"));
    EXPECT_TRUE(m_window.shown);
    EXPECT_TRUE(platform::IsZoomed(m_window.handle));
    EXPECT_FALSE(platform::IsIconic(m_window.handle));
    ASSERT_TRUE(m_window.SavePlacement("Tolmar", "Varnok", "gui"));
    // While maximized, the saved edges are still those of the normal window, 348 and 260, so a
    // later restore has a size to return to.
    EXPECT_NE(Stored().Find(R"("left":40,"top":30,"right":348,"bottom":260,"visible":true,)"
                            R"("minimized":false,"maximized":true)"),
              -1)
        << Stored().GetText();
}

TEST_F(SGuiPlacementTest, APlacementIsFittedToTheWorkAreaAndAFixedWindowKeepsItsSize) {
    ASSERT_TRUE(Store(R"({"left":-50,"top":10,"right":3000,"bottom":110})"));
    ASSERT_TRUE(m_window.LoadPlacement("Tolmar", "Varnok", "gui"));
    // The saved width, 3000 + 50 = 3050, is cut to the work area and x moves to its left edge,
    // while the height of 100 stays. The area may begin below 10, hence the max.
    EXPECT_EQ(Rect(), (WINDOWRECT{m_area.x, std::max(m_area.y, 10), m_area.width, 100}));

    // Without the resizable style only the position is taken from the text; the window keeps the
    // 308 by 230 set on the next line.
    m_window.style &= ~SGui::kStyleResizable;
    platform::MoveWindow(m_window.handle, 0, 0, 308, 230);
    ASSERT_TRUE(m_window.LoadPlacement("Tolmar", "Varnok", "gui"));
    EXPECT_EQ(Rect(), (WINDOWRECT{m_area.x, std::max(m_area.y, 10), 308, 230}));

    // Inside out: the least size the window takes.
    m_window.style |= SGui::kStyleResizable;
    ASSERT_TRUE(Store(R"({"left":60,"top":70,"right":10,"bottom":10})"));
    ASSERT_TRUE(m_window.LoadPlacement("Tolmar", "Varnok", "gui"));
    EXPECT_EQ(Rect(), (WINDOWRECT{60, 70, 100, 100}));
}

TEST_F(SGuiPlacementTest, AValueThatIsNoPlacementChangesNothing) {
    platform::MoveWindow(m_window.handle, 5, 6, 308, 230);
    // In turn: nothing, an array, an object after a space, an object cut short and a key without
    // quotes. The third is valid JSON, yet refused, so the text has to start with its brace.
    const char* values[] = {"", "[1,2]", " {\"left\":1}", "{\"left\":", "{left:1}"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(Store(value));
        EXPECT_FALSE(m_window.LoadPlacement("Tolmar", "Varnok", "gui"));
        EXPECT_EQ(Rect(), (WINDOWRECT{5, 6, 308, 230}));
    }
    EXPECT_FALSE(m_window.LoadPlacement("Tolmar", "Varnok", "missing"));
    ASSERT_TRUE(m_window.SavePlacement("Tolmar", "Varnok", "gui"));
    // After the reset the value reads as empty, and loading fails just as for a name that was
    // never saved.
    ASSERT_TRUE(ResetWindowPlacement("Tolmar", "Varnok", "gui"));
    EXPECT_TRUE(Stored().IsEmpty());
    EXPECT_FALSE(m_window.LoadPlacement("Tolmar", "Varnok", "gui"));

    // Never created, so it has no window handle; saving and loading both report failure.
    RecordingGui handleless;
    EXPECT_FALSE(handleless.SavePlacement("Tolmar", "Varnok", "gui"));
    EXPECT_FALSE(handleless.LoadPlacement("Tolmar", "Varnok", "gui"));
}

TEST_F(SGuiPlacementTest, CollapsedCellsAreSavedAndCollapsedAgain) {
    SGuiCell* collapsible = m_window.FindCell(31);
    ASSERT_NE(collapsible, nullptr);
    ASSERT_TRUE(m_window.SavePlacement("Tolmar", "Varnok", "gui"));
    EXPECT_NE(Stored().Find(R"("root":{"collapsed":[]})"), -1) << Stored().GetText();

    // 77 names no cell of this window. Loading passes over it and still collapses 31, and the next
    // save lists 31 alone.
    ASSERT_TRUE(
        Store(R"({"left":10,"top":10,"right":318,"bottom":240,"root":{"collapsed":[31,77]}})"));
    ASSERT_TRUE(m_window.LoadPlacement("Tolmar", "Varnok", "gui"));
    // Collapsed means the second page is current and the row, 60 high in the document, has shrunk
    // to nothing.
    EXPECT_EQ(collapsible->currentPage, 1);
    EXPECT_EQ(collapsible->rect.h, 0);
    ASSERT_TRUE(m_window.SavePlacement("Tolmar", "Varnok", "gui"));
    EXPECT_NE(Stored().Find(R"("root":{"collapsed":[31]})"), -1) << Stored().GetText();
}

} // namespace
