#pragma once
#include <cstdint>
#include <memory>

#include "core/text/SString.h"
#include "core/threads/CRITICAL_LOCK.h"
#include "platform/Forward.h"

// Plays one sound file at a time: the file is decoded into 16-bit stereo PCM at
// 44,100 Hz and streamed by a pump thread into a 16-second ring of the
// framework's audio device, about eight seconds ahead of the play position.
class SAudio {
public:
    // Construction: full volume, idle.
    SAudio();
    // Stops the sound. A subclass that overrides OnEnd calls Stop in its own
    // destructor, since the pump may call it until then.
    virtual ~SAudio();
    SAudio(const SAudio&) = delete;
    SAudio& operator=(const SAudio&) = delete;

    // Playing.
    // Stops what plays, opens the file and starts the pump; false when the file
    // cannot be opened or decoded, or no pump can start: the player is idle then.
    bool Play(const char* path);
    // Asks the reader held for the stream's PCM and reads the duration; on
    // failure the player is reset (Stop) and false is answered.
    bool SetOutputType();
    // Ends the pump, without OnEnd, and waits for it; the reader stays.
    void StopThread();
    // StopThread, then releases the reader: the player is idle.
    void Stop();
    // While set the sound holds its place; cleared, it plays on from there.
    void SetPause(bool pause);
    bool IsPaused();
    // Attenuation in hundredths of a decibel, -10,000 (silence) to 0 (full
    // volume); the sound that plays takes it at once.
    void SetVolume(int volume);
    int GetVolume();

    // State.
    bool HasReader();
    // From the start of a sound until it ends or is stopped.
    bool IsPlaying();
    // The pump is not running.
    bool IsStopped();
    bool IsStopRequested();
    SString GetPath();
    // The sound's length, in 100-nanosecond units and whole milliseconds and
    // seconds; 0 when the file does not tell it.
    std::int64_t GetDuration();
    int GetDurationMilliseconds();
    int GetDurationSeconds();
    // How much has been played, never more than a known duration.
    int GetElapsedMilliseconds();
    int GetElapsedSeconds();

protected:
    // Called on the pump thread when a sound has played to its end; not after
    // StopThread, nor when the file could not be read to its end.
    virtual void OnEnd() {}

private:
    class _SThread;

    // Under the lock: the play position moved by bytes.
    void AddPlayed(int bytes);
    // Under the lock.
    void ClearElapsed();

    int m_volume = 0;
    SString m_path;
    std::unique_ptr<platform::AudioReader> m_reader;
    std::int64_t m_duration = 0;
    int m_durationSeconds = 0;
    int m_durationMilliseconds = 0;
    std::int64_t m_playedBytes = 0; // kept whole, so no rounding builds up
    int m_elapsedSeconds = 0;
    int m_elapsedMilliseconds = 0;
    bool m_stopRequest = false;
    bool m_stopped = true;
    bool m_playing = false;
    bool m_pause = false;
    CRITICAL_LOCK m_lock; // guards the reader, the elapsed time, the flags and the volume
    std::unique_ptr<_SThread> m_pump; // ends before the lock goes
};
