#include "core/geometry/MATRIX3X2F.h"

MATRIX3X2F MATRIX3X2F::operator*(const MATRIX3X2F& other) const {
    return {m11 * other.m11 + m12 * other.m21,          m11 * other.m12 + m12 * other.m22,
            m21 * other.m11 + m22 * other.m21,          m21 * other.m12 + m22 * other.m22,
            dx * other.m11 + dy * other.m21 + other.dx, dx * other.m12 + dy * other.m22 + other.dy};
}
