#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "assets/Forward.h"
#include "core/text/SString.h"
#include "core/threads/SSafeQueue.h"
#include "core/threads/SThread.h"
#include "platform/Forward.h"

// A PNG repair worker: takes files from the queue it shares with the others of
// its pass, solidifies each whose digest the cache does not hold and rewrites it
// when its bytes change, and records every file's key and current digest.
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
        PPngCommitQueue* commits = nullptr;
        SString projectFolder;
        bool useGpu = false;
        // Set by a worker that stopped for the build's abort.
        std::atomic<bool> aborted = false;
    };
    struct DONE {
        std::string key;
        std::string digest;
    };
    // A rewrite written beside its file, waiting to replace it.
    struct STAGED {
        PNG_FILE file;
        std::string oldDigest;
        std::string newDigest;
        std::unique_ptr<platform::AtomicFileWriter> writer;
    };

    PThreadFixPng(JOBS& jobs, int index);
    ~PThreadFixPng() override;

    // The files this worker finished, in the order handled.
    const std::vector<DONE>& GetDone() const { return m_done; }
    // Replaces the staged file; one that fails keeps its bytes and digest.
    // Logs the file either way.
    static DONE Commit(PAssetHost& host, STAGED& staged);

protected:
    void Run() override;

private:
    // Records the file as done with its current digest, or stages its rewrite
    // on the pass's commit queue.
    void Repair(PNG_FILE& file);
    static DONE Report(PAssetHost& host, const PNG_FILE& file, const std::string& digest,
                       bool modified);
    // A read-only file, or one reached through a link below the project
    // folder, is left as it is.
    bool MayRewrite(const SString& path) const;

    JOBS& m_jobs;
    int m_index;
    std::vector<DONE> m_done;
};
