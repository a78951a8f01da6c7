#include <set>
#include <vector>

#include "common/ImagePixels.h"
#include "graphics/Pictures.h"
#include "gui/list/SGuiListHit.h"
#include "gui/list/SGuiListItem.h"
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

// A recent project's path too long for its row loses its start, as the caption's
// does: two paths that differ only in the file name show different rows.
TEST_F(AppTest, ALongRecentPathShowsItsFileName) {
    constexpr int kFolders = 40;
    SString folders;
    for (int i = 0; i < kFolders; i++)
        folders += "\\Adventures";
    ASSERT_TRUE(Build());
    auto* list = dynamic_cast<SGuiList*>(Control(PApp::kRecentListId));
    ASSERT_NE(list, nullptr);
    // The pixels of the first row, painted with the path ending in the file.
    const auto firstRow = [&](const char* file) {
        m_app->AddRecentProject((folders + "\\" + file).GetText());
        m_app->Paint();
        const auto image = ReadAll(m_app->gpu);
        SavePicture(*image, "editor-start-page-long-path");
        std::vector<uint32_t> pixels;
        const SGuiListItem* first = list->root->children.front().get();
        for (const auto& hit : list->hitParts) {
            if (hit->row != first) continue;
            const REC2& area = hit->rowArea;
            const int left = m_app->contentOrigin.x + list->cell->rect.x + area.x;
            const int top = m_app->contentOrigin.y + list->cell->rect.y + area.y;
            for (int y = top; y < top + area.h; y++)
                for (int x = left; x < left + area.w; x++)
                    pixels.push_back(PixelAt(*image, x, y));
        }
        return pixels;
    };
    const std::vector<uint32_t> quest = firstRow("Quest.varnok");
    ASSERT_FALSE(quest.empty()) << "the row was painted";
    EXPECT_NE(quest, firstRow("Fable.varnok")) << "the file name is cut off";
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
