#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Bytes of a canonical PCM wave file (44-byte header). sample(frame, channel)
// gives each sample as a signed value of the bit depth: -128..127 for 8 bits
// (stored offset by 128, as wave files keep them), -32768..32767 for 16 bits,
// and so on up to 32 bits.
inline std::string MakeWaveFile(int channels, int rate, int bits, int frames,
                                const std::function<std::int32_t(int, int)>& sample) {
    std::string bytes;
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; i++)
            bytes += char((value >> (8 * i)) & 0xFF);
    };
    int blockAlign = channels * bits / 8;
    std::uint32_t dataSize = std::uint32_t(frames) * std::uint32_t(blockAlign);
    bytes += "RIFF";
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate) * std::uint32_t(blockAlign), 4);
    put(std::uint32_t(blockAlign), 2);
    put(std::uint32_t(bits), 2);
    bytes += "data";
    put(dataSize, 4);
    bytes.reserve(bytes.size() + dataSize);
    for (int frame = 0; frame < frames; frame++)
        for (int channel = 0; channel < channels; channel++) {
            std::int32_t value = sample(frame, channel);
            put(std::uint32_t(bits == 8 ? value + 128 : value), bits / 8);
        }
    return bytes;
}

// A stereo 16-bit sample whose frames tell their own index and are never
// silent: left counts 1..30000 over and over, right counts the rounds down
// from -1.
inline std::int32_t IndexSample(int frame, int channel) {
    return channel == 0 ? frame % 30000 + 1 : -(frame / 30000) - 1;
}
// The frame index of a frame made by IndexSample; -1 for silence.
inline int IndexOfFrame(std::int16_t left, std::int16_t right) {
    if (left == 0 && right == 0) return -1;
    return (-right - 1) * 30000 + left - 1;
}
