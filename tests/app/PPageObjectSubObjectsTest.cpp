/*
 * Checks how the object page stores, marks, draws and edits the rectangles that sub-objects have
 * per direction and frame of an animation. The tests change the JSON document directly through
 * SetRect, or act through the page's own handlers, and then read back compact JSON, the marker
 * images in the two lists, or pixels of an offscreen picture. The starting data holds two
 * sub-objects and the animation JUMP, whose direction RIGHT has two frames and BACK none. After a
 * direct change to the document, UpdateSubObjectMarkers has to run before the animation list is
 * read; a reset or a drag refreshes it by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/base/REC2.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "tests/app/ObjectPageTest.h"
#include "tests/common/ImagePixels.h"

using namespace objectpage;

namespace {

// The clear colour of the offscreen pictures. A pixel that differs from it was painted, which is
// how drawn pixels are counted below.
constexpr uint32_t kNoPixel = 0;
constexpr uint32_t kBackground = 0xFF00FF00;
constexpr uint32_t kGrey = 0xFF606060;

class SubObjectsTest : public ObjectSubObjectTest {
protected:
    // The part-0 image of a list row's cell in the column.
    static int ImageOf(SGuiList* list, ID row, ID column) {
        // A missing row, a missing cell and a cell without parts all give -1, the same value as
        // "no marker", so a failed lookup cannot be told from an unmarked row.
        const SGuiListItem* item = list->GetItem(row);
        const SGuiListSub* cell = item ? item->GetSub(column) : nullptr;
        return cell && cell->GetPartCount() > 0 ? cell->partImages[0] : -1;
    }
    // Reads the image the list shows now, while GetAnimSubObjectMarker works the marker out from
    // the document. The two can differ until the list is refreshed.
    int AnimMarker(const char* name) {
        const ID row =
            page->listAnims->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false, true);
        return ImageOf(page->listAnims, row, page->listAnims->columns[1]->id);
    }
    std::vector<int> SubMarkers() {
        std::vector<int> images;
        const SArray<ID> rows = page->subList->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++)
            images.push_back(ImageOf(page->subList, rows[i], SGuiList::kRoot));
        return images;
    }
    // Returns the live array of the document, so changes to it are changes to the asset. Element k
    // belongs to sub-object k. The chain has no null checks: JUMP and the named direction must
    // exist.
    SJsonArray* SubFrames(const char* direction) {
        SJsonObj* jump = page->anims->FindObj("name", "JUMP");
        return jump->GetArray("dirs")->FindObj("name", direction)->GetArray("subs");
    }
    std::vector<std::string> SubNames() {
        std::vector<std::string> names;
        for (int k = 0; k < page->subs->GetCount(); k++)
            names.push_back(page->subs->GetObjAt(k)->GetString("name").GetText());
        return names;
    }
    // The preview's hooks painted into a picture of the control's size.
    std::unique_ptr<SImage> PaintHooks() {
        // The rectangle starts at 0,0 because the picture holds the preview alone, without the
        // cell's offset in the window. The background hook has to run before the overlay hook, or
        // it would cover the rectangles and the anchor.
        const REC2 rect{0, 0, page->preview->cell->rect.w, page->preview->cell->rect.h};
        SGpu gpu;
        EXPECT_TRUE(gpu.InitOffscreen(rect.w, rect.h));
        EXPECT_TRUE(gpu.BeginDraw());
        gpu.Clear(kNoPixel);
        page->DrawPreviewBackground(&gpu, &rect, kBackground);
        page->DrawPreviewOverlay(&gpu);
        gpu.EndDraw();
        return ReadAll(gpu);
    }
    // The picture pixel's place in the preview.
    std::pair<int, int> Mapped(int x, int y) {
        // ImageToPreview converts the point in place, so the array is both input and result.
        int point[2] = {x, y};
        EXPECT_TRUE(page->ImageToPreview(point));
        return {point[0], point[1]};
    }
};

} // namespace

TEST_F(SubObjectsTest, AnimationMarkersTellWhichSubObjectsHaveRectangles) {
    page->UpdateSubObjectMarkers();
    EXPECT_EQ(page->GetAnimSubObjectMarker("JUMP"), 0) << "sub-object 0 in RIGHT";
    EXPECT_EQ(AnimMarker("JUMP"), 0);
    SetRect(page->GetSelectedSubFrame(), 0, 0, 0, 6);
    EXPECT_EQ(page->GetAnimSubObjectMarker("JUMP"), -1) << "a width of 0 is no rectangle";
    // Sub-object 1's rectangle in a frame record of BACK, which has no frames.
    SetRect(SubFrames("BACK")->GetObjAt(1)->GetArray("frames")->AddObj(-1), 1, 1, 2, 2);
    page->UpdateSubObjectMarkers();
    EXPECT_EQ(AnimMarker("JUMP"), 1);
    SetRect(page->GetSelectedSubFrame(), 1, 1, 3, 3);
    page->UpdateSubObjectMarkers();
    EXPECT_EQ(AnimMarker("JUMP"), PPageObject::kSeveralSubObjects);
    EXPECT_EQ(page->GetAnimSubObjectMarker(""), -1);
    EXPECT_EQ(page->GetAnimSubObjectMarker("NOPE"), -1);

    // Without rows in the sub-object list no animation is marked.
    page->subList->Clear(/*notify=*/false);
    EXPECT_EQ(page->GetAnimSubObjectMarker("JUMP"), -1);
}

TEST_F(SubObjectsTest, AddingTheEleventhGivesMarkerTwoAndAnEmptyRecordPerFrame) {
    // Two sub-objects exist already, so these eight calls bring the count to ten. Clearing the
    // modified flag afterwards makes the next check depend on the eleventh call alone.
    for (int k = 2; k < 10; k++)
        ASSERT_TRUE(page->AddSubObject());
    m_app->SetModified(false);
    ASSERT_TRUE(page->AddSubObject());
    EXPECT_TRUE(m_app->IsModified());
    // The markers repeat after eight colours: the new sub-object has index 10, and 10 modulo 8 is
    // 2.
    EXPECT_EQ(SubMarkers().back(), 2);
    EXPECT_EQ(page->subs->GetCount(), 11);
    EXPECT_STREQ(page->subs->GetObjAt(10)->GetString("name").GetText(), "SUB");
    SString right, back;
    // The new record follows each direction's own frame count: two zero rectangles for RIGHT, an
    // empty array for BACK.
    SubFrames("RIGHT")->GetObjAt(10)->WriteCompact(right, 0);
    SubFrames("BACK")->GetObjAt(10)->WriteCompact(back, 0);
    EXPECT_STREQ(
        right.GetText(),
        "{\"frames\":[{\"x\":0,\"y\":0,\"w\":0,\"h\":0},{\"x\":0,\"y\":0,\"w\":0,\"h\":0}]}");
    EXPECT_STREQ(back.GetText(), "{\"frames\":[]}");
    // Sub-objects 1 and 9 share colour 1 and so the marker.
    SetRect(page->GetSelectedSubFrame(), 0, 0, 0, 0);
    // With the selected rectangle emptied, the one in RIGHT's second frame is the only one left.
    // Index 9 modulo 8 gives marker 1, and a frame other than the selected one counts too.
    SetRect(SubFrames("RIGHT")->GetObjAt(9)->GetArray("frames")->GetObjAt(1), 1, 1, 2, 2);
    EXPECT_EQ(page->GetAnimSubObjectMarker("JUMP"), 1);
}

TEST_F(SubObjectsTest, DeletingTheSelectedRemovesExactlyThoseAndRemarks) {
    for (int k = 2; k < 5; k++)
        ASSERT_TRUE(page->AddSubObject());
    page->UpdateViews("JUMP", 1);
    for (int k = 0; k < 5; k++)
        page->subs->GetObjAt(k)->SetString("name", SString().Format("S%d", k));
    // The row IDs are taken once and used by both cases. That works because the refused deletion
    // comes first and leaves the rows as they were.
    const SArray<ID> rows = page->subList->GetAllItems();
    ASSERT_EQ(rows.GetCount(), 5);
    struct CASE {
        bool yes;
        std::vector<std::string> names;
        std::vector<int> markers;
    } cases[] = {
        {false, {"S0", "S1", "S2", "S3", "S4"}, {0, 1, 2, 3, 4}},
        {true, {"S0", "S2", "S4"}, {0, 1, 2}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.yes);
        page->subList->SelectItem(SGuiList::kNone, false, false, false);
        // Row 3 is selected before row 1 on purpose of the check: removing by position without
        // care for the shift would take S4 instead of S3 once S1 is gone.
        page->subList->SelectItem(rows[3], false, true, false);
        page->subList->AddToSelection(rows[1], true);
        App().answerYes = c.yes;
        App().asked.clear();
        page->OnNotify(page->subDelete, SGuiButton::kNotifyClicked, 0, 0, nullptr);
        ASSERT_EQ(App().asked.size(), 1u);
        EXPECT_EQ(App().asked[0], "Are you sure to delete all selected sub-objects?");
        EXPECT_EQ(SubNames(), c.names);
        // Markers follow the position, not the sub-object: after the deletion S2 moves from marker
        // 2 to 1 and S4 from 4 to 2.
        EXPECT_EQ(SubMarkers(), c.markers);
        // The per-direction records have to shrink together with the list of sub-objects, since
        // both are matched by index.
        EXPECT_EQ(SubFrames("RIGHT")->GetCount(), int(c.names.size()));
    }
    EXPECT_FALSE(page->subDelete->enabled) << "nothing is selected after deleting";
    EXPECT_FALSE(page->DeleteSubObject(SGuiList::kRoot));
    EXPECT_FALSE(page->DeleteSubObject(ID(3)));
}

TEST_F(SubObjectsTest, ThumbnailRectanglesAreScaledAndCutToThePicture) {
    // The first case scales x from 100 to 7 and from 300 to 21, y from 50 to 3 and from 150 to 10.
    // The outline is 15 by 8 pixels, so 2 * 15 + 2 * 6 = 42 are drawn. In the left-edge case the
    // right side falls on x = 0 and only its rows 7 to 21 are visible, 15 pixels. The huge
    // rectangle covers the picture, but all its edges lie outside.
    struct CASE {
        const char* name;
        int width, height;
        int x, y, w, h;
        std::vector<std::pair<int, int>> drawn;
        int drawnCount;
    } cases[] = {
        {"1000 x 500", 1000, 500, 100, 50, 200, 100, {{7, 3}, {21, 3}, {7, 10}, {21, 10}}, 42},
        {"no size", 0, 0, 1, 1, 5, 5, {}, 0},
        {"far right", 10, 8, 2000000000, 1, -50, 2, {}, 0},
        {"ending at the left edge", 10, 8, -2000000000, 1, 2000000000, 2, {{0, 7}, {0, 21}}, 15},
        {"huge", 10, 8, -2000000000, -2000000000, 2147483647, 2147483647, {}, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        page->object->SetInt("width", c.width);
        page->object->SetInt("height", c.height);
        SetRect(page->GetSelectedSubFrame(), c.x, c.y, c.w, c.h);
        SImage thumbnail;
        ASSERT_TRUE(thumbnail.Create(PPageObject::kThumbnailSize, PPageObject::kThumbnailSize,
                                     SImage::kKindAlpha));
        const auto start = std::chrono::steady_clock::now();
        page->DrawSubFramesOnThumbnail(&thumbnail, SubFrames("RIGHT"), 0);
        // The time limit catches edges walked over their full length of billions of pixels instead
        // of being cut to the picture first.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
        int count = 0;
        for (int y = 0; y < thumbnail.height; y++)
            for (int x = 0; x < thumbnail.width; x++)
                count += PixelAt(thumbnail, x, y) != kNoPixel;
        EXPECT_EQ(count, c.drawnCount);
        for (auto [x, y] : c.drawn)
            EXPECT_EQ(PixelAt(thumbnail, x, y), PPageObject::kSubObjectColors[0]) << x << "," << y;
    }
}

TEST_F(SubObjectsTest, PanelCopiesPastesAndResetsTheRectangle) {
    // The icon's index travels in the LPARAM: 0 copies, 1 pastes and 2 resets the rectangle of the
    // selected sub-object.
    auto click = [this](int icon) {
        page->OnNotify(page->panelSub, SGuiList::kNotifyPart, 0, LPARAM(icon), nullptr);
    };
    click(0);
    SelectSub(1);
    click(1);
    SString pasted;
    page->GetSelectedSubFrame()->WriteCompact(pasted, 0);
    EXPECT_STREQ(pasted.GetText(), "{\"x\":4,\"y\":2,\"w\":10,\"h\":6}");
    page->UpdateSubObjectMarkers();
    EXPECT_EQ(AnimMarker("JUMP"), PPageObject::kSeveralSubObjects);
    SelectSub(0);
    click(2);
    SString reset;
    page->GetSelectedSubFrame()->WriteCompact(reset, 0);
    EXPECT_STREQ(reset.GetText(), "{\"x\":0,\"y\":0,\"w\":0,\"h\":0}");
    EXPECT_EQ(AnimMarker("JUMP"), 1) << "the markers follow the reset";
}

TEST_F(SubObjectsTest, ADragWritesTheRectangleAndRefillsTheSheet) {
    // The anchor is set by hand in picture pixels, standing for the press that starts a drag.
    // Dragging from (30, 15) to (20, 19) goes leftwards, so x becomes the smaller 20, and the size
    // is 30 - 20 = 10 by 19 - 15 = 4.
    const int anchor[2] = {30, 15};
    page->dragAnchor[0] = anchor[0];
    page->dragAnchor[1] = anchor[1];
    const int to[2] = {20, 19};
    page->DragSubFrame(to);
    SString dragged;
    page->GetSelectedSubFrame()->WriteCompact(dragged, 0);
    EXPECT_STREQ(dragged.GetText(), "{\"x\":20,\"y\":15,\"w\":10,\"h\":4}");
    const ID row = page->properties->FindItemByKey("frame_w", page->properties->columns[1]->id,
                                                   SGuiList::kRoot, true, false);
    EXPECT_STREQ(page->properties->GetSubText(row, page->properties->columns[1]->id).GetText(),
                 "10");
    // Drawing the second sub-object's rectangle marks JUMP as holding several.
    SelectSub(1);
    // No UpdateSubObjectMarkers call follows, because the drag itself must refresh the list.
    page->DragSubFrame(to);
    EXPECT_EQ(AnimMarker("JUMP"), PPageObject::kSeveralSubObjects);
}

TEST_F(SubObjectsTest, OverlayDrawsRectanglesAndTheAnchorOverTheObjectBox) {
    page->object->SetInt("x", 20);
    page->object->SetInt("y", 10);
    SetRect(SubFrames("RIGHT")->GetObjAt(1)->GetArray("frames")->GetObjAt(0), 30, 3, 0, 5);
    auto painted = PaintHooks();
    SavePicture(*painted, "object-overlay");
    const auto [x0, y0] = Mapped(0, 0);
    // The middle of the top edge of the rectangle at (4, 2), which is 10 wide. OR-ing in the alpha
    // bits below compares the colour alone, whatever alpha the painting left.
    const auto [rx, ry] = Mapped(4 + 5, 2);
    EXPECT_EQ(PixelAt(*painted, rx, ry) | 0xFF000000, PPageObject::kSubObjectColors[0])
        << "sub-object 0's top edge";
    EXPECT_EQ(PixelAt(*painted, x0 + 25, y0 + 15), kBackground) << "the object's box";
    EXPECT_NE(PixelAt(*painted, Mapped(30, 5).first, Mapped(30, 5).second) | 0xFF000000,
              PPageObject::kSubObjectColors[1])
        << "a rectangle of width 0 is not drawn";
    // Counts changed pixels in a 16 x 16 window around the object's x and y, so the test does not
    // depend on the marker's exact shape.
    const auto [ax, ay] = Mapped(20, 10);
    int anchorPixels = 0;
    for (int y = ay - 8; y < ay + 8; y++)
        for (int x = ax - 8; x < ax + 8; x++)
            anchorPixels += (PixelAt(*painted, x, y) | 0xFF000000) != kBackground;
    EXPECT_GT(anchorPixels, 10) << "the anchor marker";

    // Without a current thumbnail only the anchor is drawn; an object without
    // size has a box of 2 x 2 around its origin.
    page->timeline->SelectItem(SGuiList::kNone, false, false);
    page->object->SetInt("width", 0);
    page->object->SetInt("height", 0);
    painted = PaintHooks();
    SavePicture(*painted, "object-overlay-sizeless");
    // The places mapped before the size was removed are reused, so the same pixels are compared in
    // both pictures.
    EXPECT_NE(PixelAt(*painted, rx, ry) | 0xFF000000, PPageObject::kSubObjectColors[0]);
    EXPECT_NE(PixelAt(*painted, x0 + 25, y0 + 15), kBackground);
    EXPECT_EQ(PixelAt(*painted, x0 - 1, y0 - 1) | 0xFF000000, kGrey);
    anchorPixels = 0;
    for (int y = ay - 8; y < ay + 8; y++)
        for (int x = ax - 8; x < ax + 8; x++)
            anchorPixels += PixelAt(*painted, x, y) != kNoPixel;
    EXPECT_GT(anchorPixels, 10);
}

// A right-button drag on the preview as the display sends it: the press, moves while the
// button is held (captured) and the release draw the selected sub-object's rectangle.
TEST_F(SubObjectsTest, ARightButtonDragOnThePreviewDrawsTheRectangle) {
    m_app->Show(true);
    DispatchWaiting();
    // Adds the preview cell's position and the content's origin to the mapped point, since the
    // pushed events carry window coordinates.
    auto at = [this](int x, int y) {
        const auto [px, py] = Mapped(x, y);
        const REC2& cell = page->preview->cell->rect;
        return std::pair{m_app->contentOrigin.x + cell.x + px,
                         m_app->contentOrigin.y + cell.y + py};
    };
    const auto [fromX, fromY] = at(10, 5);
    const auto [midX, midY] = at(20, 12);
    const auto [toX, toY] = at(30, 15);
    PushMotion(m_app->handle, fromX, fromY);
    PushButton(m_app->handle, SDL_BUTTON_RIGHT, true, fromX, fromY);
    // The press is handled before the next motion is queued, so the rectangle can be checked
    // halfway: (10, 5) to (20, 12) gives 10 by 7.
    DispatchWaiting();
    PushMotion(m_app->handle, midX, midY);
    DispatchWaiting();
    SString moved;
    page->GetSelectedSubFrame()->WriteCompact(moved, 0);
    EXPECT_STREQ(moved.GetText(), "{\"x\":10,\"y\":5,\"w\":10,\"h\":7}")
        << "while the button is held";
    PushMotion(m_app->handle, toX, toY);
    PushButton(m_app->handle, SDL_BUTTON_RIGHT, false, toX, toY);
    DispatchWaiting();
    SString dragged;
    page->GetSelectedSubFrame()->WriteCompact(dragged, 0);
    EXPECT_STREQ(dragged.GetText(), "{\"x\":10,\"y\":5,\"w\":20,\"h\":10}");
}
