#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "platform/MessageLoop.h"
#include "shell/PBusy.h"
#include "tests/app/AppTest.h"

namespace {
constexpr const char* kSamples[] = {"Gadabout", "Fable"};
constexpr auto kSampleFixLimit = std::chrono::seconds(60);

// The files below a folder, relative to it, but those of the project's temporary
// folder (TEMP/: the previews, which every fix draws again).
std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), folder).string();
        if (relative.rfind("TEMP/", 0) != 0) files.insert(relative);
    }
    return files;
}
} // namespace

// A fresh copy of each sample, opened in the editor and fixed with Project > Fix project,
// is what was shipped, byte for byte, and the status line says so: a sample has nothing
// to fix.
TEST_F(AppTest, FixingAFreshSampleChangesNothing) {
    ASSERT_TRUE(Build());
    m_app->Show(true);
    PProjectModel& project = m_app->GetProject();
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        const std::string shipped = TestDataPath(std::string("../../samples/Demo/") + name);
        const std::string copy = "Games/" + std::string(name);
        MakeFolder("Games");
        std::filesystem::copy(shipped, Os(copy), std::filesystem::copy_options::recursive);
        ASSERT_TRUE(project.OpenProject(
            Path("Games\\" + std::string(name) + "\\" + name + ".varnok").c_str(), false));
        EXPECT_FALSE(project.IsModified()) << "opening changed the sample";
        m_app->SetStatusText("");
        // Yes to "Are you sure to fix the project?".
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
        m_app->RunCommand(PApp::kCommandFixProject, nullptr);
        ASSERT_TRUE(WaitForIdleBusy(kSampleFixLimit));
        EXPECT_STREQ(TextOf(PApp::kStatusId).GetText(), "0 asset fixed");
        project.CloseProject();
        const std::set<std::string> files = FilesBelow(shipped);
        EXPECT_EQ(FilesBelow(Os(copy)), files);
        for (const std::string& file : files)
            EXPECT_EQ(ReadData(Os(copy + "/" + file)), ReadData(shipped + "/" + file)) << file;
    }
}
