#pragma once

// What the scenario check tells its caller while it runs, from the caller's
// thread: a log line, and the box the page should bring up.
class PScenarioCheckHost {
public:
    virtual ~PScenarioCheckHost() = default;
    virtual void Log(const char* line) = 0;
    virtual void ShowFailedBox(int boxId) = 0;
};
