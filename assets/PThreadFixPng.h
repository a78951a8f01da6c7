#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "assets/Forward.h"
#include "core/text/SString.h"
#include "core/threads/SSafeQueue.h"
#include "core/threads/SThread.h"

// A PNG repair worker: takes files from the queue it shares with the others of
// its pass, solidifies and rewrites each whose digest the cache does not hold,
// and records every file's key and current digest.
class PThreadFixPng : public SThread {
public:
    // One file of the pass.
    struct PNG_FILE {
        SString path;
        // Below the project folder, as the log shows it.
        SString relative;
        std::string key;
    };
    // What the workers of one pass share; they only read the cache.
    struct JOBS {
        SSafeQueue<PNG_FILE> queue;
        const PSolidifyCache* cache = nullptr;
        PCompute* compute = nullptr;
        PAssetHost* host = nullptr;
        SString projectFolder;
        bool useGpu = false;
        // Set by a worker that stopped for the build's abort.
        std::atomic<bool> aborted = false;
    };
    struct DONE {
        std::string key;
        std::string digest;
    };

    PThreadFixPng(JOBS& jobs, int index) : m_jobs(jobs), m_index(index) {}
    ~PThreadFixPng() override;

    // The files this worker took, in the order handled.
    const std::vector<DONE>& GetDone() const { return m_done; }

protected:
    void Run() override;

private:
    // The file's digest after the repair; true when it was rewritten.
    bool Repair(const PNG_FILE& file, std::string& digest);
    // A read-only file, or one reached through a link below the project
    // folder, is left as it is.
    bool MayRewrite(const SString& path) const;

    JOBS& m_jobs;
    int m_index;
    std::vector<DONE> m_done;
};
