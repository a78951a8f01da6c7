#include "core/media/SAudio.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/media/SAudioOutput.h"
#include "core/media/SMediaFile.h"
#include "core/threads/SThread.h"
#include "platform/AudioDevice.h"
#include "platform/AudioReader.h"

namespace {

constexpr int BYTES_PER_SECOND = platform::AUDIO_SAMPLE_RATE * platform::AUDIO_FRAME_BYTES;
constexpr int RING_BYTES = 16 * BYTES_PER_SECOND;   // 2,822,400
constexpr int STAGING_BYTES = 8 * BYTES_PER_SECOND; // 1,411,200: the queue kept ahead

} // namespace

// The pump: decodes into the ring ahead of the play position, counts the time
// played, follows the owner's pause and stop request, and ends when the sound
// has played out.
class SAudio::_SThread : public SThread {
public:
    explicit _SThread(SAudio& owner)
        : m_owner(owner), m_staging(std::make_unique<std::uint8_t[]>(STAGING_BYTES)) {}
    ~_SThread() override { Wait(); }

    // Under the owner's lock.
    void ApplyVolume(int volume) {
        if (m_buffer) m_buffer->SetVolume(volume);
    }

protected:
    void Run() override;

private:
    enum class FeedResult { Fed, Failed };
    enum class WatchStep { Feed, Wait, Finished, Stopped };

    // Makes the silent ring on the application's device; false without one.
    bool CreateBuffer();
    // Feeds and watches until the sound has played out (true), or a stop
    // request or a failed read ends it (false).
    bool Pump();
    // Reads the next sample into the ring, or the end of the stream.
    FeedResult Feed();
    // One pass of watching the play position.
    WatchStep Watch();
    // Releases the ring and marks the owner stopped.
    void End(bool finished);

    SAudio& m_owner;
    std::unique_ptr<platform::SoundBuffer> m_buffer;
    std::unique_ptr<std::uint8_t[]> m_staging;
    bool m_started = false; // the ring was started
    bool m_held = false;    // the ring was stopped for the owner's pause
    bool m_ended = false;   // the stream has ended
    int m_writePosition = 0;
    int m_lastPlayPosition = 0;
    int m_lastDistance = 0; // from the play position to the write position
};

void SAudio::_SThread::Run() {
    End(CreateBuffer() && Pump());
}

bool SAudio::_SThread::CreateBuffer() {
    platform::AudioDevice* device = AudioOutput ? AudioOutput->UseDevice() : nullptr;
    std::unique_ptr<platform::SoundBuffer> buffer =
        device ? device->CreateBuffer(RING_BYTES) : nullptr;
    CRITICAL_LOCK::Guard guard(m_owner.m_lock);
    m_buffer = std::move(buffer);
    if (!m_buffer) return false;
    m_buffer->SetVolume(m_owner.m_volume);
    std::memset(m_staging.get(), 0, STAGING_BYTES);
    m_started = false;
    m_held = false;
    m_ended = false;
    m_writePosition = 0;
    m_lastPlayPosition = 0;
    m_lastDistance = 0;
    return true;
}

bool SAudio::_SThread::Pump() {
    for (;;) {
        if (!m_ended && Feed() == FeedResult::Failed) return false;
        WatchStep watch;
        while ((watch = Watch()) == WatchStep::Wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (watch != WatchStep::Feed) return watch == WatchStep::Finished;
    }
}

SAudio::_SThread::FeedResult SAudio::_SThread::Feed() {
    platform::AudioReader::ReadResult result;
    int bytes = 0;
    {
        CRITICAL_LOCK::Guard guard(m_owner.m_lock);
        result = m_owner.m_reader->ReadSample(m_staging.get(), STAGING_BYTES, &bytes);
    }
    if (result == platform::AudioReader::ReadResult::Failed) return FeedResult::Failed;
    if (result == platform::AudioReader::ReadResult::End) {
        // The silence keeps the looping ring quiet once the last sample has played.
        m_buffer->WriteSilence(m_writePosition, STAGING_BYTES);
        m_ended = true;
        return FeedResult::Fed;
    }
    m_buffer->Write(m_writePosition, m_staging.get(), bytes);
    m_writePosition = (m_writePosition + bytes) % RING_BYTES;
    if (!m_started) {
        m_buffer->Play();
        m_started = true;
    }
    return FeedResult::Fed;
}

SAudio::_SThread::WatchStep SAudio::_SThread::Watch() {
    CRITICAL_LOCK::Guard guard(m_owner.m_lock);
    int playPosition = m_buffer->GetPlayPosition();
    if (playPosition != m_lastPlayPosition) {
        m_owner.AddPlayed((playPosition - m_lastPlayPosition + RING_BYTES) % RING_BYTES);
        m_lastPlayPosition = playPosition;
    }
    int distance = (m_writePosition - playPosition + RING_BYTES) % RING_BYTES;
    bool grown = distance > m_lastDistance;
    m_lastDistance = distance;
    if (m_ended) {
        // The play position has passed the last byte written.
        if (grown) return WatchStep::Finished;
    } else if (distance < STAGING_BYTES) {
        return WatchStep::Feed;
    }
    if (m_owner.m_pause && m_buffer->IsPlaying()) {
        m_buffer->Stop();
        m_held = true;
    } else if (!m_owner.m_pause && m_held) {
        m_buffer->Play();
        m_held = false;
    }
    if (m_owner.m_stopRequest) {
        m_buffer->Stop();
        return WatchStep::Stopped;
    }
    return WatchStep::Wait;
}

void SAudio::_SThread::End(bool finished) {
    {
        CRITICAL_LOCK::Guard guard(m_owner.m_lock);
        m_buffer.reset();
        m_owner.m_stopRequest = false;
        m_owner.m_pause = false;
        m_owner.m_playing = false;
        m_owner.m_stopped = true;
    }
    if (finished) m_owner.OnEnd();
}

SAudio::SAudio() : m_pump(std::make_unique<_SThread>(*this)) {}

SAudio::~SAudio() {
    Stop();
}

bool SAudio::Play(const char* path) {
    Stop();
    auto file = std::make_unique<SMediaFile>(path ? path : "");
    if (!file->IsOpen()) return false;
    std::unique_ptr<platform::AudioReader> reader = platform::AudioReader::Open(std::move(file));
    if (!reader) return false;
    {
        CRITICAL_LOCK::Guard guard(m_lock);
        m_reader = std::move(reader);
        m_path = path;
    }
    if (!SetOutputType()) return false;
    StopThread();
    {
        CRITICAL_LOCK::Guard guard(m_lock);
        m_stopped = false;
        m_playing = true;
        ClearElapsed();
    }
    if (m_pump->Start()) return true;
    Stop();
    return false;
}

bool SAudio::SetOutputType() {
    bool ready = false;
    {
        CRITICAL_LOCK::Guard guard(m_lock);
        ready = m_reader &&
                m_reader->SetPcmOutput(platform::AUDIO_CHANNELS, platform::AUDIO_SAMPLE_RATE);
        if (ready) {
            // A file that does not tell its length plays all the same, as of length 0.
            m_duration = std::max<std::int64_t>(m_reader->GetDuration(), 0);
            m_durationMilliseconds = int(m_duration / 10'000);
            m_durationSeconds = int(m_duration / 10'000'000);
        }
    }
    if (!ready) Stop();
    return ready;
}

void SAudio::StopThread() {
    if (!HasReader()) return;
    if (m_pump->HasThread()) {
        {
            CRITICAL_LOCK::Guard guard(m_lock);
            m_stopRequest = true;
        }
        m_pump->Wait();
    }
    CRITICAL_LOCK::Guard guard(m_lock);
    m_pause = false;
    m_stopRequest = false;
    ClearElapsed();
    m_stopped = true;
    m_playing = false;
}

void SAudio::Stop() {
    if (!HasReader()) return;
    StopThread();
    CRITICAL_LOCK::Guard guard(m_lock);
    m_reader.reset();
    m_path = "";
    m_duration = 0;
    m_durationMilliseconds = 0;
    m_durationSeconds = 0;
    ClearElapsed();
}

void SAudio::SetPause(bool pause) {
    CRITICAL_LOCK::Guard guard(m_lock);
    m_pause = pause;
}

bool SAudio::IsPaused() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_pause;
}

void SAudio::SetVolume(int volume) {
    CRITICAL_LOCK::Guard guard(m_lock);
    m_volume = std::clamp(volume, platform::DSBVOLUME_MIN, platform::DSBVOLUME_MAX);
    m_pump->ApplyVolume(m_volume);
}

int SAudio::GetVolume() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_volume;
}

bool SAudio::HasReader() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_reader != nullptr;
}

bool SAudio::IsPlaying() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_playing;
}

bool SAudio::IsStopped() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_stopped;
}

bool SAudio::IsStopRequested() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_stopRequest;
}

SString SAudio::GetPath() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_path;
}

std::int64_t SAudio::GetDuration() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_duration;
}

int SAudio::GetDurationMilliseconds() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_durationMilliseconds;
}

int SAudio::GetDurationSeconds() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_durationSeconds;
}

int SAudio::GetElapsedMilliseconds() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_elapsedMilliseconds;
}

int SAudio::GetElapsedSeconds() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_elapsedSeconds;
}

void SAudio::AddPlayed(int bytes) {
    m_playedBytes += bytes;
    std::int64_t milliseconds = m_playedBytes * 1000 / BYTES_PER_SECOND;
    if (m_duration > 0) milliseconds = std::min<std::int64_t>(milliseconds, m_durationMilliseconds);
    m_elapsedMilliseconds = int(milliseconds);
    m_elapsedSeconds = m_elapsedMilliseconds / 1000;
}

void SAudio::ClearElapsed() {
    m_playedBytes = 0;
    m_elapsedMilliseconds = 0;
    m_elapsedSeconds = 0;
}
