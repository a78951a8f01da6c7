#include "app/PApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "library/LIBRARY.h"
#include "library/LIBRARY_INDEX.h"
#include "project/ProjectPaths.h"
#include "tests/app/AppTest.h"

namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(10);
constexpr int kWaitSteps = 1000;

std::string ReadBytes(const SString& path) {
    SMem mem;
    if (!mem.LoadFile(path.GetText())) return {};
    return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
}

void WriteBytes(const SString& path, const std::string& bytes) {
    SMem mem;
    mem.WriteData(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(mem.SaveFile(path.GetText()));
}

// The asset's JSON without the members that name it, and without empty members,
// which a package leaves out and a reader takes as empty.
std::string JsonWithoutNames(const SJsonObj* asset) {
    SJsonObj copy(*asset);
    for (const char* key : {"uid", "sid"})
        if (SJsonItem* member = copy.Get(key)) copy.Remove(member);
    return copy.ToString(SJsonItem::SkipEmpty | SJsonItem::DeepEmpty).GetText();
}

} // namespace

// A scene and an object exported into the library folder come back as new assets
// through the application's index and its library items.
class PAppLibraryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build(/*headless=*/true));
        ASSERT_TRUE(OpenNewProject());
        PProjectModel& project = m_app->GetProject();
        ASSERT_TRUE(project.CreateAsset("S_GARDEN", true, nullptr, nullptr));
        ASSERT_TRUE(project.CreateAsset("O_LAMP", true, nullptr, nullptr));
        project.FindAsset("S_GARDEN")->GetArray("stills")->AddObj(-1)->SetString("name", "A");
        ASSERT_TRUE(
            SDisk().CreateFolder((project.GetAssetFolder("S_GARDEN") + "LAYER\\").GetText()));
        WriteBytes(project.GetAssetFolder("S_GARDEN") + "LAYER\\BACK.png", "back");
        ASSERT_TRUE(SDisk().CreateFolder((project.GetAssetFolder("O_LAMP") + "ICON\\").GetText()));
        WriteBytes(project.GetAssetFolder("O_LAMP") + "ICON\\0.png", "icon");
    }

    // Exports the items into the library folder and loads its index.
    const LIBRARY_INDEX& ExportAndLoad() {
        SStringArray names;
        names.Add("S_GARDEN");
        names.Add("O_LAMP");
        EXPECT_TRUE(m_app->ExportLibraryZip(GetLibraryFolder().GetText(), names, false));
        m_app->LoadLibraries();
        m_app->TakeLibraries();
        EXPECT_NE(m_app->GetLibraries(), nullptr);
        return *m_app->GetLibraries();
    }
};

TEST_F(PAppLibraryTest, ExportedItemsComeBackAsTheSameAssets) {
    const LIBRARY_INDEX& index = ExportAndLoad();
    ASSERT_EQ(index.libraryScenes.size(), 1u);
    ASSERT_EQ(index.libraryObjects.size(), 1u);
    PProjectModel& project = m_app->GetProject();
    ASSERT_TRUE(project.CreateAsset("S_COPY", true, index.libraryScenes[0].get(), nullptr));
    ASSERT_TRUE(project.CreateAsset("O_COPY", true, index.libraryObjects[0].get(), nullptr));
    EXPECT_EQ(JsonWithoutNames(project.FindAsset("S_COPY")),
              JsonWithoutNames(project.FindAsset("S_GARDEN")));
    EXPECT_EQ(JsonWithoutNames(project.FindAsset("O_COPY")),
              JsonWithoutNames(project.FindAsset("O_LAMP")));
    EXPECT_EQ(ReadBytes(project.GetAssetFolder("S_COPY") + "LAYER\\BACK.png"), "back");
    EXPECT_EQ(ReadBytes(project.GetAssetFolder("O_COPY") + "ICON\\0.png"), "icon");
    EXPECT_EQ(ReadBytes(project.GetAssetFolder("O_COPY") + "ANIM\\STOP\\RIGHT_000.png"),
              ReadBytes(project.GetAssetFolder("O_LAMP") + "ANIM\\STOP\\RIGHT_000.png"));
}

TEST_F(PAppLibraryTest, ADamagedPackageIsTakenBack) {
    const LIBRARY_INDEX& index = ExportAndLoad();
    ASSERT_EQ(index.libraryScenes.size(), 1u);
    const LIBRARY& scene = *index.libraryScenes[0];
    std::string bytes = ReadBytes(scene.path);
    bytes.back() ^= 1;
    WriteBytes(scene.path, bytes);
    PProjectModel& project = m_app->GetProject();
    EXPECT_FALSE(project.CreateAsset("S_COPY", true, &scene, nullptr));
    EXPECT_EQ(project.FindAsset("S_COPY"), nullptr);
}

TEST_F(PAppLibraryTest, ALoadReplacesTheIndexAndAnOlderLoadIsDropped) {
    const LIBRARY_INDEX* first = &ExportAndLoad();
    EXPECT_FALSE(m_app->AreLibrariesStale());
    m_app->LoadLibraries();
    m_app->TakeLibraries();
    const LIBRARY_INDEX* second = m_app->GetLibraries();
    EXPECT_NE(second, first);
    // A load handed over before the one in use is not swapped in.
    m_app->TakeLibraries();
    EXPECT_EQ(m_app->GetLibraries(), second);
}

// The start-up loader fills the index while the window comes up.
TEST_F(AppTest, TheStartupLoaderIndexesTheLibraryFolder) {
    ASSERT_TRUE(Build());
    for (int i = 0; i < kWaitSteps && !m_app->GetLibraries(); i++) {
        DispatchWaiting();
        std::this_thread::sleep_for(kWaitStep);
    }
    ASSERT_NE(m_app->GetLibraries(), nullptr);
    EXPECT_TRUE(m_app->GetLibraries()->libraryScenes.empty());
}
