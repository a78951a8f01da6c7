/*
 * Checks which frame a preview shows at each step, for plain, ranged, backward, random and talking
 * playback. Each test fills an ANIM_PLAYBACK, passes it to Start with a frame count, and then
 * reads the frames that Step returns one by one. Start has to come first, since it sets the
 * position and order that the steps go through. Randomness comes from two functions given to the
 * constructor, so the tests can seed the draws or script them outright.
 */
#include "editors/object/PreviewPlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Talk runs are drawn at random, so the range checks take many steps to meet the less common
// draws.
constexpr int kTalkSteps = 1000;

// Seeded sources: the same draws on every run.
class PreviewPlaybackTest : public testing::Test {
protected:
    // Both sources capture the fixture and draw from its one generator, so a playback must not
    // outlive the test, and a draw by either source moves the other along. The second source stays
    // within 0 to 32767.
    PreviewPlayback Make() {
        return PreviewPlayback([this] { return uint32_t(m_random()); },
                               [this] { return uint32_t(m_random() % 32768u); });
    }
    // Step returns the current position's frame and then moves on, so the first entry is the frame
    // playback starts at.
    static std::vector<int> Steps(PreviewPlayback& playback, int count) {
        std::vector<int> frames;
        for (int i = 0; i < count; i++)
            frames.push_back(playback.Step());
        return frames;
    }
    // The period is derived from fps here, so the two cannot disagree in a case.
    static ANIM_PLAYBACK Values(int fps, int loopCount, int rangeMin, int rangeMax, int rangeCount,
                                int random, int profile) {
        ANIM_PLAYBACK values;
        values.fps = fps;
        values.period = GetFramePeriod(fps);
        values.loopCount = loopCount;
        values.rangeMin = rangeMin;
        values.rangeMax = rangeMax;
        values.rangeCount = rangeCount;
        values.random = random;
        values.profile = profile;
        return values;
    }

    // GoogleTest builds a new fixture for each test, so every test starts from this seed;
    // playbacks made within one test continue the same stream.
    std::mt19937 m_random{20261214};
};

} // namespace

TEST_F(PreviewPlaybackTest, PositionSequencesOfPassesRangesAndDirections) {
    struct CASE {
        const char* name;
        int frames;
        // rangeCount counts repeats beyond the first showing: with range 2 to 4 and a count of 2,
        // frames 2 3 4 appear three times before 5 follows. A count of -1 never leaves the range,
        // and a rangeMax of -1 or past the end means the last frame.
        ANIM_PLAYBACK values;
        // Backward play with a finite loopCount shows frame 0 once more when its passes are used
        // up, then restarts at rangeMax: the five-frame case with range 2 to 3 goes on from 3, not
        // 4, and does not repeat the range again. With loopCount -1 there is no extra 0. Without
        // frames, each step gives -1.
        std::vector<int> shown;
    } cases[] = {
        {"forward range twice", 8, Values(6, 0, 2, 4, 2, 0, 0), {0, 1, 2, 3, 4, 2, 3, 4, 2, 3,
                                                                 4, 5, 6, 7, 0, 1, 2, 3, 4, 2}},
        {"forward one more pass",
         5,
         Values(6, 1, 0, -1, 0, 0, 0),
         {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2}},
        {"forward endless range", 5, Values(6, 0, 1, 2, -1, 0, 0), {0, 1, 2, 1, 2, 1, 2, 1}},
        {"backward one more pass",
         4,
         Values(-6, 1, 0, -1, 0, 0, 0),
         {3, 2, 1, 0, 3, 2, 1, 0, 0, 3, 2, 1, 0}},
        {"backward range",
         5,
         Values(-6, 0, 2, 3, 1, 0, 0),
         {4, 3, 2, 3, 2, 1, 0, 0, 3, 2, 1, 0, 0}},
        {"backward endless", 3, Values(-10, -1, 0, -1, 0, 0, 0), {2, 1, 0, 2, 1, 0, 2}},
        {"range max past the last frame", 4, Values(-6, -1, 3, 9, -1, 0, 0), {3, 3, 3, 3}},
        {"range max -1 reaches the last frame",
         4,
         Values(6, 0, 2, -1, 1, 0, 0),
         {0, 1, 2, 3, 2, 3, 0}},
        {"one frame", 1, Values(6, -1, 0, -1, -1, 0, 0), {0, 0, 0}},
        {"no frames", 0, Values(6, -1, 0, -1, -1, 0, 0), {-1, -1}},
        {"unknown random mode plays in order without ranges",
         4,
         Values(6, 0, 1, 1, -1, -1, 0),
         {0, 1, 2, 3, 0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewPlayback playback = Make();
        playback.Start(c.frames, c.values);
        EXPECT_EQ(Steps(playback, int(c.shown.size())), c.shown);
    }
}

TEST_F(PreviewPlaybackTest, NegativeFpsPlaysBackwardOnlyWithoutRandomModeOrProfile) {
    struct CASE {
        int random;
        int profile;
        bool backward;
        // Backward play of 8 frames begins at position 7, the last one; if a random mode or a
        // profile is set, the sign of fps is ignored and play begins at 0.
        int position;
    } cases[] = {{0, 0, true, 7}, {1, 0, false, 0}, {3, 0, false, 0}, {0, 2, false, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.random << " " << c.profile);
        PreviewPlayback playback = Make();
        playback.Start(8, Values(-10, -1, 0, -1, 0, c.random, c.profile));
        EXPECT_EQ(playback.IsBackward(), c.backward);
        EXPECT_EQ(playback.GetPosition(), c.position);
    }
}

TEST_F(PreviewPlaybackTest, RandomModesShuffleOncePerPassOrDrawEachFrame) {
    constexpr int kFrames = 6;
    // Every pass is exactly kFrames steps long, so each inner vector lines up with one run through
    // the order.
    auto passes = [this](int random, int loopCount) {
        PreviewPlayback playback = Make();
        playback.Start(kFrames, Values(6, loopCount, 0, -1, 0, random, 0));
        std::vector<std::vector<int>> shown;
        for (int pass = 0; pass < 8; pass++)
            shown.push_back(Steps(playback, kFrames));
        return shown;
    };
    // The vector is taken by value because sorting would otherwise spoil the order the caller
    // still compares.
    auto isPermutation = [](std::vector<int> frames) {
        std::sort(frames.begin(), frames.end());
        for (int i = 0; i < kFrames; i++)
            if (frames[size_t(i)] != i) return false;
        return true;
    };
    const auto animation = passes(kRandomAnimation, -1);
    for (const auto& pass : animation) {
        EXPECT_TRUE(isPermutation(pass));
        EXPECT_EQ(pass, animation[0]) << "kept for ever";
    }
    const auto loop = passes(kRandomLoop, -1);
    // A reshuffle may by chance repeat the first order, so one differing pass among the eight is
    // enough.
    bool changed = false;
    for (const auto& pass : loop) {
        EXPECT_TRUE(isPermutation(pass));
        changed = changed || pass != loop[0];
    }
    EXPECT_TRUE(changed) << "reshuffled at the end of a pass";
    const auto frame = passes(kRandomFrame, -1);
    bool repeated = false;
    for (const auto& pass : frame) {
        for (int f : pass)
            EXPECT_TRUE(f >= 0 && f < kFrames);
        // Six free draws from six frames form a permutation in only 720 of 46656 cases, so a
        // repeat is expected soon.
        repeated = repeated || !isPermutation(pass);
    }
    EXPECT_TRUE(repeated) << "each position draws its own frame";
}

TEST_F(PreviewPlaybackTest, ShuffleTakesFromThePoolByTheLibraryDraw) {
    // Draws of 0.5, 0 and 0.99: the pool 0 1 2 gives 1, then 0, then 2.
    std::vector<uint32_t> draws = {16384, 0, 32700};
    size_t next = 0;
    // Each draw is divided by 32768 and multiplied by the size of the remaining pool: 16384 gives
    // 0.5 * 3 = 1.5, so index 1 is taken. From the pool 0 2, a draw of 0 takes 0, and the last
    // draw can only take 2.
    PreviewPlayback playback([] { return 0u; }, [&] { return draws[next++ % draws.size()]; });
    playback.Start(3, Values(6, -1, 0, -1, 0, kRandomAnimation, 0));
    EXPECT_EQ(playback.GetOrder(), (std::vector<int>{1, 0, 2}));
}

TEST_F(PreviewPlaybackTest, TalkRunsAlternateBetweenGroupZeroAndTheOthers) {
    // The shortest and longest run, in steps, that each profile may produce.
    struct CASE {
        int profile;
        int shortest;
        int longest;
    } cases[] = {{kProfileNeutral, 2, 5}, {kProfileAngry, 1, 3},    {kProfileArrogant, 4, 6},
                 {kProfileCalm, 4, 6},    {kProfileHysteric, 1, 3}, {kProfileModest, 4, 6},
                 {kProfileNervous, 1, 3}, {kProfileProud, 2, 5},    {kProfileShy, 2, 5}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.profile);
        PreviewPlayback playback = Make();
        playback.Start(9, Values(6, -1, 0, -1, 0, 0, c.profile));
        // Nine frames split into three groups of 3: 0 to 2, 3 to 5 and 6 to 8. Dividing a frame by
        // 3 therefore gives its group.
        EXPECT_EQ(playback.GetTalkGroupSize(), 3);
        // The first step makes a sequence at once and shows where it starts.
        playback.Step();
        int previousGroup = -1;
        for (int run = 0; run < 50; run++) {
            // The run is read before it is stepped through, so the step that shows the last entry
            // of one run must already have made the next.
            const auto talk = playback.GetTalk();
            int length = 0;
            // The bound is tested first because a run that fills the whole table has no -1 to end
            // it.
            while (length < PreviewPlayback::kTalkEntries && talk[size_t(length)] != -1)
                length++;
            ASSERT_GE(length, c.shortest);
            ASSERT_LE(length, c.longest);
            const int group = talk[0] / 3;
            for (int i = 0; i < length; i++) {
                EXPECT_EQ(talk[size_t(i)] / 3, group) << "one group a run";
                if (i > 0) {
                    EXPECT_NE(talk[size_t(i)], talk[size_t(i - 1)]);
                }
                EXPECT_EQ(playback.Step(), talk[size_t(i)]) << "each entry shows for one step";
            }
            // After group 1 or 2 comes group 0, and after group 0 one of the others. The first run
            // has no predecessor, so its group is left open.
            if (previousGroup > 0) {
                EXPECT_EQ(group, 0);
            } else if (previousGroup == 0) {
                EXPECT_NE(group, 0);
            }
            previousGroup = group;
        }
    }
}

TEST_F(PreviewPlaybackTest, TalkWithOneFrameAGroupEndsEveryStep) {
    for (int profile = -1; profile <= kProfileShy; profile++) {
        SCOPED_TRACE(profile);
        PreviewPlayback playback = Make();
        playback.Start(3, Values(6, -1, 0, -1, 0, 0, profile));
        // With a single frame in each group a run cannot avoid repeating itself, so only the range
        // of the frames is checked below.
        EXPECT_EQ(playback.GetTalkGroupSize(), 1);
        for (int step = 0; step < kTalkSteps; step++) {
            const int frame = playback.Step();
            ASSERT_TRUE(frame >= 0 && frame < 3);
        }
    }
}

TEST_F(PreviewPlaybackTest, TalkBelowThreeFramesShowsOnlyFramesThereAre) {
    // Two frames or one divided among three groups leave less than one frame a group, so talk must
    // still find a frame that exists.
    for (int frames : {2, 1}) {
        for (int random : {0, kRandomFrame}) {
            SCOPED_TRACE(testing::Message() << frames << " " << random);
            PreviewPlayback playback = Make();
            playback.Start(frames, Values(6, -1, 0, -1, 0, random, kProfileAngry));
            for (int step = 0; step < kTalkSteps; step++) {
                const int frame = playback.Step();
                ASSERT_TRUE(frame >= 0 && frame < frames);
            }
        }
    }
}
