#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>

#include "core/text/SString.h"

// A yes-no question that the build thread puts to the author, who answers it on
// the main thread. The build thread waits for the answer only while its build is
// not aborted, so a main thread that stops the build never waits on a question.
class PBuildQuestion {
public:
    // Build thread: holds the question, calls wake (which has the main thread take
    // it) and waits. True for Yes; false for No, or once aborted answers true.
    bool Ask(const char* text, const std::function<void()>& wake,
             const std::function<bool()>& aborted);
    // Main thread: the held question, if any, answered through ask; a question
    // given up meanwhile drops the answer.
    void AnswerHeld(const std::function<bool(const char*)>& ask);

private:
    // How long the build thread waits before it looks at the abort flag again.
    static constexpr int kAbortPollMilliseconds = 50;

    std::mutex m_lock;
    std::condition_variable m_answered;
    SString m_text;
    int m_asked = 0; // questions put, numbering them
    int m_held = 0;  // the question waiting to be taken, 0 for none
    int m_answeredQuestion = 0;
    bool m_yes = false;
};
