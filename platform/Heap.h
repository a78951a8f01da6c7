#pragma once
#include <cstddef>

namespace platform {

// Blocks from this size on are mapped on their own and returned when freed. It is
// the highest bound glibc would reach by itself: the build's multi-megabyte
// streams, mapped and unmapped on every growth, stall all its workers. Such a
// block grows by remapping its pages, without a copy.
constexpr int kOwnMappingBytes = 32 * 1024 * 1024;

// Lets each thread's heap keep the blocks it freed for its next ones instead of
// handing them back to the system after every large free. Workers that decode
// and encode one picture after another would otherwise fault the same memory in
// again for each, and every hand-back stops all threads of the process to
// flush their address translations. Call once at start, before threads run.
void KeepFreedHeapMemory();

// Asks that the whole huge pages inside a large block be faulted in as huge
// pages: filling a block of tens of megabytes otherwise costs a fault for every
// 4 KB. Only a hint; the block's contents do not change.
void AdviseHugePages(void* block, std::size_t size);

} // namespace platform
