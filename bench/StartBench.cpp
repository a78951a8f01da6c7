#include "StartBench.h"

#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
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
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/scene/PPageScene.h"
#include "graph/RegisterGraphControls.h"
#include "gui/core/SAPPSTATE.h"
#include "platform/Focus.h"
#include "project/PProjectModel.h"
#include "script/PInterpreter.h"

namespace {

constexpr const char* kStartLabel = "start";
constexpr const char* kBareLabel = "bare";
constexpr const char* kSceneLabel = "scene";
constexpr double kStartTarget = 4.0;
constexpr double kRepaintTarget = 2.0;
constexpr int kMainLayout = 200;
// Repaints timed after an uncounted one, which makes what the page keeps.
constexpr int kRepaints = 9;
constexpr const char* kSample = "Fable";
constexpr const char* kSampleScene = "S_FOREST";
constexpr const char* kSampleBackground = "ASSET/SCENE/S_FOREST/LAYER/BACK.png";
constexpr const char* kBareText = "VarnokStudio";
constexpr const char* kBareFont = "Sans 12";

// The time since the process started, in milliseconds, to the clock's tick.
double ProcessAgeMilliseconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's closing bracket; the start time is the 22nd field.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    constexpr int kStartField = 22 - 3 + 1;
    for (int i = 0; i < kStartField; i++)
        fields >> field;
    if (field.empty()) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    constexpr double kMillisecondsPerSecond = 1e3;
    constexpr double kNanosecondsPerSecond = 1e9;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    const double seconds = double(now.tv_sec) + double(now.tv_nsec) / kNanosecondsPerSecond;
    return (seconds - std::stod(field) / ticks) * kMillisecondsPerSecond;
}

int Fail(const char* what) {
    std::fprintf(stderr, "start bench: %s\n", what);
    return 1;
}

// The sample copied into the scratch folder, as the run may write into it.
std::filesystem::path CopySample(const SCRATCH& scratch) {
    const std::filesystem::path copy = scratch.folder / kSample;
    std::filesystem::copy(std::filesystem::path(VARNOK_SAMPLES) / "Demo" / kSample, copy,
                          std::filesystem::copy_options::recursive);
    return copy;
}

// The application as the program makes it, with its settings in the scratch
// folder and the sample, if any, named on its command line.
class BenchApp {
public:
    BenchApp(const SCRATCH& scratch, bool sample)
        : m_home("HOME", (scratch.folder / "home").c_str()),
          m_config("XDG_CONFIG_HOME", (scratch.folder / "config").c_str()),
          m_data("XDG_DATA_HOME", (scratch.folder / "data").c_str()) {
        std::filesystem::create_directories(scratch.folder / "home");
        AppState->arguments.resize(1);
        if (sample) {
            samplePath = CopySample(scratch);
            AppState->arguments.push_back(
                (samplePath / (std::string(kSample) + ".varnok")).string());
        }
        RegisterGraphControls();
        m_interpreter = std::make_unique<PInterpreter>();
        Interpreter = m_interpreter.get();
        app = std::make_unique<PApp>();
        AppState->applicationWindow->mainWindow = app.get();
    }
    ~BenchApp() {
        if (app->GetProject().IsProjectOpen()) app->GetProject().CloseProject();
        DispatchWaiting();
        AppState->applicationWindow->mainWindow = nullptr;
        app.reset();
        Interpreter = nullptr;
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    // The main window built from the program's layout, shown, and what that
    // sets off taken as the program's loop takes it: its first paint among it.
    bool ShowMainWindow(PStartup* startup) {
        SMem text("BINARY", kMainLayout);
        SJsonObj layout;
        if (text.GetSize() == 0 || !layout.Read(&text, -1) ||
            !app->CreateFromJson(&layout, nullptr, reinterpret_cast<LPARAM>(startup), false))
            return false;
        app->Show(true);
        platform::SetFocus(app->handle);
        DispatchWaiting();
        return true;
    }

    std::unique_ptr<PApp> app;
    std::filesystem::path samplePath;

private:
    ScopedEnvironment m_home, m_config, m_data;
    std::unique_ptr<PInterpreter> m_interpreter;
};

// The child's window lives in memory and its sound goes nowhere.
std::vector<double> ReadChild(const std::string& arguments, const char* label) {
    const ScopedEnvironment video("SDL_VIDEODRIVER", "offscreen");
    const ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
    return ReadChildNumbers(arguments.c_str(), label);
}

// The start's processor time beside the bare window's of the same size.
std::pair<double, double> MeasureStartAgainstBare(bool sample) {
    const std::vector<double> start =
        ReadChild(std::string(StartPageOption) + (sample ? " sample" : ""), kStartLabel);
    if (start.size() != 4) return {-1, -1};
    const std::vector<double> bare =
        ReadChild(std::string(BareWindowOption) + " " + std::to_string(int(start[1])) + " " +
                      std::to_string(int(start[2])),
                  kBareLabel);
    if (bare.size() != 1) return {-1, -1};
    return {start[0], bare[0]};
}

std::pair<double, double> MeasureRepaint() {
    const std::vector<double> times = ReadChild(SceneRepaintOption, kSceneLabel);
    if (times.size() != 2) return {-1, -1};
    return {times[0], times[1]};
}

const bool kRows = [] {
    RegisterMeasuredRow("start page shown from the start, vs a bare window painted", kStartTarget,
                        "ms", [] { return MeasureStartAgainstBare(false); });
    RegisterMeasuredRow("sample's project page shown from the start, vs a bare window",
                        kStartTarget, "ms", [] { return MeasureStartAgainstBare(true); });
    RegisterMeasuredRow("scene page repaint, vs one cairo paint of its background", kRepaintTarget,
                        "ms", MeasureRepaint);
    return true;
}();

// One cairo paint of the picture stretched over a target of the view's size,
// with cairo's default filter.
double TimeBackgroundPaint(cairo_surface_t* background, VEC2 view) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, view.x, view.y);
    cairo_t* cairo = cairo_create(target);
    cairo_scale(cairo, double(view.x) / cairo_image_surface_get_width(background),
                double(view.y) / cairo_image_surface_get_height(background));
    cairo_set_source_surface(cairo, background, 0, 0);
    const double start = ProcessMilliseconds();
    cairo_paint(cairo);
    cairo_surface_flush(target);
    const double time = ProcessMilliseconds() - start;
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    return time;
}

} // namespace

int MeasureStart(bool sample) {
    SCRATCH scratch("start");
    BenchApp bench(scratch, sample);
    // As the program starts: the splash, then the main window.
    PStartup startup;
    startup.Start();
    if (!bench.ShowMainWindow(&startup)) return Fail("the main window cannot be built");
    const double time = ProcessMilliseconds();
    const double age = ProcessAgeMilliseconds();
    PApp& app = *bench.app;
    if (app.GetProject().IsProjectOpen() != sample ||
        (sample && app.currentPage != PPage::kProjectPage))
        return Fail(sample ? "the sample's project page is not shown" : "a project is open");
    const VEC2 size = app.GetClientSize();
    std::printf("%s %.3f %d %d %.0f\n", kStartLabel, time, size.x, size.y, age);
    std::fflush(stdout);
    return 0;
}

int PaintBareWindow(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL does not start");
    SDL_Window* window = SDL_CreateWindow(kBareText, SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) return Fail("no window to paint");
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w, surface->h,
        surface->pitch);
    cairo_t* cairo = cairo_create(target);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoFontDescription* font = pango_font_description_from_string(kBareFont);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, kBareText, -1);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    pango_cairo_show_layout(cairo, layout);
    cairo_surface_flush(target);
    SDL_UpdateWindowSurface(window);
    const double time = ProcessMilliseconds();
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("%s %.3f\n", kBareLabel, time);
    std::fflush(stdout);
    return 0;
}

int MeasureSceneRepaint() {
    SCRATCH scratch("repaint");
    BenchApp bench(scratch, /*sample=*/true);
    if (!bench.ShowMainWindow(nullptr)) return Fail("the main window cannot be built");
    PApp& app = *bench.app;
    app.OpenAsset(kSampleScene);
    DispatchWaiting();
    PPageScene* page = app.GetPageScene();
    if (!page || app.currentPage != PPage::kScenePage) return Fail("the scene page is not shown");
    std::vector<double> repaints;
    for (int i = 0; i <= kRepaints; i++) {
        const double start = ProcessMilliseconds();
        app.Redraw(/*force=*/true);
        if (i > 0) repaints.push_back(ProcessMilliseconds() - start);
    }
    cairo_surface_t* background =
        cairo_image_surface_create_from_png((bench.samplePath / kSampleBackground).c_str());
    if (cairo_surface_status(background) != CAIRO_STATUS_SUCCESS)
        return Fail("the sample's background does not load");
    const VEC2 view = page->GetViewSize();
    std::vector<double> paints;
    for (int i = 0; i <= kRepaints; i++) {
        const double time = TimeBackgroundPaint(background, view);
        if (i > 0) paints.push_back(time);
    }
    cairo_surface_destroy(background);
    std::printf("%s %.3f %.3f\n", kSceneLabel, Median(repaints), Median(paints));
    std::fflush(stdout);
    return 0;
}
