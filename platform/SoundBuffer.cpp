/*
 * Keeps one looping sound as a ring of bytes that its owner fills while the mixer reads from it.
 * The constructor registers the buffer with the mixer and the destructor takes it out again. In
 * between, writes and changes to the play state take the mixer's lock, while MixInto relies on its
 * caller holding it, so a mix sees a write whole or not at all.
 */
#include "platform/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/AudioMixer.h"

namespace platform {

namespace {

constexpr int FRAME_BYTES = 4;

// The 16.16 gain of an attenuation in hundredths of a decibel; the lowest
// attenuation is silence, as the Windows sound buffers make it.
int GainOf(int volume) {
    if (volume <= DSBVOLUME_MIN) return 0;
    if (volume >= DSBVOLUME_MAX) return 65536;
    // 2000 hundredths are 20 dB, a factor of ten in amplitude: -2000 gives 6554 and -600 gives
    // 32846.
    return int(std::lround(65536.0 * std::pow(10.0, volume / 2000.0)));
}

} // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<AudioMixer> mixer, int size)
    : m_mixer(std::move(mixer)), m_size(size), m_bytes(size_t(size), 0) {
    // Comes after the ring and the play state are set up, since the mixer can reach them from here
    // on.
    m_mixer->Add(this);
}

SoundBuffer::~SoundBuffer() {
    m_mixer->Remove(this);
}

bool SoundBuffer::Write(int offset, const void* bytes, int count) {
    std::lock_guard lock(m_mixer->GetLock());
    return Copy(offset, bytes, count);
}

bool SoundBuffer::WriteSilence(int offset, int count) {
    std::lock_guard lock(m_mixer->GetLock());
    return Copy(offset, nullptr, count);
}

// A null source writes zeros.
bool SoundBuffer::Copy(int offset, const void* bytes, int count) {
    if (offset < 0 || offset >= m_size || count < 0 || count > m_size) return false;
    const auto* source = static_cast<const std::uint8_t*>(bytes);
    // In a ring of 16 bytes, offset 12 and count 8 put four bytes at the end and four at the
    // start. As the count is at most the ring's size, the second part stops at or before the
    // offset.
    int first = std::min(count, m_size - offset);
    int second = count - first;
    if (source) {
        std::memcpy(m_bytes.data() + offset, source, size_t(first));
        std::memcpy(m_bytes.data(), source + first, size_t(second));
    } else {
        std::memset(m_bytes.data() + offset, 0, size_t(first));
        std::memset(m_bytes.data(), 0, size_t(second));
    }
    return true;
}

void SoundBuffer::Play() {
    std::lock_guard lock(m_mixer->GetLock());
    m_playing = true;
}

void SoundBuffer::Stop() {
    std::lock_guard lock(m_mixer->GetLock());
    m_playing = false;
}

bool SoundBuffer::IsPlaying() {
    std::lock_guard lock(m_mixer->GetLock());
    return m_playing;
}

int SoundBuffer::GetPlayPosition() {
    std::lock_guard lock(m_mixer->GetLock());
    return m_playFrame * FRAME_BYTES;
}

void SoundBuffer::SetVolume(int volume) {
    std::lock_guard lock(m_mixer->GetLock());
    m_volume = std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
    m_gain = GainOf(m_volume);
}

int SoundBuffer::GetVolume() {
    std::lock_guard lock(m_mixer->GetLock());
    return m_volume;
}

void SoundBuffer::MixInto(int* sums, int frames) {
    if (!m_playing) return;
    int ringFrames = m_size / FRAME_BYTES;
    for (int i = 0; i < frames; i++) {
        const std::uint8_t* frame = m_bytes.data() + size_t(m_playFrame) * FRAME_BYTES;
        for (int channel = 0; channel < 2; channel++) {
            std::int16_t sample;
            std::memcpy(&sample, frame + channel * 2, 2);
            // An arithmetic shift: the full gain gives the sample back exactly.
            sums[i * 2 + channel] += int((std::int64_t(sample) * m_gain) >> 16);
        }
        // Moves on at a gain of 0 too, so a muted buffer keeps its time.
        if (++m_playFrame == ringFrames) m_playFrame = 0;
    }
}

} // namespace platform
