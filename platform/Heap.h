#pragma once

namespace platform {

// Lets each thread's heap keep the blocks it freed for its next ones instead of
// handing them back to the system after every large free. Workers that decode
// and encode one picture after another would otherwise fault the same memory in
// again for each, and every hand-back stops all threads of the process to
// flush their address translations. Call once at start, before threads run.
void KeepFreedHeapMemory();

} // namespace platform
