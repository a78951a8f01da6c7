#include "core/base/REC2.h"

#include <algorithm>
#include <cstdint>

namespace {

// Grows one axis by a on both sides, or shrinks it by -a without going below 0.
void GrowAxis(int& position, int& size, int a) {
    if (a > 0) {
        position = int(int64_t(position) - a);
        size = int(int64_t(size) + 2 * int64_t(a));
    } else if (a < 0) {
        int64_t k = -int64_t(a);
        position = int(position + std::min<int64_t>(size, k));
        size = int(std::max<int64_t>(size - 2 * k, 0));
    }
}

// Moves the near edge of one axis outward by a; inward at most to the far edge.
void MoveNearEdge(int& position, int& size, int a) {
    if (a < 0 && size < -int64_t(a)) a = -size;
    position -= a;
    size += a;
}

// Moves the far edge of one axis outward by a; inward at most to the near edge.
void MoveFarEdge(int& size, int a) {
    if (a < 0 && size < -int64_t(a)) a = -size;
    size += a;
}

} // namespace

REC2& REC2::Set(int left, int top, int width, int height) {
    x = left;
    y = top;
    w = std::max(width, 0);
    h = std::max(height, 0);
    return *this;
}

void REC2::SetRight(int right) {
    if (right < x) {
        x = right;
        w = 0;
    } else {
        w = int(int64_t(right) - x);
    }
}

void REC2::Inflate(int dx, int dy) {
    GrowAxis(x, w, dx);
    GrowAxis(y, h, dy);
}

void REC2::InflateSides(int left, int top, int right, int bottom) {
    MoveNearEdge(x, w, left);
    MoveFarEdge(w, right);
    MoveNearEdge(y, h, top);
    MoveFarEdge(h, bottom);
}

int REC2::FitAspect(int width, int height, bool fill) {
    double ratio = height <= 0 ? 1.0 : double(width) / height;
    REC2 space = *this;
    if (!fill) {
        // Bands are centred on the rectangle's own position.
        if (ratio < 1 && h > height) {
            space.y = y + h / 2 - height / 2;
            space.h = height;
        } else if (ratio >= 1 && w > width) {
            space.x = x + w / 2 - width / 2;
            space.w = width;
        }
    }
    int fitHeight = int(space.w / ratio);
    int fitWidth = int(space.h * ratio);
    if (fitHeight <= space.h) {
        Set(space.x, space.y + space.h / 2 - fitHeight / 2, space.w, fitHeight);
        return y;
    }
    Set(space.x + space.w / 2 - fitWidth / 2, space.y, fitWidth, space.h);
    return x;
}

void REC2::CutLeft(int n) {
    const int cut = std::min(n, w);
    x += cut;
    w -= cut;
}
