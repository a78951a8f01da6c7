#include "core/text/SMapString.h"

#include "core/text/CharOrder.h"

bool SMapCmpString::operator()(const SString& a, const SString& b) const {
    auto* left = reinterpret_cast<const unsigned char*>(a.GetText());
    auto* right = reinterpret_cast<const unsigned char*>(b.GetText());
    // A text that ends first orders first; the zero byte ranks below every other.
    for (; *left && *left == *right; left++, right++) {
    }
    if (*left == *right) return false;
    if (!*left || !*right) return !*left;
    return CharOrder[*left] < CharOrder[*right];
}
