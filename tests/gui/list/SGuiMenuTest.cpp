/*
 * Drives popup menus and a menu bar with pushed pointer events and checks what opens, what closes,
 * who is told of a choice, where the focus goes and which colours are painted. The fixture builds
 * an owner window with a focused control, a four-row edit menu and the submenu behind its last
 * row. A typical test shows the menu, moves over row 3 to open the submenu, clicks a row and then
 * reads the recorded events. Points are worked out from the row pitch, so they depend on the order
 * in which SetUp adds the rows.
 */
#include "gui/list/SGuiMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/core/ControlFactory.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/Focus.h"
#include "platform/WindowPosition.h"

namespace {

constexpr int kMenuPitch = 23; // rows of 22 and the line under each
constexpr uint32_t kPressInterval = 1000;
// The values run on from kCut = 10, so kDelete is 13 and kJpeg is 16. They stay clear of the row
// ids, which count from 32.
enum Command { kCut = 10, kCopy, kPaste, kDelete, kExport, kPng, kJpeg };

// A page that records what it is told and answers as told.
class AnsweringPage : public RecordingPage {
public:
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        // The notification is recorded before it is answered, so a test sees it whatever the
        // answer is. An answer of 0 lets the next receiver hear of it too.
        Record(this, sender, code, wParam, x, lParam);
        return answer;
    }
    int64_t answer = 0;
};

// An owner window with one focused control, at (100, 100) on the screen, and an
// edit menu whose "Export" entry opens a submenu.
class SGuiMenuTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_owner.Create(0, nullptr, 0, false));
        m_owner.SetClientSize(300, 200);
        platform::MoveWindow(m_owner.handle, 100, 100, 300, 200);
        auto control = std::make_unique<RecordingControl>();
        // The plain pointer is taken before the cell becomes the owner of the control, and it is
        // good only while m_owner keeps that cell filled.
        m_control = control.get();
        m_control->Create(0);
        m_owner.rootCell.SetControl(std::move(control));
        m_owner.LayoutCells(nullptr, true);
        m_owner.Show(true);
        m_control->SetFocus();
        m_menu = MakeMenu(0);
        m_submenu = MakeMenu(0);
        m_submenu->AddItem(kPng, "PNG", false, -1);
        m_submenu->AddItem(kJpeg, "JPEG", false, -1);
        ASSERT_TRUE(m_menu->AddItem(kCut, "Cut\tCtrl+X", false, -1));
        // The third argument is the check mark, so Copy starts out checked. The last one is the
        // position, where -1 appends.
        ASSERT_TRUE(m_menu->AddItem(kCopy, "Copy\tCtrl+C", true, -1));
        ASSERT_TRUE(m_menu->AddItem(kDelete, "Delete", false, -1));
        ASSERT_TRUE(m_menu->AddSubMenu(kExport, m_submenu.get(), "Export"));
        // A separator is a flag on the row at index 1, which is Copy, and not a row of its own.
        // The menu therefore still has four rows, and Export stays at row 3.
        ASSERT_TRUE(m_menu->AddSeparator(1));
        DispatchWaiting();
        // Whatever setting up caused is dispatched and then forgotten, so the tests count only
        // their own events.
        Events().clear();
    }
    void TearDown() override {
        // m_menu points to m_submenu without owning it, and every menu was made with the owner's
        // window handle. The menus therefore go first and the window after them.
        m_menu.reset();
        m_submenu.reset();
        m_bar.reset();
        Destroy(m_owner);
        GuiTest::TearDown();
    }
    std::unique_ptr<SGuiMenu> MakeMenu(uint64_t style) {
        auto menu = std::make_unique<SGuiMenu>();
        menu->ownerHandle = m_owner.handle;
        // ASSERT needs a function that returns nothing, so a helper returning the menu has to use
        // EXPECT.
        EXPECT_TRUE(menu->Create(style));
        return menu;
    }
    // Gives screen coordinates, and only for a menu with a popup window; a bar has none.
    static WINDOWRECT RectOf(const SGuiMenu& menu) {
        WINDOWRECT rect;
        platform::GetWindowRect(menu.GetPopupWindow()->handle, rect);
        return rect;
    }
    // A point of a popup's row, in its window: inside the 1-pixel border.
    static VEC2 RowPoint(int row, int x = 30) { return {x, 1 + row * kMenuPitch + kMenuPitch / 2}; }
    void MoveOver(const SGuiMenu& menu, VEC2 point) {
        PushMotion(menu.GetPopupWindow()->handle, point.x, point.y);
        DispatchWaiting();
    }
    void ClickOn(const SGuiMenu& menu, VEC2 point) {
        HWND window = menu.GetPopupWindow()->handle;
        // Every click moves the clock on by 1000 ms and the release follows 10 ms later, so two
        // clicks in a row are too far apart to be taken for a double click.
        const uint32_t time = m_clock += kPressInterval;
        PushMotion(window, point.x, point.y);
        PushButton(window, SDL_BUTTON_LEFT, true, point.x, point.y, time);
        PushButton(window, SDL_BUTTON_LEFT, false, point.x, point.y, time + 10);
        DispatchWaiting();
    }
    std::vector<EVENT> ChoicesOf(const void* receiver) const {
        std::vector<EVENT> found;
        for (const EVENT& event : Events())
            if (event.receiver == receiver && event.code == SGuiMenu::kNotifyChosen)
                found.push_back(event);
        // The events are copied, so the result stays usable after Events().clear().
        return found;
    }

    RecordingGui m_owner;
    RecordingControl* m_control = nullptr;
    std::unique_ptr<SGuiMenu> m_menu;
    std::unique_ptr<SGuiMenu> m_submenu;
    std::unique_ptr<SGuiMenu> m_bar;
    // Starting from SDL's own clock keeps the times of pushed presses in line with those of real
    // events.
    uint32_t m_clock = SDL_GetTicks();
};

TEST_F(SGuiMenuTest, CommandsAreUniqueButSubmenuEntriesMayShareZero) {
    EXPECT_FALSE(m_menu->AddItem(kCut, "Again", false, -1));
    EXPECT_EQ(m_menu->GetPopupList()->root->children.size(), 4u);
    SGuiMenu other;
    other.ownerHandle = m_owner.handle;
    ASSERT_TRUE(other.Create(0));
    EXPECT_TRUE(other.AddSubMenu(0, m_submenu.get(), "One"));
    EXPECT_TRUE(other.AddSubMenu(0, m_submenu.get(), "Two"));
    // Command 0 may repeat among submenu entries, but an item must have a command that no row uses
    // yet, and here 0 is taken.
    EXPECT_FALSE(other.AddItem(0, "Zero", false, -1));
    // Position 0 first, k after the row at index k, past the end appended.
    EXPECT_TRUE(other.AddItem(1, "First", false, 0));
    // The rows are now First, One, Two, and position 1 puts the new one behind One. With End
    // appended the order is First, One, AfterOne, Two, End, which gives the indices 0, 2 and 4
    // checked below.
    EXPECT_TRUE(other.AddItem(2, "AfterOne", false, 1));
    EXPECT_TRUE(other.AddItem(3, "End", false, 9));
    std::vector<std::string> labels;
    for (int command : {1, 0, 2, 3})
        labels.push_back(other.GetItemText(command).GetText());
    EXPECT_EQ(other.GetItemIndex(1), 0);
    EXPECT_EQ(other.GetItemIndex(2), 2);
    EXPECT_EQ(other.GetItemIndex(3), 4);
    EXPECT_EQ(other.GetItemIndex(77), -1);
    // A bar holds titles only.
    m_bar = MakeMenu(SGuiMenu::kStyleBar);
    EXPECT_FALSE(m_bar->AddItem(1, "Item", false, -1));
    EXPECT_FALSE(m_bar->AddSeparator(-1));
    EXPECT_EQ(m_bar->GetPopupWindow(), nullptr);
}

TEST_F(SGuiMenuTest, ItemTextsKeepTheirShortcutAndMarker) {
    // The second column holds the label, and the cell's intData holds the command, which is how a
    // row and its command are tied together.
    const SGuiListSub* cut = m_menu->GetPopupList()->GetItem(ID(32))->GetSub(SGuiList::kSecond);
    EXPECT_STREQ(cut->text.GetText(), "Cut\tCtrl+X\xBD");
    EXPECT_EQ(cut->intData, kCut);
    EXPECT_STREQ(m_menu->GetItemText(kCut).GetText(), "Cut");
    EXPECT_STREQ(m_menu->GetItemText(kDelete).GetText(), "Delete");
    EXPECT_STREQ(m_menu->GetItemText(kExport).GetText(), "Export");
    EXPECT_STREQ(m_menu->GetItemText(99).GetText(), "");
    // Only the part before the tab is replaced; the shortcut and the marker byte behind it stay.
    // GetItemText likewise returns just the part before the tab.
    m_menu->SetItemText(kCut, "Cut out");
    EXPECT_STREQ(cut->text.GetText(), "Cut out\tCtrl+X\xBD");
    m_menu->SetItemText(kDelete, "Remove");
    EXPECT_STREQ(m_menu->GetItemText(kDelete).GetText(), "Remove");
    EXPECT_EQ(m_menu->GetPopupList()->GetItem(ID(33))->GetSub(SGuiList::kSecond)->check, 1);
    // Row 33 is Copy, the second row added: it carries both the check mark and the separator flag.
    EXPECT_TRUE(m_menu->GetPopupList()->GetItem(ID(33))->flags & SGuiListItem::kFlagSeparator);
}

// Check marks are set and read by command, a submenu's row included; a command
// the menu lacks reads unchecked.
TEST_F(SGuiMenuTest, ChecksFollowTheirCommands) {
    EXPECT_TRUE(m_menu->IsItemChecked(kCopy));
    EXPECT_FALSE(m_menu->IsItemChecked(kExport));
    m_menu->CheckItem(kExport, true);
    m_menu->CheckItem(kCopy, false);
    EXPECT_TRUE(m_menu->IsItemChecked(kExport));
    EXPECT_FALSE(m_menu->IsItemChecked(kCopy));
    m_menu->CheckItem(99, true);
    EXPECT_FALSE(m_menu->IsItemChecked(99));
}

TEST_F(SGuiMenuTest, AnEmptyPopupIsSeventyWideAndNoneHigh) {
    auto empty = MakeMenu(0);
    empty->ShowAt(200, 200, nullptr);
    EXPECT_EQ(empty->GetPopupWindow()->GetClientSize(), (VEC2{70, 0}));
    // A popup without rows still counts as open, although it has no height.
    EXPECT_TRUE(empty->IsOpen());
    // The edit menu: four rows, wide enough for its shortcuts and submenu.
    m_menu->ShowAt(200, 200, nullptr);
    const VEC2 size = m_menu->GetPopupWindow()->GetClientSize();
    // Four rows of 23 make 92; the border adds nothing to the client size.
    EXPECT_EQ(size.y, 4 * kMenuPitch);
    EXPECT_EQ(size.x, m_menu->GetPopupWidth());
    EXPECT_GT(size.x, 70);
    EXPECT_EQ(RectOf(*m_menu).x, 200);
    EXPECT_EQ(RectOf(*m_menu).y, 200);
}

TEST_F(SGuiMenuTest, NearTheWorkAreasEdgesARootPopupOpensLeftAndAbove) {
    const REC2 work = m_owner.GetMonitorWorkArea();
    ASSERT_GT(work.w, 0);
    // Five pixels from both edges the popup, more than 70 wide and 92 high, cannot fit to the
    // right or below, so its far corner lands on the given point.
    const int right = work.x + work.w - 5, bottom = work.y + work.h - 5;
    m_menu->ShowAt(right, bottom, nullptr);
    const WINDOWRECT rect = RectOf(*m_menu);
    EXPECT_EQ(rect.x + rect.width, right);
    EXPECT_EQ(rect.y + rect.height, bottom);
    // A submenu past the right edge opens on its parent's left side, its bottom
    // level with its parent's.
    m_menu->GetPopupWindow()->Redraw(true);
    // RowPoint(3) is (30, 81): 1 for the border, 3 * 23 = 69 for the rows above and 11 to reach
    // the middle of the row.
    MoveOver(*m_menu, RowPoint(3));
    ASSERT_TRUE(m_submenu->IsOpen());
    const WINDOWRECT below = RectOf(*m_submenu);
    // Parent and submenu overlap by one pixel, so their borders share one line.
    EXPECT_EQ(below.x + below.width - 1, rect.x);
    EXPECT_EQ(below.y + below.height, rect.y + rect.height);
}

TEST_F(SGuiMenuTest, HoveringASubmenuRowOpensItBesideTheRow) {
    m_menu->ShowAt(200, 200, nullptr);
    MoveOver(*m_menu, RowPoint(0));
    EXPECT_FALSE(m_submenu->IsOpen());
    MoveOver(*m_menu, RowPoint(3));
    ASSERT_TRUE(m_submenu->IsOpen());
    EXPECT_EQ(m_menu->openChild, m_submenu.get());
    EXPECT_EQ(m_submenu->parentMenu, m_menu.get());
    const WINDOWRECT parent = RectOf(*m_menu), child = RectOf(*m_submenu);
    EXPECT_EQ(child.x, parent.x + parent.width - 1);
    // The offset is 69 without the border's pixel. Both popups have that border, so the submenu's
    // first row is level with the row that opened it.
    EXPECT_EQ(child.y, parent.y + 3 * kMenuPitch);
    // A submenu does not take the focus; another row closes it.
    EXPECT_EQ(platform::GetFocus(), m_menu->GetPopupWindow()->handle);
    MoveOver(*m_menu, RowPoint(1));
    EXPECT_FALSE(m_submenu->IsOpen());
    EXPECT_EQ(m_menu->openChild, nullptr);
    // A disabled entry opens nothing.
    m_menu->EnableItem(kExport, false);
    MoveOver(*m_menu, RowPoint(3));
    EXPECT_FALSE(m_submenu->IsOpen());
}

// A context menu opens under the pointer, over its first row, and the display
// reports the pointer there once the popup shows: that lights nothing and opens no
// submenu; the first real move does.
TEST_F(SGuiMenuTest, AMenuOpenedUnderThePointerWaitsForItToMove) {
    auto menu = MakeMenu(0);
    ASSERT_TRUE(menu->AddSubMenu(kExport, m_submenu.get(), "Export"));
    ASSERT_TRUE(menu->AddItem(kCut, "Cut", false, -1));
    // With the owner at (100, 100), the pointer stands at (250, 180) on the screen. Since that is
    // the popup's point (4, 4), the popup opens at (246, 176).
    PushMotion(m_owner.handle, 150, 80);
    DispatchWaiting();
    menu->ShowAtCursor();
    const auto firstRowLit = [&] {
        // The row is painted afresh and read three pixels below its top; the mask drops the alpha
        // byte before the colours are compared.
        menu->GetPopupWindow()->Paint();
        const auto image = ReadAll(menu->GetPopupWindow()->gpu);
        return (PixelAt(*image, 30, 1 + 3) & 0xFFFFFF) == SGuiMenu::kHoverFill;
    };
    // The popup's point (4, 4) is where the pointer stands.
    MoveOver(*menu, {4, 4});
    EXPECT_FALSE(m_submenu->IsOpen());
    EXPECT_FALSE(firstRowLit());
    // One pixel to the side is enough to count as a move.
    MoveOver(*menu, {5, 4});
    EXPECT_TRUE(m_submenu->IsOpen());
    EXPECT_TRUE(firstRowLit());
}

TEST_F(SGuiMenuTest, ChoosingClosesTheChainAndTellsTheOwnerFirst) {
    AnsweringPage page;
    RecordingControl listener;
    // The receivers are set on the submenu, not on the menu that was shown, because the choice is
    // sent by the menu that holds the chosen row.
    m_submenu->ownerWindow = &m_owner;
    m_submenu->ownerPage = &page;
    m_submenu->listener = &listener;
    m_menu->ShowAt(200, 200, nullptr);
    MoveOver(*m_menu, RowPoint(3));
    ClickOn(*m_submenu, RowPoint(1));
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_FALSE(m_submenu->IsOpen());
    // Window and page answered 0: the listener hears of it too.
    auto told = ChoicesOf(&m_owner);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, WPARAM(kJpeg));
    EXPECT_EQ(told[0].lParam, reinterpret_cast<LPARAM>(m_submenu.get()));
    EXPECT_EQ(told[0].sender, m_submenu.get());
    EXPECT_EQ(ChoicesOf(&page).size(), 1u);
    EXPECT_EQ(ChoicesOf(&listener).size(), 1u);
    // The owner window takes it: nobody else hears.
    Events().clear();
    // Any answer other than the 0 used before would not do as a default here: 1 means that the
    // window has dealt with the choice, and the page and the listener are skipped.
    m_owner.notifyAnswer = 1;
    m_menu->ShowAt(200, 200, nullptr);
    MoveOver(*m_menu, RowPoint(3));
    ClickOn(*m_submenu, RowPoint(0));
    EXPECT_EQ(ChoicesOf(&m_owner).size(), 1u);
    EXPECT_TRUE(ChoicesOf(&page).empty());
    EXPECT_TRUE(ChoicesOf(&listener).empty());
}

TEST_F(SGuiMenuTest, DisabledItemsAndSubmenuEntriesSendNothing) {
    RecordingControl listener;
    m_menu->listener = &listener;
    m_menu->EnableItem(kCut, false);
    m_menu->ShowAt(200, 200, nullptr);
    ClickOn(*m_menu, RowPoint(0));
    // Row 3 only leads to a submenu, so clicking it chooses nothing and leaves the menu open, as
    // the disabled row 0 does.
    ClickOn(*m_menu, RowPoint(3));
    EXPECT_TRUE(ChoicesOf(&listener).empty());
    EXPECT_TRUE(m_menu->IsOpen());
    ClickOn(*m_menu, RowPoint(2));
    const auto told = ChoicesOf(&listener);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, WPARAM(kDelete));
    EXPECT_FALSE(m_menu->IsOpen());
}

TEST_F(SGuiMenuTest, TheChainStaysWithinMenusAndClosesWhenTheOwnerTakesTheFocus) {
    m_menu->ownerWindow = &m_owner;
    ASSERT_TRUE(m_control->HasFocus());
    m_menu->ShowAt(200, 200, nullptr);
    EXPECT_EQ(m_menu->focusToRestore, m_control);
    EXPECT_EQ(platform::GetFocus(), m_menu->GetPopupWindow()->handle);
    MoveOver(*m_menu, RowPoint(3));
    ASSERT_TRUE(m_submenu->IsOpen());
    // A click in the submenu: the root stays.
    m_submenu->EnableItem(kPng, false);
    ClickOn(*m_submenu, RowPoint(0));
    EXPECT_TRUE(m_menu->IsOpen());
    EXPECT_TRUE(m_submenu->IsOpen());
    // A click in the owner: the chain closes, the owner repaints, the control has
    // the focus again.
    DispatchWaiting();
    m_owner.repaintPending = false;
    // ClickOn works on popups only, so the click in the owner is pushed by hand with the same
    // timing.
    const uint32_t time = m_clock += kPressInterval;
    PushButton(m_owner.handle, SDL_BUTTON_LEFT, true, 20, 20, time);
    PushButton(m_owner.handle, SDL_BUTTON_LEFT, false, 20, 20, time + 10);
    DispatchWaiting();
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_FALSE(m_submenu->IsOpen());
    EXPECT_TRUE(m_control->HasFocus());
    EXPECT_EQ(platform::GetFocus(), m_owner.handle);
    EXPECT_EQ(m_menu->openChild, nullptr);
}

TEST_F(SGuiMenuTest, ShowingAgainReopensAtTheNewPlace) {
    m_menu->ShowAt(200, 200, nullptr);
    MoveOver(*m_menu, RowPoint(3));
    m_menu->ShowAt(250, 220, nullptr);
    // Showing an open menu again first closes its submenu, which belonged to the old place.
    EXPECT_FALSE(m_submenu->IsOpen());
    EXPECT_TRUE(m_menu->IsOpen());
    EXPECT_EQ(m_menu->lastPosition, (VEC2{250, 220}));
    EXPECT_EQ(RectOf(*m_menu).x, 250);
    m_menu->Close(true, true);
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_TRUE(m_control->HasFocus());
}

TEST_F(SGuiMenuTest, ThePopupPaintsItsRows) {
    m_menu->EnableItem(kDelete, false);
    m_menu->ShowAt(200, 200, nullptr);
    MoveOver(*m_menu, RowPoint(0));
    m_menu->GetPopupWindow()->Paint();
    const auto image = ReadAll(m_menu->GetPopupWindow()->gpu);
    SavePicture(*image, "menu-popup");
    // The frame, the leading column, a hovered row, a row and the separator line.
    EXPECT_EQ(PixelAt(*image, 0, 5) & 0xFFFFFF, SGui::kFrameColor);
    EXPECT_EQ(PixelAt(*image, 5, 1 + kMenuPitch + 5) & 0xFFFFFF, SGuiMenu::kLeadColor);
    EXPECT_EQ(PixelAt(*image, 30, 1 + 3) & 0xFFFFFF, SGuiMenu::kHoverFill);
    // Delete is disabled and not hovered, and its fill is that of an ordinary row.
    EXPECT_EQ(PixelAt(*image, 25, 1 + 2 * kMenuPitch + 3) & 0xFFFFFF, SGuiMenu::kRowColor);
    // The line under a row is the row's; the separator's is the control background.
    EXPECT_EQ(PixelAt(*image, 25, 1 + 3 * kMenuPitch - 1) & 0xFFFFFF, SGuiMenu::kRowColor);
    EXPECT_EQ(PixelAt(*image, 25, 1 + 2 * kMenuPitch - 1) & 0xFFFFFF, SGuiBase::kBackgroundColor);
}

TEST_F(SGuiMenuTest, TheBarOpensItsDropDownsAndSwitchesThemWhileOneIsOpen) {
    // The bar fills a second window at (100, 400).
    RecordingGui window;
    ASSERT_TRUE(window.Create(0, nullptr, 0, false));
    platform::MoveWindow(window.handle, 100, 400, 300, 24);
    auto bar = std::make_unique<SGuiMenu>();
    // The root cell takes over the bar on the next line, so the test keeps a plain pointer to it.
    SGuiMenu* made = bar.get();
    window.rootCell.SetControl(std::move(bar));
    ASSERT_TRUE(made->Create(SGuiMenu::kStyleBar));
    auto file = MakeMenu(0);
    file->AddItem(1, "New", false, -1);
    made->AddSubMenu(0, file.get(), "FILE");
    made->AddSubMenu(0, m_menu.get(), "EDIT");
    // A title may have no drop-down at all, and all three titles share command 0 as submenu
    // entries may.
    made->AddSubMenu(0, nullptr, "HELP");
    window.LayoutCells(nullptr, true);
    window.Show(true);
    made->EnableItem(0, true);
    window.Paint();
    const REC2 edit = made->barRects[1];
    ASSERT_GT(edit.w, 16);
    // Hovering only highlights.
    PushMotion(window.handle, edit.x + 5, 10);
    DispatchWaiting();
    EXPECT_EQ(made->hoveredTitle, 1);
    EXPECT_FALSE(m_menu->IsOpen());
    window.Paint();
    const auto image = ReadAll(window.gpu);
    SavePicture(*image, "menu-bar");
    EXPECT_EQ(PixelAt(*image, edit.x + 2, 2) & 0xFFFFFF, SGuiMenu::kHoverFill);
    // A press opens the drop-down under its title.
    PushButton(window.handle, SDL_BUTTON_LEFT, true, edit.x + 5, 10, m_clock += kPressInterval);
    PushButton(window.handle, SDL_BUTTON_LEFT, false, edit.x + 5, 10, m_clock + 10);
    DispatchWaiting();
    ASSERT_TRUE(m_menu->IsOpen());
    // The title's place in the bar is added to the window's place on the screen, and the drop-down
    // starts right below the bar's 24 pixels.
    EXPECT_EQ(RectOf(*m_menu).x, 100 + edit.x);
    EXPECT_EQ(RectOf(*m_menu).y, 400 + 24);
    // Moving along the bar switches to the next drop-down.
    PushMotion(window.handle, made->barRects[0].x + 5, 10);
    DispatchWaiting();
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_TRUE(file->IsOpen());
    file.reset();
    made->Clear();
    Destroy(window);
}

TEST_F(SGuiMenuTest, TheDesignersSampleIsABarOfThreeTitles) {
    auto document = ParseDocument(R"({"type":5066325,"style":1})");
    // The document names no titles, so the three checked below come from the sample flag. They are
    // bare labels, and the title in the middle has no submenu behind it.
    const auto control = CreateControlFromJson(document.get(), nullptr, /*sample=*/true);
    auto* bar = dynamic_cast<SGuiMenu*>(control.get());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->barTitles.GetCount(), 3);
    EXPECT_STREQ(bar->barTitles.GetString(0).GetText(), "FILE");
    EXPECT_STREQ(bar->barTitles.GetString(2).GetText(), "HELP");
    EXPECT_EQ(bar->barSubmenus[1], nullptr);
    SString type;
    bar->GetType(type);
    EXPECT_STREQ(type.GetText(), "Menu");
}

} // namespace
