#include "core/base/HeapBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// A buffer grown and shrunk across small and large sizes keeps the bytes it is
// told to keep at every step, whichever way the step moves it.
TEST(HeapBuffer, EveryResizeKeepsTheKeptBytes) {
    constexpr size_t kSteps[] = {8, 16, 1024, 1033, 2048, 4096, 70000, 3000, 2048, 100, 5000};
    auto byteAt = [](size_t i) { return char('a' + i % 23); };
    void* buffer = nullptr;
    size_t size = 0;
    for (size_t next : kSteps) {
        SCOPED_TRACE(next);
        size_t kept = size < next ? size : next;
        buffer = ResizeHeapBuffer(buffer, kept, next);
        ASSERT_NE(buffer, nullptr);
        auto* bytes = static_cast<char*>(buffer);
        for (size_t i = 0; i < kept; i++)
            ASSERT_EQ(bytes[i], byteAt(i)) << "at " << i;
        for (size_t i = kept; i < next; i++)
            bytes[i] = byteAt(i);
        size = next;
    }
    std::free(buffer);
}

} // namespace
