#pragma once
#include <atomic>

#include "assets/Forward.h"
#include "core/text/SString.h"
#include "core/threads/SSafeQueue.h"
#include "core/threads/SThread.h"

// A packing worker: takes pages from the queue it shares with the others of its
// call until none is left, and writes each as its temporary page file in the
// folder. The packer reads whether every page it took was written.
class PThreadPackTexture : public SThread {
public:
    // What the workers of one call share.
    struct JOBS {
        SSafeQueue<const RECT_PACK*> queue;
        // Pages taken so far, for the progress text.
        std::atomic<int> taken = 0;
        int total = 0;
        SString folder;
        int maxPage = 0;
        bool quiet = false;
        PAssetHost* host = nullptr;
    };

    explicit PThreadPackTexture(JOBS& jobs) : m_jobs(jobs) {}
    ~PThreadPackTexture() override;

    bool HasWrittenAll() const { return m_writtenAll; }

protected:
    void Run() override;

private:
    JOBS& m_jobs;
    bool m_writtenAll = true;
};
