/*
 * Fits a smooth curve through control points and samples it into tables, a binary stream or JSON.
 * Compute derives one pair of inner controls for each segment; GetSegmentPoint mixes them with the
 * segment's two ends, and Evaluate searches a segment for the place where the curve reaches a
 * given x. With three points or more, Evaluate and BuildTable read the controls as they stand, so
 * Compute has to run after the points change; WriteTable, Write and LoadJson run it themselves.
 */
#include "graphics/SCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SStream.h"

namespace {

constexpr float kFlatWidth = 1e-7f;
// A distance in x: divided by the segment's width it gives the step of t, so a width of 0.5 moves
// t by 0.002.
constexpr float kSearchStep = 0.001f;
constexpr int kByteTableLimit = 256;
// 2^32 - 1 takes 1.0 to the largest 32-bit value; the product needs a double, as a float keeps
// just 24 bits.
constexpr double kFixedOne = 4294967295.0;
// The binary form counts its segments in one byte.
constexpr int kMaxSegments = 255;
// The largest float below 2^31: every float within it converts to an int.
constexpr float kIntLimit = 2147483520.0f;

// NaN, from points at infinity, becomes 0.
float Clamp01(float v) {
    return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
}

VEC2F Clamp01(VEC2F v) {
    return {Clamp01(v.x), Clamp01(v.y)};
}

// The nearest int, halves upwards; values past the int range stop at its
// ends (a curve not yet computed may stand far outside 0..1), NaN gives 0.
int RoundToInt(float v) {
    if (std::isnan(v)) return 0;
    float whole = std::floor(std::clamp(v, -kIntLimit, kIntLimit));
    // -2.5 floors to -3 and the half lifts it to -2; 2.5 gives 3.
    if (v - whole >= 0.5f && whole < kIntLimit) whole += 1;
    return int(whole);
}

// A fraction of 0..1 as an unsigned 32-bit fixed-point value.
uint32_t ToFixed(float v) {
    return uint32_t(std::trunc(double(Clamp01(v)) * kFixedOne));
}

bool WriteFixed(SStream* stream, VEC2F v) {
    return stream->WriteU32(ToFixed(v.x)) == 4 && stream->WriteU32(ToFixed(v.y)) == 4;
}

} // namespace

bool SCurve::Compute() {
    int m = points.GetCount();
    firstControls.SetSize(std::max(m - 1, 0), false);
    secondControls.SetSize(std::max(m - 1, 0), false);
    if (m < 2) return false;
    if (m == 2)
        ComputeTwoPoints();
    else
        ComputeSpline();
    return true;
}

void SCurve::ComputeTwoPoints() {
    const VEC2F& k0 = points[0];
    const VEC2F& k1 = points[1];
    VEC2F first{0.6666667f * k0.x + 0.33333334f * k1.x, 0.33333334f * k1.y + 0.6666667f * k0.y};
    firstControls[0] = first;
    // Mirrors the start in the first control, which puts the controls at one and two thirds of the
    // line: from 0 to 0.9 they are 0.3 and 0.6.
    secondControls[0] = {2 * first.x - k0.x, 2 * first.y - k0.y};
}

// The first controls solve a tridiagonal system per coordinate (forward
// elimination, back substitution); the second ones follow from them.
void SCurve::ComputeSpline() {
    int n = points.GetCount() - 1;
    size_t size = static_cast<size_t>(n);
    std::vector<float> sub(size, 1.0f), diagonal(size, 4.0f), super(size, 1.0f);
    diagonal[0] = 2;
    sub[size - 1] = 2;
    diagonal[size - 1] = 7;
    for (int axis = 0; axis < 2; axis++) {
        auto at = [&](int i) { return axis == 0 ? points[i].x : points[i].y; };
        std::vector<float> d = diagonal, right(size), x(size);
        // Worked through for y values 0, 1, 0: the right side is 2 and 8, elimination turns the
        // last row into 6 x = 6, and the first controls come out as 0.5 and 1, the second ones as
        // 1 and 0.5.
        right[0] = at(0) + 2 * at(1);
        for (int i = 1; i < n - 1; i++)
            right[size_t(i)] = 4 * at(i) + 2 * at(i + 1);
        right[size_t(n - 1)] = 8 * at(n - 1) + at(n);
        for (int i = 1; i < n; i++) {
            float factor = sub[size_t(i)] / d[size_t(i - 1)];
            d[size_t(i)] -= factor * super[size_t(i - 1)];
            right[size_t(i)] -= factor * right[size_t(i - 1)];
        }
        x[size_t(n - 1)] = right[size_t(n - 1)] / d[size_t(n - 1)];
        for (int i = n - 2; i >= 0; i--)
            x[size_t(i)] = (right[size_t(i)] - super[size_t(i)] * x[size_t(i + 1)]) / d[size_t(i)];
        for (int i = 0; i < n; i++) {
            // Mirrors the next segment's first control in the shared point, which gives both
            // segments the same slope there before the clamping below; the last segment has no
            // successor and takes the middle between its first control and the end point.
            float second =
                i < n - 1 ? 2 * at(i + 1) - x[size_t(i + 1)] : (at(n) + x[size_t(n - 1)]) * 0.5f;
            (axis == 0 ? firstControls[i].x : firstControls[i].y) = x[size_t(i)];
            (axis == 0 ? secondControls[i].x : secondControls[i].y) = second;
        }
    }
    // Clamping waits until both axes are solved, because the solver reads the raw points. A Bezier
    // point is a weighted mean of its four points, so clamped ones keep the curve inside the unit
    // square.
    for (int i = 0; i <= n; i++)
        points[i] = Clamp01(points[i]);
    for (int i = 0; i < n; i++) {
        firstControls[i] = Clamp01(firstControls[i]);
        secondControls[i] = Clamp01(secondControls[i]);
    }
}

VEC2F SCurve::GetSegmentPoint(int index, float t) const {
    // The control arrays are checked as well, since points may have been added without a Compute.
    if (points.GetCount() < 2 || index < 0 || index >= points.GetCount() - 1 ||
        index >= firstControls.GetCount() || index >= secondControls.GetCount())
        return {};
    t = Clamp01(t);
    float u = 1 - t;
    float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    const VEC2F& k0 = points[index];
    const VEC2F& x = firstControls[index];
    const VEC2F& y = secondControls[index];
    const VEC2F& k1 = points[index + 1];
    return {a * k0.x + b * x.x + c * y.x + d * k1.x, a * k0.y + b * x.y + c * y.y + d * k1.y};
}

float SCurve::Evaluate(float x) const {
    int m = points.GetCount();
    if (m < 2) return 0;
    if (m == 2) {
        // Equal x would divide by nothing: the curve then stands at its end.
        float width = points[1].x - points[0].x;
        float t = std::fabs(width) < kFlatWidth ? 1.0f : Clamp01((x - points[0].x) / width);
        return points[0].y + (points[1].y - points[0].y) * t;
    }
    // Stands when no point lies beyond x: the curve then answers with its last point.
    int segment = m - 2;
    float t = 1;
    for (int i = 1; i < m; i++)
        if (points[i].x > x) {
            segment = i - 1;
            float width = points[i].x - points[i - 1].x;
            t = std::fabs(width) < kFlatWidth ? 1.0f : Clamp01((x - points[i - 1].x) / width);
            // Walk along the segment until the curve reaches x. Points out of
            // order, or too far apart for the step to move t, end the walk.
            while (width > 0 && t < 1 && GetSegmentPoint(segment, t).x < x) {
                float next = Clamp01(t + kSearchStep / width);
                if (next == t) break;
                t = next;
            }
            break;
        }
    return Clamp01(GetSegmentPoint(segment, t).y);
}

bool SCurve::BuildTable(int* table, int count) const {
    if (!table || count < 2) return false;
    float step = 1.0f / float(count - 1);
    float x = 0;
    // The added-up steps drift, so the last entry asks for exactly 1. With 256 entries a y of 0.5
    // gives 127.5, stored as 128.
    for (int i = 0; i < count; i++, x += step)
        table[i] = RoundToInt(Evaluate(i == count - 1 ? 1.0f : x) * float(count - 1));
    return true;
}

bool SCurve::WriteTable(SStream* stream, int count) {
    if (!stream || points.GetCount() < 2 || count < 2) return false;
    Compute();
    std::vector<int> table(static_cast<size_t>(count));
    BuildTable(table.data(), count);
    std::vector<uint8_t> bytes;
    for (int entry : table) {
        // Low byte first: 299 in a table of 300 becomes 0x2B, 0x01.
        bytes.push_back(uint8_t(entry));
        if (count > kByteTableLimit) bytes.push_back(uint8_t(entry >> 8));
    }
    return stream->Write(bytes.data(), int(bytes.size())) == int(bytes.size());
}

bool SCurve::Write(SStream* stream) {
    if (!stream || points.GetCount() < 2 || points.GetCount() - 1 > kMaxSegments) return false;
    Compute();
    int n = points.GetCount() - 1;
    if (stream->WriteU8(uint8_t(n)) != 1) return false;
    // Two points make a straight line, so no controls are written and the count of 1 tells a
    // reader so: 17 bytes in all. Three points take 1 + 2 * 24 + 8 = 57.
    if (n == 1) return WriteFixed(stream, points[0]) && WriteFixed(stream, points[1]);
    for (int i = 0; i < n; i++)
        if (!WriteFixed(stream, points[i]) || !WriteFixed(stream, firstControls[i]) ||
            !WriteFixed(stream, secondControls[i]))
            return false;
    return WriteFixed(stream, points[n]);
}

bool SCurve::SaveJson(SJsonArray* array) const {
    if (!array) return false;
    array->Clear();
    // The controls are not saved; LoadJson computes them again from the points.
    for (int i = 0; i < points.GetCount(); i++) {
        SJsonObj* point = array->AddObj(-1);
        point->SetFloat("x", points[i].x);
        point->SetFloat("y", points[i].y);
    }
    return true;
}

bool SCurve::LoadJson(const SJsonArray* array) {
    points.RemoveAll();
    firstControls.RemoveAll();
    secondControls.RemoveAll();
    if (!array || array->GetCount() < 2) return false;
    for (int i = 0; i < array->GetCount(); i++) {
        // A point that is not an object reads as (0, 0), leaving the document as it is.
        const SJsonObj* point = SJsonItem::AsObj(array->GetItemAt(i));
        points.Add({point ? point->GetFloat("x") : 0.0f, point ? point->GetFloat("y") : 0.0f});
    }
    Compute();
    return true;
}

void SCurve::RemovePoint(int index) {
    if (index >= 0 && index < points.GetCount()) points.RemoveAt(index);
}
