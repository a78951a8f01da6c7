#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TestPaths.h"
#include "core/io/SMem.h"
#include "editors/dialog/DialogViewTest.h"

// Layout and drawing, measured with fixed sizes: 7 pixels a character, 13 a line.

namespace {

// The fill of the warning triangle, 0xBBGGRR.
constexpr uint32_t kWarningRed = 0x1E1ED2;

} // namespace

TEST_F(DialogViewTest, BoxesTakeTheirSizesAndPlaces) {
    struct CASE {
        const char* name;
        std::string boxes;
        std::vector<std::pair<int, REC2>> rects;
    } cases[] = {
        {"a sentence without speaker or text", R"({"id":1,"choice":false})", {{1, {2, 2, 80, 38}}}},
        {"a speaker wider than the text",
         R"({"id":1,"speaker":"P_SOMEBODYLONG","text":{"en":"Hi"}})",
         {{1, {2, 2, 98 + 18 * 2, 13 + 28}}}},
        {"a choice with an icon",
         R"({"id":1,"choice":true,"icon":"O_NOWHERE"})",
         {{1, {2, 2, 80, 60}}}},
        {"a choice not said",
         R"({"id":1,"choice":true,"doNotSay":true})",
         {{1, {2, 2, 70 + 18 * 2, 38}}}},
        {"a choice of two lines apart",
         R"({"id":1,"choice":true,"text":{"en":"Yes\r\n\r\nNo"}})",
         {{1, {2, 2, 80, 3 * 13 + 28}}}},
        {"a choice of two lines in a row",
         R"({"id":1,"choice":true,"text":{"en":"Yes\nNo"}})",
         {{1, {2, 2, 33 * 7 + 8, 4 * 13 + 28}}}},
        {"markers widen the box",
         R"({"id":1,"speaker":"O_KEY","exit":true,"goto":3,"locked":true,"aiText":{}})",
         {{1, {2, 2, 35 + 18 * 5 + 18, 38}}}},
        {"two top-level boxes",
         R"({"id":1},{"id":2,"choice":true,"icon":"O_X"})",
         {{1, {2, 2, 80, 38}}, {2, {2, 2 + 44, 80, 60}}}},
        {"children to the right, each below the branch before",
         R"({"id":1,"sentences":[{"id":2,"sentences":[{"id":4},{"id":5}]},{"id":3}]},{"id":6})",
         {{1, {2, 2, 80, 38}},
          {2, {98, 2, 80, 38}},
          {4, {194, 2, 80, 38}},
          {5, {194, 46, 80, 38}},
          {3, {98, 90, 80, 38}},
          {6, {2, 134, 80, 38}}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBoxes(c.boxes);
        EXPECT_EQ(view->GetRectTable().size(), c.rects.size());
        for (const auto& [id, rect] : c.rects) {
            SCOPED_TRACE(id);
            EXPECT_EQ(RectOf(id), rect);
            EXPECT_EQ(view->HitTest(rect.x, rect.y), Box(id));
            EXPECT_EQ(view->HitTest(rect.x + rect.w - 1, rect.y + rect.h - 1), Box(id));
            EXPECT_NE(view->HitTest(rect.x + rect.w, rect.y), Box(id));
            EXPECT_NE(view->HitTest(rect.x, rect.y + rect.h), Box(id));
        }
    }
}

TEST_F(DialogViewTest, AnEmptyDialogPaintsOnlyTheBackground) {
    LoadBoxes("");
    const auto shot = Paint();
    const SImage& picture = *shot;
    EXPECT_EQ(view->GetContentExtent(), (VEC2{2, 2}));
    EXPECT_TRUE(view->GetRectTable().empty());
    EXPECT_EQ(PixelAt(picture, 100, 100) & 0xFFFFFF, PGuiDialog::kBackgroundColor);
}

TEST_F(DialogViewTest, ColoursHeadersAndWarningsShow) {
    LoadBoxes(R"({"id":1,"text":{"en":"Hi"}},{"id":2,"choice":true,"text":{"en":"Go"}},)"
              R"({"id":3,"speaker":"O_KEY","defaultIfEmpty":true,"text":{"en":"Yes\nNo"}},)"
              R"({"id":4,"choice":true,"text":{"en":"a\nb"}})");
    view->GetTree().SelectBox(Box(2));
    const auto shot = Paint();
    const SImage& picture = *shot;
    SavePicture(picture, "dialog-view-boxes");
    const REC2 sentence = RectOf(1), choice = RectOf(2), spoken = RectOf(3), wrong = RectOf(4);
    // A sentence without speaker: its header strip hatched.
    int hatched = 0;
    for (int x = sentence.x + 2; x < sentence.x + sentence.w - 2; x++) {
        const uint32_t pixel = PixelAt(picture, x, sentence.y + 10);
        hatched +=
            (pixel & 0xFF) > 0x80 && (pixel >> 8 & 0xFF) > 0x80 && (pixel >> 16 & 0xFF) < 0x60;
    }
    EXPECT_GE(hatched, 8);
    EXPECT_EQ(PixelAt(picture, sentence.x + 2, sentence.y + 30) & 0xFFFFFF,
              PGuiDialog::kSentenceBodyColor);
    EXPECT_EQ(PixelAt(picture, choice.x + 2, choice.y + choice.h - 3) & 0xFFFFFF,
              PGuiDialog::kChoiceBodyColor);
    EXPECT_EQ(PixelAt(picture, spoken.x + 2, spoken.y + spoken.h - 3) & 0xFFFFFF,
              PGuiDialog::kDefaultBodyColor);
    // The main box is outlined.
    EXPECT_EQ(PixelAt(picture, choice.x, choice.y + choice.h / 2) & 0xFFFFFF,
              PGuiDialog::kHighlightColor);
    // Sentences before a choice and the choice of two lines warn: the triangle's red.
    const auto warned = [&](const REC2& rect) {
        return HasColor(picture, {rect.x + rect.w / 2 - 6, rect.y + rect.h / 2, 12, 8},
                        kWarningRed);
    };
    EXPECT_TRUE(warned(sentence));
    EXPECT_FALSE(warned(choice));
    EXPECT_TRUE(warned(spoken));
    EXPECT_TRUE(warned(wrong));
}

TEST_F(DialogViewTest, MeasuresAreKeptUntilTheBoxChanges) {
    LoadBoxes(R"({"id":1,"speaker":"O_KEY","text":{"en":"Hello there."},"sentences":[)"
              R"({"id":2,"choice":true,"text":{"en":"Who?"}}]},{"id":3,"text":{"en":"Bye"}})");
    const auto kept = Paint();
    const auto keptTable = view->GetRectTable();
    const int afterFirst = measure.measured;
    Paint();
    EXPECT_EQ(measure.measured, afterFirst);
    view->ForgetMeasures();
    const auto fresh = Paint();
    EXPECT_GT(measure.measured, afterFirst);
    EXPECT_EQ(PixelsOf(*fresh), PixelsOf(*kept));
    EXPECT_EQ(view->GetRectTable(), keptTable);

    // A new text, speaker or language is measured anew.
    const int before = measure.measured;
    Box(3)->GetObj("text")->SetString("en", "Goodbye, my friend, and farewell.");
    Box(1)->SetString("speaker", "P_SOMEONE_WITH_A_LONG_NAME");
    // Edited behind the tree's back: the kept layout holds until told.
    Paint();
    EXPECT_EQ(measure.measured, before);
    view->InvalidateLayout();
    Paint();
    EXPECT_EQ(measure.measured, before + 3);
    EXPECT_EQ(RectOf(3).w, 33 * 7 + 8);
    EXPECT_EQ(RectOf(1).w, 26 * 7 + 18 * 2);
}

TEST_F(DialogViewTest, AScrolledPaintMovesTheBoxesTheirTableAndHits) {
    std::string boxes;
    for (int id = 1; id <= 30; id++)
        boxes += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
                 R"(,"speaker":"O_KEY","text":{"en":"Line )" + std::to_string(id) + R"("}})";
    LoadBoxes(boxes);
    const auto still = Paint();
    const auto stillTable = view->GetRectTable();
    const VEC2 body = BodyOf(5);
    constexpr int kDown = 50;
    ASSERT_GT(view->contentSize.y, kHeight + kDown);
    view->ScrollBy(0, kDown);
    const auto moved = Paint();
    auto expected = stillTable;
    for (auto& [box, rect] : expected)
        rect.y -= kDown;
    EXPECT_EQ(view->GetRectTable(), expected);
    for (int y = 0; y + kDown < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            ASSERT_EQ(PixelAt(*moved, x, y), PixelAt(*still, x, y + kDown));
        }
    EXPECT_EQ(view->HitTest(body.x, body.y - kDown), Box(5));
}

TEST_F(DialogViewTest, AChoiceIconThatDoesNotLoadIsNotReadAgainUntilTheNextReset) {
    MakeFolder("Talk/ASSET/OBJECT/O_KEY/ICON");
    std::ifstream fixture(TestDataPath("dialog/Talk.varnok"), std::ios::binary);
    MakeFile("Talk/Talk.varnok", {std::istreambuf_iterator<char>(fixture), {}});
    ASSERT_TRUE(shell->project.LoadBuiltInLanguages());
    ASSERT_TRUE(shell->project.OpenProject(Path("Talk\\Talk.varnok").c_str(), false));
    LoadBoxes(R"({"id":1,"choice":true,"icon":"O_KEY"})");
    const REC2 box = RectOf(1);
    const VEC2 centre{box.x + box.w / 2,
                      box.y + PGuiDialog::kHeaderHeight + (box.h - PGuiDialog::kHeaderHeight) / 2};
    constexpr uint32_t kWhite = 0xFFFFFF;
    EXPECT_NE(PixelAt(*Paint(), centre.x, centre.y) & 0xFFFFFF, kWhite);

    SImage icon;
    ASSERT_TRUE(icon.Create(8, 8, SImage::kKindAlpha));
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            SetPixel(icon, x, y, 0xFFFFFFFF);
    SMem png;
    ASSERT_TRUE(icon.SavePng(&png, nullptr, false));
    ASSERT_TRUE(png.SaveFile(Path("Talk\\ASSET\\OBJECT\\O_KEY\\ICON\\0.png").c_str()));
    // The name that failed is not read again while the dialog stays open.
    EXPECT_NE(PixelAt(*Paint(), centre.x, centre.y) & 0xFFFFFF, kWhite);
    ASSERT_TRUE(view->GetTree().Load(&asset));
    EXPECT_EQ(PixelAt(*Paint(), centre.x, centre.y) & 0xFFFFFF, kWhite);
    shell->project.CloseProject();
}

TEST_F(DialogViewTest, AFoundBoxBecomesTheOnlySelectionAtTheViewsTopLeftCorner) {
    std::string boxes;
    for (int id = 1; id <= 30; id++)
        boxes += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
                 R"(,"text":{"en":"Line )" + std::to_string(id) + R"(."}})";
    LoadBoxes(boxes);
    view->ToggleSelect(Box(2));
    view->ToggleSelect(Box(3));
    ASSERT_TRUE(view->FindText(view->GetRoot(), "line 10.", nullptr, 0));
    Paint();
    EXPECT_EQ(SelectedIds(), std::vector<int>{10});
    EXPECT_EQ(MainId(), 10);
    // Across, the content fits: the scroll stays at 0 and the box at its margin.
    EXPECT_EQ(RectOf(10).y, 0);
    EXPECT_EQ(view->scroll.x, 0);
    // Near the end the scroll stops at its range.
    ASSERT_TRUE(view->FindText(view->GetRoot(), "line 30", nullptr, 0));
    Paint();
    EXPECT_EQ(view->scroll.y, view->contentSize.y - view->viewSize.y);
    EXPECT_GT(RectOf(30).y, 0);
    EXPECT_FALSE(view->FindText(view->GetRoot(), "line 31", nullptr, 0));
    EXPECT_FALSE(view->FindText(nullptr, "line 1", nullptr, 0));
}
