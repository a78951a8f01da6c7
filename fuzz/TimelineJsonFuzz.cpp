// A timeline object from the input's text after its first eight bytes: opened,
// saved, opened from the saved text and saved again (the two saves equal), then
// time shifted at times and by deltas the first bytes choose, every point of a
// grid over the view hit-tested and the camera framed at times across it; then
// presses across every row dragged by offsets the first bytes choose, points
// and transitions added under them and the points hit removed.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "core/formats/SJsonObj.h"
#include "project/PProjectModel.h"
#include "scene/PTimelineHost.h"
#include "scene/PTimelineModel.h"

namespace {

constexpr size_t kLargestInput = 4096;
constexpr size_t kShiftBytes = 8;
constexpr int kGridStep = 7;
constexpr int kViewWidth = 640;
constexpr int kFrameStep = 37;
constexpr int kShiftScale = 50;
constexpr int kWidthSpread = 1000;
constexpr int kPressStep = 23;
constexpr int kDragScale = 9;
// A press in each row, and on the channel area's top, middle and bottom.
constexpr int kPressRows[] = {10, 60, 126, 176, 226, 240, 262};

// Every shot id names an item at a place made of the id, so transitions frame
// between two; id 0 names none.
class FuzzHost : public PTimelineHost {
public:
    const PProjectModel* GetProject() override { return &project; }
    bool FindShotItem(int id, int& x, int& y, int& width) override {
        if (id == 0) return false;
        x = id;
        y = id == std::numeric_limits<int>::min() ? 0 : -id;
        width = id % kWidthSpread * 3;
        return true;
    }

    PProjectModel project;
};

FuzzHost& GetHost() {
    static FuzzHost* host = [] {
        SetUpCoreRecords();
        auto* made = new FuzzHost;
        made->project.LoadBuiltInLanguages();
        return made;
    }();
    return *host;
}

std::string SaveText(PTimelineModel& model, SJsonObj& object) {
    model.Save();
    return object.ToString(0).GetText();
}

void Probe(PTimelineModel& model) {
    model.viewWidth = kViewWidth;
    for (int y = -1; y <= PTimelineModel::kContentHeight; y += kGridStep)
        for (int x = -1; x <= kViewWidth; x += kGridStep)
            (void)model.HitTest(x, y);
    PTimelineModel::_FRAME frame;
    for (int time = 0; time <= PTimelineModel::kMaxTime; time += kFrameStep)
        (void)model.GetPreviewFrame(time, frame);
}

// Drags end where the bytes say, Ctrl and Alt taken from them too.
void Edit(PTimelineModel& model, const uint8_t* data) {
    model.viewWidth = kViewWidth;
    for (int y : kPressRows)
        for (int x = -1; x <= kViewWidth; x += kPressStep) {
            const PTimelineModel::_HIT hit = model.HitTest(x, y);
            if (hit.cut && hit.point < 0 && hit.edge == 0) model.AddCurvePoint(hit.cut, x, y);
            if (hit.kind == PTimelineModel::kHitCut && !hit.cut) model.AddTransitionAt(x);
            PTimelineModel::_DRAG drag = model.BeginDrag(hit, x);
            for (size_t i = 0; i < kShiftBytes; i++) {
                const int move = int(static_cast<int8_t>(data[i])) * kDragScale;
                model.StepDrag(drag, x + move, y + move / 2, (data[i] & 1) != 0,
                               (data[i] & 2) != 0);
            }
            const PTimelineModel::_HIT after = model.HitTest(x, y);
            if (after.cut && after.point >= 0) model.RemoveCurvePoint(after.cut, after.point);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kShiftBytes || size > kLargestInput) return 0;
    FuzzHost& host = GetHost();
    const std::string text(reinterpret_cast<const char*>(data) + kShiftBytes, size - kShiftBytes);
    SJsonObj object;
    if (!object.Parse(text.c_str(), nullptr)) return 0;
    PTimelineModel model(&host);
    model.Load(&object);
    const std::string first = SaveText(model, object);
    SJsonObj copy;
    FuzzCheck(copy.Parse(first.c_str(), nullptr), "the saved text reads back");
    model.Load(&copy);
    FuzzCheck(SaveText(model, copy) == first, "the second save equals the first");
    Probe(model);
    for (size_t i = 0; i + 1 < kShiftBytes; i += 2) {
        const int at = int(data[i]) * kShiftScale / 2;
        const int delta = int(static_cast<int8_t>(data[i + 1])) * kShiftScale;
        model.ShiftTime(at, delta);
        model.scrollTenths = data[i];
        Probe(model);
    }
    Edit(model, data);
    Probe(model);
    model.CloseTimeline();
    return 0;
}
