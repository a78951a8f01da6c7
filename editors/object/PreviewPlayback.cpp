/*
 * Turns repeat counts, a range and a random mode into one frame index per step. Until Start has
 * run, Step answers -1 because the count is 0. Step reads the frame at the current position, then
 * hands over to the talk, backward or forward stepper to choose the next position. The random
 * modes look the position up in m_order, while plain playback uses the position itself. A talk
 * profile takes over the stepping entirely, so the range and the repeat counts have no effect
 * then.
 */
#include "editors/object/PreviewPlayback.h"

#include <utility>

namespace {

constexpr int kEndless = -1;
// Stored in the range pass counter itself, which otherwise counts up from 0, so -1 cannot be
// mistaken for a count.
constexpr int kRangeFinished = -1;
constexpr int kEndOfTalk = -1;
constexpr int kTalkGroups = 3;
constexpr uint32_t kRareChance = 6;

} // namespace

PreviewPlayback::PreviewPlayback(Source random32, Source shuffle)
    : m_random32(std::move(random32)), m_shuffle(std::move(shuffle)) {
    m_talk.fill(kEndOfTalk);
}

void PreviewPlayback::Start(int frameCount, const ANIM_PLAYBACK& values) {
    m_values = values;
    m_count = frameCount > 0 ? frameCount : 0;
    m_position = 0;
    // A range end past the last frame would show frames the direction lacks.
    if (m_values.rangeMax == -1 || m_values.rangeMax > m_count - 1) m_values.rangeMax = m_count - 1;
    m_passesDone = 0;
    m_rangePassesDone = 0;
    m_order.resize(size_t(m_count));
    for (int i = 0; i < m_count; i++)
        m_order[size_t(i)] = i;
    InitOrder();
    m_talkPosition = -1;
    m_talk.fill(kEndOfTalk);
    // Talk splits the frames into three equal groups: 10 frames give groups of 3, and frame 9
    // belongs to none. Fewer than three frames still give a size of 1, which keeps the division in
    // DrawTalkGroup valid.
    m_groupSize = m_count / kTalkGroups > 0 ? m_count / kTalkGroups : 1;
    m_backward =
        m_values.random == kRandomNone && m_values.profile == kProfileNone && m_values.fps < 0;
    if (m_backward) m_position = m_count - 1;
}

void PreviewPlayback::InitOrder() {
    // Frame mode draws just the first position here; StepForward draws the later ones as it
    // reaches them.
    if (m_values.random == kRandomAnimation || m_values.random == kRandomLoop)
        Reshuffle();
    else if (m_values.random == kRandomFrame)
        DrawFrameAt(m_position);
}

void PreviewPlayback::Reshuffle() {
    for (int i = 0; i < m_count; i++)
        m_order[size_t(i)] = i;
    ShuffleOrder();
}

void PreviewPlayback::ShuffleOrder() {
    std::vector<int> pool = m_order;
    for (int j = 0; j < m_count; j++) {
        // Lies in [0, 1), so k stays below the pool size: with 5 frames left, a draw of 16384
        // gives 0.5 and picks index 2. Erasing the pick makes the result a permutation.
        const double draw = double(m_shuffle() % kShuffleRange) / kShuffleRange;
        const auto k = size_t(double(pool.size()) * draw);
        m_order[size_t(j)] = pool[k];
        pool.erase(pool.begin() + std::ptrdiff_t(k));
    }
}

void PreviewPlayback::DrawFrameAt(int position) {
    // StepForward passes m_count itself at the end of a pass; that draw is dropped.
    if (position < 0 || position >= m_count) return;
    m_order[size_t(position)] = m_count > 1 ? int(m_random32() % uint32_t(m_count)) : 0;
}

int PreviewPlayback::Step() {
    if (m_count == 0) return -1;
    if (m_count == 1) return 0;
    const int frame = m_values.random != kRandomNone ? m_order[size_t(m_position)] : m_position;
    if (m_values.profile != kProfileNone)
        StepTalk();
    else if (m_backward)
        StepBackward();
    else
        StepForward();
    return frame;
}

void PreviewPlayback::StepBackward() {
    m_position--;
    if (m_position < m_values.rangeMin && m_rangePassesDone != kRangeFinished) {
        if (m_values.rangeCount == kEndless) {
            m_position = m_values.rangeMax;
        } else if (m_values.rangeCount > 0) {
            // The count is of repeats after the first run, so 2 shows the range three times.
            if (++m_rangePassesDone <= m_values.rangeCount)
                m_position = m_values.rangeMax;
            else
                m_rangePassesDone = kRangeFinished;
        } else {
            m_rangePassesDone = kRangeFinished;
        }
    }
    if (m_position >= 0) return;
    if (m_values.loopCount == kEndless) {
        m_position = m_count - 1;
        m_rangePassesDone = 0;
    } else if (m_values.loopCount > 0) {
        if (++m_passesDone <= m_values.loopCount) {
            m_position = m_count - 1;
        } else {
            m_passesDone = 0;
            m_position = 0;
        }
        m_rangePassesDone = 0;
    } else {
        m_position = 0;
        m_passesDone = 0;
        m_rangePassesDone = 0;
    }
}

void PreviewPlayback::StepForward() {
    m_position++;
    if (m_values.random == kRandomFrame) DrawFrameAt(m_position);
    // Tested before the end of the pass, since a range ending on the last frame must also jump
    // back. With 6 frames, range 2 to 4 and one repeat, a pass runs 0 1 2 3 4 2 3 4 5.
    if (m_values.random == kRandomNone && m_position > m_values.rangeMax &&
        m_rangePassesDone != kRangeFinished) {
        if (m_values.rangeCount == kEndless) {
            m_position = m_values.rangeMin;
        } else if (m_values.rangeCount > 0) {
            if (++m_rangePassesDone <= m_values.rangeCount)
                m_position = m_values.rangeMin;
            else
                m_rangePassesDone = kRangeFinished;
        } else {
            m_rangePassesDone = kRangeFinished;
        }
    }
    if (m_position < m_count) return;
    m_position = 0;
    m_rangePassesDone = 0;
    // Loop mode takes a new order for a repeated pass, while animation mode keeps its order until
    // the repeats run out.
    const bool reshuffleAll = m_values.random == kRandomAnimation || m_values.random == kRandomLoop;
    if (m_values.loopCount == kEndless) {
        if (m_values.random == kRandomLoop) Reshuffle();
    } else if (m_values.loopCount > 0 && ++m_passesDone <= m_values.loopCount) {
        if (m_values.random == kRandomLoop) Reshuffle();
    } else {
        m_passesDone = 0;
        if (reshuffleAll) Reshuffle();
        if (m_values.random == kRandomFrame) DrawFrameAt(0);
    }
}

void PreviewPlayback::StepTalk() {
    const int next = m_talkPosition + 1;
    const int entry = next < kTalkEntries ? m_talk[size_t(next)] : kEndOfTalk;
    if (entry != kEndOfTalk) {
        m_talkPosition = next;
        m_position = entry < m_count ? entry : 0;
        return;
    }
    MakeTalkSequence();
}

int PreviewPlayback::DrawTalkLength() {
    switch (m_values.profile) {
    case kProfileNeutral:
    case kProfileProud:
    case kProfileShy:
        // Gives 2 to 5. The longest length of any profile is 6, which leaves the seventh slot for
        // the end mark.
        return 2 + int(m_random32() & 3);
    case kProfileAngry:
    case kProfileHysteric:
    case kProfileNervous:
        return 1 + int(m_random32() % 3);
    case kProfileArrogant:
    case kProfileCalm:
    case kProfileModest:
        return 4 + int(m_random32() % 3);
    default:
        return 0;
    }
}

int PreviewPlayback::DrawTalkGroup() {
    // A sequence from group 1 or 2 is followed by one from group 0, so the talk keeps returning to
    // the first third.
    if (m_position / m_groupSize != 0) return 0;
    switch (m_values.profile) {
    case kProfileNeutral:
    case kProfileCalm:
    case kProfileHysteric:
        return 1 + int(m_random32() & 1);
    case kProfileAngry:
    case kProfileArrogant:
    case kProfileProud:
        return m_random32() % kRareChance == 0 ? 1 : 2;
    case kProfileModest:
    case kProfileNervous:
    case kProfileShy:
        return m_random32() % kRareChance == 0 ? 2 : 1;
    default:
        return 0;
    }
}

void PreviewPlayback::MakeTalkSequence() {
    const int length = DrawTalkLength();
    // Must be drawn before m_position changes below, as it depends on the group of the frame last
    // chosen.
    const int group = DrawTalkGroup();
    for (int i = 0; i < length; i++) {
        int entry = 0;
        // With one frame a group every draw repeats it: a run then shows it again.
        do {
            const int r = m_groupSize > 1 ? int(m_random32() % uint32_t(m_groupSize)) : 0;
            entry = m_groupSize * group + r;
        } while (m_groupSize > 1 && i > 0 && entry == m_talk[size_t(i - 1)]);
        m_talk[size_t(i)] = entry;
    }
    m_talk[size_t(length)] = kEndOfTalk;
    m_talkPosition = 0;
    // Groups 1 and 2 are empty below three frames.
    m_position = length > 0 && m_talk[0] < m_count ? m_talk[0] : 0;
}
