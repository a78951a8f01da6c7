#include "platform/AudioMixer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/SoundBuffer.h"

namespace platform {

void AudioMixer::Mix(void* out, int bytes) {
    int frames = std::max(bytes, 0) / 4;
    std::lock_guard lock(m_lock);
    m_sum.assign(size_t(frames) * 2, 0);
    for (SoundBuffer* buffer : m_buffers)
        buffer->MixInto(m_sum.data(), frames);
    auto* target = static_cast<std::uint8_t*>(out);
    for (size_t i = 0; i < m_sum.size(); i++) {
        auto sample = std::int16_t(std::clamp(m_sum[i], -32768, 32767));
        std::memcpy(target + i * 2, &sample, 2);
    }
    // A count that is no whole frame ends with silence.
    std::memset(target + m_sum.size() * 2, 0, size_t(std::max(bytes, 0)) - m_sum.size() * 2);
}

void AudioMixer::Add(SoundBuffer* buffer) {
    std::lock_guard lock(m_lock);
    m_buffers.push_back(buffer);
}

void AudioMixer::Remove(SoundBuffer* buffer) {
    std::lock_guard lock(m_lock);
    std::erase(m_buffers, buffer);
}

} // namespace platform
