#pragma once
#include <compare>

// The system's integer rectangle. The operations never make a width or height
// negative: shrinking past nothing leaves a size of 0.
struct REC2 {
    int x = 0; // left
    int y = 0; // top
    int w = 0;
    int h = 0;

    REC2& Set(int left, int top, int width, int height);
    void SetRight(int right);

    // Growing and shrinking; negative amounts move the edges inward.
    void Inflate(int n) { Inflate(n, n); }
    void Inflate(int dx, int dy);
    void Deflate(int dx, int dy) { Inflate(-dx, -dy); }
    void InflateSides(int left, int top, int right, int bottom);
    // Moves the left edge right by n keeping the right edge (by the whole width when
    // the rectangle is narrower); a negative n moves it left.
    void CutLeft(int n);

    // Replaces the rectangle by the largest box of the proportions width : height
    // that fits in it, centred. Without fill the box is not enlarged beyond its
    // own size along its longer side. Answers the new y when the box spans the
    // full width, else the new x.
    int FitAspect(int width, int height, bool fill);

    // The point lies in the rectangle: its left and top edges included, its right
    // and bottom edges not.
    bool Contains(int px, int py) const { return px >= x && py >= y && px - x < w && py - y < h; }

    bool operator==(const REC2&) const = default;
    auto operator<=>(const REC2&) const = default;
};
