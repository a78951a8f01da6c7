// The object preview's playback over values of any bytes: the frame count, fps,
// loop and range counts, random mode and talk profile. Ten thousand steps each
// show a frame the direction has, and no step hangs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "editors/object/PreviewPlayback.h"

namespace {

constexpr int kSteps = 10000;
constexpr int kLargestFrameCount = 300;
constexpr int kFields = 8;

int32_t Field(const uint8_t* data, size_t size, int index) {
    int32_t value = 0;
    if (size >= size_t(index + 1) * sizeof value)
        std::memcpy(&value, data + size_t(index) * sizeof value, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int frames = int(uint32_t(Field(data, size, 0)) % (kLargestFrameCount + 1));
    ANIM_PLAYBACK values;
    values.fps = Field(data, size, 1);
    values.period = GetFramePeriod(values.fps);
    values.loopCount = Field(data, size, 2);
    values.rangeMin = std::max(0, Field(data, size, 3));
    values.rangeMax = Field(data, size, 4);
    values.rangeCount = Field(data, size, 5);
    // The vocabulary's places, and the -1 of a text not among them.
    values.random = int(uint32_t(Field(data, size, 6)) % 5) - 1;
    values.profile = int(uint32_t(Field(data, size, 7)) % 11) - 1;
    std::mt19937 random(uint32_t(size > kFields * 4 ? data[kFields * 4] : 0));
    PreviewPlayback playback([&random] { return uint32_t(random()); },
                             [&random] { return uint32_t(random() % 32768u); });
    playback.Start(frames, values);
    for (int step = 0; step < kSteps; step++) {
        const int frame = playback.Step();
        if (frames == 0 ? frame != -1 : frame < 0 || frame >= frames) std::abort();
    }
    return 0;
}
