#include "core/io/SStream.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace {

constexpr int ScrambleChunk = 1000;
// Two header bytes, the shortest deflate block and the four-byte Adler-32.
constexpr int ShortestZlibStream = 8;

// Inflates a whole zlib stream, checking its Adler-32; empty on any failure,
// also when it holds more than maxSize bytes. The output grows as the stream
// needs it, so no expansion ratio is too large within the limit.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& input, size_t maxSize) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = uInt(input.size());
    // One byte beyond the limit tells a stream that would not end within it.
    const size_t room = maxSize + 1;
    std::vector<uint8_t> output(std::min(input.size() * 4 + 1024, room));
    int result = Z_OK;
    while (result == Z_OK) {
        if (z.total_out == output.size()) {
            if (output.size() >= room) break;
            output.resize(std::min(output.size() * 2, room));
        }
        z.next_out = output.data() + z.total_out;
        z.avail_out = uInt(output.size() - z.total_out);
        result = inflate(&z, Z_NO_FLUSH);
    }
    bool whole = result == Z_STREAM_END && z.total_out <= maxSize;
    output.resize(whole ? z.total_out : 0);
    inflateEnd(&z);
    return output;
}

} // namespace

int SStream::Compress(SStream* target) {
    if (!target || GetSize() <= 0) return 0;
    std::vector<uint8_t> input = ReadAll();
    if (input.empty()) return 0;
    uLongf length = uLongf(input.size() + input.size() / 10 + 22);
    std::vector<uint8_t> output(length);
    if (compress(output.data(), &length, input.data(), uLong(input.size())) != Z_OK ||
        length > INT_MAX)
        return 0;
    return target->WriteData(output.data(), int(length));
}

int SStream::Uncompress(SStream* target, int maxSize) {
    if (!target || maxSize < 0 || GetSize() < ShortestZlibStream) return 0;
    std::vector<uint8_t> output = Inflate(ReadAll(), size_t(maxSize));
    if (output.empty()) return 0;
    int written = target->WriteData(output.data(), int(output.size()));
    return written == int(output.size()) ? written : 0;
}

bool SStream::Scramble(SStream* key) {
    if (!IsOpen() || !key) return false;
    std::vector<uint8_t> keyBytes = key->ReadAll();
    size_t keyIndex = 0;
    const int start = Tell();
    const int end = GetSize();
    uint8_t chunk[ScrambleChunk];
    for (int position = start; position < end;) {
        if (ProgressCallback progress = GetProgressCallback()) {
            double done = double(position - start) / double(end - start) * 1000.0;
            if (!progress(int(done), 0)) return false;
        }
        int length = std::min(ScrambleChunk, end - position);
        if (ReadData(chunk, length) != length) return false;
        for (int i = 0; i < length && !keyBytes.empty(); i++) {
            chunk[i] = uint8_t(chunk[i] + keyBytes[keyIndex]);
            keyIndex = (keyIndex + 1) % keyBytes.size();
        }
        Seek(position);
        if (WriteData(chunk, length) != length) return false;
        position += length;
    }
    return true;
}
