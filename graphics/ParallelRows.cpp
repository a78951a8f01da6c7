/*
 * Shares a job's rows among threads, or runs them directly.
 */
#include "graphics/ParallelRows.h"

#include <cstdint>

#include "graphics/SRowWorkers.h"

void ParallelRows(int rows, int columns, int threads,
                  const std::function<void(int first, int end)>& work) {
    if (rows < 1) return;
    if (!RowWorkers || int64_t(rows) * columns < kThreadedPixels || threads == 1) {
        work(0, rows);
        return;
    }
    // The caller counts as one thread: 4 asks for 3 workers.
    RowWorkers->Run(rows, threads > 1 ? threads - 1 : RowWorkers->GetCount(), work);
}
