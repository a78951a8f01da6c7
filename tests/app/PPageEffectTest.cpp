#include "editors/effect/PPageEffect.h"

#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "editors/scene/PPageScene.h"
#include "effects/EffectTextures.h"
#include "effects/PSceneRenderer.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/controls/SGuiTab.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/AssetNames.h"
#include "tests/app/AppTest.h"

namespace {

// The effect page's own stack: the background without an effect, the editor.
constexpr int kEffectStackCell = 8;

// The program with its questions answered: Yes to deleting, the export path given.
class EffectApp : public TestApp {
public:
    bool AskYesNo(const char* text) override {
        asked.push_back(text);
        return true;
    }
    bool AskSaveFile(const char* title, const char* filter, SString& path) override {
        asked.push_back(title);
        asked.push_back(filter);
        path = exportPath.c_str();
        return !exportPath.empty();
    }
    std::vector<std::string> asked;
    std::string exportPath;
};

// The effect page the program makes, on the program's own layout, with the
// effect "E_GLOW" open.
class EffectPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_effectApp = UseApp<EffectApp>();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        ASSERT_TRUE(m_app->GetProject().CreateAsset("E_GLOW", true, nullptr, nullptr));
        m_asset = m_app->GetProject().FindAsset("E_GLOW");
        ASSERT_NE(m_asset, nullptr);
        m_page = m_app->GetPageEffect();
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }

    bool Open() { return m_app->OpenAsset("E_GLOW", nullptr, nullptr, /*force=*/true); }
    // Adds the built-in effect of the name as the button does.
    void Add(const char* name) {
        ID row =
            m_page->builtIn->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone) << name;
        m_page->builtIn->SelectItem(row, true, true, true);
        m_page->OnNotify(m_page->add, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    }
    void Select(int index) {
        m_page->itemList->SelectRow(index, false);
        m_page->OnNotify(m_page->itemList, SGuiList::kNotifySelection, 0, 0, nullptr);
    }
    int Selected() const {
        const SGuiList& list = *m_page->itemList;
        return list.currentRow == SGuiList::kNone ? -1 : list.GetRowIndex(list.currentRow, false);
    }
    SJsonArray& Items() { return *m_asset->GetObj("effect")->GetArray("items"); }
    SJsonObj& Item(int index) { return *Items().GetObjAt(index); }
    // The value cell of a property row of the list.
    static SGuiListSub* Cell(SGuiList& list, const char* key) {
        const SArray<ID> rows = list.GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++)
            if (SGuiListSub* cell = list.GetValueCell(rows[i]); cell && cell->key.Equals(key))
                return cell;
        return nullptr;
    }
    // An edit of the row's value as the grid tells it.
    int64_t Edit(SGuiList* list, const char* key, const char* text) {
        SGuiListSub* cell = Cell(*list, key);
        EXPECT_NE(cell, nullptr) << key;
        if (!cell) return 0;
        cell->text = text;
        return m_page->OnNotify(list, SGuiList::kNotifyValueChanged, WPARAM(cell), 0, nullptr);
    }
    std::string Shown(const char* key) {
        SGuiListSub* cell = Cell(*m_page->outputs, key);
        return cell ? cell->text.GetText() : "(none)";
    }
    std::string Compact(SJsonObj& object) { return object.ToString(0).GetText(); }

    EffectApp* m_effectApp = nullptr;
    SJsonObj* m_asset = nullptr;
    PPageEffect* m_page = nullptr;
};

std::string CompactOf(const char* text) {
    SJsonObj object;
    object.Parse(text, nullptr);
    return object.ToString(0).GetText();
}

} // namespace

TEST_F(EffectPageTest, OpeningShowsTheDefaultPictureAndItsHistogram) {
    EXPECT_TRUE(m_app->IsCommandAvailable(PApp::kCommandNewAsset + kAssetEffect));
    EXPECT_TRUE(m_app->IsCommandAvailable(PApp::kCommandRealTime));
    m_asset->Remove(m_asset->Get("effect"));
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_app->currentPage, PPage::kEffectPage);
    EXPECT_EQ(StackIndex(kEffectStackCell), 1) << "the editor shows";
    EXPECT_TRUE(m_page->itemList->visible);
    EXPECT_EQ(Compact(*m_asset->GetObj("effect")), CompactOf(R"({"items": []})"));
    EXPECT_EQ(m_page->itemList->GetAllItems().GetCount(), 0);
    EXPECT_EQ(m_page->builtIn->GetAllItems().GetCount(), 11);
    EXPECT_FALSE(m_page->outputs->enabled);
    EXPECT_STREQ(TextOf(PPageEffect::kLabelFileId).GetText(), "E_GLOW");
    const SImage& picture = GetEffectTexture(kTexturePreview);
    ASSERT_EQ(m_page->previewImage.width, 800);
    EXPECT_EQ(PixelsOf(m_page->previewImage), PixelsOf(picture)) << "unfiltered";
    EXPECT_NE(m_page->preview->image, nullptr);
    EXPECT_NE(m_page->histogramImage.pixels, nullptr);
    EXPECT_NE(m_page->histogram->image, nullptr);
}

TEST_F(EffectPageTest, AddedItemsCarryTheirKindsDefaults) {
    ASSERT_TRUE(Open());
    struct CASE {
        const char* name;
        const char* object;
    } cases[] = {
        {"RAIN", R"({"name": "RAIN", "enabled": true, "output": {"layer": {}}, "curve": {},
                    "fusion": "Default", "count": 5, "distance": 10, "vertical": false,
                    "color": 8421504})"},
        {"PARALLAX", R"({"name": "PARALLAX", "enabled": true, "output": {"layer": {"back": true}},
                        "curve": {}, "angle": 0, "scale": 0, "focus": 0})"},
        {"GRAYSCALE",
         R"({"name": "GRAYSCALE", "enabled": true, "output": {"layer": {}}, "curve": {}})"},
    };
    int index = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Add(c.name);
        ASSERT_EQ(Items().GetCount(), index + 1);
        EXPECT_EQ(Compact(Item(index)), CompactOf(c.object));
        EXPECT_EQ(Selected(), -1) << "adding does not move the selection";
        index++;
    }
    EXPECT_TRUE(m_app->IsModified());
}

TEST_F(EffectPageTest, DeletingAndMovingKeepListAndDocumentTogether) {
    ASSERT_TRUE(Open());
    for (const char* name : {"BCS", "BLUR", "GRAIN"})
        Add(name);
    auto names = [this] {
        std::string all;
        for (int i = 0; i < Items().GetCount(); i++)
            all += std::string(Item(i).GetString("name").GetText()) + " ";
        return all;
    };
    Select(0);
    EXPECT_FALSE(m_page->up->enabled);
    m_page->MoveItem(-1);
    EXPECT_EQ(names(), "BCS BLUR GRAIN ") << "the first item does not move up";
    m_page->OnNotify(m_page->down, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    EXPECT_EQ(names(), "BLUR BCS GRAIN ");
    EXPECT_EQ(Selected(), 1);
    EXPECT_STREQ(
        m_page->itemList->GetSubText(m_page->itemList->currentRow, SGuiList::kRoot).GetText(),
        "BCS");

    struct CASE {
        int selected;
        const char* left;
        int selectedAfter;
    } cases[] = {{2, "BLUR BCS ", -1}, {0, "BCS ", 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.left);
        Select(c.selected);
        m_page->OnNotify(m_page->remove, SGuiButton::kNotifyClicked, 0, 0, nullptr);
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(m_page->itemList->GetAllItems().GetCount(), Items().GetCount());
        EXPECT_EQ(Selected(), c.selectedAfter);
    }
    EXPECT_EQ(m_effectApp->asked.back(), "Are your sure?");
}

TEST_F(EffectPageTest, TheParameterSheetWritesOneRowByItsType) {
    ASSERT_TRUE(Open());
    Add("GRAYSCALE");
    Select(0);
    ASSERT_EQ(m_page->properties->GetAllItems().GetCount(), 2);
    EXPECT_STREQ(
        m_page->properties->GetSubText(m_page->properties->GetAllItems()[0], SGuiList::kRoot)
            .GetText(),
        "GRAYSCALE");
    EXPECT_NE(Cell(*m_page->properties, "enabled"), nullptr);
    EXPECT_TRUE(m_page->outputs->enabled);
    EXPECT_EQ(m_page->curve->curve.points.GetCount(), 0);

    Add("COLORIZATION");
    Add("BCS");
    Add("RAIN");
    struct CASE {
        int item;
        const char* key;
        const char* text;
        const char* stored;
    } cases[] = {
        {1, "highlight", "ff0000", "255"}, {1, "shadow", "12345", "0"},
        {1, "smooth", "42abc", "42"},      {2, "brightness", "0.5x", "0.5"},
        {2, "contrast", "none", "0.0"},    {3, "fusion", "Mask", "\"Mask\""},
        {3, "vertical", "true", "true"},   {3, "vertical", "1", "true"},
        {3, "vertical", "yes", "false"},   {0, "enabled", "False", "false"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        Select(c.item);
        EXPECT_EQ(Edit(m_page->properties, c.key, c.text), 0);
        SJsonItem* member = Item(c.item).Get(c.key);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->ToString(0).GetText(), std::string(c.stored));
    }
    EXPECT_EQ(Items().GetCount(), 4) << "only the selected item's member is written";
}

TEST_F(EffectPageTest, OrderedOutputGroupsStayTails) {
    ASSERT_TRUE(Open());
    Add("BCS");
    Select(0);
    const char* scene[] = {"text",   "hud",  "ma", "mb", "mc", "md",
                           "object", "back", "fa", "fb", "fc", "fd"};
    auto sceneFlags = [&] {
        std::string flags;
        for (const char* member : scene)
            flags += Item(0).GetObj("output")->GetObj("scene")->GetBool(member) ? "1" : "0";
        return flags;
    };
    auto menuFlags = [&] {
        std::string flags;
        for (const char* member : {"text", "hud", "back"})
            flags += Item(0).GetObj("output")->GetObj("menu")->GetBool(member) ? "1" : "0";
        return flags;
    };
    struct CASE {
        const char* key;
        const char* text;
        const char* scene;
        const char* menu;
    } cases[] = {
        {"scene_mb", "True", "000111111111", "000"},
        {"scene_md", "False", "000000111111", "000"},
        {"menu_hud", "True", "000000111111", "011"},
        {"menu_back", "False", "000000111111", "000"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        Edit(m_page->outputs, c.key, c.text);
        EXPECT_EQ(sceneFlags(), c.scene);
        EXPECT_EQ(menuFlags(), c.menu);
    }
    EXPECT_EQ(Shown("scene_object"), "True");
    EXPECT_EQ(Shown("scene_mb"), "False");
    // A layer row puts the scene group in tail form.
    SJsonObj* group = Item(0).GetObj("output")->GetObj("scene");
    for (const char* member : scene)
        group->SetBool(member, false);
    group->SetBool("hud", true);
    Edit(m_page->outputs, "layer_fa", "True");
    EXPECT_EQ(sceneFlags(), "011111111111");
    EXPECT_TRUE(Item(0).GetObj("output")->GetObj("layer")->GetBool("fa"));
    EXPECT_EQ(Shown("scene_fd"), "True");
}

TEST_F(EffectPageTest, AParallaxItemEditsItsBackgroundRowOnly) {
    ASSERT_TRUE(Open());
    Add("PARALLAX");
    Select(0);
    EXPECT_TRUE(m_page->outputs->enabled);
    int editable = 0;
    const SArray<ID> rows = m_page->outputs->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        SGuiListSub* cell = m_page->outputs->GetValueCell(rows[i]);
        if (!cell || !cell->enabled ||
            m_page->outputs->IsTitleRow(m_page->outputs->GetItem(rows[i])))
            continue;
        editable++;
        EXPECT_STREQ(cell->key.GetText(), "layer_back");
    }
    EXPECT_EQ(editable, 1);
    EXPECT_EQ(Shown("layer_back"), "True");
}

TEST_F(EffectPageTest, AShortCurveShowsItsDefaultAndStaysInTheDocument) {
    ASSERT_TRUE(Open());
    Add("CURVE");
    SJsonArray* hue = Item(0).GetObj("curve")->GetArray("hue");
    hue->Clear();
    hue->AddObj(-1)->SetFloat("x", 0.3f);
    Select(0);
    m_page->curveTabs->SelectTab(SGuiList::kLast, false);
    m_page->OnNotify(m_page->curveTabs, SGuiTab::kNotifySelected, 0, 0, nullptr);
    const SCurve& shown = m_page->curve->curve;
    ASSERT_EQ(shown.points.GetCount(), 2);
    EXPECT_FLOAT_EQ(shown.points[0].y, 0.5f);
    EXPECT_FLOAT_EQ(shown.points[1].y, 0.5f);
    EXPECT_EQ(m_page->curve->mode, SGuiCurve::kModeHue);
    EXPECT_EQ(hue->GetCount(), 1);

    // Reset writes the defaults; an edit stores the shown points.
    m_page->OnNotify(m_page->resetCurve, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    EXPECT_EQ(Item(0).GetObj("curve")->GetArray("hue")->GetCount(), 2);
    m_page->curve->curve.points.Add({1.0f, 0.7f});
    m_page->curve->curve.points[1] = {0.5f, 0.9f};
    m_page->OnNotify(m_page->curve, SGuiCurve::kNotifyChanging, 0, 0, nullptr);
    EXPECT_EQ(Item(0).GetObj("curve")->GetArray("hue")->GetCount(), 3);
}

// A scene chosen as the source opens on the application's hidden scene page and
// renders there; the picture choice brings the built-in picture back.
TEST_F(EffectPageTest, TheSceneChoiceRendersThroughTheHiddenScenePage) {
    ASSERT_TRUE(m_app->GetProject().CreateAsset("S_DOCK", true, nullptr, nullptr));
    ASSERT_NE(PSceneRenderer::Get(), nullptr);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(m_page->scenes->SelectText("S_DOCK"));
    m_page->OnNotify(m_page->scenes, SGuiCombo::kNotifySelection, 1, 1, nullptr);
    EXPECT_EQ(m_page->renderer.sceneRenderer, PSceneRenderer::Get());
    EXPECT_EQ(m_page->previewImage.width, 1820) << "the game's size";
    EXPECT_EQ(m_page->previewImage.height, 1024);
    EXPECT_FALSE(m_app->GetPageScene()->IsOpen()) << "the shown scene page stays as it was";
    m_page->scenes->SetSelection(0);
    m_page->OnNotify(m_page->scenes, SGuiCombo::kNotifySelection, 1, 0, nullptr);
    EXPECT_EQ(m_page->previewImage.width, 800);
}

TEST_F(EffectPageTest, DroppedPicturesBecomeTheSourceButProjectFilesDoNot) {
    ASSERT_TRUE(Open());
    SImage picture;
    ASSERT_TRUE(picture.Create(40, 30, SImage::kKindOpaque));
    SFile file;
    const std::string png = Path("dropped.png");
    ASSERT_TRUE(file.Create(png.c_str(), false));
    ASSERT_TRUE(picture.SavePng(&file, nullptr, false));
    file.Close();
    SStringArray project;
    project.Add(png.c_str());
    project.Add(Path("Games\\Demo\\Demo.varnok").c_str());
    EXPECT_FALSE(m_page->DropPictures(project));
    EXPECT_EQ(m_page->previewImage.width, 800);
    SStringArray paths;
    paths.Add(png.c_str());
    EXPECT_EQ(m_page->OnNotify(m_page->preview, kNotifyFilesDropped, WPARAM(&paths), 0, nullptr),
              1);
    EXPECT_EQ(m_page->previewImage.width, 40);
    // The next opening goes back to the built-in picture.
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_page->previewImage.width, 800);
}

// The preview row fits its column at the window's first size: the scene combo
// gives way, the export button stays whole inside the column.
TEST_F(EffectPageTest, TheExportButtonStaysInsideThePreviewColumn) {
    ASSERT_TRUE(Open());
    m_app->Paint();
    const REC2& column = m_page->preview->cell->rect;
    const REC2& button = m_page->exportPreview->cell->rect;
    const REC2& combo = m_page->scenes->cell->rect;
    EXPECT_GT(button.w, 0);
    EXPECT_LE(button.x + button.w, column.x + column.w);
    EXPECT_GT(combo.w, 0);
    EXPECT_LT(combo.x + combo.w, button.x);
}

TEST_F(EffectPageTest, SavingWritesTheThumbnailAndExportWritesThePreview) {
    ASSERT_TRUE(Open());
    Add("GRAYSCALE");
    m_page->Save();
    SImage thumbnail;
    SMem bytes;
    ASSERT_TRUE(
        bytes.LoadFile((m_app->GetProject().GetProjectTempFolder() + "E_GLOW.png").GetText()));
    ASSERT_TRUE(thumbnail.Load(&bytes, -1));
    EXPECT_EQ(thumbnail.width, PPageEffect::kThumbnailWidth);
    EXPECT_EQ(thumbnail.height, PPageEffect::kThumbnailHeight);

    m_effectApp->exportPath = Path("export.png");
    m_page->OnNotify(m_page->exportPreview, SGuiButton::kNotifyClicked, 0, 0, nullptr);
    ASSERT_GE(m_effectApp->asked.size(), 2u);
    EXPECT_EQ(m_effectApp->asked.end()[-2], "Export preview");
    EXPECT_EQ(m_effectApp->asked.back(), "PNG files|*.png");
    SImage exported;
    ASSERT_TRUE(bytes.LoadFile(m_effectApp->exportPath.c_str()));
    ASSERT_TRUE(exported.Load(&bytes, -1));
    EXPECT_EQ(exported.width, 800);
}

TEST_F(EffectPageTest, TheClockMovesTheRainWhileThePageIsCurrent) {
    ASSERT_TRUE(Open());
    Add("RAIN");
    Select(0);
    Edit(m_page->properties, "count", "20");
    ASSERT_TRUE(m_app->RunKey(VK_F1 + 7, kModifierShift));
    ASSERT_TRUE(m_page->animating);
    m_app->StepClock(m_app->clockTick + PApp::kClockPeriod);
    const std::vector<uint8_t> first = PixelsOf(m_page->previewImage);
    m_app->StepClock(m_app->clockTick + PApp::kMaxClockStep);
    EXPECT_NE(PixelsOf(m_page->previewImage), first);
    // Another page's clock leaves the preview alone.
    m_app->SelectPage(PPage::kRolePage);
    const std::vector<uint8_t> shown = PixelsOf(m_page->previewImage);
    m_app->StepClock(m_app->clockTick + PApp::kMaxClockStep);
    EXPECT_EQ(PixelsOf(m_page->previewImage), shown);
}

// A quick Shift+F8 while the preview animates: the display's four events are taken
// in one pass before the key is handled, Shift already up again.
TEST_F(EffectPageTest, AQuickShiftF8SwitchesRealTimeOffWhileThePreviewAnimates) {
    ASSERT_TRUE(Open());
    Add("RAIN");
    Select(0);
    m_page->itemList->SetFocus();
    PressKey(SDLK_F8, {SDLK_LSHIFT});
    ASSERT_TRUE(m_page->animating);
    const bool previewOff = m_app->previewOff;
    PushKey(SDLK_LSHIFT, true);
    PushKey(SDLK_F8, true);
    PushKey(SDLK_F8, false);
    PushKey(SDLK_LSHIFT, false);
    DispatchWaiting();
    EXPECT_FALSE(m_page->animating);
    EXPECT_FALSE(m_app->IsRealTimeOn());
    EXPECT_FALSE(static_cast<SGuiButton*>(Control(PApp::kRealTimeId))->checked);
    EXPECT_EQ(m_app->previewOff, previewOff);
}
