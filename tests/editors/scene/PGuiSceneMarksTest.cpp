/*
 * Draws a PGuiScene into an offscreen canvas of 128 x 128 pixels and checks its editing marks by
 * the colour of chosen pixels. A test hands JSON to Open, which loads the items, then sets mode,
 * selection or fields on the view and calls Paint, which draws the scene and reads the canvas back
 * into one shared image. At and the helpers built on it read that image, so they show the state of
 * the last Paint and not later changes. Tests that open several scenes clear the model before each
 * one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/GraphicsDevice.h"
#include "common/SavedPicture.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiScene.h"
#include "graphics/SFont.h"
#include "scene/SceneModelFixture.h"

namespace {

using Item = PSceneModel::_PItem;
using Cell = PSceneModel::_PCell;

// Colours are written as At returns them, with red in the lowest byte: kBlue 0x975E36 is red 0x36,
// green 0x5E, blue 0x97, and kRed 0x0020E0 is red 0xE0, green 0x20, no blue.
constexpr int kSide = 128;
constexpr uint32_t kBlue = 0x975E36;
constexpr uint32_t kRed = 0x0020E0;
constexpr uint32_t kMark = 0xF8F8F8;

// The scene view drawn offscreen over a scene without a background, its marks
// read back as pixels.
class SceneMarks : protected GraphicsDevice, public SceneModelFixture {
protected:
    // The canvas becomes the host's gpu before a test can call Open, so items are loaded with a
    // drawing context in place. The view size given to the host matches the canvas, which lets
    // tests use the same numbers for view positions and pixels.
    void SetUp() override {
        SceneModelFixture::SetUp();
        host.viewSize = VEC2{kSide, kSide};
        view.SetHost(&host);
        ASSERT_TRUE(canvas.InitOffscreen(kSide, kSide));
        host.gpu = &canvas;
    }
    void TearDown() override {
        // The items go while the canvas and the fixture's project still exist, because their
        // surfaces belong to the drawing context. The qualified name calls the model's own Clear
        // without virtual dispatch.
        view.PSceneModel::Clear(/*closing=*/true);
        SceneModelFixture::TearDown();
    }
    // The same side serves as scene and game size, so at camera zoom 1 no camera frame mixes with
    // the marks under test. A test that needs the two to differ changes the fields after this
    // call.
    void Open(const std::string& text, int side) {
        SetScene(text);
        view.sceneWidth = view.sceneHeight = side;
        view.gameWidth = view.gameHeight = side;
        view.LoadItems(/*imagesOnly=*/false);
    }
    // The pointer at -1, -1 lies outside the view, so no mark is under it. The mode is taken from
    // the view at each call, so a test enters its editing mode before it paints.
    void Paint(uint32_t background = 0xFF000000) {
        SCENE_DRAW_PARAMS params;
        params.mode = view.editMode;
        params.pointer = VEC2{-1, -1};
        ASSERT_TRUE(canvas.BeginDraw());
        canvas.Clear(background);
        view.DrawScene(canvas, params);
        canvas.EndDraw();
        ASSERT_TRUE(canvas.ReadPixels(&pixels, nullptr));
    }
    // 0x00BBGGRR of the pixel.
    uint32_t At(int x, int y) const {
        // Rows are stride bytes apart and a pixel takes 4 bytes: with a stride of 512, pixel 3, 2
        // starts at 2 * 512 + 3 * 4 = 1036. The fourth byte is left out, so opaque black reads as
        // 0. There is no range check; callers keep x and y within 0 to kSide - 1.
        const uint8_t* p = pixels.pixels.get() + size_t(y) * size_t(pixels.stride) + size_t(x) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    // Mostly green, as the smoothed edge of a green stroke is.
    bool IsGreenish(int x, int y) const {
        // Green has to be more than twice each other channel, a ratio that survives blending with
        // black. The colour 0x22C028 at half strength is about red 0x14, green 0x60, blue 0x11 and
        // still passes, while greys and white fail.
        const uint32_t c = At(x, y);
        const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        return g >= 0x40 && g > 2 * r && g > 2 * b;
    }
    // Light grey or white, as the smoothed edge of a white stroke is.
    bool IsWhitish(int x, int y) const {
        // A stroke of 0xF8 blended over black passes from about 65 percent coverage, since 0xA0 /
        // 0xF8 is 160 / 248.
        const uint32_t c = At(x, y);
        return (c & 0xFF) >= 0xA0 && ((c >> 8) & 0xFF) >= 0xA0 && ((c >> 16) & 0xFF) >= 0xA0;
    }
    // Pixels other than black in the rows.
    int CountLitIn(int top, int bottom) const {
        // Both row limits are included and the whole width is scanned. It presumes a black
        // background, as any other would count as lit.
        int lit = 0;
        for (int y = top; y <= bottom; y++)
            for (int x = 0; x < kSide; x++)
                lit += At(x, y) != 0 ? 1 : 0;
        return lit;
    }
    // One hit in the column is enough, which leaves room for a stroke that smoothing moves by a
    // row. Both limits are included.
    bool IsGreenishIn(int x, int top, int bottom) const {
        for (int y = top; y <= bottom; y++)
            if (IsGreenish(x, y)) return true;
        return false;
    }
    // Returns the first item with both the kind and the name, or null. The pointer is into the
    // view's items, so tests look an item up again after each Clear and Open.
    Item* Find(int kind, const char* name) {
        for (int i = 0; i < view.items.GetCount(); i++)
            if (view.items[i]->kind == kind && view.items[i]->name.Equals(name))
                return view.items[i];
        return nullptr;
    }

    // Members are destroyed in reverse order, so the canvas, declared before the view, outlives
    // it.
    SGpu canvas;
    PGuiScene view;
    SImage pixels;
};

} // namespace

// The text depends on two widths alone, so the fields are set directly on one loaded shot and
// nothing is painted.
TEST_F(SceneMarks, TheShotZoomTextIsTheGameWidthOverTheShots) {
    Open(R"({"shots": [{"name": "WIDE", "id": 1, "width": 128}]})", kSide);
    Item* shot = Find(PSceneModel::kKindShot, "WIDE");
    struct CASE {
        int shotWidth;
        int gameWidth;
        const char* text;
    };
    // The percentage is game width * 100 / shot width: 128 over 64 gives 200%, 128 over 256 gives
    // 50%. A width of zero on either side gives 100% instead of a division by zero or a zoom of
    // nothing.
    const CASE cases[] = {{128, 128, "100%"},
                          {64, 128, "200%"},
                          {0, 128, "100%"},
                          {256, 128, "50%"},
                          {64, 0, "100%"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.shotWidth) + " in " + std::to_string(c.gameWidth));
        shot->width = c.shotWidth;
        view.gameWidth = c.gameWidth;
        EXPECT_STREQ(view.GetShotZoomText(*shot).GetText(), c.text);
    }
}

// A bridge is a line between cell centres, and its chevrons stand at the inner multiples of 16
// pixels, never at the ends. Neighbouring cells are 16 apart and leave no inner point, so that
// bridge has none.
TEST_F(SceneMarks, OneWayBridgesShowAChevronEverySixteenPixels) {
    struct CASE {
        int toColumn;
        int chevrons;
    };
    // From the centre of cell 0 (8, 8) to the centre of the other cell.
    const CASE cases[] = {{1, 0}, {2, 1}, {4, 3}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.toColumn);
        view.PSceneModel::Clear(/*closing=*/false);
        Open(R"({"objects": [{"uid": "O_HERO", "id": 1}]})", kSide);
        Item* hero = Find(PSceneModel::kKindObject, "O_HERO");
        view.EnterGridEditing(hero);
        Cell* from = view.AddCell(hero, 0, 0);
        Cell* to = view.AddCell(hero, c.toColumn, 0);
        from->AddBridge(to, /*oneWay=*/true);
        Paint();
        int seen = 0;
        const int length = 16 * c.toColumn;
        const int n = length / 16;
        // For column 4 the length is 64 and n is 4, so chevrons are expected at x 24, 40 and 56.
        // Each is probed three pixels to the left, above and below the line on row 8; both arms
        // must be there, because the bare line alone reaches neither range.
        for (int k = 1; k < n && n > 1; k++) {
            const int x = 8 + k * (length / n);
            if (IsGreenishIn(x - 3, 9, 11) && IsGreenishIn(x - 3, 4, 6)) seen++;
        }
        EXPECT_EQ(seen, c.chevrons);
        // Clearing the direction flag turns the same bridge into a two-way one, so the second
        // picture differs from the first by the chevrons alone.
        from->bridgeDirs[0] = false;
        Paint();
        // Between the two cells' outlines a two-way bridge is a bare line.
        for (int x = 18; x < 16 * c.toColumn; x++) {
            EXPECT_FALSE(IsGreenishIn(x, 9, 11)) << x;
            EXPECT_FALSE(IsGreenishIn(x, 4, 6)) << x;
        }
    }
}

// A cell off the view is skipped unless a line of its own crosses the view.
TEST_F(SceneMarks, LinesFromCellsOffTheViewStillCrossIt) {
    struct CASE {
        const char* what;
        bool bridged;
        const char* door;
        int x;
        int top;
        int bottom;
    };
    // From the centre of cell 20, 1 (328, 24): along row 1 to cell 1, 1, or to
    // the door's centre (50, 90), which passes x 100 near y 78; grid lines lie on
    // multiples of 16.
    const CASE cases[] = {{"plain, along the row", false, "", 100, 20, 28},
                          {"plain, toward the door", false, "", 100, 74, 79},
                          {"bridge", true, "", 100, 22, 26},
                          {"door link", false, "EXIT", 100, 74, 79}};
    // Column 100 lies between the grid lines at 96 and 112, and the probed rows miss 32, 64 and
    // 80, so a lit pixel there comes from a line of the far cell. The two plain cases prove that
    // those rows are otherwise dark.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        view.PSceneModel::Clear(/*closing=*/false);
        Open(R"({"objects": [{"uid": "O_HERO", "id": 1}],
                 "doors": [{"name": "EXIT", "id": 2, "x": 40, "y": 80, "width": 20, "height": 20}]})",
             kSide);
        Item* hero = Find(PSceneModel::kKindObject, "O_HERO");
        view.EnterGridEditing(hero);
        Cell* near = view.AddCell(hero, 1, 1);
        // Column 20 starts at x 320, far outside the 128 pixel view, so the cell itself can leave
        // no pixel.
        Cell* far = view.AddCell(hero, 20, 1);
        if (c.bridged) {
            // The bridge starts at the cell off the view, so a painter that skipped that cell
            // entirely would lose the line. It runs along row 24 toward the near cell's centre at
            // 24, 24.
            far->AddBridge(near, /*oneWay=*/false);
        }
        far->EditEvents().links[size_t(Cell::kSelectDoor)].target = c.door;
        Paint();
        bool drawn = false;
        for (int y = c.top; y <= c.bottom; y++)
            drawn = drawn || At(c.x, y) != 0;
        EXPECT_EQ(drawn, c.bridged || *c.door);
    }
}

// An outline is two pixels wide, and a third pixel marks the focus item once several items are
// selected. The resize handle in the lower right corner belongs to a label selected alone.
TEST_F(SceneMarks, TheFocusItemOfSeveralHasAThirdOutlineAndALoneLabelAHandle) {
    Open(R"({"labels": [{"name": "A", "id": 1, "x": 20, "y": 20, "width": 40, "height": 30},
                        {"name": "B", "id": 2, "x": 70, "y": 70, "width": 30, "height": 30}]})",
         kSide);
    Item* a = Find(PSceneModel::kKindLabel, "A");
    Item* b = Find(PSceneModel::kKindLabel, "B");
    view.SelectItem(a, /*mark=*/false);
    Paint();
    const REC2 rect = a->GetRect(nullptr);
    const REC2 bounds = a->GetBounds();
    EXPECT_EQ(At(bounds.x, bounds.y + 10), kBlue);
    EXPECT_EQ(At(bounds.x + 1, bounds.y + 10), kBlue);
    EXPECT_NE(At(bounds.x + 2, bounds.y + 10), kBlue);
    EXPECT_EQ(At(rect.x + rect.w - 4, rect.y + rect.h - 4), kBlue);
    // The second call adds to the selection and leaves the focus on the first label: A gains the
    // third pixel and loses its handle, while B gets the plain two pixel outline.
    view.SelectItem(b, /*mark=*/false);
    Paint();
    EXPECT_EQ(At(bounds.x + 2, bounds.y + 10), kBlue);
    EXPECT_NE(At(rect.x + rect.w - 4, rect.y + rect.h - 4), kBlue);
    const REC2 other = b->GetBounds();
    EXPECT_NE(At(other.x + 2, other.y + 10), kBlue);
}

// The outline of an object follows the trimmed part of its frame within the
// drawn picture; a frame without a trim record is outlined whole.
TEST_F(SceneMarks, AnObjectsOutlineLiesOnItsDrawnPicture) {
    struct CASE {
        const char* name;
        bool entry;   // the placeholder frame of O_HERO's STOP RIGHT has an entry
        bool trimmed; // which holds this trim record
        REC2 trim;
    };
    // The first two cases expect the whole 120 x 100 frame, so their trim only feeds the expected
    // rectangle. In the third the expected outline is 4 + 10, 5 + 20, 50, 40, that is 14, 25, 50,
    // 40.
    const CASE cases[] = {{"no frames", false, false, {0, 0, 120, 100}},
                          {"an entry without a trim", true, false, {0, 0, 120, 100}},
                          {"a trimmed entry", true, true, {10, 20, 50, 40}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is edited in the project's asset and not in the scene, and before Open loads
        // the object that refers to it.
        SJsonObj* right = project.FindAsset("O_HERO")
                              ->GetArray("anims")
                              ->FindObj("name", "STOP")
                              ->GetArray("dirs")
                              ->FindObj("name", "RIGHT");
        ASSERT_NE(right, nullptr);
        if (c.entry) {
            SJsonArray* frames = right->GetArray("frames");
            // Emptying the array first keeps the entry of an earlier case from staying in front of
            // the new one.
            frames->Clear();
            SJsonObj* frame = frames->AddObj(-1);
            if (c.trimmed) {
                frame->SetInt("xtrim", c.trim.x);
                frame->SetInt("ytrim", c.trim.y);
                frame->SetInt("wtrim", c.trim.w);
                frame->SetInt("htrim", c.trim.h);
            }
        }
        view.PSceneModel::Clear(/*closing=*/false);
        Open(R"({"objects": [{"uid": "O_HERO", "id": 1, "x": 64, "y": 100}]})", kSide);
        const Item* hero = Find(PSceneModel::kKindObject, "O_HERO");
        ASSERT_NE(hero, nullptr);
        const REC2 drawn = hero->GetRect(nullptr);
        // The frame's rectangle stays the same with or without a trim; only GetBounds follows the
        // trim. The sums below rest on this position, so the test stops if it differs.
        ASSERT_EQ(drawn, (REC2{4, 5, 120, 100}));
        const REC2 expected{drawn.x + c.trim.x, drawn.y + c.trim.y, c.trim.w, c.trim.h};
        EXPECT_EQ(hero->GetBounds(), expected);
        Paint();
        // Each side is probed at its middle. For the trimmed case these are 14, 45 and 63, 45 for
        // left and right, and 39, 25 and 39, 64 for top and bottom; the last column and row are
        // position + size - 1.
        const int midX = expected.x + expected.w / 2;
        const int midY = expected.y + expected.h / 2;
        EXPECT_EQ(At(expected.x, midY), kMark);
        EXPECT_EQ(At(expected.x + expected.w - 1, midY), kMark);
        EXPECT_EQ(At(midX, expected.y), kMark);
        EXPECT_EQ(At(midX, expected.y + expected.h - 1), kMark);
    }
}

// An object's elevator hangs below its point with a tick at the end, unless it
// is drawn on the screen or has none.
TEST_F(SceneMarks, AnObjectsElevatorHangsFromItsPoint) {
    struct CASE {
        int elevator;
        bool hud;
        bool shown;
    };
    // With the point at 64, 40 and an elevator of 30, the line ends at row 70. Row 55 lies on the
    // line, row 70 carries the tick on both sides of it, and row 80 must stay dark because it is
    // past the end.
    const CASE cases[] = {{30, false, true}, {0, false, false}, {30, true, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.elevator) + (c.hud ? " on the screen" : ""));
        view.PSceneModel::Clear(/*closing=*/false);
        Open(R"({"objects": [{"uid": "O_HERO", "id": 1, "x": 64, "y": 40, "elevator": )" +
                 std::to_string(c.elevator) + R"(, "hud": )" + (c.hud ? "true" : "false") + "}]}",
             kSide);
        Paint();
        EXPECT_EQ(IsWhitish(64, 55), c.shown);
        EXPECT_EQ(IsWhitish(61, 70), c.shown) << "the tick's left half";
        EXPECT_EQ(IsWhitish(68, 70), c.shown) << "the tick's right half";
        EXPECT_FALSE(IsWhitish(64, 80));
    }
}

// A still's elevator is a bar from its foot, capped at the elevated end.
TEST_F(SceneMarks, AStillsElevatorIsABarCappedAtItsEnd) {
    struct CASE {
        int elevator;
        int barTop;
        int capRow;
        int plainRow; // a row of the bar without the cap
    };
    // The still's foot is at 60 and its centre at 60.
    const CASE cases[] = {{20, 60, 79, 61}, {-20, 40, 40, 50}};
    // The bar is two pixels wide, on columns 59 and 60. An elevator of 20 fills rows 60 to 79 with
    // the cap on 79, and -20 fills rows 40 to 59 with the cap on 40. Column 56 is beside the bar,
    // so only the cap reaches it.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.elevator);
        view.PSceneModel::Clear(/*closing=*/false);
        Open(R"({"stills": [{"id": 1, "x": 40, "y": 20, "width": 40, "height": 40, "elevator": )" +
                 std::to_string(c.elevator) + "}]}",
             kSide);
        view.EnterStillEditing();
        Paint();
        EXPECT_EQ(At(59, c.barTop + 10), kMark);
        EXPECT_EQ(At(60, c.barTop + 10), kMark);
        EXPECT_NE(At(61, c.barTop + 10), kMark);
        EXPECT_EQ(At(56, c.capRow), kMark);
        EXPECT_NE(At(56, c.plainRow), kMark);
    }
}

// Still editing without a still invites the author to add some.
TEST_F(SceneMarks, StillEditingWithoutStillsShowsTheHint) {
    // The still at 500, 500 is outside the view and leaves no pixel of its own. What suppresses
    // the hint is that a still exists, not that it can be seen.
    for (const bool withStill : {false, true}) {
        SCOPED_TRACE(withStill ? "a still" : "no still");
        view.PSceneModel::Clear(/*closing=*/false);
        Open(withStill ? R"({"stills": [{"id": 1, "x": 500, "y": 500, "width": 4, "height": 4}]})"
                       : "{}",
             kSide);
        view.EnterStillEditing();
        Paint();
        // The hint's frame and hills are a light grey.
        int grey = 0;
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                const uint32_t c = At(x, y);
                // Shifting by 16 leaves blue alone because the top byte from At is zero. Equal red
                // and blue between 0x90 and 0xB0 count as the hint's grey; the 0xF8 of other marks
                // is too light.
                grey += (c & 0xFF) >= 0x90 && (c & 0xFF) <= 0xB0 && (c >> 16) == (c & 0xFF) ? 1 : 0;
            }
        EXPECT_EQ(grey > 0, !withStill);
    }
}

// The one selected object shows its grid shaded, or its path when it has spots
// and no cells.
TEST_F(SceneMarks, TheSelectedObjectShowsItsGridOrItsPath) {
    constexpr uint32_t kDim = 0x404040;
    constexpr uint32_t kBlack = 0xFF000000;
    const std::string path = R"("paths": [{"spots": [{"x": 20, "y": 100}, {"x": 108, "y": 100}]}])";
    const std::string grid = R"("grids": [{"cells": [{"col": 2, "row": 6}]}])";
    struct CASE {
        std::string keys;
        bool gridShown; // else the path
    };
    // The last case has both and expects the grid, so cells take precedence over spots.
    const CASE cases[] = {{grid, true}, {path, false}, {path + ", " + grid, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.keys);
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(selected ? "selected" : "not selected");
            view.PSceneModel::Clear(/*closing=*/false);
            // The object stands at row 20, which puts its picture and outline well above the
            // probed rows around 100.
            Open(R"({"objects": [{"uid": "O_HERO", "id": 1, "x": 64, "y": 20, )" + c.keys + "}]}",
                 kSide);
            if (selected) view.SelectItem(Find(PSceneModel::kKindObject, "O_HERO"), false);
            // The shade darkens a dim grey; the grey path shows on black.
            Paint(c.gridShown ? kDim : kBlack);
            // Cell 2, 6 covers x 32 to 47 and y 96 to 111, so 40, 104 is its centre. The path runs
            // along row 100 from x 20 to 108, so 64, 100 is its middle. Each point is off the
            // other mark, which lets one picture show the one present and the other absent.
            if (c.gridShown) {
                EXPECT_EQ((At(40, 104) & 0xFF) < (kDim & 0xFF), selected) << "the cell shaded";
                EXPECT_EQ(At(64, 100), kDim) << "no path";
            } else {
                EXPECT_EQ((At(64, 100) & 0xFF) >= 0x60, selected) << "the path";
                EXPECT_EQ(At(40, 104), 0u) << "no cell";
            }
        }
    }
}

// With the clock running, the edited path walks the object's picture along it
// and shows the segment it is on in orange.
TEST_F(SceneMarks, TheRunningClockWalksThePictureAlongThePath) {
    // The object itself is at y -1000, so its own picture cannot light the view. Lit pixels in
    // rows 30 to 90 can only come from the picture that walks the path at row 120 and stands up
    // from it.
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "stopped");
        view.PSceneModel::Clear(/*closing=*/false);
        Open(R"({"objects": [{"uid": "O_HERO", "id": 1, "x": 64, "y": -1000, "paths": [{"spots": [
                 {"x": 20, "y": 120, "speed": 1}, {"x": 108, "y": 120, "speed": 1}]}]}]})",
             kSide);
        view.EnterPathEditing(Find(PSceneModel::kKindObject, "O_HERO"));
        host.realTime = running;
        // The image read back is that of the second paint, taken after the view has already drawn
        // once with the clock in this state.
        for (int paint = 0; paint < 2; paint++)
            Paint();
        EXPECT_EQ(CountLitIn(30, 90) > 0, running) << "the picture above the path";
        bool orange = false;
        for (int y = 118; y <= 122; y++) {
            // Column 40 lies on the segment between the spots at 20 and 108. Orange needs strong
            // red, little blue and a middling green: 0x0080FF passes, while the 0x20 green of kRed
            // is too low.
            const uint32_t c = At(40, y);
            orange = orange || ((c & 0xFF) >= 0xC0 && ((c >> 16) & 0xFF) < 0x40 &&
                                ((c >> 8) & 0xFF) >= 0x40 && ((c >> 8) & 0xFF) < 0xC0);
        }
        EXPECT_EQ(orange, running);
    }
}

// The overview panel shows the scene rendered when it opened.
TEST_F(SceneMarks, TheOverviewPanelShowsTheRenderedScene) {
    constexpr uint32_t kBackground = 0x309030;
    for (const bool rendered : {false, true}) {
        SCOPED_TRACE(rendered ? "rendered" : "not rendered");
        view.PSceneModel::Clear(/*closing=*/false);
        Open("{}", 96);
        // Both colours are the same, so the middle of the picture has one known colour whichever
        // of the two falls there.
        LoadBackground(view, 96, 96, kBackground, kBackground);
        view.UpdateViewGeometry();
        // The flag opens the panel without the pointer, and so without a render of its own. That
        // gives the first case a panel with no surface.
        view.overviewShown = true;
        if (rendered) view.RenderOverview();
        EXPECT_EQ(view.overviewSurface != nullptr, rendered);
        const REC2 image = view.overviewImage;
        // At does not check its range, so the picture must lie inside the canvas before its middle
        // is read.
        ASSERT_LT(image.x + image.w, kSide);
        ASSERT_LT(image.y + image.h, kSide);
        Paint();
        EXPECT_EQ(At(image.x + image.w / 2, image.y + image.h / 2) == kBackground, rendered);
    }
}

// Game side and scene side are both 96 after Open. A frame is due when the scene's size differs
// from the game's or when the camera zoom is not 1, and the first case, with neither, must have no
// pure red pixel.
TEST_F(SceneMarks, TheCameraFrameShowsWhereTheGameDiffersFromTheScene) {
    struct CASE {
        int sceneSide;
        float zoom;
        bool framed;
    };
    const CASE cases[] = {{96, 1.0f, false}, {0, 1.0f, true}, {96, 2.0f, true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.sceneSide) + " at " + std::to_string(c.zoom));
        view.PSceneModel::Clear(/*closing=*/false);
        Open("{}", 96);
        // Only the scene's size is replaced; the game side stays 96. The zoom is written in every
        // case, so no case depends on the one before.
        view.sceneWidth = view.sceneHeight = c.sceneSide;
        view.cameraZoom = c.zoom;
        Paint();
        int red = 0;
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++)
                red += At(x, y) == kRed ? 1 : 0;
        EXPECT_EQ(red > 0, c.framed);
    }
}

// Not a check: the marks of each mode saved with VARNOK_PICTURES, to be looked at.
TEST_F(SceneMarks, PicturesOfTheMarks) {
    constexpr int kWide = 400;
    constexpr int kHigh = 300;
    // This canvas is local to the test, so the host's pointer to it must not outlast the function.
    // The last lines clear the items and give the host its usual canvas back for TearDown.
    SGpu wide;
    ASSERT_TRUE(wide.InitOffscreen(kWide, kHigh));
    SFont font;
    font.Create("DejaVu Sans", 10.0f, 0);
    wide.font = &font;
    host.gpu = &wide;
    host.viewSize = VEC2{kWide, kHigh};
    Open(R"({"objects": [{"uid": "O_HERO", "id": 1, "x": 60, "y": 60,
              "paths": [{"spline": 1, "spots": [{"x": 40, "y": 200}, {"x": 120, "y": 150, "name": "MID"},
                                                 {"x": 220, "y": 220, "speed": 5}, {"x": 300, "y": 120}]}]}],
             "labels": [{"name": "SIGN", "id": 2, "x": 30, "y": 30, "width": 80, "height": 40}],
             "doors": [{"name": "EXIT", "id": 3, "x": 250, "y": 40, "width": 60, "height": 90}],
             "shots": [{"name": "WIDE", "id": 4, "x": 150, "y": 150, "width": 200}],
             "walls": [{"name": "WALL", "id": 5, "x": 20, "y": 280, "x2": 200, "y2": 260}],
             "bokehs": [{"name": "GLOW", "id": 6, "x": 350, "y": 250}]})",
         256);
    // Draws like Paint, but into the wide canvas, on grey and with the pointer at 100, 100 inside
    // the view. The captured view is read at each call, so the mode entered last is the one
    // pictured.
    auto paint = [&](const char* name) {
        SCENE_DRAW_PARAMS params;
        params.mode = view.editMode;
        params.pointer = VEC2{100, 100};
        ASSERT_TRUE(wide.BeginDraw());
        wide.Clear(0xFF303030);
        view.DrawScene(wide, params);
        wide.EndDraw();
        SImage image;
        ASSERT_TRUE(wide.ReadPixels(&image, nullptr));
        SaveTestPicture(image, name);
    };
    view.SelectItem(Find(PSceneModel::kKindLabel, "SIGN"), false);
    view.SelectItem(Find(PSceneModel::kKindShot, "WIDE"), false);
    paint("SceneMarksSelection");
    // Without this the label would stay selected and the next picture would again show several
    // items.
    view.ClearSelection(false);
    view.SelectItem(Find(PSceneModel::kKindShot, "WIDE"), false);
    view.cameraZoom = 2.0f;
    view.UpdateViewGeometry();
    paint("SceneMarksCameraZoom2");
    // The zoom goes back to 1 and the geometry is worked out again, so the path and grid pictures
    // are not affected by the camera picture.
    view.cameraZoom = 1.0f;
    view.UpdateViewGeometry();
    Item* hero = Find(PSceneModel::kKindObject, "O_HERO");
    view.EnterPathEditing(hero);
    // The second spot of the first path, the one named MID.
    hero->paths[0][1]->selected = true;
    paint("SceneMarksPath");
    view.EnterGridEditing(hero);
    host.penSize = 2;
    Cell* cells[6];
    // The cells stand in row 4 at columns 2, 4 and so on to 12, with a free column between them,
    // so the different state given to each below can be told apart.
    for (int i = 0; i < 6; i++)
        cells[i] = view.AddCell(hero, 2 + 2 * i, 4);
    cells[1]->event = true;
    cells[2]->enterPos = "FROM";
    cells[3]->name = "NAMED";
    cells[4]->walkable = false;
    cells[5]->selected = true;
    cells[0]->flag = "7";
    // The bridge runs down column 2 from row 4 to row 9, five cells or 80 pixels, which is long
    // enough for chevrons.
    cells[0]->AddBridge(view.AddCell(hero, 2, 9), /*oneWay=*/true);
    cells[3]->EditEvents().links[size_t(Cell::kSelectDoor)].target = "EXIT";
    paint("SceneMarksGrid");
    // The items' surfaces belong to this context: they go before it.
    view.PSceneModel::Clear(/*closing=*/false);
    host.gpu = &canvas;
}
