/*
 * Checks how a yes or no crosses from one thread to another. A worker blocks in Ask, whose wake
 * callback raises an atomic flag; the test thread spins on that flag and then replies through
 * AnswerHeld. An aborted question must leave nothing behind, and a headless application must
 * refuse with nobody to reply.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/AppTest.h"
#include "app/PBuildQuestion.h"

namespace {
// Answers on this thread, as the main thread does, once the asking thread has woken it.
bool AnswerFromThisThread(PBuildQuestion& question, std::atomic<bool>& woken, bool yes,
                          std::string& asked) {
    while (!woken)
        std::this_thread::yield();
    bool took = false;
    question.AnswerHeld([&](const char* text) {
        took = true;
        asked = text;
        return yes;
    });
    return took;
}
} // namespace

TEST(PBuildQuestion, TheAnswerOfTheMainThreadReachesTheAsker) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        PBuildQuestion question;
        std::atomic<bool> woken = false;
        // Starts as the opposite of the expected value, so an Ask whose result never arrives fails
        // the check in both rounds.
        bool answer = !yes;
        std::thread asker([&] {
            answer = question.Ask(
                "Run make?", [&] { woken = true; }, [] { return false; });
        });
        std::string asked;
        EXPECT_TRUE(AnswerFromThisThread(question, woken, yes, asked));
        // The plain bool is written by the other thread, so it may be read only after the join.
        asker.join();
        EXPECT_EQ(answer, yes);
        EXPECT_EQ(asked, "Run make?");
    }
}

TEST(PBuildQuestion, AnAbortEndsTheWaitAndDropsALateAnswer) {
    PBuildQuestion question;
    std::atomic<bool> aborted = false;
    // No second thread is needed: the wake callback itself sets the flag that the abort check
    // reads, so Ask gives up and returns false.
    EXPECT_FALSE(question.Ask(
        "First?", [&] { aborted = true; }, [&] { return bool(aborted); }));
    // Nothing is held any more: the main thread asks nobody.
    bool asked = false;
    question.AnswerHeld([&](const char*) { return asked = true; });
    EXPECT_FALSE(asked);
    // The next question waits for its own answer.
    std::atomic<bool> woken = false;
    bool answer = false;
    std::thread asker([&] {
        answer = question.Ask(
            "Second?", [&] { woken = true; }, [] { return false; });
    });
    std::string text;
    EXPECT_TRUE(AnswerFromThisThread(question, woken, true, text));
    asker.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(text, "Second?");
}

TEST_F(AppTest, TheHeadlessBuildRefusesAnUnconfirmedAfterBuildCommand) {
    ASSERT_TRUE(Build(/*headless=*/true));
    bool confirmed = true;
    // The test thread sits in join and dispatches nothing meanwhile, so the refusal has to come
    // without its help.
    std::thread builder([&] { confirmed = m_app->ConfirmAfterBuildCommand("make dist"); });
    builder.join();
    EXPECT_FALSE(confirmed);
}
