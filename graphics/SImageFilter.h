#pragma once
#include <memory>

// A resampling kernel: the weight of a source pixel at a distance (in source
// pixels, scaled) from the centre of an output pixel. The kernel is 0 beyond
// its support.
class SImageFilter {
public:
    explicit SImageFilter(float support) : support(support) {}
    virtual ~SImageFilter() = default;

    virtual float Filter(float distance) const = 0;

    // The kernel of a filter type: 0 box, 1 bilinear, 2 bicubic, 3 Lanczos,
    // 4 B-spline; any other type is bilinear.
    static std::unique_ptr<SImageFilter> Create(int type);

    float support;
};

class SImageFilterBox : public SImageFilter {
public:
    SImageFilterBox() : SImageFilter(0.5f) {}
    float Filter(float distance) const override;
};

// The triangle (tent) kernel.
class SImageFilterBilinear : public SImageFilter {
public:
    SImageFilterBilinear() : SImageFilter(1.0f) {}
    float Filter(float distance) const override;
};

// The Mitchell-Netravali cubic with B = C = 1/3.
class SImageFilterBicubic : public SImageFilter {
public:
    SImageFilterBicubic() : SImageFilter(2.0f) {}
    float Filter(float distance) const override;

    float p0 = 8.0f / 9.0f, p2 = -2.0f, p3 = 7.0f / 6.0f;
    float q0 = 16.0f / 9.0f, q1 = -10.0f / 3.0f, q2 = 2.0f, q3 = -7.0f / 18.0f;
};

// Windowed sinc over three lobes.
class SImageFilterLanczos : public SImageFilter {
public:
    SImageFilterLanczos() : SImageFilter(3.0f) {}
    float Filter(float distance) const override;
};

// The cubic B-spline.
class SImageFilterBSpline : public SImageFilter {
public:
    SImageFilterBSpline() : SImageFilter(2.0f) {}
    float Filter(float distance) const override;
};
