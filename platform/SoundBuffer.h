#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// A ring of 16-bit stereo frames at 44,100 Hz that the device plays in a loop
// while it is started, from its play position on. The owner writes ahead of the
// play position; whatever the ring holds is played, written or not. Made by
// AudioDevice::CreateBuffer, filled with silence.
namespace platform {

class AudioMixer;

// Attenuation in hundredths of a decibel.
constexpr int DSBVOLUME_MIN = -10000; // silence
constexpr int DSBVOLUME_MAX = 0;      // the sound as written

class SoundBuffer {
public:
    SoundBuffer(std::shared_ptr<AudioMixer> mixer, int size);
    // Leaves the mix.
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    int GetSize() const { return m_size; }

    // Writing. Both wrap at the ring's end and go on at its start; false when
    // the offset is outside the ring or the count is negative or above its size.
    bool Write(int offset, const void* bytes, int count);
    bool WriteSilence(int offset, int count);

    // Playing. Play starts the loop from the play position; Stop keeps the
    // position, so a later Play goes on from there.
    void Play();
    void Stop();
    bool IsPlaying();
    // The byte offset of the next frame to be played, a multiple of 4.
    int GetPlayPosition();
    // Clamped to DSBVOLUME_MIN..DSBVOLUME_MAX; takes effect from the next mix.
    void SetVolume(int volume);
    int GetVolume();

private:
    friend class AudioMixer;

    // Under the mixer's lock: adds the next frames to sums (one per sample) and
    // moves the play position on.
    void MixInto(int* sums, int frames);
    // Under the mixer's lock.
    bool Copy(int offset, const void* bytes, int count);

    std::shared_ptr<AudioMixer> m_mixer;
    int m_size = 0; // bytes, a multiple of 4
    std::vector<std::uint8_t> m_bytes;
    int m_playFrame = 0;
    bool m_playing = false;
    int m_volume = DSBVOLUME_MAX;
    int m_gain = 65536; // 16.16 fixed point, from the volume
};

} // namespace platform
