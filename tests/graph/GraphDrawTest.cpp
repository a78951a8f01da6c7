#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GraphFixture.h"
#include "graph/SGraphSection.h"
#include "graph/base/GraphJson.h"
#include "graphics/Pictures.h"
#include "gui/core/SGuiCell.h"

namespace {

constexpr int kViewWidth = 400;
constexpr int kViewHeight = 300;
// The context reaches past the view's right edge, to show what culling leaves out.
constexpr int kContextWidth = 600;

struct RGB {
    int r, g, b;
};

// A stored 0x00BBGGRR colour as channels.
RGB Channels(uint32_t color) {
    return RGB{int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)};
}

bool Near(uint32_t pixel, uint32_t color) {
    RGB a = Channels(pixel), b = Channels(color);
    constexpr int kTolerance = 40;
    return std::abs(a.r - b.r) < kTolerance && std::abs(a.g - b.g) < kTolerance &&
           std::abs(a.b - b.b) < kTolerance;
}

// The most covered pixel of a column between two rows.
uint32_t StrongestInColumn(const SImage& image, int x, int top, int bottom) {
    uint32_t best = 0;
    for (int y = top; y < bottom; y++)
        if ((PixelAt(image, x, y) >> 24) > (best >> 24)) best = PixelAt(image, x, y);
    return best;
}

} // namespace

// A view in a cell of 400 x 300, drawn into a wider off-screen context.
class GraphDrawTest : public GraphFixture {
protected:
    void SetUp() override {
        GraphFixture::SetUp();
        cell.laidOutSize = VEC2{kViewWidth, kViewHeight};
        view.cell = &cell;
        ASSERT_TRUE(gpu.InitOffscreen(kContextWidth, kViewHeight));
    }
    void TearDown() override { view.cell = nullptr; }
    std::unique_ptr<SImage> DrawBoard(const char* picture) {
        EXPECT_TRUE(gpu.BeginDraw());
        gpu.Clear(SGpu::kTransparent);
        gpu.font = view.GetTextFont();
        view.board->Draw(&gpu);
        std::unique_ptr<SImage> image = ReadAll(gpu);
        gpu.EndDraw();
        SavePicture(*image, picture);
        return image;
    }
    std::unique_ptr<SImage> PaintBox(SGraphBox* box, bool noCull) {
        EXPECT_TRUE(gpu.BeginDraw());
        gpu.Clear(SGpu::kTransparent);
        box->Paint(&gpu, noCull);
        std::unique_ptr<SImage> image = ReadAll(gpu);
        gpu.EndDraw();
        return image;
    }
    // Two boxes linked output to input at the same height.
    void AddLinkedPair(int leftX, int rightX, SGraphBox*& left, SGraphBox*& right) {
        left = AddBox("a", leftX, 100);
        right = AddBox("b", rightX, 100);
        AddPlug(left, SGraphPlug::kKindOutput);
        AddPlug(right, SGraphPlug::kKindInput);
        ASSERT_TRUE(left->plugs[0]->Link(right->plugs[0], /*notify=*/false));
    }

    SGuiCell cell{nullptr, nullptr, nullptr};
    SGpu gpu;
};

TEST_F(GraphDrawTest, BoxesOutsideTheViewAreCulledUnlessToldNot) {
    SGraphBox* inside = AddBox("in", 300, 50);
    SGraphBox* outside = AddBox("out", kViewWidth + 4, 50);
    struct CASE {
        SGraphBox* box;
        bool noCull;
        bool painted;
    } cases[] = {{inside, false, true}, {outside, false, false}, {outside, true, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box->name.GetText());
        SCOPED_TRACE(c.noCull);
        auto image = PaintBox(c.box, c.noCull);
        const REC2& node = c.box->nodeRect;
        EXPECT_EQ(CountCovered(*image, node.x, node.y, node.w, node.h) > 0, c.painted);
    }
}

TEST_F(GraphDrawTest, PaintFillsTheBodyAndTitleAndFramesTheSelection) {
    SGraphBox* box = AddBox("box", 40, 40);
    SGraphBox* other = AddBox("other", 200, 40);
    SelectBoxes({box, other}, box);
    auto image = DrawBoard("graph-boxes");
    const REC2& body = box->bodyRect;
    EXPECT_TRUE(Near(PixelAt(*image, body.x + 2, body.y + body.h - 3), SGraphBox::kBodyColor));
    EXPECT_TRUE(Near(PixelAt(*image, body.x + 2, box->nodeRect.y + 2), SGraphBox::kTitleColor));
    EXPECT_TRUE(Near(
        StrongestInColumn(*image, body.x + body.w / 2, box->nodeRect.y - 2, box->nodeRect.y + 1),
        view.currentColor));
    const REC2& otherBody = other->bodyRect;
    EXPECT_TRUE(Near(StrongestInColumn(*image, otherBody.x + otherBody.w / 2, other->nodeRect.y - 2,
                                       other->nodeRect.y + 1),
                     view.selectedColor));
}

TEST_F(GraphDrawTest, LinkColoursFollowSelectionUnlessLive) {
    SGraphBox *left = nullptr, *right = nullptr;
    AddLinkedPair(20, 260, left, right);
    constexpr uint32_t kGreen = 0x00FF00;
    struct CASE {
        const char* label;
        bool select;
        uint32_t live;
        uint32_t expected;
    } cases[] = {
        {"plain", false, SGraphPlug::kNoColor, SGuiGraph::kLinkColor},
        {"current", true, SGraphPlug::kNoColor, SGuiGraph::kCurrentColor},
        {"live while selected", true, kGreen, kGreen},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.select)
            SelectBoxes({left}, left);
        else
            SelectBoxes({});
        left->plugs[0]->liveColors[0] = c.live;
        auto image = DrawBoard("graph-link");
        int middle = (left->nodeRect.x + left->nodeRect.w + right->nodeRect.x) / 2;
        EXPECT_TRUE(Near(StrongestInColumn(*image, middle, 0, kViewHeight), c.expected));
    }
}

TEST_F(GraphDrawTest, ALinkAcrossTheViewIsDrawnWithBothBoxesOffScreen) {
    SGraphBox *left = nullptr, *right = nullptr;
    AddLinkedPair(800, 1600, left, right);
    view.board->scrollX = -1000;
    auto image = DrawBoard("graph-crossing-link");
    EXPECT_EQ(CountCovered(*image, 0, 0, kViewWidth, kViewHeight) > 0, true);
    view.board->scrollX = 1000;
    image = DrawBoard("graph-link-left-of-view");
    EXPECT_EQ(CountCovered(*image, 0, 0, kContextWidth, kViewHeight), 0);
}

TEST_F(GraphDrawTest, TheOverviewDrawsEverythingWithStraightLinks) {
    SGraphBox *left = nullptr, *right = nullptr;
    AddLinkedPair(20, kViewWidth + 20, left, right);
    right->y = 160;
    right->UpdateLayout();
    EXPECT_TRUE(gpu.BeginDraw());
    gpu.Clear(SGpu::kTransparent);
    gpu.font = view.GetTextFont();
    view.board->DrawOverview(&gpu);
    std::unique_ptr<SImage> image = ReadAll(gpu);
    gpu.EndDraw();
    SavePicture(*image, "graph-overview");
    const REC2& node = right->nodeRect;
    EXPECT_GT(CountCovered(*image, node.x, node.y, node.w, node.h), 0);
    // A straight link passes through the middle of its ends; a spline would too, but
    // not through the point a quarter of the way along.
    VEC2 start = left->plugs[0]->GetAnchor(), end = right->plugs[0]->GetAnchor();
    int quarterX = start.x + (end.x - start.x) / 4, quarterY = start.y + (end.y - start.y) / 4;
    EXPECT_GT(CountCovered(*image, quarterX - 1, quarterY - 1, 3, 3), 0);
}

TEST_F(GraphDrawTest, TheDragLineEndsInAnArrowAtTheOutputsFarEnd) {
    SGraphBox* box = AddBox("a", 20, 100);
    SGraphPlug* output = AddPlug(box, SGraphPlug::kKindOutput);
    SGraphPlug* input = AddPlug(box, SGraphPlug::kKindInput);
    SelectBoxes({});
    const VEC2 drag{300, 120};
    struct CASE {
        SGraphPlug* plug;
        bool arrowAtDrag;
    } cases[] = {{output, true}, {input, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.plug->kind);
        EXPECT_TRUE(gpu.BeginDraw());
        gpu.Clear(SGpu::kTransparent);
        c.plug->DrawLinks(&gpu, &drag, /*noCull=*/false, /*curved=*/true);
        std::unique_ptr<SImage> image = ReadAll(gpu);
        gpu.EndDraw();
        SavePicture(*image, "graph-drag-line");
        // The arrow's body, a few pixels back from its tip, is filled with the arrow colour.
        VEC2 anchor = c.plug->GetAnchor();
        VEC2 tip = c.arrowAtDrag ? drag : anchor, tail = c.arrowAtDrag ? anchor : drag;
        int insideX = tip.x + (tail.x > tip.x ? 8 : -8);
        EXPECT_TRUE(
            Near(PixelAt(*image, insideX, tip.y + (tail.y - tip.y) * 8 / std::abs(tail.x - tip.x)),
                 SGuiGraph::kArrowColor));
        // The input's drag end carries a dot in the line's colour, reaching past the line's end.
        uint32_t beside = PixelAt(*image, drag.x + 1, drag.y + 2);
        EXPECT_EQ((beside >> 24) > 128 && Near(beside, SGuiGraph::kLinkColor), !c.arrowAtDrag);
    }
}

TEST_F(GraphDrawTest, CollapsedBoxShowsItsToggleOnlyWithALinkedOutput) {
    view.options |= SGuiGraph::kOptionTree;
    SGraphBox *parent = nullptr, *child = nullptr;
    AddLinkedPair(20, 200, parent, child);
    SGraphBox* lone = AddBox("", 20, 200);
    AddPlug(lone, SGraphPlug::kKindOutput);
    parent->expanded = false;
    lone->expanded = false;
    auto image = DrawBoard("graph-collapsed");
    auto toggleInk = [&](const SGraphBox* box) {
        int right = box->bodyRect.x + box->bodyRect.w;
        int covered = 0;
        for (int y = box->nodeRect.y; y < box->bodyRect.y; y++)
            for (int x = right - SGraphBox::kExpandToggleWidth; x < right; x++)
                covered += Near(PixelAt(*image, x, y), SGraphBox::kTextColor);
        return covered;
    };
    EXPECT_GT(toggleInk(parent), 0);
    EXPECT_EQ(toggleInk(lone), 0);
    // The collapsed parent hides its child and the link to it.
    const REC2& hidden = child->nodeRect;
    EXPECT_EQ(CountCovered(*image, hidden.x, hidden.y, hidden.w, hidden.h), 0);
}

TEST_F(GraphDrawTest, ScreenAndBoardPointsConvertBothWays) {
    struct CASE {
        int options;
        int scrollY;
        int barY;
        int expectedScreenY;
    } cases[] = {{0, 20, 0, 70}, {SGuiGraph::kOptionSections, 20, 30, 20}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.options);
        view.options = c.options;
        view.board->scrollX = 5;
        view.board->scrollY = c.scrollY;
        view.scroll.y = c.barY;
        VEC2 screen = view.board->BoardToScreen(100, 50);
        EXPECT_EQ(screen.x, 105);
        EXPECT_EQ(screen.y, c.expectedScreenY);
        VEC2 back = view.board->ScreenToBoard(screen.x, screen.y);
        EXPECT_EQ(back.x, 100);
        EXPECT_EQ(back.y, 50);
    }
}

// Rendering whole boards off screen.
class GraphRenderTest : public GraphFixture {};

TEST_F(GraphRenderTest, WideBoardsRenderInColumnsOfTilesJoinedInOneImage) {
    AddBox("", 0, 0);
    SGraphBox* last = AddBox("", 0, 0);
    last->x = 20000 - 16 - last->nodeRect.w;
    last->UpdateLayout();
    std::vector<std::unique_ptr<SImage>> tiles;
    ASSERT_TRUE(view.board->RenderTiles(&tiles, 0x202020));
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->width, 8192);
    EXPECT_EQ(tiles[1]->width, 8192);
    EXPECT_EQ(tiles[2]->width, 20000 - 2 * 8192);
    SImage joined;
    ASSERT_TRUE(view.board->RenderImage(joined, 0x202020));
    EXPECT_EQ(joined.width, 20000);
    EXPECT_EQ(joined.height, last->nodeRect.h + 16);
    int bodyX = 20000 - 8 - last->nodeRect.w / 2;
    EXPECT_TRUE(Near(PixelAt(joined, bodyX, joined.height - 12), SGraphBox::kBodyColor));
    EXPECT_FALSE(view.board->renderMode);
}

TEST_F(GraphRenderTest, TallBoardsKeepTheirBottomInTheJoinedImage) {
    AddBox("", 0, 0);
    SGraphBox* low = AddBox("low", 0, 19000);
    SImage joined;
    ASSERT_TRUE(view.board->RenderImage(joined, 0x202020));
    EXPECT_EQ(joined.height, low->nodeRect.y + low->nodeRect.h + 16);
    const REC2& body = low->bodyRect;
    EXPECT_TRUE(
        Near(PixelAt(joined, body.x + 8 + 2, body.y + 8 + body.h - 3), SGraphBox::kBodyColor));
    EXPECT_TRUE(
        Near(PixelAt(joined, body.x + 8 + 2, low->nodeRect.y + 8 + 2), SGraphBox::kTitleColor));
}

TEST_F(GraphRenderTest, AnEmptyBoardIsASmallImage) {
    SImage image;
    ASSERT_TRUE(view.board->RenderImage(image, 0x202020));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 16);
    EXPECT_TRUE(Near(PixelAt(image, 8, 8), 0x202020));
}

TEST_F(GraphRenderTest, HugePicturesAreRefusedWithoutAnImage) {
    struct CASE {
        int x, y;
    } cases[] = {{40000, 0}, {0, 40000}, {20000, 20000}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.y);
        view.board = view.CreateBoard();
        AddBox("", 0, 0);
        AddBox("", c.x, c.y);
        SImage image;
        EXPECT_FALSE(view.board->RenderImage(image, 0x202020));
        EXPECT_EQ(image.pixels, nullptr);
        std::vector<std::unique_ptr<SImage>> tiles;
        EXPECT_FALSE(view.board->RenderTiles(&tiles, 0x202020));
        EXPECT_TRUE(tiles.empty());
        EXPECT_FALSE(view.board->renderMode);
    }
}

// Section columns on a board in sections mode.
class GraphSectionsTest : public GraphFixture {
protected:
    void SetUp() override {
        view.options |= SGuiGraph::kOptionSections;
        GraphFixture::SetUp();
    }
    SGraphSection* AddSection(int width) {
        auto* section = new SGraphSection(view.board.get());
        section->width = width;
        view.board->sections.Add(section);
        return section;
    }
};

TEST_F(GraphSectionsTest, FindSectionAtCountsTheGapToTheNextColumn) {
    AddSection(256);
    AddSection(300);
    struct CASE {
        int x, index;
    } cases[] = {{-1, -1}, {0, 0}, {255, 0}, {256, 1}, {563, 1}, {564, -1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(view.board->FindSectionAt(c.x), c.index);
    }
}

TEST_F(GraphSectionsTest, EmptyColumnsAreTheHeaderBandHigh) {
    AddSection(256);
    AddSection(256);
    EXPECT_EQ(view.board->GetSectionsHeight(REC2{}), SGraphSection::kHeaderBand);
}

TEST_F(GraphSectionsTest, ColumnHeightCountsBoxesDescriptionAndDiagram) {
    constexpr int kBand = SGraphSection::kHeaderBand;
    // One 12-pixel line of description and its 16; 8 for an empty diagram; 10 for a
    // column with text but no box.
    constexpr int kLine = FixedMeasure::kLineHeight;
    struct CASE {
        const char* label;
        bool description;
        bool diagram;
        bool box;
        int height;
    } cases[] = {
        {"description", true, false, false, kLine + 16 + 10 + kBand},
        {"empty diagram", false, true, false, 8 + 10 + kBand},
        {"both", true, true, false, kLine + 16 + 8 + 10 + kBand},
        {"box and description", true, false, true, 41 + kLine + 16 + kBand},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.label);
        view.board = view.CreateBoard();
        SGraphSection* section = AddSection(256);
        AddSection(256);
        if (c.description) section->desc = "one line";
        if (c.diagram) section->diagram->GetObj("board");
        if (c.box) {
            ASSERT_EQ(AddBox("b", 100, 60)->nodeRect.h, 41);
        }
        REC2 bounds = SGraphBoard::GetBoxesBounds(view.board->boxes);
        EXPECT_EQ(view.board->GetSectionsHeight(bounds), c.height);
    }
}

TEST_F(GraphSectionsTest, BoxesAreKeptBelowTheHeaderBand) {
    AddSection(256);
    SGraphBox* box = AddBox("b", 20, 10);
    view.board->KeepBoxesBelowHeader();
    EXPECT_EQ(box->y, 48);
    EXPECT_EQ(box->nodeRect.y, 48);
    EXPECT_EQ(box->x, 16);
}

// A box dropped below the band stays within the coordinates a document holds:
// beyond them, what is saved would load back elsewhere.
TEST_F(GraphSectionsTest, BoxesKeptBelowTheHeaderStayWithinTheDocumentsCoordinates) {
    AddSection(256);
    SGraphBox* far = AddBox("far", 20, kMaxGraphCoordinate);
    SGraphBox* top = AddBox("top", 20, 0);
    view.board->KeepBoxesBelowHeader();
    EXPECT_EQ(top->y, 48);
    EXPECT_LE(far->y, kMaxGraphCoordinate);
    EXPECT_GT(far->y, kMaxGraphCoordinate - view.board->grid);
}

TEST_F(GraphDrawTest, CenterOnPointBringsThePointToTheClientCentre) {
    struct CASE {
        float zoom;
        VEC2 point;
    } cases[] = {{1.0f, {1000, -500}}, {0.5f, {40, 40}}, {1.0f, {0, 0}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.zoom);
        view.zoom = c.zoom;
        view.board->CenterOnPoint(c.point);
        VEC2 screen = view.board->BoardToScreen(c.point.x, c.point.y);
        EXPECT_NEAR(screen.x, kViewWidth / 2, 2);
        EXPECT_NEAR(screen.y, kViewHeight / 2, 2);
    }
}

TEST_F(GraphDrawTest, CenterViewFitsTheZoomBetweenATenthAndOne) {
    AddBox("", 0, 0);
    SGraphBox* far = AddBox("", 4000, 0);
    view.board->ClearSelection(false);
    view.board->CenterView();
    EXPECT_FLOAT_EQ(view.zoom, 0.1f);
    view.board->RemoveBox(far);
    view.zoom = 1.0f;
    view.board->CenterView();
    EXPECT_FLOAT_EQ(view.zoom, 1.0f);
}

TEST_F(GraphDrawTest, ScrollingMovesTheBoardOrInSectionsModeTheBar) {
    view.contentSize = VEC2{kViewWidth, kViewHeight + 100};
    view.board->scrollY = 10;
    view.board->ScrollBy(5);
    view.board->SetScrollY(view.board->scrollY - 20);
    EXPECT_EQ(view.board->scrollY, -5);
    EXPECT_EQ(view.scroll.y, 0);
    view.options |= SGuiGraph::kOptionSections;
    struct CASE {
        int setTo, scrollBy, position;
    } cases[] = {{-30, 0, 30}, {-30, -50, 80}, {-30, -500, 100}, {50, 0, 0}, {-60, 40, 20}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.setTo);
        SCOPED_TRACE(c.scrollBy);
        view.board->SetScrollY(c.setTo);
        view.board->ScrollBy(c.scrollBy);
        EXPECT_EQ(view.scroll.y, c.position);
        EXPECT_EQ(view.board->scrollY, -5);
    }
}

TEST_F(GraphDrawTest, CenterOnBoxInSectionsModeBringsItsTopUnderTheHeader) {
    view.options |= SGuiGraph::kOptionSections;
    view.contentSize = VEC2{kViewWidth, 2000};
    view.board->sections.Add(new SGraphSection(view.board.get()));
    SGraphBox* box = AddBox("b", 100, 400);
    view.board->CenterOnBox(box);
    EXPECT_EQ(view.board->scrollX, kViewWidth / 2 - box->nodeRect.w / 2 - box->nodeRect.x);
    EXPECT_EQ(view.scroll.y, 400 - SGraphSection::kHeaderBand);
    view.scroll.y = 0;
    view.board->CenterOnBox(nullptr);
    EXPECT_EQ(view.scroll.y, 400 - SGraphSection::kHeaderBand);
}

TEST_F(GraphSectionsTest, AddSectionMovesTheBoxesRightOfItsPlace) {
    SGraphSection* first = AddSection(256);
    SGraphSection* second = AddSection(256);
    SGraphBox* stays = AddBox("a", 100, 60);
    SGraphBox* moves = AddBox("b", 300, 60);
    SGraphSection* added = view.board->AddSection(first);
    ASSERT_EQ(view.board->sections.GetCount(), 3);
    EXPECT_EQ(view.board->sections[1], added);
    EXPECT_EQ(view.board->sections[2], second);
    EXPECT_EQ(stays->x, 100);
    EXPECT_EQ(moves->x, 300 + 264);
    EXPECT_EQ(moves->nodeRect.x, 300 + 264);
    EXPECT_EQ(view.board->FindSectionAt(moves->x), 2);
}

TEST_F(GraphSectionsTest, MovingASectionTradesWidthsAndPlaces) {
    SGraphSection* narrow = AddSection(100);
    SGraphSection* wide = AddSection(301);
    SGraphBox* box = AddBox("a", 300, 60);
    view.board->MoveSectionRight(narrow);
    EXPECT_EQ(view.board->sections[0], wide);
    EXPECT_EQ(view.board->sections[1], narrow);
    EXPECT_EQ(wide->width, 128);
    EXPECT_EQ(narrow->width, 304);
    EXPECT_EQ(box->x, 300);
    view.board->MoveSectionRight(narrow);
    EXPECT_EQ(view.board->sections[1], narrow);
    view.board->MoveSectionLeft(narrow);
    EXPECT_EQ(view.board->sections[0], narrow);
    view.board->MoveSectionLeft(narrow);
    EXPECT_EQ(view.board->sections[0], narrow);
}
