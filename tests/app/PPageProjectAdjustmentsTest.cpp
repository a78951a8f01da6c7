#include <memory>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "editors/project/PPageProject.h"
#include "effects/PShader.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/controls/SGuiTab.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/MessageLoop.h"
#include "platform/WindowPosition.h"
#include "project/PProjectModel.h"
#include "shell/PQuestion.h"
#include "tests/app/AppTest.h"

namespace {

constexpr int kAdjustmentsTab = 5;
constexpr int kSampleWidth = 800;
constexpr int kSampleHeight = 450;
constexpr uint32_t kHistogramGrey = 0x282828;
constexpr uint32_t kBarGrey = 0xF8F8F8;

// The program whose input box answers the typed texts in turn, then cancels.
class AdjustmentsApp : public TestApp {
public:
    bool ShowInputBox(const char* caption, SString& text, int, uint32_t) override {
        asked.push_back(std::string(caption) + ":" + text.GetText());
        if (typed.empty()) return false;
        text = typed.front().c_str();
        typed.erase(typed.begin());
        return true;
    }
    std::vector<std::string> typed;
    std::vector<std::string> asked;
};

// The program's project page on a copy of the fixture ProjectPage, whose
// adjustments are "Night", "Dusk", "Night", an empty name and a number, none
// with items.
class AdjustmentsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app = UseApp<AdjustmentsApp>();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        const std::string path = CopyProject("ProjectPage.varnok", "Game");
        ASSERT_TRUE(m_app->GetProject().OpenProject(path.c_str(), false));
        Bind();
    }
    void Bind() {
        page = m_app->GetPageProject();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->adjustNames, nullptr);
        ASSERT_NE(page->adjustColor, nullptr);
        ASSERT_NE(page->adjustModels, nullptr);
        m_app->SetModified(false);
    }
    void OpenEmptyProject() {
        m_app->GetProject().CloseProject();
        ASSERT_TRUE(OpenNewProject());
        Bind();
    }

    SJsonArray& Adjustments() { return *m_app->GetProject().GetAdjustments(); }
    std::string Document(int position) {
        const SJsonItem* item = Adjustments().GetItemAt(position);
        return item ? item->ToString(0).GetText() : "-";
    }
    static std::string Rows(const SGuiList* list) {
        std::string rows;
        const SArray<ID> all = list->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            rows += "[" + std::string(list->GetSubText(all[i], SGuiList::kRoot).GetText()) + "]";
        return rows;
    }
    // The author picks the row of the list, or none for -1.
    void Pick(SGuiList* list, int row) {
        if (row < 0)
            list->SelectItem(SGuiList::kNone, false, true, true);
        else
            list->SelectRow(row, /*notify=*/true);
    }
    void PickModel(const char* name) {
        const ID row =
            page->adjustModels->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone) << name;
        page->adjustModels->SelectItem(row, true, true, true);
    }
    // The sheet's rows: "[title]" or "key=value".
    std::string Grid() const {
        std::string rows;
        const SGuiList* grid = page->adjustColor;
        const SArray<ID> all = grid->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++) {
            const SGuiListSub* value = grid->GetValueCell(all[i]);
            if (grid->IsTitleRow(grid->GetItem(all[i])))
                rows +=
                    "[" + std::string(grid->GetSubText(all[i], SGuiList::kFirst).GetText()) + "] ";
            else if (value)
                rows += std::string(value->key.GetText()) + "=" + value->text.GetText() + " ";
        }
        return rows;
    }
    SGuiListSub* Row(const char* key) const {
        const SArray<ID> all = page->adjustColor->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            if (SGuiListSub* value = page->adjustColor->GetValueCell(all[i]);
                value && value->key.Equals(key))
                return value;
        return nullptr;
    }
    // The author commits the row's new text: the page's answer.
    int64_t Edit(const char* key, const char* text) {
        SGuiListSub* cell = Row(key);
        EXPECT_NE(cell, nullptr) << key;
        if (!cell) return 0;
        cell->text = text;
        return page->OnNotify(page->adjustColor, SGuiList::kNotifyValueChanged, WPARAM(cell), 0,
                              nullptr);
    }
    void Click(uint32_t id) {
        page->OnNotify(Control(id), SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }
    void Answer(bool yes) {
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(yes ? VK_RETURN : VK_ESCAPE), 0);
    }
    bool ResetsEnabled() const {
        bool all = true;
        for (SGuiBase* reset : page->adjustResets)
            all = all && reset && reset->enabled;
        return all;
    }
    std::string CurvePoints(int channel) const {
        std::string text;
        const SCurve& curve = page->adjustCurves[size_t(channel)]->curve;
        for (int i = 0; i < curve.points.GetCount(); i++)
            text += "(" + std::to_string(curve.points[i].x).substr(0, 3) + "," +
                    std::to_string(curve.points[i].y).substr(0, 3) + ")";
        return text;
    }
    // An object whose first standing frame is a w x h picture; none is written
    // for a width of 0.
    void MakeObjectWithFrame(const char* name, int w, int h) {
        PProjectModel& project = m_app->GetProject();
        ASSERT_TRUE(project.CreateAsset(name, true, nullptr, nullptr));
        SJsonObj* asset = project.FindAsset(name);
        ASSERT_TRUE(asset->GetArray("anims")->Parse(
            R"([{"name": "STOP", "dirs": [{"name": "RIGHT", "count": 1}]}])", nullptr));
        const SString folder = project.GetAssetFolder(name) + "ANIM\\STOP\\";
        ASSERT_TRUE(SDisk().CreateFolder(folder.GetText()));
        if (w == 0) {
            asset->GetArray("anims")->Clear();
            return page->ShowGameSettings();
        }
        SImage frame;
        ASSERT_TRUE(frame.Create(w, h, SImage::kKindOpaque));
        SFile file;
        ASSERT_TRUE(file.Create((folder + "RIGHT_000.png").GetText(), false));
        ASSERT_TRUE(frame.SavePng(&file, nullptr, false));
        file.Close();
        page->ShowGameSettings();
    }
    // The window painted on the Adjustments tab, saved under the name.
    std::unique_ptr<SImage> PaintTab(const char* picture) {
        page->tab->SelectTab(page->tab->tabs[size_t(kAdjustmentsTab)]->id, /*byUser=*/true);
        m_app->Paint();
        auto image = ReadAll(m_app->gpu);
        SavePicture(*image, picture);
        return image;
    }

    // The row from the plot's top at which the curve was last drawn in the
    // middle column of the control.
    static int DrawnMiddleRow(const SGuiCurve* curve) {
        if (!curve->columnTable || curve->columnTableSize < 1) return -1;
        return curve->columnTable[size_t(curve->columnTableSize / 2)];
    }

    AdjustmentsApp* app = nullptr;
    PPageProject* page = nullptr;
};

constexpr const char* kNewAdjustment =
    R"({"name":"ADJUSTMENT","items":[{"name":"CURVE","enabled":true,"curve":{)"
    R"("lum":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}],"sat":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}],)"
    R"("hue":[{"x":0.0,"y":0.5},{"x":1.0,"y":0.5}]}},)"
    R"({"name":"COLORIZATION","enabled":false,"highlight":16777215,"shadow":16777215,"smooth":10},)"
    R"({"name":"LUT","enabled":false,"style":"Basic"}]})";

} // namespace

TEST_F(AdjustmentsTest, OpeningListsTheNamesInDocumentOrderOverTheSamplePicture) {
    EXPECT_EQ(Rows(page->adjustNames), "[Night][Dusk][Night][][]");
    EXPECT_EQ(Rows(page->adjustModels), "[O_GHOST][O_HERO][O_HERO2][O_ODD][S_HOME][S_YARD]");
    EXPECT_EQ(Grid(), "");
    EXPECT_FALSE(ResetsEnabled());
    for (int channel = 0; channel < 3; channel++)
        EXPECT_EQ(CurvePoints(channel), "") << channel;
    EXPECT_EQ(page->adjustPreviewImage.width, kSampleWidth);
    EXPECT_EQ(page->adjustPreviewImage.height, kSampleHeight);
    EXPECT_EQ(page->adjustHistogramImage.width, 250);
    EXPECT_EQ(page->adjustHistogramImage.height, 100);
    EXPECT_EQ(Document(0), R"({"name":"Night"})") << "showing writes nothing";
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(AdjustmentsTest, SelectingAnAdjustmentWithoutItemsShowsEveryGroupEmpty) {
    Pick(page->adjustNames, 1);
    EXPECT_EQ(Grid(), "[CURVE] crv_enabled=False [COLORIZATION] clr_enabled=False "
                      "clr_highlight=000000 clr_shadow=000000 clr_smooth=0 [LUT] "
                      "lut_enabled=False lut_style=Basic ");
    EXPECT_EQ(Document(1),
              R"({"name":"Dusk","items":[{"curve":{"hue":[],"sat":[],"lum":[]}},{},{}]})");
    EXPECT_TRUE(ResetsEnabled());
    EXPECT_EQ(CurvePoints(0), "(0.0,0.0)(1.0,1.0)");
    EXPECT_EQ(CurvePoints(1), "(0.0,0.0)(1.0,1.0)");
    EXPECT_EQ(CurvePoints(2), "(0.0,0.5)(1.0,0.5)");
    EXPECT_EQ(page->adjustRenderer->asset, Adjustments().GetItemAt(1));
    EXPECT_FALSE(m_app->IsModified()) << "selecting is no edit";

    // The number in the document's fifth place becomes an object of its own row.
    Pick(page->adjustNames, 4);
    EXPECT_EQ(Document(4), R"({"items":[{"curve":{"hue":[],"sat":[],"lum":[]}},{},{}]})");
    Pick(page->adjustNames, -1);
    EXPECT_EQ(Grid(), "");
    EXPECT_FALSE(ResetsEnabled());
    EXPECT_EQ(page->adjustRenderer->asset, nullptr);
}

TEST_F(AdjustmentsTest, RowEditsAreStoredTyped) {
    Pick(page->adjustNames, 0);
    struct CASE {
        const char* key;
        const char* text;
        int item;
        const char* member;
        const char* stored;
    } cases[] = {
        {"clr_enabled", "True", 1, "enabled", "true"},
        {"crv_enabled", "0", 0, "enabled", "false"},
        {"clr_highlight", "FF8000", 1, "highlight", "33023"},
        {"clr_shadow", "102030", 1, "shadow", "3153936"},
        {"clr_smooth", "55", 1, "smooth", "55"},
        {"lut_style", "Sepia", 2, "style", "\"Sepia\""},
        {"lut_enabled", "1", 2, "enabled", "true"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        m_app->SetModified(false);
        EXPECT_EQ(Edit(c.key, c.text), 0);
        const SJsonObj* item = Adjustments().GetObjAt(0)->GetArray("items")->GetObjAt(c.item);
        ASSERT_NE(item->Get(c.member), nullptr);
        EXPECT_STREQ(item->Get(c.member)->ToString(0).GetText(), c.stored);
        EXPECT_TRUE(m_app->IsModified());
    }
    EXPECT_NE(Grid().find("clr_highlight=FF8000"), std::string::npos) << Grid();
    // A style of no look-up table is kept and shown as the basic one.
    Edit("lut_style", "No such");
    Pick(page->adjustNames, 1);
    Pick(page->adjustNames, 0);
    EXPECT_NE(Grid().find("lut_style=Basic "), std::string::npos) << Grid();
    EXPECT_STREQ(
        Adjustments().GetObjAt(0)->GetArray("items")->GetObjAt(2)->GetString("style").GetText(),
        "No such");

    // A key of no part, or an edit with nothing selected, is refused.
    SGuiListSub* cell = Row("clr_smooth");
    cell->key = "xyz_smooth";
    m_app->SetModified(false);
    EXPECT_EQ(
        page->OnNotify(page->adjustColor, SGuiList::kNotifyValueChanged, WPARAM(cell), 0, nullptr),
        -1);
    EXPECT_FALSE(m_app->IsModified());
    cell->key = "clr_smooth";
    page->adjustNames->SelectItem(SGuiList::kNone, false, false, false);
    EXPECT_EQ(
        page->OnNotify(page->adjustColor, SGuiList::kNotifyValueChanged, WPARAM(cell), 0, nullptr),
        -1);
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(AdjustmentsTest, CurveResetsAndEditsWriteTheirArray) {
    struct CASE {
        uint32_t button;
        int channel;
        const char* array;
        const char* points;
    } cases[] = {
        {PPageProject::kAdjustResetHueId, 2, "hue", R"([{"x":0.0,"y":0.5},{"x":1.0,"y":0.5}])"},
        {PPageProject::kAdjustResetSatId, 1, "sat", R"([{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}])"},
        {PPageProject::kAdjustResetLumId, 0, "lum", R"([{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}])"},
    };
    Pick(page->adjustNames, 2);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.array);
        SGuiCurve* curve = page->adjustCurves[size_t(c.channel)];
        curve->curve.points[1] = {1.0f, 0.25f};
        page->OnNotify(curve, SGuiCurve::kNotifyChanging, 0, 0, nullptr);
        SJsonObj* curves = Adjustments().GetObjAt(2)->GetArray("items")->GetObjAt(0);
        EXPECT_EQ(curves->GetObj("curve")->GetArray(c.array)->GetObjAt(1)->GetFloat("y"), 0.25f);
        m_app->SetModified(false);
        Click(c.button);
        EXPECT_STREQ(curves->GetObj("curve")->GetArray(c.array)->ToString(0).GetText(), c.points);
        EXPECT_EQ(curve->curve.points.GetCount(), 2);
        EXPECT_TRUE(m_app->IsModified());
    }
    EXPECT_EQ(Document(0), R"({"name":"Night"})") << "the other Night stays as it was";
}

TEST_F(AdjustmentsTest, AddAppendsAnUnselectedAdjustmentAtTheEnd) {
    Pick(page->adjustNames, 1);
    Click(PPageProject::kAdjustAddId);
    EXPECT_EQ(Rows(page->adjustNames), "[Night][Dusk][Night][][][ADJUSTMENT]");
    EXPECT_EQ(Adjustments().GetCount(), 6);
    EXPECT_EQ(Document(5), kNewAdjustment);
    EXPECT_EQ(page->adjustNames->currentRow, SGuiList::kNone);
    EXPECT_EQ(Grid(), "");
    EXPECT_TRUE(m_app->IsModified());
    // The new row edits the new adjustment.
    Pick(page->adjustNames, 5);
    EXPECT_EQ(page->adjustRenderer->asset, Adjustments().GetItemAt(5));
    EXPECT_EQ(Grid(), "[CURVE] crv_enabled=True [COLORIZATION] clr_enabled=False "
                      "clr_highlight=FFFFFF clr_shadow=FFFFFF clr_smooth=10 [LUT] "
                      "lut_enabled=False lut_style=Basic ");

    OpenEmptyProject();
    EXPECT_EQ(Adjustments().GetCount(), 0);
    Click(PPageProject::kAdjustAddId);
    ASSERT_EQ(Adjustments().GetCount(), 1);
    EXPECT_EQ(Document(0), kNewAdjustment);
    EXPECT_EQ(Rows(page->adjustNames), "[ADJUSTMENT]");
}

TEST_F(AdjustmentsTest, RemoveAsksFirstAndKeepsRowsAndDocumentInStep) {
    Click(PPageProject::kAdjustDelId);
    EXPECT_EQ(Adjustments().GetCount(), 5) << "nothing selected";
    Pick(page->adjustNames, 1);
    Answer(false);
    Click(PPageProject::kAdjustDelId);
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), "Are you sure to delete adjustment?");
    EXPECT_EQ(Adjustments().GetCount(), 5);
    EXPECT_FALSE(m_app->IsModified());
    Answer(true);
    page->OnNotify(page->adjustNames, kNotifyKeyDown, WPARAM(VK_DELETE), 0, nullptr);
    EXPECT_EQ(Rows(page->adjustNames), "[Night][Night][][]");
    EXPECT_STREQ(Adjustments().ToString(0).GetText(),
                 R"([{"name":"Night"},{"name":"Night"},{"name":""},7])");
    EXPECT_EQ(page->adjustNames->currentRow, SGuiList::kNone);
    EXPECT_EQ(Grid(), "");
    EXPECT_TRUE(m_app->IsModified());

    OpenEmptyProject();
    Click(PPageProject::kAdjustAddId);
    Pick(page->adjustNames, 0);
    Answer(true);
    Click(PPageProject::kAdjustDelId);
    EXPECT_EQ(Adjustments().GetCount(), 0);
    EXPECT_EQ(page->adjustPreviewImage.width, kSampleWidth) << "the plain model";
}

TEST_F(AdjustmentsTest, RenameTakesTheTypedNameForRowAndDocument) {
    page->OnNotify(page->adjustNames, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
    EXPECT_TRUE(app->asked.empty()) << "nothing selected";
    Pick(page->adjustNames, 1);
    app->typed = {"Night"};
    page->OnNotify(page->adjustNames, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
    EXPECT_EQ(app->asked.back(), ":Dusk");
    EXPECT_EQ(Rows(page->adjustNames), "[Night][Night][Night][][]") << "not sorted again";
    EXPECT_STREQ(Adjustments().GetObjAt(1)->GetString("name").GetText(), "Night");
    EXPECT_TRUE(m_app->IsModified());

    m_app->SetModified(false);
    EXPECT_FALSE(page->RenameAdjustment()) << "cancelled";
    EXPECT_STREQ(Adjustments().GetObjAt(1)->GetString("name").GetText(), "Night");
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(AdjustmentsTest, PreviewModelsBecomeTheSourceAndFailuresGiveTheSample) {
    OpenEmptyProject();
    ASSERT_TRUE(m_app->GetProject().CreateAsset("S_DOCK", true, nullptr, nullptr));
    MakeObjectWithFrame("O_BARE", 0, 0);
    MakeObjectWithFrame("O_BALL", 40, 20);
    EXPECT_EQ(Rows(page->adjustModels), "[O_BALL][O_BARE][O_HERO][S_DOCK][S_HOME]");
    m_app->SetModified(false);
    struct CASE {
        const char* model;
        int width;
        int height;
    } cases[] = {
        {"S_DOCK", 1820, 1024}, // the game's size
        {"O_BALL", 40, 20},
        {"O_BARE", kSampleWidth, kSampleHeight},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.model);
        PickModel(c.model);
        EXPECT_EQ(page->adjustPreviewImage.width, c.width);
        EXPECT_EQ(page->adjustPreviewImage.height, c.height);
        EXPECT_EQ(page->adjustRenderer->sceneRenderer, nullptr) << "the scene was captured once";
    }
    PickModel("S_DOCK");
    Pick(page->adjustModels, -1);
    EXPECT_EQ(page->adjustPreviewImage.width, kSampleWidth);
    EXPECT_FALSE(m_app->GetPageScene()->IsOpen()) << "the shown scene page stays as it was";
    EXPECT_FALSE(m_app->IsModified());
}

// A luminance curve flat at 0 makes the preview black: the histogram holds one
// full bar at its left over the dark grey.
TEST_F(AdjustmentsTest, TheHistogramShowsTheAdjustedPreview) {
    Click(PPageProject::kAdjustAddId);
    Pick(page->adjustNames, 5);
    const std::unique_ptr<SImage> before = PaintTab("ProjectAdjustmentsBefore");
    SGuiCurve* lum = page->adjustCurves[0];
    EXPECT_NEAR(DrawnMiddleRow(lum), lum->plotHeight / 2, 2) << "drawn through the middle";
    const int bars = [&] {
        int count = 0;
        for (int x = 0; x < page->adjustHistogramImage.width; x++)
            count += (PixelAt(page->adjustHistogramImage, x, 99) & 0xFFFFFF) == kBarGrey;
        return count;
    }();
    EXPECT_GT(bars, 10) << "the sample picture spreads over many bins";

    lum->curve.points[1] = {1.0f, 0.0f};
    page->OnNotify(lum, SGuiCurve::kNotifyChanging, 0, 0, nullptr);
    const SImage& preview = page->adjustPreviewImage;
    ASSERT_NE(preview.pixels, nullptr);
    EXPECT_EQ(PixelAt(preview, preview.width / 2, preview.height / 2) & 0xFFFFFF, 0u);
    const SImage& histogram = page->adjustHistogramImage;
    EXPECT_EQ(PixelAt(histogram, 0, 0) & 0xFFFFFF, kBarGrey) << "the one full bar";
    EXPECT_EQ(PixelAt(histogram, 0, 99) & 0xFFFFFF, kBarGrey);
    for (int x : {5, 125, 249})
        EXPECT_EQ(PixelAt(histogram, x, 50) & 0xFFFFFF, kHistogramGrey) << x;

    // Painted: the black preview and the flattened curve over its grid.
    const std::unique_ptr<SImage> after = PaintTab("ProjectAdjustments");
    const REC2& view = page->adjustPreview->cell->rect;
    EXPECT_NE(PixelAt(*before, view.x + view.w / 2, view.y + view.h / 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(PixelAt(*after, view.x + view.w / 2, view.y + view.h / 2) & 0xFFFFFF, 0u);
    EXPECT_NEAR(DrawnMiddleRow(lum), lum->plotHeight, 2) << "drawn along the bottom";
}

// In a window the size of a 1280x800 screen's, and on a large screen, the three
// curves, the adjustment's sheet and its histogram lie whole inside the window,
// none of them squeezed to a sliver, and the sheet shows its values beside the names.
TEST_F(AdjustmentsTest, TheCurvesAndTheSheetFitTheWindow) {
    constexpr int kNarrowest = 100;
    constexpr int kNarrowestColumn = 80;
    for (VEC2 size : {VEC2{1290, 830}, VEC2{1920, 1080}}) {
        SCOPED_TRACE(size.x);
        ASSERT_TRUE(platform::MoveWindow(m_app->handle, 0, 0, size.x, size.y));
        DispatchWaiting();
        page->tab->SelectTab(page->tab->tabs[size_t(kAdjustmentsTab)]->id, /*byUser=*/true);
        m_app->LayoutCells(nullptr, /*recompute=*/true);
        const int right = m_app->rootCell.rect.x + m_app->rootCell.rect.w;
        std::vector<SGuiBase*> shown{page->adjustColor, page->adjustHistogram};
        shown.insert(shown.end(), page->adjustCurves.begin(), page->adjustCurves.end());
        for (SGuiBase* control : shown) {
            ASSERT_NE(control, nullptr);
            const REC2 at = control->cell->rect;
            EXPECT_GE(at.w, kNarrowest) << control->id;
            EXPECT_LE(at.x + at.w, right) << control->id;
        }
        for (int width : page->adjustColor->GetColumnWidths(page->adjustColor->cell->rect.w))
            EXPECT_GE(width, kNarrowestColumn) << "the sheet's values show";
    }
}
