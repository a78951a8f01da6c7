// The video decoder over any bytes, a few frames converted to I420: whatever a
// file claims, decoding it stays within time and memory.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "common/MemoryInput.h"
#include "platform/VideoReader.h"

namespace {

constexpr int kMaxFrames = 4;
constexpr size_t kGuardBytes = 256;
constexpr uint8_t kGuard = 0xA5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    auto reader = platform::VideoReader::Open(
        std::make_unique<MemoryInput>(std::string(reinterpret_cast<const char*>(data), size)));
    if (!reader) return 0;
    int64_t pixels = int64_t(reader->GetWidth()) * reader->GetHeight();
    FuzzCheck(pixels > 0 && pixels <= platform::VideoReader::kMaxFramePixels,
              "only frames of real sizes are read");
    int numerator = 0, denominator = 0;
    reader->GetFrameRate(numerator, denominator);
    if (!reader->StartDecoding()) return 0;
    // Bytes past the frame's size must stay as they are: the converter may write
    // in wide pieces.
    size_t frameSize =
        size_t(platform::VideoReader::GetI420Size(reader->GetWidth(), reader->GetHeight()));
    std::vector<uint8_t> frame(frameSize + kGuardBytes, kGuard);
    for (int frames = 0; frames < kMaxFrames && reader->DecodeFrame(); frames++) {
        reader->GetFrameI420(frame.data());
        FuzzCheck(std::all_of(frame.begin() + long(frameSize), frame.end(),
                              [](uint8_t byte) { return byte == kGuard; }),
                  "nothing is written past the frame");
    }
    if (reader->Rewind()) reader->DecodeFrame();
    return 0;
}
