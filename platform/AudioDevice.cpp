#include "platform/AudioDevice.h"

#include <SDL.h>

#include "platform/AudioMixer.h"

namespace platform {

namespace {

// Frames per period: about 23 ms, the step in which play positions move.
constexpr int PERIOD_FRAMES = 1024;

void FillPeriod(void* mixer, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->Mix(stream, bytes);
}

} // namespace

AudioDevice::AudioDevice() : m_mixer(std::make_shared<AudioMixer>()) {}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open() {
    if (m_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = AUDIO_SAMPLE_RATE;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = AUDIO_CHANNELS;
    wanted.samples = PERIOD_FRAMES;
    wanted.callback = FillPeriod;
    wanted.userdata = m_mixer.get();
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!m_device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioDevice::Close() {
    if (!m_device) return;
    // Returns once the callback has ended for good.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundBuffer> AudioDevice::CreateBuffer(int size) {
    size -= size % AUDIO_FRAME_BYTES;
    if (size < AUDIO_FRAME_BYTES) return nullptr;
    return std::make_unique<SoundBuffer>(m_mixer, size);
}

void AudioDevice::Mix(void* out, int bytes) {
    m_mixer->Mix(out, bytes);
}

} // namespace platform
