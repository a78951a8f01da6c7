#include "NewSceneBench.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchClock.h"
#include "BenchScratch.h"
#include "RatioReporter.h"
#include "app/PApp.h"
#include "app/PStartup.h"
#include "common/PushEvents.h"
#include "common/ScopedEnvironment.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/scene/PPageScene.h"
#include "graph/RegisterGraphControls.h"
#include "graphics/SImage.h"
#include "gui/core/SAPPSTATE.h"
#include "platform/FileSystem.h"
#include "platform/Focus.h"
#include "project/PProjectModel.h"
#include "script/PInterpreter.h"

namespace {

constexpr const char* kLabel = "newscene";
constexpr double kTarget = 3.0;
constexpr int kSmallProject = 20;
constexpr int kLargeProject = 200;
// New scenes timed in one process, each with the save after it; the medians are told.
constexpr int kSamples = 9;
constexpr int kMainLayout = 200;
// The scene every sample starts from, open on its page, as the default project has it.
constexpr const char* kHomeScene = "S_HOME";
constexpr const char* kPlacePrefix = "S_PLACE";
constexpr const char* kNewPrefix = "S_NEW";
// The placed objects of the home scene, copied this often into every generated scene.
constexpr int kPlacedCopies = 4;
constexpr int kPlacedStep = 120;

std::string Numbered(const char* prefix, int number) {
    char name[32];
    std::snprintf(name, sizeof(name), "%s%03d", prefix, number);
    return name;
}

// The scenes after the home scene, each with the home scene's picture and its
// placed objects several times over. A one-pixel source picture makes each,
// and the home's picture replaces it.
bool AddPlaces(PProjectModel& project, const SCRATCH& scratch, int scenes) {
    SImage pixel;
    SMem png;
    const std::filesystem::path source = scratch.folder / "pixel.png";
    if (!pixel.Create(1, 1, SImage::kKindOpaque) || !pixel.SavePng(&png, nullptr, false) ||
        !png.SaveFile(platform::ToInternalPath(source.c_str()).c_str()))
        return false;
    SJsonObj* home = project.FindAsset(kHomeScene);
    if (!home) return false;
    const SString homePicture = project.GetAssetFolder(kHomeScene) + "LAYER\\BACK.png";
    const std::string sourcePath = platform::ToInternalPath(source.c_str());
    for (int n = 1; n < scenes; n++) {
        const std::string name = Numbered(kPlacePrefix, n);
        if (!project.CreateAsset(name.c_str(), /*quiet=*/true, nullptr, sourcePath.c_str()))
            return false;
        SJsonObj* scene = project.FindAsset(name.c_str());
        scene->GetObj("scene")->CopyFrom(*home->GetObj("scene"));
        SJsonArray* placed = scene->GetArray("objects");
        SJsonArray* homePlaced = home->GetArray("objects");
        for (int copy = 0; copy < kPlacedCopies; copy++)
            for (int i = 0; i < homePlaced->GetCount(); i++) {
                SJsonObj* object = placed->AddObj(-1);
                object->CopyFrom(*homePlaced->GetObjAt(i));
                object->SetInt("id", placed->GetCount());
                object->SetInt("x", object->GetInt("x") + copy * kPlacedStep);
            }
        scene->GetObj("scene")->SetInt("nextID", placed->GetCount() + 1);
        const SString picture = project.GetAssetFolder(name.c_str()) + "LAYER\\BACK.png";
        SMem bytes;
        if (!bytes.LoadFile(homePicture.GetText()) || !bytes.SaveFile(picture.GetText()))
            return false;
    }
    return project.SaveProject();
}

// Alt+S, the name typed over what the library sheet's name field holds and
// Enter, each taken by the window's loop, and what they set off.
[[gnu::noinline]] void MakeNewScene(const std::string& name) {
    PressKey(SDLK_s, {SDLK_LALT});
    PressKey(SDLK_a, {SDLK_LCTRL});
    PushText(name.c_str());
    DispatchWaiting();
    PressKey(SDLK_RETURN);
    DispatchWaiting();
}

// Out of line, as MakeNewScene, so that a profile can be limited to it.
[[gnu::noinline]] void SaveByKeys() {
    PressKey(SDLK_s, {SDLK_LCTRL});
}

bool IsShown(PApp& app, const std::string& name) {
    const PPageScene* page = app.GetPageScene();
    return app.GetProject().FindAsset(name.c_str()) && page &&
           app.currentPage == PPage::kScenePage && page->openName.Equals(name.c_str());
}

// The keys to the main window, and what that sets off taken before the next timing.
void GiveKeys(PApp& app) {
    platform::SetFocus(app.handle);
    DispatchWaiting();
}

// Back to where the sample started: the new scene gone, the home scene open, saved,
// and the keys the main window's again (the memory display hands them to the
// windows the page makes meanwhile).
bool TakeBack(PApp& app, const std::string& name) {
    PProjectModel& project = app.GetProject();
    if (!project.DeleteAsset(name.c_str())) return false;
    app.OpenAsset(kHomeScene);
    const bool saved = project.SaveProject();
    GiveKeys(app);
    return saved;
}

int Fail(const char* what) {
    std::fprintf(stderr, "new scene bench: %s\n", what);
    return 1;
}

int Measure(PApp& app, const SCRATCH& scratch, int scenes, int samples) {
    SMem text("BINARY", kMainLayout);
    SJsonObj layout;
    // As the program starts, without its splash: the library loads meanwhile.
    PStartup startup;
    if (text.GetSize() == 0 || !layout.Read(&text, -1) ||
        !app.CreateFromJson(&layout, nullptr, reinterpret_cast<LPARAM>(&startup), false))
        return Fail("the main window cannot be built");
    app.Show(true);
    PProjectModel& project = app.GetProject();
    const SString games = platform::ToInternalPath(scratch.folder.c_str()).c_str();
    const SString path = project.NewProject((games + "\\").GetText(), "Bench");
    if (path.IsEmpty() || !project.OpenProject(path.GetText(), false))
        return Fail("the project cannot be made");
    if (!AddPlaces(project, scratch, scenes)) return Fail("the scenes cannot be made");
    app.OpenAsset(kHomeScene);
    GiveKeys(app);
    // One uncounted: the first fills the library index and the pages' caches.
    MakeNewScene(Numbered(kNewPrefix, 0));
    if (!IsShown(app, Numbered(kNewPrefix, 0))) return Fail("the new scene is not shown");
    if (!TakeBack(app, Numbered(kNewPrefix, 0))) return Fail("the new scene cannot be deleted");
    std::vector<double> made, saved;
    for (int sample = 1; sample <= samples; sample++) {
        const std::string name = Numbered(kNewPrefix, sample);
        double start = ProcessMilliseconds();
        MakeNewScene(name);
        made.push_back(ProcessMilliseconds() - start);
        if (!IsShown(app, name) || project.IsModified())
            return Fail("the new scene is not shown and saved");
        // The file goes first, so that the save is seen to have been made.
        GiveKeys(app);
        const std::filesystem::path file =
            platform::ToOsPath(project.GetProjectFilePath().GetFullPath().GetText());
        std::filesystem::remove(file);
        start = ProcessMilliseconds();
        SaveByKeys();
        saved.push_back(ProcessMilliseconds() - start);
        if (!std::filesystem::exists(file)) return Fail("Ctrl+S did not save the project");
        if (!TakeBack(app, name)) return Fail("the new scene cannot be deleted");
    }
    std::printf("%s %.3f %.3f\n", kLabel, Median(made), Median(saved));
    std::fflush(stdout);
    return 0;
}

std::pair<double, double> MeasureAt(int scenes) {
    // The child's window lives in memory and its sound goes nowhere.
    const ScopedEnvironment video("SDL_VIDEODRIVER", "offscreen");
    const ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
    const std::string arguments = std::string(NewSceneOption) + " " + std::to_string(scenes);
    const std::vector<double> times = ReadChildNumbers(arguments.c_str(), kLabel);
    if (times.size() != 2) return {-1, -1};
    return {times[0], times[1]};
}

const bool kRows = [] {
    RegisterMeasuredRow("new scene, project of 20 scenes, vs the save it makes", kTarget, "ms",
                        [] { return MeasureAt(kSmallProject); });
    RegisterMeasuredRow("new scene, project of 200 scenes, vs the save it makes", kTarget, "ms",
                        [] { return MeasureAt(kLargeProject); });
    return true;
}();

} // namespace

int MeasureNewScene(int scenes, int samples) {
    SCRATCH scratch("newscene");
    // The application's settings, recent projects and trash stay in the scratch folder.
    const std::string home = (scratch.folder / "home").string();
    std::filesystem::create_directories(home);
    const ScopedEnvironment homeFolder("HOME", home.c_str());
    const ScopedEnvironment config("XDG_CONFIG_HOME", (scratch.folder / "config").c_str());
    const ScopedEnvironment data("XDG_DATA_HOME", (scratch.folder / "data").c_str());
    // The option is no project for the application to open.
    AppState->arguments.resize(1);
    RegisterGraphControls();
    auto interpreter = std::make_unique<PInterpreter>();
    Interpreter = interpreter.get();
    int code = 0;
    {
        PApp app;
        code = Measure(app, scratch, scenes, samples > 0 ? samples : kSamples);
        if (app.GetProject().IsProjectOpen()) app.GetProject().CloseProject();
        DispatchWaiting();
    }
    Interpreter = nullptr;
    return code;
}
