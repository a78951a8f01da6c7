#include "core/media/SAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "common/ScopedEnvironment.h"
#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "common/WaveFile.h"
#include "core/media/SAudioOutput.h"
#include "platform/AudioDevice.h"

namespace {

constexpr int RATE = 44100;
constexpr int STEP = RATE / 10; // frames heard at a time

// Counts the ends it is told of.
class CountingAudio : public SAudio {
public:
    ~CountingAudio() override { Stop(); }
    int GetEnds() const { return m_ends; }

protected:
    void OnEnd() override { m_ends++; }

private:
    std::atomic<int> m_ends = 0;
};

bool WaitFor(const std::function<bool()>& condition) {
    auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The player on a device that is never opened: the test plays it with Mix, so
// it hears every sample the player queued, as fast as the pump can follow.
class SAudioTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        m_savedDevice = AudioOutput->ReplaceDevice(std::make_unique<platform::AudioDevice>());
    }
    void TearDown() override {
        m_audio.Stop();
        AudioOutput->ReplaceDevice(std::move(m_savedDevice));
        TempTree::TearDown();
    }

    std::string WriteSound(const std::string& name, const std::string& bytes) {
        MakeFile(name, bytes);
        return Path(name);
    }
    // A stereo sound at 44,100 Hz whose frames tell their index.
    std::string WriteIndexSound(const std::string& name, int frames) {
        return WriteSound(name, MakeWaveFile(2, RATE, 16, frames, IndexSample));
    }

    // Plays frames of the mix into the output heard; true when any was not silent.
    bool Hear(int frames) {
        size_t old = m_heard.size();
        m_heard.resize(old + size_t(frames) * 2);
        AudioOutput->GetDevice()->Mix(m_heard.data() + old, frames * 4);
        for (size_t i = old; i < m_heard.size(); i++)
            if (m_heard[i] != 0) return true;
        return false;
    }
    // Starts the sound and lets the pump fill its queue before the test hears
    // more than a frame of it: paused, the pump stops the ring only once its
    // queue is full.
    void PlayQueued(const std::string& path) {
        ASSERT_TRUE(m_audio.Play(path.c_str()));
        ASSERT_TRUE(WaitFor([&] { return Hear(1); })); // the ring has started
        m_audio.SetPause(true);
        WaitUntilHeld();
        PlayOn();
    }
    // Hears single frames until the pump has stopped the ring for a pause.
    void WaitUntilHeld() {
        ASSERT_TRUE(WaitFor([&] { return !Hear(1); }));
    }
    // Clears the pause and hears single frames until the ring plays again.
    void PlayOn() {
        m_audio.SetPause(false);
        ASSERT_TRUE(WaitFor([&] { return Hear(1); }));
    }
    // Hears frames a tenth of a second at a time, each time giving the pump
    // the pass in which it sees the play position move and refills the queue.
    void Listen(int frames) {
        for (int done = 0; done < frames; done += STEP) {
            int before = m_audio.GetElapsedMilliseconds();
            bool sound = Hear(std::min(STEP, frames - done));
            if (sound && before < m_audio.GetDurationMilliseconds()) {
                ASSERT_TRUE(WaitFor([&] { return m_audio.GetElapsedMilliseconds() != before; }));
            }
        }
    }
    // The indexes of the frames heard, silence left out.
    std::vector<int> HeardIndexes() const {
        std::vector<int> indexes;
        for (size_t i = 0; i < m_heard.size(); i += 2) {
            int index = IndexOfFrame(m_heard[i], m_heard[i + 1]);
            if (index >= 0) indexes.push_back(index);
        }
        return indexes;
    }
    static std::vector<int> Sequence(int count) {
        std::vector<int> indexes(size_t(count), 0);
        std::iota(indexes.begin(), indexes.end(), 0);
        return indexes;
    }

    CountingAudio m_audio;
    std::vector<std::int16_t> m_heard;
    std::unique_ptr<platform::AudioDevice> m_savedDevice;
};

TEST_F(SAudioTest, LongSoundLoopsTheRingWithoutLosingOrRepeatingASample) {
    const int frames = 20 * RATE; // beyond the 16-second ring
    PlayQueued(WriteIndexSound("long.wav", frames));
    EXPECT_EQ(m_audio.GetDurationSeconds(), 20);
    Listen(frames + RATE);
    ASSERT_TRUE(WaitFor([&] { return m_audio.GetEnds() > 0; }));
    EXPECT_EQ(HeardIndexes(), Sequence(frames));
    EXPECT_EQ(m_audio.GetEnds(), 1);
    EXPECT_EQ(m_audio.GetElapsedMilliseconds(), 20'000);
}

TEST_F(SAudioTest, ShortSoundReportsItsPositionAndEndsOncePlayedOut) {
    const int frames = RATE * 3 / 2;
    std::string path = WriteIndexSound("short.wav", frames);
    PlayQueued(path);
    EXPECT_STREQ(m_audio.GetPath().GetText(), path.c_str());
    EXPECT_EQ(m_audio.GetDuration(), 15'000'000);
    EXPECT_EQ(m_audio.GetDurationMilliseconds(), 1500);
    EXPECT_EQ(m_audio.GetDurationSeconds(), 1);

    Listen(RATE - int(HeardIndexes().size()));
    EXPECT_EQ(m_audio.GetElapsedMilliseconds(), 1000);
    EXPECT_EQ(m_audio.GetElapsedSeconds(), 1);
    EXPECT_TRUE(m_audio.IsPlaying());
    EXPECT_EQ(m_audio.GetEnds(), 0);

    Listen(RATE); // half a second past the end: silence
    ASSERT_TRUE(WaitFor([&] { return m_audio.GetEnds() > 0; }));
    EXPECT_FALSE(m_audio.IsPlaying());
    EXPECT_EQ(m_audio.GetEnds(), 1);
    EXPECT_EQ(m_audio.GetElapsedMilliseconds(), 1500); // never past the duration
    EXPECT_EQ(HeardIndexes(), Sequence(frames));
    EXPECT_TRUE(m_audio.HasReader());
}

TEST_F(SAudioTest, PauseHoldsThePlaceAndPlayingOnMissesNothing) {
    const int frames = 3 * RATE;
    PlayQueued(WriteIndexSound("sound.wav", frames));
    Listen(RATE / 2);
    m_audio.SetPause(true);
    WaitUntilHeld();
    int elapsed = m_audio.GetElapsedMilliseconds();
    EXPECT_FALSE(Hear(RATE)); // a second of silence
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(m_audio.GetElapsedMilliseconds(), elapsed);
    EXPECT_TRUE(m_audio.IsPaused());
    EXPECT_TRUE(m_audio.IsPlaying());

    PlayOn();
    Listen(3 * RATE);
    ASSERT_TRUE(WaitFor([&] { return m_audio.GetEnds() > 0; }));
    EXPECT_EQ(HeardIndexes(), Sequence(frames));
    EXPECT_EQ(m_audio.GetEnds(), 1);
    EXPECT_FALSE(m_audio.IsPaused());
}

TEST_F(SAudioTest, StopThreadEndsThePumpAtOnceWithoutOnEnd) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        PlayQueued(WriteIndexSound("sound.wav", 10 * RATE));
        Listen(RATE / 5);
        if (paused) {
            m_audio.SetPause(true);
            WaitUntilHeld();
        }
        auto start = std::chrono::steady_clock::now();
        m_audio.StopThread();
        // A millisecond or two when the machine is idle; the bound only has to
        // tell that from waiting out the ten seconds the sound lasts.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(m_audio.IsStopped());
        EXPECT_FALSE(m_audio.IsPlaying());
        EXPECT_FALSE(m_audio.IsPaused());
        EXPECT_FALSE(m_audio.IsStopRequested());
        EXPECT_EQ(m_audio.GetElapsedMilliseconds(), 0);
        EXPECT_EQ(m_audio.GetEnds(), 0);
        EXPECT_FALSE(Hear(RATE / 10)); // the ring is gone
        EXPECT_TRUE(m_audio.HasReader());

        m_audio.Stop();
        EXPECT_FALSE(m_audio.HasReader());
        EXPECT_TRUE(m_audio.GetPath().IsEmpty());
        EXPECT_EQ(m_audio.GetDuration(), 0);
    }
}

TEST_F(SAudioTest, VolumeAttenuatesFromTheStartAndAtOnce) {
    auto tone = [](int, int channel) { return channel == 0 ? 20000 : -20000; };
    m_audio.SetVolume(-602); // half the amplitude
    PlayQueued(WriteSound("tone.wav", MakeWaveFile(2, RATE, 16, 4 * RATE, tone)));
    m_heard.clear();
    ASSERT_TRUE(Hear(16));
    EXPECT_NEAR(m_heard[0], 10000, 1);
    EXPECT_NEAR(m_heard[1], -10000, 1);

    m_audio.SetVolume(-20000);
    EXPECT_EQ(m_audio.GetVolume(), -10000);
    EXPECT_FALSE(Hear(16));
    m_audio.SetVolume(100);
    EXPECT_EQ(m_audio.GetVolume(), 0);
    m_heard.clear();
    Hear(1);
    EXPECT_EQ(m_heard, (std::vector<std::int16_t>{20000, -20000}));
}

TEST_F(SAudioTest, SoundWithoutSamplesNeverStartsNorEnds) {
    ASSERT_TRUE(m_audio.Play(WriteIndexSound("empty.wav", 0).c_str()));
    EXPECT_EQ(m_audio.GetDuration(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Hear(RATE));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(m_audio.IsPlaying());
    EXPECT_FALSE(m_audio.IsStopped());
    m_audio.StopThread();
    EXPECT_TRUE(m_audio.IsStopped());
    EXPECT_EQ(m_audio.GetEnds(), 0);
}

TEST_F(SAudioTest, FilesThatCannotBePlayedLeaveThePlayerIdle) {
    MakeFile("notes.wav", "these are notes, not a sound\n");
    PlayQueued(WriteIndexSound("sound.wav", RATE));
    const std::string cases[] = {Path("missing.wav"), Path("notes.wav"), Path(""), ""};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(m_audio.Play(path.c_str()));
        EXPECT_FALSE(m_audio.HasReader());
        EXPECT_TRUE(m_audio.IsStopped());
        EXPECT_FALSE(m_audio.IsPlaying());
        EXPECT_TRUE(m_audio.GetPath().IsEmpty());
    }
    EXPECT_FALSE(m_audio.Play(nullptr));
    EXPECT_EQ(m_audio.GetEnds(), 0);
}

TEST_F(SAudioTest, NewSoundReplacesThePlayingOne) {
    PlayQueued(WriteIndexSound("first.wav", 5 * RATE));
    Listen(RATE / 2);
    auto tone = [](int, int) { return 1234; };
    std::string second = WriteSound("second.wav", MakeWaveFile(1, 22050, 16, 22050, tone));
    PlayQueued(second);
    EXPECT_STREQ(m_audio.GetPath().GetText(), second.c_str());
    EXPECT_EQ(m_audio.GetEnds(), 0);
    m_heard.clear();
    Listen(RATE / 2);
    EXPECT_EQ(m_heard[RATE / 4], 1234); // the mono sound on both sides
    EXPECT_EQ(m_heard[RATE / 4 + 1], 1234);
}

TEST_F(SAudioTest, PlaysCompressedSounds) {
    PlayQueued(platform::ToInternalPath(TestDataPath("sound/tone.ogg").c_str()));
    EXPECT_EQ(m_audio.GetDurationMilliseconds(), 1000);
    Listen(2 * RATE);
    ASSERT_TRUE(WaitFor([&] { return m_audio.GetEnds() > 0; }));
    EXPECT_EQ(m_audio.GetEnds(), 1);
    EXPECT_EQ(m_audio.GetElapsedMilliseconds(), 1000);
}

TEST_F(SAudioTest, WithoutAnAudioDeviceNothingPlays) {
    AudioOutput->Close();
    ASSERT_TRUE(m_audio.Play(WriteIndexSound("sound.wav", RATE).c_str()));
    ASSERT_TRUE(WaitFor([&] { return m_audio.IsStopped(); }));
    EXPECT_FALSE(m_audio.IsPlaying());
    EXPECT_EQ(m_audio.GetEnds(), 0);
}

TEST_F(SAudioTest, PlaysToTheEndOnTheDummyDriver) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(AudioOutput->GetDevice()->Open());
    ASSERT_TRUE(m_audio.Play(WriteIndexSound("sound.wav", RATE / 5).c_str()));
    ASSERT_TRUE(WaitFor([&] { return m_audio.GetEnds() > 0; }));
    EXPECT_EQ(m_audio.GetEnds(), 1);
    EXPECT_EQ(m_audio.GetElapsedMilliseconds(), 200);
}

// The framework asks for the output at start-up; the device opens when a sound
// first needs it, and a machine where that fails is not asked again.
TEST(SAudioOutput, OpensTheDeviceOnFirstUseOnce) {
    std::unique_ptr<platform::AudioDevice> saved = AudioOutput->ReplaceDevice(nullptr);
    {
        ScopedEnvironment driver("SDL_AUDIODRIVER", "nosuchdriver");
        AudioOutput->OpenWhenUsed();
        EXPECT_EQ(AudioOutput->GetDevice(), nullptr);
        EXPECT_EQ(AudioOutput->UseDevice(), nullptr);
    }
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(AudioOutput->UseDevice(), nullptr);

    AudioOutput->OpenWhenUsed();
    EXPECT_EQ(AudioOutput->GetDevice(), nullptr);
    platform::AudioDevice* device = AudioOutput->UseDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsOpen());
    EXPECT_EQ(AudioOutput->UseDevice(), device);

    AudioOutput->Close();
    AudioOutput->OpenWhenUsed();
    AudioOutput->Close();
    EXPECT_EQ(AudioOutput->UseDevice(), nullptr);
    AudioOutput->ReplaceDevice(std::move(saved));
}

} // namespace
