// The video decoder over any bytes, a few frames converted to I420: whatever a
// file claims, decoding it stays within time and memory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "common/MemoryInput.h"
#include "platform/VideoReader.h"

namespace {

constexpr int kMaxFrames = 4;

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
    std::vector<uint8_t> frame(
        size_t(platform::VideoReader::GetI420Size(reader->GetWidth(), reader->GetHeight())));
    for (int frames = 0; frames < kMaxFrames && reader->DecodeFrame(); frames++)
        reader->GetFrameI420(frame.data());
    if (reader->Rewind()) reader->DecodeFrame();
    return 0;
}
