#pragma once
#include <utility>
#include <vector>

#include "build/BUILD_PARAMS.h"
#include "build/Forward.h"
#include "build/ITEM_STREAMS.h"
#include "core/text/SStringArray.h"
#include "core/threads/SSafeQueue.h"
#include "core/threads/SThread.h"

// One compile worker: takes asset names from the shared queue, writes each asset's
// item stream header and has the kind's compiler write the body. It keeps what it
// wrote until the game data writer takes it after the pass.
class PThreadBuild : public SThread {
public:
    explicit PThreadBuild(PBuilder& builder);
    ~PThreadBuild() override;

    // Set up before the first start.
    bool useGpu = true;
    int index = 0;
    SSafeQueue<SString>* queue = nullptr; // not owned
    // When set, the worker empties the queue once per pass the gate opens and
    // ends when it closes; else once. Not owned.
    PassGate* gate = nullptr;
    BUILD_PARAMS params;
    SStringArray voiceList;
    SStringArray sharedList;

    // Read after each pass.
    bool failed = false;
    std::vector<ITEM_STREAMS> items;
    // The role compiles of this worker: role name and its start order.
    std::vector<std::pair<SString, int>> roleOrders;

protected:
    void Run() override;

private:
    // The queue's assets until it is empty or one failed.
    void CompileQueue();
    // One asset; false stops the worker after it has logged why.
    bool CompileItem(const SString& name);
    void Fail(const SString& line);

    PBuilder& m_builder;
};
