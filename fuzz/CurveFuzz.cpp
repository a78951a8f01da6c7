// Reads a curve from the JSON text of its points, as a damaged project holds
// them, and makes every form of it the build writes: the tables and the
// binary form. A table entry is a number whatever the points, and the binary
// form's one-byte count holds the points it writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "graphics/SCurve.h"

namespace {

// The table sizes of the effect compiler: luminance and saturation, hue.
constexpr int kTableSizes[] = {256, 360};
constexpr size_t kMaxInput = 64 * 1024;
constexpr int kMaxSegments = 255;
constexpr int kFixedBytes = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    SJsonArray points;
    if (!points.Parse(text.c_str(), nullptr)) return 0;
    SCurve curve;
    if (!curve.LoadJson(&points)) return 0;
    for (float x : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f})
        (void)curve.Evaluate(x);
    for (int count : kTableSizes) {
        std::vector<int> table(static_cast<size_t>(count));
        FuzzCheck(curve.BuildTable(table.data(), count), "a table of two points or more");
        SMem bytes;
        FuzzCheck(curve.WriteTable(&bytes, count), "a table is written");
    }
    SMem binary;
    bool written = curve.Write(&binary);
    int segments = curve.points.GetCount() - 1;
    FuzzCheck(written == (segments <= kMaxSegments), "the count's byte holds the segments written");
    if (written) {
        int pairs = segments == 1 ? 2 : 3 * segments + 1;
        FuzzCheck(binary.GetSize() == 1 + pairs * 2 * kFixedBytes, "the binary form's size");
        FuzzCheck(binary.GetBuffer()[0] == segments, "the binary form's count");
    }
    return 0;
}
