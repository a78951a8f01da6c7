#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "project/ObjectFrames.h"

// The order in which the object preview shows the frames of a direction: whole
// passes and a looped range with their repeat counts, forward or backward, three
// random modes and the talk profiles. It never stops by itself. Both random
// sources are given: random32 for the frame and talk draws, and shuffle, the C
// library's rand() (0 to 32767), for shuffling the order.
class PreviewPlayback {
public:
    using Source = std::function<uint32_t()>;
    static constexpr int kTalkEntries = 7;
    static constexpr int kShuffleRange = 32768;

    PreviewPlayback(Source random32, Source shuffle);

    // Every counter, the order and the talk sequence start again. A range max of
    // -1, or one past the last frame, is the last frame.
    void Start(int frameCount, const ANIM_PLAYBACK& values);
    // The frame to show now (-1 with no frames), then the next position.
    int Step();

    int GetFrameCount() const { return m_count; }
    int GetPosition() const { return m_position; }
    bool IsBackward() const { return m_backward; }
    int GetPassesDone() const { return m_passesDone; }
    int GetRangePassesDone() const { return m_rangePassesDone; }
    int GetTalkGroupSize() const { return m_groupSize; }
    const std::vector<int>& GetOrder() const { return m_order; }
    // The talk sequence: up to six frames, then -1.
    const std::array<int, kTalkEntries>& GetTalk() const { return m_talk; }

private:
    void InitOrder();
    void ShuffleOrder();
    void Reshuffle();
    // The frame of a position in random mode "Frame".
    void DrawFrameAt(int position);
    void StepBackward();
    void StepForward();
    void StepTalk();
    void MakeTalkSequence();
    int DrawTalkLength();
    int DrawTalkGroup();

    Source m_random32;
    Source m_shuffle;
    ANIM_PLAYBACK m_values;
    int m_count = 0;
    int m_position = 0;
    bool m_backward = false;
    int m_passesDone = 0;
    int m_rangePassesDone = 0;
    std::vector<int> m_order;
    std::array<int, kTalkEntries> m_talk{};
    int m_talkPosition = -1;
    int m_groupSize = 1;
};
