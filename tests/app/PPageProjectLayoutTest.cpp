#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "common/ImagePixels.h"
#include "common/LoopInput.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/project/LayoutGeometry.h"
#include "editors/project/PGuiLayout.h"
#include "editors/project/PPageProject.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiTab.h"
#include "gui/core/GUIWM.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"
#include "tests/app/AppTest.h"

namespace {

constexpr int kLayoutTab = 1;

// The program's Layout tab over a new project "Demo" whose image folder holds
// pictures for the bag, the inventory cells and the magnifier.
class ProjectLayoutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageProject();
        ASSERT_NE(page, nullptr);
        view = page->layoutView;
        ASSERT_NE(view, nullptr);
        items = dynamic_cast<SGuiList*>(Control(PPageProject::kLayoutItemId));
        sheet = dynamic_cast<SGuiList*>(Control(PPageProject::kLayoutPropertyId));
        ASSERT_NE(items, nullptr);
        ASSERT_NE(sheet, nullptr);
        m_app->SetModified(false);
    }

    // A plain picture of the colour (0x00BBGGRR) in the project's image folder.
    void WritePicture(const char* name, uint32_t color) {
        SImage picture;
        ASSERT_TRUE(picture.Create(32, 32, SImage::kKindAlpha));
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                SetPixel(picture, x, y, color | 0xFF000000);
        SMem png;
        ASSERT_TRUE(picture.SavePng(&png, nullptr, false));
        const SString folder = GetProjectImageFolder(m_app->GetProject());
        ASSERT_TRUE(png.SaveFile((folder + name).GetText()));
    }
    void Select(const char* name) {
        const ID row = items->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot, false, true);
        ASSERT_NE(row, SGuiList::kNone) << name;
        items->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
    }
    // The sheet's lines: "[title]" or "key=value".
    std::string Sheet() const {
        std::string text;
        const SArray<ID> all = sheet->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++) {
            const SGuiListItem* row = sheet->GetItem(all[i]);
            const SGuiListSub* value = sheet->GetValueCell(all[i]);
            if (sheet->IsTitleRow(row))
                text +=
                    "[" + std::string(sheet->GetSubText(all[i], SGuiList::kFirst).GetText()) + "]";
            else if (value)
                text += std::string(value->key.GetText()) + "=" + value->text.GetText() + " ";
        }
        return text;
    }
    int64_t Edit(const char* key, const char* text) {
        const SArray<ID> all = sheet->GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            if (SGuiListSub* cell = sheet->GetValueCell(all[i]); cell && cell->key.Equals(key)) {
                cell->text = text;
                return page->OnNotify(sheet, SGuiList::kNotifyValueChanged, WPARAM(cell), 0,
                                      nullptr);
            }
        ADD_FAILURE() << "no row " << key;
        return 0;
    }
    void Key(int virtualKey) { view->OnMessage(kCtrlKeyDown, WPARAM(virtualKey), 0, nullptr); }
    SJsonObj* Item(const char* key) { return view->GetLayoutJson()->GetObj(key); }

    PPageProject* page = nullptr;
    PGuiLayout* view = nullptr;
    SGuiList* items = nullptr;
    SGuiList* sheet = nullptr;
};

} // namespace

TEST_F(ProjectLayoutTest, TheSheetShowsTheGroupsOfTheSelectedItem) {
    EXPECT_EQ(Sheet(), "") << "nothing selected after binding";
    EXPECT_EQ(view->items.size(), 17u);
    Select("ITEMS");
    EXPECT_EQ(Sheet(), "[Placement]active=True x=0 y=880 width=1820 height=128 horz=Size "
                       "vert=Far [Interaction]bag=Enabled dynamic=Near grid=0 ");
    Select("AUTOSAVE");
    EXPECT_EQ(Sheet(), "[Placement]active=True x=0 y=0 width=128 height=128 horz=Near vert=Near ");
    Select("LEGEND");
    EXPECT_EQ(Sheet(), "[Placement]active=True x=160 y=16 width=1500 height=32 horz=Size "
                       "vert=Near [Text]align=Top ");
}

TEST_F(ProjectLayoutTest, SheetEditsReachTheDocumentAndTheView) {
    Select("PLAYERS");
    EXPECT_FALSE(view->FindItem("players")->active);
    EXPECT_EQ(Edit("horz", "Far"), 0);
    EXPECT_EQ(Item("players")->GetInt("horz"), 2);
    EXPECT_TRUE(m_app->IsModified());
    Edit("active", "1");
    EXPECT_TRUE(Item("players")->GetBool("active"));
    EXPECT_TRUE(view->FindItem("players")->active);
    Edit("width", "200");
    EXPECT_EQ(view->FindItem("players")->width, 200);
    // An item object gone from the document: the edit is refused.
    view->GetLayoutJson()->SetInt("players", 3);
    m_app->SetModified(false);
    EXPECT_EQ(Edit("x", "5"), -1);
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(ProjectLayoutTest, KeysMoveAndSizeTheSelectedItemOnly) {
    Key(VK_RIGHT);
    EXPECT_FALSE(m_app->IsModified()) << "no item selected";
    Select("BAG");
    Key(VK_SPACE);
    EXPECT_EQ(Item("bag")->GetInt("width"), 144);
    EXPECT_EQ(Item("bag")->GetInt("height"), 144);
    Key(VK_LEFT);
    Key(VK_UP);
    EXPECT_EQ(Item("bag")->GetInt("x"), 1687);
    EXPECT_EQ(Item("bag")->GetInt("y"), -1);
    EXPECT_NE(Sheet().find("x=1687 y=-1 width=144"), std::string::npos) << Sheet();
    EXPECT_TRUE(m_app->IsModified());
    // Of the bag and the shut-up button on one spot the bag (lower kind) is hit.
    EXPECT_EQ(view->HitItem(VEC2{1700, 10})->kind, kLayoutBag);
    EXPECT_EQ(view->HitItem(VEC2{1687, 10}), nullptr) << "edges are outside";
}

TEST_F(ProjectLayoutTest, TheViewDrawsHatchingPicturesAndTheSelectedFrame) {
    WritePicture("LAYOUT_BAG.png", 0x0000FF);
    WritePicture("LAYOUT_OBJECT.png", 0x00FF00);
    WritePicture("LAYOUT_MAGNIFY.png", 0xFF0000);
    view->LoadImages();
    Select("ITEMS");
    Edit("grid", "64");
    Edit("dynamic", "Size");
    page->tab->SelectTab(page->tab->tabs[size_t(kLayoutTab)]->id, /*byUser=*/true);
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "ProjectLayout");
    const REC2 area = view->cell->rect;
    const REC2 screen = view->GetLayoutRect();
    std::set<uint32_t> colours;
    for (int y = area.y; y < area.y + area.h; y++)
        for (int x = area.x; x < area.x + area.w; x++)
            colours.insert(PixelAt(*image, x, y) & 0xFFFFFF);
    for (uint32_t colour : {PGuiLayout::kHatchColor, PGuiLayout::kSelectedColor,
                            PGuiLayout::kLegendColor, 0x0000FFu, 0x00FF00u, 0xFF0000u})
        EXPECT_EQ(colours.count(colour), 1u) << std::hex << colour;
    // The bag's picture fills the bag's rectangle (the shut-up button under it has none).
    const REC2 bag = view->LayoutToView(REC2{1688, 0, 128, 128});
    int left = image->width, right = -1, top = image->height, bottom = -1;
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++)
            if ((PixelAt(*image, x, y) & 0xFFFFFF) == 0x0000FFu) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(right - left + 1, bag.w, 2);
    EXPECT_NEAR(bottom - top + 1, bag.h, 2);
    EXPECT_GT(screen.w, 0);
}

TEST_F(ProjectLayoutTest, BarsMillionsOfPixelsLongPaintOnlyWhatIsInView) {
    WritePicture("LAYOUT_OBJECT.png", 0x00FF00);
    WritePicture("LAYOUT_PLAYER.png", 0xFF0000);
    view->LoadImages();
    Select("ITEMS");
    Edit("width", "4000000");
    Edit("grid", "1");
    Select("PLAYERS");
    Edit("active", "1");
    Edit("x", "0");
    Edit("y", "-1000000");
    Edit("width", "2");
    Edit("height", "3000000");
    page->tab->SelectTab(page->tab->tabs[size_t(kLayoutTab)]->id, /*byUser=*/true);
    const auto start = std::chrono::steady_clock::now();
    m_app->Paint();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    const auto image = ReadAll(m_app->gpu);
    std::set<uint32_t> colours;
    const REC2 area = view->cell->rect;
    for (int y = area.y; y < area.y + area.h; y++)
        for (int x = area.x; x < area.x + area.w; x++)
            colours.insert(PixelAt(*image, x, y) & 0xFFFFFF);
    EXPECT_EQ(colours.count(0x00FF00u), 1u) << "the bar's cells";
}

TEST_F(ProjectLayoutTest, DraggingSelectsTheItemAndSnapsItToTheGrid) {
    page->tab->SelectTab(page->tab->tabs[size_t(kLayoutTab)]->id, /*byUser=*/true);
    m_app->Paint();
    const REC2 bag = view->LayoutToView(REC2{1688, 0, 128, 128});
    const VEC2 from{bag.x + bag.w / 2, bag.y + bag.h / 2};
    const VEC2 to{from.x - 7, from.y + 20};
    const auto screen = [&](VEC2 p) {
        return VEC2{m_app->contentOrigin.x + view->cell->rect.x + p.x,
                    m_app->contentOrigin.y + view->cell->rect.y + p.y};
    };
    const VEC2 grip = view->ViewToLayout(from), drop = view->ViewToLayout(to);
    const VEC2 a = screen(from), b = screen(to);
    HWND window = m_app->handle;
    LoopInput::Run(
        [&] {
            PushMotion(window, a.x, a.y);
            PushButton(window, SDL_BUTTON_LEFT, true, a.x, a.y);
        },
        {[window, b] { PushMotion(window, b.x, b.y); },
         [window, b] { PushButton(window, SDL_BUTTON_LEFT, false, b.x, b.y); }});
    EXPECT_EQ(items->GetRowIndex(items->currentRow, false), kLayoutBag) << "the bag is selected";
    EXPECT_EQ(Item("bag")->GetInt("x"), SnapLayoutValue(int64_t(drop.x) - grip.x + 1688));
    EXPECT_EQ(Item("bag")->GetInt("y"), SnapLayoutValue(int64_t(drop.y) - grip.y));
    EXPECT_EQ(Item("bag")->GetInt("x") % 8, 0);
    EXPECT_NE(Sheet().find("x=" + std::to_string(Item("bag")->GetInt("x"))), std::string::npos);
    EXPECT_TRUE(m_app->IsModified());
}
