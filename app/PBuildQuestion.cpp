#include "app/PBuildQuestion.h"

#include <chrono>

bool PBuildQuestion::Ask(const char* text, const std::function<void()>& wake,
                         const std::function<bool()>& aborted) {
    int question = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        question = ++m_asked;
        m_text = text ? text : "";
        m_held = question;
    }
    wake();
    std::unique_lock<std::mutex> lock(m_lock);
    while (m_answeredQuestion != question) {
        if (aborted()) {
            if (m_held == question) m_held = 0;
            return false;
        }
        m_answered.wait_for(lock, std::chrono::milliseconds(kAbortPollMilliseconds));
    }
    return m_yes;
}

void PBuildQuestion::AnswerHeld(const std::function<bool(const char*)>& ask) {
    int question = 0;
    SString text;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::swap(question, m_held);
        text = m_text;
    }
    if (question == 0) return;
    const bool yes = ask(text.GetText());
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answeredQuestion = question;
        m_yes = yes;
    }
    m_answered.notify_all();
}
