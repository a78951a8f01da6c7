#include "app/PApp.h"

#include <gtest/gtest.h>

#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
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
