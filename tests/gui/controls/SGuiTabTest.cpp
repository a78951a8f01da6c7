#include "gui/controls/SGuiTab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/controls/ShownControl.h"
#include "gui/core/ControlFactory.h"

namespace {

constexpr int kTabWidth = 300, kTabHeight = 24;
constexpr const char* kStrip = R"({"type":5521730})";
constexpr uint32_t kRed = 0x0000FF;

class SGuiTabTest : public ShownControlTest {
protected:
    SGuiTab* Strip(uint64_t options = 0, int width = kTabWidth) {
        SGuiTab* strip = BuildShown<SGuiTab>(
            R"({"type":5521730,"option":)" + std::to_string(options) + "}", width, kTabHeight);
        return strip;
    }
    std::vector<std::string> Labels(const SGuiTab& strip) const {
        std::vector<std::string> labels;
        for (const auto& tab : strip.tabs)
            labels.push_back(tab->label.GetText());
        return labels;
    }
    // The 4027 notifications as (by user, selected ID).
    std::vector<std::pair<WPARAM, LPARAM>> Selections() const {
        std::vector<std::pair<WPARAM, LPARAM>> found;
        for (const EVENT& event : Told(SGuiTab::kNotifySelected))
            found.push_back({event.wParam, event.lParam});
        return found;
    }
    static int Middle(const REC2& rect) { return rect.x + rect.w / 2; }
    // Something other than the background is drawn in the rectangle.
    bool Marked(const REC2& rect) const {
        for (int y = rect.y; y < rect.y + rect.h; y++)
            for (int x = rect.x; x < rect.x + rect.w; x++)
                if (At(x, y) != SGuiTab::kBackground) return true;
        return false;
    }
};

TEST_F(SGuiTabTest, AnEmptyStripDrawsItsBackgroundAlone) {
    SGuiTab* strip = Strip(SGuiTab::kOptionClose | SGuiTab::kOptionScroll);
    EXPECT_EQ(strip->GetTabIndex(ID(1)), -1);
    EXPECT_EQ(strip->GetTabIndex(ID(4)), -1);
    EXPECT_EQ(strip->FindTab(ID(1)), nullptr);
    EXPECT_EQ(strip->FindTab(ID(4)), nullptr);
    Draw("tab-empty");
    for (int x = 0; x < kTabWidth; x += 3)
        for (int y = 0; y < kTabHeight; y += 3)
            ASSERT_EQ(At(x, y), SGuiTab::kBackground) << x << "," << y;
}

TEST_F(SGuiTabTest, AddingPlacesTabsAndNeverSelects) {
    SGuiTab* strip = Strip();
    const ID a = strip->AddTab("A", -1, ID(4));
    const ID c = strip->AddTab("C", -1, ID(4));
    EXPECT_EQ(strip->AddTab("B", -1, c), ID(34)); // in front of C
    strip->AddTab("First", -1, ID(1));
    strip->AddTab("Last", -1, ID(99)); // no such tab: appended
    EXPECT_EQ(Labels(*strip), (std::vector<std::string>{"First", "A", "B", "C", "Last"}));
    EXPECT_EQ(a, ID(32));
    EXPECT_EQ(strip->selectedId, ID());
    EXPECT_TRUE(Told(SGuiTab::kNotifySelected).empty());
    EXPECT_EQ(strip->GetTabIndex(ID(31)), 0);
    EXPECT_EQ(strip->GetTabIndex(ID(4)), 4);
    EXPECT_EQ(strip->GetTabIndex(ID(30)), -1);
    EXPECT_EQ(strip->GetTabIndex(c), 3);
    EXPECT_STREQ(strip->FindTab(ID(4))->label.GetText(), "Last");
}

TEST_F(SGuiTabTest, TabsFitLeftOfTheArrowsWithTheirMeasuredWidths) {
    SGuiTab* strip = Strip(SGuiTab::kOptionScroll | SGuiTab::kOptionClose);
    // The buttons from the right edge: a margin, the close button, next, previous.
    const int cy = kTabHeight / 2 - 6;
    EXPECT_EQ(strip->closeRect, (REC2{kTabWidth - 16, cy, 12, 12}));
    EXPECT_EQ(strip->nextRect, (REC2{kTabWidth - 28, cy, 12, 12}));
    EXPECT_EQ(strip->previousRect, (REC2{kTabWidth - 40, cy, 12, 12}));
    strip->minimumTabWidth = 55;
    for (int i = 0; i < 10; i++)
        strip->AddTab(("T" + std::to_string(i)).c_str(), -1, ID(4));
    // Each tab takes the minimum width, a pixel apart, as long as the sum of the
    // widths stays left of the previous arrow.
    const int fitting = (kTabWidth - 40 - 1) / 55;
    EXPECT_EQ(strip->visibleCount, fitting);
    EXPECT_EQ(strip->tabRects[1], (REC2{56, 0, 55, kTabHeight}));
    EXPECT_EQ(strip->tabRects[size_t(fitting)], REC2{});
    // A long label is measured: its width and 8 pixels.
    strip->minimumTabWidth = 0;
    strip->FindTab(ID(32))->label = "A rather long label";
    strip->UpdateLayout();
    const int measured = strip->font->MeasureText("A rather long label", -1).x;
    EXPECT_EQ(strip->tabRects[0].w, measured + 8);
    strip->FindTab(ID(32))->modified = true;
    strip->UpdateLayout();
    EXPECT_EQ(strip->tabRects[0].w, strip->font->MeasureText("A rather long label*", -1).x + 8);
}

TEST_F(SGuiTabTest, RemovingTheSelectedTabSelectsANeighbour) {
    SGuiTab* strip = Strip(SGuiTab::kOptionClose);
    const ID a = strip->AddTab("A", -1, ID(4));
    const ID b = strip->AddTab("B", -1, ID(4));
    const ID c = strip->AddTab("C", -1, ID(4));
    strip->SelectTab(b, false);
    Events().clear();
    // By the close button: the right-hand neighbour.
    Draw();
    Click(Middle(strip->closeRect), kTabHeight / 2);
    EXPECT_EQ(Labels(*strip), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(strip->selectedId, c);
    // The last tab: the left-hand one; the only tab: none.
    strip->RemoveTab(c);
    EXPECT_EQ(strip->selectedId, a);
    strip->RemoveTab(a);
    EXPECT_EQ(strip->selectedId, ID());
    EXPECT_EQ(Selections(), (std::vector<std::pair<WPARAM, LPARAM>>{
                                {1, LPARAM(c.value)}, {1, LPARAM(a.value)}, {1, 0}}));
    // An ID that names no tab changes nothing.
    strip->RemoveTab(ID(77));
    EXPECT_EQ(Told(SGuiTab::kNotifySelected).size(), 3u);
}

TEST_F(SGuiTabTest, RemovingTheLastTabKeepsTheRowAtItsStart) {
    SGuiTab* strip = Strip(SGuiTab::kOptionScroll);
    strip->RemoveTab(strip->AddTab("Only", -1, ID(4)));
    EXPECT_EQ(strip->firstVisible, 0);
    strip->UpdateLayout();
    Draw();
    const ID again = strip->AddTab("Again", -1, ID(4));
    EXPECT_EQ(strip->visibleCount, 1);
    EXPECT_NE(strip->tabRects[0], REC2{});
    strip->SelectTab(again, false);
    Draw("tab-again");
    EXPECT_TRUE(Shows(strip->tabRects[0], SGuiTab::kSelectedFill));
}

TEST_F(SGuiTabTest, TheArrowsScrollByOneTabAndHideAtTheEnds) {
    SGuiTab* strip = Strip(SGuiTab::kOptionScroll, 200);
    strip->minimumTabWidth = 60;
    for (int i = 0; i < 5; i++)
        strip->AddTab(("T" + std::to_string(i)).c_str(), -1, ID(4));
    ASSERT_EQ(strip->visibleCount, 2);
    // The previous arrow is hidden: a click on it does nothing.
    Click(Middle(strip->previousRect), kTabHeight / 2);
    EXPECT_EQ(strip->firstVisible, 0);
    for (int step = 1; step <= 3; step++) {
        Click(Middle(strip->nextRect), kTabHeight / 2);
        EXPECT_EQ(strip->firstVisible, step);
    }
    // The last tab shows: the next arrow is hidden and does nothing.
    EXPECT_EQ(strip->firstVisible + strip->visibleCount, 5);
    Draw("tab-scrolled");
    EXPECT_FALSE(Marked(strip->nextRect));
    EXPECT_TRUE(Marked(strip->previousRect));
    // The mouse over a shown button frames it.
    Move(Middle(strip->previousRect), kTabHeight / 2);
    Draw();
    EXPECT_EQ(At(strip->previousRect.x, strip->previousRect.y), SGuiTab::kText);
    Click(Middle(strip->nextRect), kTabHeight / 2);
    EXPECT_EQ(strip->firstVisible, 3);
    Click(Middle(strip->previousRect), kTabHeight / 2);
    EXPECT_EQ(strip->firstVisible, 2);
    EXPECT_EQ(strip->tabRects[0], REC2{});
}

// A row without the scroll option that is too narrow for its tabs cuts none: the
// arrows show and scroll it, as does the wheel, and every tab is reached at its
// full width. Wide enough again, it drops the arrows and shows every tab.
TEST_F(SGuiTabTest, ARowTooNarrowForItsTabsScrollsWithoutTheOption) {
    constexpr int kNarrow = 200, kWide = 400, kTabs = 6, kMinimum = 55;
    SGuiTab* strip = Strip(0, kNarrow);
    strip->minimumTabWidth = kMinimum;
    for (int i = 0; i < kTabs; i++)
        strip->AddTab(("T" + std::to_string(i)).c_str(), -1, ID(4));
    ASSERT_TRUE(strip->IsScrolling());
    ASSERT_LT(strip->visibleCount, kTabs);
    Draw("tab-crowded");
    EXPECT_TRUE(Marked(strip->nextRect));
    EXPECT_FALSE(Marked(strip->previousRect));
    std::vector<bool> reached(kTabs, false);
    const auto note = [&] {
        for (int i = 0; i < kTabs; i++) {
            const REC2& tab = strip->tabRects[size_t(i)];
            if (tab.w == kMinimum && tab.x + tab.w <= strip->previousRect.x)
                reached[size_t(i)] = true;
        }
    };
    note();
    while (strip->firstVisible + strip->visibleCount < kTabs) {
        const int first = strip->firstVisible;
        Click(Middle(strip->nextRect), kTabHeight / 2);
        ASSERT_EQ(strip->firstVisible, first + 1);
        note();
    }
    EXPECT_EQ(reached, std::vector<bool>(kTabs, true));
    // The wheel towards the user goes on, away from the user back.
    Move(Middle(strip->tabRects[size_t(strip->firstVisible)]), kTabHeight / 2);
    PushWheel(m_window.handle, 1, false);
    DispatchWaiting();
    EXPECT_EQ(strip->firstVisible, kTabs - strip->visibleCount - 1);
    PushWheel(m_window.handle, -1, false);
    DispatchWaiting();
    EXPECT_EQ(strip->firstVisible, kTabs - strip->visibleCount);
    // Wide enough: every tab from the first, no arrow.
    ASSERT_TRUE(platform::MoveWindow(m_window.handle, 0, 0, kWide, kTabHeight));
    DispatchWaiting();
    EXPECT_FALSE(strip->IsScrolling());
    EXPECT_EQ(strip->firstVisible, 0);
    EXPECT_EQ(strip->visibleCount, kTabs);
    Draw();
    EXPECT_FALSE(Marked(strip->nextRect));
}

TEST_F(SGuiTabTest, ATabsHintShowsInTheCaptionWhileTheMouseIsOverIt) {
    SGuiTab* strip = Strip();
    strip->AddTab("LUM\tLuminance\tL", -1, ID(4));
    strip->AddTab("SAT", -1, ID(4));
    EXPECT_STREQ(strip->FindTab(ID(1))->label.GetText(), "LUM");
    Move(Middle(strip->tabRects[0]), kTabHeight / 2);
    Draw("tab-hint");
    EXPECT_STREQ(m_window.tip.GetText(), "Luminance=L");
    EXPECT_EQ(strip->hintIndex, 0);
    // Painting again keeps it; the tab without a hint takes it away.
    Draw();
    EXPECT_STREQ(m_window.tip.GetText(), "Luminance=L");
    Move(Middle(strip->tabRects[1]), kTabHeight / 2);
    Draw();
    EXPECT_STREQ(m_window.tip.GetText(), "");
    EXPECT_EQ(strip->hintIndex, -1);
}

TEST_F(SGuiTabTest, PressesSelectByUserAndTheSelectedTabIsFilled) {
    SGuiTab* strip = Strip(SGuiTab::kOptionClose);
    strip->AddTab("Configs", -1, ID(4));
    const ID layout = strip->AddTab("Layout", -1, ID(4));
    Press(Middle(strip->tabRects[1]), kTabHeight / 2, true, SDL_BUTTON_RIGHT);
    Press(Middle(strip->tabRects[1]), kTabHeight / 2, false, SDL_BUTTON_RIGHT);
    EXPECT_EQ(strip->selectedId, layout);
    // Pressing the selected tab again tells nothing.
    Click(Middle(strip->tabRects[1]), kTabHeight / 2);
    EXPECT_EQ(Selections(), (std::vector<std::pair<WPARAM, LPARAM>>{{1, LPARAM(layout.value)}}));
    Draw("tab-selected");
    EXPECT_EQ(At(strip->tabRects[1].x + 2, 2), SGuiTab::kSelectedFill);
    EXPECT_EQ(At(strip->tabRects[0].x + 2, 2), SGuiTab::kBackground);
    // The separator after the first tab, not after the last.
    EXPECT_EQ(At(strip->tabRects[0].x + strip->tabRects[0].w, kTabHeight / 2), SGuiTab::kSeparator);
    // The close glyph of the selected tab.
    EXPECT_TRUE(Marked(strip->closeRect));
}

TEST_F(SGuiTabTest, AnIconTabWithoutLabelCentresItsIconInTheMinimumWidth) {
    SGuiTab* strip = Strip();
    SImage red;
    ASSERT_TRUE(red.Create(16, 16, SImage::kKindOpaque));
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            SetPixel(red, x, y, 0xFF000000 | kRed);
    SArray<SSurface*> images;
    images.Add(m_window.gpu.CreateSurface(&red));
    strip->imageList = &images;
    strip->minimumTabWidth = 55;
    strip->AddTab("", 0, ID(4));
    strip->AddTab("Text", 0, ID(4));
    EXPECT_EQ(strip->tabRects[0].w, 55);
    Draw("tab-icons");
    const int left = (55 - 16) / 2;
    EXPECT_EQ(At(left, kTabHeight / 2), kRed);
    EXPECT_EQ(At(left + 15, kTabHeight / 2), kRed);
    EXPECT_NE(At(left - 1, kTabHeight / 2), kRed);
    // With a label the icon sits 4 pixels into the tab.
    EXPECT_EQ(At(strip->tabRects[1].x + 4, kTabHeight / 2), kRed);
    strip->imageList = nullptr;
    m_window.gpu.ReleaseSurface(images[0]);
}

TEST_F(SGuiTabTest, DraggingMovesTheTabOnceIntoTheSlotUnderTheMouse) {
    SGuiTab* strip = Strip(SGuiTab::kOptionDrag);
    strip->minimumTabWidth = 50;
    for (const char* label : {"A", "B", "C", "D"})
        strip->AddTab(label, -1, ID(4));
    const std::vector<REC2> slots = strip->tabRects;
    // Over C's slot and resting there: A moves once, the order then stays.
    Drag({Middle(slots[0]), 10}, {{Middle(slots[1]), 10}, {Middle(slots[2]), 10}}, 150);
    EXPECT_EQ(Labels(*strip), (std::vector<std::string>{"B", "C", "A", "D"}));
    EXPECT_EQ(strip->selectedId, ID(32));
    // Back over the first slot.
    Drag({Middle(slots[2]), 10}, {{Middle(slots[0]), 10}});
    EXPECT_EQ(Labels(*strip), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Without the option a press only selects.
    strip->option = 0;
    Drag({Middle(slots[3]), 10}, {{Middle(slots[0]), 10}});
    EXPECT_EQ(Labels(*strip), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(strip->selectedId, ID(35));
}

TEST_F(SGuiTabTest, TheDesignersSampleHoldsFortyTabsTheSecondSelected) {
    auto document = ParseDocument(kStrip);
    const auto made = CreateControlFromJson(document.get(), nullptr, /*sample=*/true);
    auto* strip = dynamic_cast<SGuiTab*>(made.get());
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->tabs.size(), 40u);
    EXPECT_STREQ(strip->tabs[0]->label.GetText(), "Tab 1");
    EXPECT_STREQ(strip->tabs[39]->label.GetText(), "Tab 40");
    EXPECT_EQ(strip->selectedId, strip->tabs[1]->id);
    SString type;
    strip->GetType(type);
    EXPECT_STREQ(type.GetText(), "Tab");
}

} // namespace
