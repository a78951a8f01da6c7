#include "app/PApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "assets/Thumbnails.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/Focus.h"
#include "shell/PPageAsset.h"
#include "tests/app/AppTest.h"

namespace {

std::pair<int, int> PictureSize(const SString& path) {
    SMem file;
    int w = 0, h = 0;
    if (file.LoadFile(path.GetText())) ProbeImageSize(&file, &w, &h);
    return {w, h};
}

} // namespace

// The application hands the model's object and still work to its pipeline.
TEST_F(AppTest, ANewProjectOpensWithItsHerosAtlasAndFrameCache) {
    ASSERT_TRUE(Build());
    ASSERT_TRUE(OpenNewProject());
    PProjectModel& project = m_app->GetProject();
    EXPECT_EQ(PictureSize(project.GetAssetPackFolder("O_HERO", false) + "0000.png"),
              std::make_pair(128, 128));
    EXPECT_EQ(PictureSize(project.GetProjectTempFolder() + "O_HERO-STOP-RIGHT-0.png"),
              std::make_pair(72, 60));
    SJsonObj* hero = project.FindAsset("O_HERO");
    hero->GetObj("object")->SetInt("packsize", 5);
    EXPECT_TRUE(m_app->PackTextures(hero, 100, /*quiet=*/true));
    EXPECT_TRUE(m_app->UpdateObject(hero, /*force=*/true, /*quiet=*/true));
    SJsonObj* home = project.FindAsset("S_HOME");
    home->GetArray("stills")->AddObj(-1)->SetInt("id", 1);
    m_app->PackStills(home, /*flag=*/true);
    EXPECT_EQ(home->GetObj("packset")->GetArray("frames")->GetCount(), 1);
    project.CloseProject();
}

// Alt+S, a name and Enter, as a person makes a scene: the scene stands in the saved
// project, opened on the scene page with its row chosen and its picture beside it,
// and its background is the blank picture of the game's size, the same bytes for
// every new scene as the encoder writes them.
TEST_F(AppTest, ANewSceneIsSavedAndShownOnItsPage) {
    constexpr uint8_t kBlank[] = {54, 58, 64};
    ASSERT_TRUE(Build());
    m_app->Show(true);
    ASSERT_TRUE(OpenNewProject());
    PProjectModel& project = m_app->GetProject();
    ASSERT_TRUE(m_app->OpenAsset("S_HOME", nullptr, nullptr, /*force=*/false));
    SImage blank;
    ASSERT_TRUE(blank.Create(project.GetGameWidth(), project.GetGameHeight(), SImage::kKindOpaque));
    for (int i = 0; i < blank.pixelCount; i++)
        std::copy(std::begin(kBlank), std::end(kBlank), blank.pixels.get() + size_t(i) * 4);
    SMem encoded;
    ASSERT_TRUE(blank.SavePng(&encoded, nullptr, /*grey=*/false));
    const std::string expected(reinterpret_cast<const char*>(encoded.GetBuffer()),
                               size_t(encoded.GetSize()));
    for (const char* name : {"S_CELLAR", "S_ATTIC"}) {
        SCOPED_TRACE(name);
        // The memory display hands the keys to the windows a page makes meanwhile.
        platform::SetFocus(m_app->handle);
        DispatchWaiting();
        PressKey(SDLK_s, {SDLK_LALT});
        PressKey(SDLK_a, {SDLK_LCTRL});
        PushText(name);
        DispatchWaiting();
        PressKey(SDLK_RETURN);
        DispatchWaiting();
        EXPECT_EQ(m_app->GetMainStackIndex(), PApp::kMainPages);
        EXPECT_EQ(m_app->currentPage, PPage::kScenePage);
        PPageAsset* page = m_app->GetAssetPage(kAssetScene);
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->openName.GetText(), name);
        ASSERT_EQ(page->GetSelectionCount(), 1);
        EXPECT_STREQ(page->GetSelectedNames().GetFirst().GetText(), name);
        ASSERT_NE(page->thumbnail, nullptr);
        EXPECT_NE(page->thumbnail->image, nullptr) << "the row's picture is shown";
        EXPECT_FALSE(project.IsModified());
        SJsonObj saved;
        ASSERT_TRUE(saved.Parse(ReadFile("Games/Demo/Demo.varnok").c_str(), nullptr));
        EXPECT_NE(saved.ToString(0).Find((std::string("\"uid\":\"") + name + "\"").c_str()), -1);
        EXPECT_EQ(ReadFile(std::string("Games/Demo/ASSET/SCENE/") + name + "/LAYER/BACK.png"),
                  expected);
        EXPECT_EQ(
            PictureSize(project.GetProjectTempFolder() + name + ".png"),
            std::make_pair(kSceneThumbnailWidth, kSceneThumbnailWidth * project.GetGameHeight() /
                                                     project.GetGameWidth()));
    }
    project.CloseProject();
}
