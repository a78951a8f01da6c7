#pragma once
#include <string>

// Shots 0-10 and 10-20 (ids 1, 2) joined by a transition over tenths 6 to 16
// whose X curve has points at 0, 0.5 and 1; shots 30-40 (id 3) and 60-80 (id 4)
// alone: the timeline the drag tests of the model and of the view drag.
inline constexpr const char* kDragShots =
    R"([{"id": 1, "time": 0, "duration": 10, "cut": {"exist": true, "durationA": 4, "durationB": 6,
         "splines": [{"pts": [{"x": 0.0, "y": 0.0}, {"x": 0.5, "y": 0.5}, {"x": 1.0, "y": 1.0}]},
                     {"pts": [{"x": 0.0, "y": 0.0}, {"x": 1.0, "y": 1.0}]},
                     {"pts": [{"x": 0.0, "y": 0.0}, {"x": 1.0, "y": 1.0}]},
                     {"pts": [{"x": 0.0, "y": 1.0}, {"x": 1.0, "y": 1.0}]}]}},
        {"id": 2, "time": 10, "duration": 10},
        {"id": 3, "time": 30, "duration": 10},
        {"id": 4, "time": 60, "duration": 20}])";

// The timeline of those shots with the titles given (an array), after the
// fields given (each followed by a comma).
inline std::string MakeDragTimeline(const char* titles, const char* fields = "") {
    return std::string("{") + fields + R"("shots": )" + kDragShots + R"(, "titles": )" + titles +
           "}";
}
