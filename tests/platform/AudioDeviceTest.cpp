/*
 * Opens audio devices under different SDL drivers and watches how buffers created from them
 * advance. SDL_AUDIODRIVER is set through ScopedEnvironment before Open runs, so the choice of
 * driver is in place when the device starts. A buffer's play position is the measure of progress:
 * it moves while an open device plays, or when a test calls Mix itself.
 */
#include "platform/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "common/ScopedEnvironment.h"

namespace {

TEST(AudioDevice, OpensTheDummyDriverAndPlaysInRealTime) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    platform::AudioDevice device;
    ASSERT_TRUE(device.Open());
    EXPECT_TRUE(device.IsOpen());
    auto buffer = device.CreateBuffer(platform::AUDIO_SAMPLE_RATE * platform::AUDIO_FRAME_BYTES);
    buffer->Play();
    auto start = std::chrono::steady_clock::now();
    // The test never calls Mix here, so the position can only move by the device's own playing.
    // The three-second limit turns a stalled device into a failed check below instead of a hang.
    while (buffer->GetPlayPosition() == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(buffer->GetPlayPosition(), 0);
    // Far less than the second it would take if the device played faster.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));

    device.Close();
    EXPECT_FALSE(device.IsOpen());
    int position = buffer->GetPlayPosition();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(buffer->GetPlayPosition(), position);
}

TEST(AudioDevice, WithoutADriverOpenFailsAndBuffersStillMix) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "nosuchdriver");
    platform::AudioDevice device;
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.IsOpen());
    auto buffer = device.CreateBuffer(8);
    buffer->Play();
    // Filled with 0xAA so that zeros afterwards prove Mix wrote all six bytes.
    std::vector<std::uint8_t> out(6, 0xAA);
    device.Mix(out.data(), 6); // a frame and a half: the half is silence
    EXPECT_EQ(out, std::vector<std::uint8_t>(6, 0));
    // Only the whole 4-byte frame counts as played, not the six bytes asked for.
    EXPECT_EQ(buffer->GetPlayPosition(), 4);
}

// On a machine without a sound card the ALSA driver fails; it says nothing.
TEST(AudioDevice, OpeningTheAlsaDriverPrintsNothing) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "alsa");
    platform::AudioDevice device;
    testing::internal::CaptureStderr();
    device.Open();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(AudioDevice, BuffersHoldWholeFrames) {
    platform::AudioDevice device;
    // Sizes round down to whole 4-byte frames: 10 becomes 8, while 3 leaves no frame and so gives
    // no buffer.
    EXPECT_EQ(device.CreateBuffer(10)->GetSize(), 8);
    EXPECT_EQ(device.CreateBuffer(3), nullptr);
    EXPECT_EQ(device.CreateBuffer(-4), nullptr);
}

} // namespace
