#include "jobs/ReplaceEvery.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/io/SMem.h"

namespace {

// Room for the result with every possible occurrence replaced, up to twice the
// text: growing past that is left to the string.
size_t ResultRoom(size_t size, size_t findLength, int64_t growth) {
    if (growth <= 0) return size;
    return size + std::min(size / findLength * size_t(growth), size);
}

} // namespace

int ReplaceEvery(SMem& text, std::string_view find, std::string_view replacement) {
    text.Seek(0);
    if (find.empty() || text.GetSize() == 0) return 0;
    const std::string_view source(reinterpret_cast<const char*>(text.GetBuffer()),
                                  size_t(text.GetSize()));
    const int64_t growth = int64_t(replacement.size()) - int64_t(find.size());
    int64_t resultSize = int64_t(source.size());
    std::string result;
    int count = 0;
    size_t done = 0;
    for (size_t at = source.find(find);
         at != std::string_view::npos && resultSize + growth <= INT_MAX;
         at = source.find(find, done)) {
        if (count == 0) result.reserve(ResultRoom(source.size(), find.size(), growth));
        result.append(source, done, at - done).append(replacement);
        resultSize += growth;
        done = at + find.size();
        count++;
    }
    if (count == 0) return 0;
    result.append(source, done);
    text.Alloc(int(result.size()));
    if (!result.empty()) std::memcpy(text.GetBuffer(), result.data(), result.size());
    return count;
}
