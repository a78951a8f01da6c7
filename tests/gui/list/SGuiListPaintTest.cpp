/*
 * Checks how a list control looks and where it reports its parts, by drawing it into an off-screen
 * context and reading the pixels back. A test fills m_list, calls Paint, then compares the
 * returned image with expected colours or reads the rectangles that drawing left in the list's
 * hitParts. Those rectangles, and the HitTest answers built on them, describe the last paint, so a
 * change to the list shows in them only after painting again. Two tests compare with a second
 * picture instead, because the pixels of drawn text have no simple expected value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ImagePixels.h"
#include "core/text/SStringArray.h"
#include "core/text/SUniString.h"
#include "graphics/Pictures.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/ListRows.h"
#include "gui/list/ListTest.h"
#include "gui/list/SGuiListRange.h"
#include "gui/list/SGuiListRangeInt.h"

namespace {

// The top byte of a pixel is its alpha. The colours below it keep red in the lowest byte, so the
// text "FF8000" is expected as 0x0080FF.
constexpr uint32_t kOpaque = 0xFF000000;

uint32_t Opaque(uint32_t color) {
    return color | kOpaque;
}

// Pixels in the rectangle of that colour.
int CountColor(const SImage& image, const REC2& rect, uint32_t color) {
    // The match is exact, alpha included, so a glyph's blended edge pixels do not count as the
    // text colour. Tests on text therefore ask for a few pixels, not an exact number.
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.h; y++)
        for (int x = rect.x; x < rect.x + rect.w; x++)
            count += PixelAt(image, x, y) == Opaque(color);
    return count;
}

// Pixels in the rectangle that differ from the colour.
int CountOther(const SImage& image, const REC2& rect, uint32_t color) {
    return rect.w * rect.h - CountColor(image, rect, color);
}

// Pixels in the rectangle that are mostly red.
int CountReddish(const SImage& image, const REC2& rect) {
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.h; y++)
        for (int x = rect.x; x < rect.x + rect.w; x++) {
            const uint32_t pixel = PixelAt(image, x, y);
            // Red must exceed 0xA0 while green and blue stay below 0x60. Pure red 0x0000FF counts,
            // and so do slightly blended edges; the grey 0xC0C0C0 fails on its green byte.
            count += (pixel & 0xFF) > 0xA0 && ((pixel >> 8) & 0xFF) < 0x60 &&
                     ((pixel >> 16) & 0xFF) < 0x60;
        }
    return count;
}

// Stops at the first difference and compares alpha too. An empty rectangle gives true, so a caller
// proves something only with a rectangle that has an area.
bool SamePixels(const SImage& a, const SImage& b, const REC2& rect) {
    for (int y = rect.y; y < rect.y + rect.h; y++)
        for (int x = rect.x; x < rect.x + rect.w; x++)
            if (PixelAt(a, x, y) != PixelAt(b, x, y)) return false;
    return true;
}

// The list drawn into an off-screen context of its size.
class SGuiListPaintTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test paints
        // into a context that was not created.
        ASSERT_TRUE(m_gpu.InitOffscreen(kWidth, kHeight));
    }
    std::unique_ptr<SImage> Paint(const char* name = nullptr) { return PaintList(*m_list, name); }
    std::unique_ptr<SImage> PaintList(SGuiList& list, const char* name) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return an image.
        EXPECT_TRUE(m_gpu.BeginDraw());
        // The context is reused by each paint of a test, so the previous picture has to be cleared
        // first.
        m_gpu.Clear(SGpu::kTransparent);
        m_gpu.font = list.font;
        list.Draw(&m_gpu, {0, 0, kWidth, kHeight});
        // The pixels are read before EndDraw, while the frame is still open. Without a name
        // nothing is saved, which suits paints done just to fill hitParts.
        std::unique_ptr<SImage> image = ReadAll(m_gpu);
        m_gpu.EndDraw();
        if (name) SavePicture(*image, name);
        return image;
    }
    // A second list in the window, of the same size, painted alike.
    SGuiList* AddSecondList(uint64_t style) {
        SGuiCell* cell = m_window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
        auto made = std::make_unique<SGuiList>();
        // The raw pointer is taken before the move, since made is empty afterwards. The cell owns
        // the list from then on, so callers must not delete it.
        SGuiList* list = made.get();
        EXPECT_TRUE(list->Create(style));
        cell->SetControl(std::move(made));
        return list;
    }
    // Rows repeat every kListPitch pixels. The last line of each step is the gap under the row,
    // which shows another background, so the band leaves it out.
    static REC2 RowBand(int index) { return {0, index * kListPitch, kWidth, kListPitch - 1}; }

    SGpu m_gpu;
};

TEST_F(SGuiListPaintTest, RowsShowTheirStateInTheirBackground) {
    for (int i = 0; i < 5; i++)
        Add(("Row " + std::to_string(i)).c_str());
    // Ids here start at 32, so row i is ID(32 + i): 33 gets its own colour, 34 is selected and 35
    // hovered.
    m_list->SetSubColor(ID(33), 0x203040, SGuiList::kRoot);
    m_list->SelectItem(ID(34), false, false, false);
    m_list->hoveredRow = ID(35);
    std::unique_ptr<SImage> image = Paint("list-rows");
    // Samples left of the text, inside each band.
    EXPECT_EQ(PixelAt(*image, 1, 5), Opaque(0x464646));
    EXPECT_EQ(PixelAt(*image, 1, kListPitch + 5), Opaque(0x203040));
    // The selected and the hovered row share one colour, so these two samples would not notice if
    // the states were swapped.
    EXPECT_EQ(PixelAt(*image, 1, 2 * kListPitch + 5), Opaque(0x91603D));
    EXPECT_EQ(PixelAt(*image, 1, 3 * kListPitch + 5), Opaque(0x91603D));
    // The gap under a row shows the control background; below the rows too.
    EXPECT_EQ(PixelAt(*image, 1, kListPitch - 1), Opaque(0x3C3C3C));
    EXPECT_EQ(PixelAt(*image, 1, 8 * kListPitch), Opaque(0x3C3C3C));
    // Text is drawn in each band.
    EXPECT_GT(CountOther(*image, RowBand(0), 0x464646), 20);
    EXPECT_EQ(m_list->hitParts.size(), 5u);

    // A disabled list paints every row alike.
    m_list->Enable(false);
    image = Paint("list-rows-disabled");
    // Both rows are still selected and hovered here. The plain row colour shows that the disabled
    // state wins over them at painting, without clearing them.
    EXPECT_EQ(PixelAt(*image, 1, 2 * kListPitch + 5), Opaque(0x464646));
    EXPECT_EQ(PixelAt(*image, 1, 3 * kListPitch + 5), Opaque(0x464646));
}

TEST_F(SGuiListPaintTest, PaintingStartsAtTheScrollPositionAndStopsAtTheBottom) {
    for (int i = 0; i < 40; i++)
        Add(std::to_string(i).c_str());
    // The vertical scroll position counts rows, not pixels: 25 puts the row with text "25" at the
    // top.
    m_list->scroll.y = 25;
    Paint("list-scrolled");
    ASSERT_EQ(m_list->hitParts.size(), 10u);
    EXPECT_STREQ(m_list->hitParts.front()->cell->text.GetText(), "25");
    // The row area is 20 high and the cell area 21, because the cell includes the gap line under
    // the row.
    EXPECT_EQ(m_list->hitParts.front()->rowArea, (REC2{0, 0, kWidth, 20}));
    EXPECT_EQ(m_list->hitParts.front()->cellArea, (REC2{0, 0, kWidth, 21}));
    EXPECT_STREQ(m_list->hitParts.back()->cell->text.GetText(), "34");
    // A row cut at the bottom is painted too.
    m_list->cell->laidOutSize.y = kHeight - 5;
    EXPECT_EQ(m_list->hitParts.size(), 10u);
}

TEST_F(SGuiListPaintTest, ColourValuesShowASwatch) {
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    const struct {
        const char* text;
        uint64_t kind;
        uint32_t swatch; // at the swatch's middle; 0 for none
    } cases[] = {
        {"FF8000", SGuiListSub::kKindColor, 0x0080FF},
        {"FF800", SGuiListSub::kKindColor, 0},
        {"FF8000GG", SGuiListSub::kKindColorAlpha, 0},
        {"00FF00FF", SGuiListSub::kKindColorAlpha, 0x00FF00},
        {"00FF0000", SGuiListSub::kKindColorAlpha, 0},
    };
    for (const auto& c : cases) {
        const ID row = Add(c.text);
        m_list->SetSubText(row, c.text, SGuiList::kSecond);
        m_list->SetSubType(row, c.kind | SGuiListSub::kTypeResetButton, SGuiList::kSecond);
    }
    std::unique_ptr<SImage> image = Paint("list-swatches");
    // The two columns share the width, with a one-pixel line between them. The value cell starts
    // after that line, and its content 2 pixels further in.
    const int valueLeft = kWidth / 2 + 1;
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(cases[i].text);
        const uint32_t middle = PixelAt(*image, valueLeft + 2 + 10, i * kListPitch + 10);
        if (cases[i].swatch)
            EXPECT_EQ(middle, Opaque(cases[i].swatch));
        else
            EXPECT_NE(middle & 0xFFFFFF, 0x00FF00u);
    }
    // A transparent colour is outlined in the control text colour.
    EXPECT_EQ(PixelAt(*image, valueLeft + 2 + 2, 4 * kListPitch + 10), Opaque(0xA0A0A0));
    EXPECT_EQ(PixelAt(*image, valueLeft + 2 + 10, 4 * kListPitch + 10), Opaque(0x464646));
    // The text moves right of the swatch.
    const SGuiListHit* withSwatch = m_list->hitParts[1].get();
    const SGuiListHit* without = m_list->hitParts[3].get();
    EXPECT_EQ(without->textArea.x, valueLeft + 2);
    EXPECT_EQ(withSwatch->textArea.x, valueLeft + 2 + 2 + 16 + 1);
}

TEST_F(SGuiListPaintTest, ATitleShowsItsResetButtonOverTwoProperties) {
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    const ID one = Add("One property");
    const ID two = Add("Two properties");
    for (ID title : {one, two}) {
        m_list->SetSubColor(title, 0x505050, SGuiList::kRoot);
        // Both cells of both titles ask for the button, so the differences checked below come only
        // from the number of child rows.
        m_list->SetSubType(title, SGuiListSub::kTypeResetButton, SGuiList::kRoot);
        m_list->SetSubType(title, SGuiListSub::kTypeResetButton, SGuiList::kSecond);
        m_list->SetSubColor(title, 0x505050, SGuiList::kSecond);
        m_list->ExpandItem(title, true, false, false, true);
    }
    Add("a", one);
    Add("b", two);
    Add("c", two);
    Paint("list-title-reset");
    // Cells: one's two, a's, two's two, b's and c's.
    ASSERT_EQ(m_list->hitParts.size(), 7u);
    const REC2 empty;
    // A title with one property gets no button in either cell. The indexes run 0 and 1 for this
    // title, 2 for "a", 3 and 4 for the other title, 5 and 6 for its children; a child has no
    // second text and makes one hit.
    EXPECT_EQ(m_list->hitParts[0]->resetArea, empty);
    EXPECT_EQ(m_list->hitParts[1]->resetArea, empty);
    EXPECT_EQ(m_list->hitParts[4]->resetArea.x, kWidth - 2 - 16);
    const SGuiListHit& title = *m_list->hitParts[3];
    ASSERT_EQ(title.row->id, two);
    // The button is 16 wide and ends 2 pixels before the column's edge. The title is the third
    // painted row, hence 2 * kListPitch. The text ends 2 pixels left of the button.
    EXPECT_EQ(title.resetArea, (REC2{kWidth / 2 - 2 - 16, 2 * kListPitch, 16, 20}));
    EXPECT_EQ(title.textArea.x + title.textArea.w, kWidth / 2 - 2 - 16 - 2);
}

TEST_F(SGuiListPaintTest, ButtonsStandAtTheRightOfTheValue) {
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    const ID row = Add("Both");
    m_list->SetSubText(row, "value", SGuiList::kSecond);
    m_list->SetSubType(row,
                       SGuiListSub::kKindText | SGuiListSub::kTypeResetButton |
                           SGuiListSub::kTypeBrowseButton,
                       SGuiList::kSecond);
    // HitTest works on the hits of the last paint, so the list has to be painted once before the
    // pointer can be placed on a button.
    Paint();
    const SGuiListHit& value = *m_list->hitParts[1];
    EXPECT_EQ(value.resetArea, (REC2{kWidth - 2 - 16, 0, 16, 20}));
    // Buttons are laid out from the right: 2 of margin and 16 of reset button, then another 2 and
    // 16 for the browse button.
    EXPECT_EQ(value.browseArea, (REC2{kWidth - 2 - 16 - 2 - 16, 0, 16, 20}));
    // The hovered button gets a frame.
    SGuiListHitResult& hover = m_list->hoverHit;
    // The list's own hover record is passed in, so the next paint finds the reset button hovered.
    // The point is inside the button, which spans kWidth - 18 to kWidth - 2.
    EXPECT_TRUE(m_list->HitTest(&hover, kWidth - 10, 10));
    EXPECT_EQ(hover.area, SGuiListHitResult::kAreaReset);
    std::unique_ptr<SImage> image = Paint("list-buttons-hovered");
    EXPECT_EQ(PixelAt(*image, kWidth - 2 - 16, 10), Opaque(0xC0C0C0));
    // The same column near the top still has the row colour, so the frame is lower than the
    // 20-pixel area used for hits.
    EXPECT_EQ(PixelAt(*image, kWidth - 2 - 16, 1), Opaque(0x464646));
}

TEST_F(SGuiListPaintTest, PasswordsShowABulletPerByte) {
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    const ID row = Add("Password");
    m_list->SetSubText(row, "abc", SGuiList::kSecond);
    m_list->SetSubType(row, SGuiListSub::kKindPassword, SGuiList::kSecond);
    std::unique_ptr<SImage> image = Paint("list-password");
    const REC2 text = m_list->hitParts[1]->textArea;

    SGpu reference;
    ASSERT_TRUE(reference.InitOffscreen(kWidth, kHeight));
    ASSERT_TRUE(reference.BeginDraw());
    reference.Clear(SGpu::kTransparent);
    // The row's background is laid under the bullets, because the comparison covers every pixel of
    // the text area and not just the glyphs.
    reference.FillRect({0, 0, kWidth, kHeight}, 0x464646);
    reference.font = m_list->font;
    // The 3 is the length of "abc" in bytes. The masked text is drawn into the very rectangle that
    // the list reported, so position and clipping match.
    reference.DrawMaskedText(text, 0xC0C0C0, 0x10, 3);
    std::unique_ptr<SImage> bullets = ReadAll(reference);
    reference.EndDraw();
    EXPECT_TRUE(SamePixels(*image, *bullets, text));
}

TEST_F(SGuiListPaintTest, MarkupColoursAndBoldensWithoutShowingItself) {
    // MakeList changes m_list, so it comes before any row is added. The second list is made
    // without the tag style and shows its text as it stands.
    MakeList(SGuiList::kStyleTag);
    SGuiList* plain = AddSecondList(0);
    // Each markup is paired with the plain text, colour and weight that must give the same pixels.
    // In "<#00FF00<green>" the inner span is bold inside a green one, so the text is both; spans
    // left open run to the end of the text.
    const struct {
        const char* markup;
        const char* text;
        uint32_t color;
        bool bold;
    } cases[] = {
        {"<#FF0000Red>", "Red", 0x0000FF, false},
        {"<Bold>", "Bold", 0xFF000000, true},
        {"<#12x", "#12x", 0xFF000000, true}, // no colour: a bold span
        {">ab>", "ab", 0xFF000000, false},   // closes nothing
        {"<#00FF00<green>", "green", 0x00FF00, true},
        {"<#FF00", "#FF00", 0xFF000000, true}, // too short for a colour
    };
    for (const auto& c : cases) {
        const ID marked = Add(c.markup);
        const ID shown =
            plain->AddTextItem(c.text, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
        // Both lists get their rows in the same order, so row i of one picture can be compared
        // with row i of the other.
        plain->GetItem(shown)->GetSub(SGuiList::kRoot)->textColor = c.color;
        if (c.bold) plain->AddSubFlags(shown, SGuiListSub::kTypeBold, SGuiList::kRoot);
        (void)marked;
    }
    std::unique_ptr<SImage> withMarkup = Paint("list-markup");
    std::unique_ptr<SImage> withoutMarkup = PaintList(*plain, "list-markup-plain");
    for (int i = 0; i < int(std::size(cases)); i++) {
        SCOPED_TRACE(cases[i].markup);
        EXPECT_TRUE(SamePixels(*withMarkup, *withoutMarkup, RowBand(i)));
    }
    // Equal pictures could both lack the colour. This makes sure that red really arrives in the
    // first row and does not leak into the next.
    EXPECT_GT(CountReddish(*withMarkup, RowBand(0)), 10);
    EXPECT_EQ(CountReddish(*withMarkup, RowBand(1)), 0);
}

TEST_F(SGuiListPaintTest, ATabSplitsTheTextAndMarkersShowAtTheRight) {
    // The markers are single bytes at the end of the text. A hex escape takes in all hex digits
    // that follow it, so a letter such as "a" right after one would change the byte.
    Add("Open\tCtrl+O");
    Add("Submenu\xBC");
    Add("Command\xBD");
    Add("More\tF5\xBC");
    std::unique_ptr<SImage> image = Paint("list-tabs-and-markers");
    const uint32_t row = 0x464646;
    const REC2 area = m_list->hitParts[0]->textArea;
    // The text before the tab must stay in the first third and the text after it in the last, with
    // the middle third untouched background.
    const int third = area.w / 3;
    EXPECT_GT(CountOther(*image, {area.x, 0, third, 20}, row), 10);
    EXPECT_EQ(CountOther(*image, {area.x + third, 0, third, 20}, row), 0);
    EXPECT_GT(CountOther(*image, {area.x + 2 * third, 0, third, 20}, row), 10);
    // The submenu marker draws an angle at the right; the command marker nothing.
    const REC2 right{area.x + area.w - 10, 0, 10, 20};
    auto inRow = [](REC2 rect, int index) {
        rect.y = index * kListPitch;
        return rect;
    };
    EXPECT_GT(CountOther(*image, inRow(right, 1), row), 3);
    EXPECT_EQ(CountOther(*image, inRow(right, 2), row), 0);
    // With a tab the marker is a bullet, and the right part leaves it room.
    EXPECT_GT(CountOther(*image, inRow(right, 3), row), 3);
    // These 20 pixels lie just left of the 10 kept for the marker, so "F5" must end before the
    // bullet.
    EXPECT_GT(CountOther(*image, inRow({area.x + area.w - 30, 0, 20, 20}, 3), row), 3);
}

TEST_F(SGuiListPaintTest, ANarrowListCutsItsCells) {
    m_list->RemoveAllColumns();
    m_list->AddCol("A", 200, 0, SGuiList::kLast);
    m_list->AddCol("B", 200, 0, SGuiList::kLast);
    const ID row = Add("a");
    m_list->SetSubText(row, "b", SGuiList::kSecond);
    m_list->SetSubCheck(row, 1, SGuiList::kSecond);
    m_list->GetCol(SGuiList::kSecond)->flags = SGuiListCol::kFlagCheckBoxes;
    std::unique_ptr<SImage> image = Paint("list-cut-cells");
    ASSERT_EQ(m_list->hitParts.size(), 2u);
    const SGuiListHit& cut = *m_list->hitParts[1];
    // The first column takes 200 pixels and the line after it one, so the second starts at 201. It
    // asks for 200 but gets only what is left of the list's width.
    EXPECT_EQ(cut.cellArea, (REC2{201, 0, kWidth - 201, 21}));
    EXPECT_EQ(cut.rowArea.x + cut.rowArea.w, kWidth);
    EXPECT_EQ(cut.textArea.x + cut.textArea.w, kWidth - 2);
    // The check box of the cut column still shows, checked.
    EXPECT_EQ(PixelAt(*image, 203 + 8, 10), Opaque(0x287242));
    EXPECT_EQ(PixelAt(*image, 203 + 2, 4), Opaque(0x101010));
    // Scrolled right by 250, only the second column's end shows.
    m_list->scroll.x = 250;
    Paint();
    ASSERT_EQ(m_list->hitParts.size(), 1u);
    // The horizontal scroll position counts pixels: 201 - 250 = -49. The first column ends at 200,
    // wholly out of view, and makes no hit. A cell cut at the left keeps its full width and a
    // negative start.
    EXPECT_EQ(m_list->hitParts[0]->cellArea, (REC2{-49, 0, 200, 21}));
}

TEST_F(SGuiListPaintTest, SortedRowsPaintInTheirNewOrder) {
    for (const char* text : {"c", "a", "b"})
        Add(text);
    // Painting once in the old order makes sure that the second paint does not reuse it.
    Paint();
    m_list->root->SortChildren(0, -1, SGuiList::kRoot, 0, SGuiList::kCompareText);
    Paint();
    ASSERT_EQ(m_list->hitParts.size(), 3u);
    for (int i = 0; i < 3; i++)
        EXPECT_STREQ(m_list->hitParts[size_t(i)]->cell->text.GetText(),
                     std::string(1, char('a' + i)).c_str());
}

TEST_F(SGuiListPaintTest, RowsUnderACollapsedRowAreNeitherPaintedNorHit) {
    const ID parent = Add("parent");
    Add("child", parent);
    Add("after");
    Paint();
    EXPECT_EQ(m_list->hitParts.size(), 2u);
    SGuiListHitResult hit;
    // The second band belongs to "after": the collapsed child leaves no empty band between the
    // rows.
    EXPECT_TRUE(m_list->HitTest(&hit, 10, kListPitch + 5));
    EXPECT_STREQ(hit.GetCell()->text.GetText(), "after");
    // HitTest returns whether the result changed, not whether something was hit. Leaving the rows
    // is a change, so it gives true with a null hit; the next point, also off the rows, gives
    // false.
    EXPECT_TRUE(m_list->HitTest(&hit, 10, 2 * kListPitch + 5));
    EXPECT_EQ(hit.hit, nullptr);
    EXPECT_FALSE(m_list->HitTest(&hit, 10, 3 * kListPitch + 5));
}

TEST_F(SGuiListPaintTest, HitsTellTheAreaUnderThePoint) {
    m_list->GetCol(SGuiList::kRoot)->flags = SGuiListCol::kFlagCheckBoxes;
    const ID row = Add("text");
    Add("other");
    m_list->SetSubPartImage(row, 0, SGuiList::kRoot, 0);
    Paint();
    SGuiListHitResult hit;
    // Check box at 2..18, the part at 20..36, the text from 38.
    EXPECT_TRUE(m_list->HitTest(&hit, 50, 5));
    EXPECT_EQ(hit.area, SGuiListHitResult::kAreaText);
    // Another point in the same area of the same cell is no change, so a caller can skip its
    // update.
    EXPECT_FALSE(m_list->HitTest(&hit, 51, 6));
    EXPECT_TRUE(m_list->HitTest(&hit, 5, 5));
    EXPECT_EQ(hit.area, SGuiListHitResult::kAreaCheckBox);
    EXPECT_TRUE(m_list->HitTest(&hit, 25, 5));
    EXPECT_EQ(hit.area, SGuiListHitResult::kAreaPart);
    EXPECT_EQ(hit.part, 0);
    // The 2 pixels of margin left of the check box belong to no inner area and count as the cell
    // itself.
    EXPECT_TRUE(m_list->HitTest(&hit, 0, 5));
    EXPECT_EQ(hit.area, SGuiListHitResult::kAreaCell);
    EXPECT_EQ(hit.GetRow()->id, row);
    // The gap under a row belongs to its cell.
    EXPECT_FALSE(m_list->HitTest(&hit, 50, 20));
    EXPECT_EQ(hit.area, SGuiListHitResult::kAreaCell);
    EXPECT_EQ(hit.GetRow()->id, row);
    EXPECT_TRUE(m_list->HitTest(&hit, 50, 21));
    EXPECT_NE(hit.GetRow()->id, row);
    // Off every row the hit goes, once.
    EXPECT_TRUE(m_list->HitTest(&hit, 50, 100));
    EXPECT_EQ(hit.area, SGuiListHitResult::kAreaRow);
    EXPECT_EQ(hit.part, -1);
    EXPECT_FALSE(m_list->HitTest(&hit, 50, 120));
    // The result keeps its own record past the next paint.
    EXPECT_TRUE(m_list->HitTest(&hit, 50, 5));
    m_list->hitParts.clear();
    // Clearing the list's hits does not invalidate the result, so a caller may hold one while the
    // list repaints.
    EXPECT_STREQ(hit.GetCell()->text.GetText(), "text");
    EXPECT_TRUE(m_list->HitTest(&hit, 50, 5));
    // With no hits left the same point finds nothing, and the held record is dropped.
    EXPECT_EQ(hit.hit, nullptr);
}

TEST_F(SGuiListPaintTest, AHeaderAndAGutterFrameTheRows) {
    MakeList(SGuiList::kStyleColumnHeader | SGuiList::kStyleRowHeader);
    m_list->GetCol(SGuiList::kRoot)->title = "Name";
    m_list->AddCol("Size", 60, SGuiListCol::kFlagBoldTitle, SGuiList::kLast);
    for (int i = 0; i < 3; i++) {
        const ID row = Add(("File " + std::to_string(i)).c_str());
        m_list->SetItemLabel(row, std::to_string(i + 1).c_str());
        m_list->SetSubText(row, "12 KB", SGuiList::kSecond);
    }
    // The separator goes on the second row, as ids start at 32 in the new list too.
    m_list->SetItemFlags(ID(33), SGuiListItem::kFlagSeparator);
    std::unique_ptr<SImage> image = Paint("list-header-gutter");
    // The gutter's part of the header is the control background; the header and
    // the gutter cells are the header colour.
    EXPECT_EQ(PixelAt(*image, 5, 5), Opaque(0x3C3C3C));
    EXPECT_EQ(PixelAt(*image, 55, 2), Opaque(0x505050));
    EXPECT_EQ(PixelAt(*image, 2, kListPitch + 2), Opaque(0x505050));
    // Rows start below the header and right of the gutter.
    EXPECT_EQ(m_list->hitParts.front()->cellArea.y, kListPitch);
    // The gutter takes 50 pixels and the line after it one.
    EXPECT_EQ(m_list->hitParts.front()->cellArea.x, 51);
    // A separator row has a line in the window's frame colour under it.
    EXPECT_EQ(PixelAt(*image, 100, 3 * kListPitch - 1), Opaque(0x101010));
    EXPECT_EQ(PixelAt(*image, 100, 2 * kListPitch - 1), Opaque(0x3C3C3C));
}

TEST_F(SGuiListPaintTest, TreesShowLinesExpandersAndIndentation) {
    MakeList(SGuiList::kStyleExpandIcon | SGuiList::kStyleTreeLines);
    const ID a = Add("Parent");
    const ID b = Add("Child 1", a);
    Add("Child 2", a);
    const ID c = Add("Parent 1", a);
    Add("Grandchild", c);
    Add("Last");
    // Only the outer parent is opened. "Parent 1" stays collapsed, so "Grandchild" takes no row
    // and "Parent 1" is the fourth.
    m_list->ExpandItem(a, true, false, false, true);
    Paint("list-tree");
    // Level 0 expander at 2..14, a child's one step further in.
    EXPECT_EQ(m_list->hitParts[0]->expanderArea, (REC2{2, 0, 12, 20}));
    // One level of indentation equals the expander's width: 2 + 12 = 14.
    EXPECT_EQ(m_list->hitParts[1]->expanderArea, (REC2{14, kListPitch, 12, 20}));
    EXPECT_EQ(m_list->hitParts[1]->textArea.x, 14 + 12 + 2);
    std::unique_ptr<SImage> image = Paint();
    // The first child's line runs down from its parent's expander and on to its
    // sibling: a tree-line pixel at the parent's expander centre in the gap.
    EXPECT_EQ(PixelAt(*image, 2 + 6, kListPitch - 1), Opaque(0x707070));
    EXPECT_EQ(PixelAt(*image, 2 + 6, 2 * kListPitch - 1), Opaque(0x707070));
    // An expander with children shows a sign in the expander-sign colour.
    EXPECT_EQ(PixelAt(*image, 8, 10), Opaque(0xE0E0E0));
    // A collapsed one a plus: its vertical bar.
    EXPECT_EQ(PixelAt(*image, 14 + 6, 3 * kListPitch + 8), Opaque(0xE0E0E0));
    (void)b;
}

// A range that shows a fixed text.
class FixedRange : public SGuiListRange {
public:
    SUniString GetRangeText() const override { return SUniString("0, 100"); }
};

TEST_F(SGuiListPaintTest, ValueRowsWithARangeShowItAsAHint) {
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    const ID row = Add("Count");
    m_list->SetSubText(row, "5", SGuiList::kSecond);
    m_list->SetSubType(row, SGuiListSub::kKindInteger, SGuiList::kSecond);
    // The item owns the range through the unique_ptr. The hint text comes from GetRangeText at
    // painting.
    m_list->GetItem(row)->range = std::make_unique<FixedRange>();
    std::unique_ptr<SImage> image = Paint("list-range-hint");
    const REC2 area = m_list->hitParts[1]->textArea;
    // The value "5" stands at the left, so the hint's grey is looked for in the last 40 pixels
    // only.
    EXPECT_GT(CountColor(*image, {area.x + area.w - 40, 0, 40, 20}, 0x808080), 3);
}

TEST_F(SGuiListPaintTest, ImagePartsDrawWithTheirColourBars) {
    SImage picture;
    picture.Create(10, 10, SImage::kKindAlpha);
    // Four bytes make a pixel. Setting the first and the last gives opaque red, read back as
    // 0x0000FF.
    for (int i = 0; i < picture.byteSize; i += 4) {
        picture.pixels[size_t(i)] = 0xFF;
        picture.pixels[size_t(i + 3)] = 0xFF;
    }
    // The surface is created inside a drawing frame of the same context that later paints the
    // list.
    ASSERT_TRUE(m_gpu.BeginDraw());
    SSurface* surface = m_gpu.CreateSurface(&picture);
    m_gpu.EndDraw();
    ASSERT_NE(surface, nullptr);
    SArray<SSurface*> images;
    images.Add(surface);
    m_list->imageList = &images;
    const ID row = Add("Parts");
    m_list->SetSubPartImage(row, 0, SGuiList::kRoot, 0);
    m_list->SetSubPartImage(row, 0, SGuiList::kRoot, 1);
    m_list->SetSubPartColor(row, 0x00FF00, SGuiList::kRoot, 1);
    m_list->SetSubPartImage(row, -1, SGuiList::kRoot, 2);
    std::unique_ptr<SImage> image = Paint("list-parts");
    const SGuiListHit& hit = *m_list->hitParts[0];
    ASSERT_EQ(hit.partAreas.GetCount(), 3);
    EXPECT_EQ(hit.partAreas[0], (REC2{2, 0, 16, 20}));
    EXPECT_EQ(hit.partAreas[1], (REC2{20, 0, 16, 20}));
    // A part without an image takes no room.
    EXPECT_EQ(hit.partAreas[2], (REC2{38, 0, 16, 20}));
    // Each part takes 16 pixels and 2 of space: 2, 20, 38. The third has image -1; it still
    // reports an area at 38, but the text starts there as well.
    EXPECT_EQ(hit.textArea.x, 38);
    EXPECT_EQ(PixelAt(*image, 2 + 8, 10), Opaque(0x0000FF));
    // The bar: 8 pixels centred under the second image, two lines high.
    EXPECT_EQ(CountColor(*image, {20, 18, 16, 2}, 0x00FF00), 16);
    EXPECT_EQ(CountColor(*image, {2, 18, 16, 2}, 0x00FF00), 0);
    // The list holds a plain pointer to the local array and outlives this function, so the pointer
    // is reset before the array goes.
    m_list->imageList = nullptr;
}

TEST_F(SGuiListPaintTest, APropertyGridShowsTitlesValuesAndRangeHints) {
    m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    SStringArray sides;
    sides.Add("Left");
    sides.Add("Right");
    m_list->AddPropertyTitle("Placement");
    const ID count = m_list->AddPropertyInt("count", "Count", 5, 0, SGuiList::kNone);
    m_list->SetRangeInt(count, SGuiListRangeInt::kOpenMinimum, 100, 1);
    const ID scale = m_list->AddPropertyFloat("scale", "Scale", 1.5f, 1, SGuiList::kNone);
    m_list->SetRangeFloat(scale, 0.5f, 4, 0.5f);
    m_list->AddPropertyBool("visible", "Visible", true, true, SGuiList::kNone, true);
    m_list->AddPropertyCombo("side", "Side", "Right", "Left", &sides, 0, SGuiList::kNone);
    m_list->AddPropertyTitle("Look");
    m_list->AddPropertyColor("tint", "Tint", 0x3050C0, 0, SGuiList::kNone);
    m_list->AddPropertyPassword("key", "Key", "secret", SGuiList::kNone);
    std::unique_ptr<SImage> image = Paint("property-grid");
    // The titles on their band, with a reset button over their properties.
    EXPECT_GT(CountColor(*image, {0, 0, kWidth, kListPitch - 1}, 0x505050), kWidth * 10);
    EXPECT_NE(m_list->hitParts[0]->resetArea, REC2{});
    // The ranges' hints at the right of their values.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        // The title makes one hit and each property two, so the value of row r is hitParts[2 * r]:
        // 2 for "Count" and 4 for "Scale".
        const REC2 text = m_list->hitParts[2 * row]->textArea;
        EXPECT_GT(CountOther(*image, {text.x + text.w - 40, text.y, 40, text.h}, 0x464646), 20);
    }
    // Index 6 is the value of "Visible", a property without a range. Its right end must be bare
    // background, which shows that the hints above come from the ranges.
    const REC2 plain = m_list->hitParts[6]->textArea;
    EXPECT_EQ(CountOther(*image, {plain.x + plain.w - 40, plain.y, 40, plain.h}, 0x464646), 0);
}

} // namespace
