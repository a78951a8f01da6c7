#pragma once
#include <mutex>
#include <vector>

// The mix of the sound buffers of one audio device. One lock guards the list and
// the state of every buffer in it, so a mix sees each buffer whole. Buffers hold
// the mixer, not the device: a buffer outlives a closed device and stays silent.
namespace platform {

class SoundBuffer;

class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Fills out with the next frames of the playing buffers, added and clipped,
    // and moves each of them on; silence when none plays.
    void Mix(void* out, int bytes);

    // For SoundBuffer: entering and leaving the mix, and the lock of its state.
    void Add(SoundBuffer* buffer);
    void Remove(SoundBuffer* buffer);
    std::mutex& GetLock() { return m_lock; }

private:
    std::mutex m_lock;
    std::vector<SoundBuffer*> m_buffers;
    std::vector<int> m_sum; // the frame sums of one mix, kept to avoid allocating
};

} // namespace platform
