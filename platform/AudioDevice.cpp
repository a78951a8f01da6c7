#include "platform/AudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include "platform/AudioMixer.h"

namespace platform {

namespace {

// Frames per period: about 23 ms, the step in which play positions move.
constexpr int PERIOD_FRAMES = 1024;

void FillPeriod(void* mixer, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->Mix(stream, bytes);
}

// alsa-lib prints every failed step of finding a sound card to stderr; on a
// machine without one that is a screenful on each start. While the device opens
// its messages go nowhere; SDL reports the failure itself. The library is
// looked up by name, as SDL loads it, so the program does not link it.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    QuietAlsa() : m_library(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        if (m_library)
            m_setHandler = reinterpret_cast<SetAlsaErrorHandler>(
                dlsym(m_library, "snd_lib_error_set_handler"));
        if (m_setHandler) m_setHandler(IgnoreAlsaError);
    }
    ~QuietAlsa() {
        if (m_setHandler) m_setHandler(nullptr);
        if (m_library) dlclose(m_library);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* m_library;
    SetAlsaErrorHandler m_setHandler = nullptr;
};

} // namespace

AudioDevice::AudioDevice() : m_mixer(std::make_shared<AudioMixer>()) {}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open() {
    if (m_device) return true;
    QuietAlsa quiet;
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
