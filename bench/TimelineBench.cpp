#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RatioReporter.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiTimeline.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"

// The timeline view painting one screen of a timeline of 600 shots over its ten
// minutes, each led into the next by a transition, against the same view
// holding 20 such shots around the same screen: the screens look alike, so the
// shots off the screen must cost next to nothing.
namespace {

constexpr int kWidth = 1200, kHeight = 280;
constexpr int kManyShots = 600, kFewShots = 20;
constexpr int kShotLength = 10;
constexpr int kTransitionHalf = 3;
constexpr int kShownAt = 3000;
constexpr int kFewShotsFrom = kShownAt - 4 * kShotLength;

// Shots end to end from a time, each with a transition into the next whose X
// curve has three points.
std::string Timeline(int shots, int from) {
    const int length = kShotLength;
    const int half = kTransitionHalf;
    std::string text = R"({"id": 1, "name": "BENCH", "shots": [)";
    for (int i = 0; i < shots; i++) {
        if (i) text += ",";
        text += R"({"id": )" + std::to_string(i + 1) + R"(, "time": )" +
                std::to_string(from + i * length) + R"(, "duration": )" + std::to_string(length);
        if (i + 1 < shots)
            text += R"(, "cut": {"exist": true, "durationA": )" + std::to_string(half) +
                    R"(, "durationB": )" + std::to_string(half) +
                    R"(, "splines": [{"pts": [{"x": 0.0, "y": 0.0}, {"x": 0.4, "y": 0.7},)"
                    R"( {"x": 1.0, "y": 1.0}]}, {"pts": []}, {"pts": []}, {"pts": []}]})";
        text += "}";
    }
    return text + "]}";
}

struct TIMELINE_VIEW {
    TIMELINE_VIEW(int shots, int from) {
        auto made = std::make_unique<PGuiTimeline>();
        view = made.get();
        cell.SetControl(std::move(made));
        view->Create(0);
        cell.laidOutSize = {kWidth, kHeight};
        gpu.InitOffscreen(kWidth, kHeight);
        ok = object.Parse(Timeline(shots, from).c_str(), nullptr) && view->Load(&object);
        view->OnMessage(kCtrlLaidOut, 0, 0, nullptr);
        view->scrollTenths = kShownAt;
        view->SetTime(kShownAt + 10);
    }
    ~TIMELINE_VIEW() { view->Clear(); }
    void Paint() {
        if (!gpu.BeginDraw()) return;
        view->Draw(&gpu, view->GetViewRect());
        gpu.EndDraw();
    }

    SJsonObj object;
    SGuiCell cell{nullptr, nullptr, nullptr};
    PGuiTimeline* view = nullptr;
    SGpu gpu;
    bool ok = false;
};

void Paint(benchmark::State& state, int shots, int from) {
    TIMELINE_VIEW timeline(shots, from);
    if (!timeline.ok) state.SkipWithError("the timeline did not open");
    for (auto _ : state)
        timeline.Paint();
    SetBatch(state, 1);
}

void OursManyShots(benchmark::State& state) {
    Paint(state, kManyShots, 0);
}

void FewShots(benchmark::State& state) {
    Paint(state, kFewShots, kFewShotsFrom);
}

const bool kTimelineRows = [] {
    RegisterPair("timeline painted, 600 shots with transitions over ten minutes, one screen shown",
                 1.5, OursManyShots, FewShots, Cores::kOne);
    return true;
}();

} // namespace
