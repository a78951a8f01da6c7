#pragma once
#include <cstdint>
#include <memory>

#include "platform/SoundBuffer.h"

// The program's sound output: 16-bit stereo at 44,100 Hz on the system's default
// device, fed from the mix of its sound buffers on the device's own thread. A
// device that is not open plays only when its owner calls Mix.
namespace platform {

class AudioMixer;

constexpr int AUDIO_SAMPLE_RATE = 44100;
constexpr int AUDIO_CHANNELS = 2;
constexpr int AUDIO_FRAME_BYTES = 4;

class AudioDevice {
public:
    AudioDevice();
    // Closes the device; buffers still held stay valid and silent.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output and starts pulling the mix; false when the
    // system has no output it can open (SDL_AUDIODRIVER chooses the driver).
    bool Open();
    void Close();
    bool IsOpen() const { return m_device != 0; }

    // A silent, stopped ring of size bytes (rounded down to whole frames); null
    // for a size below one frame.
    std::unique_ptr<SoundBuffer> CreateBuffer(int size);

    // The next bytes of the mix, moving the playing buffers on. The open device
    // calls it for each period it plays; tests call it on a closed device to
    // play and hear the output without an audio driver's timing.
    void Mix(void* out, int bytes);

private:
    std::shared_ptr<AudioMixer> m_mixer;
    std::uint32_t m_device = 0;
};

} // namespace platform
