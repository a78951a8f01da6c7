/*
 * Computes the weight of a source pixel from its distance to an output pixel's centre, for five
 * kernels. Create maps a number to a kernel object that the caller owns, and every kernel is
 * symmetric because it works on the absolute distance.
 */
#include "graphics/SImageFilter.h"

#include <cmath>

namespace {

enum FilterType { kBox = 0, kBilinear = 1, kBicubic = 2, kLanczos = 3, kBSpline = 4 };

constexpr float kPi = 3.1415927f;

float Sinc(float u) {
    // The limit at 0, where the division below would be 0 / 0.
    if (u == 0) return 1.0f;
    u *= kPi;
    return std::sin(u) / u;
}

} // namespace

std::unique_ptr<SImageFilter> SImageFilter::Create(int type) {
    switch (type) {
    case kBox:
        return std::make_unique<SImageFilterBox>();
    case kBicubic:
        return std::make_unique<SImageFilterBicubic>();
    case kLanczos:
        return std::make_unique<SImageFilterLanczos>();
    case kBSpline:
        return std::make_unique<SImageFilterBSpline>();
    default:
        return std::make_unique<SImageFilterBilinear>();
    }
}

float SImageFilterBox::Filter(float distance) const {
    return std::fabs(distance) <= support ? 1.0f : 0.0f;
}

float SImageFilterBilinear::Filter(float distance) const {
    float t = std::fabs(distance);
    return t < support ? support - t : 0.0f;
}

// The bounds 1 and 2 are the cubic's own; the support only sizes the tables.
float SImageFilterBicubic::Filter(float distance) const {
    float t = std::fabs(distance);
    if (t < 1.0f) return (p3 * t + p2) * t * t + p0;
    // Both pieces give 1/18 at t = 1, so the curve has no jump there.
    if (t < 2.0f) return ((q3 * t + q2) * t + q1) * t + q0;
    return 0.0f;
}

float SImageFilterLanczos::Filter(float distance) const {
    float t = std::fabs(distance);
    if (t >= support) return 0.0f;
    return Sinc(t) * Sinc(t / support);
}

float SImageFilterBSpline::Filter(float distance) const {
    float t = std::fabs(distance);
    // At distances -1, 0 and 1 the weights are 1/6, 2/3 and 1/6, which add up to 1.
    if (t < 1.0f) return (t * t * (3.0f * t - 6.0f) + 4.0f) / 6.0f;
    if (t < 2.0f) {
        float u = 2.0f - t;
        return u * u * u / 6.0f;
    }
    return 0.0f;
}
