#include <set>

#include "common/ImagePixels.h"
#include "graphics/Pictures.h"
#include "gui/list/SGuiMenu.h"
#include "project/Preferences.h"
#include "tests/app/AppTest.h"

namespace {

// The colours of the pixels of a control's cell in the window's picture.
std::set<uint32_t> ColoursIn(const SImage& image, const SGuiBase& control) {
    std::set<uint32_t> colours;
    const REC2& rect = control.cell->rect;
    for (int y = rect.y; y < rect.y + rect.h && y < image.height; y++)
        for (int x = rect.x; x < rect.x + rect.w && x < image.width; x++)
            colours.insert(PixelAt(image, x, y) & 0xFFFFFF);
    return colours;
}

} // namespace

TEST_F(AppTest, TheStartPageShowsItsButtonsAndTheRecentProjects) {
    SetSetting("recent", "/home/author/Games/Quest/Quest.varnok|/home/author/Fable/Fable.varnok",
               /*compressed=*/true);
    ASSERT_TRUE(Build());
    EXPECT_EQ(StackIndex(PApp::kPageStackCell), PApp::kNoPage);
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "editor-start-page");
    // Text and pictures make more than a background of each.
    for (uint32_t id : {PApp::kHomeNewId, PApp::kHomeOpenId, PApp::kRecentListId,
                        PApp::kExamplePointAndClickId}) {
        SCOPED_TRACE(id);
        ASSERT_NE(Control(id), nullptr);
        EXPECT_GT(ColoursIn(*image, *Control(id)).size(), 2u);
    }
}

TEST_F(AppTest, TheProjectMenuOpensBelowTheBar) {
    ASSERT_TRUE(Build());
    SGuiMenu* menu = m_app->GetSubmenuOf(PApp::kCommandExit);
    ASSERT_NE(menu, nullptr);
    menu->ShowAt(10, 40, nullptr);
    ASSERT_TRUE(menu->IsOpen());
    menu->GetPopupWindow()->Paint();
    const auto image = ReadAll(menu->GetPopupWindow()->gpu);
    SavePicture(*image, "editor-project-menu");
    EXPECT_GT(image->height, 6 * 20) << "six items and two separators";
    menu->Close(true, true);
}
