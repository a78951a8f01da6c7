/*
 * Draws a curve as short lines inside a pixel rectangle and can note, for each column, the row the
 * curve takes. Draw fills the table with -1, then sends curve points through a pen that maps them
 * to pixels, draws the lines and writes the rows, and at last fills the columns still at -1.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "graphics/SCurve.h"
#include "graphics/SGpu.h"

namespace {

constexpr float kLineWidth = 1.25f;

// Toward zero, held to the int range; 0 for what is not a number.
int Truncate(float value) {
    // Clamps in double because INT_MAX has no exact float.
    return std::isnan(value) ? 0 : int(std::clamp(double(value), double(INT_MIN), double(INT_MAX)));
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Curve points as pixels of the rectangle, each joined by a line to the one
// before, and the table's rows.
class CurvePen {
public:
    CurvePen(SGpu& gpu, uint32_t color, const REC2& rect, int* table)
        : m_gpu(gpu), m_color(color), m_rect(rect), m_table(table) {}

    void MoveTo(VEC2F point) { m_at = Map(point); }
    void LineTo(VEC2F point) {
        VEC2 to = Map(point);
        m_gpu.DrawLine(m_at.x, m_at.y, to.x, to.y, m_color, kLineWidth);
        m_at = to;
    }

private:
    VEC2 Map(VEC2F point) const {
        int column = Truncate(float(m_rect.w) * point.x);
        // Rows count downwards: with a height of 100, y = 0.25 lands on row 75.
        int row = Truncate(float(m_rect.h) * (1 - point.y));
        // Points outside the unit square have no entry.
        if (m_table && column >= 0 && column <= m_rect.w) m_table[column] = row;
        return {m_rect.x + column, m_rect.y + row};
    }

    SGpu& m_gpu;
    uint32_t m_color;
    const REC2& m_rect;
    int* m_table;
    VEC2 m_at;
};

} // namespace

void SCurve::Draw(SGpu* gpu, uint32_t color, const REC2& rect, int* table) const {
    if (!gpu) return;
    if (table)
        for (int column = 0; column <= rect.w; column++)
            table[column] = -1;
    if (rect.w < 1 || points.GetCount() < 2) return;
    CurvePen pen(*gpu, color, rect, table);
    if (points.GetCount() == 2) {
        const VEC2F& k0 = points[0];
        const VEC2F& k1 = points[1];
        pen.MoveTo(k0);
        for (int m = 0; m <= rect.w; m++) {
            float s = float(m) / float(rect.w);
            pen.LineTo({k0.x + (k1.x - k0.x) * s, k0.y + (k1.y - k0.y) * s});
        }
    } else {
        for (int i = 0; i + 1 < points.GetCount(); i++) {
            // About one step a pixel column: 200 wide, x from 0.25 to 0.75 gives 100 steps. A
            // segment going back by a column or more comes out negative and is skipped.
            int steps = Truncate(float(rect.w) * (points[i + 1].x - points[i].x));
            if (steps < 0) continue;
            pen.MoveTo(points[i]);
            for (int j = 0; j <= steps; j++) {
                // A segment narrower than one column has 0 steps; t is then 0, which avoids
                // dividing by zero.
                VEC2F point = GetSegmentPoint(i, steps == 0 ? 0 : float(j) / float(steps));
                pen.LineTo({Clamp01(point.x), Clamp01(point.y)});
            }
        }
    }
    // Runs left to right, so a column just filled can feed the next.
    if (table)
        for (int column = 1; column <= rect.w; column++)
            if (table[column] == -1) table[column] = table[column - 1];
}
