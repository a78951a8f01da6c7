#pragma once
#include <utility>
#include <vector>

#include "builder/BUILD_PARAMS.h"
#include "builder/Forward.h"
#include "builder/ITEM_STREAMS.h"
#include "core/text/SStringArray.h"
#include "core/threads/SThread.h"

// One compile worker: takes asset names from the shared queue, writes each asset's
// item stream header and has the kind's compiler write the body, and hands the
// streams back to the queue, from which the game data writer takes them.
class PThreadBuild : public SThread {
public:
    explicit PThreadBuild(PBuilder& builder);
    ~PThreadBuild() override;

    // Set up before the first start.
    bool useGpu = true;
    int index = 0;
    // The run's names, taken until none is left or one failed. Not owned.
    PassQueue* queue = nullptr;
    BUILD_PARAMS params;
    SStringArray voiceList;
    SStringArray sharedList;

    // The asset being compiled; empty outside a compile.
    SString compiling;

    // Read once the worker has ended.
    bool failed = false;
    // The role compiles of this worker: role name and its start order. Each is
    // noted before its item goes back to the queue, so the writer reads them
    // once it has taken every item, while the thread may still be ending.
    std::vector<std::pair<SString, int>> roleOrders;

protected:
    void Run() override;

private:
    // One asset; false stops the worker after it has logged why.
    bool CompileItem(const SString& name, ITEM_STREAMS& streams);
    void Fail(const SString& line);

    PBuilder& m_builder;
};
