// Rectangles of sizes taken from the bytes, packed: a refused set changes
// nothing; a packed one lists every rectangle once, inside its bin and the
// limit, none overlapping another.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "FuzzCheck.h"
#include "assets/RECT_PACK.h"
#include "assets/RectPacker.h"
#include "core/geometry/RECT_XYWHR.h"

namespace {

constexpr size_t kMostRects = 200;
constexpr int kSmallestLimit = 16;

bool Overlap(const RECT_XYWHR* a, const RECT_XYWHR* b) {
    return a->x < b->x + b->w && b->x < a->x + a->w && a->y < b->y + b->h && b->y < a->y + a->h;
}

void CheckBins(const std::vector<std::unique_ptr<RECT_PACK>>& bins, size_t count, int maxSide) {
    std::set<const RECT_XYWHR*> seen;
    for (const std::unique_ptr<RECT_PACK>& bin : bins) {
        FuzzCheck(bin->w <= maxSide && bin->h <= maxSide, "a bin stays within the limit");
        for (size_t i = 0; i < bin->rects.size(); i++) {
            const RECT_XYWHR* a = bin->rects[i];
            FuzzCheck(seen.insert(a).second, "a rectangle is placed once");
            FuzzCheck(a->x >= 0 && a->y >= 0 && a->x + a->w <= bin->w && a->y + a->h <= bin->h,
                      "a rectangle lies inside its bin");
            if (a->w == 0 || a->h == 0) continue;
            for (size_t j = 0; j < i; j++) {
                const RECT_XYWHR* b = bin->rects[j];
                FuzzCheck(b->w == 0 || b->h == 0 || !Overlap(a, b), "rectangles do not overlap");
            }
        }
    }
    FuzzCheck(seen.size() == count, "every rectangle is placed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The limit from the first byte, each size from a byte pair: signed, so that
    // negative and too large sides come too.
    int maxSide = kSmallestLimit << (data[0] % 7);
    std::deque<RECT_XYWHR> rects;
    std::vector<RECT_XYWHR*> pointers;
    bool packable = true;
    for (size_t i = 1; i + 1 < size && rects.size() < kMostRects; i += 2) {
        RECT_XYWHR& rect = rects.emplace_back();
        rect.w = int8_t(data[i]) * maxSide / 100;
        rect.h = int8_t(data[i + 1]) * maxSide / 100;
        rect.index = int(rects.size()) - 1;
        packable = packable && rect.w >= 0 && rect.h >= 0 && rect.w <= maxSide && rect.h <= maxSide;
        pointers.push_back(&rect);
    }
    std::vector<std::unique_ptr<RECT_PACK>> bins;
    bool packed = PackRects(pointers, maxSide, bins, 1);
    FuzzCheck(packed == packable, "only sets with a side out of range are refused");
    if (!packed) {
        FuzzCheck(bins.empty(), "a refused set makes no bin");
        return 0;
    }
    CheckBins(bins, rects.size(), maxSide);
    return 0;
}
