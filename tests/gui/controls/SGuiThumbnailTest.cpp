/*
 * Drives a thumbnail browser control from its JSON layout to its painted pixels. Tests build it
 * through the fixture's Browser, fill it with items, then call its methods or push mouse, wheel
 * and key events, and read back items, selection, scroll offset and notifications. Expected
 * numbers follow from one grid: cells start 4 pixels in and repeat every 104 across and 84 down.
 * Item ids are handed out from 32 upwards, while small ids passed to the same methods name
 * positions or all items at once. One test uses its own window class, because it must act inside a
 * notification.
 */
#include "gui/controls/SGuiThumbnail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/controls/ShownControl.h"
#include "gui/core/ControlFactory.h"

namespace {

constexpr int kThumbnailWidth = 330, kThumbnailHeight = 260;
// Cells of 100 x 60 with labels of 20, 4 apart: three columns of 104.
constexpr const char* kBrowser =
    R"({"type":5523541,"option":1,"vscroll":true,"space":4,"width":100,"height":60,"labelHeight":20})";
// Colours keep blue in the third byte and green in the second, without alpha, which is also the
// form the pixel checks compare with.
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

// Makes a one-colour opaque image. The alpha byte is added here because the colour constants leave
// it zero. The caller owns the image and keeps it alive while handing its raw pointer to the
// browser.
std::unique_ptr<SImage> Solid(int width, int height, uint32_t color) {
    auto image = std::make_unique<SImage>();
    EXPECT_TRUE(image->Create(width, height, SImage::kKindOpaque));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetPixel(*image, x, y, 0xFF000000 | color);
    return image;
}

class SGuiThumbnailTest : public ShownControlTest {
protected:
    // BuildShown empties the event list before it returns, so notifications counted in a test come
    // from what the test did and not from building or showing the window.
    SGuiThumbnail* Browser(const char* ctrl = kBrowser, int width = kThumbnailWidth,
                           int height = kThumbnailHeight) {
        return BuildShown<SGuiThumbnail>(ctrl, width, height);
    }
    // Position 4 appends, so in a new browser ids[i] is 32 + i and also the item at index i. The
    // literal ids 32 to 36 in the tests depend on that.
    std::vector<ID> Items(SGuiThumbnail* browser, int count) {
        std::vector<ID> ids;
        for (int i = 0; i < count; i++)
            ids.push_back(browser->AddTextItem(("Item " + std::to_string(i)).c_str(), ID(4)));
        return ids;
    }
    // Copies the ids into a standard vector of plain numbers, so that a whole selection can be
    // compared, order included, in one expectation.
    static std::vector<uint32_t> Values(const SArray<ID>& ids) {
        std::vector<uint32_t> values;
        for (int i = 0; i < ids.GetCount(); i++)
            values.push_back(ids[i].value);
        return values;
    }
    std::vector<std::string> Titles(const SGuiThumbnail& browser) const {
        std::vector<std::string> titles;
        for (const auto& item : browser.items)
            titles.push_back(item->title.GetText());
        return titles;
    }
    // The middle of item i's cell in a three-column grid without scrolling.
    static VEC2 CellMiddle(int i) { return {4 + (i % 3) * 104 + 50, 4 + (i / 3) * 84 + 30}; }
};

// A position may be a place or the id of an existing item. 1 puts the item first and 3 puts it at
// index 2; 4 and the unknown 99 append; the id of C inserts before C. A, C becomes A, B, C, then
// First, A, B, C, and Third lands between A and B. Lookups read the small ids the same way: 2
// finds the second item and 4 the last, but 77 finds nothing.
TEST_F(SGuiThumbnailTest, ItemsGoWhereTheirPositionSays) {
    SGuiThumbnail* browser = Browser();
    const ID a = browser->AddTextItem("A", ID(4));
    const ID c = browser->AddTextItem("C", ID(4));
    browser->AddTextItem("B", c);
    browser->AddTextItem("First", ID(1));
    browser->AddTextItem("Third", ID(3));
    browser->AddTextItem("Last", ID(99));
    EXPECT_EQ(Titles(*browser),
              (std::vector<std::string>{"First", "A", "Third", "B", "C", "Last"}));
    EXPECT_EQ(a, ID(32));
    EXPECT_EQ(browser->GetItemIndex(ID(4)), 5);
    EXPECT_EQ(browser->GetItemIndex(ID(3)), 2);
    EXPECT_EQ(browser->GetItemIndex(ID(77)), -1);
    EXPECT_EQ(browser->FindItem(ID(2))->id, a);
    EXPECT_EQ(browser->FindItem(ID(0)), nullptr);
    EXPECT_EQ(browser->itemsById.GetCount(), 6);
    // Two rows of three: 2 x 84 + 4.
    EXPECT_EQ(browser->contentSize, (VEC2{3 * 104, 4 + 2 * 84}));
}

// A view of 50 is narrower than the column pitch of 104, so dividing gives no columns. The layout
// must still use one, and the content stays a full 104 wide.
TEST_F(SGuiThumbnailTest, ANarrowViewStillHasOneColumn) {
    SGuiThumbnail* browser = Browser(kBrowser, 50, 400);
    Items(browser, 3);
    // One item a row: three rows.
    EXPECT_EQ(browser->contentSize, (VEC2{104, 4 + 3 * 84}));
    EXPECT_EQ(browser->HitTest(20, 20), ID(32));
    EXPECT_EQ(browser->HitTest(20, 4 + 84 + 20), ID(33));
    Draw("thumbnail-narrow");
}

// With horizontal scrolling and no label option the items do not wrap: seven of them make the
// content 7 x 104 = 728 wide in a view of 330. The point at x = 222 lies 10 pixels into the third
// cell, hence id 34.
TEST_F(SGuiThumbnailTest, OneRowModeLaysEveryItemSideBySide) {
    SGuiThumbnail* browser =
        Browser(R"({"type":5523541,"hscroll":true,"space":4,"width":100,"height":60})", 330, 80);
    Items(browser, 7);
    EXPECT_EQ(browser->contentSize.x, 7 * 104);
    EXPECT_EQ(browser->HitTest(4 + 2 * 104 + 10, 10), ID(34));
}

TEST_F(SGuiThumbnailTest, ImagesAreFittedIntoTheirCellsOnce) {
    SGuiThumbnail* browser = Browser();
    // Twice as wide as high: letterboxed across the full width.
    auto wide = Solid(400, 200, kBlue);
    const ID id = browser->AddItem(wide.get(), "wide", ID(4), /*fill=*/false);
    const SGuiThumbnail::_SItem* item = browser->FindItem(id);
    // 400 x 200 scaled to the cell width of 100 gives 100 x 50. The 10 rows left over are split,
    // so the image starts at 5. The surface has the fitted size, not that of the source.
    EXPECT_EQ(item->imageRect, (REC2{0, 5, 100, 50}));
    ASSERT_NE(item->surface, nullptr);
    EXPECT_EQ(item->surface->width, 100);
    EXPECT_EQ(item->surface->height, 50);
    const ID filled = browser->AddItem(wide.get(), "filled", ID(4), /*fill=*/true);
    // Filling ignores the proportions and covers the whole 100 x 60 cell.
    EXPECT_EQ(browser->FindItem(filled)->imageRect, (REC2{0, 0, 100, 60}));
    // Replaced: fitted again; the old surface goes.
    const int surfaces = m_window.gpu.GetSurfaceCount();
    auto tall = Solid(30, 120, kGreen);
    // The new image is fitted with its proportions kept, although the item was added as filled: 30
    // x 120 becomes 15 x 60, and half of the 85 columns left over rounds up to 43. The unchanged
    // surface count shows that the replaced surface was released.
    browser->SetItemImage(filled, tall.get());
    EXPECT_EQ(browser->FindItem(filled)->imageRect, (REC2{43, 0, 15, 60}));
    EXPECT_EQ(m_window.gpu.GetSurfaceCount(), surfaces);
    browser->SelectItem(id, false, false);
    Draw("thumbnail-images");
    EXPECT_EQ(At(54, 4 + 5 + 25), kBlue);
    // Four pixels into the cell is still inside the band of 5 above the letterboxed image, so the
    // cell colour shows.
    EXPECT_EQ(At(54, 4 + 4), SGuiThumbnail::kCellColor);
    EXPECT_EQ(At(108 + 50, 4 + 30), kGreen);
    EXPECT_EQ(At(108 + 40, 4 + 30), SGuiThumbnail::kCellColor);
    // The selection frame and the selected label.
    EXPECT_EQ(At(5, 30), SGuiThumbnail::kSelectedColor);
    EXPECT_EQ(At(50, 4 + 60 + 4), SGuiThumbnail::kSelectedColor);
    // Without an image the surface is released.
    browser->SetItemImage(ID(5), nullptr);
    EXPECT_EQ(browser->FindItem(id)->surface, nullptr);
    EXPECT_EQ(m_window.gpu.GetSurfaceCount(), surfaces - 2);
}

// The item is still added when its image cannot be resampled; only its surface stays null. The
// three cells cover different extremes: both sides at the limit, one very long side with a modest
// area, and 900 million pixels with neither side at the limit.
TEST_F(SGuiThumbnailTest, ACellTooLargeToResampleShowsNoImage) {
    SGuiThumbnail* browser = Browser(
        R"({"type":5523541,"option":1,"space":4,"width":65535,"height":65535,"labelHeight":65535})");
    EXPECT_EQ(browser->itemWidth, 65535);
    auto image = Solid(8, 8, kBlue);
    const struct { int width, height; } cells[] = {{65535, 65535}, {65535, 20}, {30000, 30000}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.width);
        // Writing the fields directly changes the cell for items added from now on, without
        // building a new browser for each size.
        browser->itemWidth = cell.width;
        browser->itemHeight = cell.height;
        const ID id = browser->AddItem(image.get(), "huge", ID(4), /*fill=*/true);
        EXPECT_EQ(browser->FindItem(id)->surface, nullptr);
    }
    // A cell of sane size in the same browser shows its image.
    browser->itemWidth = browser->itemHeight = 40;
    EXPECT_NE(browser->FindItem(browser->AddItem(image.get(), "", ID(4), true))->surface, nullptr);
    Draw();
}

// The gap is held to 0 to 255 and the cell sides to 0 to 65535. The row pitch is summed from the
// clamped values: 0 + 255 + 20 = 275.
TEST_F(SGuiThumbnailTest, TheLayoutKeysAreClamped) {
    SGuiThumbnail* browser = Browser(
        R"({"type":5523541,"option":1,"space":300,"width":70000,"height":-5,"labelHeight":20})");
    EXPECT_EQ(browser->space, 255);
    EXPECT_EQ(browser->itemWidth, 65535);
    EXPECT_EQ(browser->itemHeight, 0);
    EXPECT_EQ(browser->vSpacing, 0 + 255 + 20);
}

// The first item selected is the main one in selectedId, and later ones go to moreSelected in
// ascending order, whatever order they are added in. Adding an item twice or an unknown id returns
// false. GetSelection merges the main item into its sorted place.
TEST_F(SGuiThumbnailTest, MultipleSelectionStaysAscendingAndPromotesTheHighest) {
    SGuiThumbnail* browser = Browser();
    const std::vector<ID> ids = Items(browser, 5);
    EXPECT_TRUE(browser->IsItemSelected(ID(5)) == false);
    EXPECT_TRUE(browser->AddToSelection(ids[2], false));
    EXPECT_TRUE(browser->AddToSelection(ids[4], false));
    EXPECT_TRUE(browser->AddToSelection(ids[0], false));
    EXPECT_FALSE(browser->AddToSelection(ids[0], false));
    EXPECT_FALSE(browser->AddToSelection(ID(90), false));
    EXPECT_EQ(browser->selectedId, ids[2]);
    EXPECT_EQ(Values(browser->GetSelection()), (std::vector<uint32_t>{32, 34, 36}));
    // Removing the main item promotes the highest of the others.
    EXPECT_TRUE(browser->RemoveFromSelection(ids[2], false));
    // 32 and 36 remain, so 36 becomes the main item and must leave moreSelected, or it would be
    // listed twice.
    EXPECT_EQ(browser->selectedId, ids[4]);
    EXPECT_EQ(Values(browser->moreSelected), (std::vector<uint32_t>{32}));
    EXPECT_FALSE(browser->RemoveFromSelection(ids[3], false));
    EXPECT_TRUE(browser->AddToSelection(ID(5), false));
    EXPECT_TRUE(browser->IsItemSelected(ID(5)));
    const auto told = Told(SGuiThumbnail::kNotifySelection);
    ASSERT_GE(told.size(), 4u);
    // The notification carries the item's id in member 0 and, in member 1, 1 for selected or 0 for
    // deselected. Three additions come before the removal, which puts it at index 3.
    EXPECT_EQ(Member(told[0], 0), ids[2].value);
    EXPECT_EQ(Member(told[0], 1), 1u);
    EXPECT_EQ(Member(told[3], 1), 0u);
}

// Removing one selected item reports it as deselected, with its id. Removing everything through id
// 5 clears the selection silently, so an owner cannot rely on a notification there. An empty
// browser keeps a content height of 4, the leading gap alone.
TEST_F(SGuiThumbnailTest, RemovingASelectedItemTellsFirstAndRemovingAllTellsNothing) {
    SGuiThumbnail* browser = Browser();
    const std::vector<ID> ids = Items(browser, 3);
    browser->SelectItem(ids[1], false, false);
    EXPECT_TRUE(browser->RemoveItem(ids[1]));
    const auto told = Told(SGuiThumbnail::kNotifySelection);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, 0u);
    EXPECT_EQ(Member(told[0], 0), ids[1].value);
    EXPECT_EQ(Member(told[0], 1), 0u);
    EXPECT_FALSE(browser->RemoveItem(ids[1]));
    browser->SelectItem(ids[0], false, false);
    Events().clear();
    EXPECT_TRUE(browser->RemoveItem(ID(5)));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(browser->items.empty());
    EXPECT_EQ(browser->selectedId, ID());
    EXPECT_EQ(browser->contentSize.y, 4);
}

TEST_F(SGuiThumbnailTest, ArrowKeysStepAndAHeaderEndsTheSelection) {
    SGuiThumbnail* browser = Browser();
    const std::vector<ID> ids = Items(browser, 3);
    // A header built by the owner, after the second item.
    auto header = std::make_unique<SGuiThumbnail::_SItem>(browser);
    // An item inserted by hand needs all the bookkeeping: an id taken from nextId, the counter
    // moved on so that the id is not given out twice, and an entry in itemsById.
    header->id = browser->nextId;
    browser->nextId = ID(browser->nextId.value + 1);
    header->header = true;
    header->title = "Section";
    // Registered before the move below, which leaves header null; the map holds a plain pointer
    // while items takes ownership.
    browser->itemsById.Add(header->id, header.get());
    browser->items.insert(browser->items.begin() + 2, std::move(header));
    // The list was changed directly, so the positions have to be computed again before clicks and
    // hit tests use them.
    browser->UpdateLayout();
    // The click gives the browser the keyboard focus, without which the arrow keys would not reach
    // it.
    Click(CellMiddle(0).x, CellMiddle(0).y);
    EXPECT_TRUE(browser->HasFocus());
    // Nothing selected: the arrows do nothing.
    browser->SelectItem(ID(), true, false);
    Key(SDLK_RIGHT);
    EXPECT_EQ(browser->selectedId, ID());
    EXPECT_FALSE(browser->SelectPrevious());
    browser->SelectItem(ids[0], true, false);
    EXPECT_FALSE(browser->SelectPrevious());
    Key(SDLK_RIGHT);
    EXPECT_EQ(browser->selectedId, ids[1]);
    Events().clear();
    // Onto the header: the selection is cleared, told as none.
    Key(SDLK_RIGHT);
    EXPECT_EQ(browser->selectedId, ID());
    const auto told = Told(SGuiThumbnail::kNotifySelected);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, 1u);
    EXPECT_EQ(Member(told[0], 0), 0u);
    Key(SDLK_RIGHT);
    Key(SDLK_LEFT);
    EXPECT_EQ(browser->selectedId, ID());
    // The header band ended the row: the third item starts a new one.
    Draw("thumbnail-header");
    // The first row ends at 88. The header band takes 20 plus the gap of 4, so the third item's
    // row starts at 112 and y = 122 is inside it. y = 93 falls on the header, which hit testing
    // reports as no item.
    EXPECT_EQ(browser->HitTest(4 + 10, 4 + 84 + 4 + 20 + 10), ids[2]);
    EXPECT_EQ(browser->HitTest(4 + 10, 4 + 84 + 5), ID());
}

TEST_F(SGuiThumbnailTest, PressesSelectToggleOrOnlyTell) {
    SGuiThumbnail* browser = Browser();
    const std::vector<ID> ids = Items(browser, 4);
    Click(CellMiddle(2).x, CellMiddle(2).y);
    EXPECT_EQ(browser->selectedId, ids[2]);
    // Empty space clears the selection.
    Click(300, 200);
    EXPECT_EQ(browser->selectedId, ID());
    // From here a click toggles its item and leaves the others alone; clicking item 1 a second
    // time takes only that one out.
    browser->option |= SGuiThumbnail::kOptionMultiSelect;
    Click(CellMiddle(1).x, CellMiddle(1).y);
    Click(CellMiddle(3).x, CellMiddle(3).y);
    EXPECT_EQ(Values(browser->GetSelection()), (std::vector<uint32_t>{33, 35}));
    Click(CellMiddle(1).x, CellMiddle(1).y);
    EXPECT_EQ(Values(browser->GetSelection()), (std::vector<uint32_t>{35}));
    // Without selection a press only tells, with its button; empty space tells
    // nothing and asks for no repaint.
    browser->option = SGuiThumbnail::kOptionLabel | SGuiThumbnail::kOptionNoSelect;
    Events().clear();
    Click(CellMiddle(0).x, CellMiddle(0).y, SDL_BUTTON_RIGHT);
    const auto told = Told(SGuiThumbnail::kNotifyPressed);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, ids[0].value);
    EXPECT_EQ(told[0].lParam, 4);
    EXPECT_EQ(Values(browser->GetSelection()), (std::vector<uint32_t>{35}));
    DispatchWaiting();
    // Waiting messages are handled first and the flag is reset, so that only the press on empty
    // space could set it again.
    m_window.repaintPending = false;
    Press(300, 200, true);
    EXPECT_FALSE(m_window.repaintPending);
    Press(300, 200, false);
}

TEST_F(SGuiThumbnailTest, ADoubleClickTellsAndTheWheelScrollsOneStep) {
    SGuiThumbnail* browser = Browser();
    Items(browser, 15);
    DoubleClick(CellMiddle(0).x, CellMiddle(0).y);
    EXPECT_EQ(Told(SGuiThumbnail::kNotifyDoubleClick).size(), 1u);
    EXPECT_EQ(browser->vSpacing, 84);
    PushWheel(m_window.handle, -1, false);
    DispatchWaiting();
    EXPECT_EQ(browser->scroll.y, 84);
    PushWheel(m_window.handle, -1, false);
    PushWheel(m_window.handle, -1, false);
    DispatchWaiting();
    // Five rows of 84 and the gap: the view of 260 ends the scrolling.
    EXPECT_EQ(browser->scroll.y, 4 + 5 * 84 - kThumbnailHeight);
    PushWheel(m_window.handle, 1, false);
    DispatchWaiting();
    EXPECT_EQ(browser->scroll.y, 4 + 5 * 84 - kThumbnailHeight - 84);
    EXPECT_EQ(browser->HitTest(CellMiddle(0).x, CellMiddle(0).y), ID(35));
}

TEST_F(SGuiThumbnailTest, TheHoveredItemIsHighlightedWithItsHint) {
    SGuiThumbnail* browser = Browser(
        R"({"type":5523541,"option":9,"space":4,"width":100,"height":60,"labelHeight":20})");
    const std::vector<ID> ids = Items(browser, 3);
    browser->SetItemTip(ids[1], "Second\tF2");
    Draw();
    Move(CellMiddle(1).x, CellMiddle(1).y);
    EXPECT_EQ(browser->hoverId, ids[1]);
    // The tab between the hint and its key arrives in the window's tip as an equals sign.
    EXPECT_STREQ(m_window.tip.GetText(), "Second=F2");
    Draw("thumbnail-hover");
    EXPECT_EQ(At(CellMiddle(1).x, CellMiddle(1).y), SGuiThumbnail::kHoverColor);
    // The label counts as the item's.
    Move(CellMiddle(0).x, 4 + 60 + 10);
    EXPECT_EQ(browser->hoverId, ids[0]);
    Move(320, 250);
    EXPECT_EQ(browser->hoverId, ID());
    EXPECT_STREQ(m_window.tip.GetText(), "");
}

// An owner that removes the item it is told about while it is painted.
class RemovingGui : public RecordingGui {
public:
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        if (code == SGuiThumbnail::kNotifyItemDrawn && x) {
            auto* item = static_cast<SGuiThumbnail::_SItem*>(x->item[1]);
            drawn.push_back(*static_cast<REC2*>(x->item[2]));
            if (item->id == ID(33)) item->owner->RemoveItem(item->id);
        }
        return RecordingGui::OnNotify(sender, code, wParam, lParam, x);
    }
    std::vector<REC2> drawn;
};

TEST_F(SGuiThumbnailTest, AnOwnerMayRemoveTheItemItIsPaintingOver) {
    RemovingGui window;
    ASSERT_TRUE(window.Create(0, nullptr, 0, false));
    window.SetClientSize(kThumbnailWidth, kThumbnailHeight);
    auto document = ParseDocument(kBrowser);
    ASSERT_NE(CreateControlFromJson(document.get(), &window.rootCell, &window, false), nullptr);
    window.LayoutCells(nullptr, true);
    auto* browser = dynamic_cast<SGuiThumbnail*>(window.rootCell.control.get());
    Items(browser, 4);
    browser->SelectItem(ID(33), false, false);
    window.Paint();
    EXPECT_EQ(browser->items.size(), 3u);
    // Only a lower bound holds for the paint in which the item vanishes; the exact count is
    // checked on the next one. Entry 1 is the removed item's cell, at x = 4 + 104.
    ASSERT_GE(window.drawn.size(), 3u);
    EXPECT_EQ(window.drawn[1], (REC2{108, 4, 100, 60}));
    // The next paint shows what is left.
    window.drawn.clear();
    window.Paint();
    EXPECT_EQ(window.drawn.size(), 3u);
    Destroy(window);
}

// Built without a window, the sample must fill itself. Labels count from 1, so index 15 reads
// Label 16.
TEST_F(SGuiThumbnailTest, TheDesignersSampleHoldsSixteenLabels) {
    auto document = ParseDocument(kBrowser);
    const auto made = CreateControlFromJson(document.get(), nullptr, /*sample=*/true);
    auto* browser = dynamic_cast<SGuiThumbnail*>(made.get());
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->items.size(), 16u);
    EXPECT_STREQ(browser->items[15]->title.GetText(), "Label 16");
    EXPECT_EQ(browser->vSpacing, 84);
    SString type;
    browser->GetType(type);
    EXPECT_STREQ(type.GetText(), "Thumbnail");
}

// Here labelHeight gives the label's width: lines repeat every 40 + 4 = 44 in spite of the 200.
// The label starts at x = 64, right of the image, and a point on the image itself hits nothing.
TEST_F(SGuiThumbnailTest, LabelsBesideTheImageInHorizontalMode) {
    SGuiThumbnail* browser = Browser(
        R"({"type":5523541,"option":49,"space":4,"width":60,"height":40,"labelHeight":200})");
    Items(browser, 3);
    browser->SelectItem(ID(33), false, false);
    // One item a line; only the label is hit.
    EXPECT_EQ(browser->HitTest(4 + 60 + 10, 4 + 44 + 10), ID(33));
    EXPECT_EQ(browser->HitTest(4 + 10, 4 + 10), ID());
    Draw("thumbnail-horizontal");
    EXPECT_EQ(At(4 + 60 + 100, 4 + 44 + 2), SGuiThumbnail::kSelectedColor);
}

} // namespace
