// The sound decoder over any bytes, converted to the player's stereo 44.1 kHz:
// whatever a file claims, decoding it stays within time and memory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/MemoryInput.h"
#include "platform/AudioReader.h"

namespace {

constexpr int kMaxReads = 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    auto reader = platform::AudioReader::Open(
        std::make_unique<MemoryInput>(std::string(reinterpret_cast<const char*>(data), size)));
    if (!reader) return 0;
    reader->GetDuration();
    if (!reader->SetPcmOutput(2, 44100)) return 0;
    std::vector<uint8_t> buffer(16384);
    for (int reads = 0; reads < kMaxReads; reads++) {
        int bytes = 0;
        if (reader->ReadSample(buffer.data(), int(buffer.size()), &bytes) !=
            platform::AudioReader::ReadResult::Sample)
            break;
    }
    return 0;
}
